#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

// Brings the request's alert up over the applications, which stay below it.
class HTAppsToAlertWorkspaceTransaction : public HTMainWorkspaceTransaction {
public:
    using HTMainWorkspaceTransaction::HTMainWorkspaceTransaction;

protected:
    void _begin() override;
};
