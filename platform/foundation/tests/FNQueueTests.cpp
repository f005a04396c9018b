#include "foundation/FNBackgroundWork.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// A record written from any thread.
class Record {
public:
    void add(const std::string& entry)
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }
    std::vector<std::string> entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

class FNQueueTest : public testing::Test {
protected:
    FNVirtualClockScope clock;
    Record record;
};

} // namespace

// The main queue runs its blocks on the main thread in the order queued, including blocks queued
// from other threads and from its own blocks.
TEST_F(FNQueueTest, MainQueueIsFIFOAcrossThreads)
{
    auto main = FNQueue::main();
    main->async([&] {
        record.add("first");
        main->async([&] { record.add("queued by first"); });
    });
    main->async([&] { record.add("second"); });
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&, thread] {
            for (int i = 0; i < 50; ++i)
                main->async([&, thread, i] {
                    EXPECT_TRUE(FNIsMainThread());
                    record.add("t" + std::to_string(thread) + "-" + std::to_string(i));
                });
        });
    for (std::thread& thread : threads)
        thread.join();
    FNRunLoopTesting::runUntilIdleForTesting();

    const std::vector<std::string> entries = record.entries();
    ASSERT_EQ(entries.size(), 203u);
    EXPECT_EQ(entries[0], "first");
    EXPECT_EQ(entries[1], "second");
    EXPECT_EQ(entries.back(), "queued by first");
    for (int thread = 0; thread < 4; ++thread) {
        int expected = 0;
        for (const std::string& entry : entries) {
            if (entry.rfind("t" + std::to_string(thread) + "-", 0) == 0) {
                EXPECT_EQ(entry, "t" + std::to_string(thread) + "-" + std::to_string(expected++));
            }
        }
        EXPECT_EQ(expected, 50);
    }
}

// A serial queue runs its blocks in order on its own thread; sync waits for those before it, runs
// inline when called on the queue itself, and passes the block's exception to the caller.
TEST_F(FNQueueTest, SerialQueueOrderAndSync)
{
    auto queue = FNQueue::serial("com.example.serial");
    EXPECT_EQ(queue->label(), "com.example.serial");
    EXPECT_FALSE(queue->isCurrent());
    std::vector<int> order; // touched only on the queue, read after sync
    for (int i = 0; i < 100; ++i)
        queue->async([&order, i] { order.push_back(i); });
    bool nestedRan = false;
    queue->sync([&] {
        EXPECT_TRUE(queue->isCurrent());
        EXPECT_FALSE(FNIsMainThread());
        queue->sync([&] { nestedRan = true; });
    });
    EXPECT_TRUE(nestedRan);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_THROW(queue->sync([] { throw std::runtime_error("refused"); }), std::runtime_error);
}

