#include "animations/HTAlertTransitionTestCase.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTMainAlertManager.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "applications/HTApplicationController.h"
#include "animations/HTIconAnimator.h"
#include "animations/HTUIAnimationFadeAlertToHearth.h"
#include "animations/HTUIAnimationLockScreenToAppZoomIn.h"
#include "animations/HTUIAnimationZoomDownLockScreenToHome.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "foundation/FNAssert.h"
#include "foundation/FNUserDefaults.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHWindow.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <string>

namespace {

std::shared_ptr<HTLockScreenViewController> lockScreen()
{
    return HTTestLockScreen();
}

std::shared_ptr<HTUIAnimationController> runningAnimation()
{
    auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
    return transaction ? transaction->animationController() : nullptr;
}

void setSmartCoverClosed(bool closed)
{
    KLSServerSimulation::sharedInstance()->input()->injectSmartCoverChange(closed);
    FNRunLoopTesting::runUntilIdleForTesting();
}

// Runs the clock in small steps until the workspace's running transition animates with a
// controller of the kind; nullptr when none comes.
template <typename T> std::shared_ptr<T> waitForRunningAnimation()
{
    std::shared_ptr<T> found;
    for (int tick = 0; tick < 200 && !(found && found->animating()); ++tick) {
        found = std::dynamic_pointer_cast<T>(runningAnimation());
        if (!(found && found->animating())) {
            FNRunLoopTesting::advanceTimeForTesting(0.005);
            FNRunLoopTesting::runUntilIdleForTesting();
        }
    }
    return found && found->animating() ? found : nullptr;
}

// How far the lock screen's host view has gone at a moment: its scale and alpha as drawn.
struct HTLockZoomMoment {
    double scale;
    double alpha;
};

// The phone locked over its home screen and opened by its smart cover: an unlock without the
// user's hand on the lock screen, so the lock screen zooms down into the home screen.
class HTLockScreenToHomeZoomTest : public HTAlertTransitionTestCase {
protected:
    void TearDown() override { FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey); }

    void lock()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), lockScreen());
    }
    // Opens the cover and runs the clock until the zoom animates.
    static std::shared_ptr<HTUIAnimationZoomDownLockScreenToHome> openCover()
    {
        setSmartCoverClosed(false);
        return waitForRunningAnimation<HTUIAnimationZoomDownLockScreenToHome>();
    }
    // The zooming view is the host view's parent, placed by the icon animator.
    // Its depth under the zoom's perspective of -1/300 gives the scale it shows at.
    static HTLockZoomMoment moment(const std::shared_ptr<HTUIAnimationZoomDownLockScreenToHome>& zoom)
    {
        auto zooming = zoom->viewToAnimate()->superview();
        const double depth = zooming->layer()->presentationValueForKeyPath(kLYLayerZPositionKeyPath);
        return {1 / (1 - depth / 300), zooming->presentationAlpha()};
    }
    static bool hostsAlertWindow()
    {
        auto window = std::dynamic_pointer_cast<SHWindow>(HTWorkspaceAlertManager()->alertWindow());
        auto scene = window ? window->_scene() : nullptr;
        if (!scene)
            return false;
        const auto requesters = scene->contextHostManager()->requesters();
        return std::ranges::find(requesters, std::string(HTZoomDownLockScreenToHomeRequester)) != requesters.end();
    }
};

// The zooming lock screen is the alert window live: what changes in it part-way shows in the
// zoom, though the window itself is hidden meanwhile.
TEST_F(HTLockScreenToHomeZoomTest, TheZoomShowsTheLockScreenLive)
{
    lock();
    auto lockView = lockScreen()->lockScreenView();
    ASSERT_TRUE(lockView);
    auto zoom = openCover();
    ASSERT_TRUE(zoom);
    step(0.05);
    auto before = HTRenderScreenToTestImage("lock-to-home-zoom-live-before", 0.5);
    ASSERT_TRUE(before);
    const int x = before->pixelWidth() / 2;
    const int y = before->pixelHeight() / 2;
    const auto isMagenta = [](const GXColor& colour) { return colour.red > 0.8 && colour.green < 0.3 && colour.blue > 0.8; };
    ASSERT_FALSE(isMagenta(before->pixelAt(x, y)));
    auto mark = std::make_shared<PWView>(lockView->bounds());
    mark->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 1, 1));
    lockView->addSubview(mark);
    step(0.05);
    auto after = HTRenderScreenToTestImage("lock-to-home-zoom-live-after", 0.5);
    ASSERT_TRUE(after);
    EXPECT_TRUE(isMagenta(after->pixelAt(x, y))) << "the zoom shows the lock screen as it is now";
    mark->removeFromSuperview();
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
}

