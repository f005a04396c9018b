/*
 * Keeps the current in-call alert and brings it forward again from the status bar, the lock
 * screen, the lock button or an activity continuation. With no current alert, a new remote alert
 * is requested and the details travel as its options; otherwise the current one is activated and
 * any details follow as a workspace event. For the lock button a flag marks that a call is being
 * ended, while call notifications and a timer both wait to lock the device. Deferred blocks hold
 * the manager weakly and do nothing once it is gone.
 */
#include "telephony/HTInCallAlertManager.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTActivationSettings.h"
#include "callcontrol/TWCallCenter.h"
#include "core/Hearth.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

std::shared_ptr<HTInCallAlertManager> HTInCallAlertManager::sharedInstance()
{
    static std::shared_ptr<HTInCallAlertManager> shared;
    static const FNProcessStateReset kResetInCallAlertManager([] { FNProcessState::retire(std::exchange(shared, nullptr)); });
    if (!shared)
        shared = std::make_shared<HTInCallAlertManager>();
    return shared;
}

HTInCallAlertManager::~HTInCallAlertManager()
{
    // The timer must not outlast the manager that scheduled it.
    if (endingCallBound_)
        endingCallBound_->invalidate();
}

void HTInCallAlertManager::restoreAfterStart()
{
    std::weak_ptr<HTInCallAlertManager> weakSelf = std::static_pointer_cast<HTInCallAlertManager>(shared_from_this());
    // The conditions are tested when the block runs, not when it is queued, so an alert set in the
    // meantime, or a call count back at 0, stops the restore.
    FNQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
        if (!self || self->currentActiveInCallAlert_ || !telephony || telephony->callCount() == 0)
            return;
        HTWorkspaceActivateInCallRemoteAlert(FNValue::dictionary({{HTSUIRemoteAlertOptionLaunchingObscured, true}}));
    });
}

void HTInCallAlertManager::setCurrentActiveInCallAlert(std::shared_ptr<HTAlert> alert)
{
    auto switcher = HTAppSwitcherRemoteAlertManager::sharedInstance();
    // The old alert leaves the switcher before the new one enters, so the switcher holds no
    // earlier alert of this manager. Alerts that are not remote adapters are skipped by the casts,
    // and setting null only removes.
    if (auto old = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(currentActiveInCallAlert_))
        switcher->removeRemoteAlert(old);
    currentActiveInCallAlert_ = std::move(alert);
    if (auto added = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(currentActiveInCallAlert_))
        switcher->addRemoteAlert(added);
}

void HTInCallAlertManager::reactivateAlertFromStatusBarTap()
{
    if (currentActiveInCallAlert_)
        HTWorkspaceActivateAlert(currentActiveInCallAlert_);
    else
        HTWorkspaceActivateInCallRemoteAlert(FNValue::dictionary({{HTSUIRemoteAlertOptionActivateFromStatusBarTap, true}}));
}

void HTInCallAlertManager::reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(bool unlock, bool disableAnimatedTransition)
{
    // With no alert to activate, the unlock and animation choices are passed on as options of the
    // new one.
    if (!currentActiveInCallAlert_) {
        HTWorkspaceActivateInCallRemoteAlert(FNValue::dictionary({
            {HTSUIRemoteAlertOptionReturnFromLockScreen, true},
            {HTSUIRemoteAlertOptionPerformDeferredUIUnlock, unlock},
            {HTSUIRemoteAlertOptionDisableAnimatedTransition, disableAnimatedTransition},
        }));
        return;
    }
    // The flag has to be on the alert before it is activated below.
    if (disableAnimatedTransition)
        currentActiveInCallAlert_->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingAnimateOthersSuspension);
    HTWorkspaceActivateAlert(currentActiveInCallAlert_);
    // The event is handed over after the activation request. It either unlocks the interface or,
    // when no unlock is wanted, hides the passcode view without animation.
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    if (unlock)
        queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
            "deferred UI unlock", [] { HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(16, FNValue()); }));
    else
        queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("reset lock screen page", [] {
            if (auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController())
                lockScreen->setPasscodeLockVisibleAnimated(false, false);
        }));
}

void HTInCallAlertManager::setEndingCallForLockButtonPress(bool ending)
{
    // The flag and the watch change together, so passing false also drops the observer and the
    // timer.
    endingCallForLockButtonPress_ = ending;
    watchEndingCall(ending);
}

