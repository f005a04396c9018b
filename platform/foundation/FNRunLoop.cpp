/*
 * Runs a thread's event loop: each turn fires due timers, runs queued blocks and performs
 * signalled sources, telling observers at each stage, then sleeps until a wake-up, a stop, the
 * next timer or the deadline. Items are kept per mode, and those under kFNRunLoopCommonModes join
 * in when the running mode is a common one. Other threads may add items, queue blocks, wake or
 * stop the loop under mutex_, but only its own thread may run it. The lock is released before an
 * item or block is called, so the call may change the loop or run it nested. Wake-ups and stops
 * are kept as flags too, so one that comes before the sleep is not lost.
 */
#include "foundation/FNRunLoop.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNInPlaceVector.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNRunLoopSource.h"
#include "foundation/FNTimer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <pthread.h>
#include <stdexcept>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

// Longer real waits are taken in pieces, so a huge timeout never overflows the wait.
constexpr double kLongestWait = 3600.0;
// As a deadline it is never reached, and in a std::min it gives way to any finite time.
constexpr double kForever = std::numeric_limits<double>::infinity();

double uptimeNow()
{
    return FNClock::current().uptime();
}

// Allocated once and never destroyed, so threads still running while the process's statics are
// torn down find a live mutex.
std::mutex& loopRegistryMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// Touched only with loopRegistryMutex held. The weak pointers keep no loop alive; make() clears
// out the expired ones.
std::vector<std::weak_ptr<FNRunLoop>>& loopRegistry()
{
    static auto* loops = new std::vector<std::weak_ptr<FNRunLoop>>;
    return *loops;
}

