#pragma once

#include "toolkit/PWView.h"
#include "toolkit/_PWSettings.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <memory>

class HTFolderSettings;
class HTWallpaperEffectView;
class PWImage;
class PWImageView;
class _PWLegibilitySettings;

// The rounded, blurred plate behind an open folder's icons: the home-screen wallpaper through a
// blur, cut to the folder mask (a pre-drawn snapshot where the device has no motion effects), or a
// grey plate under increase contrast. It watches the contrast setting, the folder tunables and,
// for its snapshot, the home-screen wallpaper.
class HTFolderBackgroundView : public PWView, public _PWSettingsKeyObserver, public HTWallpaperObserver {
public:
    // Use withFrame, which also starts the observations.
    explicit HTFolderBackgroundView(const FNRect& frame);
    static std::shared_ptr<HTFolderBackgroundView> withFrame(const FNRect& frame);
    ~HTFolderBackgroundView() override;

    // Loads the mask and, without motion effects, the snapshot; again after a wallpaper change.
    static void warmupIfNecessary();
    static std::shared_ptr<PWImage> folderMaskImage();
    // The mask's size; zero without a mask.
    static FNSize folderBackgroundSize();
    // The plate's corner radius while it animates (R): 77 on tablets taller than 1024 points, 53
    // on other tablets, 35 elsewhere.
    static double _baseCornerRadius();
    // The radius pages use to inset their content: R + 2 on tablets, R + 3 elsewhere.
    static double cornerRadiusToInsetContent();

    const std::shared_ptr<HTWallpaperEffectView>& backdropView() const { return backdropView_; }
    const std::shared_ptr<PWImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<PWView>& accessibilityBackgroundView() const { return accessibilityBackgroundView_; }
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    bool _shouldUseDarkBackground() const;

    // During an open or close the plate is a plain rounded rectangle whose radius follows the
    // magnification; afterwards the mask cuts it again.
    void willAnimate();
    void adjustCornerRadiusForMagnificationFraction(double fraction);
    void didAnimate();

    void layoutSubviews() override;
    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;
    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&) override {}

private:
    void _configureAccessibilityBackground();
    void _updateBackgroundImageView();
    void _backgroundContrastDidChange();

    std::shared_ptr<HTWallpaperEffectView> backdropView_;
    std::shared_ptr<PWImageView> backgroundImageView_;
    std::shared_ptr<PWView> accessibilityBackgroundView_;
    std::shared_ptr<HTFolderSettings> folderSettings_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
};
