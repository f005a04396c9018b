#include "support/HTShellTestCase.h"

#include "audio/SoundServices.h"
#include "callcontrol/IQCallChat.h"
#include "callcontrol/TWCallCenter.h"
#include "core/HTDefaults.h"
#include "device/HTBacklightController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUINotifications.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTInCallAlertManager.h"

#include <gtest/gtest.h>

namespace {

// The booted demo phone, which may lock, unlocked with the screen on.
class HTLockingTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        allowAutoLock();
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        HTDefaults::localDefaults()->soundDefaults()->setPlayLockSound(true);
    }
    static bool locked() { return HTLockScreenManager::sharedInstance()->isUILocked(); }
    // The lock was asked for with the source's label and went ahead.
    bool lockedFromSource(const char* label) const
    {
        return log_.contains(FNFormat("-[HTLockScreenManager lockUIFromSource:withOptions:] %@", std::string(label))) &&
               log_.contains("-[HTLockScreenManager lockUIFromSource:withOptions:] now locking");
    }
    static std::vector<std::string> pendingEventNames()
    {
        std::vector<std::string> names;
        for (const auto& event : SHWorkspaceEventQueue::sharedInstance()->pendingEvents())
            names.push_back(event->name());
        return names;
    }
    static int playedSounds(int sound)
    {
        int count = 0;
        for (const auto& call : SoundServicesPlayedSounds())
            count += call.arguments.front() == FNValue(sound);
        return count;
    }
};

} // namespace

// A call hung up with the lock button while the screen is on fades the screen out, then locks;
// ended any other way, or with the screen already off, it locks at once. Either way from source 7.
TEST_F(HTLockingTest, LockAfterCallFadesOnlyForTheLockButtonWithTheScreenOn)
{
    struct Case {
        bool byLockButton;
        bool screenOn;
        bool fades;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(FNFormat("lock button %d, screen on %d", c.byLockButton, c.screenOn));
        if (locked()) {
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(1, FNValue());
            runTransitions();
        }
        HTBacklightController::sharedInstance()->setBacklightFactorSource(c.screenOn ? 1 : 0, 0);
        runUntilIdle();
        log_.clear();
        HTInCallAlertManager::sharedInstance()->setEndingCallForLockButtonPress(c.byLockButton);

        hearth()->lockAfterCall();
        EXPECT_TRUE(log_.contains("lockAfterCall locking after call"));
        EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress());
        EXPECT_EQ(HTScreenFadeAnimationController::sharedInstance()->isFadeOutAnimationInProgress(), c.fades);
        EXPECT_EQ(locked(), !c.fades);
        advance(HTScreenFadeAnimationController::sharedInstance()->fadeOutAnimationDuration());
        runUntilIdle();
        EXPECT_TRUE(locked());
        EXPECT_TRUE(lockedFromSource("UNKNOWN (7)"));
        EXPECT_EQ(HTBacklightController::sharedInstance()->screenIsOn(), c.screenOn && !c.byLockButton);
    }
}

// Whether the lock button locks through the call screen: a telephone call in progress whose audio
// is on this device, or a video call with no invitation waiting.
TEST_F(HTLockingTest, LockAfterEndingCallFollowsTheCalls)
{
    struct Case {
        const char* name;
        bool telephoneCall;
        bool ringingOnly;
        bool relayed;
        bool videoCall;
        bool videoInvitation;
        bool locksAfterEndingCall;
    };
    auto calls = TWCallCenter::sharedInstance();
    for (const Case& c : {Case{"nothing", false, false, false, false, false, false},
                          Case{"a telephone call", true, false, false, false, false, true},
                          Case{"a call ringing alone", false, true, false, false, false, false},
                          Case{"a call relayed to another device", true, false, true, false, false, false},
                          Case{"a video call", false, false, false, true, false, true},
                          Case{"a video call with another ringing", false, false, false, true, true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.telephoneCall) {
            auto call = calls->dialCall("555-0100");
            calls->setCallStatus(call, TWCallStatusActive);
            calls->setCallEndpointOnCurrentDevice(call, !c.relayed);
        }
        if (c.ringingOnly)
            calls->receiveCall("555-0101");
        if (c.videoCall)
            IQCallChat::receiveInvitation("ada@example.com", true)->setState(3);
        if (c.videoInvitation)
            IQCallChat::receiveInvitation("bob@example.com", true);
        runUntilIdle();
        EXPECT_EQ(HTLockScreenManager::sharedInstance()->shouldLockUIAfterEndingCall(), c.locksAfterEndingCall);
        calls->disconnectAllCalls();
        for (const auto& chat : IQCallChat::chatList())
            chat->endChat();
        for (const auto& chat : IQCallChat::incomingInvitations())
            chat->endChat();
        runUntilIdle();
    }
}

// A cover closing during a video call ends the call and locks.
TEST_F(HTLockingTest, CoverClosingEndsAVideoCall)
{
    auto chat = IQCallChat::receiveInvitation("ada@example.com", true);
    chat->setState(3);
    runUntilIdle();
    ASSERT_TRUE(HTConferenceManager::sharedInstance()->inVistel());
    KLSServerSimulation::sharedInstance()->input()->injectSmartCoverChange(true);
    runTransitions();
    EXPECT_TRUE(log_.contains("-[HTLockScreenManager lockUIFromSource:withOptions:] terminating Vistel call due to smart cover closure."));
    EXPECT_FALSE(HTConferenceManager::sharedInstance()->inVistel());
    EXPECT_EQ(chat->state(), 5);
    EXPECT_TRUE(locked());
    EXPECT_TRUE(lockedFromSource("SMART COVER"));
}

// Lost mode, asked for by the lost-device service during a video call, ends the call and locks.
TEST_F(HTLockingTest, LostModeEndsAVideoCall)
{
    auto chat = IQCallChat::receiveInvitation("ada@example.com", true);
    chat->setState(3);
    runUntilIdle();
    ASSERT_TRUE(HTConferenceManager::sharedInstance()->inVistel());
    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(true);
    FCNotifyCenter::sharedInstance()->post(kLostModeChangedNotification);
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isInLostMode());
    EXPECT_FALSE(HTConferenceManager::sharedInstance()->inVistel());
    EXPECT_EQ(chat->state(), 5);
    EXPECT_TRUE(locked());
}

