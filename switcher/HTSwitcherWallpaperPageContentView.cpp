/*
 * Keeps a wallpaper effect view inside an orientation wrapper at the back of the page, and fades a
 * status bar that subclasses supply through _drawnStatusBar. The wallpaper exists only while the
 * style is not 1. Orientation and corner radius may be set before that, since both are stored and
 * applied when the views are made. The transition callbacks record the direction, which
 * interactionDidEnd later reads to decide whether the bar comes back.
 */
#include "switcher/HTSwitcherWallpaperPageContentView.h"

#include "compositing/LYLayer.h"
#include "core/Hearth.h"
#include "hearthfoundation/HTFOrientation.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSideAppState.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

constexpr int kHomeScreenWallpaperVariant = 1;

} // namespace

HTSwitcherWallpaperPageContentView::HTSwitcherWallpaperPageContentView(const FNRect& frame) : PWView(frame) {}

void HTSwitcherWallpaperPageContentView::setWallpaperStyle(int style)
{
    if (style == wallpaperStyle_)
        return;
    wallpaperStyle_ = style;
    // Both views are dropped together, so further down they are either both present or both made
    // anew.
    if (style == 1) {
        wallpaperEffectView_ = nullptr;
        if (wallpaperWrapperView_)
            wallpaperWrapperView_->removeFromSuperview();
        wallpaperWrapperView_ = nullptr;
        return;
    }
    if (!wallpaperEffectView_) {
        wallpaperEffectView_ = HTWallpaperEffectView::withWallpaperVariant(kHomeScreenWallpaperVariant);
        if (auto screen = PWScreen::mainScreen())
            wallpaperEffectView_->setFrame(screen->bounds());
        wallpaperEffectView_->setFullscreen(true);
        wallpaperEffectView_->setForcesOpaque(true);
        wallpaperEffectView_->setClipsToBounds(true);
        // Picks up a radius set while there was no wallpaper; setCornerRadius would ignore the
        // same value later.
        wallpaperEffectView_->layer()->setCornerRadius(cornerRadius_);
    }
    if (!wallpaperWrapperView_) {
        wallpaperWrapperView_ = std::make_shared<HTOrientationTransformWrapperView>(bounds());
        wallpaperWrapperView_->addContentView(wallpaperEffectView_);
        insertSubviewAtIndex(wallpaperWrapperView_, 0);
    }
    // A new wrapper has missed the earlier orientation changes.
    _updateWallpaperOrientation();
    wallpaperEffectView_->setStyle(style);
}

void HTSwitcherWallpaperPageContentView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    _updateWallpaperOrientation();
}

void HTSwitcherWallpaperPageContentView::setDesiredWallpaperOrientation(int orientation)
{
    if (orientation == desiredWallpaperOrientation_)
        return;
    desiredWallpaperOrientation_ = orientation;
    _updateWallpaperOrientation();
}

void HTSwitcherWallpaperPageContentView::setCornerRadius(double radius)
{
    if (radius == cornerRadius_)
        return;
    cornerRadius_ = radius;
    if (wallpaperEffectView_)
        wallpaperEffectView_->layer()->setCornerRadius(radius);
}

void HTSwitcherWallpaperPageContentView::_updateWallpaperOrientation()
{
    if (!wallpaperWrapperView_)
        return;
    // 0 means no wish was set, so the wallpaper follows the page.
    int desired = desiredWallpaperOrientation_ ? desiredWallpaperOrientation_ : orientation_;
    // Container and page must agree on landscape or portrait. A wish of the other kind, such as
    // portrait on a landscape page, is replaced by what HTFOppositeInterfaceOrientation gives for
    // it.
    if (PWInterfaceOrientationIsLandscape(orientation_) != PWInterfaceOrientationIsLandscape(desired))
        desired = static_cast<int>(HTFOppositeInterfaceOrientation(desired));
    auto application = Hearth::sharedApplicationIfExists();
    const bool rotatesHomeScreen = application && application->homeScreenRotationStyle() != 0;
    // When the home screen rotates, the content counts as orientation 1 and the container alone
    // turns; otherwise the content is marked with the page's own orientation.
    wallpaperWrapperView_->setContentOrientation(rotatesHomeScreen ? 1 : orientation_);
    wallpaperWrapperView_->setContainerOrientation(desired);
}

void HTSwitcherWallpaperPageContentView::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>&, bool interactive, double, const std::shared_ptr<HTWorkspaceTransitionRequest>&)
{
    presenting_ = true;
    interactive_ = interactive;
    _fadeStatusBarToAlpha(_drawnStatusBar(), 0, interactive);
}

void HTSwitcherWallpaperPageContentView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>&, bool interactive, double, const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    presenting_ = false;
    interactive_ = interactive;
    // An interactive dismissal leaves the bar as it is; interactionDidEnd brings it back.
    if (!interactive)
        _fadeStatusBarToAlpha(_drawnStatusBar(), 1, false);
    auto context = request ? request->applicationContext() : nullptr;
    auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(context ? context->layoutState() : nullptr);
    // Each link to the side application may be absent, and a wallpaper already at style 2 needs
    // nothing.
    if (!state || !state->elementWithRole(HTLayoutRoleSide) || !state->sideAppState() ||
        state->sideAppState()->presentationStyle() != 1 || !wallpaperEffectView_ || wallpaperEffectView_->wallpaperStyle() == 2)
        return;
    // Fraction 1.0 puts the wallpaper fully at style 2, starting from its present style.
    HTWallpaperStyleTransitionState target{wallpaperEffectView_->wallpaperStyle(), 2, 1.0f};
    wallpaperEffectView_->prepareToAnimateToTransitionState(&target);
    wallpaperEffectView_->setTransitionState(target);
}

void HTSwitcherWallpaperPageContentView::interactionDidEnd(bool completed)
{
    // Only a completed presentation keeps the bar hidden. A cancelled presentation, and a
    // dismissal whether completed or not, fade it to 1.
    if (!(completed && presenting_))
        _fadeStatusBarToAlpha(_drawnStatusBar(), 1, true);
    interactive_ = false;
}

void HTSwitcherWallpaperPageContentView::layoutSubviews()
{
    if (!wallpaperWrapperView_)
        return;
    wallpaperWrapperView_->setFrame(bounds());
    // Repeated at each layout, so the wallpaper returns behind a view that was inserted beneath it
    // since.
    sendSubviewToBack(wallpaperWrapperView_);
}

namespace {

// How long a card's drawn status bar takes to fade while the finger moves the switcher.
constexpr double kStatusBarFadeDuration = 0.25;

} // namespace

void HTSwitcherWallpaperPageContentView::_fadeStatusBarToAlpha(const std::shared_ptr<PWView>& bar, double alpha, bool animated)
{
    if (!bar)
        return;
    if (!animated) {
        PWView::performWithoutAnimation([&] { bar->setAlpha(alpha); });
        return;
    }
    // The animation block does not keep the bar alive; if the bar is gone by the time it runs,
    // nothing is set.
    std::weak_ptr<PWView> weakBar = bar;
    PWView::animateWithDurationAnimations(kStatusBarFadeDuration, [weakBar, alpha] {
        if (auto faded = weakBar.lock())
            faded->setAlpha(alpha);
    });
}
