#include "lockscreen/HTLockScreenPasscodeOverlayViewController.h"

#include "device/HTBacklightController.h"
#include "foundation/FNGuardedBlock.h"
#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockOverlayView.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "toolkit/PWScreen.h"
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"

#include <utility>

void HTLockScreenPasscodeOverlayViewController::loadView()
{
    // The lock overlay of style 0: the screen's bounds, holding the passcode view.
    auto view = HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), 0);
    passcodeView_ = _newPasscodeView();
    view->addSubview(passcodeView_);
    setView(view);
}

std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle> HTLockScreenPasscodeOverlayViewController::_newPasscodeView()
{
    auto made = HTUIPasscodeViewWithLockScreenStyle::withFrameIncludeBlurPasscodeViewGenerator(
        PWScreen::mainScreen()->bounds(), false, [] { return HTUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle(); });
    if (const auto& lockView = made->passcodeView()) {
        lockView->setDelegate(std::dynamic_pointer_cast<HTUIPasscodeLockViewDelegate>(shared_from_this()));
        lockView->setShowsCancelButton(true);
        lockView->setBackgroundLegibilitySettingsProvider(std::make_shared<HTWallpaperLegibilitySettingsProvider>(0));
    }
    made->setBlurEnabled(false);
    return made;
}

void HTLockScreenPasscodeOverlayViewController::passcodeLockViewPasscodeDidChange(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    HTBacklightController::sharedInstance()->resetLockScreenIdleTimerWithDuration(HTPasscodeEntryTypingIdleTimerDuration);
    HTPasscodeEntryNoteTextChanged(*view);
}

void HTLockScreenPasscodeOverlayViewController::passcodeLockViewPasscodeEntered(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    submit(view, false);
}

void HTLockScreenPasscodeOverlayViewController::passcodeLockViewPasscodeEnteredViaPlinth(const std::shared_ptr<HTUIPasscodeLockView>& view)
{
    submit(view, true);
}

void HTLockScreenPasscodeOverlayViewController::passcodeLockViewCancelButtonPressed(const std::shared_ptr<HTUIPasscodeLockView>&)
{
    if (auto completion = std::exchange(completionBlock_, nullptr))
        completion(false);
}

void HTLockScreenPasscodeOverlayViewController::submit(const std::shared_ptr<HTUIPasscodeLockView>& view, bool viaPlinth)
{
    std::weak_ptr<HTLockScreenPasscodeOverlayViewController> weakSelf = FNWeakSelf(this);
    submissions_.submit(view, viaPlinth,
                        [weakSelf](const std::optional<std::string>& passcode,
                                   const std::shared_ptr<HTUIPasscodeLockView>& lockView, bool) {
                            auto self = weakSelf.lock();
                            // Without a completion nothing is attempted.
                            if (!self || !self->completionBlock_)
                                return;
                            auto lock = HTDeviceLockController::sharedController();
                            if (lock->attemptDeviceUnlockWithPasswordAppRequested(passcode, false)) {
                                lock->enablePasscodeLockImmediatelyIfNecessary();
                                std::exchange(self->completionBlock_, nullptr)(true);
                            } else if (lockView) {
                                lockView->resetForFailedPasscode();
                            }
                        });
}
