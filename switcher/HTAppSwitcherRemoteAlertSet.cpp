/*
 * Stores alerts in order of arrival beside the identifiers of services whose alert is still
 * awaited, and turns both into display items for the switcher. Adding an alert drops the
 * placeholder of its service, so the two lists don't both claim it. Lookups by display item go
 * through the search by identifier, which starts at the newest alert.
 */
#include "switcher/HTAppSwitcherRemoteAlertSet.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTDisplayItem.h"

#include <algorithm>

void HTAppSwitcherRemoteAlertSet::addRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert)
{
    if (!alert)
        return;
    // Duplicates aren't filtered: an alert added twice has two entries, and a single removal takes
    // out both.
    alerts_.push_back(alert);
    placeholderIdentifiers_.erase(alert->serviceBundleIdentifier());
}

void HTAppSwitcherRemoteAlertSet::removeRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert)
{
    // Compares pointers, so another alert of the same service stays. The placeholder dropped on
    // arrival doesn't come back.
    std::erase(alerts_, alert);
}

bool HTAppSwitcherRemoteAlertSet::containsAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert) const
{
    return std::find(alerts_.begin(), alerts_.end(), alert) != alerts_.end();
}

std::shared_ptr<HTRemoteAlertAdapter> HTAppSwitcherRemoteAlertSet::alertAtIndex(std::size_t index) const
{
    return index < alerts_.size() ? alerts_[index] : nullptr;
}

std::shared_ptr<HTRemoteAlertAdapter> HTAppSwitcherRemoteAlertSet::alertForBundleIdentifier(const std::string& identifier) const
{
    // Searching from the back finds the newest: with A of service x, B of y and C of x, asking for
    // x gives C.
    auto found = std::find_if(alerts_.rbegin(), alerts_.rend(),
                              [&](const auto& alert) { return alert->serviceBundleIdentifier() == identifier; });
    return found == alerts_.rend() ? nullptr : *found;
}

std::shared_ptr<HTRemoteAlertAdapter> HTAppSwitcherRemoteAlertSet::alertForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    return item ? alertForBundleIdentifier(item->displayIdentifier()) : nullptr;
}

std::vector<std::string> HTAppSwitcherRemoteAlertSet::serviceBundleIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const auto& alert : alerts_)
        identifiers.push_back(alert->serviceBundleIdentifier());
    return identifiers;
}

std::vector<std::shared_ptr<HTDisplayItem>> HTAppSwitcherRemoteAlertSet::displayItems() const
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (const auto& identifier : serviceBundleIdentifiers())
        items.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, identifier));
    return items;
}

std::vector<std::shared_ptr<HTDisplayItem>> HTAppSwitcherRemoteAlertSet::placeholderDisplayItems() const
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    // The identifiers come out in sorted order, not in the order they were added.
    for (const auto& identifier : placeholderIdentifiers_)
        items.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, identifier));
    return items;
}
