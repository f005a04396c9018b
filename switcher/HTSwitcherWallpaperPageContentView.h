#pragma once

#include "switcher/HTAppSwitcherPageContentView.h"
#include "toolkit/PWView.h"

#include <memory>

class HTOrientationTransformWrapperView;
class HTWallpaperEffectView;

// A page content with the home-screen wallpaper behind it in a chosen style (1: opaque, none),
// turned to the orientation the page shows.
class HTSwitcherWallpaperPageContentView : public PWView, public HTMainAppSwitcherPageContentView {
public:
    explicit HTSwitcherWallpaperPageContentView(const FNRect& frame = {});

    int wallpaperStyle() const { return wallpaperStyle_; }
    void setWallpaperStyle(int style);
    int desiredWallpaperOrientation() const { return desiredWallpaperOrientation_; }
    void setDesiredWallpaperOrientation(int orientation);
    const std::shared_ptr<HTWallpaperEffectView>& wallpaperEffectView() const { return wallpaperEffectView_; }
    const std::shared_ptr<HTOrientationTransformWrapperView>& _wallpaperWrapperView() const { return wallpaperWrapperView_; }
    // Whether the switcher last came (rather than went), and whether a finger drives it.
    bool isPresenting() const { return presenting_; }
    bool isInteractive() const { return interactive_; }

    // HTMainAppSwitcherPageContentView
    void invalidate() override {}
    void setCornerRadius(double radius) override;
    double cornerRadius() const override { return cornerRadius_; }
    void setOrientation(int orientation) override;
    int orientation() const override { return orientation_; }
    // The card's drawn status bar fades out as the switcher comes (at once unless a finger drives it)
    // and is back at once as it goes.
    void viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    // Into a layout with a pinned side application the wallpaper turns to style 2.
    void viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
        const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    // A finger let go: unless it brought the switcher, the drawn status bar fades back.
    void interactionDidEnd(bool completed) override;

    // PWView
    void layoutSubviews() override;

protected:
    // The status bar the card draws over its content, if it draws one.
    virtual std::shared_ptr<PWView> _drawnStatusBar() const { return nullptr; }
    // The card's drawn status bar (if any) fades over the switcher's quarter second, or goes at once.
    static void _fadeStatusBarToAlpha(const std::shared_ptr<PWView>& bar, double alpha, bool animated);

private:
    void _updateWallpaperOrientation();

    int orientation_ = 0;
    int desiredWallpaperOrientation_ = 0;
    std::shared_ptr<HTOrientationTransformWrapperView> wallpaperWrapperView_;
    std::shared_ptr<HTWallpaperEffectView> wallpaperEffectView_;
    int wallpaperStyle_ = 1;
    double cornerRadius_ = 0;
    bool presenting_ = false;
    bool interactive_ = false;
};
