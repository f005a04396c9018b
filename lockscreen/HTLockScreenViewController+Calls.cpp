#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"

#include "callcontrol/TWCallCenter.h"
#include "core/Hearth.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenSlideUpToAppController.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTTelephonyManager.h"

namespace {

constexpr const char* kCallsPhoneCallMatchingRequester = "HTLockScreenPhoneCall";
constexpr const char* kCallsLostModeRequester = "HTLostMode";
constexpr double kCallsBioUnlockDelay = 0.2;

} // namespace

void HTLockScreenViewController::_startObservingCalls()
{
    std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTLockScreenTelephoneCallUINeedsUpdateNotification, HTLockScreenVistelCallUINeedsUpdateNotification})
        observations_.push_back(center->addObserverForName(name, nullptr, FNQueue::main(), [weak](const auto&) {
            if (auto controller = weak.lock())
                controller->_callInfoChanged();
        }));
    observations_.push_back(center->addObserverForName(HTCallCountChangedNotification, nullptr, FNQueue::main(), [weak](const auto&) {
        if (auto controller = weak.lock())
            controller->_callCountChanged();
    }));
}

// A call keeps the camera off the lock screen: its corner is asked again as calls change.
void HTLockScreenViewController::_callInfoChanged()
{
    _evaluateLockUIForActiveCalls();
    _addCameraGrabberIfNecessary();
}

void HTLockScreenViewController::_callCountChanged()
{
    _togglePasscodeEmergencyCallButtonIfNecessary();
    _addCameraGrabberIfNecessary();
}

void HTLockScreenViewController::_togglePasscodeEmergencyCallButtonIfNecessary()
{
    if (auto view = lockScreenView())
        if (auto passcode = view->passcodeView())
            passcode->setShowsEmergencyCallButton(HTTelephonyManager::sharedTelephonyManager()->emergencyCallSupported());
}

bool HTLockScreenViewController::_hasCallToReturnTo()
{
    // The call screen shows the call centre's calls; a video chat alone is not one of them, and a
    // call screen brought back for it would stand with no call.
    return TWCallCenter::sharedInstance()->currentCallCount() > 0;
}

bool HTLockScreenViewController::__shouldHidePasscodeForActiveCall() const
{
    if (!HTDeviceLockController::sharedController()->isPasscodeLocked())
        return false;
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    auto conference = HTConferenceManager::sharedInstance();
    const bool videoCall = conference && conference->activeVistelCallExists();
    if (!((telephony && telephony->inCall()) || videoCall))
        return false;
    if (notificationListController_ && notificationListController_->hasAnyContent())
        return false;
    if (!nextUnlockShouldReturnToCall_)
        return false;
    const bool counted = (telephony && (telephony->telephonyCallCount() != 0 || telephony->vistelAudioCallCount() != 0)) || videoCall;
    return counted && !forcePasscodeWhileInCall_;
}

void HTLockScreenViewController::_evaluateLockUIForActiveCalls()
{
    const bool hide = __shouldHidePasscodeForActiveCall();
    if (hide == isHidingPasscodeWhileInCall_)
        return;
    isHidingPasscodeWhileInCall_ = hide;
    _addRemoveOrChangePasscodeViewIfNecessary();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenHidingPasscodeViewDuringCallChangedNotification,
                                                                shared_from_this());
}

void HTLockScreenViewController::noteNextUnlockShouldReturnToCallIfPossible(bool returnToCall)
{
    nextUnlockShouldReturnToCall_ = returnToCall;
    _evaluateLockUIForActiveCalls();
}

void HTLockScreenViewController::setForcesPasscodeViewDuringCall(bool force)
{
    if (force != forcePasscodeWhileInCall_)
        forcePasscodeWhileInCall_ = force;
    _evaluateLockUIForActiveCalls();
}

void HTLockScreenViewController::noteStartingPhoneCallWhileUILocked()
{
    ++startingPhoneCallWhileUILockedCount_;
    if (disabledPlinthForPhoneCall_)
        return;
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(true, kCallsPhoneCallMatchingRequester);
    disabledPlinthForPhoneCall_ = true;
}

void HTLockScreenViewController::_enableMatchingAfterPhoneCall()
{
    if (!std::exchange(disabledPlinthForPhoneCall_, false))
        return;
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(false, kCallsPhoneCallMatchingRequester);
}

void HTLockScreenViewController::passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    setForcesPasscodeViewDuringCall(false);
    setPasscodeLockVisibleAnimated(false, true);
}

// MARK: - Lost mode

void HTLockScreenViewController::prepareToEnterLostMode()
{
    if (auto view = lockScreenView())
        view->setNotificationsHiddenForRequester(true, kCallsLostModeRequester);
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(true, kCallsLostModeRequester);
    _setHintManagerEnabledIfPossible(false);
    _setFlickerGestureDisabledForRequester(true, kCallsLostModeRequester);
}

void HTLockScreenViewController::noteExitingLostMode()
{
    if (auto view = lockScreenView())
        view->setNotificationsHiddenForRequester(false, kCallsLostModeRequester);
    HTUIBiometricEventMonitor::sharedInstance()->setMatchingDisabledRequester(false, kCallsLostModeRequester);
    _setHintManagerEnabledIfPossible(true);
    _setFlickerGestureDisabledForRequester(false, kCallsLostModeRequester);
}

// MARK: - Fingerprint unlock

void HTLockScreenViewController::prepareForPlinthUnlockWithCompletion(const std::function<void()>& completion)
{
    if (isPasscodeLockVisible()) {
        // The passcode page waits as it does for a typed passcode, with the context in force kept.
        bioAttemptingUnlock_ = true;
        bioLockScreenActionContext_ = _effectiveLockScreenActionContext();
        std::weak_ptr<HTLockScreenViewController> weak = std::static_pointer_cast<HTLockScreenViewController>(shared_from_this());
        bioUnlockDelay_ = FNQueue::main()->asyncAfter(kCallsBioUnlockDelay, [weak, completion] {
            if (completion)
                completion();
            if (auto controller = weak.lock()) {
                controller->bioAttemptingUnlock_ = false;
                controller->bioLockScreenActionContext_ = nullptr;
            }
        });
        return;
    }
    const bool slideUpAsksPasscode = (cameraSlideUpController_ && cameraSlideUpController_->isShowingPasscodeView()) ||
                                     (bottomLeftSlideUpController_ && bottomLeftSlideUpController_->isShowingPasscodeView());
    if (isHidingPasscodeWhileInCall_ && !slideUpAsksPasscode) {
        auto returnToCall = [] {
            HTInCallAlertManager::sharedInstance()->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(true, false);
        };
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->performAfterMenuButtonUpIsHandledUsingBlock(returnToCall);
        else
            returnToCall();
        return;
    }
    if (completion)
        completion();
}
