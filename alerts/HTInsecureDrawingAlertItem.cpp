#include "alerts/HTInsecureDrawingAlertItem.h"

void HTInsecureDrawingAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(processName_.empty() ? "View Security Bug" : processName_ + " View Security Bug");
    sheet->setMessage("Please file a bug with the crash log to the relevant component");
    sheet->addButtonWithTitle(localizedString("DISMISS_ALERT"));
}
