/*
 * Drives a transaction from ready through running and completing to complete. Work that may end
 * the wait runs inside perform(), which counts nesting in operationDepth_ and calls
 * evaluateCompletion() when the outermost operation returns. That calls complete() once no child
 * is left and either no milestone is left or the transaction has ended early. complete() then
 * reports to the parent, where the report is itself a perform(), so completion climbs the tree
 * level by level. Audit lines about other transactions are mostly kept as small snapshots and
 * turned into text when the history is read.
 */
#include "groundwork/GWTransaction.h"

#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"

#include <algorithm>

namespace {

// Long enough that an ordinary transition has ended well before it.
constexpr double GWTransactionDefaultWatchdogTimeout = 10.0;

template <typename T> bool GWContains(const std::vector<T>& items, const T& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The lead, then a description, in the description's own buffer: a description keeps room for
// more than it says, so the audit line needs no second one.
std::string GWAuditLineOfDescription(std::string_view lead, std::string description)
{
    description.insert(0, lead);
    return description;
}

const char* const GWAddedChildLead = "Added child transaction: ";
const char* const GWCompletedChildLead = "Child transaction completed: ";

} // namespace

GWTransaction::GWTransaction() = default;

GWTransaction::~GWTransaction() = default;

std::shared_ptr<GWTransaction> GWTransaction::sharedTransaction()
{
    return std::static_pointer_cast<GWTransaction>(shared_from_this());
}

template <typename Work> void GWTransaction::perform(Work&& work)
{
    // Held for the whole operation: the work or the completion may drop the last other reference,
    // for example when the parent erases this child from children_.
    auto self = sharedTransaction();
    // If a child completes inside its parent's begin(), the parent's depth is 1 in begin(), 2 in
    // noteChildDidComplete() and 1 again after it, so nothing is evaluated there. It reaches 0
    // when begin() is done, and the parent may complete then.
    ++operationDepth_;
    try {
        work();
    } catch (...) {
        // What the work ended still completes; the first exception goes on to the caller.
        if (--operationDepth_ == 0) {
            try {
                evaluateCompletion();
            } catch (...) {
            }
        }
        throw;
    }
    if (--operationDepth_ == 0)
        evaluateCompletion();
}

void GWTransaction::begin()
{
    if (state_ != State::Ready)
        return;
    perform([this] {
        // Running is set before the first hook, so _willBegin() may already fail the transaction
        // or add children that begin at once. The later steps here still follow in that case.
        state_ = State::Running;
        _addAuditHistory("Began");
        _willBegin();
        // Walks a copy, because a child that completes inside its own begin() is erased from
        // children_ by noteChildDidComplete(). A child that _willBegin() added has begun by now,
        // and beginChild() passes over it.
        for (const auto& child : std::vector(children_))
            beginChild(child);
        _begin();
        notifyObservers(&GWTransactionObserver::transactionDidBegin);
    });
}

std::shared_ptr<FNQueue> GWTransaction::queue() const
{
    return FNQueue::main();
}

bool GWTransaction::isRunning() const
{
    return state_ == State::Running || state_ == State::Completing;
}

bool GWTransaction::isComplete() const
{
    return state_ == State::Complete;
}

bool GWTransaction::isFailed() const
{
    return failed_;
}

bool GWTransaction::isInterrupted() const
{
    return interrupted_;
}

bool GWTransaction::isInterruptible() const
{
    return state_ == State::Running && !hasEnded() && !ending_ && _canBeInterrupted();
}

// Observers

void GWTransaction::addObserver(const std::shared_ptr<GWTransactionObserver>& observer)
{
    observers_.add(observer);
}

void GWTransaction::removeObserver(const GWTransactionObserver* observer)
{
    // Counts calls rather than actual removals. Removing an unknown observer only costs a running
    // step some contains() checks.
    ++observerRemovals_;
    observers_.remove(observer);
}

void GWTransaction::removeAllObservers()
{
    ++observerRemovals_;
    observers_.removeAllObjects();
}

template <typename Body> void GWTransaction::forEachObserver(Body&& body)
{
    // With observers A, B and C, if A removes B the count moves from 0 to 1. B then fails
    // contains() and is skipped, while C passes it and is still told.
    const std::uint64_t removals = observerRemovals_;
    observers_.forEach([&](const std::shared_ptr<GWTransactionObserver>& observer) {
        // One removed by an earlier observer of this step is no longer to be told; with no
        // removal since the step began, every one still is an observer.
        if (observerRemovals_ == removals || observers_.contains(observer))
            body(observer);
    });
}

void GWTransaction::_enumerateObserversWithBlock(
    const std::function<void(const std::shared_ptr<GWTransactionObserver>&)>& block)
{
    forEachObserver(block);
}

void GWTransaction::notifyObservers(void (GWTransactionObserver::*step)(const std::shared_ptr<GWTransaction>&),
                                    std::exception_ptr* raised)
{
    auto self = sharedTransaction();
    forEachObserver([&](const std::shared_ptr<GWTransactionObserver>& observer) {
        if (!raised)
            return (observer.get()->*step)(self);
        try {
            (observer.get()->*step)(self);
        } catch (...) {
            if (!*raised)
                *raised = std::current_exception();
        }
    });
}

// Children

void GWTransaction::addChildTransaction(const std::shared_ptr<GWTransaction>& child)
{
    if (!child)
        return;
    FN_PARAMETER_ASSERT(child.get() != this);
    // Adding a child twice to the same parent does nothing. A parent that has been destroyed
    // counts as none, so its surviving child can be added elsewhere.
    if (auto parent = child->parent_.lock()) {
        if (parent.get() == this)
            return;
        FNRaiseInternalInconsistency(FNFormat("%@ already has a parent transaction", child));
    }
    if (state_ == State::Completing || state_ == State::Complete || hasEnded() || ending_) {
        _addAuditHistory(FNFormat("Ignoring child transaction %@: this transaction has ended", child));
        return;
    }
    if (child->isComplete()) {
        _addAuditHistory(FNFormat("Ignoring child transaction %@: it is already complete", child));
        return;
    }
    perform([&] {
        // Both links are made before the child begins: a child that completes inside begin() looks
        // up parent_, and noteChildDidComplete() ignores a child it can't find in children_.
        child->parent_ = sharedTransaction();
        children_.push_back(child);
        for (const auto& logger : debugLoggers_)
            child->_addDebugLogger(logger);
        _addAuditHistoryDescribingTransaction(GWAddedChildLead, *child);
        if (state_ == State::Running)
            beginChild(child);
    });
}

void GWTransaction::beginChild(const std::shared_ptr<GWTransaction>& child)
{
    if (child->state_ == State::Ready)
        child->begin();
}

std::vector<std::shared_ptr<GWTransaction>> GWTransaction::childTransactions() const
{
    return children_;
}

bool GWTransaction::_isRootTransaction() const
{
    // Also true once the parent has been destroyed, or after endChildren() has let this child go.
    return parent_.expired();
}

void GWTransaction::noteChildDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    // The hook below may add a follow-up child or a milestone. perform() holds back the completion
    // check until it has returned, so an emptied children_ does not complete the transaction too
    // early.
    perform([&] {
        auto found = std::find(children_.begin(), children_.end(), child);
        if (found == children_.end())
            return;
        children_.erase(found);
        _addAuditHistoryDescribingTransaction(GWCompletedChildLead, *child);
        _childTransactionDidComplete(child);
    });
}

void GWTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    // The first failing child decides the reason: once failed_ is set, failWithReason() turns down
    // the reports of the others.
    if (child->isFailed() && _shouldFailForChildTransaction(child))
        failWithReason(child->endReason());
}

bool GWTransaction::_shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const
{
    return child->isFailed();
}

// Milestones

void GWTransaction::addMilestone(const std::string& milestone)
{
    // Names are kept unique, so endMilestone() can erase the first match and leave none behind. A
    // transaction that has ended early but still waits for children accepts a new name, yet does
    // not wait for it.
    if (state_ == State::Completing || state_ == State::Complete || GWContains(milestones_, milestone))
        return;
    // A transaction waits on a few at most: room for them at once, rather than growing by doubling.
    if (milestones_.empty())
        milestones_.reserve(4);
    milestones_.push_back(milestone);
    _addAuditHistory("Added milestone: " + milestone);
}

void GWTransaction::addMilestones(const std::vector<std::string>& milestones)
{
    for (const std::string& milestone : milestones)
        addMilestone(milestone);
}

void GWTransaction::removeMilestone(const std::string& milestone)
{
    perform([&] { endMilestone(milestone, false); });
}

void GWTransaction::removeMilestones(const std::vector<std::string>& milestones)
{
    perform([&] {
        for (const std::string& milestone : milestones)
            endMilestone(milestone, false);
    });
}

