#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

// Runs a background (suspended) activation beside the current transaction; the display's layout
// does not change.
class HTSuspendedWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;

protected:
    bool _changesLayout() const override { return false; }
};
