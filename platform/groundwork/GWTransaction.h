#pragma once

#include "foundation/FNFormat.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "groundwork/GWDebugLogger.h"
#include "groundwork/GWDescriptionProviding.h"
#include "groundwork/GWTransactionObserver.h"
#include "groundwork/GWWatchdogProvider.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FNQueue;

// One of the shell's long operations: it begins, may hold named milestones and child
// transactions, and completes exactly once (succeeded, failed or interrupted), after its last
// child and its last outstanding milestone, telling its observers.
//
// Main thread only; nothing here waits. Work that takes time is driven by the subclass (which
// satisfies or removes its milestones) and by the children. Completion is never re-entered: what
// a hook or an observer does while the transaction is busy is looked at once the outermost
// operation on it returns, so `begin` may complete the transaction before it returns, but never
// in the middle of a hook. Transactions live in std::shared_ptr.
//
// Ending early: `failWithReason` is always accepted by a running transaction and fails its
// running children with the same reason; `interruptWithReason` is accepted only while the
// transaction `isInterruptible` (`_canBeInterrupted`, NO unless a subclass says otherwise) and
// interrupts those of its running children that are interruptible. An ended transaction no
// longer waits for milestones, but still waits for every child, so observers always hear of a
// parent after its children. A child that fails fails its parent when the parent's
// `_shouldFailForChildTransaction` agrees (it does unless overridden); an interrupted child does
// not.
//
// A milestone that is not outstanding counts as satisfied: `listenForSatisfiedMilestoneWithBlock`
// on it runs the block at once. Removing a milestone (unlike satisfying it) drops its listeners
// without running them, as does completion.
class GWTransaction : public FNObject, public GWDescriptionProviding, public GWWatchdogProvider {
public:
    GWTransaction();
    ~GWTransaction() override;

    // Starts the transaction once; later calls are ignored. Hooks `_willBegin`, then the children
    // added before, then `_begin`; then observers hear `transactionDidBegin`.
    void begin();

    bool isRunning() const; // begun and not yet complete
    bool isComplete() const; // also when failed or interrupted
    bool isFailed() const;
    bool isInterrupted() const;
    // Running, not ended early, and `_canBeInterrupted`.
    bool isInterruptible() const;
    // The reason given to `failWithReason` or `interruptWithReason`; empty otherwise.
    const std::string& endReason() const { return endReason_; }
    // The queue the transaction runs on: the main queue.
    std::shared_ptr<FNQueue> queue() const;

    // Observers are held weakly, told in the order added, each at most once per step; one added
    // during a step is not told of it, one removed during a step before its turn is skipped.
    void addObserver(const std::shared_ptr<GWTransactionObserver>& observer);
    void removeObserver(const GWTransactionObserver* observer);
    void removeObserver(const std::shared_ptr<GWTransactionObserver>& observer) { removeObserver(observer.get()); }
    void removeAllObservers();
    void _enumerateObserversWithBlock(const std::function<void(const std::shared_ptr<GWTransactionObserver>&)>& block);

    // nil is ignored, as is a child offered to a transaction that has ended (failed, interrupted,
    // completing or complete) and a child that is already complete; the transaction itself, or a
    // child of another parent, is a programming error. A running parent begins the child at once,
    // a parent not yet begun when it begins. The child gets the parent's debug loggers.
    void addChildTransaction(const std::shared_ptr<GWTransaction>& child);
    // The children that have not completed yet, in the order added.
    std::vector<std::shared_ptr<GWTransaction>> childTransactions() const;
    bool _isRootTransaction() const;

    // Milestones by name; they may be added before `begin`, and are ignored once complete.
    void addMilestone(const std::string& milestone);
    void addMilestones(const std::vector<std::string>& milestones);
    void removeMilestone(const std::string& milestone);
    void removeMilestones(const std::vector<std::string>& milestones);
    void removeAllMilestones();
    void satisfyMilestone(const std::string& milestone);
    // Asks the evaluator only while the milestone is outstanding; satisfies it when it answers YES.
    void evaluateMilestoneWithEvaluator(const std::string& milestone, const std::function<bool()>& evaluator);
    void listenForSatisfiedMilestoneWithBlock(const std::string& milestone, std::function<void()> block);
    bool isWaitingForMilestone(const std::string& milestone) const;
    // The outstanding milestones, in the order added.
    const std::vector<std::string>& milestones() const { return milestones_; }

    // Whether the request was accepted.
    bool interrupt() { return interruptWithReason({}); }
    bool interruptWithReason(const std::string& reason);
    bool failWithReason(const std::string& reason);

    // Run once, after the observers were told of completion. Ignored once complete.
    void setCompletionBlock(std::function<void()> block);

    // The lines the transaction keeps about itself (shown in its debug description).
    const std::vector<std::string>& auditHistory() const;
    void _addAuditHistory(std::string line);
    // The lead, the transaction's description as it is now, then the trailer; the text is made
    // only when the history is read.
    void _addAuditHistoryDescribingTransaction(const char* lead, const GWTransaction& transaction,
                                               const char* trailer = "");
    // A line whose text is made only when the history is read; the maker keeps what it needs.
    void _addAuditHistoryMadeWhenRead(std::function<std::string()> maker);
    template <typename... Args> void _addAuditHistoryAndDebugLogWithFormat(std::string_view format, const Args&... args)
    {
        const std::string line = FNFormat(format, args...);
        _addAuditHistory(line);
        _debugLog(line);
    }
    template <typename... Args> void _debugLogWithFormat(std::string_view format, const Args&... args)
    {
        _debugLog(FNFormat(format, args...));
    }
    // Also handed to every running child; nil and loggers already held are ignored.
    virtual void _addDebugLogger(const std::shared_ptr<GWDebugLogger>& logger);
    const std::vector<std::shared_ptr<GWDebugLogger>>& _debugLoggers() const { return debugLoggers_; }