void GWTransaction::removeAllMilestones()
{
    // Passes a copy, since removeMilestones() takes a reference and erases from milestones_ while
    // it walks the list it was given.
    removeMilestones(std::vector(milestones_));
}

void GWTransaction::satisfyMilestone(const std::string& milestone)
{
    perform([&] { endMilestone(milestone, true); });
}

void GWTransaction::endMilestone(const std::string& milestone, bool satisfied)
{
    auto found = std::find(milestones_.begin(), milestones_.end(), milestone);
    if (found == milestones_.end())
        return;
    // Erased before the listeners run, so isWaitingForMilestone() is false inside them and a
    // listener registered from one of them for this name runs at once.
    milestones_.erase(found);
    _addAuditHistory((satisfied ? "Satisfied milestone: " : "Removed milestone: ") + milestone);
    // The blocks are moved out before any of them runs, as a block may register another listener
    // or end another milestone and so change milestoneListeners_.
    std::vector<std::function<void()>> blocks;
    std::erase_if(milestoneListeners_, [&](MilestoneListener& listener) {
        if (listener.milestone != milestone)
            return false;
        blocks.push_back(std::move(listener.block));
        return true;
    });
    if (satisfied)
        for (const auto& block : blocks)
            block();
}

void GWTransaction::evaluateMilestoneWithEvaluator(const std::string& milestone,
                                                   const std::function<bool()>& evaluator)
{
    if (evaluator && isWaitingForMilestone(milestone) && evaluator())
        satisfyMilestone(milestone);
}

void GWTransaction::listenForSatisfiedMilestoneWithBlock(const std::string& milestone, std::function<void()> block)
{
    if (!block)
        return;
    if (isWaitingForMilestone(milestone))
        milestoneListeners_.push_back({milestone, std::move(block)});
    else
        perform(block);
}

bool GWTransaction::isWaitingForMilestone(const std::string& milestone) const
{
    return GWContains(milestones_, milestone);
}

// Ending early

bool GWTransaction::interruptWithReason(const std::string& reason)
{
    if (state_ != State::Running || hasEnded() || ending_)
        return false;
    if (!_canBeInterrupted()) {
        _addAuditHistory(FNFormat("Refused interruption: %@", reason));
        return false;
    }
    endEarly(reason, true);
    return true;
}

bool GWTransaction::failWithReason(const std::string& reason)
{
    if (state_ != State::Running || hasEnded() || ending_)
        return false;
    endEarly(reason, false);
    return true;
}

void GWTransaction::endEarly(const std::string& reason, bool interruption)
{
    perform([&] {
        // Covers the time in the will-hook, when neither failed_ nor interrupted_ is set and
        // hasEnded() is still false. A nested failure, interruption or new child is turned away
        // through this flag.
        ending_ = true;
        if (interruption)
            _willInterruptWithReason(reason);
        else
            _willFailWithReason(reason);
        ending_ = false;
        (interruption ? interrupted_ : failed_) = true;
        // The flag and the reason are in place before the children are ended: endChildren() passes
        // endReason_ on, and a child that fails at once reports back here, where its failure must
        // not replace this one.
        endReason_ = reason;
        _addAuditHistory(FNFormat(interruption ? "Interrupted: %@" : "Failed: %@", reason));
        endChildren(interruption);
        if (interruption)
            _didInterruptWithReason(reason);
    });
}

void GWTransaction::endChildren(bool interruption)
{
    // Walks a copy, since a child can complete inside failWithReason() or interruptWithReason()
    // and be erased from children_. Given a running child X and a ready child Y, a failure is
    // passed on to X, which is waited for until it completes, while Y is dropped without
    // beginning.
    for (const auto& child : std::vector(children_)) {
        if (child->state_ != State::Ready) {
            if (!interruption)
                child->failWithReason(endReason_);
            else if (child->isInterruptible())
                child->interruptWithReason(endReason_);
            continue;
        }
        // Never begun, so never to be waited for.
        child->parent_.reset();
        // With both links gone the child is still Ready and can be added to another transaction.
        std::erase(children_, child);
    }
}

// Completion

void GWTransaction::setCompletionBlock(std::function<void()> block)
{
    if (state_ != State::Complete)
        completionBlock_ = std::move(block);
}

