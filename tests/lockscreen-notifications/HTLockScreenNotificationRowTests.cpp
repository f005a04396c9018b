#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen-notifications/HTSnoozedAlarmDateLabel.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

namespace {

constexpr double kListWidth = 375;

struct CountingButtonHandler : HTAwayListCellButtonHandler {
    int presses = 0;
    void buttonPressed() override { ++presses; }
};

class HTLockScreenNotificationRowTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    template <typename Cell = HTLockScreenBulletinCell> static std::shared_ptr<Cell> row(double height = 90)
    {
        auto made = std::make_shared<Cell>(0, "Row");
        made->setFrame(FNRect::make(0, 0, kListWidth, height));
        made->setContentScrollViewWidth(kListWidth);
        made->setPrimaryText("Messages");
        made->setSecondaryText("See you at six");
        made->layoutIfNeeded();
        return made;
    }
    static std::shared_ptr<HTLockScreenActionContext> context(const std::string& label)
    {
        auto made = std::make_shared<HTMutableLockScreenActionContext>();
        made->setLockLabel(label);
        return made;
    }
    static void setQuality(int quality) { HTUIServicesDefaults()->setIntegerForKey(quality, kHTUIGraphicsQualityKey); }
};

} // namespace

// Only the first row with an action context shows the unlock line, and never a snoozed alarm or a
// system alert; moving a row to or from the top adds or removes the line.
TEST_F(HTLockScreenNotificationRowTest, UnlockLineOnTheTopRowOnly)
{
    struct Case {
        const char* kind;
        std::shared_ptr<HTLockScreenNotificationCell> cell;
        bool top, withContext, line;
    };
    const Case cases[] = {
        {"bulletin, top, context", row(), true, true, true},
        {"bulletin, top, no context", row(), true, false, false},
        {"bulletin, below, context", row(), false, true, false},
        {"card, top, context", row<HTLockScreenTicketfoldCell>(), true, true, true},
        {"snoozed alarm, top, context", row<HTLockScreenSnoozedAlarmCell>(), true, true, false},
        {"system alert, top, context", row<HTLockScreenSystemAlertCell>(), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.cell->setLockScreenActionContext(c.withContext ? context("slide to view") : nullptr);
        c.cell->setIsTopCell(c.top);
        c.cell->layoutIfNeeded();
        ASSERT_EQ(c.cell->unlockTextLabel() != nullptr, c.line);
        if (!c.line)
            continue;
        EXPECT_EQ(c.cell->unlockTextLabel()->text(), "slide to view");
        EXPECT_EQ(c.cell->unlockTextLabel()->superview(), c.cell->realContentView());
        EXPECT_GT(c.cell->unlockTextLabel()->frame().minY(), c.cell->secondaryLabel()->frame().minY());
        c.cell->setIsTopCell(false);
        EXPECT_EQ(c.cell->unlockTextLabel(), nullptr);
        c.cell->setIsTopCell(true);
        EXPECT_NE(c.cell->unlockTextLabel(), nullptr);
        c.cell->setLockScreenActionContext(nullptr);
        EXPECT_EQ(c.cell->unlockTextLabel(), nullptr);
    }
}

// The content sits on the right page of a scroll view one threshold wider than the list; only a
// row with a context can be dragged, and laying out (or resetting) puts it back on its resting page.
TEST_F(HTLockScreenNotificationRowTest, ContentScrollViewPages)
{
    auto cell = row();
    const auto& scroll = cell->contentScrollView();
    const double w = kListWidth + HTLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll();
    EXPECT_EQ(scroll->frame(), FNRect::make(0, 0, w, 90));
    EXPECT_EQ(scroll->contentSize(), (FNSize{2 * w, 90}));
    EXPECT_EQ(scroll->contentOffset(), (FNPoint{w, 0}));
    EXPECT_EQ(cell->realContentView()->superview(), scroll);
    EXPECT_EQ(cell->realContentView()->frame().origin.x, w);
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->bounces());
    EXPECT_FALSE(scroll->isScrollEnabled());
    EXPECT_EQ(scroll->associatedCell(), nullptr);

    cell->setLockScreenActionContext(context("slide to open"));
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_EQ(scroll->associatedCell(), cell);
    scroll->setContentOffset({40, 0});
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(scroll->contentOffset(), (FNPoint{w, 0}));
    scroll->setContentOffset({40, 0});
    cell->resetScrollView();
    EXPECT_EQ(scroll->frame(), FNRect::make(0, 0, w, 0));
    EXPECT_EQ(scroll->contentOffset(), (FNPoint{w, 0}));

    // A drag starts from the leading half.
    EXPECT_TRUE(cell->shouldAnimateHintForTouchInCell(100));
    EXPECT_FALSE(cell->shouldAnimateHintForTouchInCell(300));
}

