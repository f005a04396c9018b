#pragma once

#include "hearthwallpaper/HTFWallpaperView.h"

// A still picture as wallpaper. Options: bit 1 the view may be cropped, bit 4 it is shared by
// both variants.
class HTFStaticWallpaperView : public HTFWallpaperView {
public:
    HTFStaticWallpaperView(const FNRect& frame, const std::shared_ptr<HTFWallpaperConfiguration>& configuration,
                           int variant, unsigned options);

    unsigned options() const { return options_; }

private:
    unsigned options_;
};
