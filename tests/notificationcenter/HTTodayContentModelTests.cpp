#include "applications/HTApplicationController.h"
#include "calendar/CalendarPrefsStore.h"
#include "calendarui/EVMiniMonthView.h"
#include "core/HTSetupManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "foundation/FNDate.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTTodayTableHeaderView.h"
#include "notificationcenter/HTTodayViewArchive.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationui/NZDataSourceManager.h"
#include "postwall/POBulletin.h"
#include "stagehand/SHProcessManager.h"
#include "steward/STSetupAssistant.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestNotificationCenter.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kHTTodayModelTestTraffic = "com.varnel.Waymark";

// A booted device on Monday 15 June 2015 whose Today publishers (the day's and tomorrow's
// summaries, traffic conditions) go through the device's data-source manager, as they would.
class HTTodayContentModelTest : public HTShellTestCase {
protected:
    explicit HTTodayContentModelTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        // The snippets alone: the demo applications' widget extensions are taken out.
        for (const char* application : {"Calendar", "Daywise", "Headlines"})
            FNFileManager::defaultManager()->removeItemAtPath(std::string("/Applications/") + application + ".app/PlugIns");
        boot();
        clock_.clock().setNow(FNDate::withTimeIntervalSince1970(1434369600.0 - 3 * 3600));
        manager_ = NZDataSourceManager::sharedManager();
        today_ = std::make_shared<NZSnippetDataSource>(HTSNotificationCenterTodaySectionIdentifier, 1);
        tomorrow_ = std::make_shared<NZSnippetDataSource>(HTSNotificationCenterTomorrowSectionIdentifier, 2);
        traffic_ = std::make_shared<NZSnippetDataSource>(kHTTodayModelTestTraffic, 1, HTSNotificationCenterTodaySectionIdentifier);
    }
    static std::shared_ptr<NZSnippetDatum> snippet(const std::string& identifier, const std::string& section, const std::string& message)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID(identifier);
        bulletin->setSectionID(section);
        bulletin->setMessage(message);
        return std::make_shared<NZSnippetDatum>(identifier, bulletin);
    }
    void publishTheDay()
    {
        manager_->registerSnippetDataSource(today_);
        manager_->registerSnippetDataSource(tomorrow_);
        manager_->registerSnippetDataSource(traffic_);
        runUntilIdle();
        EXPECT_TRUE(manager_->publishSnippetDatum(HTSNotificationCenterTodaySectionIdentifier,
                                                  snippet("weather", "com.varnel.weather", "Sunny and 24 degrees, a light breeze from the west.")));
        EXPECT_TRUE(manager_->publishSnippetDatum(HTSNotificationCenterTodaySectionIdentifier,
                                                  snippet("calendar", "com.varnel.mobilecal", "You have 2 events today, starting at 10:00 with Design review.")));
        EXPECT_TRUE(manager_->publishSnippetDatum(kHTTodayModelTestTraffic,
                                                  snippet("commute", kHTTodayModelTestTraffic, "Light traffic: 18 minutes to work.")));
        EXPECT_TRUE(manager_->publishSnippetDatum(HTSNotificationCenterTomorrowSectionIdentifier,
                                                  snippet("tomorrow", "com.varnel.mobilecal", "Tomorrow: an alarm at 7:00, no events.")));
        runUntilIdle();
    }
    std::shared_ptr<HTTodayViewController> pullDownToToday()
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        centre->presentAnimated(true);
        runUntilIdle();
        // In one column the pager turns to Today; a large tablet shows it as a column of its own.
        HTTapNotificationCenterSegment("Today");
        runUntilIdle();
        advance(0.5);
        runUntilIdle();
        auto today = centre->viewController()->layoutViewController()->todayViewController();
        if (today)
            today->view()->layoutIfNeeded();
        return today;
    }
    static std::vector<std::string> rows(const HTTodayViewController& column, const std::string& section)
    {
        std::vector<std::string> identifiers;
        for (const auto& row : column.ncTableViewController()->rowsInSectionWithIdentifier(section).value_or(std::vector<std::shared_ptr<HTRowInfo>>{}))
            identifiers.push_back(row->identifier());
        return identifiers;
    }
    std::shared_ptr<NZDataSourceManager> manager_;
    std::shared_ptr<NZSnippetDataSource> today_, tomorrow_, traffic_;
};

class HTTodayContentModelTabletTest : public HTTodayContentModelTest {
protected:
    HTTodayContentModelTabletTest() : HTTodayContentModelTest("demo-tablet") {}
};

} // namespace

