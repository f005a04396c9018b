// The home-screen and system-surface performance scenarios, asked for by name as the harness does
// on the booted demo phone: the reports each makes, in order, and what it leaves on screen.
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertTestItem.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "core/HTLumenFeatureSwitches.h"
#include "homescreen/HTIconController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWModalView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HTSurfacePerformanceTestShellTest : public HTUnlockedShellTestCase {
protected:
    // The reports as "kind test[ sub-test]".
    std::vector<std::string> reports() const
    {
        std::vector<std::string> lines;
        for (const PWTestReport& report : hearth()->testReports()) {
            lines.push_back(report.kind + " " + report.test + (report.subTest.empty() ? "" : " " + report.subTest));
        }
        return lines;
    }
    // Runs the named test until the harness hears it end.
    void runToEnd(const std::string& test, const FNValue& options = FNValue::dictionary())
    {
        ASSERT_TRUE(hearth()->runTest(test, options));
        waitFor([this] { return !hearth()->isRunningTest() && !hearth()->testReports().empty(); });
        runTransitions();
    }
};

// The page walk goes to the last page and back (the demo phone has two), each scroll measured
// inside "scrollPageAggregate"; the test ends with the last scroll's animation, and two seconds
// later the pages are back at 0.
TEST_F(HTSurfacePerformanceTestShellTest, ScrollIconListWalksToTheLastPageAndBack)
{
    runToEnd("scrollIconList", FNValue::dictionary({{"index", 1}, {"delay", 0.05}}));
    std::vector<std::string> expected = {"started scrollIconList"};
    for (const char* page : {"scrollPage0to1", "scrollPage1to0"}) {
        expected.insert(expected.end(), {"startedSubTest scrollIconList scrollPageAggregate",
                                         std::string("startedSubTest scrollIconList ") + page,
                                         "finishedSubTest scrollIconList scrollPageAggregate",
                                         std::string("finishedSubTest scrollIconList ") + page});
    }
    expected.push_back("finished scrollIconList");
    EXPECT_EQ(reports(), expected);
    EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->scrollTestActiveSubtest(), std::nullopt);
    EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), std::nullopt);
    auto icons = HTIconController::sharedInstance();
    icons->scrollToIconListAtIndexAnimate(1, false);
    advance(2.1);
    runUntilIdle();
    EXPECT_EQ(icons->currentIconListIndex(), 0) << "the teardown";
}

// The notification centre and the control centre come and go, each phase reported.
TEST_F(HTSurfacePerformanceTestShellTest, TheCentresReportTheirPhases)
{
    runToEnd("NotificationCenterBringup");
    EXPECT_TRUE(HTNotificationCenterController::sharedInstance()->isVisible());
    runToEnd("NotificationCenterDismiss");
    EXPECT_FALSE(HTNotificationCenterController::sharedInstance()->isVisible());
    runToEnd("ControlCenterBringup");
    EXPECT_TRUE(HTControlCenterController::sharedInstance()->isVisible());
    runToEnd("ControlCenterDismiss");
    EXPECT_FALSE(HTControlCenterController::sharedInstance()->isVisible());
    const std::vector<std::string> expected = {
        "started NotificationCenterBringup",
        "startedSubTest NotificationCenterBringup delay",
        "finishedSubTest NotificationCenterBringup delay",
        "startedSubTest NotificationCenterBringup animation",
        "finishedSubTest NotificationCenterBringup animation",
        "finished NotificationCenterBringup",
        "started NotificationCenterDismiss",
        "finished NotificationCenterDismiss",
        "started ControlCenterBringup",
        "startedSubTest ControlCenterBringup delay",
        "finishedSubTest ControlCenterBringup delay",
        "startedSubTest ControlCenterBringup animation",
        "finishedSubTest ControlCenterBringup animation",
        "finished ControlCenterBringup",
        "started ControlCenterDismiss",
        "finished ControlCenterDismiss",
    };
    EXPECT_EQ(reports(), expected);
}

// The alert view shows even while an alert item waits, is measured to its full presentation and
// put away by its first button; the waiting item shows after.
TEST_F(HTSurfacePerformanceTestShellTest, DisplayAlertShowsItsAlertViewAndPutsItAway)
{
    auto alerts = HTAlertItemsController::sharedInstance();
    alerts->setForceAlertsToPendForReason(true, "HTSurfacePerformanceTest");
    auto journal = std::make_shared<std::vector<std::string>>();
    auto waiting = std::make_shared<HTFlagAlertItem>("waiting", journal, HTFlagAlertItem::Flags{});
    HTAlertItem::activateAlertItem(waiting);
    runTransitions();
    ASSERT_FALSE(alerts->hasVisibleAlert());

    ASSERT_TRUE(hearth()->runTest("DisplayAlert", FNValue::dictionary({{"title", "Timing"},
                                                                        {"message", "A plain alert"},
                                                                        {"buttonOne", "Dismiss"},
                                                                        {"buttonTwo", "Other"}})));
    runUntilIdle();
    auto shown = std::dynamic_pointer_cast<PWAlertView>(PWModalView::visibleAlert());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), "Timing");
    EXPECT_EQ(shown->message(), "A plain alert");
    ASSERT_EQ(shown->numberOfButtons(), 2);
    EXPECT_EQ(shown->buttonTitleAtIndex(0), "Dismiss");
    EXPECT_EQ(shown->buttonTitleAtIndex(1), "Other");
    EXPECT_EQ(shown->cancelButtonIndex(), 0);
    std::weak_ptr<PWAlertViewDelegate> delegate = shown->delegate();
    shown = nullptr;
    waitFor([this] { return !hearth()->isRunningTest(); });
    runUntilIdle();
    EXPECT_EQ(PWModalView::visibleAlert(), nullptr);
    EXPECT_TRUE(delegate.expired()) << "the delegate lives only as long as the test";
    const std::vector<std::string> expected = {
        "started DisplayAlert",
        "startedSubTest DisplayAlert timeToPresent",
        "finishedSubTest DisplayAlert timeToPresent",
        "startedSubTest DisplayAlert presentation",
        "finishedSubTest DisplayAlert presentation",
        "finished DisplayAlert",
    };
    EXPECT_EQ(reports(), expected);
    alerts->setForceAlertsToPendForReason(false, "HTSurfacePerformanceTest");
    runTransitions();
    EXPECT_EQ(alerts->visibleAlertItem(), waiting);
}

