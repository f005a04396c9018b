/*
 * Carries a reason and a queue of strings that its reader takes out from the front, so they come
 * out in the order they were added.
 */
#include "controlcenter/HTControlCenterStatusUpdate.h"

#include "foundation/FNFormat.h"

std::shared_ptr<HTControlCenterStatusUpdate> HTControlCenterStatusUpdate::statusUpdateWithStringReason(
    const std::string& string, const std::string& reason)
{
    auto update = std::make_shared<HTControlCenterStatusUpdate>();
    update->setReason(reason);
    update->addStatusString(string);
    return update;
}

std::optional<std::string> HTControlCenterStatusUpdate::popStatusString()
{
    if (statusStrings_.empty())
        return std::nullopt;
    // The text is moved out before the erase, which destroys the front element and shifts the
    // others down.
    std::string first = std::move(statusStrings_.front());
    statusStrings_.erase(statusStrings_.begin());
    return first;
}

std::string HTControlCenterStatusUpdate::description() const
{
    return FNFormat("<HTControlCenterStatusUpdate: reason %@; %d strings; type %d>", reason_.value_or("(none)"),
                    static_cast<int>(statusStrings_.size()), type_);
}
