/*
 * Keeps services in the order they registered and finds them by position or bundle identifier. The
 * identifiers and display items are built anew on each call from that one list, so an index means
 * the same service in all of them.
 */
#include "switcher/HTAppSwitcherServiceSet.h"

#include "applications/HTDisplayItem.h"
#include "switcher/HTAppSwitcherService.h"

#include <algorithm>

void HTAppSwitcherServiceSet::addService(const std::shared_ptr<HTAppSwitcherService>& service)
{
    // Dropping null here lets the loops and searches below use each entry without a check.
    if (service)
        services_.push_back(service);
}

void HTAppSwitcherServiceSet::removeService(const std::shared_ptr<HTAppSwitcherService>& service)
{
    std::erase(services_, service);
}

std::shared_ptr<HTAppSwitcherService> HTAppSwitcherServiceSet::serviceAtIndex(std::size_t index) const
{
    return index < services_.size() ? services_[index] : nullptr;
}

std::shared_ptr<HTAppSwitcherService> HTAppSwitcherServiceSet::serviceForBundleIdentifier(const std::string& bundleIdentifier) const
{
    // The earliest registration wins: with S1 and S2 under one identifier, S1 is found until it is
    // removed, then S2.
    auto found = std::find_if(services_.begin(), services_.end(),
                              [&](const auto& service) { return service->bundleIdentifier() == bundleIdentifier; });
    return found == services_.end() ? nullptr : *found;
}

std::vector<std::string> HTAppSwitcherServiceSet::serviceBundleIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const auto& service : services_)
        identifiers.push_back(service->bundleIdentifier());
    return identifiers;
}

std::vector<std::shared_ptr<HTDisplayItem>> HTAppSwitcherServiceSet::displayItems() const
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (const auto& identifier : serviceBundleIdentifiers())
        items.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, identifier));
    return items;
}
