#include "lockscreen/HTPasscodeEntryAlertViewController.h"

#include "core/HTDeviceClass.h"
#include "device/HTBacklightController.h"
#include "foundation/FNGuardedBlock.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTPasscodeEntryAlertView.h"

std::shared_ptr<HTAlertView> HTPasscodeEntryAlertViewController::alertDisplayViewWithSize(FNSize size)
{
    auto view = HTPasscodeEntryAlertView::withFrame(FNRect::make(0, 0, size.width, size.height));
    if (auto lockView = view->passcodeLockView()) {
        _configurePasscodeView(lockView);
        lockView->setDelegate(std::dynamic_pointer_cast<HTUIPasscodeLockViewDelegate>(shared_from_this()));
    }
    return view;
}

PWInterfaceOrientationMask HTPasscodeEntryAlertViewController::supportedInterfaceOrientations() const
{
    return HTDeviceIsTablet() ? HTAlert::supportedInterfaceOrientations() : PWInterfaceOrientationMaskPortrait;
}

void HTPasscodeEntryAlertViewController::setVisibleAnimatedCompletion(bool visible, bool animated,
                                                                      std::function<void(bool finished)> completion)
{
    if (auto view = std::dynamic_pointer_cast<HTPasscodeEntryAlertView>(display())) {
        view->setPasscodeViewsToVisibleAnimatedCompletion(visible, animated, std::move(completion));
        return;
    }
    if (completion)
        completion(true);
}

void HTPasscodeEntryAlertViewController::passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    auto lock = HTDeviceLockController::sharedController();
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto backlight = HTBacklightController::sharedInstance();
    if ((manager && manager->isUILocked()) || lock->isPasscodeLockedOrBlocked())
        backlight->resetLockScreenIdleTimerWithDuration(HTPasscodeEntryTypingIdleTimerDuration);
    else
        backlight->resetIdleTimerAndUndim(true);
    HTPasscodeEntryNoteTextChanged(*view);
}

void HTPasscodeEntryAlertViewController::passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    _passcodeLockViewPasscodeEnteredViaPlinth(view, false);
}

void HTPasscodeEntryAlertViewController::passcodeLockViewPasscodeEnteredViaPlinth(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    _passcodeLockViewPasscodeEnteredViaPlinth(view, true);
}

void HTPasscodeEntryAlertViewController::passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    _authenticationCancelled();
}

void HTPasscodeEntryAlertViewController::_passcodeLockViewPasscodeEnteredViaPlinth(const std::shared_ptr<HTUIPasscodeLockView>& view,
                                                                                   bool viaPlinth)
{
    std::weak_ptr<HTPasscodeEntryAlertViewController> weakSelf = FNWeakSelf(this);
    submissions_.submit(view, viaPlinth,
                        [weakSelf](const std::optional<std::string>& passcode,
                                   const std::shared_ptr<HTUIPasscodeLockView>& lockView, bool fromPlinth) {
                            auto self = weakSelf.lock();
                            if (!self)
                                return;
                            if (self->_attemptUnlock(passcode)) {
                                if (lockView)
                                    lockView->reset();
                                self->_authenticationSuccessFromPlinth(passcode, fromPlinth);
                            } else {
                                if (lockView)
                                    lockView->resetForFailedPasscode();
                                self->_authenticationFailureFromPlinth(passcode, fromPlinth);
                            }
                        });
}

bool HTPasscodeEntryAlertViewController::_attemptUnlock(const std::optional<std::string>& passcode)
{
    if (auto delegate = delegate_.lock())
        if (const std::optional<bool> answer = delegate->passcodeEntryAlertViewControllerAuthenticatePasscode(*this, passcode))
            return *answer;
    return HTDeviceLockController::sharedController()->attemptDeviceUnlockWithPasswordAppRequested(passcode, false);
}

void HTPasscodeEntryAlertViewController::_authenticationSuccessFromPlinth(const std::optional<std::string>&, bool)
{
    if (const auto& view = display())
        view->dismiss();
}

void HTPasscodeEntryAlertViewController::_authenticationCancelled()
{
    if (const auto& view = display())
        view->dismiss();
}
