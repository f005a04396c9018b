#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHProcessManagerObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class GWAuditToken;
class SHApplicationProcess;
class SHApplicationProcessExitContext;
class FNCancellable;

// Who a running process is, as services on any thread may ask.
struct SHProcessIdentity {
    std::string bundleIdentifier;
    bool isApplicationProcess = false;
    std::shared_ptr<GWAuditToken> auditToken;
};

// How a simulated application behaves when launched.
enum class SHSimulatedLaunchBehavior {
    Normal,
    FailLaunch, // exits during its launch
    Hang, // never finishes launching
    HangScenes, // launches but never commits a scene update
    ExitVoluntarilyOnce, // the next launch ends by itself before it finishes; later ones are normal
};

// The scene server's application processes: it launches them (after a configurable delay, on the
// virtual clock when one is installed), tells observers of their life, and reports each exit once.
// It also stands in for the system's memory: every application process holds its footprint of
// the memory the device leaves to applications, and a launch that would need more ends
// applications in the background for memory (exit reason 0x8), lowest band first: those that
// merely wait, then those at work the user hears or plugged in (audio, an accessory), the one
// seen longest ago first within a band. The front application, launches under way and processes
// being debugged are never ended. Crossing into the top tenth of the limit reports memory
// pressure to the memory-status sources; falling under three quarters of it reports it normal.
// Every callback reaches the main queue on a later turn than the call that caused it. Tests steer
// the simulated processes (failing, hanging, crashing, debugged) and read what was done to them.
// Main thread only.
class SHProcessManager : public FNObject {
public:
    using LaunchCompletion = std::function<void(std::shared_ptr<SHApplicationProcess> process, bool success)>;

    static std::shared_ptr<SHProcessManager> sharedInstance();

    void addObserver(const std::shared_ptr<SHProcessManagerObserver>& observer);
    void removeObserver(const std::shared_ptr<SHProcessManagerObserver>& observer);

    // The processes launched and not yet removed, by pid (so in launch order).
    std::shared_ptr<SHApplicationProcess> processForPID(std::int32_t pid) const;
    std::vector<std::shared_ptr<SHApplicationProcess>> applicationProcessesForBundleIdentifier(const std::string& bundleIdentifier) const;
    std::vector<std::shared_ptr<SHApplicationProcess>> allApplicationProcesses() const;
    // Any thread: the process of the pid from its registration until its end is known.
    std::optional<SHProcessIdentity> identityForPID(std::int32_t pid) const;
    // Any thread: the running process a message's token stands for, only when the token is the
    // whole token of that process (a stale, forged or reused-pid token is nobody).
    std::optional<SHProcessIdentity> identityForAuditToken(const std::shared_ptr<GWAuditToken>& token) const;

    // Makes a process with a new pid at once and returns it; then, on the main queue, observers
    // hear didAddProcess and the process's observers willLaunch; after the launch delay it runs in
    // the background (state change, didLaunch) and the completion gets YES. A launch that fails,
    // or a process that ends before it finished launching, gives the completion NO after the exit
    // was reported. An identifier that is no bundle identifier is refused (NO, no process).
    std::shared_ptr<SHApplicationProcess> launchApplicationProcessForBundleIdentifier(const std::string& bundleIdentifier,
                                                                                      FNValue environment,
                                                                                      LaunchCompletion completion);
    // The same, with the arguments the process is started with, the launch's watchdog scale
    // factor (the watchdog's time-out is kLaunchWatchdogTimeout times it; 1 when not positive)
    // and the seconds the application adds to it (none when not positive).
    std::shared_ptr<SHApplicationProcess> launchApplicationProcessForBundleIdentifier(const std::string& bundleIdentifier,
                                                                                      FNValue environment,
                                                                                      std::vector<std::string> arguments,
                                                                                      LaunchCompletion completion,
                                                                                      double watchdogScaleFactor = 1,
                                                                                      double watchdogExtension = 0);
    // The launch watchdog: a launch not finished this many seconds (times its scale factor, plus its extension) after
    // it began is ended with kExitReasonLaunchTimedOut, so whatever waits for it hears the launch
    // failed; a process being debugged is left to launch.
    static constexpr double kLaunchWatchdogTimeout = 20;

    // A daemon process: running at once, not an application process (left out of the
    // application queries above); observers hear didAddProcess on the main queue.
    std::shared_ptr<SHApplicationProcess> startDaemonProcessForBundleIdentifier(const std::string& bundleIdentifier);

