#pragma once

#include "alerts/HTAlertManager.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <memory>

class HTAurigaScreenController;
class HTAurigaWorkspaceTransitionRequest;
class SHDisplayLayoutTransition;

// The base of the transactions that change what a car screen shows while it follows the main
// display: bound to one car screen controller and that screen's alert manager (which it
// observes), it brackets the whole transaction in one layout transition of the car display,
// named after the transaction's class, and leaves the car screen cleaned up for its top display.
class HTAurigaWorkspaceTransaction : public HTWorkspaceTransaction, public HTAlertManagerObserver {
public:
    explicit HTAurigaWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request);

    const std::shared_ptr<HTAurigaScreenController>& aurigaScreenController() const { return aurigaScreenController_; }
    const std::shared_ptr<HTAlertManager>& aurigaScreenAlertManager() const { return aurigaScreenAlertManager_; }
    // Made on first use, so its name is the class of the transaction as made.
    const std::shared_ptr<SHDisplayLayoutTransition>& rootLayoutTransition();

protected:
    void _willBegin() override;
    void _didComplete() override;

private:
    std::shared_ptr<HTAurigaScreenController> aurigaScreenController_;
    std::shared_ptr<HTAlertManager> aurigaScreenAlertManager_;
    std::shared_ptr<SHDisplayLayoutTransition> rootLayoutTransition_;
};
