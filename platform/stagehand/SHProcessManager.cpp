/*
 * Runs the simulated processes: it starts applications and daemons, takes applications through
 * their launch, ends processes and ends background applications when memory runs short. A launch
 * registers the process at once, and later main-queue turns tell the observers and finish or fail
 * it, with a watchdog as the time limit. Every end goes through exitProcess, which marks the
 * process ended immediately and leaves the notices and the clean-up to reportExit in a later turn.
 * The tables belong to the main thread, except the identities, which a mutex guards so that other
 * threads can look up a pid.
 */
#include "stagehand/SHProcessManager.h"

#include "foundation/FNBoundedRecord.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "kernel/KNMemoryPressureSource.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationProcess.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr std::uint64_t kMegabyte = 1u << 20;
// The device's memory when its description names none, and what the system and the shell keep
// of it for themselves.
constexpr std::uint64_t kDefaultDeviceMemory = 1024 * kMegabyte;
constexpr std::uint64_t kSystemReservedMemory = 384 * kMegabyte;
// What an application holds besides its window's pixels.
constexpr std::uint64_t kApplicationBaseFootprint = 64 * kMegabyte;

// Which band a process's memory is in, lowest ended first; none for one never ended for memory.
std::optional<int> memoryBand(const SHApplicationProcess& process)
{
    // Daemons, applications still launching, ended ones and debugged ones are never chosen.
    if (!process.isApplicationProcess() || !process.hasLaunched() || process.hasExited() || process.isBeingDebugged())
        return std::nullopt;
    // A process without a state counts as not running here, and a foreground one is spared
    // whatever the shortage.
    const auto state = process.state();
    if (!state || !state->isRunning() || state->isForeground())
        return std::nullopt;
    // Background applications that play, record or serve a wired accessory go to band 1, so they
    // are ended only after every candidate of band 0.
    const bool atWork = process.isNowPlayingWithAudio() || process.isRecordingAudio() || process.isConnectedToWiredAccessory();
    return atWork ? 1 : 0;
}

} // namespace

std::shared_ptr<SHProcessManager> SHProcessManager::sharedInstance()
{
    static FNProcessWide<SHProcessManager> manager;
    return manager.get();
}

// Needs the manager to be owned by a shared pointer already, so it cannot be called from a
// constructor.
std::shared_ptr<SHProcessManager> SHProcessManager::sharedManager()
{
    return std::static_pointer_cast<SHProcessManager>(shared_from_this());
}

void SHProcessManager::addObserver(const std::shared_ptr<SHProcessManagerObserver>& observer)
{
    observers_.add(observer);
}

void SHProcessManager::removeObserver(const std::shared_ptr<SHProcessManagerObserver>& observer)
{
    observers_.remove(observer);
}

// A process that has ended is still returned until reportExit removes it, so callers that need a
// live one must also ask hasExited.
std::shared_ptr<SHApplicationProcess> SHProcessManager::processForPID(std::int32_t pid) const
{
    auto found = processes_.find(pid);
    return found == processes_.end() ? nullptr : found->second;
}

// Ended applications whose exit is not yet reported are among the results.
std::vector<std::shared_ptr<SHApplicationProcess>>
SHProcessManager::applicationProcessesForBundleIdentifier(const std::string& bundleIdentifier) const
{
    std::vector<std::shared_ptr<SHApplicationProcess>> processes;
    for (const auto& [pid, process] : processes_)
        if (process->isApplicationProcess() && process->bundleIdentifier() == bundleIdentifier)
            processes.push_back(process);
    return processes;
}

std::vector<std::shared_ptr<SHApplicationProcess>> SHProcessManager::allApplicationProcesses() const
{
    std::vector<std::shared_ptr<SHApplicationProcess>> processes;
    for (const auto& [pid, process] : processes_)
        if (process->isApplicationProcess())
            processes.push_back(process);
    return processes;
}

std::shared_ptr<SHApplicationProcess>
SHProcessManager::launchApplicationProcessForBundleIdentifier(const std::string& bundleIdentifier, FNValue environment,
                                                             LaunchCompletion completion)
{
    return launchApplicationProcessForBundleIdentifier(bundleIdentifier, std::move(environment), {}, std::move(completion));
}

