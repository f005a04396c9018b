#pragma once

#include "workspace/HTMainWorkspaceTransaction.h"

// The main-workspace transaction of an external display's connect: no work of its own; the
// external display controller's slave transaction does the display's part.
class HTExternalDisplayConnectTransaction : public HTMainWorkspaceTransaction {
public:
    using HTMainWorkspaceTransaction::HTMainWorkspaceTransaction;
};
