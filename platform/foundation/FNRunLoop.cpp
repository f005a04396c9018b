#include "foundation/FNRunLoop.h"

#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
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
constexpr double kForever = std::numeric_limits<double>::infinity();

double uptimeNow()
{
    return FNClock::current().uptime();
}

std::mutex& loopRegistryMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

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

template <typename Item> void removeItem(std::vector<std::shared_ptr<Item>>& items, const FNRunLoopItem* item)
{
    std::erase_if(items, [item](const std::shared_ptr<Item>& each) { return each.get() == item; });
}

template <typename Item> bool containsItem(const std::vector<std::shared_ptr<Item>>& items, const FNRunLoopItem* item)
{
    return std::any_of(items.begin(), items.end(), [item](const auto& each) { return each.get() == item; });
}

// The valid items of one kind that run in a mode: its own, then the common ones it lacks (lock
// held). A mode's list holds each item once, so only the common ones are checked against the own.
// Those the filter keeps, if given: the run loop turns several times a frame, and copying every
// item only to drop most of them again showed in profiles. The filter asks the same of an item
// whichever list holds it, so the common ones are still checked against the own ones kept.
template <typename Modes, typename List, typename Keep = std::nullptr_t>
auto validItemsInMode(const Modes& modes, const std::set<std::string>& commonModes, const std::string& mode,
                      List list, Keep keep = nullptr)
{
    std::remove_cvref_t<decltype(modes.begin()->second.*list)> items;
    const auto kept = [&keep](const auto& item) {
        if constexpr (std::is_same_v<Keep, std::nullptr_t>)
            return item->isValid();
        else
            return item->isValid() && keep(item);
    };
    if (auto own = modes.find(mode); own != modes.end())
        for (const auto& item : own->second.*list)
            if (kept(item))
                items.push_back(item);
    const auto owned = static_cast<std::ptrdiff_t>(items.size());
    if (commonModes.count(mode) > 0)
        if (auto common = modes.find(kFNRunLoopCommonModes); common != modes.end())
            for (const auto& item : common->second.*list)
                if (kept(item) && std::find(items.begin(), items.begin() + owned, item) == items.begin() + owned)
                    items.push_back(item);
    return items;
}

template <typename Modes, typename List, typename Keep = std::nullptr_t>
auto validItemsInModeLocking(std::mutex& mutex, const Modes& modes, const std::set<std::string>& commonModes,
                             const std::string& mode, List list, Keep keep = nullptr)
{
    std::lock_guard lock(mutex);
    return validItemsInMode(modes, commonModes, mode, list, keep);
}

// Whether any valid item of the kind runs in the mode, without gathering them (lock held).
template <typename Modes, typename List>
bool hasValidItemInMode(const Modes& modes, const std::set<std::string>& commonModes, const std::string& mode, List list)
{
    const auto anyValid = [](const auto& items) {
        return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->isValid(); });
    };
    if (auto own = modes.find(mode); own != modes.end() && anyValid(own->second.*list))
        return true;
    if (commonModes.count(mode) > 0)
        if (auto common = modes.find(kFNRunLoopCommonModes); common != modes.end() && anyValid(common->second.*list))
            return true;
    return false;
}

// What one test left in the main run loop and queue never reaches the next.
const FNProcessStateReset kResetMainRunLoop([] { FNRunLoopTesting::resetForTesting(); }, FNProcessState::Order::Late);

// The thread and process ids are asked for hundreds of times a frame and each asking was a system
// call: they are read once, and again in a forked child. Plain values only: nothing here may need
// destroying at a thread's exit.
std::atomic<pid_t> knownProcessID{0};
thread_local pid_t knownThreadID = 0;

void forgetIDsInForkedChild()
{
    knownProcessID.store(0, std::memory_order_relaxed);
    knownThreadID = 0;
}

void forgetIDsOnFork()
{
    [[maybe_unused]] static const bool registered = pthread_atfork(nullptr, nullptr, forgetIDsInForkedChild) == 0;
}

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

bool FNIsMainThread()
{
    return currentThreadID() == currentProcessID();
}

FNRunLoop::FNRunLoop(pid_t threadID) : threadID_(threadID), commonModes_{kFNRunLoopDefaultMode} {}

FNRunLoop::~FNRunLoop() = default;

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
    static auto* loop = new std::shared_ptr<FNRunLoop>(make(getpid())); // lives as long as the process
    return *loop;
}

