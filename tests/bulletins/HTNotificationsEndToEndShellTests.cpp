// Applications' notifications from their data providers to every surface of the demo phone: the
// banner, the modal alert, the lock-screen list and the notification centre.

#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "foundation/FNClock.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTBulletinModalAlert.h"
#include "hearthui/HTUIBannerContext.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationcenter/HTWidgetViewController.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "notificationcenter/HTTableViewCellDismissActionButton.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWTableViewRowAction.h"
#include "postwall/POServer.h"
#include "support/HTAlertTaps.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestApplicationProvider.h"
#include "support/HTTestImages.h"
#include "support/HTTestNotificationCenter.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceHome.h"
#include "applications/HTApplication.h"
#include "homescreen/HTDeleteIconAlertItem.h"
#include "iconmodel/HTApplicationIcon.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "toolkit/PWAlertView.h"
#include "lockscreen/HTLockScreenView.h"
#include "motion/MOGestureManager.h"
#include "motion/MOMotionSimulation.h"
#include "notificationcenter/HTNotificationsBulletinCell.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSimulatedApplicationNotifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class HTNotificationsEndToEndShellTest : public HTLockScreenListTestCase {
protected:
    explicit HTNotificationsEndToEndShellTest(const std::string& device = "demo-phone") : HTLockScreenListTestCase(device) {}
    // One application's notification on each surface of the device, drawn for a person to look
    // at: the banner, the centre's two pages, then the lock-screen list.
    void walkTheSurfaces(const std::string& device)
    {
        bootUnlocked();
        auto messages = provider({"com.varnel.Messages"});
        messages->post("1", "Ada Marsh", "Are we still on for lunch at the station?");
        advance(HTBannerController::kBannerAnimationDuration);
        EXPECT_EQ(shownBanner(), "Ada Marsh");
        HTRenderScreenToTestImage("notifications-banner-" + device, 1);
        advance(HTBannerController::kDismissInterval + 1);
        runUntilIdle();
        auto column = openCentre();
        EXPECT_EQ(centreMessages(*column, "com.varnel.Messages"), std::vector<std::string>{"Are we still on for lunch at the station?"});
        HTRenderScreenToTestImage("notifications-centre-" + device, 1);
        // The tablet shows the Today column beside the notifications; the phone pages to it.
        if (device == "phone") {
            EXPECT_TRUE(HTTapNotificationCenterSegment("Today"));
        }
        HTSettleNotificationCenter();
        HTRenderScreenToTestImage("notifications-today-" + device, 1);
        HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
        runTransitions();
        manager()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        messages->post("2", "Ada Marsh", "I'll book the table");
        layOut();
        advance(0.5);
        runUntilIdle();
        EXPECT_EQ(lockScreenMessages(), (std::vector<std::string>{"I'll book the table"}));
        HTRenderScreenToTestImage("notifications-lock-screen-list-" + device, 1);
    }
    // The demo device's own applications post on their own once the session starts: a message
    // lands on the locked device's lock-screen list, the calendar's reminder comes as a banner once
    // it is unlocked, the alarm set for later today is the Today page's summary, and the alarm
    // rings as a modal alert.
    void walkTheDemoApplications(const std::string& device)
    {
        lock();
        SHSimulatedApplicationNotifications::start();
        const double started = FNClock::current().uptime();
        // Runs the clock to that many seconds after the start.
        const auto until = [&](double seconds) {
            advance(started + seconds - FNClock::current().uptime());
            layOut();
        };
        until(19);
        EXPECT_TRUE(lockScreenMessages().empty());
        until(21);
        advance(0.5);
        runUntilIdle();
        EXPECT_EQ(lockScreenMessages(), std::vector<std::string>{"Are we still on for lunch at one?"});
        HTRenderScreenToTestImage("notifications-simulated-lock-screen-" + device, 1);

        manager()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        until(59);
        EXPECT_EQ(shownBanner(), "");
        until(60 + HTBannerController::kBannerAnimationDuration);
        EXPECT_EQ(shownBanner(), "Design review");
        ASSERT_NE(shownItem(), nullptr);
        EXPECT_EQ(shownItem()->seedBulletin()->sectionID(), "com.varnel.calendar");
        HTRenderScreenToTestImage("notifications-simulated-banner-" + device, 1);

        // The alarm set for later today is the Today page's summary.
        until(60 + HTBannerController::kDismissInterval + 2);
        auto centre = openToday(device);
        HTRenderScreenToTestImage("notifications-simulated-today-" + device, 1);
        const auto today = centre->viewController()->layoutViewController()->todayViewController();
        ASSERT_NE(today, nullptr);
        const auto summaries = today->ncTableViewController()->rowsInSectionWithIdentifier(HTSNotificationCenterTodaySectionIdentifier);
        ASSERT_TRUE(summaries && summaries->size() == 1u);
        const auto summary = std::dynamic_pointer_cast<HTSnippetRowInfo>(summaries->front());
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->_representedBulletin()->sectionID(), "com.varnel.clockapp");
        centre->dismissAnimated(false);
        runTransitions();

        until(239);
        EXPECT_TRUE(modalAlerts().empty());
        until(241);
        const auto alarms = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBulletinModalAlert>();
        ASSERT_EQ(alarms.size(), 1u);
        const auto alarm = std::static_pointer_cast<HTBulletinModalAlert>(alarms.front())->bulletin();
        EXPECT_EQ(alarm->sectionID(), "com.varnel.clockapp");
        EXPECT_EQ(alarm->title(), "Alarm");
    }
    // The demo device's widgets as a new user meets them: the two the shell turns on for a new
    // user are live on the Today page (the tablet files the weather among its widgets), the news
    // application's waits in the edit screen and the footer counts it as new; deleting that
    // application takes its widget and the count away.
    void walkTheTodayWidgets(const std::string& device)
    {
        bootUnlocked();
        auto centre = openToday(device);
        const auto layout = centre->viewController()->layoutViewController();
        const auto shown = [&](const std::string& identifier) {
            for (const auto& column : layout->widgetHandlingViewControllers())
                if (auto widget = column->widgetWithIdentifier(identifier))
                    return widget->view()->window() != nullptr;
            return false;
        };
        EXPECT_TRUE(shown("com.varnel.calendar.widget"));
        EXPECT_NE(layout->todayViewController()->widgetWithIdentifier("com.varnel.calendar.widget"), nullptr);
        EXPECT_TRUE(shown("com.varnel.Daywise.widget"));
        EXPECT_FALSE(shown("com.example.newsreader.widget"));
        const auto footer = layout->todayViewController()->todayTableFooterView();
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->newWidgetsButton()->badgeNumber(), 1u);
        EXPECT_EQ(footer->newWidgetsButton()->alpha(), 1);
        HTRenderScreenToTestImage("today-widgets-" + device, 1);
        centre->dismissAnimated(false);
        runTransitions();

        ASSERT_NO_FATAL_FAILURE(deleteTheNewsReader());
        advance(1);
        runUntilIdle();
        centre->presentAnimated(false);
        runUntilIdle();
        HTSettleNotificationCenter();
        EXPECT_EQ(footer->newWidgetsButton()->badgeNumber(), 0u);
        EXPECT_TRUE(shown("com.varnel.calendar.widget"));
        centre->dismissAnimated(false);
        runTransitions();

        // Two applications installed, each with a widget: both wait as new.
        for (const std::string name : {"Tides", "Transit"}) {
            const std::string bundle = "/Applications/" + name + ".app";
            writePlist(bundle + "/PlugIns/" + name + "Widget.appex/Info.plist",
                       FNValue::dictionary({{"FCBundleIdentifier", "com.example." + name + ".widget"},
                                            {"FCBundleDisplayName", name},
                                            {"FCExtension", FNValue::dictionary({{"FCExtensionPointIdentifier", "com.varnel.widget-extension"}})}}));
            SHApplicationLibrary::sharedInstance()->installApplicationBundle(
                name, FNValue::dictionary({{"FCBundleIdentifier", "com.example." + name}, {"FCBundleDisplayName", name},
                                           {"FCBundleExecutable", name}, {"HTApplicationType", "User"}}));
        }
        advance(1);
        runUntilIdle();
        openToday(device);
        EXPECT_EQ(footer->newWidgetsButton()->badgeNumber(), 2u);
        EXPECT_EQ(footer->newWidgetsButton()->text(), "2 New Widgets Available");
        EXPECT_FALSE(shown("com.example.Tides.widget")) << "a new widget waits until the user turns it on";
        HTRenderScreenToTestImage("today-new-widgets-" + device, 1);
    }
    // The user pulls the centre down to its Today page: the tablet shows the Today column beside
    // the notifications, the phone pages to it.
    std::shared_ptr<HTNotificationCenterController> openToday(const std::string& device)
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        centre->presentAnimated(false);
        runUntilIdle();
        if (device == "phone") {
            EXPECT_TRUE(HTTapNotificationCenterSegment("Today"));
        }
        HTSettleNotificationCenter();
        return centre;
    }
    // Booted and unlocked on the home screen, past the wait a new banner target gives itself.
    // The user deletes the news reader from its icon's delete question.
    void deleteTheNewsReader()
    {
        auto icon = HTIconController::sharedInstance()->model()->applicationIconForBundleIdentifier("com.example.newsreader");
        ASSERT_NE(icon, nullptr);
        auto question = std::make_shared<HTDeleteIconAlertItem>(icon);
        HTAlertItemsController::sharedInstance()->activateAlertItemAnimated(question, false);
        runUntilIdle();
        HTTapAlertButtonTitled(question->alertSheet(), "Delete");
        runTransitions();
    }
    void bootUnlocked()
    {
        boot();
        manager()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        advance(HTBannerController::kReplaceInterval);
        runUntilIdle();
    }
    std::shared_ptr<HTTestApplicationProvider> provider(HTTestApplicationProvider::Section section)
    {
        return HTTestApplicationProvider::registered(*hearth(), std::move(section));
    }
    static std::shared_ptr<HTBulletinBannerItem> shownItem()
    {
        auto banners = HTBannerController::sharedInstance();
        auto context = banners->isShowingBanner() ? banners->bannerViewController()->bannerContext() : nullptr;
        return context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
    }
    static std::string shownBanner()
    {
        auto item = shownItem();
        return item ? item->seedBulletin()->title() : "";
    }
    static std::vector<std::string> modalAlerts()
    {
        std::vector<std::string> titles;
        for (const auto& item : HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBulletinModalAlert>())
            titles.push_back(std::static_pointer_cast<HTBulletinModalAlert>(item)->bulletin()->title());
        return titles;
    }
    // The user pulls the centre down and turns to its notifications.
    std::shared_ptr<HTBulletinObserverViewController> openCentre()
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        centre->presentAnimated(false);
        runUntilIdle();
        EXPECT_TRUE(HTTapNotificationCenterSegment("Notifications"));
        HTSettleNotificationCenter();
        auto column = centre->notificationsColumn();
        column->view()->layoutIfNeeded();
        return column;
    }
    // The centre's rows of the section, by what each row shows as its message.
    static std::vector<std::string> centreMessages(const HTBulletinObserverViewController& column, const std::string& section)
    {
        std::vector<std::string> messages;
        auto rows = column.ncTableViewController()->rowsInSectionWithIdentifier(section);
        for (const auto& row : rows.value_or(std::vector<std::shared_ptr<HTRowInfo>>{}))
            if (auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row))
                messages.push_back(info->_secondaryTextToDisplay().value_or(""));
        return messages;
    }
    static std::string frontmost()
    {
        auto application = HTWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
    static void tapCentreOf(const std::shared_ptr<PWView>& view)
    {
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.midY()});
    }
    // A finger drags the lock-screen list's first row across, as one slides a row open.
    void slideFirstRowOpen()
    {
        auto cell = listView()->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0));
        ASSERT_NE(cell, nullptr);
        const FNRect frame = cell->convertRectToView(cell->bounds(), nullptr);
        const FNPoint start{frame.origin.x + 60, frame.midY()};
        PWTouchInjector finger;
        const int touch = finger.touchDownAtPoint(start);
        for (int step = 1; step <= 20; ++step) {
            advance(1.0 / 60);
            finger.moveTouchToPoint(touch, {start.x + 10 * step, start.y});
        }
        finger.liftTouch(touch);
        for (int frameCount = 0; frameCount < 30; ++frameCount)
            advance(1.0 / 60);
        runTransitions();
    }
    // What the lock-screen list's rows show as their messages, top first.
    static std::vector<std::string> lockScreenMessages()
    {
        std::vector<std::string> messages;
        const auto table = listView()->tableView();
        for (std::size_t row = 0; row < table->numberOfRowsInSection(0); ++row)
            if (auto cell = std::dynamic_pointer_cast<HTLockScreenNotificationCell>(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0))))
                messages.push_back(cell->secondaryText().value_or(""));
        return messages;
    }
};

