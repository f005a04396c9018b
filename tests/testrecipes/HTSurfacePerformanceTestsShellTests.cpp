// The home-screen and system-surface performance scenarios, asked for by name as the harness does
// on the booted demo phone: the reports each makes, in order, and what it leaves on screen.
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertTestItem.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "foundation/FNFileManager.h"
#include "core/HTLumenFeatureSwitches.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNExtension.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/HTIconController.h"
#include "homescreen/root/HTSearchViewController.h"
#include "support/HTDemoDevice.h"
#include "searchui/LMUISearchHeader.h"
#include "searchui/LMUISearchViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationui/NZDataSourceManager.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWModalView.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTextField.h"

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

// The centre's scroll test presents the centre, sweeps its page after 2 s and puts it away at the
// end; the widget launch test for a widget the centre lacks starts and ends without it.
TEST_F(HTSurfacePerformanceTestShellTest, TheCentresScrollAndWidgetLaunchTestsRunThroughTheCentre)
{
    auto centre = HTNotificationCenterController::sharedInstance();
    ASSERT_TRUE(hearth()->runTest("NotificationCenterScrollNotifications", FNValue::dictionary({{"iterations", 1}, {"delta", 40}})));
    runUntilIdle();
    EXPECT_TRUE(centre->isVisible());
    waitFor([this] { return !hearth()->isRunningTest() && hearth()->testReports().size() == 2; });
    waitFor([&] { return !centre->isVisible(); });
    EXPECT_FALSE(centre->isVisible());
    ASSERT_TRUE(hearth()->runTest("NotificationCenterWidgetLaunch", FNValue::dictionary()));
    // Showing a widget the centre lacks gives up after 10 s.
    for (int step = 0; step < 30 * 16 && hearth()->testReports().size() < 4; ++step) {
        advance(0.0625);
        runUntilIdle();
    }
    EXPECT_FALSE(centre->isVisible());
    const std::vector<std::string> expected = {
        "started NotificationCenterScrollNotifications",
        "finished NotificationCenterScrollNotifications",
        "started NotificationCenterWidgetLaunch",
        "finished NotificationCenterWidgetLaunch",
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

// Pulled down, search gives the field the keyboard: the test measures to the keyboard's coming
// ("keyboardWillShow" inside it) and ends once it is up; a second later search goes away.
TEST_F(HTSurfacePerformanceTestShellTest, LumenPulldownEndsWhenTheKeyboardIsUp)
{
    auto icons = HTIconController::sharedInstance();
    icons->scrollToIconListAtIndexAnimate(1, false);
    ASSERT_TRUE(hearth()->runTest("LumenPulldown", FNValue::dictionary()));
    EXPECT_EQ(icons->currentIconListIndex(), 0);
    waitFor([this] { return !hearth()->isRunningTest(); });
    EXPECT_EQ(reports(), (std::vector<std::string>{"started LumenPulldown", "startedSubTest LumenPulldown keyboardWillShow",
                                                   "finishedSubTest LumenPulldown keyboardWillShow", "finished LumenPulldown"}));
    EXPECT_TRUE(PWKeyboardIsOrderedIn());
    EXPECT_TRUE(icons->isShowingSearch());
    advance(0.9);
    EXPECT_TRUE(icons->isShowingSearch()) << "a second after the measurement";
    advance(2.0);
    runTransitions();
    EXPECT_FALSE(icons->isShowingSearch()) << "the teardown";
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
}

// Search left of the first page, typed into once the keyboard is up: "SearchResulWillShow" runs
// from the typing to the results' loading, inside the test; the teardown empties the field and
// puts search away.
TEST_F(HTSurfacePerformanceTestShellTest, LumenSearchMeasuresTypingToResults)
{
    auto icons = HTIconController::sharedInstance();
    auto search = LMUISearchViewController::sharedInstance();
    std::vector<std::string> resultsWhenLoaded;
    auto loaded = FNNotificationCenter::defaultCenter()->addObserverForName(
        LMUISearchResultDidLoadNotification, nullptr, nullptr,
        [&resultsWhenLoaded, search](const auto&) { resultsWhenLoaded = search->resultIdentifiers(); });
    ASSERT_TRUE(hearth()->runTest("LumenSearch", FNValue::dictionary({{"SearchText", "Notes"}})));
    waitFor([this] { return !hearth()->testReports().empty() && !hearth()->isRunningTest(); });
    loaded->invalidate();
    EXPECT_EQ(reports(), (std::vector<std::string>{"started LumenSearch", "startedSubTest LumenSearch SearchResulWillShow",
                                                   "finishedSubTest LumenSearch SearchResulWillShow", "finished LumenSearch"}));
    EXPECT_EQ(resultsWhenLoaded, (std::vector<std::string>{kNotes}));
    advance(1.0);
    runTransitions();
    EXPECT_EQ(search->searchHeader()->searchField()->text(), "");
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_EQ(icons->currentIconListIndex(), 0);
}

// The results' list is swept by the harness's scroll test 4 s after the return key has loaded
// them; the list's test reports the start and the end.
TEST_F(HTSurfacePerformanceTestShellTest, LumenScrollSearchResultsSweepsTheResults)
{
    ASSERT_TRUE(hearth()->runTest("LumenScrollSearchResults", FNValue::dictionary({{"SearchText", "a"}, {"iterations", 2}, {"delta", 40}})));
    waitFor([this] { return reports().size() >= 2; });
    EXPECT_FALSE(PWKeyboardIsOrderedIn()) << "the return key put it away";
    auto list = LMUISearchViewController::sharedInstance()->searchTableView();
    advance(3.9);
    EXPECT_FALSE(list->isRunningScrollTest());
    advance(0.2);
    EXPECT_TRUE(list->isRunningScrollTest() || hearth()->testReports().back().kind == "finished");
    waitFor([this] { return !hearth()->isRunningTest(); });
    EXPECT_EQ(reports(), (std::vector<std::string>{"startedSubTest LumenScrollSearchResults SearchResulWillShow",
                                                   "finishedSubTest LumenScrollSearchResults SearchResulWillShow",
                                                   "started LumenScrollSearchResults", "finished LumenScrollSearchResults"}));
}

// The notification centre's scroll tests: hidden, the centre shows first and its page's table is
// swept 2 s later; the end puts the centre away.
TEST_F(HTSurfacePerformanceTestShellTest, NotificationCenterScrollTestsSweepAPageAndPutTheCentreAway)
{
    auto centre = HTNotificationCenterController::sharedInstance();
    struct Case {
        const char* name;
        bool useAAGView;
        std::vector<std::string> reports;
    } cases[] = {
        {"NotificationCenterScrollNotifications", false,
         {"started NotificationCenterScrollNotifications", "finished NotificationCenterScrollNotifications"}},
        {"NotificationCenterScrollToday", false, {"started NotificationCenterScrollToday", "finished NotificationCenterScrollToday"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.useAAGView ? " with the widgets" : ""));
        const std::size_t before = reports().size();
        ASSERT_TRUE(hearth()->runTest(c.name, FNValue::dictionary({{"useAAGView", c.useAAGView}, {"iterations", 1}, {"delta", 30}})));
        runUntilIdle();
        EXPECT_EQ(centre->isVisible(), !c.useAAGView) << "shown at once, swept 2 s later";
        waitFor([this, before, &c] { return reports().size() >= before + c.reports.size() && !hearth()->isRunningTest(); });
        advance(1.0);
        runTransitions();
        const std::vector<std::string> all = reports();
        EXPECT_EQ(std::vector<std::string>(all.begin() + long(before), all.end()), c.reports);
        EXPECT_FALSE(centre->isVisible()) << "the end puts it away";
        EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), std::nullopt);
    }
}