void HTInCallAlertManager::watchEndingCall(bool watch)
{
    // An earlier watch is taken down first, so a second press starts the time limit anew instead
    // of leaving two timers running.
    if (endingCallBound_)
        std::exchange(endingCallBound_, nullptr)->invalidate();
    endingCallObservation_ = nullptr;
    if (!watch)
        return;
    std::weak_ptr<HTInCallAlertManager> weakSelf = std::static_pointer_cast<HTInCallAlertManager>(shared_from_this());
    // Queued, so the in-call interface that ends the call asks for the lock itself first.
    endingCallObservation_ = FNNotificationCenter::defaultCenter()->addObserverForNames(
        {TWCallCenterCallStatusChangedNotification, HTVistelStateChangedNotification}, nullptr, FNQueue::main(),
        [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->endingCallMayHaveEnded();
        });
    // This one-shot timer covers the case where no call change arrives in time; it locks only if
    // the flag is still set when it fires.
    endingCallBound_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kEndingCallForLockButtonPressBound, false, [weakSelf](FNTimer&) {
        auto self = weakSelf.lock();
        if (!self || !self->endingCallForLockButtonPress_)
            return;
        self->stopWaitingForEndingCall("The in-call interface did not end the call for the lock button in time; locking");
    });
}

void HTInCallAlertManager::stopWaitingForEndingCall(const char* reason)
{
    FNLog("%s", reason);
    // The lock is asked for before the alert's own action is dropped. The flag is left as it is
    // here; setEndingCallForLockButtonPress(false) clears it.
    maybeLockUIAfterCallEnded();
    // The call screen's request to lock for this press is void now: a later press sets its own.
    if (auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(currentActiveInCallAlert_))
        remote->setLockUIAndDismissActions(nullptr);
}

void HTInCallAlertManager::endingCallMayHaveEnded()
{
    if (!endingCallForLockButtonPress_)
        return;
    // Telephone and video calls must both be over: if one of two calls ends, the count is still 1
    // and the wait goes on.
    if (TWCallCenter::sharedInstance()->currentCallCount() != 0 || HTConferenceManager::sharedInstance()->inVistel())
        return;
    stopWaitingForEndingCall("The call the lock button was ending is over; locking");
}

void HTInCallAlertManager::reactivateAlertForLockButtonPress()
{
    // The flag is set before anything is activated, because maybeLockUIAfterCallEnded does nothing
    // without it.
    setEndingCallForLockButtonPress(true);
    if (!currentActiveInCallAlert_) {
        // A new alert learns from its options that it is shown to end the call for the lock.
        HTWorkspaceActivateInCallRemoteAlert(FNValue::dictionary({
            {HTSUIRemoteAlertOptionCustomActivationReason, HTUIRemoteAlertActivationReasonActivatingForUILock},
            {HTSUIRemoteAlertOptionEndingCallForUILock, true},
        }));
        return;
    }
    HTWorkspaceActivateAlert(currentActiveInCallAlert_);
    std::weak_ptr<HTInCallAlertManager> weakSelf = std::static_pointer_cast<HTInCallAlertManager>(shared_from_this());
    queueEventForCurrentAlert("tell in-call alert to end call for lock button press", [weakSelf](HTRemoteAlertAdapter& alert) {
        // The action is set before the alert is told the reason, so it is ready even if the alert
        // ends the call at once.
        alert.setLockUIAndDismissActions([weakSelf] {
            if (auto manager = weakSelf.lock())
                manager->maybeLockUIAfterCallEnded();
        });
        alert.noteActivatedForCustomReason(HTUIRemoteAlertActivationReasonActivatingForUILock);
    });
}

void HTInCallAlertManager::reactivateAlertForActivityContinuationWithActivityIdentifier(const std::string& identifier)
{
    if (!currentActiveInCallAlert_) {
        HTWorkspaceActivateInCallRemoteAlert(FNValue::dictionary({{HTSUIRemoteAlertOptionActivityContinuationIdentifier, identifier}}));
        return;
    }
    HTWorkspaceActivateAlert(currentActiveInCallAlert_);
    // The identifier is captured by value, since the caller's string may be gone by the time the
    // event runs.
    queueEventForCurrentAlert("inform in-call alert of activity continuation", [identifier](HTRemoteAlertAdapter& alert) {
        alert.noteActivatedForActivityContinuationWithIdentifier(identifier);
    });
}

void HTInCallAlertManager::queueEventForCurrentAlert(const char* name, std::function<void(HTRemoteAlertAdapter&)> tell)
{
    // The alert current when the event runs is the one told; with none by then nothing is.
    std::weak_ptr<HTInCallAlertManager> weakSelf = std::static_pointer_cast<HTInCallAlertManager>(shared_from_this());
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(name, [weakSelf, tell = std::move(tell)] {
            auto self = weakSelf.lock();
            // A current alert that is not a remote adapter is passed over as well.
            if (auto alert = self ? std::dynamic_pointer_cast<HTRemoteAlertAdapter>(self->currentActiveInCallAlert_) : nullptr)
                tell(*alert);
        }));
}

void HTInCallAlertManager::maybeLockUIAfterCallEnded()
{
    // Reached from the alert's action, the timer and the end-of-call check. Without the flag it
    // does nothing, so a call that ends by itself does not lock the device through here.
    if (!endingCallForLockButtonPress_)
        return;
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->lockAfterCall();
}
