#pragma once

#include <memory>

class HTAurigaToAppWorkspaceTransaction;
class HTAurigaScreenController;
class HTAurigaWorkspaceTransitionRequest;
class HTWorkspaceAlert;
class HTWorkspaceTransitionRequest;

// What the car screen does when the main display activates an application while the car shows
// an alert: the car request that takes the alert down (and, when the application stands on the
// car as an alert of its own, brings that one up), or none when the alert already stands for
// the application being activated, which then stays.
class HTAurigaAlertToAppWorkspaceTransactionFactory {
public:
    // The main request must be finalized; the controller and the alert are required.
    static std::shared_ptr<HTAurigaWorkspaceTransitionRequest> newRequestWithMainDisplayTransitionRequest(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& mainRequest, const std::shared_ptr<HTAurigaScreenController>& controller,
        const std::shared_ptr<HTWorkspaceAlert>& alert);
    // The car transaction of that request, or none when there is no request: leaving an alert
    // that stands for an application, the impersonated-app transaction, else the alert-to-app one.
    static std::shared_ptr<HTAurigaToAppWorkspaceTransaction> newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerAlert(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& mainRequest, const std::shared_ptr<HTAurigaScreenController>& controller,
        const std::shared_ptr<HTWorkspaceAlert>& alert);
};