template <typename Item> void addOnce(std::vector<std::shared_ptr<Item>>& items, const std::shared_ptr<Item>& item)
{
    if (std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
}

// Compares addresses only and never follows the pointer. The count tells the caller whether
// anything derived from the list needs working out again.
template <typename Item> std::size_t removeItem(std::vector<std::shared_ptr<Item>>& items, const FNRunLoopItem* item)
{
    return std::erase_if(items, [item](const std::shared_ptr<Item>& each) { return each.get() == item; });
}

template <typename Item> bool containsItem(const std::vector<std::shared_ptr<Item>>& items, const FNRunLoopItem* item)
{
    return std::any_of(items.begin(), items.end(), [item](const auto& each) { return each.get() == item; });
}

// The items one step of a turn gathers: most steps gather none or one, and a heap block for each
// showed in profiles.
template <typename Item> using GatheredItems = FNInPlaceVector<std::shared_ptr<Item>, 16>;

// The valid items of one kind that run in a mode and that the filter keeps: its own, then the
// common ones it lacks (lock held). A mode's list holds each item once, so only the common ones
// are checked against the own. The run loop turns several times a frame, and copying every item
// only to drop most of them again showed in profiles. The filter asks the same of an item
// whichever list holds it, so the common ones are still checked against the own ones kept.
template <typename Lists, typename List, typename Items, typename Keep>
void gatherValidItems(const Lists& lists, List list, Items& items, Keep keep)
{
    const auto kept = [&keep](const auto& item) { return item->isValid() && keep(item); };
    if (lists.own)
        for (const auto& item : lists.own->*list)
            if (kept(item))
                items.push_back(item);
    // The own items end here, fixed before common ones are appended. With own {A, B} and common
    // {B, C} it is 2: B is found among the first two and skipped, C is added, giving A, B, C.
    const auto owned = static_cast<std::ptrdiff_t>(items.size());
    if (lists.common)
        for (const auto& item : lists.common->*list)
            if (kept(item) && std::find(items.begin(), items.begin() + owned, item) == items.begin() + owned)
                items.push_back(item);
}

// Calls the body with each valid item of the kind that runs in the mode; an item both the mode's
// own and common comes twice (lock held).
template <typename Lists, typename List, typename Body> void forEachValidItem(const Lists& lists, List list, Body body)
{
    for (const auto* items : {lists.own, lists.common})
        if (items)
            for (const auto& item : items->*list)
                if (item->isValid())
                    body(item);
}

// Whether any valid item of the kind runs in the mode, without gathering them (lock held).
template <typename Lists, typename List> bool hasValidItemInMode(const Lists& lists, List list)
{
    const auto anyValid = [list](const auto* items) {
        return items && std::any_of((items->*list).begin(), (items->*list).end(),
                                    [](const auto& item) { return item->isValid(); });
    };
    return anyValid(lists.own) || anyValid(lists.common);
}

// What one test left in the main run loop and queue never reaches the next.
const FNProcessStateReset kResetMainRunLoop([] { FNRunLoopTesting::resetForTesting(); }, FNProcessState::Order::Late);

// The thread and process ids are asked for hundreds of times a frame and each asking was a system
// call: they are read once, and again in a forked child. Plain values only: nothing here may need
// destroying at a thread's exit.
std::atomic<pid_t> knownProcessID{0};
thread_local pid_t knownThreadID = 0;

// Runs in the child on the thread that called fork, the only one the child has, so clearing that
// thread's cached id is enough.
void forgetIDsInForkedChild()
{
    knownProcessID.store(0, std::memory_order_relaxed);
    knownThreadID = 0;
}

void forgetIDsOnFork()
{
    // The static's initialiser runs once however many threads get here, so the handler is not
    // registered again for each thread that asks for its id.
    [[maybe_unused]] static const bool registered = pthread_atfork(nullptr, nullptr, forgetIDsInForkedChild) == 0;
}

// Zero means not yet read. Threads racing through the first call store the same value, so relaxed
// ordering is enough. The fork handler goes in before the id is cached, so no fork finds a cached
// id without it.
pid_t currentProcessID()
{
    pid_t pid = knownProcessID.load(std::memory_order_relaxed);
    if (pid == 0) {
        forgetIDsOnFork();
        pid = getpid();
        knownProcessID.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

pid_t currentThreadID()
{
    if (knownThreadID == 0) {
        forgetIDsOnFork();
        knownThreadID = gettid();
    }
    return knownThreadID;
}

} // namespace

// On Linux the main thread's id equals the process id. In a forked child the forking thread
// becomes the main one, which holds here because both cached ids are cleared.
bool FNIsMainThread()
{
    return currentThreadID() == currentProcessID();
}

FNRunLoop::FNRunLoop(pid_t threadID) : threadID_(threadID), commonModes_{kFNRunLoopDefaultMode} {}

FNRunLoop::~FNRunLoop() = default;

// Registers the loop so wakeUpEveryRunLoopForTesting can reach it. Dropping expired entries on
// each call keeps the registry from growing as threads come and go.
std::shared_ptr<FNRunLoop> FNRunLoop::make(pid_t threadID)
{
    std::shared_ptr<FNRunLoop> loop(new FNRunLoop(threadID));
    std::lock_guard lock(loopRegistryMutex());
    std::erase_if(loopRegistry(), [](const std::weak_ptr<FNRunLoop>& each) { return each.expired(); });
    loopRegistry().push_back(loop);
    return loop;
}

std::shared_ptr<FNRunLoop> FNRunLoop::main()
{
    // Made with the process id, which is the main thread's id, so the first call may come from any
    // thread.
    static auto* loop = new std::shared_ptr<FNRunLoop>(make(getpid())); // lives as long as the process
    return *loop;
}

std::shared_ptr<FNRunLoop> FNRunLoop::current()
{
    if (FNIsMainThread())
        return main();
    // The thread's own reference goes when the thread ends; the loop lives on only if someone else
    // still holds it.
    thread_local std::shared_ptr<FNRunLoop> loop;
    if (!loop)
        loop = make(currentThreadID());
    return loop;
}

void FNRunLoop::requireOwnThread(const char* operation) const
{
    if (currentThreadID() != threadID_)
        throw std::logic_error(FNFormat("FNRunLoop: %s must be called on the run loop's own thread", operation));
}

// Has no deadline and does not finish when the mode is empty, so it returns only on a stop; an
// exception from a block or item also ends it.
void FNRunLoop::run()
{
    runLoop(kFNRunLoopDefaultMode, kForever, false, Waiting::UntilStopped);
}

FNRunLoopRunResult FNRunLoop::runInMode(const std::string& mode, double seconds, bool returnAfterSourceHandled)
{
    return runLoop(mode, seconds, returnAfterSourceHandled, Waiting::UntilDeadline);
}

// One turn goes: timers, blocks, sources, blocks again if a source ran, then the reasons to
// return, then the wait. The order of those checks decides the result when several hold at once.
FNRunLoopRunResult FNRunLoop::runLoop(const std::string& mode, double seconds, bool returnAfterSourceHandled,
                                      Waiting waiting)
{
    requireOwnThread("running");
    // The common modes are a name to file items under, not a mode to run in: running there would
    // miss the items added to each real mode.
    if (mode.empty() || mode == kFNRunLoopCommonModes)
        throw std::invalid_argument("FNRunLoop: cannot run in the mode \"" + mode + "\"");
    const bool finishesWhenEmpty = waiting == Waiting::UntilDeadline;
    // Returns before any observer is told and before a stop is looked at, so a pending stop stays
    // for a later run.
    if (finishesWhenEmpty && isEmptyMode(mode))
        return FNRunLoopRunResult::Finished;
    // A negative time counts as zero: runInMode(mode, -1) at uptime 100 gets the deadline 100 and
    // still does one full turn, because the deadline is checked after the work.
    const double deadline = waiting == Waiting::UntilDeadline ? uptimeNow() + std::max(0.0, seconds) : kForever;

    // Keeps runningModes_ a stack, so a nested run restores the outer mode when it ends, by return
    // or by exception. It stores the address of the caller's string, which outlives the scope.
    struct ModeScope {
        FNRunLoop& loop;
        ModeScope(FNRunLoop& runLoop, const std::string& mode) : loop(runLoop)
        {
            std::lock_guard lock(loop.mutex_);
            loop.runningModes_.push_back(&mode);
        }
        ~ModeScope()
        {
            std::lock_guard lock(loop.mutex_);
            loop.runningModes_.pop_back();
        }
    } scope(*this, mode);

    observe(mode, FNRunLoopEntry);
    FNRunLoopRunResult result;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // Cleared at the start of the turn and not just before the wait: a block queued by
            // another thread after runBlocks has looked sets the flag again, and the wait then
            // returns at once instead of sleeping on it.
            wakeUpPending_ = false; // whatever wakes the loop from here on is seen by the wait
        }
        observe(mode, FNRunLoopBeforeTimers);
        bool didWork = fireDueTimers(mode);
        observe(mode, FNRunLoopBeforeSources);
        didWork |= runBlocks(mode);
        const bool handledSource = performSources(mode);
        if (handledSource) {
            didWork = true;
            // Blocks queued by a source's perform run in this turn, even when the run is about to
            // return for having handled a source.
            runBlocks(mode);
        }
        // Comes before the stop check: if the source called stop(), this run returns HandledSource
        // and the stop remains for a later one.
        if (handledSource && returnAfterSourceHandled) {
            result = FNRunLoopRunResult::HandledSource;
            break;
        }
        // An idle run for testing leaves the stop request in place for the run it was meant for.
        if (waiting != Waiting::IdleForTesting && consumeStop()) {
            result = FNRunLoopRunResult::Stopped;
            break;
        }
        if (finishesWhenEmpty && isEmptyMode(mode)) {
            result = FNRunLoopRunResult::Finished;
            break;
        }
        // Checked even after work was done, so a mode that always finds more to do still ends at
        // its deadline.
        if (uptimeNow() >= deadline) {
            result = FNRunLoopRunResult::TimedOut;
            break;
        }
        if (didWork)
            continue; // look again before sleeping: the work may have made more
        observe(mode, FNRunLoopBeforeWaiting);
        // False means this kind of run must not sleep: an idle test run, or a timed run of the
        // main loop under virtual time.
        if (!wait(mode, deadline, waiting)) {
            result = FNRunLoopRunResult::TimedOut;
            break;
        }
        observe(mode, FNRunLoopAfterWaiting);
    }
    // Reached by each way of breaking out of the loop, but not when an exception leaves it; then
    // only the mode is popped.
    observe(mode, FNRunLoopExit);
    return result;
}

