#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

// Tidies the display after an application exited: the contingency layout, without animation.
class HTAppExitedWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;
};
