#pragma once

#include <memory>
#include <vector>

class HTWorkspace;
class HTWorkspaceTransaction;
class HTWorkspaceTransitionRequest;

// A secondary display's workspace that follows every transition of its master with transactions
// of its own.
class HTWorkspaceSlaving {
public:
    virtual ~HTWorkspaceSlaving() = default;
    // The transactions that must run as part of the request's transaction; may be empty.
    virtual std::vector<std::shared_ptr<HTWorkspaceTransaction>> masterSlaveTransactionsForTransitionRequest(
        const std::shared_ptr<HTWorkspace>& master, const std::shared_ptr<HTWorkspaceTransitionRequest>& request) = 0;
};
