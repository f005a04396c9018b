#pragma once

#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "wallpaper/_HTFakeBlur.h"

// Stands for a blur while reduce transparency is on: a flat fill of the variant's average colour
// that always reports the plain blur style (3), following wallpaper and legibility changes.
class _HTAccessibilityTintView : public PWView, public _HTFakeBlur, public HTWallpaperObserver {
public:
    explicit _HTAccessibilityTintView(int variant);
    ~_HTAccessibilityTintView() override;
    // Registers it as the variant's wallpaper observer.
    static std::shared_ptr<_HTAccessibilityTintView> withVariant(int variant);

    int variant() const override { return variant_; }
    void requestStyle(int) override {}
    int effectiveStyle() const override { return 3; }
    std::shared_ptr<_HTFakeBlurObserver> observer() const override { return observer_.lock(); }
    void setObserver(const std::shared_ptr<_HTFakeBlurObserver>& observer) override { observer_ = observer; }
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool flag) override { fullscreen_ = flag; }
    std::shared_ptr<PWView> blurView() override { return std::static_pointer_cast<PWView>(shared_from_this()); }

    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>&, int variant) override;

    void didMoveToWindow() override;
    void didMoveToSuperview() override;

private:
    void refreshColor();

    int variant_;
    bool fullscreen_ = false;
    std::weak_ptr<_HTFakeBlurObserver> observer_;
};
