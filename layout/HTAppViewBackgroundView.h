#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

// What an app view asks of the view it keeps behind everything: whether the wallpaper shows
// through and in which style. Every operation is optional; a view that takes no style says so.
class HTAppViewBackgroundViewProtocol {
public:
    virtual ~HTAppViewBackgroundViewProtocol() = default;
    virtual bool acceptsWallpaperStyle() const { return false; }
    virtual bool hasDiscreteWallpaperEffect() const { return false; }
    virtual void setHasDiscreteWallpaperEffect(bool) {}
    virtual int wallpaperStyle() const { return 0; }
    virtual void setWallpaperStyle(int) {}
};

// The plain background of an app view: black behind an opaque application, the home-screen
// wallpaper's average colour behind a translucent one while the wallpaper is drawn apart.
class HTAppViewBackgroundView : public PWView, public HTAppViewBackgroundViewProtocol {
public:
    explicit HTAppViewBackgroundView(const FNRect& frame = {});

    // HTAppViewBackgroundViewProtocol
    bool acceptsWallpaperStyle() const override { return true; }
    bool hasDiscreteWallpaperEffect() const override { return hasDiscreteWallpaperEffect_; }
    void setHasDiscreteWallpaperEffect(bool flag) override;
    int wallpaperStyle() const override { return wallpaperStyle_; }
    void setWallpaperStyle(int style) override;

    // The application background style its wallpaper style stands for; non-zero is translucent.
    unsigned int _backgroundStyle() const;
    std::string description() const override;

private:
    void _recalulateBackgroundColor();

    bool hasDiscreteWallpaperEffect_ = false;
    int wallpaperStyle_ = 0;
};
