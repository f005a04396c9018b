#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "stagehand/SHFileLogger.h"

#include <gtest/gtest.h>

namespace {

class AreaLogger : public SHFileLogger {
public:
    std::string name() const override { return "AreaLog"; }
    std::string logPreferenceName() const override { return "AreaLogging"; }
    int maxLogCount() const override { return 2; }
    std::string logPrefixForCategoryDestination(const std::string&, std::uint32_t destination) const override
    {
        return destination == SHFileLoggerDestinationFile ? "AREA" : "";
    }
    int level() const override { return level_; }
    void _setEnabled(bool enabled) override
    {
        if (enabled != isEnabled())
            level_ = enabled ? 3 : -1;
    }
    void _setLevel(int level) override { level_ = level < 0 ? -1 : level; }

private:
    int level_ = -1;
};

class SHFileLoggerTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
    AreaLogger logger_;
};

} // namespace

// The defaults key switches the logger on; lines above its level, and every line while off, are dropped.
TEST_F(SHFileLoggerTest, DefaultsSwitchAndLevel)
{
    logger_.logAtLevel(0, "x", "while off");
    EXPECT_FALSE(device_.exists(logger_.logFilePath()));

    auto defaults = FNUserDefaults::withDomain("com.varnel.stagehand");
    defaults->setBoolForKey(true, "AreaLogging");
    defaults->synchronize();
    logger_.reloadFromDefaults();
    EXPECT_EQ(logger_.level(), 3);
    logger_.logAtLevel(3, "x", "kept");
    logger_.logAtLevel(4, "x", "too detailed");
    const std::string text = device_.read(logger_.logFilePath());
    EXPECT_NE(text.find("AREA kept\n"), std::string::npos);
    EXPECT_EQ(text.find("too detailed"), std::string::npos);
}

// A full file rotates; only the newest files up to the count stay.
TEST_F(SHFileLoggerTest, FilesRotateAndKeepTheNewest)
{
    logger_._setLevel(5);
    const std::string big(SHFileLogger::kMaximumFileSize, 'x');
    for (int round = 0; round < 3; ++round) {
        device_.write(logger_.logFilePath(), big);
        logger_.logAtLevel(0, "x", "round " + std::to_string(round));
    }
    EXPECT_TRUE(device_.exists(logger_.rotatedLogFilePath(0)));
    EXPECT_FALSE(device_.exists(logger_.rotatedLogFilePath(1)));
    EXPECT_NE(device_.read(logger_.logFilePath()).find("round 2"), std::string::npos);
}
