#include "lockscreen/HTLockScreenViewController.h"

#include "core/HTCommon.h"
#include "device/HTBacklightController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNGuardedBlock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFDeviceLockController.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTPasscodeEntrySubmissions.h"

#include <utility>

namespace {

constexpr const char* kPasscodeEmptyLockScreenPresentedName = "com.varnel.hearth.emptylockscreenpresented";
constexpr unsigned kPasscodeKeyboardBacklightSource = 3;
constexpr unsigned kPasscodeSmartCoverBacklightSource = 4;
constexpr double kPasscodeTimedHysteresisDuration = 0.25;

std::shared_ptr<HTUIBiometricEventMonitor> passcodeFingerprintMonitor()
{
    return HTUIBiometricEventMonitor::sharedInstance();
}

} // namespace

void HTLockScreenViewController::passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    HTBacklightController::sharedInstance()->resetLockScreenIdleTimerWithDuration(HTPasscodeEntryTypingIdleTimerDuration);
    if (view->style() == HTUIPasscodeStyleAlphanumeric)
        _beginTimedPasscodeHysteresis();
    HTPasscodeEntryNoteTextChanged(*view);
}

void HTLockScreenViewController::passcodeLockViewKeypadKeyDown(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    if (auto view = lockScreenView())
        view->_setEnableTemporaryPasscodeButtonHysteresis(true);
}

void HTLockScreenViewController::passcodeLockViewKeypadKeyUp(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    if (auto view = lockScreenView())
        view->_setEnableTemporaryPasscodeButtonHysteresis(false);
}

void HTLockScreenViewController::_beginTimedPasscodeHysteresis()
{
    if (auto view = lockScreenView())
        view->_setEnableTemporaryPasscodeButtonHysteresis(true);
    if (auto pending = std::exchange(pendingTimedHysteresisEnd_, nullptr))
        pending->cancel();
    std::weak_ptr<HTLockScreenViewController> weak = FNWeakSelf(this);
    pendingTimedHysteresisEnd_ = FNQueue::main()->asyncAfter(kPasscodeTimedHysteresisDuration, [weak] {
        if (auto self = weak.lock())
            self->_endTimedPasscodeHysteresis();
    });
}

void HTLockScreenViewController::_endTimedPasscodeHysteresis()
{
    if (auto pending = std::exchange(pendingTimedHysteresisEnd_, nullptr))
        pending->cancel();
    if (auto view = lockScreenView())
        view->_setEnableTemporaryPasscodeButtonHysteresis(false);
}

void HTLockScreenViewController::passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    if (passcodeSubmissions_.isAttemptingUnlock() || bioAttemptingUnlock_) {
        HTFLog("Exiting early because we're already attempting unlock!");
        return;
    }
    std::weak_ptr<HTLockScreenViewController> weakSelf = FNWeakSelf(this);
    passcodeSubmissions_.submit(view, false,
                                [weakSelf](const std::optional<std::string>& passcode,
                                           const std::shared_ptr<HTUIPasscodeLockView>& lockView, bool) {
                                    auto self = weakSelf.lock();
                                    auto owner = self ? self->delegate() : nullptr;
                                    const bool unlocked = owner && passcode && owner->attemptUnlockWithPasscode(*passcode);
                                    if (!lockView)
                                        return;
                                    if (unlocked)
                                        lockView->reset();
                                    else
                                        lockView->resetForFailedPasscode();
                                });
}

void HTLockScreenViewController::_startObservingDisplayEvents()
{
    std::weak_ptr<HTLockScreenViewController> weak = FNWeakSelf(this);
    auto center = FNNotificationCenter::defaultCenter();
    observations_.push_back(center->addObserverForName(
        HTBacklightWillTurnOnWhileUILockedNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& note) {
            auto self = weak.lock();
            const FNValue& info = note->userInfo();
            if (self)
                self->_handleDisplayTurnedOnWhileUILocked(
                    info.isDictionary() ? static_cast<unsigned>(info[HTBacklightChangeSourceKey].integerValue()) : 0);
        }));
    observations_.push_back(
        center->addObserverForName(HTBacklightAboutToUndimNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_handleDisplayWillUndim();
        }));
    observations_.push_back(center->addObserverForName(
        HTBacklightLevelChangedNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& note) {
            auto self = weak.lock();
            const FNValue& info = note->userInfo();
            if (self && info.isDictionary())
                self->_handleBacklightLevelChanged(info[HTBacklightOldFactorKey].doubleValue(),
                                                   info[HTBacklightNewFactorKey].doubleValue());
        }));
    observations_.push_back(
        center->addObserverForName(HTBacklightFadeFinishedNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->_handleBacklightFadeEnded();
        }));
    observations_.push_back(
        center->addObserverForName(HTBiometricEventMonitorHasAuthenticated, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->biometricEventMonitorDidAuthenticate();
        }));
}

