/*
 * Builds the fixed local overrides that stand in for live data on a bar the shell draws, and reads
 * the breadcrumb titles back from them. Both setters start from an empty record and hand it over
 * whole, so snapshot values and breadcrumb titles don't add up: the later call wins. The two
 * readers answer an empty string unless the breadcrumb bit is set in the current overrides.
 */
#include "statusbar/HTFakeStatusBarView.h"

#include "foundation/FNDate.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimeZone.h"
#include "statusbar/HTStatusBarData.h"
#include "telephony/HTTelephonyManager.h"

namespace {

// The snapshot time, 10:30 in the morning of 15 March 2010 where it is told: the same bar for
// every device, whatever its zone.
std::string snapshotTimeText()
{
    static FNProcessWide<FNDateFormatter> formatter([] {
        auto made = std::make_shared<FNDateFormatter>();
        made->setLocale(FNLocale::currentLocale());
        made->setDateStyle(FNDateFormatterStyle::None);
        made->setTimeStyle(FNDateFormatterStyle::Short);
        made->setTimeZone(FNTimeZone::timeZoneWithName("America/Los_Angeles"));
        return made;
    });
    // The date counts seconds from the start of 2001 in UTC: 290367000 is 3360 days and 63000
    // seconds, so 17:30 on 15 March 2010. Los Angeles is then on summer time, seven hours behind,
    // which makes it 10:30.
    return formatter.get()->stringFromDate(FNDate{290367000.0});
}

} // namespace

void HTFakeStatusBarView::setSnapshotOverridesWithTimeEnabled(bool timeEnabled)
{
    PWStatusBarOverrideData overrides{};
    // An item marked here takes its state from the override values, which start at zero, so it is
    // hidden unless switched on below. Without timeEnabled the time is therefore hidden, not live.
    for (int item = 0; item < kHTStatusBarItemCount; ++item)
        overrides.overrideItemIsEnabled[item] =
            (item == kHTStatusBarItemSignalStrength || item == kHTStatusBarItemDataNetwork) ? 0 : 1;
    if (timeEnabled) {
        PWStatusBarWriteText(overrides.values.timeString, snapshotTimeText());
        overrides.setOverrideBit(kPWStatusBarOverrideTimeString);
        overrides.values.itemIsEnabled[kHTStatusBarItemTime] = 1;
    }
    overrides.setOverrideBit(kPWStatusBarOverrideGSMSignalStrengthBars);
    overrides.values.gsmSignalStrengthBars = 5;
    overrides.setOverrideBit(kPWStatusBarOverrideWifiSignalStrengthBars);
    overrides.values.wifiSignalStrengthBars = 3;
    overrides.setOverrideBit(kPWStatusBarOverrideBatteryCapacity);
    overrides.values.batteryCapacity = 100;
    overrides.setOverrideBit(kPWStatusBarOverrideBatteryState);
    overrides.values.batteryState = 0;
    overrides.values.itemIsEnabled[kHTStatusBarItemBattery] = 1;
    if (!HTTelephonyManager::sharedTelephonyManager()->cellularRadioCapabilityIsActive())
        overrides.overrideItemIsEnabled[kHTStatusBarItemService] = 0;
    setLocalDataOverrides(&overrides);
}

void HTFakeStatusBarView::setOverrideBreadcrumbTitleSecondaryTitle(const std::optional<std::string>& title,
                                                                   const std::optional<std::string>& secondaryTitle)
{
    // An empty but present title passes this test and clears the breadcrumb, while two absent ones
    // change nothing.
    if (!title && !secondaryTitle)
        return;
    PWStatusBarOverrideData overrides{};
    overrides.setOverrideBit(kPWStatusBarOverrideBreadcrumb);
    if (title && !title->empty())
        PWStatusBarWriteText(overrides.values.breadcrumbTitle, *title);
    if (secondaryTitle && !secondaryTitle->empty())
        PWStatusBarWriteText(overrides.values.breadcrumbSecondaryTitle, *secondaryTitle);
    setLocalDataOverrides(&overrides);
}

std::string HTFakeStatusBarView::overrideBreadcrumbTitle() const
{
    const auto& overrides = localDataOverrides();
    if (!overrides || !overrides->hasOverrideBit(kPWStatusBarOverrideBreadcrumb))
        return {};
    return std::string(PWStatusBarReadText(overrides->values.breadcrumbTitle));
}

std::string HTFakeStatusBarView::overrideBreadcrumbSecondaryTitle() const
{
    const auto& overrides = localDataOverrides();
    if (!overrides || !overrides->hasOverrideBit(kPWStatusBarOverrideBreadcrumb))
        return {};
    return std::string(PWStatusBarReadText(overrides->values.breadcrumbSecondaryTitle));
}
