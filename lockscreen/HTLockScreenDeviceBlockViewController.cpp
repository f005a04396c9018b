#include "lockscreen/HTLockScreenDeviceBlockViewController.h"

#include "foundation/FNBundle.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockOverlayView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

std::string deviceBlockLocalized(const char* key)
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

} // namespace

std::string HTLockScreenDeviceBlockViewController::blockedTitle() { return deviceBlockLocalized("DEVICE_DISABLED"); }

std::string HTLockScreenDeviceBlockViewController::blockedSubtitle()
{
    const auto until = HTDeviceLockController::sharedController()->blockedUntil();
    if (!until)
        return deviceBlockLocalized("DEVICE_DISABLED_UNTIL_SYNC");
    // Whole minutes, rounded up: a block never reads as over before it is.
    const double seconds = until->timeIntervalSinceDate(FNDate::now());
    const int minutes = std::max(1, int(std::ceil(seconds / 60)));
    if (minutes == 1)
        return deviceBlockLocalized("DEVICE_DISABLED_TRY_AGAIN_ONE_MINUTE");
    return FNFormat(deviceBlockLocalized("DEVICE_DISABLED_TRY_AGAIN_MINUTES"), minutes);
}

std::string HTLockScreenDeviceBlockViewController::slideToUnlockText() const
{
    return deviceBlockLocalized("AWAY_LOCK_EMERGENCY_LABEL");
}

void HTLockScreenDeviceBlockViewController::loadView()
{
    if (!blockView_) {
        blockView_ = HTLockOverlayView::withFrameStyle(PWScreen::mainScreen()->bounds(), HTLockOverlayView::kDefaultStyle);
        blockView_->titleLabel()->setText(blockedTitle());
        blockView_->subtitleLabel()->setText(blockedSubtitle());
        blockView_->setNeedsLayout();
    }
    setView(blockView_);
}