std::shared_ptr<FNRunLoop> FNRunLoop::current()
{
    if (FNIsMainThread())
        return main();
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

void FNRunLoop::run()
{
    runLoop(kFNRunLoopDefaultMode, kForever, false, Waiting::UntilStopped);
}

FNRunLoopRunResult FNRunLoop::runInMode(const std::string& mode, double seconds, bool returnAfterSourceHandled)
{
    return runLoop(mode, seconds, returnAfterSourceHandled, Waiting::UntilDeadline);
}

FNRunLoopRunResult FNRunLoop::runLoop(const std::string& mode, double seconds, bool returnAfterSourceHandled,
                                      Waiting waiting)
{
    requireOwnThread("running");
    if (mode.empty() || mode == kFNRunLoopCommonModes)
        throw std::invalid_argument("FNRunLoop: cannot run in the mode \"" + mode + "\"");
    const bool finishesWhenEmpty = waiting == Waiting::UntilDeadline;
    if (finishesWhenEmpty && isEmptyMode(mode))
        return FNRunLoopRunResult::Finished;
    const double deadline = waiting == Waiting::UntilDeadline ? uptimeNow() + std::max(0.0, seconds) : kForever;

    struct ModeScope {
        FNRunLoop& loop;
        ModeScope(FNRunLoop& runLoop, const std::string& mode) : loop(runLoop)
        {
            std::lock_guard lock(loop.mutex_);
            loop.runningModes_.push_back(mode);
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
            wakeUpPending_ = false; // whatever wakes the loop from here on is seen by the wait
        }
        observe(mode, FNRunLoopBeforeTimers);
        bool didWork = fireDueTimers(mode);
        observe(mode, FNRunLoopBeforeSources);
        didWork |= runBlocks(mode);
        const bool handledSource = performSources(mode);
        if (handledSource) {
            didWork = true;
            runBlocks(mode);
        }
        if (handledSource && returnAfterSourceHandled) {
            result = FNRunLoopRunResult::HandledSource;
            break;
        }
        if (waiting != Waiting::IdleForTesting && consumeStop()) {
            result = FNRunLoopRunResult::Stopped;
            break;
        }
        if (finishesWhenEmpty && isEmptyMode(mode)) {
            result = FNRunLoopRunResult::Finished;
            break;
        }
        if (uptimeNow() >= deadline) {
            result = FNRunLoopRunResult::TimedOut;
            break;
        }
        if (didWork)
            continue; // look again before sleeping: the work may have made more
        observe(mode, FNRunLoopBeforeWaiting);
        if (!wait(mode, deadline, waiting)) {
            result = FNRunLoopRunResult::TimedOut;
            break;
        }
        observe(mode, FNRunLoopAfterWaiting);
    }
    observe(mode, FNRunLoopExit);
    return result;
}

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
        wakeCondition_.wait(lock, woken);
        return true;
    }
    const double until = std::min(deadline, nextTimerFireDateLocked(mode).value_or(kForever));
    const double timeout = std::min(until - uptimeNow(), kLongestWait);
    if (timeout > 0)
        wakeCondition_.wait_for(lock, std::chrono::duration<double>(timeout), woken);
    return true;
}

bool FNRunLoop::consumeStop()
{
    std::lock_guard lock(mutex_);
    return std::exchange(stopRequested_, false);
}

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
    wakeCondition_.notify_all();
}

std::string FNRunLoop::currentMode() const
{
    std::lock_guard lock(mutex_);
    return runningModes_.empty() ? std::string() : runningModes_.back();
}

void FNRunLoop::addCommonMode(const std::string& mode)
{
    if (mode.empty() || mode == kFNRunLoopCommonModes)
        throw std::invalid_argument("FNRunLoop: \"" + mode + "\" cannot be a common mode");
    std::lock_guard lock(mutex_);
    commonModes_.insert(mode);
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
        blocks_.push_back({modes, std::move(block)});
    }
    wakeUp();
}

bool FNRunLoop::blockRunsInMode(const PendingBlock& block, const std::string& mode) const
{
    const bool common = commonModes_.count(mode) > 0;
    return std::any_of(block.modes.begin(), block.modes.end(), [&](const std::string& each) {
        return each == mode || (common && each == kFNRunLoopCommonModes);
    });
}

bool FNRunLoop::isEmptyMode(const std::string& mode) const
{
    std::lock_guard lock(mutex_);
    if (hasValidItemInMode(modes_, commonModes_, mode, &ModeItems::sources) ||
        hasValidItemInMode(modes_, commonModes_, mode, &ModeItems::timers))
        return false;
    return std::none_of(blocks_.begin(), blocks_.end(),
                        [&](const PendingBlock& block) { return blockRunsInMode(block, mode); });
}

void FNRunLoop::observe(const std::string& mode, FNRunLoopActivity activity)
{
    // Most activities concern few observers: those not asking for this one are never copied.
    std::vector<std::shared_ptr<FNRunLoopObserver>> observers =
        validItemsInModeLocking(mutex_, modes_, commonModes_, mode, &ModeItems::observers,
                                [activity](const auto& observer) { return (observer->activities() & activity) != 0; });
    if (observers.empty())
        return;
    std::sort(observers.begin(), observers.end(), [](const auto& a, const auto& b) {
        return a->order() != b->order() ? a->order() < b->order() : a->sequence() < b->sequence();
    });
    for (const std::shared_ptr<FNRunLoopObserver>& observer : observers)
        if (observer->isValid() && containsObserverForMode(observer, mode))
            observer->observe(activity);
}

