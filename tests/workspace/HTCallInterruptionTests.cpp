/*
 * Checks what the shell records when a phone application comes to the front: which application the
 * call interrupted and whether it interrupted the lock screen. The first test feeds pairs of
 * applications to the workspace's update method; the other two call the recording functions
 * directly. Both results are also published as notify states, so the tests compare the stored
 * value with the state, and in places with the number of posts.
 */
#include "support/HTShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTSetupManager.h"
#include "foundation/FCNotifyCenter.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestLockScreen.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceCallInterruption.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPhone = "com.varnel.phone";

class HTCallInterruptionTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    // Null in gives null out, which lets a table cell mean that no application is moving away or
    // that none is recorded.
    static std::shared_ptr<HTApplication> app(const char* bundleIdentifier)
    {
        return bundleIdentifier ? HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier)
                                : nullptr;
    }
    static std::uint64_t notifyState(const char* name) { return FCNotifyCenter::sharedInstance()->stateForName(name); }
    // Counts posts since the record was last cleared, so clear it before relying on an exact
    // number.
    static int postsOf(const char* name)
    {
        int posts = 0;
        for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
            posts += post.name == name;
        return posts;
    }
};

} // namespace

// Which application a call interrupted and whether it interrupted the lock screen, for each kind of
// application coming in, where it came from and the URL it was opened with; both published.
TEST_F(HTCallInterruptionTest, TheFrontApplicationDecidesWhatACallInterrupted)
{
    struct Case {
        const char* name;
        const char* to;
        const char* from;
        bool fromLocked;
        const char* url;
        const char* recorded;
        bool lockInterrupted;
    };
    // Puzzler stands for a user application and Notes for a system one. From Puzzler, "tel:555"
    // records nothing but "telprompt:555" records Puzzler, while from Notes a plain "tel:555" is
    // enough. From the lock screen a call URL sets the lock flag and records no application.
    const Case cases[] = {
        {"not a phone", kNotes, kPuzzler, false, "tel:555", nullptr, false},
        {"call from the lock screen", kPhone, kPuzzler, true, "tel:555", nullptr, true},
        {"video call from the lock screen", kPhone, nullptr, true, "vistel:555", nullptr, true},
        {"audio call from the lock screen", kPhone, kNotes, true, "vistel-audio:555", nullptr, true},
        {"call from a system app", kPhone, kNotes, false, "tel:555", kNotes, false},
        {"emergency call from a system app", kPhone, kNotes, false, "tel:911", kNotes, false},
        {"call from a user app", kPhone, kPuzzler, false, "tel:555", nullptr, false},
        {"prompted call from a user app", kPhone, kPuzzler, false, "telprompt:555", kPuzzler, false},
        {"no call url", kPhone, kNotes, false, "https://example.com", nullptr, false},
        {"nothing moving away", kPhone, nullptr, false, "tel:555", nullptr, false},
        {"no call url from the lock screen", kPhone, kNotes, true, "https://example.com", nullptr, false},
    };
    auto lockScreen = HTTestLockScreen();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts each row with the opposite of an empty result, so rows expecting null and false
        // prove that the update clears old values. The record is forced so that it is accepted
        // regardless of a call.
        HTWorkspaceSetApplicationInterruptedByCall(app(kPuzzler), true);
        HTWorkspaceSetLockInterrupted(true);
        const int toldBefore = lockScreen->startingPhoneCallWhileUILockedCount();
        auto to = app(test.to);
        // Written even when false, because the application object is shared between rows and would
        // keep the previous row's flag.
        to->setFlagForActivationSetting(GWSettingFlagForBool(test.fromLocked), HTActivationSettingFromLocked);
        to->setObjectForActivationSetting(FNValue(test.url), HTActivationSettingUrl);

        HTMainWorkspace::sharedInstance()->updateInterruptedByCallSettingsFromTo(app(test.from), to);

        EXPECT_EQ(HTWorkspaceApplicationInterruptedByCall(), app(test.recorded));
        EXPECT_EQ(HTWorkspaceIsLockInterrupted(), test.lockInterrupted);
        EXPECT_EQ(notifyState(HTCallInterruptedAppNotifyName), test.recorded ? 1u : 0u);
        EXPECT_EQ(notifyState(HTLockInterruptedNotifyName), test.lockInterrupted ? 1u : 0u);
        // The last row comes from the lock screen with a web URL, so the lock screen must not be
        // told.
        const bool toldLockScreen = test.fromLocked && test.lockInterrupted;
        EXPECT_EQ(lockScreen->startingPhoneCallWhileUILockedCount() - toldBefore, toldLockScreen ? 1 : 0);
    }
}