// Snippets published through the data-source manager reach the Today page: the day's, with the
// traffic conditions' inside it, and tomorrow's; one withdrawn leaves, one replaced changes in place.
TEST_F(HTTodayContentModelTest, PublishedSnippetsShowOnTheTodayPage)
{
    publishTheDay();
    auto column = pullDownToToday();
    ASSERT_TRUE(column);
    const auto todayRows = rows(*column, HTSNotificationCenterTodaySectionIdentifier);
    EXPECT_EQ(todayRows.size(), 3u);
    EXPECT_NE(std::find(todayRows.begin(), todayRows.end(), "commute"), todayRows.end());
    EXPECT_EQ(rows(*column, HTSNotificationCenterTomorrowSectionIdentifier), (std::vector<std::string>{"tomorrow"}));
    ASSERT_TRUE(column->todayTableHeaderView());
    EXPECT_EQ(column->todayTableHeaderView()->dateLabel()->attributedText()->string(), "Monday,\nJune 15th");

    EXPECT_TRUE(manager_->withdrawSnippetDatum(kHTTodayModelTestTraffic, "commute"));
    runUntilIdle();
    EXPECT_EQ(rows(*column, HTSNotificationCenterTodaySectionIdentifier).size(), 2u);
    EXPECT_FALSE(manager_->publishSnippetDatum("com.example.unknown", snippet("x", "com.example", "Nothing")));
}

// A child source registered before the day's summary is observed only once the summary comes;
// a source that leaves the list takes its snippets with it.
TEST_F(HTTodayContentModelTest, ChildWaitsForTodayAndLeavingSourcesTakeTheirSnippets)
{
    // The shell's own summary of the day leaves first, so the child comes before any Today source.
    manager_->unregisterSnippetDataSource(HTSNotificationCenterTodaySectionIdentifier);
    runUntilIdle();
    manager_->registerSnippetDataSource(traffic_);
    runUntilIdle();
    EXPECT_TRUE(manager_->publishSnippetDatum(kHTTodayModelTestTraffic, snippet("commute", kHTTodayModelTestTraffic, "Light traffic.")));
    runUntilIdle();
    auto column = pullDownToToday();
    ASSERT_TRUE(column);
    EXPECT_TRUE(rows(*column, HTSNotificationCenterTodaySectionIdentifier).empty());
    manager_->registerSnippetDataSource(today_);
    runUntilIdle();
    EXPECT_EQ(rows(*column, HTSNotificationCenterTodaySectionIdentifier), (std::vector<std::string>{"commute"}));

    manager_->registerSnippetDataSource(tomorrow_);
    runUntilIdle();
    EXPECT_TRUE(manager_->publishSnippetDatum(HTSNotificationCenterTomorrowSectionIdentifier, snippet("t", "com.varnel.mobilecal", "Tomorrow.")));
    runUntilIdle();
    EXPECT_EQ(rows(*column, HTSNotificationCenterTomorrowSectionIdentifier), (std::vector<std::string>{"t"}));
    manager_->unregisterSnippetDataSource(HTSNotificationCenterTomorrowSectionIdentifier);
    runUntilIdle();
    EXPECT_FALSE(manager_->publishSnippetDatum(HTSNotificationCenterTomorrowSectionIdentifier, snippet("u", "com.varnel.mobilecal", "Later.")));
}

// The page's Edit button opens the edit screen over the centre with the model behind it: the
// day's and tomorrow's summaries listed; Done stores their order in the Today archive.
TEST_F(HTTodayContentModelTest, EditScreenEditsTheArchive)
{
    publishTheDay();
    auto column = pullDownToToday();
    ASSERT_TRUE(column);
    auto layout = HTNotificationCenterController::sharedInstance()->viewController()->layoutViewController();
    const auto& footer = column->todayTableFooterView();
    ASSERT_TRUE(footer);
    const FNRect edit = footer->button()->convertRectToView(footer->button()->bounds(), nullptr);
    PWTouchInjector().tapAtPoint({edit.midX(), edit.midY()});
    advance(0.5);
    runUntilIdle();
    auto screen = std::dynamic_pointer_cast<HTTodayViewSettingsViewController>(layout->presentedViewController());
    ASSERT_TRUE(screen) << "the layout controller answers the edit screen";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2u) << "Today and Tomorrow summaries";
    screen->view()->layoutIfNeeded();
    const FNRect bar = screen->navigationBar()->convertRectToView(screen->navigationBar()->bounds(), nullptr);
    PWTouchInjector().tapAtPoint({bar.maxX() - 20, bar.midY()});
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(layout->presentedViewController()) << "Done takes the screen away";
    const auto order = HTTodayViewArchiveGroup(layout->archive(), kHTTodayViewArchiveTodayGroupKey);
    const auto today = std::find(order.begin(), order.end(), HTSNotificationCenterTodaySectionIdentifier);
    const auto tomorrow = std::find(order.begin(), order.end(), HTSNotificationCenterTomorrowSectionIdentifier);
    ASSERT_NE(today, order.end());
    ASSERT_NE(tomorrow, order.end());
    EXPECT_LT(today, tomorrow);
    // Traffic conditions are not available on this device, so the edit does not list them and
    // their snippet leaves the page with it; the day's own snippets stay.
    EXPECT_EQ(rows(*column, HTSNotificationCenterTodaySectionIdentifier).size(), 2u);
}

