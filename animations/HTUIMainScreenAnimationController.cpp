#include "animations/HTUIMainScreenAnimationController.h"

#include "applications/HTActivationSettings.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTIconController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

std::shared_ptr<HTWorkspaceApplication> primaryAppOrAnyAppFromSet(const HTUIAnimationController::Apps& apps)
{
    for (const auto& app : apps)
        if (app && app->layoutRole() == HTLayoutRolePrimary)
            return app;
    return apps.empty() ? nullptr : apps.front();
}

} // namespace

HTUIMainScreenAnimationController::HTUIMainScreenAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIWorkspaceAnimationController(std::move(request))
{
}

std::shared_ptr<HTWorkspaceApplication> HTUIMainScreenAnimationController::activatingApp() const
{
    return primaryAppOrAnyAppFromSet(activatingApps());
}

std::shared_ptr<HTWorkspaceApplication> HTUIMainScreenAnimationController::deactivatingApp() const
{
    return primaryAppOrAnyAppFromSet(deactivatingApps());
}

std::shared_ptr<PWWindow> HTUIMainScreenAnimationController::_getTransitionWindow()
{
    auto controller = HTUIController::sharedInstanceIfExists();
    return controller ? std::shared_ptr<PWWindow>(controller->window()) : nullptr;
}

void HTUIMainScreenAnimationController::_dismissBannerAnimated(bool animated)
{
    auto banners = HTBannerController::sharedInstanceIfExists();
    if (!banners)
        return;
    auto app = activatingApp();
    const bool fromBanner = app && app->boolForActivationSetting(HTActivationSettingFromBanner);
    banners->dismissBannerWithAnimationReasonForceEvenIfBusy(
        animated, fromBanner ? HTBannerDismissReasonLaunchedFromBanner : HTBannerDismissReasonTransition, true);
}

void HTUIMainScreenAnimationController::_begin()
{
    const std::string reason = _animationIdentifier();
    HTBulletinWindowController::sharedInstance()->setBusyForReason(true, reason);
    if (_willAnimate()) {
        auto wallpaper = HTWallpaperController::sharedInstance();
        wallpaper->suspendColorSamplingForReason(reason);
        wallpaper->beginRequiringWithReason(reason);
    }
    HTUIWorkspaceAnimationController::_begin();
}

void HTUIMainScreenAnimationController::__startAnimation()
{
    HTUIWorkspaceAnimationController::__startAnimation();
    if (_shouldDismissBanner())
        _dismissBannerAnimated(true);
    PWView::_beginSuspendingMotionEffectsForReason(HTMainScreenTransactionAnimationMotionEffectsReason);
    PWView::animateWithDurationAnimations(0.25, [] { PWView::_recenterMotionEffects(); });
}

void HTUIMainScreenAnimationController::_cleanupAnimation()
{
    const std::string reason = _animationIdentifier();
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->removeFakeHearthStatusBar();
    PWView::_endSuspendingMotionEffectsForReason(HTMainScreenTransactionAnimationMotionEffectsReason);
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, reason);
    _removeWallpaperAnimationPriorityWithFactory(GWUIAnimationFactory::factoryWithDuration(0.35));
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->resumeColorSamplingForReason(reason);
    wallpaper->endRequiringWithReason(reason);
    if (auto icons = HTIconController::sharedInstance())
        icons->clearHighlightedIcon();
}

std::shared_ptr<HTMainDisplaySceneLayoutViewController> HTUIMainScreenAnimationController::_mainDisplayLayoutController() const
{
    auto request = transitionRequest();
    return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
        request ? HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(request->display()) : nullptr);
}
