#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class HTDisplayItem;
class HTRemoteAlertAdapter;

// The remote alerts that have switcher cards, in the order they came, and the service bundle
// identifiers of those still expected (placeholders). A copy has its own collections.
class HTAppSwitcherRemoteAlertSet : public FNObject {
public:
    HTAppSwitcherRemoteAlertSet() = default;
    HTAppSwitcherRemoteAlertSet(std::vector<std::shared_ptr<HTRemoteAlertAdapter>> alerts, std::set<std::string> placeholders)
        : alerts_(std::move(alerts)), placeholderIdentifiers_(std::move(placeholders))
    {
    }

    // An alert takes the place of its placeholder.
    void addRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert);
    void removeRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert);
    void addPlaceholderForIdentifier(const std::string& identifier) { placeholderIdentifiers_.insert(identifier); }
    void removePlaceholderForIdentifier(const std::string& identifier) { placeholderIdentifiers_.erase(identifier); }
    std::size_t count() const { return alerts_.size(); }
    bool containsAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert) const;
    std::shared_ptr<HTRemoteAlertAdapter> alertAtIndex(std::size_t index) const;
    // The latest alert of the service.
    std::shared_ptr<HTRemoteAlertAdapter> alertForBundleIdentifier(const std::string& identifier) const;
    std::shared_ptr<HTRemoteAlertAdapter> alertForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    std::vector<std::string> serviceBundleIdentifiers() const;
    std::vector<std::shared_ptr<HTDisplayItem>> displayItems() const;
    std::set<std::string> placeholderBundleIdentifiers() const { return placeholderIdentifiers_; }
    std::vector<std::shared_ptr<HTDisplayItem>> placeholderDisplayItems() const;
    std::shared_ptr<HTAppSwitcherRemoteAlertSet> copy() const
    {
        return std::make_shared<HTAppSwitcherRemoteAlertSet>(alerts_, placeholderIdentifiers_);
    }

private:
    std::vector<std::shared_ptr<HTRemoteAlertAdapter>> alerts_;
    std::set<std::string> placeholderIdentifiers_;
};