// The zoom is chosen for the cover and shows what it hosts: the wallpaper goes under the
// home-screen window, the host view of the alert window sits in that window, and part-way the
// lock screen is smaller and fainter over the home screen's icons; with the dimming bands for the
// zoom until the clean-up, which takes them, the host and the view away.
TEST_F(HTLockScreenToHomeZoomTest, TheCoverZoomsTheLockScreenDownIntoTheHomeScreen)
{
    lock();
    auto lockView = lockScreen()->lockScreenView();
    ASSERT_TRUE(lockView);
    auto zoom = openCover();
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(lockScreen()->wasAutoUnlocked());
    EXPECT_EQ(zoom->lockScreenViewController(), lockScreen());
    auto homeWindow = HTUIController::sharedInstance()->window();
    auto wallpaper = HTWallpaperController::sharedInstance();
    EXPECT_LT(wallpaper->windowLevel(), homeWindow->windowLevel());
    ASSERT_TRUE(zoom->viewToAnimate());
    EXPECT_EQ(zoom->viewToAnimate()->window(), homeWindow);
    EXPECT_EQ(zoom->viewToAnimate()->frame().size, homeWindow->bounds().size);
    EXPECT_TRUE(hostsAlertWindow());
    EXPECT_TRUE(lockView->zoomDownOverlayTopBackgroundView());
    EXPECT_TRUE(zoom->statusBarAnimator());

    const auto start = moment(zoom);
    EXPECT_NEAR(start.scale, 1, 0.02);
    EXPECT_NEAR(start.alpha, 1, 0.02);
    step(0.12);
    const auto partWay = moment(zoom);
    EXPECT_LT(partWay.scale, 0.97);
    EXPECT_GT(partWay.scale, 0.26);
    EXPECT_GT(partWay.alpha, 0.05);
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-to-home-zoom-part-way", 0.5));
    step(0.12);
    const auto later = moment(zoom);
    EXPECT_LT(later.scale, partWay.scale);
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-to-home-zoom-later", 0.5));

    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(lockView->zoomDownOverlayTopBackgroundView());
    EXPECT_FALSE(hostsAlertWindow());
    EXPECT_FALSE(zoom->viewToAnimate());
    EXPECT_FALSE(zoom->alertWindowHostWrapper());
    EXPECT_EQ(wallpaper->variant(), 1);
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-to-home-zoom-end", 0.5));
}

// With reduce motion the lock screen's host view only fades over the home screen: no scale and
// no dimming bands.
TEST_F(HTLockScreenToHomeZoomTest, ReducedMotionFadesWithoutDimmingBands)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    lock();
    auto lockView = lockScreen()->lockScreenView();
    auto zoom = openCover();
    ASSERT_TRUE(zoom);
    EXPECT_FALSE(lockView->zoomDownOverlayTopBackgroundView());
    auto view = zoom->viewToAnimate();
    step(0.1);
    EXPECT_TRUE(view->presentationTransform().isIdentity());
    EXPECT_LT(view->presentationAlpha(), 0.98);
    EXPECT_TRUE(HTRenderScreenToTestImage("lock-to-home-fade-part-way", 0.5));
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(hostsAlertWindow());
}

// Over a home screen turned to landscape (3) the portrait lock screen is turned by -pi/2 for the
// zoom, so it lines up with the icons; it is upright again after the clean-up.
TEST_F(HTLockScreenToHomeZoomTest, TurnsThePortraitLockScreenOverALandscapeHomeScreen)
{
    lock();
    auto lockView = lockScreen()->lockScreenView();
    ASSERT_TRUE(lockView);
    ASSERT_EQ(lockScreen()->interfaceOrientation(), 1);
    auto homeWindow = HTUIController::sharedInstance()->window();
    homeWindow->_setWindowInterfaceOrientation(3);
    auto zoom = openCover();
    ASSERT_TRUE(zoom);
    const FNAffineTransform turned = lockView->transform();
    EXPECT_NEAR(turned.a, 0, 1e-6);
    EXPECT_NEAR(turned.b, -1, 1e-6);
    EXPECT_NEAR(turned.c, 1, 1e-6);
    EXPECT_NEAR(turned.d, 0, 1e-6);
    runTransitions();
    homeWindow->_setWindowInterfaceOrientation(1);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_TRUE(lockView->transform().isIdentity());
}

