#include "softwareupdate/HTInstallTonightPasscodeEntryAlertView.h"

#include "softwareupdate/HTAutoInstallOperation+Hearth.h"
#include "softwareupdate/HTSoftwareUpdateTypes.h"

#include "foundation/FNFormat.h"
#include "hearthui/HTAlertItem.h"
#include "hearthuiservices/HTUIPasscodeLockView.h"
#include "hearthuiservices/HTUIPasscodeLockViewFactory.h"

std::string HTInstallTonightPasscodeEntryAlertView::_bodyTextToModelSpecificLocalizedKey(const std::string& key)
{
    return HTSoftwareUpdateModelSpecificLocalizedString(key);
}

HTUIPasscodeViewWithLockScreenStyle::Generator HTInstallTonightPasscodeEntryAlertView::_passcodeViewGenerator() const
{
    return [] { return HTUIPasscodeLockViewFactory::installTonightPasscodeLockViewForUsersCurrentStyle(); };
}

void HTInstallTonightPasscodeEntryAlertView::alertDisplayWillBecomeVisible()
{
    HTPasscodeEntryAlertView::alertDisplayWillBecomeVisible();
    auto lockView = passcodeLockView();
    if (!lockView || !installOperation_)
        return;
    auto cache = HTAutoInstallOperationForecastDateCache(*installOperation_);
    const auto start = cache ? cache->roundedStartTimeString() : std::nullopt;
    const auto end = cache ? cache->roundedEndTimeString() : std::nullopt;
    std::optional<std::string> subtitle;
    // A window not known yet is named by nothing.
    if (start && end) {
        const std::string key = FNFormat("SOFTWARE_UPDATE_PASSCODE_SUBTITLE_%@_TO_%@", cache->formatCardinalityForStartTime(),
                                         cache->formatCardinalityForEndTime());
        subtitle = FNFormat(_bodyTextToModelSpecificLocalizedKey(key), *start, *end);
    }
    lockView->updateStatusTextSubtitleAnimated(HTAlertItem::localizedString("SOFTWARE_UPDATE_PASSCODE_TITLE"), subtitle, false);
}
