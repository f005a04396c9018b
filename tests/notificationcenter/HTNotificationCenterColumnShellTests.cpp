#include "foundation/FNUserDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "notificationcenter/HTNotificationsBulletinCell.h"
#include "notificationcenter/HTNotificationsClearButton.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestNotificationCenter.h"
#include "support/HTTestImages.h"
#include "core/HTWindow.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kColumnShellTouchUpInside = 64;

std::shared_ptr<POBulletin> shellBulletin(const std::string& identifier, const std::string& section, const std::string& title,
                                          const std::string& message, double minutesAgo)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID(section);
    bulletin->setTitle(title);
    bulletin->setMessage(message);
    bulletin->setTopic("1 message");
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - minutesAgo * 60);
    return bulletin;
}

class HTNotificationCenterColumnShellTest : public HTShellTestCase {
protected:
    explicit HTNotificationCenterColumnShellTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    // Three applications post to the shell's bulletin server; the user pulls the centre down.
    std::shared_ptr<HTBulletinObserverViewController> pullDownWithThreeSections()
    {
        // Midday, so that the rows' times read as today's.
        advance(12 * 3600);
        runUntilIdle();
        auto server = POServer::sharedInstance();
        auto privateMail = std::make_shared<POSectionInfo>("com.varnel.Mailer", 0);
        privateMail->setShowsMessagePreview(false);
        server->setSectionInfo(privateMail);
        for (const auto& bulletin : {shellBulletin("mail-1", "com.varnel.Mailer", "Rowan Vale", "The minutes of Tuesday's meeting", 40),
                                     shellBulletin("msg-1", "com.varnel.Messages", "Ada", "Are we still on for lunch?", 5),
                                     shellBulletin("msg-2", "com.varnel.Messages", "Ada", "I'll book the table", 2),
                                     shellBulletin("note-1", "com.varnel.notes", "", "Buy bread and milk", 90)})
            EXPECT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(bulletin, 0x1 | 0x2 | 0x8, false));
        runUntilIdle();
        auto centre = HTNotificationCenterController::sharedInstance();
        centre->presentAnimated(true);
        runUntilIdle();
        // The centre opens on its first page; the user turns to the notifications.
        EXPECT_TRUE(HTTapNotificationCenterSegment("Notifications"));
        runUntilIdle();
        advance(0.5);
        runUntilIdle();
        auto column = centre->notificationsColumn();
        column->view()->layoutIfNeeded();
        return column;
    }
    static std::vector<std::string> sectionIDs(const HTBulletinObserverViewController& column)
    {
        std::vector<std::string> ids;
        for (const auto& section : column.ncTableViewController()->orderedSections())
            ids.push_back(section->identifier());
        return ids;
    }
};

class HTNotificationCenterColumnTabletShellTest : public HTNotificationCenterColumnShellTest {
protected:
    HTNotificationCenterColumnTabletShellTest() : HTNotificationCenterColumnShellTest("demo-tablet") {}
};

} // namespace

// Bulletins posted to the shell's bulletin server show as rows in their sections of the centre the user pulls down; a
// locked row without previews shows its topic alone; a header's clear button confirms, then clears.
TEST_F(HTNotificationCenterColumnShellTest, BulletinsShowBySectionInThePulledDownCentre)
{
    boot();
    auto column = pullDownWithThreeSections();
    ASSERT_NE(column, nullptr);
    HTRenderViewToTestImage(HTNotificationCenterController::sharedInstance()->window(), "notification-centre-phone-unlocked", 2);
    EXPECT_EQ(sectionIDs(*column), (std::vector<std::string>{"com.varnel.Messages", "com.varnel.Mailer", "com.varnel.notes"}));
    auto table = column->ncTableViewController();
    auto tableView = table->tableView();
    ASSERT_EQ(tableView->numberOfSections(), 3u);
    auto header = std::dynamic_pointer_cast<HTNotificationCenterHeaderView>(tableView->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleLabel()->text().value_or(""), "Messages");
    EXPECT_EQ(tableView->numberOfRowsInSection(0), 2u);
    auto newest = std::dynamic_pointer_cast<HTNotificationsBulletinCell>(tableView->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0)));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->secondaryText(), "I'll book the table");
    EXPECT_EQ(newest->primaryText(), "Ada");

    // Confirming the clear of the notes section shows in the picture; the second tap clears it.
    header = std::dynamic_pointer_cast<HTNotificationCenterHeaderView>(tableView->headerViewForSection(2));
    ASSERT_NE(header->clearButton(), nullptr);
    header->clearButton()->sendActionsForControlEvents(kColumnShellTouchUpInside);
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(header->clearButton()->clearButtonState(), HTNotificationsClearButton::Expanded);
    HTRenderViewToTestImage(HTNotificationCenterController::sharedInstance()->window(), "notification-centre-phone", 2);
    header->clearButton()->sendActionsForControlEvents(kColumnShellTouchUpInside);
    runUntilIdle();
    EXPECT_EQ(sectionIDs(*column), (std::vector<std::string>{"com.varnel.Messages", "com.varnel.Mailer"}));

    // Locked, the mail row without previews shows its topic and nothing else once the table measures again.
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    table->invalidateCachedLayoutData();
    table->setTableViewNeedsReload();
    // Pulled down over the lock screen.
    HTNotificationCenterController::sharedInstance()->presentAnimated(false);
    runUntilIdle();
    column->view()->layoutIfNeeded();
    HTRenderViewToTestImage(HTNotificationCenterController::sharedInstance()->window(), "notification-centre-phone-locked", 2);
    auto mailRow = std::dynamic_pointer_cast<HTPOBulletinInfo>(table->rowsInSectionWithIdentifier("com.varnel.Mailer")->at(0));
    EXPECT_TRUE(mailRow->isSuppressingMessageForPrivacy());
    EXPECT_EQ(mailRow->_secondaryTextToDisplay(), "1 message");
    EXPECT_EQ(mailRow->_subtitleTextToDisplay(), std::nullopt);
    EXPECT_EQ(mailRow->_eventDateLabelForDisplay(), nullptr);
    EXPECT_EQ(mailRow->_effectiveAttachmentImageSize(), (FNSize{0, 0}));
}

// The tablet lays the same centre out with its own margins and header heights.
TEST_F(HTNotificationCenterColumnTabletShellTest, BulletinsShowOnTheTablet)
{
    boot();
    auto column = pullDownWithThreeSections();
    ASSERT_NE(column, nullptr);
    auto tableView = column->ncTableViewController()->tableView();
    ASSERT_EQ(tableView->numberOfSections(), 3u);
    EXPECT_EQ(tableView->rectForHeaderInSection(0).size.height, 35);
    HTRenderViewToTestImage(HTNotificationCenterController::sharedInstance()->window(), "notification-centre-tablet", 1);
}
