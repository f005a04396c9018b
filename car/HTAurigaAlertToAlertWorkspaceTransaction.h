#pragma once

#include "car/HTAurigaWorkspaceTransaction.h"

#include <memory>

class HTAlert;

// Replaces the car screen's full-screen alert with another: the car's alert manager swaps them
// and the new one becomes the car's top display.
class HTAurigaAlertToAlertWorkspaceTransaction : public HTAurigaWorkspaceTransaction {
public:
    explicit HTAurigaAlertToAlertWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);

    const std::shared_ptr<HTAlert>& activatingAlert() const { return activatingAlert_; }
    const std::shared_ptr<HTAlert>& deactivatingAlert() const { return deactivatingAlert_; }

    std::string debugDescription() const override;

protected:
    void _begin() override;

private:
    std::shared_ptr<HTAlert> activatingAlert_;
    std::shared_ptr<HTAlert> deactivatingAlert_;
    bool activationTriggeredFromAuriga_ = false;
};