class HTNotificationsEndToEndTabletShellTest : public HTNotificationsEndToEndShellTest {
protected:
    HTNotificationsEndToEndTabletShellTest() : HTNotificationsEndToEndShellTest("demo-tablet") {}
};

} // namespace

// A message is private on every surface of the locked phone alike: when its section's previews
// are off, and when its application marked it private; otherwise it shows.
TEST_F(HTNotificationsEndToEndShellTest, PrivateMessagesHideOnTheLockScreenListAndTheCentre)
{
    lock(true);
    auto mail = provider({"com.varnel.Mailer", POSectionAlertTypeBanner, false});
    auto messages = provider({"com.varnel.Messages"});
    auto notes = provider({"com.varnel.notes"});
    mail->post("m", "Rowan Vale", "The minutes of Tuesday");
    advance(1);
    auto secret = messages->request("s", "Ada", "The door code is 4711");
    secret->setSuppressesMessageForPrivacy(true);
    messages->post(secret);
    advance(1);
    notes->post("n", "Notes", "Buy bread and milk");
    layOut();
    advance(0.5);
    runUntilIdle();
    HTRenderScreenToTestImage("lock-screen-list-private-messages-phone", 1);
    EXPECT_EQ(lockScreenMessages(), (std::vector<std::string>{"1 new message", "1 new message", "Buy bread and milk"}));

    auto column = openCentre();
    HTRenderViewToTestImage(HTNotificationCenterController::sharedInstance()->window(), "notification-centre-private-messages-locked-phone", 1);
    EXPECT_EQ(centreMessages(*column, "com.varnel.Mailer"), std::vector<std::string>{"1 new message"});
    EXPECT_EQ(centreMessages(*column, "com.varnel.Messages"), std::vector<std::string>{"1 new message"});
    EXPECT_EQ(centreMessages(*column, "com.varnel.notes"), std::vector<std::string>{"Buy bread and milk"});
}

