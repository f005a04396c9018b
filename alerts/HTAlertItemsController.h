#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The queue of alert items, as far as transitions need it: the reasons that make new alert items
// pend while a transition runs. When the last reason goes, the pended items are activated (the
// count of those moments is kept until the item queue itself lands here). Main thread only.
class HTAlertItemsController : public FNObject {
public:
    static std::shared_ptr<HTAlertItemsController> sharedInstance();

    // A reason is required; ending an absent reason is harmless.
    void setForceAlertsToPendForReason(bool flag, const std::string& reason);
    bool forceAlertsToPend() const { return !forcePendingReasons_.empty(); }
    const std::vector<std::string>& forcePendingReasons() const { return forcePendingReasons_; }
    std::uint64_t pendedAlertActivationCount() const { return pendedAlertActivations_; }

private:
    void _activatePendedAlertItems();

    std::vector<std::string> forcePendingReasons_;
    std::uint64_t pendedAlertActivations_ = 0;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTAlertItemsController", [this](FNHoldReport& report) { report.addEach("alerts pending", forcePendingReasons_); });
};
