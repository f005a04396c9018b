// The switcher's performance scenarios, asked for by name as the harness does on the booted demo
// phone: the reports each makes, in order, what it leaves on screen, and the starting states
// that fail at once.
#include "switcher/HTSwitcherShellTestCase.h"

#include "core/Hearth.h"
#include "foundation/FNClock.h"
#include "foundation/FNTimer.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "testrecipes/HTApplicationTestingManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A presentation measured from the request: the wait before it moves, then its animation.
std::vector<std::string> switcherPerformanceBringupReports()
{
    return {
        "started AppSliderBringup",
        "startedSubTest AppSliderBringup delay",
        "finishedSubTest AppSliderBringup delay",
        "startedSubTest AppSliderBringup animation",
        "finishedSubTest AppSliderBringup animation",
        "finished AppSliderBringup",
    };
}

class HTSwitcherPerformanceTestShellTest : public HTSwitcherShellTestCase {
protected:
    // The reports as "kind test[ sub-test]".
    std::vector<std::string> reports() const
    {
        std::vector<std::string> lines;
        for (const PWTestReport& report : hearth()->testReports())
            lines.push_back(report.kind + " " + report.test + (report.subTest.empty() ? "" : " " + report.subTest));
        return lines;
    }
    bool reported(const std::string& line) const
    {
        const auto lines = reports();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Runs the named test until the harness hears it end, and lets the shell settle.
    void runToEnd(const std::string& test, const FNValue& options = FNValue::dictionary())
    {
        const std::size_t before = hearth()->testReports().size();
        ASSERT_TRUE(hearth()->runTest(test, options));
        waitFor([this, before] { return !hearth()->isRunningTest() && hearth()->testReports().size() > before; });
        runTransitions();
        EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), std::nullopt) << test;
    }
};

// The deck comes up measured from the request to the end of its presentation, scrolls to a card
// and back (cold, a rest of a second, warm), and goes, measured to the end of its dismissal.
TEST_F(HTSwitcherPerformanceTestShellTest, BringupScrollAndDismissReportInOrder)
{
    for (const char* identifier : {"com.varnel.notes", "com.varnel.Maps", "com.varnel.calendar"})
        launch(identifier);
    ASSERT_TRUE(reports().empty());
    runToEnd("AppSliderBringup");
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    EXPECT_FALSE(deck()->isTransitioning());
    ASSERT_EQ(deck()->displayItems().size(), 4u);

    // A timer of the main run loop ticks through the test: while the main thread is held between
    // the scrolls none runs, so the clock jumps a second from one tick to the next (a tick overdue
    // at the end of the hold may still come before the warm scroll's turn).
    int ticksBetweenScrolls = 0;
    double coldEnd = -1;
    double lastTickBeforeColdEnd = FNClock::current().uptime();
    auto ticker = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(0.1, true, [&](FNTimer&) {
        const bool cold = reported("finishedSubTest AppSliderScroll cold");
        const bool warm = reported("startedSubTest AppSliderScroll warm");
        if (cold && !warm)
            ++ticksBetweenScrolls;
        if (!cold)
            lastTickBeforeColdEnd = FNClock::current().uptime();
        else if (coldEnd < 0)
            coldEnd = FNClock::current().uptime();
    });
    ASSERT_TRUE(hearth()->runTest("AppSliderScroll", FNValue::dictionary({{"index", 2}})));
    waitFor([this] { return reported("finishedSubTest AppSliderScroll cold"); });
    // The deck stops at its end, short of centring a card near it.
    EXPECT_NEAR(deck()->_normalizedScrollProgress(), std::min(1.0, deck()->_scrollProgressForCenteringIndex(2)), 1e-6);
    EXPECT_GT(deck()->_normalizedScrollProgress(), 0);
    waitFor([this] { return !hearth()->isRunningTest(); });
    ticker->invalidate();
    EXPECT_LE(ticksBetweenScrolls, 1) << "the main thread is held between the scrolls";
    EXPECT_GE(coldEnd - lastTickBeforeColdEnd, 1.0) << "for a second";
    runTransitions();
    EXPECT_NEAR(deck()->_normalizedScrollProgress(), 0, 1e-6) << "back at the first card";
    EXPECT_TRUE(switcher()->isVisible());

    runToEnd("AppSliderDismiss");
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(switcher()->_contentViewController(), nullptr);

    std::vector<std::string> expected = switcherPerformanceBringupReports();
    expected.insert(expected.end(), {
        "started AppSliderScroll",
        "startedSubTest AppSliderScroll cold",
        "finishedSubTest AppSliderScroll cold",
        "startedSubTest AppSliderScroll warm",
        "finishedSubTest AppSliderScroll warm",
        "finished AppSliderScroll",
        "started AppSliderDismiss",
        "finished AppSliderDismiss",
    });
    EXPECT_EQ(reports(), expected);

    // Shown and put away by the user while no test runs, the switcher reports nothing.
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    EXPECT_EQ(reports(), expected);
}

