#pragma once

#include <memory>

class PWColor;
class _HTFVibrantSettings;
class _PWLegibilitySettings;

// Makes the vibrant settings for content over a background: the background's reference colour
// (none: a neutral grey) and contrast (0 flat to 1 busy), in the legibility settings' style.
class HTFVibrantSettings {
public:
    static std::shared_ptr<_HTFVibrantSettings>
    vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(const std::shared_ptr<PWColor>& referenceColor,
                                                                        double referenceContrast,
                                                                        const std::shared_ptr<_PWLegibilitySettings>& settings);
};
