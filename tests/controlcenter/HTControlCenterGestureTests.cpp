#include "controlcenter/HTControlCenterContainerView.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterContentContainerView.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTSecureWindow.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "foundation/FNLog.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWBackdropView.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kMaps = "com.varnel.Maps";
constexpr double kHeight = 667;

// Writes down how each gesture was decided to end.
class HTControlCenterEndObserver : public HTControlCenterObserver {
public:
    void controlCenterWillFinishTransitionOpenWithDuration(bool open, double duration) override
    {
        outcome = open;
        this->duration = duration;
    }
    std::optional<bool> outcome;
    double duration = 0;
};

// The unlocked demo phone on its home screen, or with an application in front.
class HTControlCenterGestureTest : public HTUnlockedShellTestCase {
protected:
    static std::shared_ptr<HTControlCenterController> controls() { return HTControlCenterController::sharedInstance(); }
    static double open() { return controls()->viewController()->contentHeightForOrientation(1); }
    static double reveal() { return controls()->viewController()->revealPercentage(); }
    static std::shared_ptr<HTControlCenterSettings> settings()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->controlCenterSettings();
    }
    void settle()
    {
        for (int step = 0; step < 400 && (controls()->isTransitioning() || controls()->isAnimatingDynamically()); ++step) {
            advance(1.0 / 60);
            runUntilIdle();
        }
    }
    // A finger from just above the bottom edge up to the heights, a frame apart, then lifted.
    void swipe(double x, const std::vector<double>& heights, double frame = 1.0 / 60)
    {
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({x, kHeight - 2});
        runUntilIdle();
        for (double y : heights) {
            advance(frame);
            panel.moveTouchToPoint(finger, {x, y});
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
    }
    // The finger moved up through the heights from the first to the last, 20 points a frame.
    void dragUp(PWTouchInjector& panel, int finger, double from, double to)
    {
        for (double y = from; y >= to; y -= 20) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {187, y});
            runUntilIdle();
        }
    }
    void setRevealMode(const std::string& bundleIdentifier, int mode)
    {
        auto scene = app(bundleIdentifier)->mainScene();
        ASSERT_TRUE(scene);
        auto client = scene->clientSettings()->copy();
        client->setControlCenterRevealMode(mode);
        ASSERT_TRUE(SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(scene, client, nullptr));
        runUntilIdle();
    }
};

} // namespace

// How a drag ends, by where the panel is and how fast the finger goes: a quarter open or more
// opens, a quick flick up opens from anywhere, and downward the panel stays open only when fully
// out and slower than a panel height a second. Both ways of finishing come to rest.
TEST_F(HTControlCenterGestureTest, GestureEndDecidesByRevealAndVelocity)
{
    struct Case {
        double reveal;
        double velocityY; // points a second, down positive; in panel heights when `heights`
        bool heights;
        bool opens;
    };
    const Case cases[] = {
        {0.25, 0, false, true},    {0.24, 0, false, false},  {0.1, -300, false, true}, {0.1, -299, false, false},
        {1.0, 0.9, true, true},    {1.0, 1.0, true, false},  {1.2, 0.5, true, true},   {0.9, 0.1, true, false},
        {0.6, -50, false, true},
    };
    auto observer = std::make_shared<HTControlCenterEndObserver>();
    controls()->addObserver(observer);
    for (const bool newBounce : {true, false}) {
        settings()->setUseNewBounce(newBounce);
        for (const Case& test : cases) {
            SCOPED_TRACE(std::to_string(test.reveal) + " at " + std::to_string(test.velocityY) +
                         (newBounce ? " physics" : " value animation"));
            observer->outcome.reset();
            const double height = test.reveal <= 1 ? test.reveal * open() : open() + (test.reveal - 1) * open() * 2;
            const FNPoint at{187, kHeight - height};
            controls()->beginPresentationWithTouchLocation(at, nullptr);
            controls()->updateTransitionWithTouchLocationVelocity(at, {});
            EXPECT_NEAR(reveal(), test.reveal, 1e-9);
            const double velocity = test.heights ? test.velocityY * open() : test.velocityY;
            bool finished = false;
            controls()->endTransitionWithVelocityWasCancelledCompletion({0, velocity}, false,
                                                                        [&finished](bool done) { finished = done; });
            ASSERT_TRUE(observer->outcome);
            EXPECT_EQ(*observer->outcome, test.opens);
            EXPECT_DOUBLE_EQ(observer->duration, 0.2);
            settle();
            EXPECT_TRUE(finished);
            EXPECT_EQ(controls()->isPresented(), test.opens);
            EXPECT_EQ(controls()->isFullyRevealed(), test.opens);
            EXPECT_DOUBLE_EQ(reveal(), test.opens ? 1.0 : 0.0);
            EXPECT_FALSE(controls()->isAnimatingDynamically());
            controls()->dismissAnimated(false);
            runUntilIdle();
            ASSERT_FALSE(controls()->isVisible());
        }
    }
}

