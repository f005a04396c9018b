#pragma once

#include "workspace/HTWorkspaceTransitionRequest.h"

#include <memory>

class HTAlertManager;
class HTAurigaScreenController;

// A transition request of one car screen, made to follow the main workspace: its display is the
// car's, and it carries the car screen controller and that screen's alert manager.
class HTAurigaWorkspaceTransitionRequest : public HTWorkspaceTransitionRequest {
public:
    HTAurigaWorkspaceTransitionRequest(std::shared_ptr<HTWorkspace> workspace, std::shared_ptr<HTAurigaScreenController> controller);
    // The controller is required.
    static std::shared_ptr<HTAurigaWorkspaceTransitionRequest> requestWithScreenController(
        const std::shared_ptr<HTAurigaScreenController>& controller);

    // The controller a car request or transaction is made for; nil is a programming error.
    static const std::shared_ptr<HTAurigaScreenController>& requireScreenController(const std::shared_ptr<HTAurigaScreenController>& controller);

    const std::shared_ptr<HTAurigaScreenController>& screenController() const { return screenController_; }
    // The car screen's own alert manager; none while the car screen keeps no alerts of its own.
    const std::shared_ptr<HTAlertManager>& alertManager() const { return alertManager_; }

    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;

private:
    std::shared_ptr<HTAurigaScreenController> screenController_;
    std::shared_ptr<HTAlertManager> alertManager_;
};
