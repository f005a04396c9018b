/*
 * Fills one of two sheets according to offersMigration_ and maps the clicked index to a URL. The
 * flag must be set before the sheet is configured and stay unchanged until the click, since both
 * steps read it.
 */
#include "alerts/HTPictoriumLaunchDeniedAlertItem.h"

#include "alerts/HTAlertItemURLOpening.h"

namespace {

constexpr const char* kMigrateURL = "photos-migrate-pictorium://";
constexpr const char* kLearnMoreURL = "https://support.varnel.com/pictorium-retired";

} // namespace

void HTPictoriumLaunchDeniedAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    if (!offersMigration_) {
        sheet->setTitle(localizedString("PICTORIUM_LAUNCH_ALERT_TITLE_POSTMIGRATION"));
        sheet->setMessage(localizedString("PICTORIUM_LAUNCH_ALERT_MESSAGE_POSTMIGRATION"));
        sheet->addButtonWithTitle(localizedString("OK"));
        return;
    }
    sheet->setTitle(localizedString("PICTORIUM_LAUNCH_ALERT_TITLE_PREMIGRATION"));
    sheet->setMessage(localizedString("PICTORIUM_LAUNCH_ALERT_MESSAGE_PREMIGRATION"));
    sheet->addButtonWithTitle(localizedString("PICTORIUM_LAUNCH_BUTTON_MIGRATE"));
    sheet->addButtonWithTitle(localizedString("PICTORIUM_LAUNCH_BUTTON_LEARN_MORE"));
    sheet->addButtonWithTitle(localizedString("PICTORIUM_LAUNCH_BUTTON_CANCEL"));
}

void HTPictoriumLaunchDeniedAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    // Indexes follow the order in which the buttons were added: 0 migrates, 1 tells more, 2 just
    // dismisses. The flag is tested too because OK, the single button of the other sheet, also has
    // index 0.
    if (offersMigration_ && index == 0)
        HTAlertItemOpenURL(kMigrateURL);
    else if (offersMigration_ && index == 1)
        HTAlertItemOpenURL(kLearnMoreURL);
    buttonDismissed();
}