void HTLockScreenViewController::_passcodeStateChanged()
{
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool locked = deviceLock->isPasscodeLocked();
    if (!locked)
        setForcesPasscodeViewDuringCall(false);
    // A typed passcode being tried reshapes nothing: its answer decides what the page does.
    if (isAttemptingPasscodeUnlock())
        return;
    const bool passcodeVisible = isPasscodeLockVisible();
    const bool fingerUnlock = passcodeFingerprintMonitor()->hasEnrolledIdentities() && HTFDeviceLockController::isInBioUnlockState();
    _evaluateLockUIForActiveCalls();
    if (locked) {
        _addRemoveOrChangePasscodeViewIfNecessaryCanAddCanRemove(true, false);
        return;
    }
    // Opened some other way than by a finger (which leaves the page to the unlock): nothing is
    // left to type, so the page goes.
    if (!fingerUnlock && passcodeVisible) {
        _addRemoveOrChangePasscodeViewIfNecessary();
        setPasscodeLockVisibleAnimated(false, false);
    }
}

void HTLockScreenViewController::biometricEventMonitorDidAuthenticate()
{
    if (isLockScreenVisible())
        _updateDateTimerStatusBarAndLockSlider();
    auto view = lockScreenView();
    if (!view || view->currentPage() != HTLockScreenPageLock)
        return;
    std::weak_ptr<HTLockScreenViewController> weak = FNWeakSelf(this);
    FNQueue::main()->async([weak] {
        if (auto self = weak.lock())
            self->_addRemoveOrChangePasscodeViewIfNecessary();
    });
}

void HTLockScreenViewController::_handleDisplayTurnedOnWhileUILocked(unsigned source)
{
    auto view = lockScreenView();
    auto passcode = view ? view->passcodeView() : nullptr;
    // The cover opened tells the passcode view; someone typing on a keyboard wants the passcode,
    // not the slide.
    if (source == kPasscodeSmartCoverBacklightSource) {
        if (passcode)
            passcode->_noteAppearingForSmartCoverUnlock(true);
    } else if (source == kPasscodeKeyboardBacklightSource) {
        setPasscodeLockVisibleAnimated(true, false);
    }
    _showChargingTextIfNecessary();
    passcodeFingerprintMonitor()->noteScreenWillTurnOn();
    if (notificationListController_ && !notificationListController_->hasAnyContent())
        FNQueue::global()->async([] { FCNotifyCenter::sharedInstance()->post(kPasscodeEmptyLockScreenPresentedName); });
    if (passcode)
        passcode->_noteAppearingForSmartCoverUnlock(false);
}

void HTLockScreenViewController::_handleDisplayWillUndim()
{
    passcodeFingerprintMonitor()->noteScreenWillTurnOn();
}

void HTLockScreenViewController::_handleBacklightLevelChanged(double oldFactor, double newFactor)
{
    if (oldFactor > 0 && newFactor <= 0)
        passcodeFingerprintMonitor()->noteScreenWillTurnOff();
}

void HTLockScreenViewController::_handleBacklightFadeEnded()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (backlight && !backlight->screenIsOn())
        _handleDisplayTurnedOff();
}

void HTLockScreenViewController::_handleDisplayTurnedOff()
{
    // A face at the sensor (a call held to the ear) keeps the page where it is.
    if (!HTProximityDetected())
        if (auto view = lockScreenView())
            view->scrollToPageAnimated(HTLockScreenPageLock, false);
    // The charge is told again at the next wake.
    if (chargingViewController_)
        _cleanupBatteryChargingViewWithAnimationDuration(0);
    passcodeFingerprintMonitor()->noteScreenDidTurnOff();
}