// An interrupting bulletin alerts once, in its section's style: a banner section's bulletin is a
// live banner that no modal alert follows, a modal section's a modal alert with no banner; both
// are listed in the centre.
TEST_F(HTNotificationsEndToEndShellTest, InterruptingBulletinsAlertOnceInTheirSectionsStyle)
{
    bootUnlocked();
    auto mail = provider({"com.varnel.Mailer"});
    auto reminders = provider({"com.varnel.reminders", POSectionAlertTypeModal});
    mail->post("m", "Rowan Vale", "The minutes of Tuesday");
    advance(HTBannerController::kBannerAnimationDuration);
    HTRenderScreenToTestImage("banner-from-provider-phone", 1);
    EXPECT_EQ(shownBanner(), "Rowan Vale");
    EXPECT_TRUE(modalAlerts().empty()) << "a banner section's bulletin never comes back as an alert";
    // A finger flicking it away reaches the banner: nothing lies over it.
    const double x = PWScreen::mainScreen()->bounds().size.width / 2;
    using Action = PWTouchInjector::Action;
    PWTouchInjector().perform({{0, Action::Down, {x, 50}}, {0.03, Action::Move, {x, 30}}, {0.05, Action::Move, {x, 10}},
                               {0.06, Action::Up, {x, 10}}});
    advance(1);
    runUntilIdle();
    EXPECT_EQ(shownBanner(), "");
    advance(10);
    runUntilIdle();
    EXPECT_TRUE(modalAlerts().empty());

    reminders->post("r", "Reminder", "Water the plants");
    advance(1);
    runUntilIdle();
    EXPECT_EQ(modalAlerts(), std::vector<std::string>{"Reminder"});
    EXPECT_EQ(shownBanner(), "");
    auto alert = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTBulletinModalAlert>();
    ASSERT_EQ(alert.size(), 1u);
    HTTapAlertButtonTitled(alert.front()->alertSheet(), "Close");
    runTransitions();
    EXPECT_TRUE(modalAlerts().empty());

    auto column = openCentre();
    EXPECT_EQ(centreMessages(*column, "com.varnel.Mailer"), std::vector<std::string>{"The minutes of Tuesday"});
    EXPECT_EQ(centreMessages(*column, "com.varnel.reminders"), std::vector<std::string>{"Water the plants"});
}

