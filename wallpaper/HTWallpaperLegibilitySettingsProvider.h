#pragma once

#include "foundation/FNObject.h"
#include "hearthwallpaper/HTFLegibilitySettingsProvider.h"
#include "wallpaper/HTWallpaperObserver.h"

#include <memory>

// One variant's wallpaper legibility as a provider: asked afresh each time, and its delegate told
// when the variant's wallpaper or legibility changes (only while it has a delegate). The
// controller holds it weakly, so a provider that dies leaves its lists by itself.
class HTWallpaperLegibilitySettingsProvider : public FNObject,
                                              public HTFLegibilitySettingsProvider,
                                              public HTWallpaperObserver {
public:
    explicit HTWallpaperLegibilitySettingsProvider(int variant) : variant_(variant) {}

    int variant() const { return variant_; }
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override;
    std::shared_ptr<HTFLegibilitySettingsProviderDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTFLegibilitySettingsProviderDelegate>& delegate) override;

    void wallpaperDidChangeForVariant(int variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>&, int variant) override;

private:
    void tell(int variant);

    int variant_;
    std::weak_ptr<HTFLegibilitySettingsProviderDelegate> delegate_;
};

// The controller's settings for the variant, with style 2 given as the shared style-0 settings.
std::shared_ptr<_PWLegibilitySettings> HTLegibilitySettingsForWallpaperVariant(int variant);
