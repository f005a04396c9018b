#include "foundation/FNClock.h"
#include "foundation/FNGuardedBlock.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <future>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kTrackingMode = "TrackingMode";

class FNRunLoopTest : public testing::Test {
protected:
    std::shared_ptr<FNTimer> timerAt(double secondsFromNow, std::function<void()> body, bool repeats = false,
                                     double interval = 0)
    {
        return std::make_shared<FNTimer>(clock.clock().uptime() + secondsFromNow, interval, repeats,
                                         [body = std::move(body)](FNTimer&) { body(); });
    }

    FNVirtualClockScope clock;
    std::shared_ptr<FNRunLoop> loop = FNRunLoop::main();
    std::vector<std::string> trace;
};

} // namespace

// Within one turn, observers run by order, due timers by fire date and signalled sources by order,
// whatever order they were added in.
TEST_F(FNRunLoopTest, OneTurnRunsItemsInTheirOrder)
{
    for (int order : {5, 1, 3}) {
        auto observer = std::make_shared<FNRunLoopObserver>(FNRunLoopBeforeTimers, false, order,
                                                            [this, order](FNRunLoopActivity) {
                                                                trace.push_back("observer" + std::to_string(order));
                                                            });
        loop->addObserverForMode(observer, kFNRunLoopDefaultMode);
    }
    std::vector<std::shared_ptr<FNTimer>> timers;
    for (int late : {3, 1, 2}) {
        timers.push_back(timerAt(late, [this, late] { trace.push_back("timer" + std::to_string(late)); }));
        loop->addTimerForMode(timers.back(), kFNRunLoopDefaultMode);
    }
    for (int order : {2, 1}) {
        auto source = std::make_shared<FNRunLoopSource>(order, [this, order] {
            trace.push_back("source" + std::to_string(order));
        });
        loop->addSourceForMode(source, kFNRunLoopDefaultMode);
        source->signal();
    }
    clock.clock().advance(3);
    loop->runInMode(kFNRunLoopDefaultMode, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"observer1", "observer3", "observer5", "timer1", "timer2", "timer3",
                                               "source1", "source2"}));
}

// A turn with work goes straight into another turn; the loop announces waiting only once idle,
// and on a virtual clock then times out instead of waiting.
TEST_F(FNRunLoopTest, ActivitiesOfARun)
{
    loop->addObserverForMode(std::make_shared<FNRunLoopObserver>(
                                 FNRunLoopAllActivities, true, 0,
                                 [this](FNRunLoopActivity activity) { trace.push_back(std::to_string(activity)); }),
                             kFNRunLoopDefaultMode);
    auto source = std::make_shared<FNRunLoopSource>(0, [this] { trace.push_back("source"); });
    loop->addSourceForMode(source, kFNRunLoopDefaultMode);
    source->signal();
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 10), FNRunLoopRunResult::TimedOut);
    const auto entry = std::to_string(FNRunLoopEntry), timers = std::to_string(FNRunLoopBeforeTimers),
               sources = std::to_string(FNRunLoopBeforeSources), waiting = std::to_string(FNRunLoopBeforeWaiting),
               exit = std::to_string(FNRunLoopExit);
    EXPECT_EQ(trace, (std::vector<std::string>{entry, timers, sources, "source", timers, sources, waiting, exit}));
}

// Signals before a perform merge into one; a signal made once the perform has begun (by the
// perform itself, say) is performed again.
TEST_F(FNRunLoopTest, SignalsBeforeAPerformMerge)
{
    int performed = 0;
    std::shared_ptr<FNRunLoopSource> source;
    source = std::make_shared<FNRunLoopSource>(0, [&] {
        if (++performed == 1)
            source->signal();
    });
    loop->addSourceForMode(source, kFNRunLoopDefaultMode);
    source->signal();
    source->signal();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(performed, 2);
    EXPECT_FALSE(source->isSignalled());
}