// The Today page as a person sees it: the date with its raised ordinal, the day's snippets, the
// traffic line, tomorrow's summary and the footer's Edit button.
TEST_F(HTTodayContentModelTest, TodayPagePNG)
{
    publishTheDay();
    ASSERT_TRUE(pullDownToToday());
    EXPECT_TRUE(HTRenderScreenToTestImage("today-page", 2));
}

TEST_F(HTTodayContentModelTabletTest, TodayPagePNG)
{
    publishTheDay();
    ASSERT_TRUE(pullDownToToday());
    EXPECT_TRUE(HTRenderScreenToTestImage("today-page-tablet", 1));
}

// An overlay calendar chosen in the calendar settings (another process writes the shared
// preferences and posts the change) reaches the Today page on screen: the header takes the
// lunar line, today in the Hebrew calendar, and grows by as much; choosing none takes it away.
TEST_F(HTTodayContentModelTest, AnOverlayCalendarChosenElsewhereReachesTheShownHeader)
{
    publishTheDay();
    auto column = pullDownToToday();
    ASSERT_TRUE(column);
    const auto& header = column->todayTableHeaderView();
    const double before = header->frame().size.height;
    EXPECT_TRUE(header->lunarDateLabel()->isHidden());
    const auto choose = [this, &column](const FNValue& preferences) {
        writePlist("/home/Library/Preferences/com.varnel.mobilecal.plist", preferences);
        FCNotifyCenter::sharedInstance()->post(CalendarPrefsStoreNotification_OverlayCalendarID);
        runUntilIdle();
        column->view()->layoutIfNeeded();
    };
    choose(FNValue::dictionary({{CalendarPrefsStore::kOverlayCalendarIDKey, "hebrew"}}));
    ASSERT_FALSE(header->lunarDateLabel()->isHidden());
    ASSERT_TRUE(header->lunarDateLabel()->text());
    // 15 June 2015 is 28 Sivan 5775.
    EXPECT_EQ(*header->lunarDateLabel()->text(), "28 בסיוון 5775");
    EXPECT_DOUBLE_EQ(header->frame().size.height, before + HTTodayTableHeaderView::lunarDateBaselineOffset());
    EXPECT_TRUE(HTRenderScreenToTestImage("today-page-overlay-calendar", 2));

    choose(FNValue::dictionary({}));
    EXPECT_TRUE(header->lunarDateLabel()->isHidden());
    EXPECT_DOUBLE_EQ(header->frame().size.height, before);
}

// A finger's tap on the status bar over the centre brings the Today page back to its top, as a
// tap on any window's bar does.
TEST_F(HTTodayContentModelTest, AStatusBarTapBringsTheTodayPageToItsTop)
{
    publishTheDay();
    auto column = pullDownToToday();
    ASSERT_TRUE(column);
    const auto& table = column->ncTableViewController()->tableView();
    const double top = -table->contentInset().top;
    table->setContentOffset({0, top + 60});
    PWTouchInjector finger;
    finger.tapAtPoint({160, 10});
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(table->contentOffset().y, top);
}

// Turned wide, the large tablet's Today column shows the month beside the date, right-aligned 16
// points from the header's top, today marked; the date keeps clear of it.
TEST_F(HTTodayContentModelTabletTest, WideTabletShowsTheMiniMonthBesideTheDate)
{
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    publishTheDay();
    auto column = pullDownToToday();
    ASSERT_TRUE(column);
    ASSERT_EQ(column->layoutMode(), HTModalLayoutModePadWide);
    const auto& header = column->todayTableHeaderView();
    auto month = std::dynamic_pointer_cast<EVMiniMonthView>(header->miniMonthView());
    ASSERT_TRUE(month);
    EXPECT_FALSE(month->isHidden());
    EXPECT_EQ(month->dateComponents(), (EVDateComponents{1, 2015, 6, 15}));
    EXPECT_EQ(month->calendar()->calendarIdentifier(), "gregorian");
    EXPECT_EQ(month->frame().minY(), 16);
    EXPECT_EQ(month->frame().maxX(), header->bounds().size.width);
    EXPECT_LE(header->dateLabel()->frame().maxX(), month->frame().minX());
    EXPECT_GE(header->frame().size.height, month->frame().size.height + 32);
    EXPECT_TRUE(HTRenderScreenToTestImage("today-page-tablet-wide", 1));
}

