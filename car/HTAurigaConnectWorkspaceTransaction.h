#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

#include <memory>

class HTAurigaScreenController;

// The reason a car-capable application's main-display scene keeps running while covered.
inline constexpr const char* HTCarIgnoreOcclusionsReason = "HTCarIgnoreOcclusionsReason";

// Run once by the main workspace when a car screen's lock-out is lifted: makes the car screen's
// scenes (the primary car scene or the now-playing layout, and a background car scene for every
// other running application with a car interface), keeps the primary application's main scene
// running while covered, and then tells the controller its setup is complete.
class HTAurigaConnectWorkspaceTransaction : public HTMainWorkspaceTransaction {
public:
    // The controller is required.
    HTAurigaConnectWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                        std::shared_ptr<HTAurigaScreenController> screenController);
    // Always fails: a connect needs a controller.
    explicit HTAurigaConnectWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTAurigaScreenController>& screenController() const { return screenController_; }

protected:
    void _begin() override;

private:
    std::shared_ptr<HTAurigaScreenController> screenController_;
};
