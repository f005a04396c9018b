/*
 * Declares an ordered list of services that is shared by copying: the copy has its own list but
 * points to the same service objects.
 */
#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class HTAppSwitcherService;
class HTDisplayItem;

// The registered switcher services in registration order; a copy keeps the list as it was.
class HTAppSwitcherServiceSet : public FNObject {
public:
    HTAppSwitcherServiceSet() = default;
    // The vector must hold no null entries, because they aren't filtered here as they are in
    // addService, and the lookups dereference each one.
    explicit HTAppSwitcherServiceSet(std::vector<std::shared_ptr<HTAppSwitcherService>> services)
        : services_(std::move(services))
    {
    }

    void addService(const std::shared_ptr<HTAppSwitcherService>& service);
    void removeService(const std::shared_ptr<HTAppSwitcherService>& service);
    std::size_t count() const { return services_.size(); }
    std::shared_ptr<HTAppSwitcherService> serviceAtIndex(std::size_t index) const;
    std::shared_ptr<HTAppSwitcherService> serviceForBundleIdentifier(const std::string& bundleIdentifier) const;
    std::vector<std::string> serviceBundleIdentifiers() const;
    std::vector<std::shared_ptr<HTDisplayItem>> displayItems() const;
    // Refers to the live list, so adding or removing a service while looping over it breaks the
    // loop; take a copy first if that can happen.
    const std::vector<std::shared_ptr<HTAppSwitcherService>>& services() const { return services_; }
    std::shared_ptr<HTAppSwitcherServiceSet> copy() const { return std::make_shared<HTAppSwitcherServiceSet>(services_); }

private:
    std::vector<std::shared_ptr<HTAppSwitcherService>> services_;
};
