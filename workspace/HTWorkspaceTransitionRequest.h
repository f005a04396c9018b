#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HTWorkspaceEntity;
class HTWorkspaceTransaction;

// A request to change what a display shows: the entities by layout role, the event label it runs
// under, the transaction that carries it out and the blocks to run when it completes.
class HTWorkspaceTransitionRequest : public FNObject {
public:
    using TransactionProvider =
        std::function<std::shared_ptr<HTWorkspaceTransaction>(const std::shared_ptr<HTWorkspaceTransitionRequest>&)>;

    explicit HTWorkspaceTransitionRequest(unsigned options) : options_(options) {}

    unsigned options() const { return options_; }
    const std::string& eventLabel() const { return eventLabel_; }
    void setEventLabel(std::string label) { eventLabel_ = std::move(label); }

    void setEntityForLayoutRole(const std::shared_ptr<HTWorkspaceEntity>& entity, int role) { entities_[role] = entity; }
    std::shared_ptr<HTWorkspaceEntity> entityForLayoutRole(int role) const;

    void setTransactionProvider(TransactionProvider provider) { transactionProvider_ = std::move(provider); }
    const TransactionProvider& transactionProvider() const { return transactionProvider_; }
    void addCompletionBlock(std::function<void(bool finished)> block) { completionBlocks_.push_back(std::move(block)); }
    void _runCompletionBlocks(bool finished);

    std::string description() const override;

private:
    unsigned options_;
    std::string eventLabel_ = "TransitionRequest";
    std::map<int, std::shared_ptr<HTWorkspaceEntity>> entities_;
    TransactionProvider transactionProvider_;
    std::vector<std::function<void(bool)>> completionBlocks_;
};
