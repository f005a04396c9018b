#include "toolkit/PWScreenEdgePanGestureRecognizer.h"

#include "foundation/FNClassRegistry.h"
#include "foundation/FNClock.h"
#include "toolkit/PWPreviewInteractionForceLevelClassifier.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using State = PWGestureRecognizerState;

// The edge recognizer turned as a subclass says.
class TurnedEdgeRecognizer : public PWScreenEdgePanGestureRecognizer {
public:
    using PWScreenEdgePanGestureRecognizer::PWScreenEdgePanGestureRecognizer;
    int _touchInterfaceOrientation() const override { return orientation; }
    int orientation = 1;
};

// A shown window filling the main screen, an edge recognizer on it, fingers on the virtual clock.
class PWScreenEdgePanGestureRecognizerTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen_ = PWScreen::mainScreen()->bounds().size;
        window_->setFrame(FNRect::make(0, 0, screen_.width, screen_.height));
        window_->setHidden(false);
        window_->addGestureRecognizer(recognizer_);
        recognizer_->addTargetAction(recognizer_, [this](const std::shared_ptr<PWGestureRecognizer>& changed) {
            states_.push_back(changed->state());
        });
    }
    // One finger down at the point and moved by the step five times; the recognizer's last state.
    State swipe(FNPoint from, FNPoint step)
    {
        const int finger = panel_.touchDownAtPoint(from);
        for (int move = 1; move <= 5; ++move)
            panel_.moveTouchToPoint(finger, {from.x + step.x * move, from.y + step.y * move});
        const State last = recognizer_->state();
        panel_.liftTouch(finger);
        return last;
    }

    FNVirtualClockScope clock_;
    FNSize screen_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<TurnedEdgeRecognizer> recognizer_ = std::make_shared<TurnedEdgeRecognizer>();
    std::vector<State> states_;
    PWTouchInjector panel_;
};

// A pan begins only from within the edge region of one of its edges, the edges measured in the
// interface's turned space.
TEST_F(PWScreenEdgePanGestureRecognizerTest, BeginsOnlyFromItsEdges)
{
    const double w = screen_.width, h = screen_.height;
    struct Case {
        const char* name;
        unsigned edges;
        int orientation;
        FNPoint from;
        FNPoint step;
        State last;
    };
    const Case cases[] = {
        {"bottom edge, up", PWRectEdgeBottom, 1, {w / 2, h - 5}, {0, -10}, State::Changed},
        {"bottom edge, 22 points in", PWRectEdgeBottom, 1, {w / 2, h - 22}, {0, -10}, State::Changed},
        {"bottom edge, 30 points in", PWRectEdgeBottom, 1, {w / 2, h - 30}, {0, -10}, State::Failed},
        {"top edge", PWRectEdgeTop, 1, {w / 2, 3}, {0, 10}, State::Changed},
        {"top edge from the bottom", PWRectEdgeTop, 1, {w / 2, h - 3}, {0, -10}, State::Failed},
        {"left or right, from the right", PWRectEdgeLeft | PWRectEdgeRight, 1, {w - 2, h / 2}, {-10, 0}, State::Changed},
        // Turned to landscape, the interface's bottom is the panel's right-hand or left-hand side.
        {"landscape bottom, portrait bottom", PWRectEdgeBottom, 3, {w / 2, h - 5}, {0, -10}, State::Failed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        recognizer_->setEdges(test.edges);
        recognizer_->orientation = test.orientation;
        EXPECT_EQ(swipe(test.from, test.step), test.last);
    }
    recognizer_->setEdges(PWRectEdgeBottom);
    recognizer_->orientation = 3;
    const unsigned landscapeBottom = recognizer_->_edgesForPoint({5, h / 2}) | recognizer_->_edgesForPoint({w - 5, h / 2});
    EXPECT_TRUE(landscapeBottom & PWRectEdgeBottom) << "one of the panel's long sides is the turned bottom";
}

// The force-press variant stays possible however far the finger moves and begins when it presses
// firmly within the region; it then follows the finger and ends when it lifts.
TEST_F(PWScreenEdgePanGestureRecognizerTest, ForcePressBeginsOnAFirmPressWithinTheRegion)
{
    auto forced = std::make_shared<PWScreenEdgePanGestureRecognizer>(PWScreenEdgePanGestureRecognizer::kTypeForcePress);
    auto classifier = FNInstantiateClassNamed<PWPreviewInteractionForceLevelClassifier>("PWPreviewInteractionForceLevelClassifier");
    ASSERT_TRUE(classifier);
    forced->_setForceLevelClassifier(classifier);
    forced->setEdges(PWRectEdgeLeft);
    forced->_setEdgeRegionSize(100);
    forced->setHysteresis(0);
    window_->addGestureRecognizer(forced);
    recognizer_->setEdges(PWRectEdgeNone);
    struct Case {
        const char* name;
        double x;
        double force;
        State after;
    };
    const double max = PWTouch::maximumPossibleForce();
    const Case cases[] = {
        {"light", 50, max * 0.3, State::Possible},
        {"firm", 50, max * 0.5, State::Began},
        {"deep", 50, max, State::Began},
        {"firm outside", 150, max, State::Failed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const int finger = panel_.touchDownAtPoint({test.x, 300});
        panel_.moveTouchToPoint(finger, {test.x + 20, 300});
        EXPECT_EQ(forced->state(), test.x < 100 ? State::Possible : State::Failed) << "motion alone begins nothing";
        panel_.pressTouchWithForce(finger, test.force);
        EXPECT_EQ(forced->state(), test.after);
        if (test.after == State::Began) {
            panel_.moveTouchToPoint(finger, {test.x + 60, 300});
            EXPECT_EQ(forced->state(), State::Changed);
        }
        panel_.liftTouch(finger);
        EXPECT_EQ(forced->state(), State::Possible) << "reset for the next press";
    }
}

// The classifier's levels, and the filtering of fingers a system gesture took from the views.
TEST(PWPreviewInteractionForceLevelClassifierTest, SortsForcesIntoLevels)
{
    PWPreviewInteractionForceLevelClassifier classifier;
    PWTouch touch(nullptr, {0, 0}, 0);
    const double max = PWTouch::maximumPossibleForce();
    const std::vector<std::pair<double, int>> table = {{0, 0}, {max * 0.49, 0}, {max * 0.5, 1}, {max * 0.89, 1}, {max * 0.9, 2}, {max * 2, 2}};
    for (const auto& [force, level] : table) {
        touch._setForce(force);
        EXPECT_EQ(classifier.forceLevelForTouch(touch), level) << force;
    }
    touch._setCancelledForView();
    EXPECT_EQ(classifier.forceLevelForTouch(touch), 0) << "taken by a system gesture";
    classifier.setRespectsSystemGestureTouchFiltering(false);
    EXPECT_EQ(classifier.forceLevelForTouch(touch), 2);
}

} // namespace