// Search left of the first page: the swipe's scroll to it ends the test, whose teardown brings
// the pages back to 0.
TEST_F(HTSurfacePerformanceTestShellTest, LumenSwipeLeftEndsOnTheSearchPage)
{
    ASSERT_TRUE(HTLumenOnMinusPageEnabled());
    auto icons = HTIconController::sharedInstance();
    icons->scrollToIconListAtIndexAnimate(1, false);
    runToEnd("LumenSwipeLeft");
    EXPECT_EQ(reports(), (std::vector<std::string>{"started LumenSwipeLeft", "finished LumenSwipeLeft"}));
    EXPECT_EQ(icons->currentIconListIndex(), 0) << "the teardown";
}

// The demo tablet at rest on its home screen: it turns, and its first page holds a folder.
class HTTabletPerformanceTestShellTest : public HTUnlockedShellTestCase {
protected:
    HTTabletPerformanceTestShellTest() : HTUnlockedShellTestCase("demo-tablet") {}
};

// With no further iterations the rotation test measures one turn: the centre shows at once, the
// device stands portrait (which measures nothing, no test running yet), at 2 s the test starts and
// the turn to landscape ends it; its teardown puts the centre away.
TEST_F(HTTabletPerformanceTestShellTest, PostwallRotationEndsAtItsFirstMeasuredTurn)
{
    ASSERT_TRUE(hearth()->runTest("PostwallRotation", FNValue::dictionary({{"iterations", 0}})));
    runUntilIdle();
    EXPECT_TRUE(HTNotificationCenterController::sharedInstance()->isVisible());
    EXPECT_EQ(PWDevice::currentDevice()->orientation(), 1);
    advance(1.9);
    EXPECT_TRUE(hearth()->testReports().empty());
    waitFor([this] { return !hearth()->isRunningTest() && !hearth()->testReports().empty(); });
    runTransitions();
    std::vector<std::string> reports;
    for (const PWTestReport& report : hearth()->testReports())
        reports.push_back(report.kind + " " + report.test);
    EXPECT_EQ(reports, (std::vector<std::string>{"started PostwallRotation", "finished PostwallRotation"}));
    EXPECT_EQ(PWDevice::currentDevice()->orientation(), 3);
    // The teardown waits for the turn's own workspace event.
    waitFor([] { return !HTNotificationCenterController::sharedInstance()->isVisible(); });
}

// The first folder of the first page (the tablet's Games) opens, measured to the end of its
// opening, and closes again; closing with no folder open fails at once.
TEST_F(HTTabletPerformanceTestShellTest, FolderTestsOpenAndCloseTheFirstFolder)
{
    auto icons = HTIconController::sharedInstance();
    ASSERT_TRUE(hearth()->runTest("FolderClose", FNValue::dictionary()));
    runTransitions();
    ASSERT_TRUE(hearth()->runTest("FolderOpen", FNValue::dictionary()));
    advance(0.9);
    runUntilIdle();
    EXPECT_FALSE(icons->hasOpenFolder()) << "a second passes first";
    EXPECT_FALSE(hearth()->isRunningTest());
    advance(0.2);
    runUntilIdle();
    ASSERT_TRUE(hearth()->isRunningTest("FolderOpen"));
    waitFor([this] { return !hearth()->isRunningTest(); });
    EXPECT_TRUE(icons->hasOpenFolder());
    ASSERT_TRUE(hearth()->runTest("FolderClose", FNValue::dictionary()));
    waitFor([this] { return !hearth()->isRunningTest(); });
    runTransitions();
    EXPECT_FALSE(icons->hasOpenFolder());
    std::vector<std::string> reports;
    for (const PWTestReport& report : hearth()->testReports())
        reports.push_back(report.kind + " " + report.test + (report.subTest.empty() ? "" : " " + report.subTest));
    const std::vector<std::string> expected = {
        "failed FolderClose",
        "started FolderOpen",
        "startedSubTest FolderOpen delay",
        "finishedSubTest FolderOpen delay",
        "startedSubTest FolderOpen openAnimation",
        "startedSubTest FolderOpen commitDelay",
        "finishedSubTest FolderOpen commitDelay",
        "finishedSubTest FolderOpen openAnimation",
        "finished FolderOpen",
        "started FolderClose",
        "finished FolderClose",
    };
    EXPECT_EQ(reports, expected);
}

} // namespace
