#include "testrecipes/HTMosaicAppsTestRecipe.h"

#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"
#include "keelson/KLSHIDServices.h"
#include "toolkit/PWScreen.h"

void HTMosaicAppsTestRecipe::_updateAppsToBringUpFromPreferences()
{
    auto defaults = FNUserDefaults::standardUserDefaults();
    defaults->synchronize();
    const FNValue left = defaults->objectForKey("testMosaicAppLeftBundleID");
    const FNValue right = defaults->objectForKey("testMosaicAppRightBundleID");
    const FNValue center = defaults->objectForKey("testMosaicAppCenterBundleID");
    leftTestBundleID_ = left.isString() ? left.stringValue() : "com.varnel.Preferences";
    rightTestBundleID_ = right.isString() ? right.stringValue() : "com.varnel.Messages";
    centerTestBundleID_ = center.isString() ? std::optional<std::string>(center.stringValue()) : std::nullopt;
}

void HTMosaicAppsTestRecipe::_toggle()
{
    if (activated_) {
        activated_ = false;
        FNLog("Suspending for mosaic: left=%@, right=%@", leftTestBundleID_, rightTestBundleID_);
        _sendToBackground(leftTestBundleID_);
        _sendToBackground(rightTestBundleID_);
        if (centerTestBundleID_)
            _sendToBackground(*centerTestBundleID_);
        return;
    }
    activated_ = true;
    _updateAppsToBringUpFromPreferences();
    const FNRect bounds = PWScreen::mainScreen()->bounds();
    const double columns = centerTestBundleID_ ? 3 : 2;
    const int orientation = KLHIDServicesGetNonFlatDeviceOrientation();
    FNRect left, right, center;
    if (orientation == 3 || orientation == 4) {
        const double slice = bounds.height() / columns;
        const double shift = centerTestBundleID_ ? slice : 0;
        left = FNRect::make(bounds.origin.x, 0, bounds.width(), slice);
        right = FNRect::make(bounds.origin.x, slice + shift, bounds.width(), slice);
        center = FNRect::make(bounds.origin.x, slice, bounds.width(), slice);
    } else {
        const double slice = bounds.width() / columns;
        const double shift = centerTestBundleID_ ? slice : 0;
        left = FNRect::make(0, bounds.origin.y, slice, bounds.height());
        right = FNRect::make(slice + shift, bounds.origin.y, slice, bounds.height());
        center = FNRect::make(slice, bounds.origin.y, slice, bounds.height());
    }
    FNLog("Activating for mosaic: left=%@, right=%@", leftTestBundleID_, rightTestBundleID_);
    _bringToForeground(leftTestBundleID_, left);
    _bringToForeground(rightTestBundleID_, right);
    if (centerTestBundleID_)
        _bringToForeground(*centerTestBundleID_, center);
}

void HTMosaicAppsTestRecipe::_bringToForeground(const std::string& bundleIdentifier, const FNRect& frame)
{
    sceneUpdates_->bringSceneToForeground(bundleIdentifier, frame, kSceneLevel, kInterfaceOrientation);
}
