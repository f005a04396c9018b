#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "gestures/HTChevronView.h"
#include "gestures/HTGrabberTongue.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "gestures/HTSystemGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWTouchInjector.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tongue's owner that says what the test asks and writes down what it hears.
class RecordingTongueDelegate : public HTGrabberTongueDelegate, public HTSystemGestureRecognizerDelegate {
public:
    bool grabberTongueOrPullEnabled(const std::shared_ptr<HTGrabberTongue>&) override { return enabled; }
    bool grabberTongueRequiredForWholeEdge(const std::shared_ptr<HTGrabberTongue>&) override { return wholeEdge; }
    bool grabberTongueRequiredOutsideGrabberFreeRegion(const std::shared_ptr<HTGrabberTongue>&) override { return outsideFree; }
    std::optional<double> grabberTongueCenterOnEdge(const std::shared_ptr<HTGrabberTongue>&) override { return center; }
    void grabberTongueBeganPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>&, double distance, double) override
    {
        note("began", distance);
    }
    void grabberTongueUpdatedPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>&, double distance, double) override
    {
        note("updated", distance);
    }
    void grabberTongueEndedPullingWithDistanceAndVelocity(const std::shared_ptr<HTGrabberTongue>&, double distance, double) override
    {
        note("ended", distance);
    }
    void grabberTongueWillPresent(const std::shared_ptr<HTGrabberTongue>&) override { calls.push_back("willPresent"); }
    // For a bare edge recognizer: the view locations are measured in.
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) override { return view; }

    void note(const char* call, double distance)
    {
        if (calls.empty() || calls.back() != call)
            calls.push_back(call);
        lastDistance = distance;
    }

    bool enabled = true;
    bool wholeEdge = false;
    bool outsideFree = false;
    std::optional<double> center = 512;
    std::vector<std::string> calls;
    double lastDistance = 0;
    std::shared_ptr<PWView> view;
};

// The unlocked demo tablet (1024 by 1366 points) with a tongue on the right-hand edge of the
// home screen's window, for side applications (type 8).
class HTGrabberTongueTest : public HTUnlockedShellTestCase {
protected:
    HTGrabberTongueTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        window = HTUIController::sharedInstance()->window();
        // The split screen's own side-edge tongue registers type 8 at boot; this one stands alone.
        auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
        auto gestures = layout ? layout->layoutGestureManager() : nullptr;
        if (auto own = gestures ? gestures->sideAppGrabberTongue()->edgePullGestureRecognizer() : nullptr)
            HTSystemGestureManager::mainDisplayManager()->removeGestureRecognizer(own);
        tongue = HTGrabberTongue::withDelegateEdgeType(delegate, PWRectEdgeRight, 8);
        tongue->installInViewWithColorStyle(window, 1);
        ASSERT_TRUE(HTSystemGestureManager::mainDisplayManager()->isTypeEnabled(8));
    }
    void TearDown() override
    {
        tongue->invalidate();
        HTUnlockedShellTestCase::TearDown();
    }
    // A finger from the right-hand edge at the height, moved left in five steps and lifted.
    void swipeAt(double y)
    {
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({1022, y});
        for (int move = 1; move <= 5; ++move)
            panel.moveTouchToPoint(finger, {1022.0 - 12 * move, y});
        panel.liftTouch(finger);
        runUntilIdle();
    }
    void settle()
    {
        advance(HTGrabberTongue::kPresentationDuration);
        runUntilIdle();
    }
    static bool holdsOrientation() { return HTOrientationLockManager::sharedInstance()->lockOverrideEnabled(); }

    std::shared_ptr<HTWindow> window;
    std::shared_ptr<RecordingTongueDelegate> delegate = std::make_shared<RecordingTongueDelegate>();
    std::shared_ptr<HTGrabberTongue> tongue;
};

// Near the middle of a bottom edge in a 768-point-wide view: 100 points either side by default.
TEST_F(HTGrabberTongueTest, ActiveZoneLiesAroundTheMiddleOfTheEdge)
{
    auto recognizer = std::make_shared<HTScreenEdgePanGestureRecognizer>();
    recognizer->setEdges(PWRectEdgeBottom);
    delegate->view = std::make_shared<PWView>(FNRect::make(0, 0, 768, 1366));
    window->addSubview(delegate->view);
    recognizer->setDelegate(delegate);
    window->addGestureRecognizer(recognizer);
    struct Case {
        double x;
        double width;
        bool within;
    };
    const Case cases[] = {{10, 0, false}, {300, 0, true}, {484, 0, true}, {485, 0, false}, {485, 101, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.x);
        recognizer->setGrabberActiveZoneWidth(test.width);
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({test.x, 1360});
        EXPECT_EQ(recognizer->isLocationWithinGrabberActiveZone(), test.within);
        panel.liftTouch(finger);
    }
    recognizer->setEdges(PWRectEdgeNone);
    EXPECT_TRUE(recognizer->isLocationWithinGrabberActiveZone()) << "no edge, no zone";
}