// A concurrent queue runs its blocks side by side off the main thread: the first waits for the
// second to start, which a serial queue would never let happen.
TEST_F(FNQueueTest, ConcurrentQueueRunsBlocksTogether)
{
    auto queue = FNQueue::concurrent("com.example.concurrent", 2);
    std::mutex mutex;
    std::condition_variable condition;
    bool secondStarted = false;
    bool firstSawSecond = false;
    bool offMain = true;
    int finished = 0;
    queue->async([&] {
        std::unique_lock lock(mutex);
        firstSawSecond = condition.wait_for(lock, std::chrono::seconds(10), [&] { return secondStarted; });
        offMain = offMain && !FNIsMainThread() && queue->isCurrent();
        ++finished;
        condition.notify_all();
    });
    queue->async([&] {
        std::lock_guard lock(mutex);
        secondStarted = true;
        ++finished;
        condition.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(condition.wait_for(lock, std::chrono::seconds(10), [&] { return finished == 2; }));
    }
    queue.reset(); // joins its threads
    EXPECT_TRUE(firstSawSecond);
    EXPECT_TRUE(offMain);
}

// A background block that throws is logged and the queue keeps going.
TEST_F(FNQueueTest, ThrowingBackgroundBlockIsLogged)
{
    FNLogCapture log;
    auto queue = FNQueue::serial("com.example.throwing");
    queue->async([] { throw std::runtime_error("bad payload"); });
    bool ranAfter = false;
    queue->sync([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter);
    EXPECT_TRUE(log.contains("FNQueue com.example.throwing: a block threw: bad payload"));
}

// Running until idle waits for background work and for what it hands back to the main queue,
// even when the background waits for the main queue itself.
TEST_F(FNQueueTest, RunUntilIdleWaitsForBackgroundHandOvers)
{
    auto queue = FNQueue::serial("com.example.worker");
    auto main = FNQueue::main();
    queue->async([&] {
        record.add("worked");
        main->sync([&] { record.add("main, synchronously"); });
        main->async([&] {
            record.add("main, later");
            queue->async([&] { main->async([&] { record.add("round trip"); }); });
        });
    });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries(),
              (std::vector<std::string>{"worked", "main, synchronously", "main, later", "round trip"}));
}

// Delays run on the virtual clock for every queue, and a cancelled delay never runs.
TEST_F(FNQueueTest, AsyncAfterFollowsTheVirtualClock)
{
    auto main = FNQueue::main();
    auto background = FNQueue::serial("com.example.delayed");
    struct Case {
        std::shared_ptr<FNQueue> queue;
        double delay;
        bool cancel;
        std::string name;
    };
    const Case cases[] = {
        {main, 2.0, false, "main after 2"},
        {background, 1.0, false, "background after 1"},
        {main, 0.0, false, "main at once"},
        {main, 1.5, true, "cancelled"},
        {background, 1.5, true, "cancelled in background"},
    };
    std::vector<std::shared_ptr<FNCancellable>> handles;
    for (const Case& test : cases) {
        handles.push_back(test.queue->asyncAfter(test.delay, [this, test] {
            EXPECT_EQ(test.queue->isCurrent(), true);
            FNQueue::main()->async([this, name = test.name] { record.add(name); });
        }));
        if (test.cancel)
            handles.back()->cancel();
    }
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"main at once"}));
    FNRunLoopTesting::advanceTimeForTesting(1.999);
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"main at once", "background after 1"}));
    FNRunLoopTesting::advanceTimeForTesting(0.001);
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"main at once", "background after 1", "main after 2"}));
    EXPECT_TRUE(handles[3]->isCancelled());
}

// An exception from a main-queue block leaves the run; the blocks queued after it still run next time.
TEST_F(FNQueueTest, MainQueueExceptionLeavesLaterBlocksQueued)
{
    auto main = FNQueue::main();
    main->async([] { throw std::logic_error("Invalid parameter not satisfying: x"); });
    main->async([&] { record.add("after"); });
    EXPECT_THROW(FNRunLoopTesting::runUntilIdleForTesting(), std::logic_error);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"after"}));
}

// The main thread's run() lasts until something stops the main run loop.
TEST_F(FNQueueTest, MainRunLoopRunsUntilStopped)
{
    auto main = FNQueue::main();
    main->asyncAfter(0, [&] {
        record.add("stopping");
        FNRunLoop::main()->stop();
    });
    FNRunLoop::main()->run();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"stopping"}));
}

// A suspended queue starts nothing, and waiting for idle does not wait for it; a resume runs what
// waited in order, and a queue that goes while suspended still runs its blocks.
TEST_F(FNQueueTest, SuspendedQueueHoldsItsBlocksUntilResumed)
{
    auto queue = FNQueue::serial("com.example.suspended");
    queue->async([&] { record.add("before"); });
    queue->sync([] {});
    queue->suspend();
    queue->suspend();
    EXPECT_TRUE(queue->isSuspended());
    queue->async([&] { record.add("first"); });
    queue->async([&] { record.add("second"); });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"before"}));

    queue->resume();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"before"})) << "one suspension is left";
    queue->resume();
    EXPECT_FALSE(queue->isSuspended());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"before", "first", "second"}));

    FNLogCapture log;
    queue->resume();
    EXPECT_TRUE(log.contains("FNQueue com.example.suspended: resumed more often than suspended"));
    EXPECT_FALSE(queue->isSuspended());

    queue->suspend();
    queue->async([&] { record.add("at the end"); });
    queue.reset();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"before", "first", "second", "at the end"}));
    EXPECT_TRUE(FNBackgroundWork::isIdle());
}

