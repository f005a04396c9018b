#include "foundation/FNQueue.h"

#include "foundation/FNBackgroundWork.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "foundation/FNThread.h"
#include "foundation/FNTimer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>
#include <vector>

// The blocks of one queue and what runs them: a source of the main run loop for the main queue,
// a thread for the others.
struct FNQueue::Engine {
    std::mutex mutex;
    std::condition_variable condition;
    std::deque<std::function<void()>> blocks;
    bool closing = false;
    bool isMain = false;
    unsigned suspensions = 0;
    // Blocks queued that no longer count as background work, while suspended.
    std::size_t uncounted = 0;
    // The main queue's; whether it is set is also kept outside the lock, for main(), asked for
    // dozens of times a frame.
    std::shared_ptr<FNRunLoopSource> source;
    std::atomic<bool> hasSource{false};
    // A background queue's (several for a concurrent queue); none for a queue with a target.
    std::vector<std::thread> threads;
    // A targeted queue's: what runs its blocks, and whether a turn of it is handed to the target
    // (queued there or running).
    std::shared_ptr<FNQueue> target;
    bool scheduled = false;
    FNQueuePriority priority = FNQueuePriority::Default;
    // Let go for the exit drain: suspensions hold nothing back from then on.
    bool released = false;
    // Its thread let go by a block that dropped the queue's last owner; it counts as work until
    // it has finished.
    bool detached = false;

    std::function<void()> popFront();
    // Runs the blocks queued when the source was signalled; later ones wait for the next turn.
    void drainMainQueue();
    static void installMainSource(const std::shared_ptr<Engine>& engine);
    void runBackgroundQueue(const std::string& label);
    // Hands a turn to the target: one block, then the next turn when more wait.
    static void scheduleOnTarget(const std::shared_ptr<Engine>& engine);
    static void runTurnOnTarget(const std::shared_ptr<Engine>& engine);
    // Whether a turn may start now (closing runs what waits, suspended or not). Under the lock.
    bool mayRunTurn() const { return !blocks.empty() && !holds(); }
    // Whether a suspension keeps blocks waiting now. Under the lock.
    bool holds() const { return suspensions > 0 && !closing && !released; }

    // The background queues alive, for the exit drain.
    static void registerEngine(const std::shared_ptr<Engine>& engine);
    static std::vector<std::shared_ptr<Engine>> liveEngines();
    // Lets what waits on the queue run, as work the exit drain waits for.
    static void releaseForExit(const std::shared_ptr<Engine>& engine);
    static std::mutex& registryMutex();
    static std::vector<std::weak_ptr<Engine>>& registry();
};

namespace {

// The engines whose blocks run on this thread now, innermost first: a background queue's thread
// runs under its own, a targeted queue's block under its target's.
struct RunningEngine {
    const void* engine;
    FNQueuePriority priority;
    const RunningEngine* outer;
};
thread_local const RunningEngine* runningEngines = nullptr;

bool runsOn(const void* engine)
{
    for (const RunningEngine* running = runningEngines; running; running = running->outer)
        if (running->engine == engine)
            return true;
    return false;
}

class RunningEngineScope {
public:
    RunningEngineScope(const void* engine, FNQueuePriority priority) : frame_{engine, priority, runningEngines}
    {
        runningEngines = &frame_;
    }
    ~RunningEngineScope() { runningEngines = frame_.outer; }
    RunningEngineScope(const RunningEngineScope&) = delete;
    RunningEngineScope& operator=(const RunningEngineScope&) = delete;

private:
    RunningEngine frame_;
};

// The scheduling priority of a global queue's thread, as a niceness: only lowering is allowed to
// everyone, so the urgent queues run as the rest of the process does.
int niceness(FNQueuePriority priority)
{
    switch (priority) {
    case FNQueuePriority::Low:
        return 5;
    case FNQueuePriority::Background:
        return 10;
    default:
        return 0;
    }
}

const char* globalLabel(FNQueuePriority priority)
{
    switch (priority) {
    case FNQueuePriority::High:
        return "global.high";
    case FNQueuePriority::Low:
        return "global.low";
    case FNQueuePriority::Background:
        return "global.background";
    default:
        return "global";
    }
}

} // namespace

