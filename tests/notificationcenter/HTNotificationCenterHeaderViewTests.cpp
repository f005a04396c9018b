#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "notificationcenter/HTNotificationsClearButton.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kHeaderTestTouchUpInside = 64;

// The main screen of the device made as tall as asked (its reference, portrait height).
void setMainScreenHeight(double height)
{
    FNValue description = *FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist", nullptr, nullptr);
    FNValue screens = description["Screens"];
    FNValue main = screens[0];
    main.set("Height", height);
    screens.mutableArray()[0] = main;
    description.set("Screens", screens);
    ASSERT_TRUE(FNPropertyListSerialization::writePropertyListToFile(description, "/device.plist", FNPropertyListFormat::XML));
    DQReloadAnswersForTesting();
    PWScreen::_reloadScreensForTesting();
    EXPECT_EQ(PWScreen::mainScreen()->_referenceBounds().size.height, height);
}

std::shared_ptr<HTNotificationCenterHeaderView> laidOutHeader(int mode, bool clearButton, double width = 375)
{
    auto header = std::make_shared<HTNotificationCenterHeaderView>("header");
    header->setFrame(FNRect::make(0, 0, width, 32));
    header->iconImageView()->setImage(PWImage::imageWithSizeScale({20, 20}, 2));
    header->titleLabel()->setText("Mailer");
    header->setLayoutMode(mode);
    header->setHasClearButton(clearButton);
    header->layoutIfNeeded();
    return header;
}

class HTNotificationCenterHeaderViewTest : public HTShellTestCase {
protected:
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection"); }
};

class HTNotificationCenterHeaderViewTabletTest : public HTShellTestCase {
protected:
    HTNotificationCenterHeaderViewTabletTest() : HTShellTestCase("demo-tablet") {}
};

} // namespace

// Phones lay rows out 16 points in, 20 on the tallest, 49 in landscape on all but the smallest; the header's icon sits there.
TEST_F(HTNotificationCenterHeaderViewTest, PhoneMarginsByScreenAndMode)
{
    struct Case {
        double screenHeight;
        int mode;
        double margin;
    };
    for (const auto& test : std::vector<Case>{{667, HTModalLayoutModePhoneWide, 49},
                                              {667, HTModalLayoutModePhoneTall, 16},
                                              {736, HTModalLayoutModePhoneTall, 20},
                                              {736, HTModalLayoutModePhoneWide, 49},
                                              {568, HTModalLayoutModePhoneWide, 16},
                                              {568, HTModalLayoutModePhoneTall, 16}}) {
        setMainScreenHeight(test.screenHeight);
        EXPECT_EQ(HTNotificationListTrailingMargin(test.mode), test.margin) << test.screenHeight << " mode " << test.mode;
        EXPECT_EQ(HTNotificationListTextTrailingInset(test.mode), test.margin + 32);
        auto header = laidOutHeader(test.mode, false);
        EXPECT_EQ(header->iconImageView()->frame().origin.x, test.margin);
        EXPECT_EQ(header->titleLabel()->frame().origin.x, test.margin + 32);
        EXPECT_EQ(header->titleLabel()->frame().size.width, 375 - (test.margin + 32) - test.margin)
            << "without a clear button the title takes the full width";
    }
    EXPECT_EQ(HTNotificationCenterPadTopInset(), 0);
}

// Tablets use 12 points in every mode, a 44-point top inset and a rounded header.
TEST_F(HTNotificationCenterHeaderViewTabletTest, TabletMarginsInEveryMode)
{
    for (int mode = HTModalLayoutModePhoneTall; mode <= HTModalLayoutModePadWide; ++mode) {
        EXPECT_EQ(HTNotificationListTrailingMargin(mode), 12);
        EXPECT_EQ(laidOutHeader(mode, false, 600)->iconImageView()->frame().origin.x, 12);
    }
    EXPECT_EQ(HTNotificationCenterPadTopInset(), 44);
    EXPECT_TRUE(std::make_shared<HTNotificationCenterHeaderView>("header")->clipsToBounds());
}

// The clear button sits 15 points from the trailing edge and the title ends before it; right to left mirrors both.
TEST_F(HTNotificationCenterHeaderViewTest, ClearButtonAndTitleBothWays)
{
    for (const bool rightToLeft : {false, true}) {
        FNUserDefaults::globalDomain()->setBoolForKey(rightToLeft, "ForceRightToLeftLayoutDirection");
        auto header = laidOutHeader(HTModalLayoutModePhoneTall, true);
        ASSERT_NE(header->clearButton(), nullptr);
        const FNRect button = header->clearButton()->frame();
        const FNRect title = header->titleLabel()->frame();
        const FNRect icon = header->iconImageView()->frame();
        EXPECT_EQ(title.size.width, 375 - 48 - 16 - button.size.width);
        EXPECT_NEAR(button.minY() + button.size.height / 2, 16, 0.5) << "centred vertically";
        if (rightToLeft) {
            EXPECT_EQ(button.minX(), 15);
            EXPECT_EQ(icon.maxX(), 375 - 16);
            EXPECT_EQ(title.maxX(), 375 - 48);
        } else {
            EXPECT_EQ(button.maxX(), 375 - 15);
            EXPECT_EQ(icon.minX(), 16);
            EXPECT_EQ(title.minX(), 48);
        }
    }
}

// A first tap confirms only when the section allows it; the second tap clears once and resets the button.
TEST_F(HTNotificationCenterHeaderViewTest, ClearButtonAsksBeforeClearing)
{
    struct Case {
        bool allowed;
        int taps;
        int expectedState;
        int expectedClears;
    };
    for (const auto& test : std::vector<Case>{{false, 1, 0, 0}, {false, 2, 0, 0}, {true, 1, 1, 0}, {true, 2, 0, 1}, {true, 3, 1, 1}}) {
        auto header = laidOutHeader(HTModalLayoutModePhoneTall, true);
        int asked = 0, cleared = 0;
        header->setClearButtonVisibleAction([&](const auto& view) {
            EXPECT_EQ(view, header);
            ++asked;
            return test.allowed;
        });
        header->setClearButtonFinalAction([&](const auto&) { ++cleared; });
        for (int tap = 0; tap < test.taps; ++tap)
            header->clearButton()->sendActionsForControlEvents(kHeaderTestTouchUpInside);
        EXPECT_EQ(header->clearButton()->clearButtonState(), test.expectedState) << test.allowed << " " << test.taps;
        EXPECT_EQ(cleared, test.expectedClears);
        EXPECT_GE(asked, 1);
    }
}

// The same layout mode asks for no layout; a section without clearable bulletins drops the button.
TEST_F(HTNotificationCenterHeaderViewTest, ModesAndButtonComeAndGo)
{
    auto header = laidOutHeader(HTModalLayoutModePhoneTall, true);
    header->setLayoutMode(HTModalLayoutModePhoneTall);
    EXPECT_FALSE(header->needsLayout());
    header->setLayoutMode(HTModalLayoutModePhoneWide);
    EXPECT_TRUE(header->needsLayout());
    header->setHasClearButton(false);
    EXPECT_EQ(header->clearButton(), nullptr);
    EXPECT_EQ(HTStringFromModalLayoutMode(7), "[Unknown]");
    EXPECT_EQ(HTStringFromModalLayoutMode(-1), "HTModalLayoutModeInvalid");
    EXPECT_EQ(HTStringFromModalLayoutMode(3), "HTModalLayoutModePadWide");
}
