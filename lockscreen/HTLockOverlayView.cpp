#include "lockscreen/HTLockOverlayView.h"

#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"

namespace {

constexpr int kOverlayViewLockScreenVariant = 0;

} // namespace

std::shared_ptr<HTLockOverlayView> HTLockOverlayView::withFrameStyle(const FNRect& frame, int style)
{
    auto view = std::make_shared<HTLockOverlayView>(frame, style);
    view->_setUpSubviews();
    return view;
}

std::shared_ptr<_PWLegibilitySettings> HTLockOverlayView::_legibilitySettingsForStyle(int style) const
{
    if (style == kDefaultStyle || style == kNoUnderlayStyle)
        return HTLegibilitySettingsForWallpaperVariant(kOverlayViewLockScreenVariant);
    return nullptr;
}

std::shared_ptr<HTLockOverlayStylePropertiesFactory> HTLockOverlayView::underlayPropertiesFactory() const
{
    return HTLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(style());
}