std::shared_ptr<SHApplicationProcess>
SHProcessManager::launchApplicationProcessForBundleIdentifier(const std::string& bundleIdentifier, FNValue environment,
                                                             std::vector<std::string> arguments, LaunchCompletion completion,
                                                             double watchdogScaleFactor, double watchdogExtension)
{
    // The refusal also reaches the completion on a later main-queue turn, never inside this call,
    // so callers can treat both outcomes alike. Nothing is registered and no pid is used up.
    if (!SHIsValidBundleIdentifier(bundleIdentifier)) {
        FNLogError("Refusing to launch a process without a bundle identifier it can use: '%@'",
                   bundleIdentifier.substr(0, 64));
        if (completion)
            FNQueue::main()->async([completion = std::move(completion)] { completion(nullptr, false); });
        return nullptr;
    }
    const SHSimulatedLaunchBehavior behavior = launchBehaviorForBundleIdentifier(bundleIdentifier);
    auto process = std::make_shared<SHApplicationProcess>(bundleIdentifier, nextPID_++, std::move(environment),
                                                          std::move(arguments));
    process->_beginLaunch(sharedManager(), behavior != SHSimulatedLaunchBehavior::HangScenes);
    // Set before reclaimMemory below, so the newcomer's own footprint counts towards the limit.
    process->setSimulatedMemoryFootprint(defaultApplicationFootprint());
    registerProcess(process, "launch");
    FNLog("Launching %@ (process %d)", bundleIdentifier, int(process->pid()));
    // Stored even when the completion is empty: the entry itself marks the launch as pending, and
    // finishLaunch does nothing without it.
    launches_[process->pid()] = std::move(completion);
    // The newcomer cannot be ended by this, since memoryBand passes over applications that have
    // not launched; older background ones make room for it.
    reclaimMemory();

    std::weak_ptr<SHProcessManager> weakSelf = sharedManager();
    // An extension or scale that is negative, zero, infinite or not a number is ignored. A scale
    // of 2 with an extension of 5 gives twice kLaunchWatchdogTimeout plus 5 seconds; a scale of 0
    // counts as 1.
    const double extension = std::isfinite(watchdogExtension) && watchdogExtension > 0 ? watchdogExtension : 0;
    const double timeout =
        kLaunchWatchdogTimeout * (std::isfinite(watchdogScaleFactor) && watchdogScaleFactor > 0 ? watchdogScaleFactor : 1) +
        extension;
    std::weak_ptr<SHApplicationProcess> weakProcess = process;
    // The timer holds both weakly, so a pending watchdog keeps neither the manager nor the process
    // alive.
    launchWatchdogs_[process->pid()] = FNQueue::main()->asyncAfter(timeout, [weakSelf, weakProcess, timeout] {
        auto self = weakSelf.lock();
        auto process = weakProcess.lock();
        if (self && process)
            self->launchWatchdogFired(process, timeout);
    });
    // Left to a later turn so the caller has the returned process, and can observe it, before any
    // launch notice goes out. The block holds the process strongly until then.
    FNQueue::main()->async([weakSelf, process, behavior] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->notifyObservers([&](SHProcessManagerObserver& observer) { observer.processManagerDidAddProcess(self, process); });
        process->_notifyObservers([&](SHApplicationProcessObserver& observer) { observer.applicationProcessWillLaunch(process); });
        // The process may have been ended before this turn or by one of the observers just told;
        // its launch must then not start.
        if (!process->hasExited())
            self->startLaunch(process, behavior);
    });
    return process;
}

std::shared_ptr<SHApplicationProcess> SHProcessManager::startDaemonProcessForBundleIdentifier(const std::string& bundleIdentifier)
{
    auto process = std::make_shared<SHApplicationProcess>(bundleIdentifier, nextPID_++);
    // Comes before registerProcess, which copies isApplicationProcess and the audit token into the
    // identity; a later change would not reach that copy. A daemon has no pending launch and no
    // watchdog.
    process->_setDaemon(sharedManager());
    registerProcess(process, "daemon");
    std::weak_ptr<SHProcessManager> weakSelf = sharedManager();
    FNQueue::main()->async([weakSelf, process] {
        if (auto self = weakSelf.lock())
            self->notifyObservers([&](SHProcessManagerObserver& observer) { observer.processManagerDidAddProcess(self, process); });
    });
    return process;
}

