#pragma once

#include "workspace/HTExternalDisplayWorkspaceSlaveTransaction.h"

// Takes every scene of a disconnected external display down, in one synchronised change.
class HTExternalDisplayTearDownSlaveTransaction : public HTExternalDisplayWorkspaceSlaveTransaction {
public:
    using HTExternalDisplayWorkspaceSlaveTransaction::HTExternalDisplayWorkspaceSlaveTransaction;

protected:
    void _doWork() override;
};