// What a run returns, and that a stop asked for outside a run ends the next one at once.
TEST_F(FNRunLoopTest, RunResults)
{
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 5), FNRunLoopRunResult::Finished);

    int performed = 0;
    auto source = std::make_shared<FNRunLoopSource>(0, [&] { ++performed; });
    loop->addSourceForMode(source, kFNRunLoopDefaultMode);
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 5), FNRunLoopRunResult::TimedOut);
    source->signal();
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 5, true), FNRunLoopRunResult::HandledSource);
    EXPECT_EQ(performed, 1);

    loop->stop();
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 5), FNRunLoopRunResult::Stopped);
    loop->stop();
    loop->run();
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 5), FNRunLoopRunResult::TimedOut);

    source->invalidate();
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 5), FNRunLoopRunResult::Finished);
}

// Items run only in the modes they were added to; common-mode items run in every common mode.
TEST_F(FNRunLoopTest, ModesDecideWhatRuns)
{
    struct Case {
        std::string addedTo;
        std::string runIn;
        bool trackingIsCommon;
        bool runs;
    };
    const Case cases[] = {
        {kFNRunLoopDefaultMode, kTrackingMode, false, false},
        {kFNRunLoopCommonModes, kTrackingMode, false, false},
        {kFNRunLoopCommonModes, kTrackingMode, true, true},
        {kFNRunLoopCommonModes, kFNRunLoopDefaultMode, false, true},
        {kTrackingMode, kTrackingMode, false, true},
        {kTrackingMode, kFNRunLoopDefaultMode, true, false},
    };
    enum Kind { Timer, Source, Block };
    for (const Case& test : cases) {
        for (Kind kind : {Timer, Source, Block}) {
            FNRunLoopTesting::resetForTesting();
            if (test.trackingIsCommon)
                loop->addCommonMode(kTrackingMode);
            // Something else keeps both modes from being empty.
            auto keepAlive = std::make_shared<FNRunLoopSource>(0, [] {});
            loop->addSourceForMode(keepAlive, kFNRunLoopDefaultMode);
            loop->addSourceForMode(keepAlive, kTrackingMode);

            bool ran = false;
            const auto body = [&ran] { ran = true; };
            auto timer = timerAt(0, body);
            auto source = std::make_shared<FNRunLoopSource>(0, body);
            if (kind == Timer)
                loop->addTimerForMode(timer, test.addedTo);
            if (kind == Source) {
                loop->addSourceForMode(source, test.addedTo);
                source->signal();
            }
            if (kind == Block)
                loop->performBlock({test.addedTo}, body);
            loop->runInMode(test.runIn, 0);
            EXPECT_EQ(ran, test.runs) << "kind " << kind << " added to " << test.addedTo << ", run in " << test.runIn;
        }
    }
}

// A mode that has run takes in the items added to it later, and the common ones once it is made common.
TEST_F(FNRunLoopTest, AModeTakesInWhatComesAfterItRan)
{
    std::vector<std::string> ran;
    auto own = std::make_shared<FNRunLoopSource>(0, [&ran] { ran.push_back("own"); });
    auto common = std::make_shared<FNRunLoopSource>(1, [&ran] { ran.push_back("common"); });
    loop->addSourceForMode(common, kFNRunLoopCommonModes);
    common->signal();
    EXPECT_EQ(loop->runInMode(kTrackingMode, 0), FNRunLoopRunResult::Finished);
    loop->addSourceForMode(own, kTrackingMode);
    own->signal();
    loop->runInMode(kTrackingMode, 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"own"}));
    loop->addCommonMode(kTrackingMode);
    loop->runInMode(kTrackingMode, 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"own", "common"}));
}

