#include "aggregation/AGClient.h"
#include "bulletins/HTBulletinListUtilities.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTChronologicalNotificationsSectionInfo.h"
#include "notificationcenter/HTNCColumnViewController.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "notificationcenter/HTNotificationCenterTouchEater.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTNotificationsClearButton.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"
#include "support/HTTestNotificationCenter.h"
#include "support/HTTestImages.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kPageClearCounter = "com.varnel.hearth.notificationcenter.sectionclear";

std::shared_ptr<POBulletin> pageBulletin(const std::string& identifier, const std::string& section, const std::string& message,
                                         double minutesAgo)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID(section);
    bulletin->setTitle(identifier);
    bulletin->setMessage(message);
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - minutesAgo * 60);
    return bulletin;
}

// The shell's notifications page, fed by its bulletin server: at midday, two applications post
// today, one of them also yesterday.
class HTNotificationsViewControllerTest : public HTShellTestCase {
protected:
    explicit HTNotificationsViewControllerTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    void SetUp() override
    {
        boot();
        advance(12 * 3600);
        runUntilIdle();
    }
    void post(const std::shared_ptr<POBulletin>& bulletin)
    {
        EXPECT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x1 | 0x2 | 0x8, false));
        runUntilIdle();
    }
    void postDay()
    {
        post(pageBulletin("msg-1", "com.varnel.Messages", "Are we still on for lunch?", 5));
        post(pageBulletin("mail-1", "com.varnel.Mailer", "The minutes of Tuesday's meeting", 40));
        post(pageBulletin("msg-0", "com.varnel.Messages", "Good night", 20 * 60));
        post(pageBulletin("mail-0", "com.varnel.Mailer", "Your parcel is on its way", 26 * 60));
    }
    std::shared_ptr<HTNotificationsViewController> present()
    {
        auto centre = HTNotificationCenterController::sharedInstance();
        centre->presentAnimated(true);
        runUntilIdle();
        // The centre opens on its first page; the user turns to the notifications.
        EXPECT_TRUE(HTTapNotificationCenterSegment("Notifications"));
        runUntilIdle();
        advance(0.5);
        runUntilIdle();
        auto page = std::dynamic_pointer_cast<HTNotificationsViewController>(centre->notificationsColumn());
        page->view()->layoutIfNeeded();
        return page;
    }
    // A finger from the top edge pulls the centre down and lets go; then it turns to the
    // notifications.
    std::shared_ptr<HTNotificationsViewController> pullDown()
    {
        PWTouchInjector panel;
        panel.liftTouch(HTDragDownFromTheTopEdge(panel));
        runUntilIdle();
        EXPECT_TRUE(HTTapNotificationCenterSegment("Notifications"));
        advance(0.5);
        runUntilIdle();
        auto page = std::dynamic_pointer_cast<HTNotificationsViewController>(HTNotificationCenterController::sharedInstance()->notificationsColumn());
        page->view()->layoutIfNeeded();
        return page;
    }
    void setRule(int rule)
    {
        POServer::sharedInstance()->setSectionOrderRule(rule);
        runUntilIdle();
        page_->view()->layoutIfNeeded();
    }
    // "section: row row | section: row" as the table holds them.
    std::string listing() const
    {
        auto table = page_->ncTableViewController();
        std::string text;
        for (const auto& section : table->orderedSections()) {
            auto day = std::dynamic_pointer_cast<HTChronologicalNotificationsSectionInfo>(section);
            text += (text.empty() ? "" : " | ") + (day ? day->title() : section->identifier()) + ":";
            const auto rows = table->rowsInSectionWithIdentifier(section->identifier()).value_or(std::vector<std::shared_ptr<HTRowInfo>>{});
            for (const auto& row : rows)
                text += " " + std::dynamic_pointer_cast<HTPOBulletinInfo>(row)->representedBulletin()->bulletinID();
        }
        return text;
    }
    std::shared_ptr<HTNotificationCenterHeaderView> header(std::size_t section)
    {
        return std::dynamic_pointer_cast<HTNotificationCenterHeaderView>(page_->ncTableViewController()->tableView()->headerViewForSection(section));
    }
    // A finger on the header's clear button.
    void tapClear(std::size_t section)
    {
        auto button = header(section)->clearButton();
        const FNRect frame = button->bounds();
        // The collapsed button is the circle at its trailing end.
        const FNPoint point = button->convertPointToView({frame.maxX() - frame.size.height / 2, frame.midY()}, nullptr);
        PWTouchInjector().tapAtPoint(point);
        runUntilIdle();
        advance(0.5);
        runUntilIdle();
    }
    int clearState(std::size_t section) { return header(section)->clearButton()->clearButtonState(); }
    void render(const std::string& name)
    {
        HTRenderViewToTestImage(HTNotificationCenterController::sharedInstance()->window(), name, 2);
    }

    std::shared_ptr<HTNotificationsViewController> page_;
};

