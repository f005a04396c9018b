#pragma once

#include <memory>

class HTAurigaAlertToAppWorkspaceTransaction;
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
    // The car transaction of that request, or none when there is no request.
    static std::shared_ptr<HTAurigaAlertToAppWorkspaceTransaction> newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerAlert(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& mainRequest, const std::shared_ptr<HTAurigaScreenController>& controller,
        const std::shared_ptr<HTWorkspaceAlert>& alert);
};
