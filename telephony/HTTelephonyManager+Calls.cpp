#include "telephony/HTTelephonyManager.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNNumber.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "telephony/HTConferenceManager.h"
#include "workspace/HTWorkspaceCallInterruption.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>

namespace {

// The shell's notion that a call is going on, and the call count at the end of the last event.
struct CallTrackingState {
    bool activeCallFlag = false;
    unsigned lastCallCount = 0;
};

CallTrackingState& callTracking()
{
    static CallTrackingState state;
    static const FNProcessStateReset kResetCallTracking([] { state = {}; });
    return state;
}

void assertCallsMainThread()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
}

std::shared_ptr<TWCallCenter> callCenter()
{
    return TWCallCenter::sharedInstance();
}

} // namespace

bool HTTelephonyManager::activeCallStateValue()
{
    return HTConferenceManager::sharedInstance()->inVistel() || callTracking().activeCallFlag;
}

void HTPostActiveCallStateChanged()
{
    const bool value = HTTelephonyManager::activeCallStateValue();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTActiveCallStateChangedNotification,
                                                               FNNumber::numberWithBool(value));
    auto notify = FCNotifyCenter::sharedInstance();
    notify->setStateForName(HTActiveCallStateChangedNotification, value ? 1 : 0);
    notify->post(HTActiveCallStateChangedNotification);
}

unsigned HTTelephonyManager::callCount() const
{
    return callCenter()->currentCallCount();
}

unsigned HTTelephonyManager::_callCountForService(int service) const
{
    const auto& calls = callCenter()->currentCalls();
    return static_cast<unsigned>(
        std::count_if(calls.begin(), calls.end(), [service](const auto& call) { return call->service() == service; }));
}

bool HTTelephonyManager::inCall() const
{
    const unsigned count = callCount();
    if (count == 0)
        return false;
    return count >= 2 || !incomingCall_;
}

std::shared_ptr<TWCall> HTTelephonyManager::displayedCall() const
{
    if (incomingCall_)
        return incomingCall_;
    return outgoingCall_ ? outgoingCall_ : activeCall_;
}

bool HTTelephonyManager::multipleCallsExist() const
{
    const auto& calls = callCenter()->currentCalls();
    return calls.size() >= 2 &&
           std::any_of(calls.begin(), calls.end(), [](const auto& call) { return !call->isConferenced(); });
}

double HTTelephonyManager::inCallDuration() const
{
    auto call = callCenter()->displayedCallFromCalls(nullptr);
    if (!call || call->status() == TWCallStatusSending)
        return -1.0;
    return call->callDuration();
}

void HTTelephonyManager::disconnectIncomingCall()
{
    callCenter()->disconnectCall(incomingCall_);
}

void HTTelephonyManager::swapCalls()
{
    if (heldCall_ && activeCall_)
        callCenter()->resumeCall(heldCall_);
}

void HTTelephonyManager::disconnectAllCalls()
{
    if (!inCall())
        return;
    FNLog("Disconnecting all calls");
    callCenter()->disconnectAllCalls();
}

void HTTelephonyManager::disconnectCallAndActivateHeld()
{
    callCenter()->disconnectCurrentCallAndActivateHeld();
}

void HTTelephonyManager::_prepareToAnswerCall()
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->updateRejectedInputSettingsForInCallStateIsOutgoing(true, false);
}