class HTNotificationsViewControllerTabletTest : public HTNotificationsViewControllerTest {
protected:
    HTNotificationsViewControllerTabletTest() : HTNotificationsViewControllerTest("demo-tablet") {}
};

// Rules 0 and 1 list by application, rule 2 by day, newest day and bulletin first; the switch is
// rebuilt from the page's store, both ways; rows by day carry icons and today's relative dates.
void checkArrangements(HTNotificationsViewControllerTest& test, const std::string& device,
                       const std::function<void()>& postDay, const std::function<std::shared_ptr<HTNotificationsViewController>()>& present,
                       const std::function<void(int)>& setRule, const std::function<std::string()>& listing,
                       const std::function<void(const std::string&)>& render)
{
    postDay();
    auto page = present();
    EXPECT_EQ(listing(), "com.varnel.Messages: msg-1 msg-0 | com.varnel.Mailer: mail-1 mail-0");
    render("notifications-by-application-" + device);
    setRule(2);
    EXPECT_EQ(listing(), "Today: msg-1 mail-1 | Yesterday: msg-0 mail-0");
    auto rows = *page->ncTableViewController()->rowsInSectionWithIdentifier(page->orderedChronologicalSectionIDs()->front());
    auto today = std::dynamic_pointer_cast<HTPOBulletinInfo>(rows.front());
    EXPECT_NE(today->icon(), nullptr);
    EXPECT_EQ(today->relevanceDateFormatStyle(), 1);
    auto yesterday = std::dynamic_pointer_cast<HTPOBulletinInfo>(
        page->ncTableViewController()->rowsInSectionWithIdentifier(page->orderedChronologicalSectionIDs()->back())->front());
    EXPECT_EQ(yesterday->relevanceDateFormatStyle(), 2);
    render("notifications-by-day-" + device);
    setRule(1);
    EXPECT_EQ(listing(), "com.varnel.Messages: msg-1 msg-0 | com.varnel.Mailer: mail-1 mail-0");
    EXPECT_EQ(page->orderedChronologicalSectionIDs(), std::nullopt);
    setRule(0);
    EXPECT_NE(listing().find("com.varnel.Mailer: mail-1 mail-0"), std::string::npos) << listing();
    EXPECT_NE(listing().find("com.varnel.Messages: msg-1 msg-0"), std::string::npos) << listing();
    EXPECT_EQ(today->icon(), nullptr) << "no row icons by application";
    (void)test;
}

} // namespace

TEST_F(HTNotificationsViewControllerTest, ArrangedByApplicationOrByDay)
{
    checkArrangements(
        *this, "phone", [this] { postDay(); }, [this] { return page_ = present(); }, [this](int rule) { setRule(rule); },
        [this] { return listing(); }, [this](const std::string& name) { render(name); });
}

TEST_F(HTNotificationsViewControllerTabletTest, ArrangedByApplicationOrByDay)
{
    checkArrangements(
        *this, "tablet", [this] { postDay(); }, [this] { return page_ = present(); }, [this](int rule) { setRule(rule); },
        [this] { return listing(); }, [this](const std::string& name) { render(name); });
}

