/*
 * Ties a banner's item to the source and target it travels between, and answers questions about
 * its actions by passing them on to the item. A context without an item is allowed: the action
 * lookups then return null and the description prints a placeholder.
 */
#include "hearthui/HTUIBannerContext.h"

#include "hearthui/HTUIBannerAction.h"
#include "hearthui/HTUIBannerItem.h"

#include <utility>

// The item is shared and stays alive with the context, but source and target are kept as weak
// pointers. source() and target() can therefore return null later, and callers have to check.
HTUIBannerContext::HTUIBannerContext(std::shared_ptr<HTUIBannerItem> item,
                                     const std::shared_ptr<HTUIBannerSource>& source,
                                     const std::shared_ptr<HTUIBannerTargetBase>& target)
    : item_(std::move(item)), source_(source), target_(target)
{
}

std::shared_ptr<HTUIBannerAction> HTUIBannerContext::remoteInteractiveAction() const
{
    return item_ ? item_->remoteInteractiveAction() : nullptr;
}

std::shared_ptr<HTUIBannerAction> HTUIBannerContext::textInputAction() const
{
    return item_ ? item_->textInputAction() : nullptr;
}

std::shared_ptr<HTUIBannerAction> HTUIBannerContext::actionForIdentifier(const std::string& identifier) const
{
    return item_ ? item_->bannerActionWithIdentifier(identifier) : nullptr;
}

std::string HTUIBannerContext::description() const
{
    // A modal context that was invalidated and has no item reads "<HTUIBannerContext: (null) modal
    // invalid>".
    return "<HTUIBannerContext: " + (item_ ? item_->description() : std::string("(null)")) +
           (requestsModalPresentation_ ? " modal" : "") + (valid_ ? "" : " invalid") + ">";
}