// Returns true when the loop should take another turn, whether or not anything happened, and false
// when it should give up. Pending wake-ups are checked first, so even an idle test run goes on
// while there is something to look at.
bool FNRunLoop::wait(const std::string& mode, double deadline, Waiting waiting)
{
    std::unique_lock lock(mutex_);
    if (wakeUpPending_)
        return true;
    if (waiting == Waiting::IdleForTesting)
        return false;
    if (stopRequested_)
        return true;
    const auto woken = [this] { return wakeUpPending_ || stopRequested_; };
    if (FNClock::current().isVirtual()) {
        // Virtual time passes only when a test advances it; the main thread is the test's, so its
        // loop gives up instead of waiting, while other threads' loops wait to be woken.
        if (threadID_ == currentProcessID() && waiting == Waiting::UntilDeadline)
            return false;
        // Has no timeout, so a timer that comes due as virtual time advances is noticed only once
        // the loop is woken or stopped.
        wakeCondition_.wait(lock, woken);
        return true;
    }
    const double until = std::min(deadline, nextTimerFireDateLocked(mode).value_or(kForever));
    // With uptime 100, deadline 10000 and a timer at 105 the wait is 5 seconds; without the timer
    // it is 3600, not 9900, and the next turn waits again. A timer already due gives zero or less,
    // and the wait is skipped.
    const double timeout = std::min(until - uptimeNow(), kLongestWait);
    if (timeout > 0)
        wakeCondition_.wait_for(lock, std::chrono::duration<double>(timeout), woken);
    return true;
}