// By day: a new bulletin joins its day newest first; a day's last bulletin takes the day with it;
// a bulletin of another feed changes nothing; one without a date is kept and listed last.
TEST_F(HTNotificationsViewControllerTest, DaysFollowTheirBulletins)
{
    postDay();
    page_ = present();
    setRule(2);
    post(pageBulletin("note-1", "com.varnel.notes", "Buy bread", 10));
    EXPECT_EQ(listing(), "Today: msg-1 note-1 mail-1 | Yesterday: msg-0 mail-0");
    auto undated = pageBulletin("note-2", "com.varnel.notes", "No date", 0);
    undated->setDate(std::nullopt);
    post(undated);
    EXPECT_EQ(listing(), "Today: msg-1 note-1 mail-1 | Yesterday: msg-0 mail-0 note-2");
    auto todayOnly = pageBulletin("other", "com.varnel.notes", "Today feed only", 1);
    EXPECT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(todayOnly, 0x20, false));
    runUntilIdle();
    EXPECT_EQ(listing(), "Today: msg-1 note-1 mail-1 | Yesterday: msg-0 mail-0 note-2");
    for (const char* identifier : {"msg-0", "mail-0"})
        POServer::sharedInstance()->withdrawBulletinWithID(identifier);
    runUntilIdle();
    EXPECT_EQ(listing(), "Today: msg-1 note-1 mail-1 | Yesterday: note-2");
    POServer::sharedInstance()->withdrawBulletinWithID("note-2");
    runUntilIdle();
    EXPECT_EQ(listing(), "Today: msg-1 note-1 mail-1");
    EXPECT_EQ(page_->orderedChronologicalSectionIDs()->size(), 1u);
}

// While locked a section hidden from the lock screen is left out, in both arrangements; it comes
// back with its bulletins once the lock state clears.
TEST_F(HTNotificationsViewControllerTest, LockScreenHiddenSectionLeavesAndReturns)
{
    auto hidden = std::make_shared<POSectionInfo>("com.varnel.Mailer", 0);
    hidden->setShowsInLockScreen(false);
    POServer::sharedInstance()->setSectionInfo(hidden);
    postDay();
    page_ = present();
    EXPECT_EQ(listing(), "com.varnel.Messages: msg-1 msg-0 | com.varnel.Mailer: mail-1 mail-0");
    HTNotificationCenterController::sharedInstance()->dismissAnimated(false);
    advance(HTNotificationCenterController::transitionAnimationDuration());
    runUntilIdle();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    page_ = present();
    EXPECT_EQ(listing(), "com.varnel.Messages: msg-1 msg-0");
    post(pageBulletin("mail-2", "com.varnel.Mailer", "Hidden while locked", 1));
    EXPECT_EQ(listing(), "com.varnel.Messages: msg-1 msg-0");
    setRule(2);
    EXPECT_EQ(listing(), "Today: msg-1 | Yesterday: msg-0");
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runUntilIdle();
    page_->updateForChangeInLockedState();
    runUntilIdle();
    EXPECT_EQ(listing(), "Today: mail-2 msg-1 mail-1 | Yesterday: msg-0 mail-0");
}

// Clearing takes two taps on one header; a second header's tap, or a touch anywhere else,
// collapses the first. Today clears from midnight to now, an earlier day up to its next
// midnight; each clear counts once. An expanded header is drawn.
TEST_F(HTNotificationsViewControllerTest, DayHeadersClearInTwoTaps)
{
    postDay();
    post(pageBulletin("msg-early", "com.varnel.Messages", "Early today", 11 * 60 + 30));
    page_ = present();
    setRule(2);
    EXPECT_EQ(listing(), "Today: msg-1 mail-1 msg-early | Yesterday: msg-0 mail-0");
    const auto counted = AGClientValueForScalarKey(kPageClearCounter);
    tapClear(0);
    EXPECT_EQ(clearState(0), HTNotificationsClearButton::Expanded);
    EXPECT_TRUE(page_->clearButtonTouchEater()->isEnabled());
    render("notifications-expanded-header-phone");
    tapClear(1);
    EXPECT_EQ(clearState(0), HTNotificationsClearButton::Collapsed);
    EXPECT_EQ(clearState(1), HTNotificationsClearButton::Collapsed) << "the second header's first tap only collapses the first";
    tapClear(1);
    EXPECT_EQ(clearState(1), HTNotificationsClearButton::Expanded);
    PWTouchInjector().tapAtPoint({160, 500});
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(clearState(1), HTNotificationsClearButton::Collapsed) << "a touch elsewhere collapses it";
    EXPECT_FALSE(page_->clearButtonTouchEater()->isEnabled());
    EXPECT_EQ(AGClientValueForScalarKey(kPageClearCounter), counted);
    tapClear(1);
    tapClear(1);
    EXPECT_EQ(listing(), "Today: msg-1 mail-1 msg-early");
    EXPECT_EQ(AGClientValueForScalarKey(kPageClearCounter), counted + 1);
    tapClear(0);
    tapClear(0);
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(AGClientValueForScalarKey(kPageClearCounter), counted + 2);
}