// A notification whose default action only names its application opens that application: tapped
// as a banner, and tapped as a row of the centre.
TEST_F(HTNotificationsEndToEndShellTest, LaunchActionsOpenTheirApplicationFromBannersAndTheCentre)
{
    bootUnlocked();
    auto mail = provider({"com.varnel.Mailer"});
    mail->post("m", "Rowan Vale", "The minutes of Tuesday");
    advance(HTBannerController::kBannerAnimationDuration);
    ASSERT_EQ(shownBanner(), "Rowan Vale");
    PWTouchInjector().tapAtPoint({PWScreen::mainScreen()->bounds().size.width / 2, 30});
    runTransitions();
    EXPECT_EQ(frontmost(), "com.varnel.Mailer");

    HTClickHomeButton();
    advance(1);
    runTransitions();
    ASSERT_EQ(frontmost(), "");
    auto notes = provider({"com.varnel.notes", POSectionAlertTypeNone});
    notes->post("n", "Notes", "Buy bread and milk");
    auto column = openCentre();
    auto rows = column->ncTableViewController()->rowsInSectionWithIdentifier("com.varnel.notes");
    ASSERT_TRUE(rows && rows->size() == 1u);
    const auto table = column->ncTableViewController()->tableView();
    std::shared_ptr<PWView> row;
    for (std::size_t section = 0; section < table->numberOfSections() && !row; ++section)
        for (std::size_t index = 0; index < table->numberOfRowsInSection(section); ++index)
            if (auto cell = std::dynamic_pointer_cast<HTNotificationsBulletinCell>(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(index, section))); cell && cell->primaryText() == "Notes")
                row = cell;
    ASSERT_NE(row, nullptr);
    tapCentreOf(row);
    runTransitions();
    HTSettleNotificationCenter();
    EXPECT_EQ(frontmost(), "com.varnel.notes");
}