// Closing and opening the cover behind a busy workspace leaves only the unlock queued; with the
// workspace free the last movement wins.
TEST_F(HTLockingTest, CoverMovementsBehindABusyWorkspaceCancelEachOther)
{
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("Busy");
    hearth()->_smartCoverDidClose();
    EXPECT_EQ(pendingEventNames(), std::vector<std::string>{"LockFromSmartCover"});
    hearth()->_smartCoverDidOpen();
    EXPECT_EQ(pendingEventNames(), std::vector<std::string>{"UnlockFromSmartCover"});
    EXPECT_FALSE(hearth()->smartCoverIsClosed());
    lock->relinquish();
    runUntilIdle();
    EXPECT_FALSE(locked());
    EXPECT_TRUE(pendingEventNames().empty());
}

// A cover that closes plays the lock sound, turns the backlight off and locks from source 3; the
// first one seen is remembered and announced once.
TEST_F(HTLockingTest, CoverLockPlaysTheLockSoundAndLocksFromTheCover)
{
    hearth()->_smartCoverDidClose();
    runUntilIdle();
    EXPECT_TRUE(locked());
    EXPECT_TRUE(lockedFromSource("SMART COVER"));
    EXPECT_EQ(playedSounds(1100), 1);
    EXPECT_TRUE(hearth()->caseIsEnabledAndLatched());
    EXPECT_TRUE(HTDefaults::localDefaults()->hardwareDefaults()->hasSeenACaseLatchCoverOnce());
    EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());

    // Opening it again unlocks only as far as turning the screen on (the lock screen shows).
    hearth()->_smartCoverDidOpen();
    runUntilIdle();
    EXPECT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
}

// Refused cover locks: switched off in the security defaults (silently), or by the demo default
// (with its log line). The cover's state follows the events either way.
TEST_F(HTLockingTest, CoverLockRefusals)
{
    struct Case {
        bool allowed;
        bool dontLockEver;
        bool logs;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, true, true}}) {
        auto security = HTDefaults::localDefaults()->securityDefaults();
        security->setAllowLockAndUnlockWithCase(c.allowed);
        security->setDontLockEver(c.dontLockEver);
        log_.clear();
        hearth()->_smartCoverDidClose();
        runUntilIdle();
        EXPECT_TRUE(hearth()->smartCoverIsClosed());
        EXPECT_FALSE(locked());
        EXPECT_EQ(log_.contains("Can't lock in response to case latch event due to demo defaults, syncing, "
                                "resetting, or powering down"),
                  c.logs);
        hearth()->_smartCoverDidOpen();
        runUntilIdle();
        EXPECT_FALSE(hearth()->smartCoverIsClosed());
    }
}

// A proximity notification without its state counts as nothing near.
TEST_F(HTLockingTest, ProximityWithoutStateIsNothingNear)
{
    struct Case {
        FNValue userInfo;
        const char* logged;
    };
    for (const Case& c : {Case{FNValue::dictionary({{kHTNotificationKeyState, true}}), "TRUE"}, Case{FNValue(), "FALSE"}}) {
        log_.clear();
        FNNotificationCenter::defaultCenter()->postNotificationName(HTProximityDidChangeNotification, nullptr, c.userInfo);
        runUntilIdle();
        EXPECT_TRUE(log_.contains(FNFormat("Object is within proximity notification: %s", c.logged)));
    }
}
