#pragma once

#include "workspace/HTWorkspaceTransaction.h"

// Starts picture-in-picture for an application leaving the foreground of the request's layout,
// then completes. No application plays in picture-in-picture yet, so there is nothing to start:
// it completes as soon as it begins.
class HTAutoPiPWorkspaceTransaction : public HTWorkspaceTransaction {
public:
    using HTWorkspaceTransaction::HTWorkspaceTransaction;
};
