#pragma once

#include "switcher/HTAppSwitcherPageContentView.h"
#include "toolkit/PWView.h"

#include <memory>

class HTApplication;
class HTWallpaperEffectView;
class SHSceneContextHostManager;

// A card of the classic switcher that hosts the application's main scene itself, turned to the
// card's orientation, with the home-screen wallpaper behind a translucent application or one
// beside a side application. The scene is hosted only while the card is in a superview.
class HTAppSwitcherContextHostWrapperView : public PWView, public HTMainAppSwitcherPageContentView {
public:
    static constexpr const char* kRequester = "HTAppSwitcherRequester";

    // The side application is only looked at for being there.
    static std::shared_ptr<HTAppSwitcherContextHostWrapperView> make(const FNRect& frame,
                                                                    const std::shared_ptr<HTApplication>& application,
                                                                    const std::shared_ptr<HTApplication>& sideApplication);
    HTAppSwitcherContextHostWrapperView(const FNRect& frame, const std::shared_ptr<HTApplication>& application);
    ~HTAppSwitcherContextHostWrapperView() override;

    const std::shared_ptr<SHSceneContextHostManager>& contextHostManager() const { return contextHostManager_; }
    const std::shared_ptr<PWView>& containerView() const { return containerView_; }
    const std::shared_ptr<PWView>& contextHostView() const { return contextHostView_; }
    const std::shared_ptr<PWView>& snapshotView() const { return snapshotView_; }
    const std::shared_ptr<HTWallpaperEffectView>& wallpaperEffectView() const { return wallpaperEffectView_; }

    // The turn of the container for an interface orientation.
    static FNAffineTransform rotationForOrientation(int orientation);

    // HTMainAppSwitcherPageContentView
    void invalidate() override {}
    void setCornerRadius(double radius) override;
    double cornerRadius() const override;
    void setOrientation(int orientation) override;
    int orientation() const override { return orientation_; }
    bool showsLiveContent() const override { return true; }

    // PWView
    void didMoveToSuperview() override;
    // Gives the scene back and drops the live view, as leaving its card does.
    void stopHosting();
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;

private:
    void _observe(const char* name, void (HTAppSwitcherContextHostWrapperView::*handler)());
    void _willAnimatePresentation();
    void _animatePresentation();
    void _animateDismissal();
    void _didAnimateDismissal();
    void _didAnimatePresentation();

    std::shared_ptr<SHSceneContextHostManager> contextHostManager_;
    std::shared_ptr<PWView> containerView_;
    std::shared_ptr<PWView> contextHostView_;
    std::shared_ptr<PWView> snapshotView_;
    std::shared_ptr<HTWallpaperEffectView> wallpaperEffectView_;
    int orientation_ = 0;
};