namespace {

// The phone never set up: its setup assistant runs.
class HTTodayContentModelSetupTest : public HTTodayContentModelTest {
protected:
    void SetUp() override
    {
        std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
        HTTodayContentModelTest::SetUp();
        runTransitions();
    }
    static std::shared_ptr<HTTodayViewController> todayColumn()
    {
        auto layout = HTNotificationCenterController::sharedInstance()->viewController()->layoutViewController();
        auto today = layout->todayViewController();
        if (today)
            today->view()->layoutIfNeeded();
        return today;
    }
};

} // namespace

// In setup mode the Today model observes nothing: published snippets reach no page, even when
// setup mode ends. Once the setup assistant completes, the model starts observing, once.
TEST_F(HTTodayContentModelSetupTest, ObservationWaitsForTheSetupAssistantToComplete)
{
    ASSERT_TRUE(HTSetupManager::sharedInstance()->isInSetupMode());
    publishTheDay();
    auto column = todayColumn();
    ASSERT_TRUE(column);
    EXPECT_TRUE(rows(*column, HTSNotificationCenterTodaySectionIdentifier).empty());

    auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
    defaults->setBoolForKey(true, kSTSetupDoneKey);
    ASSERT_TRUE(defaults->synchronize());
    HTSetupManager::sharedInstance()->updateInSetupMode();
    runUntilIdle();
    EXPECT_FALSE(HTSetupManager::sharedInstance()->isInSetupMode());
    EXPECT_TRUE(rows(*column, HTSNotificationCenterTodaySectionIdentifier).empty()) << "the assistant still runs";

    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(HTSetupApplicationBundleIdentifier);
    ASSERT_FALSE(processes.empty());
    SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0x1);
    runTransitions();
    EXPECT_EQ(rows(*column, HTSNotificationCenterTodaySectionIdentifier).size(), 3u);
    EXPECT_EQ(rows(*column, HTSNotificationCenterTomorrowSectionIdentifier), (std::vector<std::string>{"tomorrow"}));

    // A second completion starts nothing again: the rows stay as they are.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSetupStewardCompletedNotification);
    runUntilIdle();
    EXPECT_EQ(rows(*column, HTSNotificationCenterTodaySectionIdentifier).size(), 3u);
    EXPECT_TRUE(manager_->publishSnippetDatum(kHTTodayModelTestTraffic, snippet("late", kHTTodayModelTestTraffic, "Roadworks ahead.")));
    runUntilIdle();
    EXPECT_EQ(rows(*column, HTSNotificationCenterTodaySectionIdentifier).size(), 4u);
}

// Snippets follow the user's text size: at the largest standard size their text takes the larger
// callout size, their line height grows from 21 points with it, tomorrow's row is taller, and the
// header's lunar line sits lower.
TEST_F(HTTodayContentModelTest, SnippetsFollowTheTextSize)
{
    publishTheDay();
    auto column = pullDownToToday();
    ASSERT_TRUE(column);
    auto table = column->ncTableViewController();
    auto tomorrowHeight = [&] {
        for (const auto& section : table->orderedSections())
            if (section->identifier() == HTSNotificationCenterTomorrowSectionIdentifier) {
                const auto rows = table->rowsInSectionWithIdentifier(section->identifier()).value_or(std::vector<std::shared_ptr<HTRowInfo>>{});
                auto path = rows.empty() ? nullptr : table->indexPathForRowInSection(rows.front(), section);
                return path ? table->tableView()->rectForRowAtIndexPath(*path).size.height : 0.0;
            }
        return 0.0;
    };
    const double large = tomorrowHeight();
    EXPECT_GT(large, 0);
    EXPECT_EQ(HTTodayTableViewCell::defaultFont()->pointSize(), 16);
    EXPECT_EQ(HTTodayTableViewCell::snippetLineHeight(), 21);
    EXPECT_EQ(HTTodayTableHeaderView::lunarDateBaselineOffset(), 26.5);
    FNUserDefaults::globalDomain()->setObjectForKey(FNValue(std::string(PWContentSizeCategoryExtraExtraExtraLarge)),
                                                    kPWPreferredContentSizeCategoryKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWContentSizeCategoryDidChangeNotification);
    runUntilIdle();
    column->view()->layoutIfNeeded();
    EXPECT_EQ(HTTodayTableViewCell::defaultFont()->pointSize(), 22);
    EXPECT_EQ(HTTodayTableViewCell::snippetLineHeight(), std::round(21.0 * 22 / 16 * 2) / 2);
    EXPECT_GT(tomorrowHeight(), large + 5);
    EXPECT_EQ(HTTodayTableHeaderView::lunarDateBaselineOffset(), std::floor(26.5 * 22 / 16 * 2) / 2) << "the lunar line moves down too";
    EXPECT_TRUE(HTRenderScreenToTestImage("today-page-largest-text", 2));
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWPreferredContentSizeCategoryKey);
}