std::mutex& FNQueue::Engine::registryMutex()
{
    static auto* mutex = new std::mutex; // lives as long as the process, past every queue
    return *mutex;
}

std::vector<std::weak_ptr<FNQueue::Engine>>& FNQueue::Engine::registry()
{
    static auto* engines = new std::vector<std::weak_ptr<Engine>>;
    return *engines;
}

void FNQueue::Engine::registerEngine(const std::shared_ptr<Engine>& engine)
{
    std::lock_guard lock(registryMutex());
    std::vector<std::weak_ptr<Engine>>& engines = registry();
    std::erase_if(engines, [](const std::weak_ptr<Engine>& known) { return known.expired(); });
    engines.push_back(engine);
}

std::vector<std::shared_ptr<FNQueue::Engine>> FNQueue::Engine::liveEngines()
{
    std::lock_guard lock(registryMutex());
    std::vector<std::shared_ptr<Engine>> live;
    for (const std::weak_ptr<Engine>& known : registry())
        if (std::shared_ptr<Engine> engine = known.lock())
            live.push_back(std::move(engine));
    return live;
}

void FNQueue::Engine::releaseForExit(const std::shared_ptr<Engine>& engine)
{
    bool schedule = false;
    {
        std::lock_guard lock(engine->mutex);
        if (engine->released)
            return;
        engine->released = true;
        if (engine->target) {
            schedule = !engine->scheduled && engine->mayRunTurn();
            engine->scheduled = engine->scheduled || schedule;
        }
        for (; engine->uncounted > 0; --engine->uncounted)
            FNBackgroundWork::begin();
    }
    if (schedule)
        scheduleOnTarget(engine);
    else
        engine->condition.notify_all();
}

void FNQueue::Engine::scheduleOnTarget(const std::shared_ptr<Engine>& engine)
{
    engine->target->async([engine] { runTurnOnTarget(engine); });
}

void FNQueue::Engine::runTurnOnTarget(const std::shared_ptr<Engine>& engine)
{
    std::function<void()> block;
    {
        std::lock_guard lock(engine->mutex);
        if (!engine->mayRunTurn()) {
            engine->scheduled = false;
            return;
        }
        block = std::move(engine->blocks.front());
        engine->blocks.pop_front();
    }
    // The next turn is handed on even when the block throws (on the main queue its exception
    // leaves the run loop's run).
    struct NextTurn {
        const std::shared_ptr<Engine>& engine;
        ~NextTurn()
        {
            bool more;
            {
                std::lock_guard lock(engine->mutex);
                more = engine->mayRunTurn();
                engine->scheduled = more;
            }
            if (more)
                scheduleOnTarget(engine);
        }
    } nextTurn{engine};
    RunningEngineScope running(engine.get(), engine->target->priority());
    block();
    block = nullptr; // its captures go before the next turn
}

std::function<void()> FNQueue::Engine::popFront()
{
    std::lock_guard lock(mutex);
    if (blocks.empty())
        return {};
    std::function<void()> block = std::move(blocks.front());
    blocks.pop_front();
    return block;
}

void FNQueue::Engine::drainMainQueue()
{
    std::size_t count;
    {
        std::lock_guard lock(mutex);
        count = blocks.size();
    }
    struct Resignal {
        Engine& engine;
        ~Resignal()
        {
            std::lock_guard lock(engine.mutex);
            if (!engine.blocks.empty() && engine.source)
                engine.source->signal();
        }
    } resignal{*this};
    for (; count > 0; --count)
        if (std::function<void()> block = popFront())
            block();
}

