#pragma once

#include "workspace/HTExternalDisplayWorkspaceSlaveTransaction.h"

// Brings the external display's scenes in line with what the display should show: the scenes of
// its expected foreground applications in the foreground, its other foreground scenes in the
// background. Completes once every update it sent is committed; nothing when the display is gone.
class HTExternalDisplayUpdateSlaveTransaction : public HTExternalDisplayWorkspaceSlaveTransaction {
public:
    using HTExternalDisplayWorkspaceSlaveTransaction::HTExternalDisplayWorkspaceSlaveTransaction;

protected:
    void _begin() override;
};
