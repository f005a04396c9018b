#pragma once

#include "workspace/HTWorkspaceTransaction.h"

class HTSceneManager;

// The base of the transactions an external display adds to a main-workspace transition.
class HTExternalDisplayWorkspaceSlaveTransaction : public HTWorkspaceTransaction {
public:
    using HTWorkspaceTransaction::HTWorkspaceTransaction;

protected:
    // The display's scene manager, none once the display is gone.
    std::shared_ptr<HTSceneManager> _sceneManager() const;
};
