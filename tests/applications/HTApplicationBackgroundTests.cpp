#include "applications/HTApplication.h"
#include "foundation/FNClock.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "keelson/KLSApplicationDataStore.h"
#include "keelson/KLSProcessAssertion.h"
#include "stagehand/SHApplicationProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One application of a device of its own, on the virtual clock; its process is one the test
// reports launched, so nothing else of the shell runs.
class HTApplicationBackgroundTest : public testing::Test {
protected:
    ~HTApplicationBackgroundTest() override
    {
        app_.reset();
        FNRunLoopTesting::runUntilIdleForTesting();
        KLSApplicationDataStore::removeAllStoresForTesting();
    }

    void launch()
    {
        auto process = std::make_shared<SHApplicationProcess>("com.example.reader", 412);
        process->setState(std::make_shared<SHProcessState>(412, SHProcessTaskStateRunning, SHProcessVisibilityBackground));
        app_->processWillLaunch(process);
        app_->processDidLaunch(process);
    }

    static std::size_t held() { return KLSProcessAssertion::heldAssertions("com.example.reader").size(); }

    FNTemporaryDevice device_;
    FNVirtualClockScope clock_;
    std::shared_ptr<HTApplication> app_ = std::make_shared<HTApplication>("com.example.reader", "");
};

} // namespace

// A wake date in the past is kept as none and schedules no timer; so does any date for an
// application being uninstalled. A future one is answered until it passes.
TEST_F(HTApplicationBackgroundTest, WakeDates)
{
    const FNDate now = FNClock::current().now();
    app_->setApplicationNextWakeDate(now.dateByAddingTimeInterval(-1));
    EXPECT_FALSE(app_->applicationNextWakeDate());
    EXPECT_FALSE(app_->hasApplicationWakeTimer());

    app_->setApplicationNextWakeDate(now.dateByAddingTimeInterval(60));
    ASSERT_TRUE(app_->applicationNextWakeDate());
    EXPECT_TRUE(app_->hasApplicationWakeTimer());

    app_->prepareForUninstallation();
    app_->_updateApplicationWakeTimers();
    EXPECT_FALSE(app_->hasApplicationWakeTimer());
}

// Two periodic wakes within 10 s keep one assertion (reason 10003), and the second restarts the
// 10 s; a wake of an application that is not running takes none.
TEST_F(HTApplicationBackgroundTest, PeriodicWakes)
{
    app_->_resumeForPeriodicWakeWithReason("Periodic Wake Timer Fired");
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(app_->periodicWakeProcessAssertion());
    EXPECT_EQ(held(), 0u);

    launch();
    app_->_resumeForPeriodicWakeWithReason("Periodic Wake Timer Fired");
    FNRunLoopTesting::runUntilIdleForTesting();
    auto first = app_->periodicWakeProcessAssertion();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reason(), 10003);
    EXPECT_EQ(first->flags(), 7u);
    EXPECT_TRUE(FNHoldRegistry::isHeld("process assertion", "Periodic Wake Timer Fired"));

    FNRunLoopTesting::advanceTimeForTesting(6);
    app_->_resumeForPeriodicWakeWithReason("SPD resume for incoming traffic");
    EXPECT_EQ(app_->periodicWakeProcessAssertion(), first);
    EXPECT_EQ(held(), 1u);
    FNRunLoopTesting::advanceTimeForTesting(9);
    EXPECT_EQ(held(), 1u);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_FALSE(app_->periodicWakeProcessAssertion());
    EXPECT_EQ(held(), 0u);
}

// New content during a quit renames the one transient assertion "Quit, ContentAvailable" and keeps
// the 10 s of the quit; content alone lasts 5 s.
TEST_F(HTApplicationBackgroundTest, ContentDuringQuit)
{
    launch();
    app_->resumeToQuit();
    FNRunLoopTesting::runUntilIdleForTesting();
    auto assertion = app_->transientProcessAssertion();
    ASSERT_TRUE(assertion);
    EXPECT_EQ(assertion->name(), "Quit");
    EXPECT_EQ(assertion->reason(), 10002);
    const double quitEnds = *app_->transientSuspendTime();

    FNRunLoopTesting::advanceTimeForTesting(2);
    app_->resumeForContentAvailable();
    EXPECT_EQ(app_->transientProcessAssertion(), assertion);
    EXPECT_EQ(assertion->name(), "Quit, ContentAvailable");
    EXPECT_EQ(*app_->transientSuspendTime(), quitEnds);
    FNRunLoopTesting::advanceTimeForTesting(7.5);
    EXPECT_EQ(held(), 1u);
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    EXPECT_FALSE(app_->transientProcessAssertion());
    EXPECT_EQ(held(), 0u);
    EXPECT_EQ(app_->_transientIdentifier(), "");

    app_->resumeForContentAvailable();
    EXPECT_EQ(app_->transientProcessAssertion()->name(), "ContentAvailable");
    FNRunLoopTesting::advanceTimeForTesting(5);
    EXPECT_FALSE(app_->transientProcessAssertion());
}

// The exit gives back every background assertion and the wake date.
TEST_F(HTApplicationBackgroundTest, ExitDropsEverything)
{
    launch();
    app_->_resumeForPeriodicWakeWithReason("Periodic Wake Timer Fired");
    app_->resumeToQuit();
    app_->setApplicationNextWakeDate(FNClock::current().now().dateByAddingTimeInterval(600));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(held(), 2u);
    app_->didExitWithContext(std::make_shared<SHApplicationProcessExitContext>(0x1, 0));
    EXPECT_EQ(held(), 0u);
    EXPECT_FALSE(app_->applicationNextWakeDate());
    EXPECT_FALSE(app_->hasApplicationWakeTimer());
}

// Explicit network flags: Wi-Fi already in use posts nothing; the background bit clears when the
// last of two users stops, and stopping more often than started changes nothing.
TEST_F(HTApplicationBackgroundTest, NetworkFlags)
{
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationNetworkFlagsChangedNotification, app_, nullptr, [&posted](const auto&) { ++posted; });
    app_->setUsesWiFiNetwork(false);
    EXPECT_EQ(posted, 0);
    app_->setUsesWiFiNetwork(true);
    EXPECT_EQ(app_->dataUsage(), 0x2);
    app_->setUsesWiFiNetwork(true);
    EXPECT_EQ(posted, 1);

    app_->setUsesBackgroundNetwork(true);
    app_->setUsesBackgroundNetwork(true);
    EXPECT_EQ(app_->dataUsage(), 0xA);
    app_->setUsesBackgroundNetwork(false);
    EXPECT_EQ(app_->dataUsage(), 0xA);
    app_->setUsesBackgroundNetwork(false);
    EXPECT_EQ(app_->dataUsage(), 0x2);
    const int before = posted;
    app_->setUsesBackgroundNetwork(false);
    EXPECT_EQ(posted, before);
    EXPECT_EQ(app_->_doingBackgroundNetworking(), 0);
}