// May be called from any thread, since it reads only the guarded table and returns a copy. It
// stops finding a process as soon as exitProcess accepts its end, earlier than processForPID does.
std::optional<SHProcessIdentity> SHProcessManager::identityForPID(std::int32_t pid) const
{
    std::lock_guard lock(identitiesMutex_);
    auto found = identities_.find(pid);
    if (found == identities_.end())
        return std::nullopt;
    return found->second;
}

std::optional<SHProcessIdentity> SHProcessManager::identityForAuditToken(const std::shared_ptr<GWAuditToken>& token) const
{
    if (!token || token->pid() <= 0)
        return std::nullopt;
    auto identity = identityForPID(token->pid());
    // The whole token must equal the registered one; the right pid alone proves nothing about the
    // sender.
    if (!identity || !identity->auditToken || !identity->auditToken->isEqual(token.get()))
        return std::nullopt;
    return identity;
}

void SHProcessManager::registerProcess(const std::shared_ptr<SHApplicationProcess>& process, const char* verb)
{
    processes_[process->pid()] = process;
    {
        // Only the identities need the lock. It is released before the entitlements registry is
        // called.
        std::lock_guard lock(identitiesMutex_);
        identities_[process->pid()] = {process->bundleIdentifier(), process->isApplicationProcess(), process->auditToken()};
    }
    // Entitlements are bound to this process's token now, from whatever is set for the bundle
    // identifier at this moment.
    auto entitlements = entitlements_.find(process->bundleIdentifier());
    if (entitlements != entitlements_.end())
        GWEntitlementsRegistry::sharedInstance()->setEntitlementsForAuditToken(process->auditToken(), entitlements->second);
    // Every launch writes one: put together directly rather than through the formatter.
    FNAppendBounded(record_, std::string(verb) + ' ' + process->bundleIdentifier() + ' ' + std::to_string(process->pid()));
}

void SHProcessManager::setEntitlementsForBundleIdentifier(const std::string& bundleIdentifier, FNValue entitlements)
{
    // Takes effect for processes registered afterwards; those already running keep what
    // registerProcess gave them.
    entitlements_[bundleIdentifier] = std::move(entitlements);
}

void SHProcessManager::startLaunch(const std::shared_ptr<SHApplicationProcess>& process, SHSimulatedLaunchBehavior behavior)
{
    // Nothing further is scheduled, so the launch stays pending until the watchdog or another
    // caller ends the process.
    if (behavior == SHSimulatedLaunchBehavior::Hang)
        return;
    // Forgotten before the exit happens, so the next launch of this bundle identifier is normal;
    // this launch goes on with its own copy of the behavior.
    if (behavior == SHSimulatedLaunchBehavior::ExitVoluntarilyOnce)
        behaviors_.erase(process->bundleIdentifier());
    std::weak_ptr<SHProcessManager> weakSelf = sharedManager();
    std::weak_ptr<SHApplicationProcess> weakProcess = process;
    auto launched = [weakSelf, weakProcess, behavior] {
        auto self = weakSelf.lock();
        auto process = weakProcess.lock();
        // The process may have ended during the launch delay, and a second end or a late launch
        // must not follow.
        if (!self || !process || process->hasExited())
            return;
        // Both exits reach the launch completion through reportExit, which passes false.
        if (behavior == SHSimulatedLaunchBehavior::FailLaunch)
            self->exitProcess(process, std::make_shared<SHApplicationProcessExitContext>(
                                           SHApplicationProcessExitContext::kExitReasonLaunchFailed, 0));
        else if (behavior == SHSimulatedLaunchBehavior::ExitVoluntarilyOnce)
            self->exitProcess(process, std::make_shared<SHApplicationProcessExitContext>(
                                           SHApplicationProcessExitContext::kExitReasonGraceful, 0));
        else
            self->finishLaunch(process);
    };
    if (launchDelay_ > 0)
        FNQueue::main()->asyncAfter(launchDelay_, std::move(launched));
    else
        FNQueue::main()->async(std::move(launched));
}

