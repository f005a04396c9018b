#pragma once

#include "car/HTAurigaAlertToAppWorkspaceTransaction.h"

#include <memory>

class HTWorkspaceAlert;

// From one car alert to the alert that stands on the car for the application the main display
// activates: the car layout follows the application as any alert-to-app change does, and once the
// old alert is down the application's alert comes up and is the car's top display.
class HTAurigaAlertToImpersonatedAppWorkspaceTransaction : public HTAurigaAlertToAppWorkspaceTransaction {
public:
    // The request's alert to activate is the application's alert (required), and its primary
    // entity an application.
    explicit HTAurigaAlertToImpersonatedAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);

    const std::shared_ptr<HTWorkspaceAlert>& toAlert() const { return toAlert_; }

    std::string debugDescription() const override;

protected:
    std::shared_ptr<HTWorkspaceEntity> _effectiveTopEntity() const override;
    void _alertDidDeactivate() override;
    void _didComplete() override;

private:
    void _activateAlert();

    std::shared_ptr<HTWorkspaceAlert> toAlert_;
    bool activated_ = false;
};
