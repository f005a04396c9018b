#pragma once

#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

class HTWorkspaceTransaction;

// A request run by the main workspace: it adds who asked (the transition source) and, optionally,
// the transaction its caller wants run for it (used once).
class HTMainWorkspaceTransitionRequest : public HTWorkspaceTransitionRequest {
public:
    using TransactionProvider =
        std::function<std::shared_ptr<HTWorkspaceTransaction>(const std::shared_ptr<HTMainWorkspaceTransitionRequest>&)>;

    explicit HTMainWorkspaceTransitionRequest(std::shared_ptr<SHSDisplay> display);
    // A request for the display with its empty application context.
    static std::shared_ptr<HTMainWorkspaceTransitionRequest> requestWithDisplay(std::shared_ptr<SHSDisplay> display);

    int source() const { return source_; }
    void setSource(int source) { source_ = source; }
    const TransactionProvider& transactionProvider() const { return transactionProvider_; }
    void setTransactionProvider(TransactionProvider provider) { transactionProvider_ = std::move(provider); }

    // A decline before finalization also drops the provider.
    void declineWithReason(const std::string& reason) override;
    bool isMainWorkspaceTransitionRequest() const override { return true; }
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const override;

private:
    int source_ = HTMainWorkspaceTransitionSourceUnspecified;
    TransactionProvider transactionProvider_;
};
