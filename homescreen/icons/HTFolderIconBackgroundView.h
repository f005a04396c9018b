#pragma once

#include "homescreen/icons/HTIconBlurryBackgroundView.h"

// The rounded, wallpaper-derived background of a folder icon and of the glow under a held icon:
// the home-screen icon's visible size and corner radius, blurring only while the icon colour
// settings let folder icons blur.
class HTFolderIconBackgroundView : public HTIconBlurryBackgroundView {
public:
    HTFolderIconBackgroundView();
    static std::shared_ptr<HTFolderIconBackgroundView> withDefaultSize()
    {
        return std::make_shared<HTFolderIconBackgroundView>();
    }
};