void GWTransaction::evaluateCompletion()
{
    // With no children and one milestone outstanding, a running transaction returns at the second
    // test. After failWithReason() has set failed_, the same milestone no longer counts and
    // complete() runs. A remaining child holds up both cases, and a transaction not yet begun does
    // not complete however empty it is.
    if (state_ != State::Running || operationDepth_ > 0 || !children_.empty())
        return;
    if (!hasEnded() && !milestones_.empty())
        return;
    complete();
}

void GWTransaction::complete()
{
    auto self = sharedTransaction();
    std::exception_ptr raised;
    const auto guarded = [&](const auto& step) {
        try {
            step();
        } catch (...) {
            if (!raised)
                raised = std::current_exception();
        }
    };
    // From here new children, new milestones and further failures or interruptions are refused, so
    // nothing _willComplete() does can reopen the wait. evaluateCompletion() also requires
    // Running, which keeps complete() from being entered twice.
    state_ = State::Completing;
    if (failed_)
        _addAuditHistory(FNFormat("Completing (failed: %@)", endReason_));
    else if (interrupted_)
        _addAuditHistory(FNFormat("Completing (interrupted: %@)", endReason_));
    else
        _addAuditHistory("Completing");
    guarded([&] { _willComplete(); });
    // Set before _didComplete() and the observers, so whoever is told finds isComplete() true and
    // isRunning() false.
    state_ = State::Complete;
    // Names can be left over only after an early end, as evaluateCompletion() otherwise waits for
    // all of them.
    if (!milestones_.empty())
        _addAuditHistory(FNFormat("Abandoned milestones: %@", FNValue(FNValue::Array(milestones_.begin(), milestones_.end()))));
    milestones_.clear();
    milestoneListeners_.clear();
    guarded([&] { _didComplete(); });
    notifyObservers(&GWTransactionObserver::transactionDidComplete, &raised);
    guarded([&] { FNNotificationCenter::defaultCenter()->postNotificationName("GWTransactionCompletedNotification", self); });
    // Moved into a local so that the block and its captures are released when this call ends; one
    // that captures its own transaction would otherwise keep it alive. A moved-from std::function
    // has an unspecified value, hence the explicit nullptr.
    auto block = std::move(completionBlock_);
    completionBlock_ = nullptr;
    if (block)
        guarded(block);
    // Comes last because the parent may complete inside this call. By then this transaction's
    // observers, notification and completion block have all had their turn.
    if (auto parent = parent_.lock())
        guarded([&] { parent->noteChildDidComplete(self); });
    if (raised)
        std::rethrow_exception(raised);
}

// Audit history and debug loggers

void GWTransaction::_addAuditHistory(std::string line)
{
    // A transaction keeps a dozen lines or so: room for them at once, rather than growing by doubling.
    if (auditHistory_.empty())
        auditHistory_.reserve(16);
    auditHistory_.push_back(std::move(line));
}

// The lead and trailer may be kept as bare pointers until the history is read, so they have to
// live that long, as string literals do.
void GWTransaction::_addAuditHistoryDescribingTransaction(const char* lead, const GWTransaction& transaction,
                                                          const char* trailer)
{
    if (auto own = transaction._ownDescription()) {
        std::string line = GWAuditLineOfDescription(lead, std::move(*own));
        line += trailer;
        _addAuditHistory(std::move(line));
        return;
    }
    // The empty line holds the place, so the history stays in the order of events. With three
    // lines already there, the placeholder gets index 3, and later lines go to 4 and up without
    // moving it.
    _addAuditHistory({});
    // A transaction describes a few others at most: room for them at once.
    if (pendingAuditLines_.empty())
        pendingAuditLines_.reserve(8);
    pendingAuditLines_.push_back({auditHistory_.size() - 1, lead, trailer, transaction.succinctState()});
}

void GWTransaction::_addAuditHistoryMadeWhenRead(std::function<std::string()> maker)
{
    _addAuditHistory({});
    pendingMadeLines_.push_back({auditHistory_.size() - 1, std::move(maker)});
}

// Fills the placeholders through mutable members, which is why a const read can do it. A second
// read with nothing added in between finds both lists empty and changes nothing.
void GWTransaction::writePendingAuditHistory() const
{
    for (const PendingAuditLine& pending : pendingAuditLines_) {
        std::string& line = auditHistory_[pending.index];
        line = GWAuditLineOfDescription(pending.lead, succinctDescriptionOf(pending.transaction));
        line += pending.trailer;
    }
    pendingAuditLines_.clear();
    // A maker must not read this history or add another such line to it, because pendingMadeLines_
    // is being walked here and is cleared after the loop.
    for (PendingMadeLine& pending : pendingMadeLines_)
        auditHistory_[pending.index] = pending.maker();
    pendingMadeLines_.clear();
}