// Past the open height only half the finger's way counts, and the panel never shows more than
// one and a half of its height.
TEST_F(HTControlCenterGestureTest, RubberBandAboveOpen)
{
    controls()->beginPresentationWithTouchLocation({187, kHeight - open() - 100}, nullptr);
    EXPECT_NEAR(reveal() * open(), open() + 50, 1e-9);
    controls()->updateTransitionWithTouchLocationVelocity({187, -2000}, {});
    EXPECT_DOUBLE_EQ(reveal(), 1.5);
    controls()->updateTransitionWithTouchLocationVelocity({187, kHeight + 40}, {});
    EXPECT_DOUBLE_EQ(reveal(), 0);
}

// A finger from the bottom edge over an application pulls the panel up under it, stretches it
// past the open height, and on release the panel springs back to rest open; a tap above it then
// puts it away.
TEST_F(HTControlCenterGestureTest, FingerFromBottomEdgeOverAnAppOpensThePanel)
{
    launch(kMaps);
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({187, kHeight - 3});
    runUntilIdle();
    dragUp(panel, finger, kHeight - 20, kHeight - 200);
    ASSERT_TRUE(controls()->isPresented());
    EXPECT_TRUE(controls()->isTransitioning());
    EXPECT_NEAR(reveal(), 200 / open(), 1e-9);
    advance(0.25);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-drag-half", 2));

    // Up past the open height: the panel follows at half the finger's pace.
    const double top = kHeight - open() - 120;
    dragUp(panel, finger, kHeight - 220, top);
    panel.moveTouchToPoint(finger, {187, top});
    runUntilIdle();
    const double stretched = (open() + (kHeight - top - open()) * 0.5) / open();
    EXPECT_NEAR(reveal(), stretched, 1e-9);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-drag-stretched", 2));
    // Held still, then let go: it springs back down to open.
    for (int frame = 0; frame < 10; ++frame) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {187, top});
        runUntilIdle();
    }
    panel.liftTouch(finger);
    runUntilIdle();
    EXPECT_TRUE(controls()->isAnimatingDynamically());
    settle();
    EXPECT_TRUE(controls()->isFullyRevealed());
    EXPECT_DOUBLE_EQ(reveal(), 1.0);
    EXPECT_FALSE(controls()->isTransitioning());
    auto image = HTRenderScreenToTestImage("control-centre-drag-open", 2);
    ASSERT_TRUE(image);

    HTTapAndWaitAtPoint({187, 80});
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(controls()->isPresented());
    EXPECT_FALSE(controls()->isVisible());
}

// A second finger on the open panel while one drags it down is left out: the panel keeps following
// the first finger, the second one's lift changes nothing, and the first one's lift puts it away.
TEST_F(HTControlCenterGestureTest, ASecondFingerLeavesThePanelDragAlone)
{
    swipe(187, {kHeight - 100, kHeight - 300, kHeight - 500});
    settle();
    ASSERT_TRUE(controls()->isFullyRevealed());
    const double top = kHeight - open();
    PWTouchInjector panel;
    const int first = panel.touchDownAtPoint({187, top + 12});
    runUntilIdle();
    for (double y = top + 32; y <= top + 92; y += 20) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(first, {187, y});
        runUntilIdle();
    }
    ASSERT_TRUE(controls()->isTransitioning());
    const double before = reveal();
    EXPECT_LT(before, 1);
    const int second = panel.touchDownAtPoint({30, top + 12});
    runUntilIdle();
    for (double y = top + 112; y <= top + 152; y += 20) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(second, {30, top + 12 + (y - top - 92)});
        panel.moveTouchToPoint(first, {187, y});
        runUntilIdle();
    }
    EXPECT_NEAR(reveal(), before - 60 / open(), 1e-6) << "the panel follows the first finger alone";
    panel.liftTouch(second);
    runUntilIdle();
    EXPECT_TRUE(controls()->isTransitioning());
    EXPECT_NEAR(reveal(), before - 60 / open(), 1e-6);
    panel.liftTouch(first);
    runUntilIdle();
    settle();
    EXPECT_FALSE(controls()->isPresented());
}