void FNQueue::Engine::installMainSource(const std::shared_ptr<Engine>& engine)
{
    if (engine->hasSource.load(std::memory_order_acquire))
        return;
    {
        std::lock_guard lock(engine->mutex);
        if (engine->source)
            return;
    }
    // The main queue's engine lives as long as the process, so the source holds it by address: a
    // block that small is copied for each perform without a heap block, and it performs dozens of
    // times a frame.
    auto source = std::make_shared<FNRunLoopSource>(0, [engine = engine.get()] { engine->drainMainQueue(); });
    {
        std::lock_guard lock(engine->mutex);
        if (engine->source)
            return; // another thread's first block installed it
        engine->source = source;
        engine->hasSource.store(true, std::memory_order_release);
        if (!engine->blocks.empty())
            source->signal();
    }
    FNRunLoop::main()->addSourceForMode(source, kFNRunLoopCommonModes);
}

void FNQueue::Engine::runBackgroundQueue(const std::string& label)
{
    // A thread let go of counts as background work until its thread-locals are gone too (a
    // writer's kept scratch among them), or the process could end while it still frees them. A
    // thread's keys are let go of after its thread-locals, and holding one costs no allocation.
    static const pthread_key_t endsWork = [] {
        pthread_key_t key;
        pthread_key_create(&key, [](void*) { FNBackgroundWork::end(); });
        return key;
    }();
    if (const int nice = niceness(priority); nice != 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) != 0)
        FNLogError("FNQueue %s: cannot lower the thread's priority", label);
    RunningEngineScope running(this, priority);
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(mutex);
            condition.wait(lock, [this] { return closing || (!blocks.empty() && !holds()); });
            if (blocks.empty()) {
                // Closing, and nothing left. A thread let go of finishes here.
                if (detached)
                    pthread_setspecific(endsWork, reinterpret_cast<void*>(1));
                return;
            }
            block = std::move(blocks.front());
            blocks.pop_front();
        }
        try {
            block();
        } catch (const std::exception& error) {
            FNLogError("FNQueue %s: a block threw: %s", label, error.what());
        } catch (...) {
            FNLogError("FNQueue %s: a block threw", label);
        }
        block = nullptr; // its captures go before the work counts as done
        FNBackgroundWork::end();
    }
}

FNQueue::FNQueue(std::string label, std::shared_ptr<Engine> engine)
    : label_(std::move(label)), engine_(std::move(engine))
{
}

FNQueue::~FNQueue()
{
    if (engine_->isMain)
        return;
    if (engine_->target) {
        // Its turns hold the engine: what waits still runs, suspended or not.
        bool schedule;
        {
            std::lock_guard lock(engine_->mutex);
            engine_->closing = true;
            schedule = !engine_->scheduled && engine_->mayRunTurn();
            engine_->scheduled = engine_->scheduled || schedule;
        }
        if (schedule)
            Engine::scheduleOnTarget(engine_);
        return;
    }
    {
        std::lock_guard lock(engine_->mutex);
        engine_->closing = true;
        // Going while suspended runs what waits, as work again.
        for (; engine_->uncounted > 0; --engine_->uncounted)
            FNBackgroundWork::begin();
    }
    engine_->condition.notify_all();
    for (std::thread& thread : engine_->threads) {
        if (runsOn(engine_.get()) && thread.get_id() == std::this_thread::get_id()) {
            // The queue's last owner was one of its own blocks: the thread runs on after this.
            {
                std::lock_guard lock(engine_->mutex);
                engine_->detached = true;
            }
            FNBackgroundWork::begin();
            thread.detach();
        } else
            thread.join();
    }
}

std::shared_ptr<FNQueue> FNQueue::makeMain()
{
    auto engine = std::make_shared<Engine>(); // main() puts its source in the main run loop
    engine->isMain = true;
    return std::shared_ptr<FNQueue>(new FNQueue("main", engine));
}

const std::shared_ptr<FNQueue>& FNQueue::mainQueueStorage()
{
    static auto* queue = new std::shared_ptr<FNQueue>(makeMain()); // lives as long as the process
    return *queue;
}

std::shared_ptr<FNQueue> FNQueue::main()
{
    const std::shared_ptr<FNQueue>& queue = mainQueueStorage();
    // After a reset the source joins the main run loop again when the queue is next asked for.
    Engine::installMainSource(queue->engine_);
    return queue;
}