// Takes the request as it reads it, so one stop ends one run: with nested runs, the innermost that
// gets to this check. Several stops before that count as one.
bool FNRunLoop::consumeStop()
{
    std::lock_guard lock(mutex_);
    return std::exchange(stopRequested_, false);
}

// The flag stays set if no run is under way and then ends a later one. It changes under the lock,
// so it cannot slip in between the waiter's check and its sleep.
void FNRunLoop::stop()
{
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    wakeCondition_.notify_all();
}

void FNRunLoop::wakeUp()
{
    std::lock_guard lock(mutex_);
    wakeUpPending_ = true;
    // All waiters, not one: waitForWakeUpForTesting sleeps on the same condition and could
    // otherwise take the notification meant for the loop.
    wakeCondition_.notify_all();
}

// The innermost mode when runs are nested, or an empty string when none runs. It is copied under
// the lock because the stack points at strings owned by the runs.
std::string FNRunLoop::currentMode() const
{
    std::lock_guard lock(mutex_);
    return runningModes_.empty() ? std::string() : *runningModes_.back();
}

void FNRunLoop::addCommonMode(const std::string& mode)
{
    if (mode.empty() || mode == kFNRunLoopCommonModes)
        throw std::invalid_argument("FNRunLoop: \"" + mode + "\" cannot be a common mode");
    std::lock_guard lock(mutex_);
    commonModes_.insert(mode);
    // The remembered lists may say that this mode has no common items, which has just stopped
    // being true.
    forgetListsOfModeLocked();
    // Sets the flag directly because wakeUp() takes the lock held here. A loop asleep in this mode
    // must look again, since common timers and sources now concern it.
    wakeUpPending_ = true;
    wakeCondition_.notify_all();
}

