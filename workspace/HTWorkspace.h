#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HTWorkspaceApplication;
class HTWorkspaceSlaving;
class HTWorkspaceTransaction;
class HTWorkspaceTransitionRequest;
class SHSDisplay;
class SHWorkspaceEventQueue;

// Request options.
enum : unsigned {
    HTWorkspaceRequestOptionDeactivateSideApplication = 1,
    HTWorkspaceRequestOptionBackground = 2,
    HTWorkspaceRequestOptionAnimationDisabled = 4,
};

// What one display shows: its workspace owns the display and the event queue through which every
// change of it is serialised, makes transition requests and runs them; secondary workspaces
// (slaves) add transactions of their own to each transition it runs. Main thread only.
class HTWorkspace : public FNObject {
public:
    using Builder = std::function<void(const std::shared_ptr<HTWorkspaceTransitionRequest>&)>;
    using Validator = std::function<bool(const std::shared_ptr<HTWorkspaceTransitionRequest>&)>;

    HTWorkspace(std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHWorkspaceEventQueue> eventQueue);
    // The main workspace; a programming error before it started.
    static std::shared_ptr<HTWorkspace> mainWorkspace();

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    const std::shared_ptr<SHWorkspaceEventQueue>& eventQueue() const { return eventQueue_; }

    virtual std::shared_ptr<HTWorkspaceTransitionRequest> createRequestWithOptions(unsigned options);
    // Labelled "ActivateApplication = <bundle id>", background when the entity is to launch suspended.
    std::shared_ptr<HTWorkspaceTransitionRequest> createRequestForApplicationActivationOptions(
        const std::shared_ptr<HTWorkspaceApplication>& application, unsigned options);
    bool requestTransitionWithBuilder(const Builder& builder);
    // Whether the request was accepted for execution (queued or run).
    bool requestTransitionWithOptionsBuilderValidator(unsigned options, const Builder& builder, const Validator& validator);
    bool executeTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    bool executeTransitionRequestWithValidator(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                               const Validator& validator);
    virtual std::shared_ptr<HTWorkspaceTransaction> transactionForTransitionRequest(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);

    void addSlave(const std::shared_ptr<HTWorkspaceSlaving>& slave);
    void removeSlave(const std::shared_ptr<HTWorkspaceSlaving>& slave);
    // The union of the slaves' answers, without duplicates; none when there are no slaves or all
    // answered nothing.
    std::optional<std::vector<std::shared_ptr<HTWorkspaceTransaction>>> _slaveTransactionsForTransitionRequest(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    bool hasSlaveTableForTesting() const { return slaves_.has_value(); }

protected:
    virtual bool _executeTransitionRequestOptionsValidator(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                           unsigned options, const Validator& validator);

private:
    const std::shared_ptr<SHSDisplay> display_;
    const std::shared_ptr<SHWorkspaceEventQueue> eventQueue_;
    std::optional<std::vector<std::shared_ptr<HTWorkspaceSlaving>>> slaves_;
};
