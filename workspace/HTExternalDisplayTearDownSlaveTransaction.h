#pragma once

#include "workspace/HTExternalDisplayWorkspaceSlaveTransaction.h"

// Takes every scene of a disconnected external display down.
class HTExternalDisplayTearDownSlaveTransaction : public HTExternalDisplayWorkspaceSlaveTransaction {
public:
    using HTExternalDisplayWorkspaceSlaveTransaction::HTExternalDisplayWorkspaceSlaveTransaction;

protected:
    void _begin() override;
};
