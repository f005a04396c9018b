/*
 * Keeps the title and body itself and copies them to the sheet, either when it is configured or
 * when a text changes.
 */
#include "alerts/HTDismissOnlyAlertItem.h"

HTDismissOnlyAlertItem::HTDismissOnlyAlertItem(std::string title, std::string body)
    : title_(std::move(title)), body_(std::move(body))
{
}

void HTDismissOnlyAlertItem::setTitle(const std::string& title)
{
    if (title == title_)
        return;
    title_ = title;
    // Before a sheet exists the text is only stored; configuring the sheet applies it later.
    if (auto sheet = alertSheet())
        sheet->setTitle(title_);
}

void HTDismissOnlyAlertItem::setBodyText(const std::string& body)
{
    if (body == body_)
        return;
    body_ = body;
    if (auto sheet = alertSheet())
        sheet->setBodyText(body_);
}

void HTDismissOnlyAlertItem::configureRequirePasscodeForActions(bool locked, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(title_);
    sheet->setBodyText(body_);
    if (!locked)
        sheet->addButtonWithTitle(dismissButtonText());
}
