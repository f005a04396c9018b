#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationsBulletinCell.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "notificationui/NZNotificationDateLabel.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<POBulletin> rowBulletin()
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("row-1");
    bulletin->setSectionID("com.varnel.Mailer");
    bulletin->setTitle("Rowan Vale");
    bulletin->setSubtitle("Minutes");
    bulletin->setMessage("The minutes of Tuesday's meeting are attached.");
    bulletin->setTopic("1 message");
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - 600);
    return bulletin;
}

std::shared_ptr<HTPOSectionInfo> rowSection(const std::shared_ptr<POBulletin>& bulletin, bool previews)
{
    auto info = std::make_shared<POSectionInfo>("com.varnel.Mailer", 0);
    info->setShowsMessagePreview(previews);
    auto list = std::make_shared<HTBulletinListSection>(info);
    list->addBulletin(bulletin);
    return std::make_shared<HTPOSectionInfo>(list);
}

class HTPOBulletinInfoTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
};

} // namespace

// A row shows title, subtitle and message; without a section info no message lines; the title falls back to the section's name.
TEST_F(HTPOBulletinInfoTest, WhatARowShows)
{
    auto bulletin = rowBulletin();
    auto info = std::make_shared<HTPOBulletinInfo>(bulletin);
    EXPECT_EQ(info->identifier(), "row-1");
    EXPECT_EQ(info->_secondaryTextToDisplay(), std::nullopt) << "no section, no lines";
    info->setSectionInfo(rowSection(bulletin, true));
    EXPECT_EQ(info->_secondaryTextToDisplay(), bulletin->message());
    EXPECT_EQ(info->_subtitleTextToDisplay(), "Minutes");
    bulletin->setLoading(true);
    EXPECT_EQ(info->_secondaryTextToDisplay(), "Loading\u2026");
    bulletin->setLoading(false);
    bulletin->setTitle("");
    EXPECT_EQ(info->_primaryText(), "Mail");
    EXPECT_NE(info->description().find("representedObject: <POBulletin"), std::string::npos);
}

// The relevance date is a plain time label in style 2, a date label otherwise; a reused cell's date label is configured in place.
TEST_F(HTPOBulletinInfoTest, RelevanceDateLabelsByStyle)
{
    auto bulletin = rowBulletin();
    auto info = std::make_shared<HTPOBulletinInfo>(bulletin);
    info->setSectionInfo(rowSection(bulletin, true));
    struct Case {
        int style;
        bool dateLabel;
    };
    for (const auto& test : std::vector<Case>{{0, true}, {1, true}, {2, false}}) {
        info->setRelevanceDateFormatStyle(test.style);
        auto label = info->_relevanceDateLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(dynamic_cast<NZNotificationDateLabel*>(label.get()) != nullptr, test.dateLabel) << test.style;
        EXPECT_FALSE(label->text().value_or("").empty());
    }
    auto cell = std::make_shared<HTNotificationsBulletinCell>(0, "cell");
    info->setRelevanceDateFormatStyle(0);
    info->populateReusableView(cell);
    const auto first = cell->relevanceDateLabel();
    info->populateReusableView(cell);
    EXPECT_EQ(cell->relevanceDateLabel(), first) << "a date label of the protocol is kept and configured";
    info->setRelevanceDateFormatStyle(2);
    info->populateReusableView(cell);
    EXPECT_NE(cell->relevanceDateLabel(), first);
    EXPECT_EQ(cell->secondaryText(), bulletin->message());
}

// Locked without previews the row shows the topic and no subtitle, event date or attachment; its height shrinks to match.
TEST_F(HTPOBulletinInfoTest, PrivacyHidesTheMessageWhileLocked)
{
    auto bulletin = rowBulletin();
    bulletin->setMessage(std::string(400, 'w'));
    bulletin->setHasEventDate(true);
    bulletin->setRecencyDate(bulletin->date());
    bulletin->setEndDate(*bulletin->date() + 3600);
    auto table = std::make_shared<HTNCTableViewController>();
    table->setTableViewFrame(FNRect::make(0, 0, 375, 600));
    auto info = std::make_shared<HTPOBulletinInfo>(bulletin);
    info->setSectionInfo(rowSection(bulletin, false));
    info->setAttachmentImage(PWImage::imageWithSizeScale({60, 40}, 2));
    const double unlocked = info->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(table.get(), 0, 0);
    EXPECT_FALSE(info->isSuppressingMessageForPrivacy());
    EXPECT_NE(info->_eventDateLabelForDisplay(), nullptr);

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    EXPECT_FALSE(info->isSuppressingMessageForPrivacy()) << "cached until the layout data is invalidated";
    info->invalidateCachedLayoutData();
    EXPECT_TRUE(info->isSuppressingMessageForPrivacy());
    EXPECT_EQ(info->_secondaryTextToDisplay(), "1 message");
    EXPECT_EQ(info->_subtitleTextToDisplay(), std::nullopt);
    EXPECT_EQ(info->_eventDateLabelForDisplay(), nullptr);
    EXPECT_EQ(info->_attachmentImageToDisplay(), nullptr);
    EXPECT_EQ(info->_effectiveAttachmentImageSize(), (FNSize{0, 0}));
    const double locked = info->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(table.get(), 0, 0);
    EXPECT_LT(locked, unlocked);
}
