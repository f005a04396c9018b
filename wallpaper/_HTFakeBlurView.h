#pragma once

#include "toolkit/PWView.h"
#include "wallpaper/_HTFakeBlur.h"

class HTFWallpaperView;
class HTWallpaperController;
class PWImage;
class PWImageView;

// Shows the wallpaper's pre-rendered blur of one style, kept fixed to the screen while its own
// container moves (unless full screen). When the picture for the style cannot be had it falls
// back to the plain blur, then to the wallpaper itself, and reports the style it shows.
class _HTFakeBlurView : public PWView, public _HTFakeBlur {
public:
    // Use withVariant: the view registers itself with the wallpaper controller.
    explicit _HTFakeBlurView(int variant);
    ~_HTFakeBlurView() override;
    static std::shared_ptr<_HTFakeBlurView> withVariant(int variant);

    // The picture for a style from a wallpaper view, with the style actually shown written back.
    static std::shared_ptr<PWImage> _imageForStyleWithSource(int* style, const std::shared_ptr<HTFWallpaperView>& source);

    int variant() const override;
    void requestStyle(int style) override;
    int requestedStyle() const { return requestedStyle_; }
    int effectiveStyle() const override { return effectiveStyle_; }
    std::shared_ptr<_HTFakeBlurObserver> observer() const override { return observer_.lock(); }
    void setObserver(const std::shared_ptr<_HTFakeBlurObserver>& observer) override { observer_ = observer; }
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool flag) override { fullscreen_ = flag; }
    void updateImageWithSource(const std::shared_ptr<HTFWallpaperView>& source) override;
    void reconfigureWithSource(const std::shared_ptr<HTFWallpaperView>& source) override;
    void rotateToInterfaceOrientation(int orientation) override;
    void coverWindowScreen() override;
    std::shared_ptr<PWView> blurView() override { return std::static_pointer_cast<PWView>(shared_from_this()); }

    const std::shared_ptr<HTFWallpaperView>& wallpaperView() const { return wallpaperView_; }
    const std::shared_ptr<PWImageView>& imageView() const { return imageView_; }

    void layoutSubviews() override;
    void willMoveToWindow(const std::shared_ptr<PWWindow>& window) override;
    void didMoveToWindow() override;
    std::string description() const override;

private:
    void updateImage(const std::shared_ptr<HTFWallpaperView>& source, bool notify);

    int requestedStyle_ = -1;
    int effectiveStyle_ = -1;
    std::shared_ptr<HTFWallpaperView> wallpaperView_;
    bool fullscreen_ = false;
    std::shared_ptr<PWImageView> imageView_;
    std::weak_ptr<_HTFakeBlurObserver> observer_;
    // The controller it registered with; it may be going away when this view does.
    std::weak_ptr<HTWallpaperController> controller_;
};