// With a widget the user turned on, scrolling with the widgets finds every widget on and sweeps
// the page.
TEST_F(HTSurfacePerformanceTestShellTest, NotificationCenterScrollWithTheWidgetsSweepsThem)
{
    auto manager = NZDataSourceManager::sharedManager();
    manager->registerWidgetDataSource(std::make_shared<NZWidgetDataSource>("com.varnel.test.widgets"));
    FNExtensionScript script;
    script.heightOnConnect = 90;
    auto extension = std::make_shared<FNExtension>("com.example.news.widget", script, FNValue::dictionary());
    ASSERT_TRUE(extension->attemptOptIn(nullptr));
    ASSERT_TRUE(manager->publishWidgetDatum("com.varnel.test.widgets", std::make_shared<NZWidgetDatum>("com.example.news.widget", extension)));
    runUntilIdle();
    // The centre learns of the widget when it first builds its pages.
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    advance(1.0);
    runUntilIdle();
    centre->dismissAnimated(false);
    advance(1.0);
    runTransitions();

    ASSERT_TRUE(hearth()->runTest("NotificationCenterScrollToday", FNValue::dictionary({{"useAAGView", true}, {"iterations", 1}, {"delta", 30}})));
    waitFor([this] { return reports().size() >= 2 && !hearth()->isRunningTest(); });
    advance(1.0);
    runTransitions();
    EXPECT_EQ(reports(), (std::vector<std::string>{"started NotificationCenterScrollToday", "finished NotificationCenterScrollToday"}));
    EXPECT_TRUE(log_.contains("Enabled all widgets"));
    EXPECT_FALSE(centre->isVisible()) << "the end puts it away";
}