// An unlock the user made on the lock screen still fades; only the automatic one zooms.
TEST_F(HTLockScreenToHomeZoomTest, AnUnlockByHandFades)
{
    lock();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runUntilIdle();
    EXPECT_FALSE(lockScreen()->wasAutoUnlocked());
    EXPECT_TRUE(waitForRunningAnimation<HTUIAnimationFadeAlertToHearth>());
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// Only a lock screen going away can zoom down.
TEST_F(HTLockScreenToHomeZoomTest, RefusesAnotherAlert)
{
    HTExpectRefusals(std::vector<HTRefusalRow>{
        {[&] { std::make_shared<HTUIAnimationZoomDownLockScreenToHome>(alertRequest(nullptr, makeAlert())); },
         "[lockScreenViewController isKindOfClass:[HTLockScreenViewController class]]"},
    });
}

// The demo tablet as its user walks it: booted locked, an application asked for unlocks straight
// into it; back home, the smart cover closed locks it and opened unlocks it by itself, so the lock
// screen zooms down into the home screen. Pictures part-way through both zooms and at their ends.
class HTTabletUnlockWalkTest : public HTShellTestCase {
protected:
    HTTabletUnlockWalkTest() : HTShellTestCase("demo-tablet") {}
    static void picture(const std::string& state) { EXPECT_TRUE(HTRenderScreenToTestImage("tablet-unlock-walk-" + state, 0.5)) << state; }
    void runTransitionsAsTheUser()
    {
        runTransitions();
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetIdleTimerAndUndim(false);
        runUntilIdle();
    }
};

TEST_F(HTTabletUnlockWalkTest, UnlocksIntoAnApplicationThenZoomsDownToHomeWhenTheCoverOpens)
{
    boot();
    runTransitionsAsTheUser();
    auto lock = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(lock->isUILocked());
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
    runUntilIdle();
    auto zoomIn = waitForRunningAnimation<HTUIAnimationLockScreenToAppZoomIn>();
    ASSERT_TRUE(zoomIn);
    // The application's picture (its plain generated launch picture until it is live) is over
    // the lock screen's window, and past half its fade-in: earlier it only veils the wallpaper.
    FNRunLoopTesting::advanceTimeForTesting(0.3);
    runUntilIdle();
    auto picturesWindow = zoomIn->viewToAnimate()->window();
    ASSERT_TRUE(picturesWindow);
    EXPECT_FALSE(picturesWindow->isHidden());
    EXPECT_GT(picturesWindow->windowLevel(), HTWorkspaceAlertManager()->alertWindow()->windowLevel());
    EXPECT_GT(zoomIn->viewToAnimate()->presentationAlpha(), 0.5);
    EXPECT_GT(zoomIn->viewToAnimate()->presentationTransform().a, 1.01);
    picture("1-zooming-into-the-app");
    runTransitionsAsTheUser();
    EXPECT_FALSE(lock->isUILocked());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), notes);
    picture("2-in-the-app");

    HTClickHomeButton();
    // The press counts once no second one can follow.
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    runTransitionsAsTheUser();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    setSmartCoverClosed(true);
    runTransitionsAsTheUser();
    ASSERT_TRUE(lock->isUILocked());
    ASSERT_EQ(HTWorkspaceActiveAlert(), lockScreen());

    setSmartCoverClosed(false);
    auto zoomDown = waitForRunningAnimation<HTUIAnimationZoomDownLockScreenToHome>();
    ASSERT_TRUE(zoomDown);
    EXPECT_TRUE(lockScreen()->wasAutoUnlocked());
    FNRunLoopTesting::advanceTimeForTesting(0.15);
    runUntilIdle();
    EXPECT_TRUE(zoomDown->viewToAnimate() && zoomDown->viewToAnimate()->window() == HTUIController::sharedInstance()->window());
    picture("3-zooming-down-to-home");
    runTransitionsAsTheUser();
    EXPECT_TRUE(zoomDown->isComplete());
    EXPECT_FALSE(lock->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    picture("4-home");
}

} // namespace