void SHProcessManager::launchWatchdogFired(const std::shared_ptr<SHApplicationProcess>& process, double timeout)
{
    // The timer has fired, so its entry goes first, whatever is decided below.
    launchWatchdogs_.erase(process->pid());
    // A launch that finished or ended in time needs nothing more, nor does a process that is no
    // longer the one registered under its pid.
    if (process->hasExited() || process->hasLaunched() || processForPID(process->pid()) != process)
        return;
    // The launch stays pending and no second watchdog is armed, so a debugged process may take as
    // long as it needs.
    if (process->isBeingDebugged()) {
        FNLog("%@ (process %d) has not finished launching in %.1f s; it is being debugged, so it may go on",
              process->bundleIdentifier(), int(process->pid()), timeout);
        return;
    }
    FNLog("%@ (process %d) has not finished launching in %.1f s; ending it", process->bundleIdentifier(), int(process->pid()),
          timeout);
    FNAppendBounded(record_, "watchdog " + std::to_string(process->pid()));
    exitProcess(process, std::make_shared<SHApplicationProcessExitContext>(
                             SHApplicationProcessExitContext::kExitReasonLaunchTimedOut, 0));
}

void SHProcessManager::finishLaunch(const std::shared_ptr<SHApplicationProcess>& process)
{
    // The pending entry is the guard that lets a launch finish only once.
    auto pending = launches_.find(process->pid());
    if (pending == launches_.end())
        return;
    // The extract takes the timer out of the table, and cancelling it keeps it from firing on a
    // launched process.
    if (auto watchdog = launchWatchdogs_.extract(process->pid()))
        watchdog.mapped()->cancel();
    // Taken out of the table before anything is notified, because observers and the completion may
    // start or end processes and so change launches_.
    LaunchCompletion completion = std::move(pending->second);
    launches_.erase(pending);
    // Set before the state changes, so observers of the change already see a launched process.
    process->launched_ = true;
    process->_changeState(std::make_shared<SHProcessState>(process->pid(), SHProcessTaskStateRunning,
                                                           SHProcessVisibilityBackground));
    process->_notifyObservers([&](SHApplicationProcessObserver& observer) { observer.applicationProcessDidLaunch(process); });
    if (completion)
        completion(process, true);
}

// The first half of an end: it marks the process and queues reportExit. Returns false, and never
// calls the completion, for a null process, one not registered under its pid or one already ended,
// so each process ends at most once.
bool SHProcessManager::exitProcess(const std::shared_ptr<SHApplicationProcess>& process,
                                   std::shared_ptr<SHApplicationProcessExitContext> context,
                                   std::function<void()> completion)
{
    if (!process || processForPID(process->pid()) != process || process->hasExited()) {
        FNLog("Ignoring the end of %@: it is not a running process", process);
        return false;
    }
    // An ended process uses no more time.
    process->setSimulatedCPULoad(0);
    // From here on the process counts as ended: its memory is no longer in use and a second
    // exitProcess is refused, though observers have not heard yet.
    process->exited_ = true;
    process->exitContext_ = context;
    {
        std::lock_guard lock(identitiesMutex_);
        // Removed now rather than in reportExit, so an exit source that starts its watch between
        // the two sees that the process is gone.
        identities_.erase(process->pid());
    }
    std::weak_ptr<SHProcessManager> weakSelf = sharedManager();
    auto report = [weakSelf, process, context = std::move(context), completion = std::move(completion)] {
        // If the manager is gone there is nobody to report, but the completion still runs.
        if (auto self = weakSelf.lock())
            self->reportExit(process, context);
        if (completion)
            completion();
    };
    if (exitDelay_ > 0)
        FNQueue::main()->asyncAfter(exitDelay_, std::move(report));
    else
        FNQueue::main()->async(std::move(report));
    return true;
}

// The second half of an end, in a fixed order: the state changes, the process's observers hear,
// then the manager's observers get processDidExit while processForPID still finds the process.
// Only after that is it removed and processManagerDidRemoveProcess sent.
void SHProcessManager::reportExit(const std::shared_ptr<SHApplicationProcess>& process,
                                  const std::shared_ptr<SHApplicationProcessExitContext>& context)
{
    FNLog("%@ (process %d) ended", process->bundleIdentifier(), int(process->pid()));
    process->_changeState(std::make_shared<SHProcessState>(process->pid(), SHProcessTaskStateNotRunning,
                                                           SHProcessVisibilityUnknown));
    process->_notifyObservers(
        [&](SHApplicationProcessObserver& observer) { observer.applicationProcessDidExitWithContext(process, context); });
    notifyObservers([&](SHProcessManagerObserver& observer) { observer.processDidExit(process); });
    processes_.erase(process->pid());
    // The ended process left the memory count in exitProcess; this is where a fall in use from an
    // ordinary exit can lift the warning.
    updateMemoryPressure();
    // Waits until the exit observers have run, so the entitlements are still registered while they
    // do.
    GWEntitlementsRegistry::sharedInstance()->removeEntitlementsForAuditToken(process->auditToken());
    auto self = sharedManager();
    notifyObservers([&](SHProcessManagerObserver& observer) { observer.processManagerDidRemoveProcess(self, process); });

    if (auto watchdog = launchWatchdogs_.extract(process->pid()))
        watchdog.mapped()->cancel();
    // An entry here means the process ended before finishLaunch, so its completion is told false.
    // Daemons and applications that had launched have none.
    auto pending = launches_.find(process->pid());
    if (pending == launches_.end())
        return;
    LaunchCompletion completion = std::move(pending->second);
    launches_.erase(pending);
    if (completion)
        completion(process, false);
}