// A time-zone change rebuilds the days in the new zone; by application nothing changes.
TEST_F(HTNotificationsViewControllerTest, TimeZoneChangeRebuildsTheDays)
{
    FNUserDefaults::globalDomain()->setObjectForKey("GMT", kFNGlobalPreferencesTimeZoneKey);
    runUntilIdle();
    postDay();
    page_ = present();
    setRule(2);
    EXPECT_EQ(listing(), "Today: msg-1 mail-1 | Yesterday: msg-0 mail-0");
    // Eleven hours behind it is just past midnight: the evening and night before move a day back.
    FNUserDefaults::globalDomain()->setObjectForKey("GMT-11:00", kFNGlobalPreferencesTimeZoneKey);
    runUntilIdle();
    EXPECT_EQ(listing(), "Today: msg-1 mail-1 | Yesterday: msg-0 | " +
                             HTChronologicalNotificationsSectionInfo::_titleForDate(FNDate::now().dateByAddingTimeInterval(-2 * 86400)) +
                             ": mail-0");
}

namespace {

// The same phone with a passcode that a finger on the sensor may stand in for.
class HTNotificationsViewControllerFingerTest : public HTNotificationsViewControllerTest {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234", {{"FingerprintUnlock", true}}));
        HTNotificationsViewControllerTest::SetUp();
        HTUIBiometricEventMonitor::sharedInstance()->enrollIdentity();
    }
};

} // namespace

// Shown over the locked phone, the centre leaves out a section hidden from the lock screen; a
// finger that unlocks while it shows brings the section back at once.
TEST_F(HTNotificationsViewControllerFingerTest, AFingerUnlockingWhileShownBringsHiddenSectionsBack)
{
    auto hidden = std::make_shared<POSectionInfo>("com.varnel.Mailer", 0);
    hidden->setShowsInLockScreen(false);
    POServer::sharedInstance()->setSectionInfo(hidden);
    postDay();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
    runTransitions();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    page_ = present();
    EXPECT_EQ(listing(), "com.varnel.Messages: msg-1 msg-0");

    HTUIBiometricEventMonitor::sharedInstance()->injectMatchingFinger();
    runTransitions();
    EXPECT_FALSE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(HTNotificationCenterController::sharedInstance()->isVisible());
    EXPECT_EQ(listing(), "com.varnel.Messages: msg-1 msg-0 | com.varnel.Mailer: mail-1 mail-0");
}

namespace {

// A bulletin carrying a picture of the size, in the colour, as its publisher attaches it.
std::shared_ptr<POBulletin> picturedBulletin(const std::string& identifier, FNSize size, GXColor colour)
{
    auto bulletin = pageBulletin(identifier, "com.varnel.Messages", "Look at this", 1);
    GXContext context(size, 1);
    context.fillRect(FNRect::make(0, 0, size.width, size.height), colour);
    bulletin->setPrimaryAttachmentType(1);
    bulletin->setAttachmentImageData(context.image()->pngData());
    return bulletin;
}

} // namespace

