/*
 * Checks how the loggers of the shell's areas take their level, choose where lines go and rotate
 * their files, and how the main screen's pixels per inch follow from device and scale. The logger
 * tests run on a temporary device under a virtual clock, with the icon logger fetched through its
 * shared instance. A stored setting reaches a logger only in order: it is written to the defaults
 * first, then picked up by reloadFromDefaults. The metrics tests have a fixture of their own,
 * which edits the device's property list before the common start-up runs.
 */
#include "core/HTCommon.h"
#include "core/HTFileLogger.h"
#include "core/HTAlarmLogger.h"
#include "core/HTDefaults.h"
#include "core/HTIconLogger.h"
#include "core/HTSoundLogger.h"
#include "core/HTStatusBarishLogger.h"
#include "core/HTUserSessionLogger.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "support/HTApplicationScope.h"
#include "support/HTDemoDevice.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWApplication.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Members are built in the order declared and destroyed in reverse, so the virtual clock and the
// temporary device are in place before the icon logger is fetched. The area tests derive from this
// fixture and use logger_ as the neighbour that must stay off.
class HTFileLoggerTest : public testing::Test {
protected:
    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{kDemoPhone};
    std::shared_ptr<HTIconLogger> logger_ = HTIconLogger::sharedInstance();
};

// Each step on the icon logger, from off, and the level it leaves.
TEST_F(HTFileLoggerTest, LevelFollowsEnablingAndExplicitLevels)
{
    struct Step {
        const char* what;
        std::function<void(HTIconLogger&)> apply;
        int level;
    };
    // Off is -1. Enabling from off gives 3, but enabling a logger already at 5 leaves it at 5, and
    // a request for -7 reads back as -1.
    const std::vector<std::vector<Step>> cases = {
        {{"enable", [](HTIconLogger& l) { l._setEnabled(true); }, 3}},
        {{"level -7", [](HTIconLogger& l) { l._setLevel(-7); }, -1}},
        {{"level 5", [](HTIconLogger& l) { l._setLevel(5); }, 5},
         {"enable again", [](HTIconLogger& l) { l._setEnabled(true); }, 5}},
        {{"enable", [](HTIconLogger& l) { l._setEnabled(true); }, 3},
         {"disable", [](HTIconLogger& l) { l._setEnabled(false); }, -1},
         {"disable again", [](HTIconLogger& l) { l._setEnabled(false); }, -1}},
        {{"level 0", [](HTIconLogger& l) { l._setLevel(0); }, 0},
         {"level -1", [](HTIconLogger& l) { l._setLevel(-1); }, -1}},
    };
    for (const auto& steps : cases) {
        // The logger is shared by all the cases: without this reset, the "enable" case after
        // "level 5" would start at 5 and stay there instead of giving 3.
        logger_->_setEnabled(false);
        for (const Step& step : steps) {
            step.apply(*logger_);
            EXPECT_EQ(logger_->level(), step.level) << step.what;
            // Level 0 still counts as enabled; only a level below it is off.
            EXPECT_EQ(logger_->isEnabled(), step.level >= 0) << step.what;
        }
    }
}

// The shell's defaults domain switches the icon log on; its lines in the system log carry the
// area's prefix, its file does not.
TEST_F(HTFileLoggerTest, IconLogReadsTheShellDomainAndPrefixesTheSystemLog)
{
    EXPECT_EQ(logger_->logPreferenceDomain(), "com.varnel.hearth");
    EXPECT_EQ(logger_->maxLogCount(), 2);
    EXPECT_FALSE(logger_->isEnabled());
    auto defaults = FNUserDefaults::withDomain("com.varnel.hearth");
    defaults->setBoolForKey(true, "HTIconLogging");
    defaults->synchronize();
    logger_->reloadFromDefaults();
    ASSERT_EQ(logger_->level(), 3);

    // The capture has to stand before the call whose system-log line it is to catch.
    FNLogCapture log;
    logger_->logOperation("folderDidAddList", "%d", 7);
    EXPECT_TRUE(log.contains("HTIcon folderDidAddList: 7"));
    const std::string text = device_.read(logger_->logFilePath());
    // The leading space shows that something precedes the operation's name on the file's line; the
    // next check rules out the prefix anywhere in the file.
    EXPECT_NE(text.find(" folderDidAddList: 7"), std::string::npos);
    EXPECT_EQ(text.find("HTIcon"), std::string::npos);
}

// A full icon log rotates into one older file only.
TEST_F(HTFileLoggerTest, IconLogKeepsTwoFiles)
{
    logger_->_setEnabled(true);
    for (int round = 0; round < 3; ++round) {
        // Fills the live file to the limit, so that the next line logged has to rotate it. Each
        // round overwrites the text of the one before, which leaves only "round 2" in the live
        // file at the end.
        device_.write(logger_->logFilePath(), std::string(SHFileLogger::kMaximumFileSize, 'x'));
        logger_->log("round %d", round);
    }
    // The count of 2 includes the live file: index 0 is the one older file, and index 1 would be a
    // third.
    EXPECT_TRUE(device_.exists(logger_->rotatedLogFilePath(0)));
    EXPECT_FALSE(device_.exists(logger_->rotatedLogFilePath(1)));
    EXPECT_NE(device_.read(logger_->logFilePath()).find("round 2"), std::string::npos);
}

struct AreaCase {
    const char* name;
    const char* key;
    int files;
    bool internal;
    // A function rather than a pointer, because the cases are made before any fixture exists; the
    // logger is fetched only once the test body runs on its temporary device.
    std::function<std::shared_ptr<HTFileLogger>()> logger;
};

