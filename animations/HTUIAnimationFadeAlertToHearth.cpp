/*
 * Takes an alert's view off the screen and then has the UI controller bring back the home screen's
 * content and icons. The start picks one of two paths, a fade followed by the return or an instant
 * removal followed by the return, and both meet in _restoreHomeScreen, whose completion reports
 * the finish. The cleanup gives the alert's view its alpha back.
 */
#include "animations/HTUIAnimationFadeAlertToHearth.h"

#include "alerts/HTAlert.h"
#include "animations/HTLockToAppStatusBarAnimator.h"
#include "core/HTUIController.h"
#include "groundwork/GWAnimationSettings.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTUIAnimationFadeAlertToHearth::HTUIAnimationFadeAlertToHearth(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
    const auto& context = transitionRequest() ? transitionRequest()->alertContext() : nullptr;
    if (context && context->alertToDeactivate())
        fromAlert_ = context->alertToDeactivate()->alert();
}

void HTUIAnimationFadeAlertToHearth::_startAnimation()
{
    // An alert that is not a lock screen fades, and so does a lock screen without a view, since it
    // cannot count as transparent.
    bool fades = true;
    if (auto lockScreen = std::dynamic_pointer_cast<HTLockScreenViewController>(fromAlert_)) {
        auto view = lockScreen->lockScreenView();
        const bool transparent = view && view->isCurrentPageTransparent();
        statusBarAnimator_ = std::make_shared<HTLockToAppStatusBarAnimator>();
        statusBarAnimator_->animateStatusBarFromLockToHome();
        fades = !transparent;
    }
    auto rootView = fromAlert_ ? fromAlert_->view() : nullptr;
    if (fades) {
        auto weak = _weakSelfAs<HTUIAnimationFadeAlertToHearth>();
        PWView::animateWithDurationAnimationsCompletion(
            0.25,
            [rootView] {
                if (rootView)
                    rootView->setAlpha(0);
            },
            [weak](bool) {
                if (auto self = weak.lock())
                    self->_restoreHomeScreen();
            });
        // 0.75 is the 0.25 of the fade plus the 0.5 that the path without a fade commits for the
        // return alone.
        _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.75));
        return;
    }
    if (rootView)
        rootView->setAlpha(0);
    // Committed first: the home screen may come back at once, ending the animation.
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.5));
    _restoreHomeScreen();
}

void HTUIAnimationFadeAlertToHearth::_restoreHomeScreen()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    // With no UI controller there is no completion to wait for, so the finish is reported here or
    // the animation would not end.
    if (!ui) {
        _noteAnimationDidFinish();
        return;
    }
    auto weak = _weakSelfAs<HTUIAnimationFadeAlertToHearth>();
    ui->restoreContentAndUnscatterIconsAnimatedWithCompletion(true, [weak](bool) {
        if (auto self = weak.lock())
            self->_noteAnimationDidFinish();
    });
}

void HTUIAnimationFadeAlertToHearth::_cleanupAnimation()
{
    // A lock screen may have let go of its view by now; nothing to make again for an alpha.
    if (auto rootView = fromAlert_ ? fromAlert_->viewIfLoaded() : nullptr)
        rootView->setAlpha(1);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