// The page's rows show their bulletins' pictures as list thumbnails, 68 high: one that came while
// the centre was not on screen keeps the thumbnail's room (one point taller) until its picture is
// fetched, then its cell shows it; one that comes while it shows brings its picture along.
TEST_F(HTNotificationsViewControllerTest, RowsShowTheirPictures)
{
    post(picturedBulletin("early", {100, 50}, {0.9, 0.4, 0.1, 1}));
    page_ = present();
    post(picturedBulletin("late", {50, 100}, {0.1, 0.5, 0.9, 1}));
    advance(1.0);
    runUntilIdle();
    page_->view()->layoutIfNeeded();
    auto table = page_->ncTableViewController();
    std::shared_ptr<HTSectionInfo> messages;
    for (const auto& section : table->orderedSections())
        if (section->identifier() == "com.varnel.Messages")
            messages = section;
    ASSERT_TRUE(messages);
    std::map<std::string, std::shared_ptr<HTPOBulletinInfo>> infos;
    for (const auto& row : table->rowsInSectionWithIdentifier("com.varnel.Messages").value_or(std::vector<std::shared_ptr<HTRowInfo>>{})) {
        auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row);
        infos[info->representedBulletin()->bulletinID()] = info;
    }
    ASSERT_EQ(infos.size(), 2u);
    std::map<std::string, std::shared_ptr<PWLabel>> dates;
    for (const auto& [identifier, expected] : std::map<std::string, FNSize>{{"early", {102, 68}}, {"late", {45, 68}}}) {
        auto info = infos[identifier];
        ASSERT_TRUE(info->attachmentImage()) << identifier;
        EXPECT_EQ(info->attachmentImage()->size(), expected) << identifier;
        auto cell = std::dynamic_pointer_cast<HTNotificationCell>(table->viewForRowInSection(info, messages));
        ASSERT_TRUE(cell) << identifier;
        ASSERT_TRUE(cell->attachmentView()) << identifier;
        EXPECT_EQ(cell->attachmentView()->frame().size, expected) << identifier;
        dates[identifier] = cell->relevanceDateLabel();
    }
    // The screen as the user sees it: the centre over what lies below it.
    const auto image = HTRenderScreenToTestImage("notifications-with-pictures", 2);
    ASSERT_TRUE(image);
    // Each row's date blends into the backdrop yet stands out from it: its brightest pixel is lighter
    // than the plate beside it and a mid grey at least (on a near-black plate it stayed near-black).
    for (const auto& [identifier, label] : dates) {
        ASSERT_TRUE(label) << identifier;
        EXPECT_EQ(label->backdropOverlayBlendMode(), 3) << identifier;
        const FNRect frame = label->convertRectToView(label->bounds(), nullptr);
        double brightest = 0;
        for (int y = int(frame.minY() * 2); y < int(frame.maxY() * 2); ++y)
            for (int x = int(frame.minX() * 2); x < int(frame.maxX() * 2); ++x)
                brightest = std::max(brightest, image->pixelAt(x, y).red);
        const GXColor plate = image->pixelAt(int(frame.minX() * 2) - 8, int(frame.maxY() * 2) + 4);
        EXPECT_GT(brightest - plate.red, 0.05) << identifier << " date " << brightest << " on " << plate.red;
        EXPECT_GT(brightest, 0.45) << identifier << " date " << brightest << " on " << plate.red;
    }
}

// Rows of a section are parted by hairlines in the separator's colour and blend, one pixel high,
// from the rows' leading margin to the edge; the last row of each section has none, as the next
// header follows. The table drew no lines at all.
TEST_F(HTNotificationsViewControllerTest, RowsOfASectionArePartedByHairlines)
{
    postDay();
    post(pageBulletin("msg-2", "com.varnel.Messages", "On my way", 2));
    page_ = pullDown();
    ASSERT_EQ(listing(), "com.varnel.Messages: msg-2 msg-1 msg-0 | com.varnel.Mailer: mail-1 mail-0");
    auto table = page_->ncTableViewController()->tableView();
    const auto expected = HTNotificationSeparatorView::separatorForCurrentState();
    const double hairline = 1.0 / PWScreen::mainScreen()->scale();
    for (std::size_t section = 0; section < table->numberOfSections(); ++section) {
        const std::size_t rows = table->numberOfRowsInSection(section);
        for (std::size_t row = 0; row < rows; ++row) {
            auto cell = table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, section));
            ASSERT_TRUE(cell) << section << "/" << row;
            const auto& line = cell->_separatorView();
            if (row + 1 == rows) {
                EXPECT_FALSE(line) << "the last row of section " << section;
                continue;
            }
            ASSERT_TRUE(line) << section << "/" << row;
            EXPECT_EQ(line->superview(), cell);
            EXPECT_TRUE(line->backgroundColor()->isEqual(expected->color().get())) << section << "/" << row;
            EXPECT_EQ(line->backdropOverlayBlendMode(), HTNotificationSeparatorView::blendMode());
            const FNRect frame = line->frame();
            EXPECT_DOUBLE_EQ(frame.size.height, hairline);
            EXPECT_DOUBLE_EQ(frame.maxY(), cell->bounds().size.height);
            EXPECT_DOUBLE_EQ(frame.minX(), cell->separatorInset().left);
            EXPECT_DOUBLE_EQ(frame.maxX(), cell->bounds().size.width - cell->separatorInset().right);
        }
    }
    // Once the table ends, no lines run on under it.
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->frame().size.height, 0);
    EXPECT_TRUE(HTRenderScreenToTestImage("notifications-parted-by-hairlines", 2));
}