// A queue with a target runs its blocks on the target's thread, at its priority, in order and
// one at a time, while the target's own blocks go on between them.
TEST_F(FNQueueTest, TargetedQueueRunsThroughItsTarget)
{
    auto background = FNQueue::global(FNQueuePriority::Background);
    EXPECT_EQ(background->priority(), FNQueuePriority::Background);
    EXPECT_NE(background, FNQueue::global());
    EXPECT_EQ(FNQueue::global()->priority(), FNQueuePriority::Default);
    auto queue = FNQueue::serial("com.example.targeted", background);
    EXPECT_EQ(queue->targetQueue(), background);
    EXPECT_EQ(queue->priority(), FNQueuePriority::Background);
    EXPECT_EQ(FNQueue::serial("com.example.own")->priority(), FNQueuePriority::Default);
    EXPECT_EQ(FNQueue::currentPriority(), FNQueuePriority::Default);

    std::vector<int> order; // touched only on the background queue, read after the run
    std::atomic<int> running{0};
    bool overlapped = false, offTarget = false;
    for (int i = 0; i < 50; ++i) {
        queue->async([&, i] {
            overlapped = overlapped || running.fetch_add(1) != 0;
            offTarget = offTarget || !background->isCurrent() || !queue->isCurrent() || FNIsMainThread() ||
                        FNQueue::currentPriority() != FNQueuePriority::Background;
            order.push_back(i);
            running.fetch_sub(1);
        });
        if (i % 10 == 0)
            background->async([&, i] { order.push_back(-i - 1); });
    }
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offTarget);
    std::vector<int> own;
    std::copy_if(order.begin(), order.end(), std::back_inserter(own), [](int value) { return value >= 0; });
    ASSERT_EQ(own.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(own[i], i);
    EXPECT_EQ(order.size(), 55u) << "the target's own blocks ran too";
    int answer = 0;
    queue->sync([&] { answer = 42; });
    EXPECT_EQ(answer, 42);
    EXPECT_FALSE(queue->isCurrent());
}

// A queue targeting the main queue runs on the main thread in the run loop's turns; suspended it
// holds its blocks, and gone it still runs what waits.
TEST_F(FNQueueTest, TargetedQueueSuspendsAndDrainsWhenItGoes)
{
    auto queue = FNQueue::serial("com.example.onmain", FNQueue::main());
    queue->async([&] {
        EXPECT_TRUE(FNIsMainThread());
        EXPECT_TRUE(FNQueue::main()->isCurrent());
        record.add("first");
    });
    queue->async([&] { throw std::runtime_error("a block that throws"); });
    queue->async([&] { record.add("after the throw"); });
    EXPECT_THROW(FNRunLoopTesting::runUntilIdleForTesting(), std::runtime_error);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries(), (std::vector<std::string>{"first", "after the throw"}));

    queue->suspend();
    queue->async([&] { record.add("held"); });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries().size(), 2u);
    queue->resume();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries().back(), "held");

    queue->suspend();
    queue->async([&] { record.add("at the end"); });
    queue.reset();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(record.entries().back(), "at the end");
}