bool FNRunLoop::fireDueTimers(const std::string& mode)
{
    const double now = uptimeNow();
    std::vector<std::shared_ptr<FNTimer>> timers =
        validItemsInModeLocking(mutex_, modes_, commonModes_, mode, &ModeItems::timers,
                                [now](const auto& timer) { return !timer->isFiring() && timer->fireDate() <= now; });
    std::sort(timers.begin(), timers.end(), [](const auto& a, const auto& b) {
        return a->fireDate() != b->fireDate() ? a->fireDate() < b->fireDate() : a->sequence() < b->sequence();
    });
    bool fired = false;
    for (const std::shared_ptr<FNTimer>& timer : timers) {
        // An earlier timer's block may have moved, removed or invalidated this one.
        if (!timer->isValid() || timer->isFiring() || timer->fireDate() > now || !containsTimerForMode(timer, mode))
            continue;
        timer->fireFromRunLoop(now);
        fired = true;
    }
    return fired;
}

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
        std::function<void()> block = std::move(due[next++].block);
        try {
            block();
        } catch (...) {
            // The blocks after the one that threw stay queued, ahead of newer ones.
            std::lock_guard lock(mutex_);
            blocks_.insert(blocks_.begin(), std::make_move_iterator(due.begin() + static_cast<std::ptrdiff_t>(next)),
                           std::make_move_iterator(due.end()));
            wakeUpPending_ = true;
            throw;
        }
    }
    return !due.empty();
}

bool FNRunLoop::performSources(const std::string& mode)
{
    std::vector<std::shared_ptr<FNRunLoopSource>> sources = validItemsInModeLocking(
        mutex_, modes_, commonModes_, mode, &ModeItems::sources, [](const auto& source) { return source->isSignalled(); });
    std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
        return a->order() != b->order() ? a->order() < b->order() : a->sequence() < b->sequence();
    });
    bool performed = false;
    for (const std::shared_ptr<FNRunLoopSource>& source : sources)
        if (source->isValid() && containsSourceForMode(source, mode))
            performed |= source->performIfSignalled();
    return performed;
}

std::optional<double> FNRunLoop::nextTimerFireDateLocked(const std::string& mode) const
{
    std::optional<double> next;
    for (const std::shared_ptr<FNTimer>& timer : validItemsInMode(modes_, commonModes_, mode, &ModeItems::timers))
        if (!timer->isFiring() && (!next || timer->fireDate() < *next))
            next = timer->fireDate();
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
    item->addedToRunLoop(std::static_pointer_cast<FNRunLoop>(shared_from_this()), onlyOne);
    {
        std::lock_guard lock(mutex_);
        addOnce(modes_[mode].*list, item);
    }
    wakeUp();
}

template <typename Item>
void FNRunLoop::removeItemForMode(const std::shared_ptr<Item>& item, const std::string& mode, ItemList<Item> list)
{
    std::lock_guard lock(mutex_);
    if (auto items = modes_.find(mode); items != modes_.end())
        removeItem(items->second.*list, item.get());
}

template <typename Item>
bool FNRunLoop::containsItemForMode(const std::shared_ptr<Item>& item, const std::string& mode,
                                    ItemList<Item> list) const
{
    std::lock_guard lock(mutex_);
    if (!item->isValid())
        return false;
    if (auto own = modes_.find(mode); own != modes_.end() && containsItem(own->second.*list, item.get()))
        return true;
    if (commonModes_.count(mode) == 0)
        return false;
    auto common = modes_.find(kFNRunLoopCommonModes);
    return common != modes_.end() && containsItem(common->second.*list, item.get());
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

void FNRunLoop::removeItemEverywhere(const FNRunLoopItem* item)
{
    std::lock_guard lock(mutex_);
    for (auto& [mode, items] : modes_) {
        removeItem(items.sources, item);
        removeItem(items.timers, item);
        removeItem(items.observers, item);
    }
}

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

void FNRunLoop::waitForWakeUpForTesting()
{
    std::unique_lock lock(mutex_);
    wakeCondition_.wait(lock, [this] { return wakeUpPending_; });
}

void FNRunLoop::resetForTesting()
{
    std::map<std::string, ModeItems, std::less<>> modes;
    std::deque<PendingBlock> blocks;
    {
        std::lock_guard lock(mutex_);
        modes.swap(modes_);
        blocks.swap(blocks_);
        commonModes_ = {kFNRunLoopDefaultMode};
        stopRequested_ = false;
        wakeUpPending_ = false;
    }
    for (auto& [mode, items] : modes) {
        for (const auto& source : items.sources)
            source->invalidate();
        for (const auto& timer : items.timers)
            timer->invalidate();
        for (const auto& observer : items.observers)
            observer->invalidate();
    }
}