std::shared_ptr<FNQueue> FNQueue::serial(const std::string& label)
{
    return concurrent(label, 1);
}

std::shared_ptr<FNQueue> FNQueue::serial(const std::string& label, std::shared_ptr<FNQueue> target)
{
    if (!target)
        throw std::invalid_argument("FNQueue: a targeted queue needs a target");
    auto engine = std::make_shared<Engine>();
    engine->target = std::move(target);
    Engine::registerEngine(engine);
    return std::shared_ptr<FNQueue>(new FNQueue(label, engine));
}

std::shared_ptr<FNQueue> FNQueue::concurrent(const std::string& label, unsigned width)
{
    auto engine = std::make_shared<Engine>();
    for (unsigned index = 0; index < std::max(width, 1u); ++index)
        engine->threads.push_back(FNStartThread(label, [engine, label] { engine->runBackgroundQueue(label); }));
    Engine::registerEngine(engine);
    return std::shared_ptr<FNQueue>(new FNQueue(label, engine));
}

std::shared_ptr<FNQueue> FNQueue::makeGlobal(FNQueuePriority priority)
{
    auto engine = std::make_shared<Engine>();
    engine->priority = priority;
    const std::string label = globalLabel(priority);
    engine->threads.push_back(FNStartThread(label, [engine, label] { engine->runBackgroundQueue(label); }));
    Engine::registerEngine(engine);
    return std::shared_ptr<FNQueue>(new FNQueue(label, engine));
}

std::shared_ptr<FNQueue> FNQueue::global(FNQueuePriority priority)
{
    // Each lives as long as the process.
    static auto* const queues = new std::array<std::shared_ptr<FNQueue>, 4>{
        makeGlobal(FNQueuePriority::High), makeGlobal(FNQueuePriority::Default), makeGlobal(FNQueuePriority::Low),
        makeGlobal(FNQueuePriority::Background)};
    return (*queues)[std::min<std::size_t>(static_cast<std::size_t>(priority), queues->size() - 1)];
}

const std::shared_ptr<FNQueue>& FNQueue::targetQueue() const
{
    return engine_->target;
}

FNQueuePriority FNQueue::priority() const
{
    return engine_->target ? engine_->target->priority() : engine_->priority;
}

FNQueuePriority FNQueue::currentPriority()
{
    return runningEngines ? runningEngines->priority : FNQueuePriority::Default;
}

bool FNQueue::isMain() const
{
    return engine_->isMain;
}

bool FNQueue::isCurrent() const
{
    return isMain() ? FNIsMainThread() : runsOn(engine_.get());
}

void FNQueue::async(std::function<void()> block)
{
    if (!block)
        throw std::invalid_argument("FNQueue: async needs a block");
    if (isMain()) {
        {
            std::lock_guard lock(engine_->mutex);
            engine_->blocks.push_back(std::move(block));
            if (engine_->source) {
                engine_->source->signal();
                return;
            }
        }
        Engine::installMainSource(engine_); // a queue kept from before a reset
        return;
    }
    if (engine_->target) {
        // The target counts the turn as its own work.
        bool schedule;
        {
            std::lock_guard lock(engine_->mutex);
            engine_->blocks.push_back(std::move(block));
            schedule = !engine_->scheduled && engine_->mayRunTurn();
            engine_->scheduled = engine_->scheduled || schedule;
        }
        if (schedule)
            Engine::scheduleOnTarget(engine_);
        return;
    }
    FNBackgroundWork::begin();
    bool waits = false;
    {
        std::lock_guard lock(engine_->mutex);
        engine_->blocks.push_back(std::move(block));
        if (engine_->holds()) {
            ++engine_->uncounted;
            waits = true;
        }
    }
    if (waits)
        FNBackgroundWork::end();
    else
        engine_->condition.notify_one();
}

