/*
 * Keeps the ids of the ordered-in contexts without duplicates and tells observers only when the
 * list stops being empty or becomes empty again.
 */
#include "stagehand/SHWindowContextManager.h"

#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>

void SHWindowContextManager::addObserver(const std::shared_ptr<SHWindowContextManagerObserver>& observer)
{
    observers_.add(observer);
}

void SHWindowContextManager::removeObserver(const SHWindowContextManagerObserver* observer)
{
    observers_.remove(observer);
}

void SHWindowContextManager::orderInContext(std::uint32_t contextID)
{
    if (std::find(contexts_.begin(), contexts_.end(), contextID) != contexts_.end())
        return;
    // Observers are told before the id is added, so hasContexts() is still false for them.
    // Ordering in 7 and then 9 tells them once, for 7.
    if (contexts_.empty())
        observers_.forEach([this](const auto& observer) { observer->windowContextManagerWillStartTrackingContexts(*this); });
    contexts_.push_back(contextID);
}

void SHWindowContextManager::orderOutContext(std::uint32_t contextID)
{
    auto found = std::find(contexts_.begin(), contexts_.end(), contextID);
    if (found == contexts_.end())
        return;
    contexts_.erase(found);
    // Told after the removal, so observers find the list empty. With 7 and 9 in, only the second
    // removal gets here.
    if (contexts_.empty())
        observers_.forEach([this](const auto& observer) { observer->windowContextManagerDidStopTrackingContexts(*this); });
}

std::string SHWindowContextManager::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendUnsignedInteger(contexts_.size(), "contexts");
    return builder->build();
}
