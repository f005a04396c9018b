#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A passcode-locked phone, booted to its lock screen, whose aggregate changes are recorded.
class HTLockStateAggregatorTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}}));
        boot();
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAggregateLockStateDidChangeNotification, nullptr, nullptr, [this](const auto& note) {
                // Observers already read the new value.
                EXPECT_EQ(HTLockStateAggregator::sharedInstance()->lockState(),
                          note->userInfo()[HTAggregateLockStateKey].integerValue());
                posted_.push_back(note->userInfo()[HTAggregateLockStateKey].integerValue());
            });
    }

    std::vector<std::int64_t> posted_;
    std::shared_ptr<FNNotificationObservation> observation_;
};

} // namespace

// The bits of a set are named in bit order.
TEST(HTLockStateAggregatorDescriptionTest, NamesTheSetBitsInOrder)
{
    const std::pair<HTAggregateLockState, const char*> cases[] = {
        {0, "none"},
        {1, "UILocked"},
        {5, "UILocked, Blocked"},
        {6, "PasscodeLocked, Blocked"},
        {7, "UILocked, PasscodeLocked, Blocked"},
    };
    for (const auto& [state, text] : cases)
        EXPECT_EQ(HTLockStateAggregator::_descriptionForLockState(state), text) << state;
}

// Each real change of one of the three locks posts the whole new set once and logs what was added
// and removed; a report that changes nothing posts and logs nothing.
TEST_F(HTLockStateAggregatorTest, PostsTheWholeSetOnEveryChange)
{
    auto aggregator = HTLockStateAggregator::sharedInstance();
    EXPECT_EQ(aggregator->lockState(), HTAggregateLockStateUILocked | HTAggregateLockStatePasscodeLocked);
    // The device lock is read before the boot locks the interface.
    EXPECT_TRUE(log_.contains("Aggregate lock state changed: PasscodeLocked (added)"));
    EXPECT_TRUE(log_.contains("Aggregate lock state changed: UILocked, PasscodeLocked (UILocked added)"));
    EXPECT_EQ(aggregator->description(),
              FNFormat("<HTLockStateAggregator: %p; lockState = 0x3 (UILocked, PasscodeLocked)>",
                       static_cast<const void*>(aggregator.get())));

    auto deviceLock = HTDeviceLockController::sharedController();
    auto lockScreen = HTLockScreenManager::sharedInstance();
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::int64_t> posted;
        const char* line; // nullptr: nothing logged
    };
    const Step steps[] = {
        {"the passcode reported again", [] {
             FNNotificationCenter::defaultCenter()->postNotificationName(HTDevicePasscodeLockStateDidChangeNotification);
         }, {}, nullptr},
        {"the passcode entered", [&] { deviceLock->_notePasscodeUnlocked(); }, {1},
         "Aggregate lock state changed: UILocked (PasscodeLocked removed)"},
        {"the interface unlocked", [&] { lockScreen->unlockUIFromSourceWithOptions(1, FNValue()); }, {0},
         "Aggregate lock state changed: none (UILocked removed)"},
        // The passcode lock comes back with the interface's lock: one change, both bits.
        {"the interface locked", [&] { lockScreen->lockUIFromSourceWithOptions(1, FNValue()); }, {3},
         "Aggregate lock state changed: UILocked, PasscodeLocked (added)"},
        {"the passcode lock asked for again", [&] { deviceLock->enablePasscodeLockImmediatelyIfNecessary(); }, {}, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        posted_.clear();
        log_.clear();
        step.act();
        EXPECT_EQ(posted_, step.posted);
        if (step.line)
            EXPECT_TRUE(log_.contains(step.line));
        else
            EXPECT_FALSE(log_.contains("Aggregate lock state changed"));
        EXPECT_EQ(aggregator->hasAnyLockState(), aggregator->lockState() != 0);
    }
}
