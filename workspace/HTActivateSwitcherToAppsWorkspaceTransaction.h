#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

// Brings applications to the front for the switcher, which has animated the change itself: it
// never waits for the scene updates and chooses no animation.
class HTActivateSwitcherToAppsWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    explicit HTActivateSwitcherToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
};