// The run loop knows which mode it runs in, nested runs included.
TEST_F(FNRunLoopTest, CurrentModeFollowsNestedRuns)
{
    std::vector<std::string> modes;
    loop->performBlock({kFNRunLoopDefaultMode}, [&] {
        modes.push_back(loop->currentMode());
        loop->performBlock({kTrackingMode}, [&] { modes.push_back(loop->currentMode()); });
        loop->runInMode(kTrackingMode, 0);
        modes.push_back(loop->currentMode());
    });
    loop->runInMode(kFNRunLoopDefaultMode, 0);
    EXPECT_EQ(modes, (std::vector<std::string>{kFNRunLoopDefaultMode, kTrackingMode, kFNRunLoopDefaultMode}));
    EXPECT_EQ(loop->currentMode(), "");
}

// A repeating timer keeps to its schedule: a 3 s advance fires it at exactly 1, 2 and 3 s.
TEST_F(FNRunLoopTest, RepeatingTimerFiresOnSchedule)
{
    const double start = clock.clock().uptime();
    std::vector<double> firings;
    auto timer = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(
        1.0, true, [&](FNTimer&) { firings.push_back(clock.clock().uptime() - start); });
    FNRunLoopTesting::advanceTimeForTesting(3.0);
    EXPECT_EQ(firings, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(clock.clock().uptime(), start + 3.0);
    EXPECT_EQ(timer->fireDate(), start + 4.0);
}

// A timer may invalidate itself or move its fire date from its own block; a one-shot timer is
// still valid while it fires and invalid after.
TEST_F(FNRunLoopTest, TimersChangeThemselvesWhileFiring)
{
    int repeats = 0;
    auto repeating = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(1.0, true, [&](FNTimer& timer) {
        if (++repeats == 2)
            timer.invalidate();
    });
    bool validWhileFiring = false;
    auto oneShot = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(
        0.5, false, [&](FNTimer& timer) { validWhileFiring = timer.isValid(); });
    auto moved = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(10, false,
                                                                     [this](FNTimer&) { trace.push_back("moved"); });
    moved->setFireDate(clock.clock().uptime() + 2.5);

    FNRunLoopTesting::advanceTimeForTesting(5.0);
    EXPECT_EQ(repeats, 2);
    EXPECT_FALSE(repeating->isValid());
    EXPECT_FALSE(loop->containsTimerForMode(repeating, kFNRunLoopDefaultMode));
    EXPECT_TRUE(validWhileFiring);
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(trace, (std::vector<std::string>{"moved"}));
}

// A fire date or interval that is not a finite number is refused with a log line, whichever way
// the timer is made or moved: the refused timer never fires, the run loop's next fire date stays a
// number, and time moves on past it (a NaN date once kept the virtual clock from ever moving).
TEST_F(FNRunLoopTest, TimersRefuseDatesThatAreNoNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    FNLogCapture log;
    int fired = 0;
    const auto count = [&fired](FNTimer&) { ++fired; };
    std::vector<std::shared_ptr<FNTimer>> refused;
    for (double interval : {nan, inf, -inf})
        for (bool repeats : {false, true})
            refused.push_back(FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(interval, repeats, count));
    for (double date : {nan, inf}) {
        refused.push_back(std::make_shared<FNTimer>(date, 1.0, true, count));
        loop->addTimerForMode(refused.back(), kFNRunLoopDefaultMode);
    }
    for (const auto& timer : refused)
        EXPECT_FALSE(timer->isValid()) << timer->description();
    EXPECT_EQ(log.countContaining("FNTimer: refused a timer"), refused.size());

    auto kept = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(2.0, false, count);
    const double date = kept->fireDate();
    for (double moved : {nan, inf, -inf})
        kept->setFireDate(moved);
    EXPECT_EQ(kept->fireDate(), date);
    EXPECT_EQ(log.countContaining("FNTimer: refused the fire date"), 3u);
    const std::optional<double> next = loop->nextTimerFireDateForMode(kFNRunLoopDefaultMode);
    ASSERT_TRUE(next && std::isfinite(*next));

    FNRunLoopTesting::advanceTimeForTesting(5.0);
    EXPECT_EQ(fired, 1) << "only the timer with a date fired";
    EXPECT_FALSE(loop->nextTimerFireDateForMode(kFNRunLoopDefaultMode));
}

// A guarded timer block does nothing once its owner is gone.
TEST_F(FNRunLoopTest, GuardedTimerBlockSkipsADeadOwner)
{
    struct Owner : FNObject {
        int fired = 0;
    };
    auto owner = std::make_shared<Owner>();
    auto timer = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(
        1.0, true, FNGuardedBlock(FNWeakSelf(owner.get()), [](Owner& self, FNTimer&) { ++self.fired; }));
    FNRunLoopTesting::advanceTimeForTesting(2.0);
    EXPECT_EQ(owner->fired, 2);
    owner.reset();
    FNRunLoopTesting::advanceTimeForTesting(2.0);
    EXPECT_TRUE(timer->isValid());
}

// An item added to a mode and to the common modes as well runs once a turn in that mode, and
// invalidated items run in none.
TEST_F(FNRunLoopTest, ItemsInAModeAndTheCommonModesRunOnce)
{
    int observed = 0, fired = 0, performed = 0;
    auto observer = std::make_shared<FNRunLoopObserver>(FNRunLoopBeforeTimers, true, 0,
                                                        [&observed](FNRunLoopActivity) { ++observed; });
    auto timer = timerAt(0, [&fired] { ++fired; });
    auto source = std::make_shared<FNRunLoopSource>(0, [&performed] { ++performed; });
    auto invalid = std::make_shared<FNRunLoopSource>(0, [&performed] { performed += 100; });
    for (const std::string& mode : {kFNRunLoopDefaultMode, kFNRunLoopCommonModes}) {
        loop->addObserverForMode(observer, mode);
        loop->addTimerForMode(timer, mode);
        loop->addSourceForMode(source, mode);
        loop->addSourceForMode(invalid, mode);
    }
    EXPECT_TRUE(loop->containsSourceForMode(invalid, kFNRunLoopDefaultMode));
    invalid->signal();
    invalid->invalidate();
    EXPECT_FALSE(loop->containsSourceForMode(invalid, kFNRunLoopDefaultMode));
    source->signal();
    loop->runInMode(kFNRunLoopDefaultMode, 0, true);
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(performed, 1);
    EXPECT_TRUE(loop->containsSourceForMode(source, kFNRunLoopDefaultMode));
}

// A one-shot observer for before-waiting runs once, after the turn's work, however much work
// the turn had.
TEST_F(FNRunLoopTest, BeforeWaitingObserverCoalescesATurn)
{
    auto queue = FNQueue::main();
    for (int i = 0; i < 3; ++i)
        queue->async([this] {
            trace.push_back("work");
            if (trace.size() == 1)
                loop->addObserverForMode(std::make_shared<FNRunLoopObserver>(
                                             FNRunLoopBeforeWaiting | FNRunLoopExit, false, 2147483647,
                                             [this](FNRunLoopActivity) { trace.push_back("apply"); }),
                                         kFNRunLoopCommonModes);
        });
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(trace, (std::vector<std::string>{"work", "work", "work", "apply"}));
}

// A source may be in several run loops and leaves every one when invalidated, whichever went first;
// a timer is in one loop only, until that loop has gone.
TEST_F(FNRunLoopTest, ItemsKnowTheLoopsTheyAreIn)
{
    const auto otherLoop = [] {
        std::shared_ptr<FNRunLoop> other;
        std::thread([&other] { other = FNRunLoop::current(); }).join();
        return other;
    };
    std::shared_ptr<FNRunLoop> first = otherLoop();
    std::shared_ptr<FNRunLoop> second = otherLoop();
    auto source = std::make_shared<FNRunLoopSource>(0, [] {});
    for (const auto& each : {first, second, loop})
        each->addSourceForMode(source, kFNRunLoopDefaultMode);
    first.reset();
    loop->addSourceForMode(source, kFNRunLoopDefaultMode);
    source->invalidate();
    EXPECT_FALSE(second->containsSourceForMode(source, kFNRunLoopDefaultMode));
    EXPECT_FALSE(loop->containsSourceForMode(source, kFNRunLoopDefaultMode));

    auto timer = timerAt(1, [] {});
    second->addTimerForMode(timer, kFNRunLoopDefaultMode);
    second->addTimerForMode(timer, kTrackingMode);
    EXPECT_THROW(loop->addTimerForMode(timer, kFNRunLoopDefaultMode), std::logic_error);
    second.reset();
    loop->addTimerForMode(timer, kFNRunLoopDefaultMode);
    EXPECT_TRUE(loop->containsTimerForMode(timer, kFNRunLoopDefaultMode));
}

// A signal from another thread wakes a loop that waits on the real clock.
TEST(FNRunLoopRealClock, SignalFromAnotherThreadEndsTheWait)
{
    auto loop = FNRunLoop::main();
    bool performed = false;
    auto source = std::make_shared<FNRunLoopSource>(0, [&] { performed = true; });
    loop->addSourceForMode(source, kFNRunLoopDefaultMode);
    std::thread signaller([source] { source->signal(); });
    EXPECT_EQ(loop->runInMode(kFNRunLoopDefaultMode, 600, true), FNRunLoopRunResult::HandledSource);
    signaller.join();
    EXPECT_TRUE(performed);
}

// Another thread's run loop is its own; it runs until stopped, woken by signals from the main thread.
TEST(FNRunLoopThreads, BackgroundLoopRunsUntilStopped)
{
    FNVirtualClockScope clock;
    std::promise<std::shared_ptr<FNRunLoopSource>> ready;
    std::atomic<int> performed{0};
    std::thread thread([&] {
        auto loop = FNRunLoop::current();
        auto source = std::make_shared<FNRunLoopSource>(0, [&] {
            ++performed;
            FNRunLoop::current()->stop();
        });
        loop->addSourceForMode(source, kFNRunLoopDefaultMode);
        EXPECT_NE(loop, FNRunLoop::main());
        EXPECT_FALSE(FNIsMainThread());
        ready.set_value(source);
        loop->run();
    });
    ready.get_future().get()->signal();
    thread.join();
    EXPECT_EQ(performed.load(), 1);
}

// The thread ids are remembered: a forked child asks again, so the forking thread, the child's
// only one, is its main thread, while the parent's answers stay as they were.
TEST(FNRunLoopThreads, AForkedChildKnowsItsMainThread)
{
    EXPECT_TRUE(FNIsMainThread());
    int childStatus = -1;
    bool backgroundWasMain = true;
    std::thread thread([&] {
        backgroundWasMain = FNIsMainThread();
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(FNIsMainThread() && getpid() == gettid() ? 0 : 1);
        ASSERT_GT(child, 0);
        ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
        EXPECT_FALSE(FNIsMainThread());
    });
    thread.join();
    EXPECT_FALSE(backgroundWasMain);
    ASSERT_TRUE(WIFEXITED(childStatus));
    EXPECT_EQ(WEXITSTATUS(childStatus), 0);
    EXPECT_TRUE(FNIsMainThread());
}

// A blocked thread runs nothing while it waits: on the virtual clock the time passes at once, and
// a timer that fell due meanwhile fires only when the run loop turns again.
TEST(FNClockBlocking, ABlockedMainThreadMovesTheVirtualClockAndRunsNothing)
{
    FNVirtualClockScope clock;
    bool fired = false;
    auto timer = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(1.0, false, [&fired](FNTimer&) { fired = true; });
    const double start = FNClock::current().uptime();
    FNClock::current().blockCallingThread(3.0);
    EXPECT_DOUBLE_EQ(FNClock::current().uptime() - start, 3.0);
    EXPECT_FALSE(fired);
    FNClock::current().blockCallingThread(-1.0);
    EXPECT_DOUBLE_EQ(FNClock::current().uptime() - start, 3.0) << "a negative wait is none";
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(fired);
}