// After an action that kept the lock screen the row waits for the plug-in to go, scrolls back
// (animated, on the clock) and stops waiting; reuse also stops the wait.
TEST_F(HTLockScreenNotificationRowTest, ScrollsBackWhenThePluginGoes)
{
    auto cell = row();
    cell->setLockScreenActionContext(context("slide to open"));
    const auto& scroll = cell->contentScrollView();
    scroll->setContentOffset({0, 0});
    cell->setResetsScrollOnPluginWillDisable(true);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAwayViewPluginWantsToDisableNotification);
    EXPECT_FALSE(cell->resetsScrollOnPluginWillDisable());
    advance(0.15);
    EXPECT_GT(scroll->contentOffset().x, 0);
    EXPECT_LT(scroll->contentOffset().x, scroll->frame().size.width);
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(scroll->contentOffset().x, scroll->frame().size.width);

    cell->setResetsScrollOnPluginWillDisable(true);
    cell->prepareForReuse();
    EXPECT_FALSE(cell->resetsScrollOnPluginWillDisable());
    scroll->setContentOffset({0, 0});
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAwayViewPluginWantsToDisableNotification);
    advance(1);
    EXPECT_EQ(scroll->contentOffset().x, 0);
}

// One alpha for all content, the unlock line and the countdown included; the button's taps go to
// the item, and none after reuse.
TEST_F(HTLockScreenNotificationRowTest, ContentAlphaAndActionButton)
{
    auto cell = row<HTLockScreenSnoozedAlarmCell>();
    cell->setFireDate(FNDate::now().dateByAddingTimeInterval(300));
    auto handler = std::make_shared<CountingButtonHandler>();
    cell->setButtonLabelHandler(std::string("Stop"), handler);
    cell->setContentAlpha(0.25f);
    EXPECT_FLOAT_EQ(cell->currentContentAlpha(), 0.25f);
    for (const std::shared_ptr<PWView>& view : {std::static_pointer_cast<PWView>(cell->primaryLabel()),
                                                std::static_pointer_cast<PWView>(cell->secondaryLabel()),
                                                std::static_pointer_cast<PWView>(cell->actionButton()),
                                                std::static_pointer_cast<PWView>(cell->countdownLabel())})
        EXPECT_DOUBLE_EQ(view->alpha(), 0.25);

    const auto button = cell->actionButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleForState(PWControlStateNormal), "Stop");
    button->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_EQ(handler->presses, 1);
    cell->prepareForReuse();
    button->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_EQ(handler->presses, 1);
    cell->setButtonLabelHandler(std::nullopt, nullptr);
    EXPECT_EQ(cell->actionButton(), nullptr);
}

// A snoozed alarm's countdown follows its title 6 points after its end and ticks until the row
// drops its date; a new date replaces the label.
TEST_F(HTLockScreenNotificationRowTest, SnoozedAlarmCountdownFollowsTheTitle)
{
    auto cell = row<HTLockScreenSnoozedAlarmCell>(HTLockScreenSnoozedAlarmCell::rowHeight());
    cell->setFireDate(FNDate::now().dateByAddingTimeInterval(300));
    cell->layoutIfNeeded();
    auto countdown = cell->countdownLabel();
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->isCounting());
    EXPECT_DOUBLE_EQ(countdown->frame().minX(), cell->primaryLabel()->frame().maxX() + 6);
    const auto before = countdown->text();
    advance(1);
    runUntilIdle();
    EXPECT_NE(countdown->text(), before);

    cell->setFireDate(FNDate::now().dateByAddingTimeInterval(60));
    EXPECT_FALSE(countdown->isCounting());
    EXPECT_EQ(countdown->superview(), nullptr);
    EXPECT_NE(cell->countdownLabel(), countdown);
    cell->setFireDate(std::nullopt);
    EXPECT_EQ(cell->countdownLabel(), nullptr);
}