// Each test started in the wrong state fails at once and leaves the switcher as it was: a
// dismissal or a scroll with no switcher, a bring-up with one showing, a scroll of a switcher
// that is not the deck; a scroll whose deck went away during the rest fails as its warm half
// starts. A "quit" request runs none of them.
TEST_F(HTSwitcherPerformanceTestShellTest, WrongStartingStatesFailAtOnce)
{
    launch("com.varnel.notes");
    EXPECT_FALSE(hearth()->runTest("AppSliderBringup", FNValue::dictionary({{"quit", 1}})));
    runTransitions();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_TRUE(reports().empty());

    for (const char* test : {"AppSliderDismiss", "AppSliderScroll"}) {
        ASSERT_TRUE(hearth()->runTest(test, FNValue::dictionary({{"index", 1}})));
        EXPECT_FALSE(hearth()->isRunningTest()) << test;
        EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), std::nullopt) << test;
        runTransitions();
        EXPECT_FALSE(switcher()->isVisible()) << test;
    }

    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(hearth()->runTest("AppSliderBringup", FNValue::dictionary()));
    EXPECT_FALSE(hearth()->isRunningTest());
    runTransitions();
    EXPECT_TRUE(switcher()->isVisible());
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());

    // A press right after the cold scroll waits out the held main thread: the deck scrolls back
    // before it goes.
    doublePressHome();
    ASSERT_TRUE(deck());
    ASSERT_TRUE(hearth()->runTest("AppSliderScroll", FNValue::dictionary({{"index", 1}})));
    waitFor([this] { return reported("finishedSubTest AppSliderScroll cold"); });
    HTDoublePressHomeButton();
    waitFor([this] { return !hearth()->isRunningTest(); });
    runTransitions();
    EXPECT_FALSE(switcher()->isVisible());

    HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(2);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_FALSE(deck());
    ASSERT_TRUE(hearth()->runTest("AppSliderScroll", FNValue::dictionary({{"index", 1}})));
    EXPECT_FALSE(hearth()->isRunningTest());
    runTransitions();
    EXPECT_TRUE(switcher()->isVisible());

    const std::vector<std::string> expected = {
        "started AppSliderDismiss",
        "failed AppSliderDismiss",
        "started AppSliderScroll",
        "failed AppSliderScroll",
        "started AppSliderBringup",
        "failed AppSliderBringup",
        "started AppSliderScroll",
        "startedSubTest AppSliderScroll cold",
        "finishedSubTest AppSliderScroll cold",
        "startedSubTest AppSliderScroll warm",
        "finishedSubTest AppSliderScroll warm",
        "finished AppSliderScroll",
        "started AppSliderScroll",
        "startedSubTest AppSliderScroll cold",
        "failed AppSliderScroll",
    };
    EXPECT_EQ(reports(), expected);
    doublePressHome();
}

// The page-strip switcher reports its presentation's phases as the deck does, and a scroll of it
// fails, since only the deck is scrolled by card index.
TEST_F(HTSwitcherPerformanceTestShellTest, PageStripSwitcherBringsUpMeasuredAndCannotBeScrolled)
{
    HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(0);
    launch("com.varnel.notes");
    runToEnd("AppSliderBringup");
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_FALSE(deck());
    runToEnd("AppSliderScroll", FNValue::dictionary({{"index", 1}}));
    EXPECT_TRUE(switcher()->isVisible());
    runToEnd("AppSliderDismiss");
    EXPECT_FALSE(switcher()->isVisible());
    std::vector<std::string> expected = switcherPerformanceBringupReports();
    expected.insert(expected.end(), {
        "started AppSliderScroll",
        "startedSubTest AppSliderScroll cold",
        "failed AppSliderScroll",
        "started AppSliderDismiss",
        "finished AppSliderDismiss",
    });
    EXPECT_EQ(reports(), expected);
}

} // namespace
