#pragma once

#include "workspace/HTAppToAppWorkspaceTransaction.h"

// Turns the applications in front to a new interface orientation: their scenes stay active, and
// the shell's own orientation follows them in the same commit, animated while the screen is on.
class HTRotateScenesWorkspaceTransaction : public HTAppToAppWorkspaceTransaction {
public:
    using HTAppToAppWorkspaceTransaction::HTAppToAppWorkspaceTransaction;

    // SHSynchronizedTransactionDelegate
    void synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction) override;

protected:
    void _acquireResignActiveAssertion() override {}
};
