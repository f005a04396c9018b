/*
 * Fills an alert about the battery that is allowed on the car screen, taking its texts from the
 * CarDisplay table; without a main bundle they are empty.
 */
#include "car/HTAurigaBatteryConsumedAlertItem.h"

#include "foundation/FNBundle.h"
#include "toolkit/PWAlertView.h"

namespace {

std::string HTAurigaBatteryConsumedString(const std::string& key)
{
    auto bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "CarDisplay") : std::string();
}

} // namespace

HTAurigaBatteryConsumedAlertItem::HTAurigaBatteryConsumedAlertItem() { setAllowInCar(true); }

void HTAurigaBatteryConsumedAlertItem::configureRequirePasscodeForActions(bool locked, bool)
{
    auto sheet = alertSheet();
    if (!sheet)
        return;
    sheet->setDelegate(asSheetDelegate());
    sheet->setTitle(HTAurigaBatteryConsumedString("BATTERY_CONSUMED_TITLE"));
    // This is the only button added, the one the click handler knows as index 0. A locked sheet
    // has no button.
    if (!locked)
        sheet->addButtonWithTitle(HTAurigaBatteryConsumedString("BATTERY_CONSUMED_DISMISS"));
}

void HTAurigaBatteryConsumedAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index == 0)
        buttonDismissed();
}
