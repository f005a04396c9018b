#include "tunables/TNSRowAction.h"

TNSRowAction::TNSRowAction(Handler handler) : handler_(std::move(handler)) {}

std::shared_ptr<TNSRowAction> TNSRowAction::actionWithHandler(Handler handler)
{
    return std::make_shared<TNSRowAction>(std::move(handler));
}

bool TNSRowAction::performWithRowSettings(TNSRow& row, const std::shared_ptr<_PWSettings>& settings)
{
    return handler_ && handler_(row, settings);
}
