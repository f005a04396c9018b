#pragma once

#include <memory>

class HTAurigaScreenController;
class HTWorkspaceApplication;
class HTWorkspaceEntity;

// Makes the car screen's transactions that follow an application change of the main display.
// So far the rule both car factories fill the car request's primary role with.
class HTAurigaAppToAppWorkspaceTransactionFactory {
public:
    // For the main request's primary application entity: the launcher without one; a copy of it
    // when it runs full screen on this car; its now-playing screen when it plays car audio, is
    // playing now or is activated as now playing; the launcher otherwise.
    static std::shared_ptr<HTWorkspaceEntity> primaryEntityForApplicationEntity(const std::shared_ptr<HTWorkspaceApplication>& entity,
                                                                                const HTAurigaScreenController& controller);
};