void HTTelephonyManager::callEventHandler(const std::shared_ptr<FNNotification>& notification)
{
    assertCallsMainThread();
    auto call = notification ? std::dynamic_pointer_cast<TWCall>(notification->object()) : nullptr;
    if (!call)
        return;
    auto& tracking = callTracking();
    // The status the change announced: a call dialled and connected in one turn is heard sending first.
    const FNValue announced = notification->userInfo()[TWCallStatusKey];
    const int status = announced.isNull() ? call->status() : static_cast<int>(announced.integerValue());
    const unsigned count = callCount();
    const auto incoming = incomingCall_;
    if (incoming && incoming->status() != TWCallStatusRinging)
        incomingCall_ = nullptr;

    bool refresh = false;
    bool value = false;
    bool forcePost = false;
    switch (status) {
    case TWCallStatusActive:
        if (auto shell = Hearth::sharedApplicationIfExists())
            shell->updateRejectedInputSettings();
        activeCall_ = call;
        refresh = true;
        break;
    case TWCallStatusHeld:
        heldCall_ = call;
        break;
    case TWCallStatusSending:
        if (call == outgoingCall_)
            return;
        outgoingCall_ = call;
        refresh = true;
        value = count == 1;
        break;
    case TWCallStatusDisconnected: {
        refresh = true;
        if (count == 0) {
            auto registry = HTApplicationController::sharedInstanceIfExists();
            auto phone = registry ? registry->mobilePhone() : nullptr;
            const bool phoneRunning = phone && phone->isRunning();
            if (HTWorkspaceIsLockInterrupted() && !HTConferenceManager::sharedInstance()->inVistel() &&
                (call == incoming || !phoneRunning)) {
                HTWorkspaceClearLockInterrupted();
                FNLog("%s locking after call", "callEventHandler");
                if (auto shell = Hearth::sharedApplicationIfExists())
                    shell->lockAfterCall();
            }
            _resetCTMMode();
        }
        if ((count == 0 && !incoming) || (count <= 1 && incoming && call != incoming)) {
            HTSetRejectedInputUpdatesHeldWhileInProximity(true);
            forcePost = true;
        }
        break;
    }
    default:
        break;
    }

    if (status != TWCallStatusActive && call == activeCall_)
        activeCall_ = callCenter()->callWithStatus(TWCallStatusActive);
    if (status != TWCallStatusHeld && call == heldCall_)
        heldCall_ = callCenter()->callWithStatus(TWCallStatusHeld);
    if (status != TWCallStatusSending && call == outgoingCall_)
        outgoingCall_ = nullptr;

    if (call == incoming) {
        if (status == TWCallStatusActive && count == 1)
            value = true;
    } else if (status == TWCallStatusRinging) {
        incomingCall_ = call;
        FNNotificationCenter::defaultCenter()->postNotificationName(HTIncomingCallPendingNotification, call);
    }
    if (forcePost || value) {
        tracking.activeCallFlag = value;
        HTPostActiveCallStateChanged();
    }
    if (count != tracking.lastCallCount)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTCallCountChangedNotification);
    if (refresh)
        updateHearth();
    tracking.lastCallCount = count;
}

void HTTelephonyManager::updateCalls()
{
    incomingCall_ = activeCall_ = heldCall_ = outgoingCall_ = nullptr;
    auto center = callCenter();
    const auto calls = center->currentCalls();
    auto& tracking = callTracking();
    if (!calls.empty()) {
        bool sawRinging = false;
        for (const auto& call : calls) {
            switch (call->status()) {
            case TWCallStatusActive:
                if (!activeCall_)
                    activeCall_ = call;
                break;
            case TWCallStatusHeld:
                if (!heldCall_)
                    heldCall_ = call;
                break;
            case TWCallStatusSending:
                outgoingCall_ = call;
                break;
            case TWCallStatusRinging:
                sawRinging = true;
                callEventHandler(std::make_shared<FNNotification>(TWCallCenterCallStatusChangedNotification, call));
                break;
            default:
                break;
            }
        }
        if (!sawRinging) {
            tracking.activeCallFlag = true;
            HTPostActiveCallStateChanged();
        }
    } else if (tracking.lastCallCount != 0) {
        _resetCTMMode();
    }
    tracking.lastCallCount = center->currentCallCount();
    updateHearth();
}

void HTTelephonyManager::handleCallControlFailure(const std::shared_ptr<FNNotification>&)
{
    assertCallsMainThread();
    updateCalls();
    callTracking().activeCallFlag = activeCall_ ? true : outgoingCall_ != nullptr;
    HTPostActiveCallStateChanged();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTCallCountChangedNotification);
}

void HTTelephonyManager::updateHearth()
{
    const auto displayed = callCenter()->displayedCallFromCalls(nullptr);
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isUILocked())
        FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenTelephoneCallUINeedsUpdateNotification);
    if (!displayed)
        HTResetLaunchAlertsOfAllApplications(2);
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
}

void HTTelephonyManager::telephonyAudioChangeHandler()
{
    if (!inCall())
        return;
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
    HTUpdateRejectedInputSettingsForInCallState(true, outgoingCall_ != nullptr, false);
}