// The section headers follow the user's text size: at the largest standard size the title is set
// in the larger body size, the header grows with the headline style (32 scaled by 23 / 17) and the
// title's baseline moves down with it; at the smallest, the headers keep their least height.
TEST_F(HTNotificationsViewControllerTest, SectionHeadersFollowTheTextSize)
{
    postDay();
    page_ = present();
    setRule(2);
    const struct {
        const char* category;
        double titleSize;
        double height;
        double baseline;
    } cases[] = {
        {PWContentSizeCategoryLarge, 17, 32, 24},
        // The header's height is rounded up to the screen's pixels.
        {PWContentSizeCategoryExtraExtraExtraLarge, 23, std::ceil(32.0 * 23 / 17 * 2) / 2, 22.0 * 23 / 17},
        {PWContentSizeCategoryExtraSmall, 14, 32, 24},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.category);
        FNUserDefaults::globalDomain()->setObjectForKey(FNValue(std::string(step.category)), kPWPreferredContentSizeCategoryKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(PWContentSizeCategoryDidChangeNotification);
        runUntilIdle();
        page_->view()->layoutIfNeeded();
        auto shown = header(0);
        ASSERT_TRUE(shown);
        shown->layoutIfNeeded();
        EXPECT_NEAR(shown->frame().size.height, step.height, 1e-6);
        EXPECT_DOUBLE_EQ(shown->titleLabel()->font()->pointSize(), step.titleSize);
        EXPECT_DOUBLE_EQ(HTNotificationCenterHeaderView::_titleBaseline(), step.baseline);
        if (step.titleSize == 23)
            render("notifications-headers-largest-text");
    }
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWPreferredContentSizeCategoryKey);
}

namespace {

// A page delegate that slides rows in from the left, keeps the page's own replacement animation
// by answering the automatic one, and lets bulletin actions through.
class SlidingPageDelegate : public HTNotificationsViewControllerDelegate {
public:
    std::optional<int> notificationsViewControllerInsertionAnimationForRowInSection(HTNotificationsViewController&,
                                                                                    const std::shared_ptr<HTRowInfo>&,
                                                                                    const std::shared_ptr<HTSectionInfo>&) override
    {
        return PWTableViewRowAnimationLeft;
    }
    std::optional<int> notificationsViewControllerReplacementAnimationForRowInSection(HTNotificationsViewController&,
                                                                                      const std::shared_ptr<HTRowInfo>&,
                                                                                      const std::shared_ptr<HTSectionInfo>&) override
    {
        return PWTableViewRowAnimationAutomatic;
    }
    bool notificationsViewControllerHandlesBulletinActions() const override { return true; }
};

class RecordingActionHandler : public HTBulletinActionHandler {
public:
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>&, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>&) override
    {
        handled.push_back(bulletin->bulletinID());
        return true;
    }
    std::vector<std::string> handled;
};

} // namespace