void SHProcessManager::setLaunchBehaviorForBundleIdentifier(const std::string& bundleIdentifier,
                                                            SHSimulatedLaunchBehavior behavior)
{
    // Read when a launch begins, so a launch already under way keeps the behavior it started with.
    behaviors_[bundleIdentifier] = behavior;
}

SHSimulatedLaunchBehavior SHProcessManager::launchBehaviorForBundleIdentifier(const std::string& bundleIdentifier) const
{
    auto found = behaviors_.find(bundleIdentifier);
    return found == behaviors_.end() ? SHSimulatedLaunchBehavior::Normal : found->second;
}

void SHProcessManager::simulateCrashOfProcess(const std::shared_ptr<SHApplicationProcess>& process)
{
    // Recorded even when exitProcess then refuses; a null process is written as pid 0.
    FNAppendBounded(record_, FNFormat("crash %d", process ? process->pid() : 0));
    exitProcess(process, std::make_shared<SHApplicationProcessExitContext>(
                             SHApplicationProcessExitContext::kExitReasonCrashed, 0));
}

void SHProcessManager::simulateExitOfProcess(const std::shared_ptr<SHApplicationProcess>& process, std::uint32_t exitReason)
{
    FNAppendBounded(record_, FNFormat("exit %d %u", process ? process->pid() : 0, exitReason));
    exitProcess(process, std::make_shared<SHApplicationProcessExitContext>(exitReason, 0));
}

void SHProcessManager::setProcessBeingDebugged(const std::shared_ptr<SHApplicationProcess>& process, bool debugged)
{
    // Setting the same value again records nothing and tells nobody.
    if (!process || process->isBeingDebugged() == debugged)
        return;
    FNAppendBounded(record_, FNFormat("debug %d %d", process->pid(), debugged ? 1 : 0));
    // The flag holds at once, so the watchdog and the memory reclaim respect it before the
    // observers hear on the next turn.
    process->setBeingDebugged(debugged);
    FNQueue::main()->async([process] {
        process->_notifyObservers(
            [&](SHApplicationProcessObserver& observer) { observer.applicationProcessDebuggingStateDidChange(process); });
    });
}

// The process must not be null, since its pid is read before exitProcess checks it. The completion
// gets true once the exit has been reported, or false on a later turn when the process could not
// be ended.
void SHProcessManager::_killProcess(const std::shared_ptr<SHApplicationProcess>& process, int reason, bool report,
                                    std::string description, std::function<void(bool)> completion)
{
    FNAppendBounded(record_, FNFormat("kill %d reason %d report %d %@", process->pid(), reason, report ? 1 : 0, description));
    // The completion is copied, not moved, because the refusal below still needs it.
    auto done = completion ? std::function<void()>([completion] { completion(true); }) : std::function<void()>();
    const bool ending = exitProcess(process, std::make_shared<SHApplicationProcessExitContext>(
                                                 SHApplicationProcessExitContext::kExitReasonTerminated, reason),
                                    std::move(done));
    if (!ending && completion)
        FNQueue::main()->async([completion = std::move(completion)] { completion(false); });
}

std::uint64_t SHProcessManager::applicationMemoryLimit()
{
    // Worked out once and kept, so a later change of the device description has no effect.
    if (!memoryLimit_) {
        const FNValue megabytes = DQCopyDeviceDescription()["Hardware"]["Memory"];
        const std::uint64_t device =
            megabytes.isNumber() && megabytes.integerValue() > 0 ? std::uint64_t(megabytes.integerValue()) * kMegabyte : kDefaultDeviceMemory;
        // A 1024 MB device leaves 1024 - 384 = 640 MB for applications. At 768 MB or less the
        // limit is half the memory, so 512 MB gives 256 and a small device never ends up with
        // nothing or a wrapped subtraction.
        memoryLimit_ = device > 2 * kSystemReservedMemory ? device - kSystemReservedMemory : device / 2;
    }
    return *memoryLimit_;
}

