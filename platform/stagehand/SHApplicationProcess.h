#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHApplicationProcessObserver.h"
#include "stagehand/SHProcessState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GWAuditToken;
class SHApplicationProcessExitContext;
class SHProcessManager;
class SHWorkspace;

// Why the shell ends a process: 1 the user's kill, 2 a termination assertion, 4 thermal
// cool-down, 5 a forced quit (reset, lost mode, tear-down, uninstall), 6 reboot or power down,
// 7 a performance test, 9 logout. Only the user's kill and logout let the process finish what it
// is showing, so they wait for the workspace; the others end it at once.
std::string SHSApplicationTerminationReasonDescription(int reason);
bool SHSApplicationTerminationReasonIsGraceful(int reason);
// Groups of applications ended together: 1 those in the background, 2 all of them.
std::string SHSApplicationTerminationGroupDescription(int group);

// One process, from its launch to its exit, as the scene server runs it: an application's, or
// a daemon's (not an application process). Made on its own it counts as a launched, running
// application process; the process manager makes the ones it launches.
class SHApplicationProcess : public FNObject {
public:
    SHApplicationProcess(std::string bundleIdentifier, std::int32_t pid, FNValue environment = FNValue::dictionary(),
                         std::vector<std::string> arguments = {});

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    std::int32_t pid() const { return pid_; }
    // The environment it was launched with; a dictionary.
    const FNValue& environment() const { return environment_; }
    // The arguments it was launched with, after its name.
    const std::vector<std::string>& arguments() const { return arguments_; }
    bool isApplicationProcess() const { return applicationProcess_; }
    // What its messages are stamped with: its pid.
    std::shared_ptr<GWAuditToken> auditToken() const;
    // What the description says of a process at one moment, kept so that its text can be made
    // when it is read, even once the process is gone.
    struct KeptDescription {
        const std::string* className = nullptr;
        const void* address = nullptr;
        std::string bundleIdentifier;
        std::int32_t pid = 0;
        bool daemon = false;
        std::string text() const;
    };
    KeptDescription keptDescription() const;
    // Its connection to the scene server, made on first use.
    std::shared_ptr<SHWorkspace> workspace();

    std::shared_ptr<SHProcessState> state() const;
    void setState(std::shared_ptr<SHProcessState> state);
    bool isBeingDebugged() const { return beingDebugged_; }
    // Audio the process records or plays as the now-playing source, as the shell marks it, and
    // whether a wired accessory talks to it (the simulated hardware says so).
    bool isRecordingAudio() const { return recordingAudio_; }
    void setRecordingAudio(bool recording) { recordingAudio_ = recording; }
    bool isNowPlayingWithAudio() const { return nowPlayingWithAudio_; }
    void setNowPlayingWithAudio(bool playing) { nowPlayingWithAudio_ = playing; }
    bool isConnectedToWiredAccessory() const { return connectedToWiredAccessory_; }
    void setConnectedToWiredAccessory(bool connected) { connectedToWiredAccessory_ = connected; }
    void setBeingDebugged(bool debugged) { beingDebugged_ = debugged; }
    // Launched and not exited.
    bool isRunning() const;
    bool hasLaunched() const { return launched_; }
    // Its exit is known (it may not have been reported yet).
    bool hasExited() const { return exited_; }
    // Why it ended; nil while it runs.
    const std::shared_ptr<SHApplicationProcessExitContext>& exitContext() const { return exitContext_; }
    // Seconds of processor time used since its launch (any thread).
    double elapsedCPUTime() const;
    // Simulation control: from now on the process keeps this share of one processor (0 to 1) busy
    // while it runs, on the clock's time.
    void setSimulatedCPULoad(double load);

    // The memory it holds in the simulated system, in bytes (simulation control).
    std::uint64_t simulatedMemoryFootprint() const { return memoryFootprint_; }
    void setSimulatedMemoryFootprint(std::uint64_t bytes) { memoryFootprint_ = bytes; }
    // When it was last in the foreground, as an order among processes (0: never).
    std::uint64_t lastForegroundOrder() const { return lastForegroundOrder_; }

    // Whether its client side commits the scene updates it is sent.
    bool commitsSceneUpdates() const { return commitsSceneUpdates_; }

    // Observers are held weakly and told on the main queue.
    void addObserver(const std::shared_ptr<SHApplicationProcessObserver>& observer);
    void removeObserver(const std::shared_ptr<SHApplicationProcessObserver>& observer);

    // Ends the process through its process manager; the completion (main queue) gets YES once the
    // exit was reported, NO when the process was not running or has no manager.
    void killForReasonAndReportWithDescriptionCompletion(int reason, bool report, std::string description,
                                                         std::function<void(bool)> completion = {});

    std::string description() const override;

private:
    friend class SHProcessManager;
    friend class SHSceneManager;

    void _beginLaunch(const std::shared_ptr<SHProcessManager>& manager, bool commitsSceneUpdates);
    void _setDaemon(const std::shared_ptr<SHProcessManager>& manager);
    // Sets the state and tells the observers when it changed.
    void _changeState(std::shared_ptr<SHProcessState> state);
    void _notifyObservers(const std::function<void(SHApplicationProcessObserver&)>& body);

    const std::string bundleIdentifier_;
    const std::int32_t pid_;
    const FNValue environment_;
    const std::vector<std::string> arguments_;
    mutable std::mutex mutex_;
    std::shared_ptr<SHProcessState> state_;
    bool beingDebugged_ = false;
    bool recordingAudio_ = false;
    bool nowPlayingWithAudio_ = false;
    bool connectedToWiredAccessory_ = false;
    bool launched_ = true;
    bool exited_ = false;
    std::shared_ptr<SHApplicationProcessExitContext> exitContext_;
    bool commitsSceneUpdates_ = true;
    double cpuSeconds_ = 0;
    double cpuLoad_ = 0;
    double cpuLoadSince_ = 0;
    bool applicationProcess_ = true;
    std::uint64_t memoryFootprint_ = 0;
    std::uint64_t lastForegroundOrder_ = 0;
    std::shared_ptr<SHWorkspace> workspace_;
    FNWeakCollection<SHApplicationProcessObserver> observers_;
    std::weak_ptr<SHProcessManager> manager_;
};

// Why a process ended.
class SHApplicationProcessExitContext : public FNObject {
public:
    // Bits of exitReason, the one table every reader of an exit uses. A graceful exit (the process
    // ended by itself) and an exit on request are the two that never count as relaunchable.
    static constexpr std::uint32_t kExitReasonGraceful = 0x1;
    static constexpr std::uint32_t kExitReasonCrashed = 0x2;
    static constexpr std::uint32_t kExitReasonLaunchFailed = 0x4;
    static constexpr std::uint32_t kExitReasonKilledForMemory = 0x8;
    static constexpr std::uint32_t kExitReasonTerminated = 0x10;
    // Ended by the launch watchdog: the launch did not finish in its time.
    static constexpr std::uint32_t kExitReasonLaunchTimedOut = 0x20;

    SHApplicationProcessExitContext(std::uint32_t exitReason, std::int64_t terminationReason)
        : exitReason_(exitReason), terminationReason_(terminationReason)
    {
    }
    std::uint32_t exitReason() const { return exitReason_; }
    std::int64_t terminationReason() const { return terminationReason_; }

    std::string description() const override;

private:
    const std::uint32_t exitReason_;
    const std::int64_t terminationReason_;
};
