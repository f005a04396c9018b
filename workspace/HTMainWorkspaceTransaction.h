#pragma once

#include "workspace/HTWorkspaceTransaction.h"

// The base of the transactions the main workspace runs as its current transaction.
class HTMainWorkspaceTransaction : public HTWorkspaceTransaction {
public:
    using HTWorkspaceTransaction::HTWorkspaceTransaction;
};