    // GWWatchdogProvider
    double watchdogTimeout() override;
    bool shouldWatchdog(std::string* reason) override;

    // GWDescriptionProviding. The succinct form is fixed here: the audit history takes it of every
    // child, so it is built without a shared builder.
    std::shared_ptr<GWDescriptionBuilder> succinctDescriptionBuilder() const final;
    std::string succinctDescription() const final;
    std::shared_ptr<GWDescriptionBuilder> descriptionBuilderWithMultilinePrefix(const std::string& prefix) const override;

    // FNObject: the succinct form unless `_ownDescription` says more; the debug form adds
    // properties, milestones, children and history.
    std::string description() const final;
    std::string debugDescription() const override;

protected:
    // Hooks, each run once at its step; an override calls the base's.
    virtual void _willBegin() {}
    virtual void _begin() {}
    virtual void _willComplete() {}
    virtual void _didComplete() {}
    virtual bool _canBeInterrupted() const { return false; }
    virtual void _willInterruptWithReason(const std::string& reason) { (void)reason; }
    virtual void _didInterruptWithReason(const std::string& reason) { (void)reason; }
    virtual void _willFailWithReason(const std::string& reason) { (void)reason; }
    // Once per finished child, after it left `childTransactions`; the base fails this
    // transaction when `_shouldFailForChildTransaction` agrees.
    virtual void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child);
    virtual bool _shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const;
    // Entries added to the debug description.
    virtual FNValue::Dictionary _customizedDescriptionProperties() const { return {}; }
    // A class that describes itself otherwise than by its state says so here; a history line
    // about such a transaction is then written at once, as the state alone cannot remake it.
    virtual std::optional<std::string> _ownDescription() const { return std::nullopt; }

private:
    enum class State { Ready, Running, Completing, Complete };
    struct MilestoneListener {
        std::string milestone;
        std::function<void()> block;
    };

    std::shared_ptr<GWTransaction> sharedTransaction();
    // Runs one operation; completion is looked at when the outermost operation returns.
    template <typename Work> void perform(Work&& work);
    void evaluateCompletion();
    // Completes whatever a hook, an observer or the completion block raises on the way: every step
    // still runs (so the transaction is cleaned up and its parent hears of it), and the first
    // exception then reaches the caller.
    void complete();
    void beginChild(const std::shared_ptr<GWTransaction>& child);
    void noteChildDidComplete(const std::shared_ptr<GWTransaction>& child);
    void endMilestone(const std::string& milestone, bool satisfied);
    void endEarly(const std::string& reason, bool interruption);
    // Fails every begun child, or interrupts those that may be; children never begun are let go.
    void endChildren(bool interruption);
    // Each observer of a snapshot taken now that is still an observer when its turn comes.
    template <typename Body> void forEachObserver(Body&& body);
    // With a place for it, an observer's exception is kept there (the first one) and the rest are
    // still told.
    void notifyObservers(void (GWTransactionObserver::*step)(const std::shared_ptr<GWTransaction>&),
                         std::exception_ptr* raised = nullptr);
    void _debugLog(const std::string& line);
    bool hasEnded() const { return failed_ || interrupted_; }
    static const char* stateNameOf(State state);
    // "state = …" and the flags and reason, as the succinct description shows them.
    static void appendSuccinctEntries(GWDescriptionBuilder& builder, State state, bool failed, bool interrupted,
                                      std::string_view reason);
    // What the succinct description says of a transaction at one moment, kept so that the text
    // can be made later, even once the transaction is gone.
    struct SuccinctState {
        const FNObject* object = nullptr;
        const std::string* className = nullptr;
        State state = State::Ready;
        bool failed = false;
        bool interrupted = false;
        std::string reason;
    };
    // A line about a transaction, written out only when the history is read: most never are.
    struct PendingAuditLine {
        std::size_t index = 0;
        const char* lead = nullptr;
        const char* trailer = nullptr;
        SuccinctState transaction;
    };
    // A line of any other text, made when the history is read.
    struct PendingMadeLine {
        std::size_t index = 0;
        std::function<std::string()> maker;
    };
    SuccinctState succinctState() const;
    static std::string succinctDescriptionOf(const SuccinctState& state);
    void writePendingAuditHistory() const;

    State state_ = State::Ready;
    bool failed_ = false;
    bool interrupted_ = false;
    bool ending_ = false; // inside _willFailWithReason or _willInterruptWithReason
    std::string endReason_;
    int operationDepth_ = 0;
    std::vector<std::string> milestones_;
    std::vector<MilestoneListener> milestoneListeners_;
    std::vector<std::shared_ptr<GWTransaction>> children_;
    FNWeakCollection<GWTransactionObserver> observers_;
    std::uint64_t observerRemovals_ = 0; // spares a membership check per observer while none was removed
    std::function<void()> completionBlock_;
    mutable std::vector<std::string> auditHistory_;
    mutable std::vector<PendingAuditLine> pendingAuditLines_;
    mutable std::vector<PendingMadeLine> pendingMadeLines_;
    std::vector<std::shared_ptr<GWDebugLogger>> debugLoggers_;
    std::weak_ptr<GWTransaction> parent_;
};
