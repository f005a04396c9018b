#pragma once

#include <memory>

class HTAurigaAppToAppWorkspaceTransaction;
class HTAurigaScreenController;
class HTWorkspaceApplication;
class HTWorkspaceEntity;
class HTWorkspaceTransitionRequest;

// Makes the car screen's transactions that follow an application change of the main display,
// and holds the rule both car factories fill the car request's primary role with.
class HTAurigaAppToAppWorkspaceTransactionFactory {
public:
    // The car transaction for a finalized main request; the controller is required.
    static std::shared_ptr<HTAurigaAppToAppWorkspaceTransaction> newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerUnderLock(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& mainRequest, const std::shared_ptr<HTAurigaScreenController>& controller,
        bool underLock);
    // For the main request's primary application entity: the launcher without one; a copy of it
    // when it runs full screen on this car; its now-playing screen when it plays car audio, is
    // playing now or is activated as now playing; the launcher otherwise.
    static std::shared_ptr<HTWorkspaceEntity> primaryEntityForApplicationEntity(const std::shared_ptr<HTWorkspaceApplication>& entity,
                                                                                const HTAurigaScreenController& controller);
};
