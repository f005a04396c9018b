/*
 * Keeps a set of requester names that exists only while it has members, so a null set means nobody
 * holds the element.
 */
#include "lockscreen/HTLockScreenViewRequesterTracker.h"

#include "groundwork/GWDescriptionBuilder.h"

void HTLockScreenViewRequesterTracker::addRequester(const std::string& requester)
{
    if (requester.empty())
        return;
    if (!requesters_)
        requesters_ = std::make_unique<std::set<std::string>>();
    // Requests are not counted: after adding one name twice, a single removal releases it.
    requesters_->insert(requester);
}

void HTLockScreenViewRequesterTracker::removeRequester(const std::string& requester)
{
    if (!requesters_)
        return;
    requesters_->erase(requester);
    if (requesters_->empty())
        requesters_.reset();
}

std::string HTLockScreenViewRequesterTracker::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    std::string joined;
    // The set iterates in sorted order, so the text does not depend on who asked first.
    if (requesters_)
        for (const auto& requester : *requesters_)
            joined += (joined.empty() ? "" : ", ") + requester;
    builder->appendString(joined, "requesters");
    return builder->build();
}
