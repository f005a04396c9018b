/*
 * Turns the wallpaper container to match the interface orientation and decides which callers may
 * do so. Requests from numbered sources pass _isAcceptingOrientationChangesFromSource and meet in
 * willAnimateRotationToInterfaceOrientationDuration, which moves the container, its subviews and
 * the blurs together. orientation_ holds the last orientation applied, and a request for the same
 * one changes nothing. The full sequence is will-rotate, then will-animate inside an animation
 * block, then did-rotate when that block completes.
 */
#include "wallpaper/HTWallpaperController.h"
#include "foundation/FNProcessState.h"

#include "core/HTSecureWindow.h"
#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperBackdrop.h"
#include "wallpaper/_HTFakeBlur.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <utility>

// Gives out one mutable set of functions shared by the whole process. The reset object puts the
// standard ones back when process state is reset, so a replacement does not outlive that.
HTWallpaperController::Environment& HTWallpaperController::environment()
{
    static const auto standard = [] {
        return Environment{
            [] {
                auto shell = Hearth::sharedApplicationIfExists();
                return shell ? shell->homeScreenRotationStyle() : 0;
            },
            [] {
                auto shell = Hearth::sharedApplicationIfExists();
                return shell && shell->activeInterfaceOrientation() ? shell->activeInterfaceOrientation() : 1;
            },
            // The applications in front of the main display, and whether the wallpaper shows
            // through each.
            [] {
                std::vector<bool> translucency;
                for (const auto& application : HTWorkspaceForegroundApplications())
                    translucency.push_back(application->isTranslucent());
                return translucency;
            },
        };
    };
    static Environment environment = standard();
    static const FNProcessStateReset reset([] { environment = standard(); });
    return environment;
}

// Rotation style 0 turns away every source. Otherwise the active source is accepted, and while
// that is 0, sources 1 and 2 are too. With activeOrientationSource_ at 0, source 2 passes and
// source 3 does not; with it at 1, source 2 is refused.
bool HTWallpaperController::_isAcceptingOrientationChangesFromSource(int source) const
{
    if (environment().homeScreenRotationStyle() == 0)
        return false;
    return source == activeOrientationSource_ || (activeOrientationSource_ == 0 && (source == 1 || source == 2));
}

void HTWallpaperController::setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(int source,
                                                                                                  int orientation,
                                                                                                  bool crossfade)
{
    // Stored before the check, so the source comparison there always holds and only rotation style
    // 0 can stop the update. The new source stays recorded even then.
    activeOrientationSource_ = source;
    if (!_isAcceptingOrientationChangesFromSource(source))
        return;
    // The crossfade hides the turn: 0.2 seconds down to alpha 0, the rotation with animations off,
    // then 0.2 seconds back to 1. The controller may be gone by the time the first fade ends,
    // hence the weak pointer.
    if (crossfade && orientation != orientation_) {
        std::weak_ptr<HTWallpaperController> weak = self();
        auto container = wallpaperContainerView_;
        PWView::animateWithDurationAnimationsCompletion(0.2, [container] { container->setAlpha(0); },
                                                        [weak, orientation](bool) {
                                                            auto controller = weak.lock();
                                                            if (!controller)
                                                                return;
                                                            PWView::performWithoutAnimation([&] {
                                                                controller->willAnimateRotationToInterfaceOrientationDuration(
                                                                    orientation, 0);
                                                            });
                                                            auto view = controller->wallpaperContainerView_;
                                                            PWView::animateWithDurationAnimations(
                                                                0.2, [view] { view->setAlpha(1); });
                                                        });
        return;
    }
    willAnimateRotationToInterfaceOrientationDuration(orientation, 0);
}

void HTWallpaperController::orientationSourceWillRotateToInterfaceOrientationDuration(int, int, double)
{
}