// The widget-launch test loads the test widget cold; a device without it still starts and ends
// the test, the widget never made visible.
TEST_F(HTSurfacePerformanceTestShellTest, NotificationCenterWidgetLaunchEndsWithoutTheWidget)
{
    ASSERT_TRUE(hearth()->runTest("NotificationCenterWidgetLaunch", FNValue::dictionary()));
    for (int second = 0; second < 12 && hearth()->testReports().size() < 2; ++second)
        advance(1);
    EXPECT_EQ(reports(), (std::vector<std::string>{"started NotificationCenterWidgetLaunch", "finished NotificationCenterWidgetLaunch"}));
}

// A device none of whose applications carries a widget.
class HTNoWidgetsPerformanceTestShellTest : public HTSurfacePerformanceTestShellTest {
protected:
    void SetUp() override
    {
        for (const char* application : {"Calendar", "Daywise", "Headlines"})
            FNFileManager::defaultManager()->removeItemAtPath(std::string("/Applications/") + application + ".app/PlugIns");
        HTSurfacePerformanceTestShellTest::SetUp();
    }
};

// Asked to scroll with the widgets, the test first turns every widget on; with none to turn on
// it fails at once and the centre stays away.
TEST_F(HTNoWidgetsPerformanceTestShellTest, NotificationCenterScrollWithTheWidgetsFailsWithoutWidgets)
{
    ASSERT_TRUE(hearth()->runTest("NotificationCenterScrollToday", FNValue::dictionary({{"useAAGView", true}, {"iterations", 1}, {"delta", 30}})));
    runUntilIdle();
    waitFor([this] { return !reports().empty() && !hearth()->isRunningTest(); });
    advance(1.0);
    runTransitions();
    EXPECT_EQ(reports(), std::vector<std::string>{"failed NotificationCenterScrollToday"});
    EXPECT_FALSE(HTNotificationCenterController::sharedInstance()->isVisible());
    EXPECT_TRUE(log_.contains("Failed to enable all widgets"));
}

// A phone of the generation without the search page left of the first page.
class HTNoSearchPagePerformanceTestShellTest : public HTSurfacePerformanceTestShellTest {
protected:
    void SetUp() override
    {
        DQSetAnswerForTesting("q9-chip", true);
        HTSurfacePerformanceTestShellTest::SetUp();
    }
};

// There the swipe to search fails at once, saying why, and the pages stay where they are.
TEST_F(HTNoSearchPagePerformanceTestShellTest, LumenSwipeLeftFailsWithoutTheSearchPage)
{
    ASSERT_FALSE(HTLumenOnMinusPageEnabled());
    ASSERT_TRUE(hearth()->runTest("LumenSwipeLeft", FNValue::dictionary()));
    runTransitions();
    EXPECT_EQ(reports(), (std::vector<std::string>{"started LumenSwipeLeft", "failed LumenSwipeLeft"}));
    ASSERT_FALSE(hearth()->testReports().empty());
    EXPECT_EQ(hearth()->testReports().back().results["failure"].stringValue(), "Lumen on -1 not supported on this device.");
    EXPECT_EQ(HTIconController::sharedInstance()->currentIconListIndex(), 0);
    EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), std::nullopt);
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
