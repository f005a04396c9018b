/*
 * Keeps the record of one process: who it is, what state it is in, how much processor time it has
 * used and who hears of its changes. A process counts as launched and running from construction,
 * unless _beginLaunch puts it back to not launched with an unknown state. Changes that observers
 * should hear of go through _changeState, while setState only swaps the value. The mutex guards
 * the state and the processor time figures. Killing is handed to the process manager, which is
 * held weakly.
 */
#include "stagehand/SHApplicationProcess.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHWorkspace.h"

#include <algorithm>
#include <atomic>
#include <utility>

// An environment that is not a dictionary is replaced by an empty one, which keeps the promise
// environment() makes to its readers.
SHApplicationProcess::SHApplicationProcess(std::string bundleIdentifier, std::int32_t pid, FNValue environment,
                                           std::vector<std::string> arguments)
    : bundleIdentifier_(std::move(bundleIdentifier)), pid_(pid),
      environment_(environment.isDictionary() ? std::move(environment) : FNValue::dictionary()),
      arguments_(std::move(arguments)),
      state_(std::make_shared<SHProcessState>(pid, SHProcessTaskStateRunning, SHProcessVisibilityBackground))
{
}

std::shared_ptr<SHProcessState> SHApplicationProcess::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

void SHApplicationProcess::setState(std::shared_ptr<SHProcessState> state)
{
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
}

// The flags and the state must agree: after _beginLaunch the answer is no until launched_ is set
// again, whatever the state says. A null state also counts as not running.
bool SHApplicationProcess::isRunning() const
{
    auto current = state();
    return launched_ && !exited_ && current && current->isRunning();
}

void SHApplicationProcess::addObserver(const std::shared_ptr<SHApplicationProcessObserver>& observer)
{
    observers_.add(observer);
}

void SHApplicationProcess::removeObserver(const std::shared_ptr<SHApplicationProcessObserver>& observer)
{
    observers_.remove(observer);
}

void SHApplicationProcess::killForReasonAndReportWithDescriptionCompletion(int reason, bool report,
                                                                           std::string description,
                                                                           std::function<void(bool)> completion)
{
    auto self = std::static_pointer_cast<SHApplicationProcess>(shared_from_this());
    if (auto manager = manager_.lock()) {
        manager->_killProcess(self, reason, report, std::move(description), std::move(completion));
        return;
    }
    // The refusal is posted to the main queue rather than called here, so the completion never
    // runs inside the caller's own call.
    if (completion)
        FNQueue::main()->async([completion = std::move(completion)] { completion(false); });
}

std::shared_ptr<GWAuditToken> SHApplicationProcess::auditToken() const
{
    GWAuditToken::Fields fields;
    fields.pid = pid_;
    return GWAuditToken::tokenWithFields(fields);
}

std::shared_ptr<SHWorkspace> SHApplicationProcess::workspace()
{
    if (!workspace_)
        workspace_ = std::make_shared<SHWorkspace>(std::static_pointer_cast<SHApplicationProcess>(shared_from_this()));
    return workspace_;
}

void SHApplicationProcess::_setDaemon(const std::shared_ptr<SHProcessManager>& manager)
{
    manager_ = manager;
    applicationProcess_ = false;
}

void SHApplicationProcess::_beginLaunch(const std::shared_ptr<SHProcessManager>& manager, bool commitsSceneUpdates)
{
    manager_ = manager;
    launched_ = false;
    commitsSceneUpdates_ = commitsSceneUpdates;
    // Set quietly: observers are not told of this reset, and the next _changeState compares
    // against the unknown state.
    setState(std::make_shared<SHProcessState>(pid_, SHProcessTaskStateUnknown, SHProcessVisibilityUnknown));
}

double SHApplicationProcess::elapsedCPUTime() const
{
    std::lock_guard lock(mutex_);
    if (cpuLoad_ == 0)
        return cpuSeconds_;
    const double now = FNClock::current().now().timeIntervalSinceReferenceDate;
    // Time under the current load is added to the total banked so far: 3 seconds banked and a load
    // of 0.5 set 10 seconds ago give 3 + 0.5 * 10 = 8. A clock that has gone back adds nothing.
    return cpuSeconds_ + cpuLoad_ * std::max(0.0, now - cpuLoadSince_);
}

