#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNSignalSource.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

class FNSignalSourceTest : public testing::Test {
protected:
    FNVirtualClockScope clock;
    std::vector<int> heard; // main thread only
};

struct sigaction dispositionOf(int signalNumber)
{
    struct sigaction action {};
    sigaction(signalNumber, nullptr, &action);
    return action;
}

} // namespace

// A raised signal reaches the handler on the main queue, also when the signal was ignored
// before; cancelling puts the earlier disposition back and delivers nothing more.
TEST_F(FNSignalSourceTest, DeliversToTheMainQueueUntilCancelled)
{
    std::signal(SIGUSR1, SIG_IGN);
    auto source = std::make_shared<FNSignalSource>(SIGUSR1, FNQueue::main(), [this](int signalNumber) {
        EXPECT_TRUE(FNIsMainThread());
        heard.push_back(signalNumber);
    });
    std::raise(SIGUSR1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(heard.empty()) << "not resumed yet";

    source->resume();
    EXPECT_NE(dispositionOf(SIGUSR1).sa_handler, SIG_IGN);
    std::raise(SIGUSR1);
    FNRunLoopTesting::runUntilIdleForTesting();
    kill(getpid(), SIGUSR1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, (std::vector<int>{SIGUSR1, SIGUSR1}));

    std::raise(SIGUSR1);
    source->cancel();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard.size(), 2u) << "a signal noted before the cancel is not delivered after it";
    EXPECT_EQ(dispositionOf(SIGUSR1).sa_handler, SIG_IGN);
    std::raise(SIGUSR1); // ignored again, so the process lives on
}

// Every source of a signal hears it, each on its own queue; the disposition comes back only
// when the last one is cancelled.
TEST_F(FNSignalSourceTest, SeveralSourcesOfOneSignal)
{
    const auto previous = dispositionOf(SIGUSR2).sa_handler;
    auto background = FNQueue::serial("com.example.signals");
    auto onMain = std::make_shared<FNSignalSource>(SIGUSR2, FNQueue::main(), [this](int) { heard.push_back(1); });
    auto elsewhere = std::make_shared<FNSignalSource>(SIGUSR2, background, [&](int) {
        EXPECT_TRUE(background->isCurrent());
        FNQueue::main()->async([this] { heard.push_back(2); });
    });
    onMain->resume();
    elsewhere->resume();
    std::raise(SIGUSR2);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));

    onMain->cancel();
    EXPECT_NE(dispositionOf(SIGUSR2).sa_handler, previous);
    elsewhere.reset();
    EXPECT_EQ(dispositionOf(SIGUSR2).sa_handler, previous);
}

// SIGTERM and SIGINT stop the main run loop, so run() returns, whether they arrive while it
// runs or before.
TEST(FNTerminationHandlers, SignalsEndTheMainRunLoop)
{
    FNInstallTerminationHandlers();
    FNInstallTerminationHandlers();
    for (int signalNumber : {SIGTERM, SIGINT}) {
        FNQueue::main()->async([signalNumber] { std::raise(signalNumber); });
        FNRunLoop::main()->run();
    }
    std::raise(SIGTERM);
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoop::main()->run();
}

// A main thread too busy to take SIGTERM or SIGINT within the grace is not waited for: the process
// ends by the signal, saying so.
TEST(FNTerminationHandlersDeathTest, ABusyMainThreadIsNotWaitedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signalNumber : {SIGTERM, SIGINT}) {
        EXPECT_EXIT(
            {
                FNVirtualClockScope time;
                FNInstallTerminationHandlers();
                std::raise(signalNumber);
                // Busy as a long boot is, while the grace passes on the clock.
                for (;;) {
                    time.clock().advance(0.05);
                    std::this_thread::yield();
                }
            },
            testing::KilledBySignal(signalNumber), "did not take signal");
    }
}
