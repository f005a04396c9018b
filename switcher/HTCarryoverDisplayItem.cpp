/*
 * Extends the display item's equality and hash with the suggestion, which may be null.
 */
#include "switcher/HTCarryoverDisplayItem.h"

#include "switcher/HTBestAppSuggestion.h"

bool HTCarryoverDisplayItem::isEqual(const FNObject* other) const
{
    auto item = dynamic_cast<const HTCarryoverDisplayItem*>(other);
    if (!item || !HTDisplayItem::isEqual(other))
        return false;
    // With a suggestion missing, the items match only if both lack one.
    if (!appSuggestion_ || !item->appSuggestion_)
        return !appSuggestion_ && !item->appSuggestion_;
    return appSuggestion_->isEqual(item->appSuggestion_.get());
}

std::size_t HTCarryoverDisplayItem::hash() const
{
    // A missing suggestion adds 0, in step with isEqual().
    return HTDisplayItem::hash() ^ (appSuggestion_ ? appSuggestion_->hash() : 0);
}
