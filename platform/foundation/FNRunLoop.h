#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNRunLoopObserver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

class FNRunLoopItem;
class FNRunLoopSource;
class FNTimer;

inline const std::string kFNRunLoopDefaultMode = "kFNRunLoopDefaultMode";
// Not a mode to run in: items added here belong to every mode marked common (the default mode is).
inline const std::string kFNRunLoopCommonModes = "kFNRunLoopCommonModes";

enum class FNRunLoopRunResult { Finished, Stopped, TimedOut, HandledSource };

// Whether the calling thread is the process's initial thread, the one the main run loop belongs to.
bool FNIsMainThread();

// The event loop of one thread: it performs signalled sources, fires due timers and calls
// observers, in named modes, and sleeps in between. The main run loop belongs to the process's
// initial thread, whichever thread asks for it first; every other thread gets its own on first use
// of current(). A loop keeps its items until they are removed or invalidated; the items know their
// loops only weakly. A turn runs: before-timers observers, due timers (in fire-date order),
// before-sources observers, blocks, signalled sources (by order); then, when nothing was done,
// before-waiting observers, the wait and after-waiting observers.
// On a virtual clock the main loop never waits for time to pass: runInMode returns TimedOut as soon
// as nothing is due and nothing is signalled, so tests stay deterministic; run(), and the loops of
// other threads, wait for a wake-up instead of for time (FNRunLoopTesting::advanceTimeForTesting
// wakes every loop, so a background loop's timers and deadline follow the virtual clock).
class FNRunLoop : public FNObject {
public:
    FNRunLoop(const FNRunLoop&) = delete;
    ~FNRunLoop() override;

    static std::shared_ptr<FNRunLoop> current();
    static std::shared_ptr<FNRunLoop> main();

    // Runs the default mode until stop(): an empty loop waits for work rather than finishing, so the
    // main thread's run() lasts until the process is told to end. A stop() made while the loop
    // was not running makes the next run return at once.
    void run();
    // Runs one mode for at most the given seconds. Finished when the mode has no source and no
    // timer; HandledSource after the first performed source when asked to return then.
    FNRunLoopRunResult runInMode(const std::string& mode, double seconds, bool returnAfterSourceHandled = false);
    // Makes the innermost run of this loop return Stopped (any thread).
    void stop();
    // Ends the loop's current wait so it takes another turn (any thread).
    void wakeUp();
    // The mode of the innermost run, empty when the loop is not running.
    std::string currentMode() const;

    void addCommonMode(const std::string& mode);
    bool isCommonMode(const std::string& mode) const;

    // Runs the block once, on this loop's thread, the next time it turns in one of the modes
    // (kFNRunLoopCommonModes stands for all common modes). Wakes the loop.
    void performBlock(const std::vector<std::string>& modes, std::function<void()> block);

    // Adding and removing are thread-safe and wake the loop; an item added twice is there once.
    void addSourceForMode(const std::shared_ptr<FNRunLoopSource>& source, const std::string& mode);
    void removeSourceForMode(const std::shared_ptr<FNRunLoopSource>& source, const std::string& mode);
    bool containsSourceForMode(const std::shared_ptr<FNRunLoopSource>& source, const std::string& mode) const;
    void addTimerForMode(const std::shared_ptr<FNTimer>& timer, const std::string& mode);
    void removeTimerForMode(const std::shared_ptr<FNTimer>& timer, const std::string& mode);
    bool containsTimerForMode(const std::shared_ptr<FNTimer>& timer, const std::string& mode) const;
    void addObserverForMode(const std::shared_ptr<FNRunLoopObserver>& observer, const std::string& mode);
    void removeObserverForMode(const std::shared_ptr<FNRunLoopObserver>& observer, const std::string& mode);
    bool containsObserverForMode(const std::shared_ptr<FNRunLoopObserver>& observer, const std::string& mode) const;