std::uint64_t SHProcessManager::applicationMemoryInUse() const
{
    std::uint64_t used = 0;
    // Daemons do not count, and an ended application stops counting before its exit is reported.
    for (const auto& [pid, process] : processes_)
        if (process->isApplicationProcess() && !process->hasExited())
            used += process->simulatedMemoryFootprint();
    return used;
}

std::uint64_t SHProcessManager::defaultApplicationFootprint()
{
    if (!defaultFootprint_) {
        const FNValue& screen = DQCopyDeviceDescription()["Screens"][0];
        const double scale = screen["Scale"].isNumber() ? screen["Scale"].doubleValue() : 1;
        // Width and height are multiplied by the scale once each, hence its square. A 400 by 800
        // screen at scale 2 has 1,280,000 pixels, which adds 5,120,000 bytes to the base
        // footprint.
        const double pixels = screen["Width"].doubleValue() * screen["Height"].doubleValue() * scale * scale;
        defaultFootprint_ = kApplicationBaseFootprint + (pixels > 0 ? std::uint64_t(pixels) * 4 : 0);
    }
    return *defaultFootprint_;
}

// Ends background applications until the rest fit the limit or no candidate is left; use may then
// still be above it, as foreground and launching applications are spared.
void SHProcessManager::reclaimMemory()
{
    const std::uint64_t limit = applicationMemoryLimit();
    std::uint64_t used = applicationMemoryInUse();
    if (used > limit) {
        // Lowest band first, and within a band the one the user saw longest ago.
        std::vector<std::tuple<int, std::uint64_t, std::shared_ptr<SHApplicationProcess>>> candidates;
        for (const auto& [pid, process] : processes_)
            if (const auto band = memoryBand(*process))
                candidates.emplace_back(*band, process->lastForegroundOrder(), process);
        // Compares only the band and the foreground order, never the process pointers. Equal
        // entries keep the order they were collected in.
        std::stable_sort(candidates.begin(), candidates.end(),
                  [](const auto& a, const auto& b) { return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b)); });
        for (const auto& [band, order, process] : candidates) {
            if (used <= limit)
                break;
            FNLog("Ending %@ (process %d) for memory: %llu MB in use of %llu MB", process->bundleIdentifier(), int(process->pid()),
                  static_cast<unsigned long long>(used / kMegabyte), static_cast<unsigned long long>(limit / kMegabyte));
            // Counted down by hand, with the minimum keeping the unsigned total from wrapping
            // below zero. With a limit of 640 MB and 700 in use, ending one application of 70
            // leaves 630 and the loop stops.
            used -= std::min(used, process->simulatedMemoryFootprint());
            FNAppendBounded(record_, FNFormat("memory %d band %d", process->pid(), band));
            exitProcess(process, std::make_shared<SHApplicationProcessExitContext>(
                                     SHApplicationProcessExitContext::kExitReasonKilledForMemory, 0));
        }
    }
    updateMemoryPressure();
}

void SHProcessManager::updateMemoryPressure()
{
    const std::uint64_t limit = applicationMemoryLimit();
    const std::uint64_t used = applicationMemoryInUse();
    // The two thresholds lie apart so that use hovering around one of them does not flip the
    // status. With a limit of 640 MB the warning starts above 576 and is lifted below 480; in
    // between, the last status stays. Multiplying both sides avoids the rounding of a division.
    if (!reportedPressure_ && used * 10 > limit * 9) {
        reportedPressure_ = true;
        KNMemoryPressureSource::setSimulatedStatus(kKNMemoryPressureWarn);
    } else if (reportedPressure_ && used * 4 < limit * 3) {
        reportedPressure_ = false;
        KNMemoryPressureSource::setSimulatedStatus(kKNMemoryPressureNormal);
    }
}

void SHProcessManager::notifyObservers(const std::function<void(SHProcessManagerObserver&)>& body)
{
    observers_.forEach([&](const std::shared_ptr<SHProcessManagerObserver>& observer) { body(*observer); });
}
