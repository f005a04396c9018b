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
    } else {
        if (rootView)
            rootView->setAlpha(0);
        _restoreHomeScreen();
    }
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(fades ? 0.75 : 0.5));
}

void HTUIAnimationFadeAlertToHearth::_restoreHomeScreen()
{
    auto ui = HTUIController::sharedInstanceIfExists();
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
    if (auto rootView = fromAlert_ ? fromAlert_->view() : nullptr)
        rootView->setAlpha(1);
    HTUIMainScreenAnimationController::_cleanupAnimation();
}
