#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTReduceMotion.h"
#include "support/HTTestImages.h"

#include "applications/HTApplication.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The demo tablet with the accessibility setting to reduce motion on: the icons fade in over the
// home screen as the lock screen goes, instead of flying in.
class HTReduceMotionUnlockShellTest : public HTUnlockedShellTestCase {
protected:
    HTReduceMotionUnlockShellTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void TearDown() override
    {
        HTSetReduceMotion(false);
        HTUnlockedShellTestCase::TearDown();
    }
    // A finger slides the lock screen across, a frame a step, and lifts.
    void slideToUnlock()
    {
        const FNRect screen = PWScreen::mainScreen()->bounds();
        PWTouchInjector panel;
        const FNPoint start{0.1 * screen.width(), 0.6 * screen.height()};
        const int finger = panel.touchDownAtPoint(start);
        runUntilIdle();
        for (int step = 1; step <= 16; ++step) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {start.x + 0.7 * screen.width() * step / 16, start.y});
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runTransitions();
        advance(2);
        runTransitions();
    }
};

} // namespace

// Locked by its button and unlocked by a slide, twice over, the home screen's icons take the
// finger again: the cover the fade lifts off them goes with it.
TEST_F(HTReduceMotionUnlockShellTest, IconsTakeTouchesAfterTheFadeIn)
{
    HTSetReduceMotion(true);
    runUntilIdle();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HTPressLockButton();
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        HTClickHomeButton();
        runTransitions();
        slideToUnlock();
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    }
    auto root = HTIconController::sharedInstance()->_rootFolderController();
    ASSERT_TRUE(root);
    auto list = root->currentIconListView();
    ASSERT_TRUE(list);
    std::shared_ptr<HTIconView> view;
    for (const auto& icon : list->icons())
        if (icon->isApplicationIcon() && !view)
            view = list->viewMap()->mappedIconViewForIcon(icon);
    ASSERT_TRUE(view);
    const std::string bundleIdentifier = view->icon()->application()->bundleIdentifier();
    const FNRect bounds = view->bounds();
    const FNPoint centre = view->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
    HTTapAndWaitAtPoint(centre);
    runTransitions();
    auto current = HTWorkspaceCurrentApplication();
    ASSERT_TRUE(current) << "the tap on " << bundleIdentifier << " launched nothing";
    EXPECT_EQ(current->bundleIdentifier(), bundleIdentifier);
}
