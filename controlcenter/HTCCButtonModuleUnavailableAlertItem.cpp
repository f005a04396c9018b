/*
 * Presents the alert for a module's unavailable text after checking the lock state and the text,
 * then fills the sheet when the alert is configured.
 */
#include "controlcenter/HTCCButtonModuleUnavailableAlertItem.h"

#include "controlcenter/HTCCButtonModule.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "toolkit/PWAlertView.h"

bool HTCCButtonModuleUnavailableAlertItem::presentAlertItemForButtonModule(const std::shared_ptr<HTCCButtonModule>& module)
{
    if (!module)
        return false;
    // Either of the two bits is enough to stop the alert.
    if (HTLockStateAggregator::sharedInstance()->lockState() & (1 | 4))
        return false;
    const auto text = module->unavailableText();
    if (!text || text->empty())
        return false;
    auto item = std::make_shared<HTCCButtonModuleUnavailableAlertItem>();
    item->setModule(module);
    HTAlertItem::activateAlertItem(item);
    return true;
}

void HTCCButtonModuleUnavailableAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    if (!sheet || !module_)
        return;
    // The text is asked for again here, so it can differ from the one checked before presenting,
    // or be gone.
    sheet->setBodyText(module_->unavailableText().value_or(""));
    sheet->addButtonWithTitle(localizedString("OK"));
}
