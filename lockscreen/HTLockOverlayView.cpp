#include "lockscreen/HTLockOverlayView.h"

#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWLabel.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"

namespace {

constexpr int kOverlayViewLockScreenVariant = 0;

} // namespace

std::shared_ptr<HTLockOverlayView> HTLockOverlayView::withFrameStyle(const FNRect& frame, int style)
{
    auto view = std::make_shared<HTLockOverlayView>(frame, style);
    view->_setUpSubviews();
    view->_applyLegibilitySettings();
    return view;
}

std::shared_ptr<_PWLegibilitySettings> HTLockOverlayView::_legibilitySettingsForStyle(int style) const
{
    if (style == kDefaultStyle || style == kBlurredWallpaperStyle || style == kNoUnderlayStyle)
        return HTLegibilitySettingsForWallpaperVariant(kOverlayViewLockScreenVariant);
    return nullptr;
}

void HTLockOverlayView::_applyLegibilitySettings()
{
    const auto settings = _legibilitySettingsForStyle(style());
    if (!settings)
        return;
    for (const auto& label : {titleLabel(), subtitleLabel()}) {
        if (!label)
            continue;
        label->setTextColor(settings->primaryColor());
        label->setShadowColor(settings->shadowColor());
    }
    if (const auto& button = actionButton())
        button->setTitleColorForState(settings->primaryColor(), PWControlStateNormal);
}

std::shared_ptr<HTLockOverlayStylePropertiesFactory> HTLockOverlayView::underlayPropertiesFactory() const
{
    return HTLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(style());
}
