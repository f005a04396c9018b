#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

// The main-workspace transaction of an external display's disconnect: no work of its own; the
// external display controller's slave transaction does the display's part.
class HTExternalDisplayDisconnectTransaction : public HTMainWorkspaceTransaction {
public:
    using HTMainWorkspaceTransaction::HTMainWorkspaceTransaction;
};