// The base fixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HTAreaLoggerTest : public HTFileLoggerTest, public testing::WithParamInterface<AreaCase> {};

// Every area's logger starts off, is switched on by its own key in the shell's domain, and keeps
// its own level apart from the other areas'.
TEST_P(HTAreaLoggerTest, SwitchedOnByItsOwnKey)
{
    const AreaCase& c = GetParam();
    auto logger = c.logger();
    EXPECT_EQ(logger->name(), c.name);
    EXPECT_EQ(logger->logPreferenceName(), c.key);
    EXPECT_EQ(logger->maxLogCount(), c.files);
    EXPECT_EQ(logger->shouldEnableOnInternalBuilds(), c.internal);
    // Off before the key is set, so the 3 read after the reload can be put down to the key.
    EXPECT_EQ(logger->level(), -1);
    auto defaults = FNUserDefaults::withDomain("com.varnel.hearth");
    defaults->setBoolForKey(true, c.key);
    defaults->synchronize();
    logger->reloadFromDefaults();
    EXPECT_EQ(logger->level(), 3);
    logger->_setLevel(5);
    EXPECT_EQ(logger->level(), 5);
    // The icon logger is still off while this area's stands at 5.
    EXPECT_EQ(logger_->level(), -1);
}

// The last argument names each test after its logger, so the names must stay unique and hold only
// characters valid in a test name.
INSTANTIATE_TEST_SUITE_P(
    Areas, HTAreaLoggerTest,
    testing::Values(AreaCase{"HTAlarmLog", "HTAlarmLogging", 3, false, [] { return HTAlarmLogger::sharedInstance(); }},
                    AreaCase{"HTSoundLog", "HTSoundLogging", 3, false, [] { return HTSoundLogger::sharedInstance(); }},
                    AreaCase{"HTUserSessionLog", "HTUserSessionLogging", 6, true,
                             [] { return HTUserSessionLogger::sharedInstance(); }},
                    AreaCase{"HTStatusBarishLog", "HTStatusBarishLogOptions", 3, false,
                             [] { return HTStatusBarishLogger::sharedInstance(); }},
                    AreaCase{"HTSoftwareUpdateLog", "HTSoftwareUpdateLogging", 3, true,
                             [] { return HTSoftwareUpdateLogger::sharedInstance(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The status bar's log level in the local defaults chooses its destinations; 0 leaves them to
// the file logger; its system-log lines carry "HTSB".
TEST_F(HTFileLoggerTest, StatusBarLogDestinations)
{
    auto logger = HTStatusBarishLogger::sharedInstance();
    EXPECT_FALSE(logger->useCustomDestinations());
    EXPECT_EQ(logger->logDestinations(), SHFileLoggerDestinationFile);
    // The level stored here is itself a destination value, and it comes back unchanged from
    // logDestinations.
    HTDefaults::localDefaults()->statusBarDefaults()->setStatusBarLogLevel(SHFileLoggerDestinationSystemLog);
    logger->reloadFromDefaults();
    EXPECT_TRUE(logger->useCustomDestinations());
    EXPECT_EQ(logger->logDestinations(), SHFileLoggerDestinationSystemLog);
    EXPECT_EQ(logger->logPrefixForCategoryDestination("", SHFileLoggerDestinationSystemLog), "HTSB");
    EXPECT_EQ(logger->logPrefixForCategoryDestination("", SHFileLoggerDestinationFile), "");
    HTDefaults::localDefaults()->statusBarDefaults()->setStatusBarLogLevel(0);
    logger->reloadFromDefaults();
    EXPECT_EQ(logger->logDestinations(), SHFileLoggerDestinationFile);
}

struct MetricsCase {
    const char* device;
    double scale;
    std::uint32_t pixelsPerInch;
    std::uint32_t pitch;
};

// The device with its main screen at the case's scale, after the common start-up.
class HTMainScreenMetricsTest : public testing::TestWithParam<MetricsCase> {
protected:
    // The scale is written into the property list before HTCommonInitialize, so that start-up runs
    // on the changed device. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(description && description->isDictionary());
        // This is a copy of the array, so the changed first screen counts only once the array is
        // set back into the description; other screens keep their values.
        FNValue::Array screens = *(*description)["Screens"].asArray();
        screens.front().set("Scale", GetParam().scale);
        description->set("Screens", FNValue(screens));
        ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(*description, "/device.plist",
                                                                         FNPropertyListFormat::Binary));
        HTCommonInitialize();
    }

    FNVirtualClockScope clock_;
    // GetParam is usable in a member initializer because the parameter is set before the fixture
    // is constructed.
    FNTemporaryDevice device_{TSDemoDevicePath(GetParam().device)};
    HTApplicationScope application_;
};

// Pixels per inch by device class and screen scale; the pitch is the device's answer.
TEST_P(HTMainScreenMetricsTest, PixelsPerInchAndPitch)
{
    EXPECT_EQ(HTMainScreenPixelsPerInch(), GetParam().pixelsPerInch);
    EXPECT_EQ(HTMainScreenPitch(), GetParam().pitch);
}

// In these rows the pixels per inch are the pitch times half the scale: 326 at scale 3 gives 489,
// and 264 at scale 1 gives 132. The pitch stays the same when only the scale changes.
INSTANTIATE_TEST_SUITE_P(Devices, HTMainScreenMetricsTest,
                         testing::Values(MetricsCase{"demo-phone", 3.0, 489, 326},
                                         MetricsCase{"demo-phone", 2.0, 326, 326},
                                         MetricsCase{"demo-tablet", 2.0, 264, 264},
                                         MetricsCase{"demo-tablet", 1.0, 132, 264}), TSParamName());

} // namespace
