/*
 * Makes a row bound to an empty value key path, whose press passes the row and its bound settings
 * to the action.
 */
#include "tunables/TNSButtonRow.h"

#include "tunables/TNSRowAction.h"

TNSButtonRow::TNSButtonRow(std::string title, std::shared_ptr<TNSRowAction> action)
    : TNSRow(std::move(title), {}), action_(std::move(action))
{
}

std::shared_ptr<TNSButtonRow> TNSButtonRow::rowWithTitleAction(const std::string& title,
                                                               std::shared_ptr<TNSRowAction> action)
{
    return std::make_shared<TNSButtonRow>(title, std::move(action));
}

bool TNSButtonRow::press()
{
    // A row without an action answers false.
    return action_ && action_->performWithRowSettings(*this, settings());
}