    // Simulation control.
    // What the processes of the bundle identifier started later are entitled to (a dictionary),
    // entered in the entitlements registry for their pid while they run.
    void setEntitlementsForBundleIdentifier(const std::string& bundleIdentifier, FNValue entitlements);
    double launchDelay() const { return launchDelay_; }
    void setLaunchDelay(double seconds) { launchDelay_ = seconds < 0 ? 0 : seconds; }
    // How long an ending process takes before its exit is reported (0: the next main-queue turn).
    void setExitDelay(double seconds) { exitDelay_ = seconds < 0 ? 0 : seconds; }
    void setLaunchBehaviorForBundleIdentifier(const std::string& bundleIdentifier, SHSimulatedLaunchBehavior behavior);
    SHSimulatedLaunchBehavior launchBehaviorForBundleIdentifier(const std::string& bundleIdentifier) const;
    void simulateCrashOfProcess(const std::shared_ptr<SHApplicationProcess>& process);
    void simulateExitOfProcess(const std::shared_ptr<SHApplicationProcess>& process, std::uint32_t exitReason);
    void setProcessBeingDebugged(const std::shared_ptr<SHApplicationProcess>& process, bool debugged);
    // The memory the device leaves to its applications, in bytes: the device description's
    // Hardware "Memory" (megabytes, 1024 when absent) less what the system keeps for itself.
    std::uint64_t applicationMemoryLimit();
    void setApplicationMemoryLimit(std::uint64_t bytes) { memoryLimit_ = bytes; }
    // What the running application processes hold now, in bytes.
    std::uint64_t applicationMemoryInUse() const;
    // What a process launched later holds: a base and its window's pixels, unless told otherwise.
    std::uint64_t defaultApplicationFootprint();
    void setDefaultApplicationFootprint(std::uint64_t bytes) { defaultFootprint_ = bytes; }
    // What was asked of the processes, one line each ("launch <id> <pid>", "daemon <id> <pid>", "kill <pid> reason <r>
    // report <0|1> <description>", "crash <pid>", "exit <pid> <bits>", "debug <pid> <0|1>").
    const std::vector<std::string>& recordForTesting() const { return record_; }

    // The process's kill.
    void _killProcess(const std::shared_ptr<SHApplicationProcess>& process, int reason, bool report,
                      std::string description, std::function<void(bool)> completion);

private:
    std::shared_ptr<SHProcessManager> sharedManager();
    // Enters the process, its entitlements and its record line.
    void registerProcess(const std::shared_ptr<SHApplicationProcess>& process, const char* verb);
    void startLaunch(const std::shared_ptr<SHApplicationProcess>& process, SHSimulatedLaunchBehavior behavior);
    void finishLaunch(const std::shared_ptr<SHApplicationProcess>& process);
    void launchWatchdogFired(const std::shared_ptr<SHApplicationProcess>& process, double timeout);
    // Marks the process exited now and reports it on the main queue; NO when it had already ended
    // or is not one of ours. The completion runs after the report.
    bool exitProcess(const std::shared_ptr<SHApplicationProcess>& process,
                     std::shared_ptr<SHApplicationProcessExitContext> context, std::function<void()> completion = {});
    void reportExit(const std::shared_ptr<SHApplicationProcess>& process,
                    const std::shared_ptr<SHApplicationProcessExitContext>& context);
    void notifyObservers(const std::function<void(SHProcessManagerObserver&)>& body);
    // Ends background applications, lowest band first, until what runs fits the limit.
    void reclaimMemory();
    // Reports pressure to the memory-status sources when the use crossed a threshold.
    void updateMemoryPressure();

    std::map<std::int32_t, std::shared_ptr<SHApplicationProcess>> processes_;
    mutable std::mutex identitiesMutex_;
    std::map<std::int32_t, SHProcessIdentity> identities_;
    std::map<std::int32_t, LaunchCompletion> launches_; // not yet finished launching
    std::map<std::int32_t, std::shared_ptr<FNCancellable>> launchWatchdogs_;
    std::map<std::string, SHSimulatedLaunchBehavior> behaviors_;
    std::map<std::string, FNValue> entitlements_;
    FNWeakCollection<SHProcessManagerObserver> observers_;
    double launchDelay_ = 0;
    double exitDelay_ = 0;
    std::int32_t nextPID_ = 1001;
    std::optional<std::uint64_t> memoryLimit_;
    std::optional<std::uint64_t> defaultFootprint_;
    bool reportedPressure_ = false;
    std::vector<std::string> record_;
};
