#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTWallpaperEffectView;

// The home-screen wallpaper, blurred, under a darkening tint: what shows behind the search page.
class HTSearchBlurEffectView : public PWView {
public:
    HTSearchBlurEffectView();
    static std::shared_ptr<HTSearchBlurEffectView> make();

    const std::shared_ptr<HTWallpaperEffectView>& effectView() const { return effectView_; }
    const std::shared_ptr<PWView>& tintView() const { return tintView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<HTWallpaperEffectView> effectView_;
    std::shared_ptr<PWView> tintView_;
};