// Places the panel reports that are no finite numbers are dropped where touches come in: a finger
// that goes down at one reveals nothing, and moves to them in the middle of a drag leave the
// reveal and the panel's frames where the last real place put them (NaN once reached the frames).
TEST_F(HTControlCenterGestureTest, PlacesThatAreNoNumbersMoveNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    launch(kMaps);
    FNLogCapture log;
    PWTouchInjector panel;
    const int lost = panel.touchDownAtPoint({nan, kHeight - 3});
    dragUp(panel, lost, kHeight - 20, kHeight - 200);
    panel.liftTouch(lost);
    runUntilIdle();
    EXPECT_FALSE(controls()->isPresented()) << "a finger that went down nowhere drags nothing";

    const int finger = panel.touchDownAtPoint({187, kHeight - 3});
    runUntilIdle();
    dragUp(panel, finger, kHeight - 20, kHeight - 200);
    ASSERT_TRUE(controls()->isPresented());
    const double before = reveal();
    const auto content = controls()->viewController()->contentView();
    const FNRect frame = content->frame();
    for (FNPoint bad : {FNPoint{nan, 300}, FNPoint{187, nan}, FNPoint{187, -inf}, FNPoint{inf, inf}}) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, bad);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(reveal(), before);
        EXPECT_EQ(content->frame(), frame);
    }
    EXPECT_GE(log.countContaining("Dropping a touch at"), 5u);
    panel.liftTouch(finger);
    runUntilIdle();
    settle();
    EXPECT_TRUE(controls()->isFullyRevealed());
    EXPECT_DOUBLE_EQ(reveal(), 1.0);
}

// An application asking for reveal mode 2 gets only the grabber from a first swipe, which goes
// away 2 s after the swipe ends; while it shows, a swipe far from the middle does not begin, and a
// home press is taken by it.
TEST_F(HTControlCenterGestureTest, RevealModeTwoShowsOnlyTheGrabber)
{
    launch(kMaps);
    setRevealMode(kMaps, 2);
    swipe(187, {650, 620, 590});
    EXPECT_TRUE(controls()->isGrabberVisible());
    EXPECT_FALSE(controls()->isPresented());
    advance(0.2);
    runUntilIdle();
    auto grabber = controls()->fullScreenGrabberContainer();
    ASSERT_TRUE(grabber && grabber->superview());
    EXPECT_DOUBLE_EQ(grabber->frame().minY(), kHeight - 36 + 6);
    EXPECT_DOUBLE_EQ(grabber->frame().size.width, 62);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-grabber-only", 2));

    swipe(20, {650, 620, 590});
    EXPECT_FALSE(controls()->isPresented()) << "outside the grabber's zone";
    EXPECT_TRUE(controls()->isGrabberVisible());

    advance(1.5);
    runUntilIdle();
    EXPECT_TRUE(controls()->isGrabberVisible());
    advance(0.6);
    runUntilIdle();
    EXPECT_FALSE(controls()->isGrabberVisible());
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(controls()->isVisible());
    EXPECT_FALSE(grabber->superview());

    // Up again; a home press puts it away and goes no further.
    swipe(187, {650, 620, 590});
    ASSERT_TRUE(controls()->isGrabberVisible());
    HTClickHomeButton();
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(controls()->isVisible());
    ASSERT_TRUE(HTWorkspaceFrontmostApplication());
    EXPECT_EQ(HTWorkspaceFrontmostApplication()->bundleIdentifier(), kMaps) << "the press went no further";

    // A second swipe on the shown grabber opens the panel.
    swipe(187, {650, 620, 590});
    ASSERT_TRUE(controls()->isGrabberVisible());
    swipe(187, {640, 560, 480, 400, 320}, 1.0 / 60);
    settle();
    EXPECT_TRUE(controls()->isFullyRevealed());
}

// With an ambiguous margin, movement in the first 0.2 s reveals nothing and a swipe that ends
// within the margin of the edge presents nothing; one that ends higher presents from there.
TEST_F(HTControlCenterGestureTest, RevealConfirmationWithAMargin)
{
    launch(kMaps);
    controls()->setAmbiguousActivationMarginForApp(100, app(kMaps));
    swipe(187, {650, 630, 600}, 0.05);
    EXPECT_FALSE(controls()->isVisible());
    EXPECT_FALSE(controls()->isPresented());
    settle();
    EXPECT_FALSE(controls()->isPresented());

    // Slow, well above the margin: after 0.2 s the panel comes and then finishes open.
    swipe(187, {650, 630, 600, 560, 520, 480, 440, 400, 360, 320}, 0.05);
    settle();
    EXPECT_TRUE(controls()->isFullyRevealed());
}