// On the locked phone with a passcode, a row slid open asks for the passcode and then opens its
// application.
TEST_F(HTNotificationsEndToEndShellTest, ALockScreenRowOpensItsApplicationAfterThePasscode)
{
    lock(true);
    auto mail = provider({"com.varnel.Mailer"});
    mail->post("m", "Rowan Vale", "The minutes of Tuesday");
    layOut();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(list()->count(), 1u);
    slideFirstRowOpen();
    ASSERT_TRUE(manager()->isUILocked());
    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(HTTestLockScreen(manager())->lockScreenView()->passcodeView());
    ASSERT_NE(pad, nullptr);
    HTTapKeypadDigits(pad, "1234");
    advance(1);
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(frontmost(), "com.varnel.Mailer");
}

// A finger swipes a notification of the centre sideways onto its dismiss button, and a tap on the
// button clears the notification from the centre and the bulletin server.
TEST_F(HTNotificationsEndToEndShellTest, ACentreRowSwipedOpenIsDismissedByItsButton)
{
    bootUnlocked();
    auto messages = provider({"com.varnel.Messages"});
    messages->post("1", "Ada Marsh", "Are we still on for lunch at the station?");
    messages->post("2", "Ada Marsh", "I'll book the table");
    advance(HTBannerController::kDismissInterval * 3);
    runUntilIdle();
    auto column = openCentre();
    ASSERT_EQ(centreMessages(*column, "com.varnel.Messages").size(), 2u);
    const auto table = column->ncTableViewController()->tableView();
    const auto cell = table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0));
    ASSERT_NE(cell, nullptr);
    const FNRect frame = cell->convertRectToView(cell->bounds(), nullptr);
    PWTouchInjector finger;
    const int touch = finger.touchDownAtPoint({frame.maxX() - 20, frame.midY()});
    for (int step = 1; step <= 20; ++step) {
        advance(1.0 / 60);
        finger.moveTouchToPoint(touch, {frame.maxX() - 20 - 10 * step, frame.midY()});
    }
    advance(0.2);
    finger.liftTouch(touch);
    for (int frameCount = 0; frameCount < 30; ++frameCount)
        advance(1.0 / 60);
    runUntilIdle();
    ASSERT_TRUE(cell->isShowingRowActions());
    ASSERT_EQ(cell->rowActions().size(), 1u) << "a message has no swipe actions of its own: the dismiss button alone";
    const auto button = cell->rowActions().front()->button();
    ASSERT_NE(std::dynamic_pointer_cast<HTTableViewCellDismissActionButton>(button), nullptr);
    HTRenderScreenToTestImage("centre-row-swiped-open", 1);
    tapCentreOf(button);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(centreMessages(*column, "com.varnel.Messages").size(), 1u);
    EXPECT_EQ(POServer::sharedInstance()->_bulletinsInSection("com.varnel.Messages").size(), 1u);
}

