#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTWallpaperEffectView;
class _PWBackdropView;

// The live composition of a resize placeholder, bottom to top: the home wallpaper (translucent
// applications only), the application's picture and the blur over both.
class HTAppResizingBlurContainerView : public PWView {
public:
    using PWView::PWView;

    const std::shared_ptr<HTWallpaperEffectView>& wallpaperEffectView() const { return wallpaperEffectView_; }
    void setWallpaperEffectView(const std::shared_ptr<HTWallpaperEffectView>& view) { wallpaperEffectView_ = view; }
    const std::shared_ptr<PWView>& appSnapshotView() const { return appSnapshotView_; }
    void setAppSnapshotView(const std::shared_ptr<PWView>& view) { appSnapshotView_ = view; }
    const std::shared_ptr<_PWBackdropView>& blurView() const { return blurView_; }
    void setBlurView(const std::shared_ptr<_PWBackdropView>& view) { blurView_ = view; }

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<HTWallpaperEffectView> wallpaperEffectView_;
    std::shared_ptr<PWView> appSnapshotView_;
    std::shared_ptr<_PWBackdropView> blurView_;
};
