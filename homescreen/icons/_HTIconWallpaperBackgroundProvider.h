#pragma once

#include "foundation/FNObject.h"
#include "toolkit/_PWSettings.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <memory>
#include <vector>

class GXImage;
class HTIconColorSettings;
class PWColor;
class _HTIconWallpaperBackgroundClient;

// The one keeper of the backgrounds of folder icons, drop glows and close boxes: it holds the home
// screen's light blur of the wallpaper and a solid colour made from the wallpaper's average colour,
// and gives each client its rect of the blur, or the colour where blurring is off or impossible.
// Observes the icon colour settings and the home-screen wallpaper. Main thread only.
class _HTIconWallpaperBackgroundProvider : public FNObject,
                                           public _PWSettingsKeyObserver,
                                           public HTWallpaperObserver {
public:
    static std::shared_ptr<_HTIconWallpaperBackgroundProvider> sharedInstance();

    // Clients are held weakly: each leaves when it goes away.
    void addClient(_HTIconWallpaperBackgroundClient* client);
    void removeClient(_HTIconWallpaperBackgroundClient* client);
    // Moves the blur rect of a blurring client.
    void noteClientWallpaperRelativeBoundsDidChange(_HTIconWallpaperBackgroundClient* client);

    const std::shared_ptr<GXImage>& blurImage() const { return blurImage_; }
    const std::shared_ptr<PWColor>& solidColor() const { return solidColor_; }
    const std::shared_ptr<HTIconColorSettings>& colorSettings() const { return colorSettings_; }

    // The solid colour for an average colour under the settings.
    static std::shared_ptr<PWColor> _solidColorForAverageColor(const std::shared_ptr<PWColor>& averageColor,
                                                               const HTIconColorSettings& settings);
    // v raised towards the ceiling by the boost, and cut to it.
    static double _boostedValue(double value, double maximum, double boost);

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;
    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                        int variant) override;
    void wallpaperGeometryDidChangeForVariant(int variant) override;

private:
    void setUp();
    void _updateBackgrounds();
    void _updateAllClients();
    void _updateClient(_HTIconWallpaperBackgroundClient* client);
    void _updateBlurForClient(_HTIconWallpaperBackgroundClient* client);

    std::shared_ptr<HTIconColorSettings> colorSettings_;
    std::vector<_HTIconWallpaperBackgroundClient*> clients_;
    std::shared_ptr<GXImage> blurImage_;
    std::shared_ptr<PWColor> solidColor_;
};