// Deleting an application takes its notifications with it: its banner goes, the one queued behind
// it never shows, and the centre keeps no section of it.
TEST_F(HTNotificationsEndToEndShellTest, DeletingAnApplicationWithdrawsItsNotifications)
{
    bootUnlocked();
    auto news = provider({"com.example.newsreader"});
    news->post("1", "Headlines", "Storm warning for the coast");
    news->post("2", "Headlines", "Markets open higher");
    advance(HTBannerController::kBannerAnimationDuration);
    ASSERT_EQ(shownItem() ? shownItem()->seedBulletin()->message() : "", "Storm warning for the coast");

    ASSERT_NO_FATAL_FAILURE(deleteTheNewsReader());
    advance(HTBannerController::kDismissInterval + 1);
    runUntilIdle();
    EXPECT_EQ(shownBanner(), "");
    EXPECT_TRUE(POServer::sharedInstance()->_bulletinsInSection("com.example.newsreader").empty());
    EXPECT_EQ(POServer::sharedInstance()->sectionInfoForSectionID("com.example.newsreader"), nullptr);
    for (int wait = 0; wait < 5; ++wait) {
        advance(HTBannerController::kDismissInterval);
        runUntilIdle();
        EXPECT_EQ(shownBanner(), "") << "the queued one never shows";
    }
    auto column = openCentre();
    EXPECT_FALSE(column->ncTableViewController()->rowsInSectionWithIdentifier("com.example.newsreader").has_value());
}

// However a banner goes inside the time it may not be replaced (swiped up, or by the shell, at
// once or animated), the next bulletin shows a banner once that time has passed.
TEST_F(HTNotificationsEndToEndShellTest, ABannerGoneEarlyLeavesTheWayForTheNext)
{
    struct Case {
        bool animated;
        int reason;
        double after;
    };
    bootUnlocked();
    auto mail = provider({"com.varnel.Mailer"});
    const auto banners = HTBannerController::sharedInstance();
    int number = 0;
    for (const Case& c : {Case{false, 1, 0.2}, Case{true, 1, 1.0}, Case{false, 3, 2.0}, Case{true, 3, 0.1}, Case{true, 1, 2.3}}) {
        const std::string shown = "Banner " + std::to_string(++number);
        mail->post(std::to_string(number), shown, "Message");
        advance(c.after);
        runUntilIdle();
        ASSERT_EQ(shownBanner(), shown) << number;
        banners->dismissBannerWithAnimationReason(c.animated, c.reason);
        advance(HTBannerController::kBannerAnimationDuration);
        runUntilIdle();
        ASSERT_EQ(shownBanner(), "") << number;
        const std::string next = "Next " + std::to_string(number);
        mail->post("next" + std::to_string(number), next, "Message");
        advance(HTBannerController::kReplaceInterval + HTBannerController::kBannerAnimationDuration);
        runUntilIdle();
        EXPECT_EQ(shownBanner(), next) << "after banner " << number << " went " << (c.animated ? "animated" : "at once") << " for reason "
                                       << c.reason << " at " << c.after << " s";
        banners->dismissBannerWithAnimationReason(false, 1);
        advance(HTBannerController::kReplaceInterval + HTBannerController::kBannerAnimationDuration);
        runUntilIdle();
    }
}