// While locked the lock screen's media controls and date fade with the reveal: 0.675 at 0.675.
TEST_F(HTControlCenterGestureTest, LockedRevealFadesTheLockScreen)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    runTransitions();
    auto lockScreen = HTTestLockScreenIfExists();
    ASSERT_TRUE(lockScreen);
    ASSERT_TRUE(lockScreen->isLockScreenVisible());
    auto view = lockScreen->lockScreenView();
    auto date = std::dynamic_pointer_cast<HTFLockScreenDateView>(view ? view->dateView() : nullptr);
    ASSERT_TRUE(date);
    // The time and date fade inside the date view, which itself stays as the lock screen set it.
    const auto faded = [&date](double alpha) {
        EXPECT_NEAR(date->dateAlphaPercentage(), alpha, 1e-6);
        EXPECT_NEAR(date->timeLabel()->alpha(), alpha * date->contentAlpha(), 1e-6);
        EXPECT_NEAR(date->dateLabel()->alpha(), date->isDateHidden() ? 0 : alpha * date->contentAlpha(), 1e-6);
        EXPECT_EQ(date->alpha(), 1);
    };
    controls()->beginPresentationWithTouchLocation({187, kHeight - 0.675 * open()}, nullptr);
    faded(0.675);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-locked-reveal-date", 2));
    if (view->mediaControlsContainerView()) {
        EXPECT_NEAR(view->mediaControlsContainerView()->alpha(), 0.675, 1e-6);
    }
    controls()->updateTransitionWithTouchLocationVelocity({187, kHeight - 0.4 * open()}, {});
    faded(1);
    controls()->updateTransitionWithTouchLocationVelocity({187, kHeight - open()}, {});
    faded(0);
}

// On the lock screen a finger pulls the panel open, which hides the lock screen's grabber; a tap
// above the panel puts it away and gives the lock screen its grabber back.
TEST_F(HTControlCenterGestureTest, LockScreenGetsItsGrabberBackWhenThePanelGoes)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
    runTransitions();
    HTClickHomeButton();
    advance(0.5);
    runTransitions();
    auto lockScreen = HTTestLockScreenIfExists();
    ASSERT_TRUE(lockScreen && lockScreen->lockScreenView());
    ASSERT_FALSE(lockScreen->lockScreenView()->isBottomGrabberHidden());
    swipe(187, {640, 560, 480, 400, 320, 240}, 1.0 / 60);
    settle();
    ASSERT_TRUE(controls()->isFullyRevealed());
    EXPECT_TRUE(lockScreen->lockScreenView()->isBottomGrabberHidden());
    HTTapAndWaitAtPoint({187, 80});
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(controls()->isVisible());
    EXPECT_FALSE(lockScreen->lockScreenView()->isBottomGrabberHidden());
}

// The grabber shown alone measures what lies below it by itself; once a second swipe brings the
// panel up under it, it stops and takes the panel backdrop's colours.
TEST_F(HTControlCenterGestureTest, TheGrabberTakesThePanelsColours)
{
    launch(kMaps);
    setRevealMode(kMaps, 2);
    swipe(187, {650, 620, 590});
    advance(0.2);
    runUntilIdle();
    ASSERT_TRUE(controls()->isGrabberVisible());
    auto grabberBackdrop = std::dynamic_pointer_cast<_PWBackdropView>(controls()->fullScreenGrabberContainer()->subviews().front());
    ASSERT_TRUE(grabberBackdrop);
    EXPECT_TRUE(grabberBackdrop->computesColorSettings());
    EXPECT_TRUE(grabberBackdrop->inputSettings()->colorSettings());

    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({187, kHeight - 2});
    runUntilIdle();
    for (double y : {640.0, 600.0, 560.0}) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {187, y});
        runUntilIdle();
    }
    ASSERT_TRUE(controls()->isPresented());
    const auto panelBackdrop = controls()->viewController()->containerView()->contentContainerView()->backdropView();
    ASSERT_TRUE(panelBackdrop->inputSettings()->colorSettings());
    EXPECT_FALSE(grabberBackdrop->computesColorSettings());
    EXPECT_EQ(grabberBackdrop->inputSettings()->colorSettings(), panelBackdrop->inputSettings()->colorSettings());
    EXPECT_FLOAT_EQ(controls()->backgroundBrightness(),
                    static_cast<float>(panelBackdrop->inputSettings()->colorSettings()->averageBrightness));
    panel.liftTouch(finger);
    runUntilIdle();
    settle();
}
