#pragma once

#include <memory>

class HTFWallpaperView;
class PWView;
class _HTFakeBlur;

// Told when a fake blur shows another style than before.
class _HTFakeBlurObserver {
public:
    virtual ~_HTFakeBlurObserver() = default;
    virtual void fakeBlurViewDidChangeStyle(const std::shared_ptr<_HTFakeBlur>& view, int style) = 0;
};

// A view that shows a pre-rendered blur of the wallpaper in a requested style, reporting the
// style it could actually show.
class _HTFakeBlur {
public:
    virtual ~_HTFakeBlur() = default;
    virtual void requestStyle(int style) = 0;
    virtual int effectiveStyle() const = 0;
    virtual int variant() const = 0;
    virtual std::shared_ptr<_HTFakeBlurObserver> observer() const = 0;
    virtual void setObserver(const std::shared_ptr<_HTFakeBlurObserver>& observer) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool flag) = 0;
    // Only the fake blur view itself answers these; the tint view ignores them.
    virtual void updateImageWithSource(const std::shared_ptr<HTFWallpaperView>&) {}
    virtual void reconfigureWithSource(const std::shared_ptr<HTFWallpaperView>&) {}
    virtual void rotateToInterfaceOrientation(int) {}
    // A blur that is not full screen covers its window's screen, so its picture lines up with the
    // wallpaper behind it wherever its superview is; asked again when that moved.
    virtual void coverWindowScreen() {}
    // The view it is.
    virtual std::shared_ptr<PWView> blurView() = 0;
};