void FNQueue::suspend()
{
    if (isMain()) {
        FNLogError("FNQueue: the main queue cannot be suspended");
        return;
    }
    std::size_t waiting = 0;
    {
        std::lock_guard lock(engine_->mutex);
        if (engine_->target) {
            ++engine_->suspensions; // a turn already handed on finds it and waits
            return;
        }
        if (engine_->suspensions++ == 0 && !engine_->closing && !engine_->released) {
            waiting = engine_->blocks.size();
            engine_->uncounted = waiting;
        }
    }
    for (; waiting > 0; --waiting)
        FNBackgroundWork::end();
}

void FNQueue::resume()
{
    if (isMain())
        return;
    {
        std::lock_guard lock(engine_->mutex);
        if (engine_->suspensions == 0) {
            FNLogError("FNQueue %s: resumed more often than suspended", label_);
            return;
        }
        if (--engine_->suspensions > 0)
            return;
        if (engine_->target) {
            if (engine_->scheduled || !engine_->mayRunTurn())
                return;
            engine_->scheduled = true;
        }
        for (; engine_->uncounted > 0; --engine_->uncounted)
            FNBackgroundWork::begin();
    }
    if (engine_->target)
        Engine::scheduleOnTarget(engine_);
    else
        engine_->condition.notify_all();
}

bool FNQueue::isSuspended() const
{
    std::lock_guard lock(engine_->mutex);
    return engine_->suspensions > 0;
}

void FNQueue::sync(const std::function<void()>& block)
{
    if (!block)
        throw std::invalid_argument("FNQueue: sync needs a block");
    if (isCurrent()) {
        block();
        return;
    }
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    std::exception_ptr error;
    async([&] {
        try {
            block();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(mutex);
        done = true;
        condition.notify_one(); // under the lock: the waiter cannot leave before this returns
    });
    std::unique_lock lock(mutex);
    condition.wait(lock, [&] { return done; });
    if (error)
        std::rethrow_exception(error);
}

std::shared_ptr<FNCancellable> FNQueue::asyncAfter(double seconds, std::function<void()> block)
{
    if (!block)
        throw std::invalid_argument("FNQueue: asyncAfter needs a block");
    // The timer and the block it queues share the block rather than copy it: a firing copies the
    // timer's block, and a copy of a copy showed in profiles. It goes when both are done with it.
    struct Delayed {
        std::atomic<bool> cancelled{false};
        std::function<void()> block;
    };
    auto delayed = std::make_shared<Delayed>();
    delayed->block = std::move(block);
    auto queue = std::static_pointer_cast<FNQueue>(shared_from_this());
    auto timer = FNTimer::timerWithTimeIntervalRepeatsBlock(seconds, false, [queue, delayed](FNTimer&) {
        if (!delayed->cancelled.load())
            queue->async([delayed] {
                if (!delayed->cancelled.load())
                    delayed->block();
            });
    });
    FNRunLoop::main()->addTimerForMode(timer, kFNRunLoopCommonModes);
    return std::make_shared<FNCancellable>([weakDelayed = std::weak_ptr(delayed), weakTimer = std::weak_ptr(timer)] {
        if (std::shared_ptr<Delayed> delayed = weakDelayed.lock())
            delayed->cancelled.store(true);
        if (std::shared_ptr<FNTimer> timer = weakTimer.lock())
            timer->invalidate();
    });
}

std::string FNQueue::description() const
{
    return FNFormat("<%s: %p %s>", className(), static_cast<const void*>(this), label_);
}

bool FNQueue::drainForExit(std::chrono::milliseconds bound)
{
    // Released one by one, a queue targeting one still suspended hands its turn on to be held
    // there, and counted again when that one is released.
    for (const std::shared_ptr<Engine>& engine : Engine::liveEngines())
        Engine::releaseForExit(engine);
    if (FNBackgroundWork::waitUntilIdle(bound))
        return true;
    FNLogError("FNQueue: background work still running at exit");
    return false;
}

void FNQueue::resetMainQueueForTesting()
{
    std::shared_ptr<Engine> engine = mainQueueStorage()->engine_;
    {
        std::lock_guard lock(engine->mutex);
        engine->blocks.clear();
        engine->source = nullptr;
        engine->hasSource.store(false, std::memory_order_release);
    }
}