// With the tongue required on the whole edge, a first swipe only shows it, a swipe on the shown
// tongue pulls, and a swipe elsewhere on the edge hides it again.
TEST_F(HTGrabberTongueTest, RequiredTongueShowsThenPullsOrHides)
{
    delegate->wholeEdge = true;
    EXPECT_FALSE(tongue->dismissWithStyleAnimated(0, false)) << "nothing shows yet";
    swipeAt(400);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willPresent"}));
    EXPECT_TRUE(tongue->isTongueVisible());
    EXPECT_TRUE(holdsOrientation());
    settle();
    EXPECT_EQ(tongue->tongueContainer()->frame(), FNRect::make(1024 + 6 - 36, 512 - 31, 36, 62));
    HTRenderViewToTestImage(tongue->tongueContainer(), "grabber-tongue-dark", 4);
    HTRenderScreenToTestImage("grabber-tongue-on-the-edge", 0.5);

    delegate->calls.clear();
    swipeAt(512 + 30);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"began", "updated", "ended"}));
    EXPECT_NEAR(delegate->lastDistance, 2 + 60, 0.01) << "from the edge, growing away from it";

    delegate->calls.clear();
    swipeAt(412);
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_FALSE(tongue->isTongueVisible());
    settle();
    EXPECT_EQ(tongue->tongueContainer()->alpha(), 0);
    EXPECT_FALSE(holdsOrientation()) << "the hold ends with the dismissal";
}

// Required only outside the grabber-free zone: inside it a swipe pulls at once, outside it the
// swipe shows the tongue; with no requirement every swipe pulls.
TEST_F(HTGrabberTongueTest, GrabberFreeZonePullsDirectly)
{
    struct Case {
        const char* name;
        bool outsideFree;
        double y;
        std::vector<std::string> calls;
        bool visible;
    };
    const Case cases[] = {
        {"inside the free zone", true, 512 + 31, {"began", "updated", "ended"}, false},
        {"outside the free zone", true, 512 + 32, {"willPresent"}, true},
        {"no requirement", false, 100, {"began", "updated", "ended"}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        delegate->outsideFree = test.outsideFree;
        delegate->calls.clear();
        swipeAt(test.y);
        EXPECT_EQ(delegate->calls, test.calls);
        EXPECT_EQ(tongue->isTongueVisible(), test.visible);
        tongue->dismissWithStyleAnimated(1, false);
    }
}

// An untouched tongue slides back out after 2 s; dismissed earlier, the timer is gone with it.
TEST_F(HTGrabberTongueTest, UntouchedTongueSlidesOutAfterTwoSeconds)
{
    delegate->wholeEdge = true;
    swipeAt(400);
    settle();
    const FNRect shown = tongue->tongueContainer()->frame();
    advance(HTGrabberTongue::kAutoDismissDelay - HTGrabberTongue::kPresentationDuration - 0.1);
    runUntilIdle();
    EXPECT_TRUE(tongue->isTongueVisible());
    advance(0.2);
    runUntilIdle();
    EXPECT_FALSE(tongue->isTongueVisible());
    settle();
    EXPECT_EQ(tongue->tongueContainer()->frame().minX(), 1024 + 6) << "slid out past the edge";
    EXPECT_EQ(tongue->tongueContainer()->alpha(), 0);
    EXPECT_NE(tongue->tongueContainer()->frame(), shown);

    swipeAt(400);
    EXPECT_TRUE(tongue->dismissWithStyleAnimated(1, false));
    EXPECT_EQ(tongue->tongueContainer()->alpha(), 0) << "faded";
    swipeAt(400);
    settle();
    advance(1.0);
    runUntilIdle();
    EXPECT_TRUE(tongue->isTongueVisible()) << "a new showing gets the whole 2 s again";
}

// Programming errors: no delegate, a second installation, an edge that is not one edge.
TEST_F(HTGrabberTongueTest, RefusesProgrammingErrors)
{
    EXPECT_THROW(HTGrabberTongue::withDelegateEdgeType(nullptr, PWRectEdgeTop, 1), FNInternalInconsistencyException);
    EXPECT_THROW(tongue->installInViewWithColorStyle(window, 0), FNInternalInconsistencyException);
    auto corner = HTGrabberTongue::withDelegateEdgeType(delegate, PWRectEdgeTop | PWRectEdgeLeft, 11);
    EXPECT_THROW(corner->installInViewWithColorStyle(window, 0), FNInternalInconsistencyException);
    corner->invalidate();
    EXPECT_FALSE(corner->gestureRecognizerShouldBegin(corner->edgePullGestureRecognizer())) << "no delegate after invalidation";
}

} // namespace
