#pragma once

#include "foundation/FNObject.h"

#include <memory>

class PWColor;

// The colours of one layer of a notification-centre button: tint and text, plain and selected
// (any may be none).
class HTControlColorSettings : public FNObject {
public:
    HTControlColorSettings(std::shared_ptr<PWColor> tintColor, std::shared_ptr<PWColor> selectedTintColor,
                           std::shared_ptr<PWColor> textColor, std::shared_ptr<PWColor> selectedTextColor);
    static std::shared_ptr<HTControlColorSettings> settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
        std::shared_ptr<PWColor> tintColor, std::shared_ptr<PWColor> selectedTintColor, std::shared_ptr<PWColor> textColor,
        std::shared_ptr<PWColor> selectedTextColor);

    const std::shared_ptr<PWColor>& tintColor() const { return tintColor_; }
    const std::shared_ptr<PWColor>& selectedTintColor() const { return selectedTintColor_; }
    const std::shared_ptr<PWColor>& textColor() const { return textColor_; }
    const std::shared_ptr<PWColor>& selectedTextColor() const { return selectedTextColor_; }

private:
    const std::shared_ptr<PWColor> tintColor_;
    const std::shared_ptr<PWColor> selectedTintColor_;
    const std::shared_ptr<PWColor> textColor_;
    const std::shared_ptr<PWColor> selectedTextColor_;
};

// The colour sets of a notification-centre button, per graphics quality and read from the centre's
// tunables each time: a vibrant layer (none below full quality) and the overlay drawn over it.
class HTNotificationControlColorSettings : public FNObject {
public:
    HTNotificationControlColorSettings(std::shared_ptr<HTControlColorSettings> vibrantSettings,
                                       std::shared_ptr<HTControlColorSettings> overlaySettings);

    // The sheet's mode switch.
    static std::shared_ptr<HTNotificationControlColorSettings> settingsWithGraphicsQuality(int quality);
    // The Today edit button.
    static std::shared_ptr<HTNotificationControlColorSettings> editButtonSettingsWithGraphicsQuality(int quality);
    // Banner and notification action buttons.
    static std::shared_ptr<HTNotificationControlColorSettings> actionButtonSettingsWithGraphicsQuality(int quality);

    const std::shared_ptr<HTControlColorSettings>& vibrantSettings() const { return vibrantSettings_; }
    const std::shared_ptr<HTControlColorSettings>& overlaySettings() const { return overlaySettings_; }

private:
    static std::shared_ptr<HTNotificationControlColorSettings> buttonSettings(int quality, bool whiteText);

    const std::shared_ptr<HTControlColorSettings> vibrantSettings_;
    const std::shared_ptr<HTControlColorSettings> overlaySettings_;
};