bool FNRunLoop::isCommonMode(const std::string& mode) const
{
    std::lock_guard lock(mutex_);
    return commonModes_.count(mode) > 0;
}

void FNRunLoop::performBlock(const std::vector<std::string>& modes, std::function<void()> block)
{
    if (!block || modes.empty())
        throw std::invalid_argument("FNRunLoop: performBlock needs a block and at least one mode");
    {
        std::lock_guard lock(mutex_);
        // Added and unlocked before the wake-up, so a loop that wakes finds the block, and
        // wakeUp() can take the lock.
        blocks_.push_back({modes, std::move(block)});
    }
    wakeUp();
}

// Needs the lock held. A block queued for the common modes runs in whichever mode is common at the
// time of asking, so addCommonMode also affects blocks already waiting.
bool FNRunLoop::blockRunsInMode(const PendingBlock& block, const std::string& mode) const
{
    const bool common = commonModes_.count(mode) > 0;
    return std::any_of(block.modes.begin(), block.modes.end(), [&](const std::string& each) {
        return each == mode || (common && each == kFNRunLoopCommonModes);
    });
}

// Observers do not count: a mode with nothing else is empty, and a timed run of it finishes. An
// unsignalled source or a timer far from due does keep it going.
bool FNRunLoop::isEmptyMode(const std::string& mode) const
{
    std::lock_guard lock(mutex_);
    const ModeLists lists = listsOfModeLocked(mode);
    if (hasValidItemInMode(lists, &ModeItems::sources) || hasValidItemInMode(lists, &ModeItems::timers))
        return false;
    return std::none_of(blocks_.begin(), blocks_.end(),
                        [&](const PendingBlock& block) { return blockRunsInMode(block, mode); });
}

// Remembers the last mode asked for, so even this const method writes and needs the lock. The
// pointers lead into nodes of modes_, a std::map, which stay put as others are added; only a new
// entry, a change of common modes or a reset makes them stale. Missing lists are remembered as
// null, which is why a new entry matters.
FNRunLoop::ModeLists FNRunLoop::listsOfModeLocked(const std::string& mode) const
{
    if (resolvedListsValid_ && resolvedMode_ == mode)
        return resolvedLists_;
    ModeLists lists;
    if (auto own = modes_.find(mode); own != modes_.end())
        lists.own = &own->second;
    if (commonModes_.count(mode) > 0)
        if (auto common = modes_.find(kFNRunLoopCommonModes); common != modes_.end())
            lists.common = &common->second;
    resolvedMode_ = mode;
    resolvedLists_ = lists;
    resolvedListsValid_ = true;
    return lists;
}

// Needs the lock held. Bits merged from several observers cannot be taken back one observer at a
// time, so a removal works out the whole set again.
void FNRunLoop::recountObservedActivitiesLocked()
{
    unsigned activities = 0;
    for (const auto& [mode, items] : modes_)
        for (const std::shared_ptr<FNRunLoopObserver>& observer : items.observers)
            activities |= observer->activities();
    observedActivities_.store(activities, std::memory_order_release);
}

void FNRunLoop::observe(const std::string& mode, FNRunLoopActivity activity)
{
    // Skips the lock when no observer in any mode asks for the activity. A set bit may belong to
    // another mode, so the gathering below can still come up empty.
    if ((observedActivities_.load(std::memory_order_acquire) & activity) == 0)
        return;
    // Most activities concern few observers: those not asking for this one are never copied.
    GatheredItems<FNRunLoopObserver> observers;
    {
        std::lock_guard lock(mutex_);
        gatherValidItems(listsOfModeLocked(mode), &ModeItems::observers, observers,
                         [activity](const auto& observer) { return (observer->activities() & activity) != 0; });
    }
    if (observers.empty())
        return;
    std::sort(observers.begin(), observers.end(), [](const auto& a, const auto& b) {
        return a->order() != b->order() ? a->order() < b->order() : a->sequence() < b->sequence();
    });
    // An observer called earlier in this loop may have removed or invalidated a later one, so each
    // is asked about again. The gathered references keep them alive meanwhile.
    for (const std::shared_ptr<FNRunLoopObserver>& observer : observers)
        if (observer->isValid() && containsObserverForMode(observer, mode))
            observer->observe(activity);
}

