#include "iconmodel/HTFolder.h"

void HTFolder::startCoalescingContentChangesWithRequestID(const std::string& requestID)
{
    ++coalescingRequests_[requestID];
}

void HTFolder::stopCoalescingContentChangesForRequestID(const std::string& requestID)
{
    auto found = coalescingRequests_.find(requestID);
    if (found == coalescingRequests_.end())
        return;
    if (--found->second == 0)
        coalescingRequests_.erase(found);
}

std::vector<std::shared_ptr<HTIcon>> HTFolder::iconsMatching(const std::function<bool(const HTIcon&)>& matches) const
{
    (void)matches;
    return {};
}
