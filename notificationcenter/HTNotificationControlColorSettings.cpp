#include "notificationcenter/HTNotificationControlColorSettings.h"

#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTNotificationCenterSettings.h"
#include "toolkit/PWColor.h"

#include <utility>

namespace {

std::shared_ptr<PWColor> white(double level, double alpha)
{
    return PWColor::colorWithWhiteAlpha(level, alpha);
}

std::shared_ptr<PWColor> clear()
{
    return white(0, 0);
}

std::shared_ptr<HTControlColorSettings> colors(std::shared_ptr<PWColor> tint, std::shared_ptr<PWColor> selectedTint,
                                               std::shared_ptr<PWColor> text, std::shared_ptr<PWColor> selectedText)
{
    return std::make_shared<HTControlColorSettings>(std::move(tint), std::move(selectedTint), std::move(text), std::move(selectedText));
}

// Below this the device draws no vibrancy.
constexpr int kControlColorVibrantQuality = 11;

} // namespace

HTControlColorSettings::HTControlColorSettings(std::shared_ptr<PWColor> tintColor, std::shared_ptr<PWColor> selectedTintColor,
                                               std::shared_ptr<PWColor> textColor, std::shared_ptr<PWColor> selectedTextColor)
    : tintColor_(std::move(tintColor)),
      selectedTintColor_(std::move(selectedTintColor)),
      textColor_(std::move(textColor)),
      selectedTextColor_(std::move(selectedTextColor))
{
}

std::shared_ptr<HTControlColorSettings> HTControlColorSettings::settingsWithTintColorSelectedTintColorTextColorSelectedTextColor(
    std::shared_ptr<PWColor> tintColor, std::shared_ptr<PWColor> selectedTintColor, std::shared_ptr<PWColor> textColor,
    std::shared_ptr<PWColor> selectedTextColor)
{
    return colors(std::move(tintColor), std::move(selectedTintColor), std::move(textColor), std::move(selectedTextColor));
}

HTNotificationControlColorSettings::HTNotificationControlColorSettings(std::shared_ptr<HTControlColorSettings> vibrantSettings,
                                                                       std::shared_ptr<HTControlColorSettings> overlaySettings)
    : vibrantSettings_(std::move(vibrantSettings)), overlaySettings_(std::move(overlaySettings))
{
}

std::shared_ptr<HTNotificationControlColorSettings> HTNotificationControlColorSettings::settingsWithGraphicsQuality(int quality)
{
    if (quality < kControlColorVibrantQuality)
        return std::make_shared<HTNotificationControlColorSettings>(
            nullptr, colors(white(1.0, 0.65), nullptr, white(1.0, 1.0), white(0.0, 1.0)));
    auto settings = HTNotificationCenterController::sharedInstance()->settings();
    return std::make_shared<HTNotificationControlColorSettings>(
        colors(white(settings->modeButtonTintLevel(), settings->modeButtonTintAlpha()), nullptr, clear(), clear()),
        colors(white(settings->modeLabelTintLevel(), settings->modeLabelTintAlpha()), nullptr, white(1.0, 1.0), white(0.0, 1.0)));
}

std::shared_ptr<HTNotificationControlColorSettings> HTNotificationControlColorSettings::buttonSettings(int quality, bool whiteText)
{
    if (quality < kControlColorVibrantQuality)
        return std::make_shared<HTNotificationControlColorSettings>(
            nullptr, colors(white(1.0, 0.35), white(1.0, 0.04), white(1.0, 1.0), white(1.0, 1.0)));
    auto settings = HTNotificationCenterController::sharedInstance()->settings();
    auto text = whiteText ? white(1.0, 1.0) : white(0.0, 1.0);
    return std::make_shared<HTNotificationControlColorSettings>(
        colors(white(settings->actionButtonVibrantTintLevel(), settings->actionButtonVibrantTintAlpha()),
               white(settings->actionButtonSelectedVibrantTintLevel(), settings->actionButtonSelectedVibrantTintAlpha()), clear(),
               clear()),
        colors(white(settings->actionButtonOverlayTintLevel(), settings->actionButtonOverlayTintAlpha()),
               white(settings->actionButtonSelectedOverlayTintLevel(), settings->actionButtonSelectedOverlayTintAlpha()), text, text));
}

std::shared_ptr<HTNotificationControlColorSettings> HTNotificationControlColorSettings::editButtonSettingsWithGraphicsQuality(int quality)
{
    return buttonSettings(quality, false);
}

std::shared_ptr<HTNotificationControlColorSettings> HTNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality(int quality)
{
    return buttonSettings(quality, true);
}
