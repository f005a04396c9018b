#pragma once

#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <cstdint>

class GXImage;
class HTDockIconListView;
class HTHighlightView;
class HTWallpaperEffectView;
class PWImageView;
class _PWLegibilitySettings;

// The dock's background: its icon list over a blurred, tinted cut of the home-screen wallpaper
// that runs past the screen edge, with a highlight line along its inner edge. It watches the
// increased-contrast setting (a plain grey background then) and, when it shows a still image
// instead of a live effect view, the home-screen wallpaper.
class HTDockView : public PWView, public HTWallpaperObserver {
public:
    static constexpr double kBackgroundOverhang = 30;

    // Use withDockListViewForSnapshot, which also starts the observations.
    HTDockView(std::shared_ptr<HTDockIconListView> listView, bool forSnapshot);
    ~HTDockView() override;
    static std::shared_ptr<HTDockView> withDockListViewForSnapshot(std::shared_ptr<HTDockIconListView> listView,
                                                                  bool forSnapshot);

    static double defaultHeight();

    const std::shared_ptr<HTDockIconListView>& dockListView() const { return iconListView_; }
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    // An edge bit: 1 top, 2 left, 4 bottom, 8 right.
    std::uint32_t dockEdge() const { return dockEdge_; }
    void setDockEdge(std::uint32_t edge);
    void setBackgroundAlpha(double alpha);
    void setVerticalBackgroundStretch(double stretch);

    const std::shared_ptr<HTHighlightView>& highlightView() const { return highlightView_; }
    const std::shared_ptr<HTWallpaperEffectView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<PWImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<PWView>& accessibilityBackgroundView() const { return accessibilityBackgroundView_; }

    void _backgroundContrastDidChange();
    std::shared_ptr<GXImage> _newBackgroundImage() const;

    void layoutSubviews() override;

    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;

private:
    // The live effect view or the still image view, whichever was made.
    std::shared_ptr<PWView> background() const;
    void forEachBackground(const std::function<void(PWView&)>& apply) const;

    std::shared_ptr<HTDockIconListView> iconListView_;
    std::shared_ptr<HTHighlightView> highlightView_;
    std::shared_ptr<HTWallpaperEffectView> backgroundView_;
    std::shared_ptr<PWImageView> backgroundImageView_;
    std::shared_ptr<PWView> accessibilityBackgroundView_;
    bool forSnapshot_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::uint32_t dockEdge_ = 4;
};