// During setup nothing recorded means the setup application; the lock-interrupted state is posted
// only when it changes, the interrupted application on every call.
TEST_F(HTCallInterruptionTest, SetupModeAndRepeatedStates)
{
    HTSetupManager::sharedInstance()->setInSetupModeForTesting(true);
    // Nothing is recorded, yet the getter answers with the setup application and the published
    // state is 1.
    HTWorkspaceSetApplicationInterruptedByCall(nullptr, false);
    ASSERT_NE(HTApplicationController::sharedInstance()->setupApplication(), nullptr);
    EXPECT_EQ(HTWorkspaceApplicationInterruptedByCall(), HTApplicationController::sharedInstance()->setupApplication());
    EXPECT_EQ(notifyState(HTCallInterruptedAppNotifyName), 1u);
    HTSetupManager::sharedInstance()->setInSetupModeForTesting(false);

    // Drops the posts made so far. The lock flag is off at this point, so the first call below is
    // a change and posts, and the second is not.
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    HTWorkspaceSetLockInterrupted(true);
    HTWorkspaceSetLockInterrupted(true);
    EXPECT_EQ(postsOf(HTLockInterruptedNotifyName), 1);
    HTWorkspaceSetApplicationInterruptedByCall(app(kNotes), false);
    HTWorkspaceSetApplicationInterruptedByCall(app(kNotes), false);
    EXPECT_EQ(postsOf(HTCallInterruptedAppNotifyName), 2);
    EXPECT_TRUE(HTWorkspaceIsLockInterrupted());
    // Clearing the application clears the lock-interrupted flag with it.
    HTWorkspaceSetApplicationInterruptedByCall(nullptr, false);
    EXPECT_FALSE(HTWorkspaceIsLockInterrupted());
    EXPECT_EQ(notifyState(HTLockInterruptedNotifyName), 0u);
}

// During a call an application is recorded only when forced; once the call ends it is again.
TEST_F(HTCallInterruptionTest, DuringACallOnlyAForcedRecordCounts)
{
    auto centre = TWCallCenter::sharedInstance();
    auto call = centre->dialCall("555-0100");
    centre->setCallStatus(call, TWCallStatusActive);
    // Lets the call's status reach the telephony manager, which the assertion confirms before
    // anything is recorded.
    runUntilIdle();
    ASSERT_TRUE(HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false)->inCall());
    HTWorkspaceSetLockInterrupted(true);
    // An unforced record during a call acts like clearing: no application is kept, and the lock
    // flag set just above goes too.
    HTWorkspaceSetApplicationInterruptedByCall(app(kNotes), false);
    EXPECT_EQ(HTWorkspaceApplicationInterruptedByCall(), nullptr);
    EXPECT_FALSE(HTWorkspaceIsLockInterrupted());
    HTWorkspaceSetApplicationInterruptedByCall(app(kNotes), true);
    EXPECT_EQ(HTWorkspaceApplicationInterruptedByCall(), app(kNotes));

    centre->disconnectCall(call);
    runUntilIdle();
    // Notes is still recorded from the forced call, so finding Puzzler afterwards shows that an
    // unforced record is accepted again.
    HTWorkspaceSetApplicationInterruptedByCall(app(kPuzzler), false);
    EXPECT_EQ(HTWorkspaceApplicationInterruptedByCall(), app(kPuzzler));
}