// Without a delegate (as the centre leaves it) the page fades its rows and handles no bulletin
// action; a delegate may pick the row animations and let actions through to the column's handler,
// and once it is gone the page is back to its own answers.
TEST_F(HTNotificationsViewControllerTest, ADelegatePicksRowAnimationsAndLetsActionsThrough)
{
    postDay();
    page_ = present();
    auto table = page_->ncTableViewController();
    auto section = table->orderedSections().front();
    auto row = table->rowsInSectionWithIdentifier(section->identifier())->front();
    auto bulletin = std::dynamic_pointer_cast<HTPOBulletinInfo>(row)->representedBulletin();
    auto handler = std::make_shared<RecordingActionHandler>();
    auto centreHandler = page_->bulletinActionHandler();
    page_->setBulletinActionHandler(handler);
    auto animations = [&] {
        return std::vector<int>{page_->notificationCenterTableViewControllerInsertionAnimationForRowInSection(*table, row, section),
                                page_->notificationCenterTableViewControllerRemovalAnimationForRowInSection(*table, row, section),
                                page_->notificationCenterTableViewControllerReplacementAnimationForRowInSection(*table, row, section)};
    };
    const std::vector<int> own(3, PWTableViewRowAnimationFade);

    EXPECT_FALSE(page_->delegate());
    EXPECT_EQ(animations(), own);
    EXPECT_FALSE(page_->handleActionForBulletinWithCompletion(bulletin->defaultAction(), bulletin, {}));

    auto delegate = std::make_shared<SlidingPageDelegate>();
    page_->setDelegate(delegate);
    EXPECT_EQ(animations(), (std::vector<int>{PWTableViewRowAnimationLeft, PWTableViewRowAnimationFade, PWTableViewRowAnimationFade}));
    EXPECT_TRUE(page_->handleActionForBulletinWithCompletion(bulletin->defaultAction(), bulletin, {}));
    EXPECT_EQ(handler->handled, std::vector<std::string>{bulletin->bulletinID()});

    delegate.reset();
    EXPECT_EQ(animations(), own);
    EXPECT_FALSE(page_->handleActionForBulletinWithCompletion(bulletin->defaultAction(), bulletin, {}));
    EXPECT_EQ(handler->handled.size(), 1u);
    page_->setBulletinActionHandler(centreHandler);
}

// A row whose application draws custom content under it shows that content; content that never
// comes holds the rows behind it back only a short while, then the row shows without it.
TEST_F(HTNotificationsViewControllerTest, RowsShowTheirApplicationsCustomContent)
{
    constexpr const char* kSection = "com.varnel.weather";
    auto content = std::make_shared<PWViewController>();
    content->view()->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.5, 0.9, 1));
    content->setPreferredContentSize({0, 60});
    HTBulletinListUtilities::setSecondaryContentProviderForSectionID(
        [content](const std::shared_ptr<POBulletin>& bulletin, HTBulletinListUtilities::Completion completion) {
            if (bulletin->bulletinID() == "forecast-now")
                completion(content);
        },
        kSection);
    auto late = pageBulletin("forecast-late", kSection, "Rain by evening", 3);
    late->setHasCustomSecondaryContent(true);
    post(late);
    post(pageBulletin("msg-1", "com.varnel.Messages", "Are we still on for lunch?", 2));
    page_ = present();
    EXPECT_EQ(listing(), "") << "the next bulletin waits behind the preparation";
    advance(3);
    runUntilIdle();
    page_->view()->layoutIfNeeded();
    EXPECT_NE(listing().find("forecast-late"), std::string::npos) << listing();
    EXPECT_NE(listing().find("msg-1"), std::string::npos) << listing();
    EXPECT_FALSE(content->viewIfLoaded()->superview());

    auto now = pageBulletin("forecast-now", kSection, "Sunny all day", 1);
    now->setHasCustomSecondaryContent(true);
    post(now);
    advance(0.5);
    runUntilIdle();
    page_->view()->layoutIfNeeded();
    EXPECT_NE(listing().find("forecast-now"), std::string::npos) << listing();
    auto table = page_->ncTableViewController()->tableView();
    table->layoutIfNeeded();
    ASSERT_TRUE(content->viewIfLoaded()->superview());
    EXPECT_TRUE(content->viewIfLoaded()->isDescendantOfView(table.get()));
    EXPECT_DOUBLE_EQ(content->viewIfLoaded()->frame().size.height, 60);
    render("notifications-custom-content");
    HTBulletinListUtilities::setSecondaryContentProviderForSectionID(nullptr, kSection);
}