const std::vector<std::string>& GWTransaction::auditHistory() const
{
    // The reference is to the live vector: a deferred line added later stays empty in it until
    // this method is called again.
    writePendingAuditHistory();
    return auditHistory_;
}

void GWTransaction::_debugLog(const std::string& line)
{
    for (const auto& logger : debugLoggers_)
        logger->logMessage(line);
}

void GWTransaction::_addDebugLogger(const std::shared_ptr<GWDebugLogger>& logger)
{
    if (!logger || GWContains(debugLoggers_, logger))
        return;
    debugLoggers_.push_back(logger);
    // Reaches the children already held; those added later get their loggers in
    // addChildTransaction().
    for (const auto& child : children_)
        child->_addDebugLogger(logger);
}

// Watchdog

double GWTransaction::watchdogTimeout()
{
    return GWTransactionDefaultWatchdogTimeout;
}

bool GWTransaction::shouldWatchdog(std::string* reason)
{
    (void)reason;
    return true;
}

// Descriptions

const char* GWTransaction::stateNameOf(State state)
{
    switch (state) {
    case State::Ready:
        return "ready";
    case State::Running:
        return "running";
    case State::Completing:
        return "completing";
    case State::Complete:
        break;
    }
    return "complete";
}

GWTransaction::SuccinctState GWTransaction::succinctState() const
{
    // The object and its class name are kept by address while the reason is copied, so the name
    // has to outlive the transaction it came from.
    SuccinctState kept{this, &className(), state_, failed_, interrupted_, {}};
    if (hasEnded())
        kept.reason = endReason_;
    return kept;
}

void GWTransaction::appendSuccinctEntries(GWDescriptionBuilder& builder, State state, bool failed, bool interrupted,
                                          std::string_view reason)
{
    builder.appendString(stateNameOf(state), "state");
    builder.appendBoolIfYes(failed, "failed");
    builder.appendBoolIfYes(interrupted, "interrupted");
    // interrupt() gives an empty reason, and the entry is then left out: only the state and the
    // interrupted flag are shown.
    if (!reason.empty())
        builder.appendString(reason, "reason");
}

std::string GWTransaction::succinctDescriptionOf(const SuccinctState& kept)
{
    // Takes its entries from the same helper as succinctDescription(), but from the kept values,
    // so a child noted as ready still reads as ready after it has completed.
    GWDescriptionBuilder builder(*kept.className, kept.object);
    appendSuccinctEntries(builder, kept.state, kept.failed, kept.interrupted, kept.reason);
    return builder.takeBuilt();
}

std::shared_ptr<GWDescriptionBuilder> GWTransaction::succinctDescriptionBuilder() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    appendSuccinctEntries(*builder, state_, failed_, interrupted_, hasEnded() ? std::string_view(endReason_) : std::string_view());
    return builder;
}

std::string GWTransaction::succinctDescription() const
{
    GWDescriptionBuilder builder(this);
    appendSuccinctEntries(builder, state_, failed_, interrupted_, hasEnded() ? std::string_view(endReason_) : std::string_view());
    return builder.takeBuilt();
}

std::shared_ptr<GWDescriptionBuilder> GWTransaction::descriptionBuilderWithMultilinePrefix(const std::string& prefix) const
{
    auto builder = succinctDescriptionBuilder();
    builder->appendBodySectionWithName("", prefix, [&] {
        for (const auto& [key, value] : _customizedDescriptionProperties())
            builder->appendValue(value, key);
        builder->appendArraySection(FNValue::Array(milestones_.begin(), milestones_.end()), "milestones", true);
        builder->appendArraySection(children_, "childTransactions", true);
        // Goes through the accessor, as auditHistory_ itself may still hold empty placeholders.
        const auto& history = auditHistory();
        builder->appendArraySection(FNValue::Array(history.begin(), history.end()), "auditHistory", true);
    });
    return builder;
}

std::string GWTransaction::description() const
{
    // _addAuditHistoryDescribingTransaction() makes the same choice, so a history line and
    // description() agree on which form a transaction uses.
    if (auto own = _ownDescription())
        return std::move(*own);
    return succinctDescription();
}

std::string GWTransaction::debugDescription() const
{
    return descriptionWithMultilinePrefix("");
}
