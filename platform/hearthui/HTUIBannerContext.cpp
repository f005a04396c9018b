#include "hearthui/HTUIBannerContext.h"

#include "hearthui/HTUIBannerItem.h"

#include <utility>

HTUIBannerContext::HTUIBannerContext(std::shared_ptr<HTUIBannerItem> item,
                                     const std::shared_ptr<HTUIBannerSource>& source,
                                     const std::shared_ptr<HTUIBannerTargetBase>& target)
    : item_(std::move(item)), source_(source), target_(target)
{
}

std::string HTUIBannerContext::description() const
{
    return "<HTUIBannerContext: " + (item_ ? item_->description() : std::string("(null)")) +
           (requestsModalPresentation_ ? " modal" : "") + (valid_ ? "" : " invalid") + ">";
}