bool FNRunLoop::fireDueTimers(const std::string& mode)
{
    // Read once for the whole pass: with now at 10.0, a timer due at 10.1 waits for the next turn
    // even if an earlier block takes a second, so a slow block cannot keep the pass going.
    const double now = uptimeNow();
    GatheredItems<FNTimer> timers;
    {
        std::lock_guard lock(mutex_);
        // A timer still firing is left out, so a nested run started from its block does not fire
        // it again.
        gatherValidItems(listsOfModeLocked(mode), &ModeItems::timers, timers,
                         [now](const auto& timer) { return !timer->isFiring() && timer->fireDate() <= now; });
    }
    std::sort(timers.begin(), timers.end(), [](const auto& a, const auto& b) {
        return a->fireDate() != b->fireDate() ? a->fireDate() < b->fireDate() : a->sequence() < b->sequence();
    });
    bool fired = false;
    for (const std::shared_ptr<FNTimer>& timer : timers) {
        // An earlier timer's block may have moved, removed or invalidated this one; before the
        // first, nothing has run since they were gathered.
        if (!timer->isValid() || timer->isFiring() || timer->fireDate() > now ||
            (fired && !containsTimerForMode(timer, mode)))
            continue;
        timer->fireFromRunLoop(now);
        fired = true;
    }
    return fired;
}

// Takes the due blocks out of the queue before running any, so a block queued by one of them waits
// for a later call and cannot keep this one from ending. Blocks for other modes keep their places.
bool FNRunLoop::runBlocks(const std::string& mode)
{
    // A vector, not a deque: most turns find no block, and an empty deque is not free to make.
    std::vector<PendingBlock> due;
    {
        std::lock_guard lock(mutex_);
        for (auto block = blocks_.begin(); block != blocks_.end();) {
            if (blockRunsInMode(*block, mode)) {
                due.push_back(std::move(*block));
                block = blocks_.erase(block);
            } else {
                ++block;
            }
        }
    }
    for (std::size_t next = 0; next < due.size();) {
        // Counted as taken before it runs, so a block that throws is not queued again: of A, B, C
        // with B throwing, next is 2 and only C goes back. Moving it out also frees its captures
        // as soon as it is done.
        std::function<void()> block = std::move(due[next++].block);
        try {
            block();
        } catch (...) {
            // The blocks after the one that threw stay queued, ahead of newer ones.
            std::lock_guard lock(mutex_);
            blocks_.insert(blocks_.begin(), std::make_move_iterator(due.begin() + static_cast<std::ptrdiff_t>(next)),
                           std::make_move_iterator(due.end()));
            // If the exception is caught inside an enclosing run, that run must not go to sleep on
            // the blocks put back.
            wakeUpPending_ = true;
            throw;
        }
    }
    // The vector keeps its size though its blocks were moved out, so this still says whether any
    // ran.
    return !due.empty();
}

bool FNRunLoop::performSources(const std::string& mode)
{
    GatheredItems<FNRunLoopSource> sources;
    {
        std::lock_guard lock(mutex_);
        gatherValidItems(listsOfModeLocked(mode), &ModeItems::sources, sources,
                         [](const auto& source) { return source->isSignalled(); });
    }
    std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
        return a->order() != b->order() ? a->order() < b->order() : a->sequence() < b->sequence();
    });
    // An earlier source's perform may have removed this one; before the first, nothing has run
    // since they were gathered (a turn mostly performs one, the main queue).
    bool performed = false;
    // The signal is asked about again at the call itself, and only a source that really performed
    // counts as handled.
    for (const std::shared_ptr<FNRunLoopSource>& source : sources)
        if (source->isValid() && (!performed || containsSourceForMode(source, mode)))
            performed |= source->performIfSignalled();
    return performed;
}