// A provider's megabytes of title and message are cut where they enter the server, between two
// characters and marked, so the banner that shows them measures a few lines.
TEST_F(HTNotificationsEndToEndShellTest, HugeTextsAreCutWhereTheyEnter)
{
    bootUnlocked();
    auto mail = provider({"com.varnel.Mailer"});
    std::string title;
    while (title.size() < 1024 * 1024)
        title += "Zoë ";
    const std::string message(4 * 1024 * 1024, 'm');
    mail->post("huge", title, message);
    advance(HTBannerController::kBannerAnimationDuration);
    const auto kept = POServer::sharedInstance()->_bulletinsInSection("com.varnel.Mailer");
    ASSERT_EQ(kept.size(), 1u);
    const std::string ellipsis = "\xE2\x80\xA6";
    EXPECT_LE(kept[0]->title().size(), 256u);
    EXPECT_EQ(kept[0]->title().substr(kept[0]->title().size() - 3), ellipsis);
    EXPECT_EQ(kept[0]->title().rfind("Zoë Zoë", 0), 0u);
    EXPECT_LE(kept[0]->message().size(), 2048u);
    EXPECT_GT(kept[0]->message().size(), 1000u) << "a few lines' worth stays";
    ASSERT_NE(shownItem(), nullptr);
    EXPECT_EQ(shownItem()->seedBulletin()->message(), kept[0]->message());
    EXPECT_TRUE(log_.contains("Cutting the message of bulletin huge from 4194304 bytes to 2048"));
}

// The demo devices' applications post on their own through their providers.
TEST_F(HTNotificationsEndToEndShellTest, TheDemoApplicationsPostTheirOwnNotifications)
{
    walkTheDemoApplications("phone");
}

TEST_F(HTNotificationsEndToEndTabletShellTest, TheDemoApplicationsPostTheirOwnNotifications)
{
    walkTheDemoApplications("tablet");
}

// The Today page shows the widgets the installed applications carry.
TEST_F(HTNotificationsEndToEndShellTest, TheTodayPageShowsTheInstalledWidgets)
{
    walkTheTodayWidgets("phone");
}

TEST_F(HTNotificationsEndToEndTabletShellTest, TheTodayPageShowsTheInstalledWidgets)
{
    walkTheTodayWidgets("tablet");
}

// The surfaces as the phone and the tablet draw them.
TEST_F(HTNotificationsEndToEndShellTest, TheSurfacesOnThePhone)
{
    walkTheSurfaces("phone");
}

TEST_F(HTNotificationsEndToEndTabletShellTest, TheSurfacesOnTheTablet)
{
    walkTheSurfaces("tablet");
}

// The centre open on a notification that answers the phone being raised: a raise chooses its
// raise action once; closed, the centre leaves the raise alone.
TEST_F(HTNotificationsEndToEndShellTest, RaisingThePhoneOverTheCentreChoosesTheFirstNotificationsRaiseAction)
{
    bootUnlocked();
    auto messages = provider({"com.varnel.Messages"});
    auto request = messages->request("1", "Ada Marsh", "Are we still on for lunch at the station?");
    int raises = 0;
    auto look = POAction::actionWithIdentifierTitle("raise", "Look");
    look->setBlock([&raises](const std::shared_ptr<FNObject>&) {
        ++raises;
        return true;
    });
    request->setRaiseAction(look);
    messages->post(request);
    advance(HTBannerController::kDismissInterval * 3);
    runUntilIdle();
    const auto raised = [&raises] { return raises; };
    const auto raise = [this] {
        MOMotionSimulation::sharedInstance()->reportGesture(kMOGestureTypeRaise);
        runUntilIdle();
        advance(1);
    };
    raise();
    EXPECT_EQ(raised(), 0) << "nothing shows the notification: the raise does nothing";

    auto column = openCentre();
    ASSERT_EQ(centreMessages(*column, "com.varnel.Messages").size(), 1u);
    raise();
    EXPECT_EQ(raised(), 1) << "the centre's first notification takes the raise";

    HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
    runUntilIdle();
    advance(1);
    raise();
    EXPECT_EQ(raised(), 1) << "the closed centre no longer listens";
}
