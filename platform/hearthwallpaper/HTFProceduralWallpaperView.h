#pragma once

#include "hearthwallpaper/HTFWallpaperView.h"

// A wallpaper drawn from a description instead of a picture: "gradient" (the default) is a
// vertical dusk gradient with a soft light. It is drawn at the view's size and the screen's scale,
// and would animate while wallpaper animation is on, so it asks not to be rasterized then.
class HTFProceduralWallpaperView : public HTFWallpaperView {
public:
    HTFProceduralWallpaperView(const FNRect& frame, const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                               int variant);

    bool wantsRasterization() const override { return !wallpaperAnimationEnabled(); }
    void setWallpaperAnimationEnabled(bool flag) override;

    // The picture of a procedural wallpaper at a size.
    static std::shared_ptr<GXImage> drawProceduralWallpaper(const std::string& identifier, FNSize size, double scale);
};