// Firing timers are passed over as in fireDueTimers: a nested run that counted an overdue one
// would get no time to sleep and would spin, never firing it.
std::optional<double> FNRunLoop::nextTimerFireDateLocked(const std::string& mode) const
{
    std::optional<double> next;
    forEachValidItem(listsOfModeLocked(mode), &ModeItems::timers, [&next](const std::shared_ptr<FNTimer>& timer) {
        if (!timer->isFiring() && (!next || timer->fireDate() < *next))
            next = timer->fireDate();
    });
    return next;
}

std::optional<double> FNRunLoop::nextTimerFireDateForMode(const std::string& mode) const
{
    std::lock_guard lock(mutex_);
    return nextTimerFireDateLocked(mode);
}

template <typename Item>
void FNRunLoop::addItemForMode(const std::shared_ptr<Item>& item, const std::string& mode, ItemList<Item> list,
                               bool onlyOne)
{
    if (!item || mode.empty())
        throw std::invalid_argument("FNRunLoop: adding needs an item and a mode");
    if (!item->isValid())
        return;
    // Called without the lock and before the lists change, so if it throws the loop is left as it
    // was.
    item->addedToRunLoop(std::static_pointer_cast<FNRunLoop>(shared_from_this()), onlyOne);
    {
        std::lock_guard lock(mutex_);
        auto [entry, added] = modes_.try_emplace(mode);
        // Only a new map entry can make the remembered lists wrong; adding to an existing entry is
        // seen through the same pointer.
        if (added)
            forgetListsOfModeLocked();
        addOnce(entry->second.*list, item);
        // Adding can only bring in activities, so merging the bits is enough and no recount is
        // needed.
        if constexpr (std::is_same_v<Item, FNRunLoopObserver>)
            observedActivities_.fetch_or(item->activities(), std::memory_order_release);
    }
    // A sleeping loop worked out its timeout without this item; a timer due sooner would otherwise
    // fire late.
    wakeUp();
}

// An emptied mode keeps its map entry, so remembered pointers to it stay good. The loop is not
// woken: if it sleeps, it sees the removal on its next turn.
template <typename Item>
void FNRunLoop::removeItemForMode(const std::shared_ptr<Item>& item, const std::string& mode, ItemList<Item> list)
{
    std::lock_guard lock(mutex_);
    if (auto items = modes_.find(mode); items != modes_.end() && removeItem(items->second.*list, item.get()) > 0)
        if constexpr (std::is_same_v<Item, FNRunLoopObserver>)
            recountObservedActivitiesLocked();
}

// Uses the same lists as the gathering, so an item filed under the common modes is contained in
// each of them. The item must not be null, and the lock must not be held by the caller.
template <typename Item>
bool FNRunLoop::containsItemForMode(const std::shared_ptr<Item>& item, const std::string& mode,
                                    ItemList<Item> list) const
{
    std::lock_guard lock(mutex_);
    if (!item->isValid())
        return false;
    const ModeLists lists = listsOfModeLocked(mode);
    return (lists.own && containsItem(lists.own->*list, item.get())) ||
           (lists.common && containsItem(lists.common->*list, item.get()));
}

void FNRunLoop::addSourceForMode(const std::shared_ptr<FNRunLoopSource>& source, const std::string& mode)
{
    addItemForMode(source, mode, &ModeItems::sources, false);
}

void FNRunLoop::removeSourceForMode(const std::shared_ptr<FNRunLoopSource>& source, const std::string& mode)
{
    removeItemForMode(source, mode, &ModeItems::sources);
}

bool FNRunLoop::containsSourceForMode(const std::shared_ptr<FNRunLoopSource>& source, const std::string& mode) const
{
    return containsItemForMode(source, mode, &ModeItems::sources);
}

