#pragma once

#include "groundwork/GWTransaction.h"

#include <memory>

class HTWorkspaceTransitionRequest;

// The transaction that carries out a transition request; subclasses do the display work.
class HTWorkspaceTransaction : public GWTransaction {
public:
    explicit HTWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    std::shared_ptr<HTWorkspaceTransitionRequest> transitionRequest() const { return request_; }

protected:
    // Puts the request's layout on the main display.
    void _begin() override;

private:
    std::shared_ptr<HTWorkspaceTransitionRequest> request_;
};