// The exit drain lets suspended queues run what waits (their own threads', through a target, and
// through a suspended target), and waits for running blocks only as long as its bound.
TEST_F(FNQueueTest, ExitDrainRunsSuspendedAndTargetedWorkWithinItsBound)
{
    auto suspended = FNQueue::serial("com.example.exit.suspended");
    auto target = FNQueue::serial("com.example.exit.target");
    auto targetedSuspended = FNQueue::serial("com.example.exit.targeted", target);
    auto heldTarget = FNQueue::serial("com.example.exit.heldtarget");
    auto throughHeldTarget = FNQueue::serial("com.example.exit.throughheld", heldTarget);
    suspended->suspend();
    targetedSuspended->suspend();
    heldTarget->suspend();
    for (const auto& queue : {suspended, targetedSuspended, throughHeldTarget})
        for (const char* step : {"1", "2"})
            queue->async([&, queue, step] { record.add(queue->label() + " " + step); });

    std::mutex gateMutex;
    std::condition_variable gateCondition;
    bool open = false;
    auto running = FNQueue::serial("com.example.exit.running");
    running->async([&] {
        std::unique_lock lock(gateMutex);
        gateCondition.wait(lock, [&] { return open; });
        record.add("running done");
    });

    FNLogCapture log;
    EXPECT_FALSE(FNQueue::drainForExit(std::chrono::milliseconds(0))) << "a block still runs";
    EXPECT_TRUE(log.contains("FNQueue: background work still running at exit"));
    {
        std::lock_guard lock(gateMutex);
        open = true;
    }
    gateCondition.notify_all();
    EXPECT_TRUE(FNQueue::drainForExit(std::chrono::seconds(30)));
    EXPECT_TRUE(FNBackgroundWork::isIdle());

    std::vector<std::string> entries = record.entries();
    for (const auto& queue : {suspended, targetedSuspended, throughHeldTarget}) {
        auto first = std::find(entries.begin(), entries.end(), queue->label() + " 1");
        auto second = std::find(entries.begin(), entries.end(), queue->label() + " 2");
        EXPECT_TRUE(first != entries.end() && second != entries.end() && first < second) << queue->label();
    }
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "running done"), 1);

    // Let go of, a queue's later suspension holds nothing back.
    suspended->suspend();
    suspended->async([&] { record.add("after"); });
    EXPECT_TRUE(FNQueue::drainForExit(std::chrono::seconds(30)));
    EXPECT_EQ(record.entries().back(), "after");
}

// A queue whose last owner is one of its own blocks lets its thread finish on its own. That thread
// counts as background work until its thread-locals are destroyed as well (a writer keeps its
// scratch there), so waiting for the work to drain never lets the process end under them.
TEST_F(FNQueueTest, AThreadLetGoOfCountsUntilItsThreadLocalsAreGone)
{
    struct Marker {
        std::atomic<bool>* sawWorkCounted = nullptr;
        ~Marker()
        {
            if (sawWorkCounted)
                sawWorkCounted->store(!FNBackgroundWork::isIdle());
        }
    };
    static std::atomic<bool> sawWorkCounted{false};
    static std::atomic<bool> markerMade{false};
    std::mutex gateMutex;
    std::condition_variable gateCondition;
    bool mainLetGo = false;
    auto queue = FNQueue::serial("com.example.letgo");
    queue->async([queue, &gateMutex, &gateCondition, &mainLetGo]() mutable {
        thread_local Marker marker;
        marker.sawWorkCounted = &sawWorkCounted;
        markerMade = true;
        std::unique_lock lock(gateMutex);
        gateCondition.wait(lock, [&] { return mainLetGo; });
        lock.unlock();
        queue.reset(); // the last owner
    });
    queue.reset();
    {
        std::lock_guard lock(gateMutex);
        mainLetGo = true;
    }
    gateCondition.notify_all();
    ASSERT_TRUE(FNBackgroundWork::waitUntilIdle(std::chrono::seconds(30)));
    EXPECT_TRUE(markerMade);
    EXPECT_TRUE(sawWorkCounted) << "the thread's end was counted before its thread-locals went";
}