void FNRunLoop::addTimerForMode(const std::shared_ptr<FNTimer>& timer, const std::string& mode)
{
    addItemForMode(timer, mode, &ModeItems::timers, true);
}

void FNRunLoop::removeTimerForMode(const std::shared_ptr<FNTimer>& timer, const std::string& mode)
{
    removeItemForMode(timer, mode, &ModeItems::timers);
}

bool FNRunLoop::containsTimerForMode(const std::shared_ptr<FNTimer>& timer, const std::string& mode) const
{
    return containsItemForMode(timer, mode, &ModeItems::timers);
}

void FNRunLoop::addObserverForMode(const std::shared_ptr<FNRunLoopObserver>& observer, const std::string& mode)
{
    addItemForMode(observer, mode, &ModeItems::observers, false);
}

void FNRunLoop::removeObserverForMode(const std::shared_ptr<FNRunLoopObserver>& observer, const std::string& mode)
{
    removeItemForMode(observer, mode, &ModeItems::observers);
}

bool FNRunLoop::containsObserverForMode(const std::shared_ptr<FNRunLoopObserver>& observer,
                                        const std::string& mode) const
{
    return containsItemForMode(observer, mode, &ModeItems::observers);
}

// The item is only compared by address. Its kind is not known here, so the three lists of each
// mode are searched, and activities are recounted once at the end, only if an observer went.
void FNRunLoop::removeItemEverywhere(const FNRunLoopItem* item)
{
    std::lock_guard lock(mutex_);
    bool removedObserver = false;
    for (auto& [mode, items] : modes_) {
        removeItem(items.sources, item);
        removeItem(items.timers, item);
        removedObserver |= removeItem(items.observers, item) > 0;
    }
    if (removedObserver)
        recountObservedActivitiesLocked();
}

// Holds strong references before letting go of the registry lock, so no loop goes away before its
// wake-up and the two locks are never held together here.
void FNRunLoop::wakeUpEveryRunLoopForTesting()
{
    std::vector<std::shared_ptr<FNRunLoop>> loops;
    {
        std::lock_guard lock(loopRegistryMutex());
        for (const std::weak_ptr<FNRunLoop>& each : loopRegistry())
            if (std::shared_ptr<FNRunLoop> loop = each.lock())
                loops.push_back(std::move(loop));
    }
    for (const std::shared_ptr<FNRunLoop>& loop : loops)
        loop->wakeUp();
}

bool FNRunLoop::hasPendingWakeUpForTesting() const
{
    std::lock_guard lock(mutex_);
    return wakeUpPending_;
}

// Leaves the flag set for the loop to find. A stop alone does not end this wait, as its condition
// looks only at the wake-up flag.
void FNRunLoop::waitForWakeUpForTesting()
{
    std::unique_lock lock(mutex_);
    wakeCondition_.wait(lock, [this] { return wakeUpPending_; });
}

// Swaps the contents out under the lock and invalidates them after releasing it, so an item may
// call back into the loop meanwhile. The dropped blocks are destroyed unlocked too. runningModes_
// is left alone, since it belongs to the runs on the stack.
void FNRunLoop::resetForTesting()
{
    std::map<std::string, ModeItems, std::less<>> modes;
    std::deque<PendingBlock> blocks;
    {
        std::lock_guard lock(mutex_);
        modes.swap(modes_);
        // The remembered pointers lead into nodes that the swap has just handed to the local map.
        forgetListsOfModeLocked();
        observedActivities_.store(0, std::memory_order_release);
        blocks.swap(blocks_);
        commonModes_ = {kFNRunLoopDefaultMode};
        stopRequested_ = false;
        wakeUpPending_ = false;
    }
    // An item added under two modes is invalidated twice, so invalidate() has to bear a repeat.
    for (auto& [mode, items] : modes) {
        for (const auto& source : items.sources)
            source->invalidate();
        for (const auto& timer : items.timers)
            timer->invalidate();
        for (const auto& observer : items.observers)
            observer->invalidate();
    }
}
