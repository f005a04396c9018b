#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

// Relaunches an application that exited.
class HTRelaunchAppWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;
};