void HTWallpaperController::orientationSourceWillAnimateRotationToInterfaceOrientationDuration(int source,
                                                                                               int orientation,
                                                                                               double duration)
{
    if (_isAcceptingOrientationChangesFromSource(source))
        willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

// Lowers the rotating flag without checking the source, so it also runs after a rotation that was
// refused.
void HTWallpaperController::orientationSourceDidRotateFromInterfaceOrientation(int, int)
{
    for (const auto& view : {sharedWallpaperView_, homescreenWallpaperView_, lockscreenWallpaperView_})
        if (view)
            view->setRotating(false);
}

// The duration is not used: the changes animate only if the caller makes this call inside an
// animation block, as the crossfade path deliberately does not.
void HTWallpaperController::willAnimateRotationToInterfaceOrientationDuration(int orientation, double)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    // Raised so that geometry reports made midway are gathered and handled later, once container,
    // subviews and blurs agree.
    coalescingGeometryChanges_ = true;
    for (const auto& view : {sharedWallpaperView_, homescreenWallpaperView_, lockscreenWallpaperView_})
        if (view)
            view->setRotating(true);
    // The transform goes first, so that the frame set next leaves the container with turned
    // bounds. After a quarter turn in a 400 by 800 window they are 800 by 400, which the subviews
    // then copy.
    wallpaperContainerView_->setTransform(HTWallpaperRotationTransformForOrientation(orientation));
    wallpaperContainerView_->setFrame(wallpaperWindow_->bounds());
    // Views here do not resize with their superview: the wallpapers and their effect views, all
    // made to fill the container, take its turned bounds.
    for (const auto& view : wallpaperContainerView_->subviews())
        view->setFrame(wallpaperContainerView_->bounds());
    if (auto active = _activeWallpaperView(); active && active->needsImmediateLayoutBeforeRotation())
        wallpaperContainerView_->layoutIfNeeded();
    _handleWallpaperGeometryChangedForVariant(1);
    for (int variant : {0, 1})
        for (const auto& blur : blurViewsForVariant(variant))
            blur->rotateToInterfaceOrientation(orientation);
    // The flag is lowered and the mask swapped for 0 before the gathered locations are handled, so
    // the next rotation starts with an empty mask.
    coalescingGeometryChanges_ = false;
    const int locations = std::exchange(locationsWithCoalescedGeometryChanges_, 0);
    HTFWallpaperEnumerateVariantsForLocations(locations,
                                              [this](int variant) { _handleWallpaperGeometryChangedForVariant(variant); });
    // The cast gives null for a missing shared view or one of another kind, so those are passed
    // over.
    if (orientation != 1)
        if (auto live = std::dynamic_pointer_cast<HTFFlickerWallpaperView>(sharedWallpaperView_))
            live->switchToFlickerMode(true);
}

// Skips the source check, so it applies even while rotation requests are being refused.
void HTWallpaperController::_forceUpdateToHearthInterfaceOrientationWithAnimationDuration(double duration)
{
    willAnimateRotationToInterfaceOrientationDuration(environment().activeInterfaceOrientation(), duration);
}

void HTWallpaperController::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
    int orientation, double duration, int fromOrientation)
{
    const std::vector<bool> foreground = environment().foregroundApplicationsTranslucency();
    const bool anyTranslucent = std::find(foreground.begin(), foreground.end(), true) != foreground.end();
    // Goes on if no application is in front and the orientation is new, or if any front
    // application is translucent. {false, true} goes on, {false} stops, and an empty list with an
    // unchanged orientation stops.
    if (!((foreground.empty() && orientation != orientation_) || anyTranslucent))
        return;
    if (!_isAcceptingOrientationChangesFromSource(2))
        return;
    orientationSourceWillRotateToInterfaceOrientationDuration(2, orientation, duration);
    std::weak_ptr<HTWallpaperController> weak = self();
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [this, orientation, duration] { orientationSourceWillAnimateRotationToInterfaceOrientationDuration(2, orientation, duration); },
        [weak, fromOrientation](bool) {
            if (auto controller = weak.lock())
                controller->orientationSourceDidRotateFromInterfaceOrientation(2, fromOrientation);
        });
}
