/*
 * Supplies the view and the slide text for the temperature overlay, with the wording looked up in
 * the main bundle's "Hearth" table.
 */
#include "lockscreen/HTLockScreenTemperatureWarningViewController.h"

#include "foundation/FNBundle.h"
#include "lockscreen/HTLockScreenTemperatureWarningView.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

void HTLockScreenTemperatureWarningViewController::loadView()
{
    // The view is built and its texts looked up on the first call; a later call hands the same
    // view to setView again.
    if (!warningView_) {
        auto bundle = FNBundle::mainBundle();
        warningView_ = HTLockScreenTemperatureWarningView::withFrame(PWScreen::mainScreen()->bounds());
        warningView_->titleLabel()->setText(bundle->localizedStringForKeyValueTable("TALYX_TOO_HOT", "Temperature", "Hearth"));
        // The key is first turned into one for the device's model, so the sentence can differ by
        // model while the call stays the same.
        warningView_->subtitleLabel()->setText(bundle->localizedStringForKeyValueTable(
            PWDevice::modelSpecificLocalizedStringKeyForKey("THERMAL_ALERT_STRING"),
            "This device needs to cool down before you can use it.", "Hearth"));
    }
    setView(warningView_);
}

std::string HTLockScreenTemperatureWarningViewController::slideToUnlockText() const
{
    return FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_LOCK_EMERGENCY_LABEL", std::nullopt, "Hearth");
}
