#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>

class HTAurigaScreenController;

// Run by the main workspace when a car screen goes or stops being the active one: destroys every
// scene of the car display in one batch and gives the main display's scenes that were kept
// running for the car their normal occlusion handling back; the controller hears when it is done.
class HTAurigaDisconnectWorkspaceTransaction : public HTMainWorkspaceTransaction {
public:
    // The controller is required.
    HTAurigaDisconnectWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                           std::shared_ptr<HTAurigaScreenController> screenController);
    // Always fails: a disconnect needs a controller.
    explicit HTAurigaDisconnectWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTAurigaScreenController>& screenController() const { return screenController_; }

protected:
    void _begin() override;
    void _didComplete() override;

private:
    std::shared_ptr<HTAurigaScreenController> screenController_;
    bool restoresOcclusions_ = false;
};