// A system alert's title may take 4 lines and its body follows it; at full quality dates and the
// unlock line dodge the wallpaper in the vibrant colour, and turn solid white with increased contrast.
TEST_F(HTLockScreenNotificationRowTest, SystemAlertLinesAndVibrancy)
{
    auto alert = row<HTLockScreenSystemAlertCell>(200);
    alert->setPrimaryText("A very long title that will certainly need more than one line of the row to say it all");
    alert->layoutIfNeeded();
    EXPECT_EQ(alert->primaryLabel()->numberOfLines(), 4);
    EXPECT_EQ(alert->secondaryLabel()->numberOfLines(), 0);
    // The body starts a line's spacing below the title's last line.
    EXPECT_DOUBLE_EQ(alert->secondaryLabel()->frame().minY(), alert->primaryLabel()->frame().maxY() +
                                                                  alert->secondLineBaselineOffsetFromFirstLine() -
                                                                  alert->secondaryLabel()->font()->lineHeight());
    EXPECT_GT(alert->primaryLabel()->frame().size.height, 2 * alert->primaryLabel()->font()->lineHeight());

    for (bool contrast : {false, true}) {
        SCOPED_TRACE(contrast ? "increased contrast" : "plain");
        setQuality(100);
        FNUserDefaults::globalDomain()->setBoolForKey(contrast, kPWAccessibilityEnhanceBackgroundContrastKey);
        auto cell = row();
        auto date = std::make_shared<PWLabel>();
        date->setText(std::string("now"));
        cell->setRelevanceDateLabel(date);
        cell->setLockScreenActionContext(context("slide to view"));
        cell->setIsTopCell(true);
        for (const auto& label : {date, cell->unlockTextLabel()}) {
            EXPECT_EQ(label->layer()->compositingFilter(), kLYFilterColorDodgeBlendMode);
            EXPECT_TRUE(label->textColor()->isEqual(
                PWColor::colorWithWhiteAlpha(contrast ? 1 : 150.0 / 255, 1).get()));
        }
        EXPECT_FALSE(cell->realContentView()->layer()->allowsGroupBlending());
        EXPECT_EQ(cell->_separatorBackdropOverlayBlendMode(), 3);
        cell->_setSeparatorBackdropOverlayBlendMode(0);
        EXPECT_EQ(cell->_separatorBackdropOverlayBlendMode(), 3);
    }
}

// Right to left, the content sits on the left page at rest and the unlock line at the trailing inset.
TEST_F(HTLockScreenNotificationRowTest, RightToLeftRestsOnTheLeftPage)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    auto cell = row();
    cell->setLockScreenActionContext(context("slide to view"));
    cell->setIsTopCell(true);
    cell->layoutIfNeeded();
    FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection");
    EXPECT_EQ(cell->contentScrollView()->contentOffset(), (FNPoint{0, 0}));
    EXPECT_EQ(cell->realContentView()->frame().origin.x, 0);
    const FNRect line = cell->unlockTextLabel()->frame();
    EXPECT_DOUBLE_EQ(line.maxX(), kListWidth - HTNotificationListTextLeadingInset(0));
}

// The lock-screen rows drawn over a dark wallpaper for a person to look at: a first bulletin with
// its unlock line, a snoozed alarm counting down and a system alert.
TEST_F(HTLockScreenNotificationRowTest, RowsDraw)
{
    const double width = PWScreen::mainScreen()->bounds().size.width;
    auto list = std::make_shared<PWView>(FNRect::make(0, 0, width, 300));
    list->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.15, 0.3, 1));
    auto top = row();
    top->setLockScreenActionContext(context("slide to view"));
    top->setIsTopCell(true);
    top->setSubtitleText("Alex");
    auto alarm = row<HTLockScreenSnoozedAlarmCell>(HTLockScreenSnoozedAlarmCell::rowHeight());
    alarm->setPrimaryText("Alarm");
    alarm->setSecondaryText(std::nullopt);
    alarm->setFireDate(FNDate::now().dateByAddingTimeInterval(300));
    auto alert = row<HTLockScreenSystemAlertCell>(90);
    alert->setPrimaryText("Software Update");
    alert->setSecondaryText("An update will be installed tonight. Keep the device charging.");
    double y = 0;
    for (const std::shared_ptr<HTLockScreenNotificationCell>& cell :
         {std::static_pointer_cast<HTLockScreenNotificationCell>(top), std::static_pointer_cast<HTLockScreenNotificationCell>(alarm),
          std::static_pointer_cast<HTLockScreenNotificationCell>(alert)}) {
        const double height = cell->bounds().size.height + (cell == top ? 20 : 0);
        cell->setFrame(FNRect::make(0, y, width, height));
        cell->setContentScrollViewWidth(width);
        list->addSubview(cell);
        y += height;
    }
    list->layoutBelowIfNeeded();
    ASSERT_NE(HTRenderViewToTestImage(list, "LockScreenRows", 2), nullptr);
}
