#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNTemporaryDevice.h"
#include "lockscreen/HTDeviceLockController.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockFile = "/home/Library/Security/DeviceLock.plist";
const std::string kCopy = std::string(kLockFile) + ".previous";

std::string plist(const FNValue& value)
{
    auto data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary);
    return std::string(data->begin(), data->end());
}

class HTDeviceLockControllerTest : public testing::Test {
protected:
    FNTemporaryDevice outside_;
    FNTemporaryDevice device_;
    FNLogCapture log_;
};

} // namespace

// A good lock state is read and its copy kept; no file at all is no passcode.
TEST_F(HTDeviceLockControllerTest, GoodStateIsReadAndKept)
{
    EXPECT_FALSE(std::make_shared<HTDeviceLockController>()->hasPasscodeSet());
    device_.write(kLockFile, plist(FNValue::dictionary({{"PasscodeSet", true}, {"FingerprintUnlock", true}})));
    auto controller = std::make_shared<HTDeviceLockController>();
    EXPECT_TRUE(controller->hasPasscodeSet());
    EXPECT_TRUE(controller->isPasscodeLocked());
    EXPECT_TRUE(controller->isFingerprintUnlockEnabled());
    EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile(kCopy),
              FNValue::dictionary({{"PasscodeSet", true}, {"FingerprintUnlock", true}}));
}

// A damaged lock state never turns the passcode off: the last good copy holds, and with none the
// device counts as passcode-set and locked.
TEST_F(HTDeviceLockControllerTest, DamagedStateFailsClosed)
{
    const std::string good = plist(FNValue::dictionary({{"PasscodeSet", true}, {"Blocked", true}}));
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"empty", [&] { device_.write(kLockFile, ""); }},
        {"truncated", [&] { device_.write(kLockFile, good.substr(0, good.size() - 4)); }},
        {"garbage", [&] { device_.write(kLockFile, "PasscodeSet=false"); }},
        {"not a dictionary", [&] { device_.write(kLockFile, plist(FNValue::array({false}))); }},
        {"a wrong type", [&] { device_.write(kLockFile, plist(FNValue::dictionary({{"PasscodeSet", "no"}}))); }},
        {"a folder", [&] { fs::create_directories(device_.host(kLockFile) + "/inside"); }},
        {"a link outside", [&] {
             outside_.write("/DeviceLock.plist", plist(FNValue::dictionary({{"PasscodeSet", false}})));
             fs::create_directories(device_.host("/home/Library/Security"));
             fs::create_symlink(outside_.root() + "/DeviceLock.plist", device_.host(kLockFile));
         }},
    };
    for (const bool withCopy : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withCopy ? " with a copy" : " without a copy"));
            fs::remove_all(device_.host("/home/Library/Security"));
            fs::create_directories(device_.host("/home/Library/Security"));
            if (withCopy)
                device_.write(kCopy, good);
            c.damage();
            log_.clear();
            auto controller = std::make_shared<HTDeviceLockController>();
            EXPECT_TRUE(controller->hasPasscodeSet());
            EXPECT_TRUE(controller->isPasscodeLocked());
            EXPECT_EQ(controller->isBlocked(), withCopy);
            EXPECT_FALSE(controller->isFingerprintUnlockEnabled());
            if (withCopy) {
                EXPECT_TRUE(log_.contains("was read from its previous file"));
                EXPECT_EQ(device_.read(kCopy), good);
            } else {
                EXPECT_TRUE(log_.contains(std::string("Device lock state ") + kLockFile +
                                          " is damaged and no good copy is left"));
            }
        }
    }
}