void SHApplicationProcess::setSimulatedCPULoad(double load)
{
    // The time used under the old load is banked before the load changes, or the new load would be
    // applied to the past as well. It is read before the lock is taken because elapsedCPUTime
    // locks the same mutex, which is not recursive.
    const double used = elapsedCPUTime();
    std::lock_guard lock(mutex_);
    cpuSeconds_ = used;
    cpuLoad_ = std::clamp(load, 0.0, 1.0);
    cpuLoadSince_ = FNClock::current().now().timeIntervalSinceReferenceDate;
}

void SHApplicationProcess::_changeState(std::shared_ptr<SHProcessState> state)
{
    std::shared_ptr<SHProcessState> previous;
    {
        // The lock covers only the swap. Observers are told after it is released, so one that
        // calls state() does not deadlock.
        std::lock_guard lock(mutex_);
        previous = std::exchange(state_, state);
    }
    // Every step into or out of the foreground stamps it, so the order is that of the last sight.
    static std::atomic<std::uint64_t> foregroundOrder{0};
    // The counter is raised before it is stored, so the first stamp is 1 and 0 stays free to mean
    // never. Going from foreground to foreground is stamped too, even if the check below then
    // tells no one.
    if ((state && state->isForeground()) || (previous && previous->isForeground()))
        lastForegroundOrder_ = ++foregroundOrder;
    if (previous && state && previous->taskState() == state->taskState() && previous->visibility() == state->visibility())
        return;
    auto self = std::static_pointer_cast<SHApplicationProcess>(shared_from_this());
    _notifyObservers([&](SHApplicationProcessObserver& observer) {
        observer.processStateDidChangeFromStateToState(self, previous, state);
    });
}

void SHApplicationProcess::_notifyObservers(const std::function<void(SHApplicationProcessObserver&)>& body)
{
    observers_.forEach([&](const std::shared_ptr<SHApplicationProcessObserver>& observer) { body(*observer); });
}

namespace {

// Built in place, with no shared builder.
std::string describeProcess(std::string_view className, const void* address, std::string_view bundleIdentifier,
                            std::int32_t pid, bool daemon)
{
    GWDescriptionBuilder builder(className, address);
    builder.appendString(bundleIdentifier, "bundleIdentifier");
    builder.appendInt(pid, "pid");
    builder.appendBoolIfYes(daemon, "daemon");
    return builder.takeBuilt();
}

} // namespace

std::string SHApplicationProcess::description() const
{
    return describeProcess(className(), this, bundleIdentifier_, pid_, !applicationProcess_);
}

SHApplicationProcess::KeptDescription SHApplicationProcess::keptDescription() const
{
    // The class name is kept as a pointer, not a copy, so the string className() refers to must
    // outlive the kept value.
    return {&className(), this, bundleIdentifier_, pid_, !applicationProcess_};
}

std::string SHApplicationProcess::KeptDescription::text() const
{
    return describeProcess(className ? *className : std::string_view(), address, bundleIdentifier, pid, daemon);
}

std::string SHApplicationProcessExitContext::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendUnsignedInteger(exitReason_, "exitReason");
    builder->appendInteger(terminationReason_, "terminationReason");
    return builder->build();
}

std::string SHSApplicationTerminationReasonDescription(int reason)
{
    switch (reason) {
    case 1: return "user";
    case 2: return "termination assertion";
    case 4: return "thermal";
    case 5: return "forced quit";
    case 6: return "power down";
    case 7: return "performance test";
    case 9: return "logout";
    // Numbers with no case keep their value in the text, so 3 gives "unknown (3)".
    default: return FNFormat("unknown (%d)", reason);
    }
}

std::string SHSApplicationTerminationGroupDescription(int group)
{
    switch (group) {
    case 1: return "background";
    case 2: return "all";
    default: return FNFormat("unknown (%d)", group);
    }
}

bool SHSApplicationTerminationReasonIsGraceful(int reason)
{
    return reason == 1 || reason == 9;
}