    // The earliest fire date (uptime) of the valid timers in the mode, not counting one firing now.
    std::optional<double> nextTimerFireDateForMode(const std::string& mode) const;

    // Every thread's loop takes another turn (a virtual clock moved).
    static void wakeUpEveryRunLoopForTesting();

private:
    friend class FNRunLoopItem;
    friend class FNRunLoopTesting;

    enum class Waiting { UntilDeadline, UntilStopped, IdleForTesting };
    struct ModeItems {
        std::vector<std::shared_ptr<FNRunLoopSource>> sources;
        std::vector<std::shared_ptr<FNTimer>> timers;
        std::vector<std::shared_ptr<FNRunLoopObserver>> observers;
    };
    // The lists a mode runs: its own, and the common ones when it is a common mode (either may be
    // missing). Valid while the lock is held and no mode is added.
    struct ModeLists {
        const ModeItems* own = nullptr;
        const ModeItems* common = nullptr;
    };
    struct PendingBlock {
        std::vector<std::string> modes;
        std::function<void()> block;
    };

    explicit FNRunLoop(pid_t threadID);
    static std::shared_ptr<FNRunLoop> make(pid_t threadID);

    FNRunLoopRunResult runLoop(const std::string& mode, double seconds, bool returnAfterSourceHandled, Waiting waiting);
    void requireOwnThread(const char* operation) const;
    ModeLists listsOfModeLocked(const std::string& mode) const;
    void forgetListsOfModeLocked() { resolvedListsValid_ = false; }
    void recountObservedActivitiesLocked();
    bool isEmptyMode(const std::string& mode) const;
    bool blockRunsInMode(const PendingBlock& block, const std::string& mode) const;
    void observe(const std::string& mode, FNRunLoopActivity activity);
    bool fireDueTimers(const std::string& mode);
    bool runBlocks(const std::string& mode);
    bool performSources(const std::string& mode);
    // Waits as the policy and the clock allow; false when the loop must not wait but time out.
    bool wait(const std::string& mode, double deadline, Waiting waiting);
    std::optional<double> nextTimerFireDateLocked(const std::string& mode) const;
    bool consumeStop();

    template <typename Item> using ItemList = std::vector<std::shared_ptr<Item>> ModeItems::*;
    template <typename Item>
    void addItemForMode(const std::shared_ptr<Item>& item, const std::string& mode, ItemList<Item> list, bool onlyOne);
    template <typename Item>
    void removeItemForMode(const std::shared_ptr<Item>& item, const std::string& mode, ItemList<Item> list);
    template <typename Item>
    bool containsItemForMode(const std::shared_ptr<Item>& item, const std::string& mode, ItemList<Item> list) const;
    // Called by an item when it is invalidated.
    void removeItemEverywhere(const FNRunLoopItem* item);

    // FNRunLoopTesting.
    bool hasPendingWakeUpForTesting() const;
    void waitForWakeUpForTesting();
    void resetForTesting();

    const pid_t threadID_;
    mutable std::mutex mutex_;
    std::condition_variable wakeCondition_;
    bool wakeUpPending_ = false;
    bool stopRequested_ = false;
    // The modes of the runs in progress, innermost last; each run's mode outlives the run.
    std::vector<const std::string*> runningModes_;
    std::set<std::string> commonModes_;
    std::map<std::string, ModeItems, std::less<>> modes_;
    // The lists of the mode last looked up: a turn looks them up several times, and finding a mode
    // by its name each time showed in profiles. Forgotten when a mode is added or made common.
    mutable std::string resolvedMode_;
    mutable ModeLists resolvedLists_;
    mutable bool resolvedListsValid_ = false;
    // The activities some listed observer, in any mode, asks for: a turn asks for six, and most have
    // no observer at all, so those are told apart without the lock.
    std::atomic<unsigned> observedActivities_{0};
    std::deque<PendingBlock> blocks_;
};
