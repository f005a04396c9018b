#pragma once

#include "workspace/HTExternalDisplayWorkspaceSlaveTransaction.h"
#include "foundation/FNGeometry.h"

#include <memory>

class HTApplication;

// Brings the external display's scenes in line with what it should show: one scene update per
// application, in the foreground for the display's expected foreground applications and in the
// background for the others that have a foreground scene there. The updates do not wait for the
// clients' commits; nothing happens once the display is gone.
class HTExternalDisplayUpdateSlaveTransaction : public HTExternalDisplayWorkspaceSlaveTransaction {
public:
    using HTExternalDisplayWorkspaceSlaveTransaction::HTExternalDisplayWorkspaceSlaveTransaction;

protected:
    void _doWork() override;

private:
    void _addSceneUpdate(const std::shared_ptr<HTApplication>& application, bool foreground, const FNRect& frame);
};
