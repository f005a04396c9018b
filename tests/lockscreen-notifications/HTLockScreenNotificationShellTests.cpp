#include "bulletins/HTBulletinSoundController.h"
#include "device/HTBacklightController.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenView.h"
#include "postwall/POSound.h"
#include "support/HTTestImages.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

namespace {

// The demo tablet with a passcode, locked, fed by its bulletin server.
class HTLockScreenNotificationShellTest : public HTLockScreenListTestCase {
protected:
    HTLockScreenNotificationShellTest() : HTLockScreenListTestCase("demo-tablet") {}
    static std::shared_ptr<HTLockScreenNotificationCell> cellAt(std::size_t row)
    {
        return std::dynamic_pointer_cast<HTLockScreenNotificationCell>(
            listView()->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0)));
    }
    static FNPoint centreOnScreen(const std::shared_ptr<PWView>& view)
    {
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }
    PWTouchInjector injector_;
};

} // namespace

// Three bulletins, two from one sender, make two rows; the older row dims when the newer comes
// and the newest re-alerts after two minutes.
TEST_F(HTLockScreenNotificationShellTest, LockedTabletListsDimsAndRealerts)
{
    lock(true);
    publish(bulletin("1"));
    publish(bulletin("2"));
    auto other = bulletin("3", "bob@example.com");
    other->setTitle("Bob");
    other->setRealertCount(1);
    auto sound = POSound::withToneAlert(5);
    sound->setToneIdentifier("tone-3");
    other->setSound(sound);
    publish(other);
    layOut();
    ASSERT_EQ(list()->count(), 2u);
    ASSERT_NE(cellAt(0), nullptr);
    ASSERT_NE(cellAt(1), nullptr);
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 0.2f);
    // Past the new row's fade-in, so both rows show.
    advance(0.5);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(cellAt(0)->alpha(), 1.0);
    HTRenderScreenToTestImage("lockscreen-list-dimmed", 1);
    // The older row has all but faded back just before the screen dims, ten seconds after the arrival.
    advance(9.9 - 0.5);
    runUntilIdle();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_GT(cellAt(1)->currentContentAlpha(), 0.9f);
    HTRenderScreenToTestImage("lockscreen-list", 1);
    advance(11 - 9.9);
    runUntilIdle();
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 1.0f);

    HTBulletinSoundController::sharedInstance()->killSoundForBulletin(other);
    advance(120 - 11 + 0.5);
    runUntilIdle();
    EXPECT_TRUE(HTBulletinSoundController::sharedInstance()->isPlayingSoundForBulletin(other)) << "re-alert at 120 s";

}

// On the locked tablet a finger drags a row sideways past its threshold: the row follows the
// finger (not the lock screen's pages) and, flung on, runs the bulletin's action and unlocks.
TEST_F(HTLockScreenNotificationShellTest, ARowDraggedByAFingerRunsItsAction)
{
    lock();
    publish(bulletin("1"));
    layOut();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(list()->count(), 1u);
    const auto cell = cellAt(0);
    ASSERT_NE(cell, nullptr);
    const auto& scroll = cell->contentScrollView();
    const double rest = scroll->contentOffset().x;
    const auto lockView = manager()->lockScreenViewController()->lockScreenView();
    const double pageRest = lockView->scrollView()->contentOffset().x;

    const FNRect frame = cell->convertRectToView(cell->bounds(), nullptr);
    const FNPoint start{frame.origin.x + 60, frame.origin.y + frame.size.height / 2};
    const int finger = injector_.touchDownAtPoint(start);
    for (int step = 1; step <= 20; ++step) {
        advance(1.0 / 60);
        injector_.moveTouchToPoint(finger, {start.x + 10 * step, start.y});
    }
    EXPECT_LT(scroll->contentOffset().x, rest - 150) << "the row follows the finger";
    EXPECT_DOUBLE_EQ(lockView->scrollView()->contentOffset().x, pageRest) << "the pages stay";
    runUntilIdle();
    HTRenderScreenToTestImage("lockscreen-list-row-dragged", 1);
    injector_.liftTouch(finger);
    for (int frame = 0; frame < 30; ++frame)
        advance(1.0 / 60);
    runTransitions();
    EXPECT_EQ(actionRuns_, 1);
    EXPECT_FALSE(manager()->isUILocked());
}
