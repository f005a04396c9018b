#pragma once

#include "alerts/HTAlertItemsController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTNotifications.h"
#include "device/HTOrientationLockManager.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHDisplayManager.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <string>
#include <vector>

// What transitions hold while they run and give back at their cleanup, as far as still taken now:
// one line per hold ("alerts pending: HTUIAnimationZoomUpAppFromHome", "bulletin window busy",
// ...); empty when every one was given back.
inline std::vector<std::string> HTTransitionHoldsStillTaken()
{
    std::vector<std::string> held;
    const auto isTransition = [](const std::string& reason) { return reason.rfind("HTUI", 0) == 0; };
    if (auto alerts = HTAlertItemsController::sharedInstance())
        for (const auto& reason : alerts->forcePendingReasons())
            held.push_back("alerts pending: " + reason);
    if (auto bulletins = HTBulletinWindowController::sharedInstance(); bulletins && bulletins->isBusy())
        held.push_back("bulletin window busy");
    if (HTIsSignificantAnimationInProgress())
        held.push_back("significant animation");
    auto wallpaper = HTWallpaperController::sharedInstance();
    for (const auto& reason : wallpaper->requiringReasons())
        if (isTransition(reason))
            held.push_back("wallpaper required: " + reason);
    if (wallpaper->shouldDelayHomescreenStyleUpdates())
        held.push_back("home-screen style changes delayed");
    if (auto home = wallpaper->wallpaperStyleInfoForVariant(1); home && home->priorityInfoForPriority(10).valid)
        held.push_back("wallpaper style at priority 10");
    if (PWView::_motionEffectsAreSuspended())
        held.push_back("motion effects suspended");
    for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
        if (isTransition(assertion->reason()))
            held.push_back("status bar hidden: " + assertion->reason());
    if (HTOrientationLockManager::sharedInstance()->lockOverrideEnabled())
        held.push_back("orientation lock overridden");
    return held;
}

// The view of the primary element the main display's layout transitions away from; nullptr when
// it transitions from none.
inline std::shared_ptr<PWView> HTTransitioningFromPrimaryElementView()
{
    auto layout = HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(SHDisplayManager::mainDisplay());
    auto leaving = layout ? layout->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary) : nullptr;
    return leaving ? leaving->view() : nullptr;
}
