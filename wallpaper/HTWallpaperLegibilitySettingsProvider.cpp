/*
 * Passes one variant's legibility settings from the wallpaper controller to a delegate. Nothing is
 * cached: both observer callbacks run through one filter on the variant, and the delegate is told
 * just that something changed and reads the new values through the provider.
 */
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"

#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"

std::shared_ptr<_PWLegibilitySettings> HTWallpaperLegibilitySettingsProvider::legibilitySettings() const
{
    auto controller = HTWallpaperController::sharedInstanceIfExists();
    // Null while there is no controller.
    return controller ? controller->legibilitySettingsForVariant(variant_) : nullptr;
}

void HTWallpaperLegibilitySettingsProvider::setDelegate(const std::shared_ptr<HTFLegibilitySettingsProviderDelegate>& delegate)
{
    // Setting the same delegate again changes nothing, which avoids a second registration.
    if (delegate == delegate_.lock())
        return;
    delegate_ = delegate;
    auto controller = HTWallpaperController::sharedInstanceIfExists();
    if (!controller)
        return;
    // The controller is given a shared pointer, so the provider must already be owned by one when
    // a delegate is set.
    auto self = std::static_pointer_cast<HTWallpaperLegibilitySettingsProvider>(shared_from_this());
    if (delegate)
        controller->addObserverForVariant(self, variant_);
    else
        controller->removeObserverForVariant(self, variant_);
}

void HTWallpaperLegibilitySettingsProvider::tell(int variant)
{
    if (variant != variant_)
        return;
    // The delegate is held weakly and may be gone by now, in which case the change is dropped.
    if (auto delegate = delegate_.lock())
        delegate->providerLegibilitySettingsChanged(
            std::static_pointer_cast<HTWallpaperLegibilitySettingsProvider>(shared_from_this()));
}

void HTWallpaperLegibilitySettingsProvider::wallpaperDidChangeForVariant(int variant)
{
    tell(variant);
}

void HTWallpaperLegibilitySettingsProvider::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<_PWLegibilitySettings>&, int variant)
{
    tell(variant);
}

std::shared_ptr<_PWLegibilitySettings> HTLegibilitySettingsForWallpaperVariant(int variant)
{
    auto controller = HTWallpaperController::sharedInstanceIfExists();
    auto settings = controller ? controller->legibilitySettingsForVariant(variant) : nullptr;
    if (settings && settings->style() == 2)
        return _PWLegibilitySettings::sharedInstanceForStyle(0);
    return settings;
}
