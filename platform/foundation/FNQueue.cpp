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
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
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
    // A background queue's (several for a concurrent queue).
    std::vector<std::thread> threads;

    std::function<void()> popFront();
    // Runs the blocks queued when the source was signalled; later ones wait for the next turn.
    void drainMainQueue();
    static void installMainSource(const std::shared_ptr<Engine>& engine);
    void runBackgroundQueue(const std::string& label);
};

namespace {

thread_local const void* currentEngine = nullptr;

} // namespace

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
    currentEngine = this;
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(mutex);
            condition.wait(lock, [this] { return closing || (!blocks.empty() && suspensions == 0); });
            if (blocks.empty())
                return; // closing, and nothing left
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
    {
        std::lock_guard lock(engine_->mutex);
        engine_->closing = true;
        // Going while suspended runs what waits, as work again.
        for (; engine_->uncounted > 0; --engine_->uncounted)
            FNBackgroundWork::begin();
    }
    engine_->condition.notify_all();
    for (std::thread& thread : engine_->threads) {
        if (currentEngine == engine_.get() && thread.get_id() == std::this_thread::get_id())
            thread.detach(); // the queue's last owner was one of its own blocks
        else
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

std::shared_ptr<FNQueue> FNQueue::concurrent(const std::string& label, unsigned width)
{
    auto engine = std::make_shared<Engine>();
    for (unsigned index = 0; index < std::max(width, 1u); ++index)
        engine->threads.push_back(FNStartThread(label, [engine, label] { engine->runBackgroundQueue(label); }));
    return std::shared_ptr<FNQueue>(new FNQueue(label, engine));
}

std::shared_ptr<FNQueue> FNQueue::global()
{
    static auto* queue = new std::shared_ptr<FNQueue>(serial("global"));
    return *queue;
}

bool FNQueue::isMain() const
{
    return engine_->isMain;
}

bool FNQueue::isCurrent() const
{
    return isMain() ? FNIsMainThread() : currentEngine == engine_.get();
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
    FNBackgroundWork::begin();
    bool waits = false;
    {
        std::lock_guard lock(engine_->mutex);
        engine_->blocks.push_back(std::move(block));
        if (engine_->suspensions > 0 && !engine_->closing) {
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
        if (engine_->suspensions++ == 0 && !engine_->closing) {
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
        for (; engine_->uncounted > 0; --engine_->uncounted)
            FNBackgroundWork::begin();
    }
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
