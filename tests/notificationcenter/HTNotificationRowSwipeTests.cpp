/*
 * Drives a lock-screen notification row with injected touches and checks what its action buttons
 * do. The fixture boots the shell, puts the row in a window and gives it actions built from a
 * bulletin, with a handler that stores the chosen action in chosen_. The test then swipes,
 * measures the revealed buttons, taps the last action's button and reads chosen_. Touches take
 * effect over simulated time, so time is advanced and the run loop drained before results are
 * read.
 */
#include "compositing/GXContext.h"
#include "foundation/FNUserDefaults.h"
#include "hearthui/HTUIBulletinActions.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "notificationcenter/HTNotificationRowActionFactory.h"
#include "postwall/POBulletin.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableViewRowAction.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWTableViewCellActionButton.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

namespace {

using Action = PWTouchInjector::Action;

// A lock-screen bulletin row with two quick actions, on a window over a dark backdrop of the
// booted phone, swiped open by a finger.
class HTNotificationRowSwipeTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        // The quality is stored before the actions are built and the row is laid out. The row
        // object itself already exists by then, since member initialisers run before SetUp.
        HTUIServicesDefaults()->setIntegerForKey(10, kHTUIGraphicsQualityKey);
        width_ = PWScreen::mainScreen()->bounds().size.width;
        window_->setFrame(PWScreen::mainScreen()->bounds());
        window_->setWindowLevel(100000);
        window_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.15, 0.3, 1));
        window_->setHidden(false);
        // These two actions and the dismiss action from the factory make up the three buttons the
        // test counts.
        bulletin_->setSupplementaryActionsForLayout({POAction::actionWithIdentifierTitle("reply", "Reply"),
                                                     POAction::actionWithIdentifierTitle("later", "Remind me later")},
                                                    0);
        row_->setFrame(FNRect::make(0, 200, width_, 80));
        row_->setPrimaryText("Messages");
        row_->setSubtitleText("Alex");
        row_->setSecondaryText("Are we still meeting at the station at half past six?");
        window_->addSubview(row_);
        auto actions = HTNotificationRowActionFactory::lockScreenRowActionFactory()->rowActionsForBulletinIsFirstIsLastHandler(
            bulletin_, true, true, [this](const std::shared_ptr<POAction>& action, const std::shared_ptr<FNIndexPath>&) {
                chosen_.push_back(action);
            });
        row_->setRowActionsForIndexPath(*actions, FNIndexPath::indexPathWithIndexes({0, 0}));
        window_->layoutBelowIfNeeded();
    }
    // Drags left from 20 points inside the trailing edge, at the row's vertical middle (200 + 80 /
    // 2 = 240). On a screen 320 wide, a distance of 160 takes the finger from x = 300 to 140. The
    // finger rests from 0.1 to 0.5 s before lifting, so the row opens by distance and not by a
    // flick.
    void swipe(double distance)
    {
        const double y = 240, x = width_ - 20;
        panel_.perform({{0, Action::Down, {x, y}},
                        {0.05, Action::Move, {x - distance / 2, y}},
                        {0.1, Action::Move, {x - distance, y}},
                        {0.5, Action::Up, {x - distance, y}}});
        advance(1);
        runUntilIdle();
    }

    double width_ = 0;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<POBulletin> bulletin_ = std::make_shared<POBulletin>();
    std::shared_ptr<HTLockScreenBulletinCell> row_ = std::make_shared<HTLockScreenBulletinCell>(0, "Bulletin");
    std::vector<std::shared_ptr<POAction>> chosen_;
    PWTouchInjector panel_;
};

} // namespace

// A finger swipes the row open over its three buttons (drawn for a person to look at); a tap on
// the dismiss button hands over a background dismissal and closes the row.
TEST_F(HTNotificationRowSwipeTest, SwipedRowShowsItsActions)
{
    swipe(width_ / 2);
    ASSERT_TRUE(row_->isShowingRowActions());
    EXPECT_EQ(row_->rowActionsRevealedWidth(), 3 * HTBulletinCellButtonWidth);
    ASSERT_NE(HTRenderViewToTestImage(window_, "NotificationRowSwiped", 2), nullptr);

    const auto& dismiss = row_->rowActions().back()->button();
    // The window starts at the screen's origin, so window coordinates can be used directly as
    // touch points.
    const FNRect onScreen = dismiss->convertRectToView(dismiss->bounds(), nullptr);
    // Actions run inwards from the trailing edge, so the last one is the leftmost, three button
    // widths in.
    EXPECT_EQ(onScreen.minX(), width_ - 3 * HTBulletinCellButtonWidth);
    panel_.tapAtPoint({onScreen.midX(), onScreen.midY()});
    advance(1);
    runUntilIdle();
    // Fatal, because the lines below index chosen_[0].
    ASSERT_EQ(chosen_.size(), 1u);
    EXPECT_TRUE(chosen_[0]->shouldDismissBulletin());
    EXPECT_EQ(chosen_[0]->activationMode(), POActionActivationModeBackground);
    EXPECT_FALSE(row_->isShowingRowActions());
}
