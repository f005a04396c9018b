#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/icons/HTIconProgressView.h"
#include "homescreen/icons/_HTIconProgressPausedTransition.h"
#include "homescreen/icons/_HTIconProgressStateTransition.h"

#include "homescreen/HTIconImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kNone = HTIconProgressView::kStateNone;
constexpr int kWaiting = HTIconProgressView::kStateWaiting;
constexpr int kLoading = HTIconProgressView::kStateLoading;
const GXColor kVeil{0, 0, 0, 0.7};
const GXColor kLight{1, 1, 1, 0.2};

// Counts the progress view's requests to be removed.
class HTRemovalRecorder : public HTIconProgressViewDelegate {
public:
    void progressViewCanBeRemoved(HTIconProgressView&) override { ++requests; }
    int requests = 0;
};

// A 60-point progress view on the virtual clock.
class HTIconProgressViewTest : public testing::Test {
protected:
    HTIconProgressViewTest() { view_->setDelegate(recorder_); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    // Shows loading at the fraction, with every transition run to its end.
    void showLoading(float fraction)
    {
        view_->setStatePausedFractionLoadedAnimated(kLoading, false, fraction, false);
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTIconProgressView> view_ = std::make_shared<HTIconProgressView>(FNRect::make(0, 0, 60, 60));
    std::shared_ptr<HTRemovalRecorder> recorder_ = std::make_shared<HTRemovalRecorder>();
};

// A first state of loading fades the veil in (none to waiting) before the ring grows in.
TEST_F(HTIconProgressViewTest, FirstLoadingFadesVeilInBeforeRing)
{
    view_->setStatePausedFractionLoadedAnimated(kLoading, false, 0, true);
    EXPECT_TRUE(view_->isAnimatingForTesting());
    advance(0.25);
    EXPECT_EQ(view_->displayedState(), kWaiting);
    EXPECT_GT(view_->backgroundAlpha(), 0.0f);
    EXPECT_LT(view_->backgroundAlpha(), 1.0f);
    EXPECT_EQ(view_->circleRadiusFraction(), 0.0f);

    advance(0.3);
    EXPECT_EQ(view_->displayedState(), kLoading);
    EXPECT_EQ(view_->backgroundAlpha(), 1.0f);
    EXPECT_LT(view_->circleRadiusFraction(), 1.0f);

    advance(0.5);
    EXPECT_EQ(view_->circleRadiusFraction(), 1.0f);
    EXPECT_FALSE(view_->isAnimatingForTesting());
}

// Going from loading to none at 40 % first fills the pie at 0.3 a second, then opens the closing
// circle, and only then asks to be removed.
TEST_F(HTIconProgressViewTest, LoadingToNoneFillsPieFirst)
{
    showLoading(0.4f);
    view_->setStatePausedFractionLoadedAnimated(kNone, false, 0.4f, true);
    advance(1.0);
    EXPECT_EQ(view_->displayedState(), kLoading);
    EXPECT_NEAR(view_->displayedFraction(), 0.7f, 0.02f);
    EXPECT_EQ(view_->circleRadiusFraction(), 1.0f);

    advance(1.1);
    EXPECT_EQ(view_->displayedState(), kNone);
    EXPECT_GT(view_->circleRadiusFraction(), 1.0f);
    EXPECT_EQ(recorder_->requests, 0);

    advance(1.0);
    EXPECT_EQ(view_->foregroundAlpha(), 0.0f);
    EXPECT_EQ(recorder_->requests, 1);
    EXPECT_FALSE(view_->isAnimatingForTesting());
}

// An animated fraction below the displayed one is ignored; the same without animation shows at once.
TEST_F(HTIconProgressViewTest, PieNeverRunsBackwardsInAnAnimation)
{
    showLoading(0.6f);
    view_->setStatePausedFractionLoadedAnimated(kLoading, false, 0.3f, true);
    EXPECT_FALSE(view_->isAnimatingForTesting());
    EXPECT_FLOAT_EQ(view_->displayedFraction(), 0.6f);
    view_->setStatePausedFractionLoadedAnimated(kLoading, false, 0.3f, false);
    EXPECT_FLOAT_EQ(view_->displayedFraction(), 0.3f);
}

// Pausing in a fraction animation stops the pie; the disc grows over 0.5 s, and unpausing midway
// reverses it from the size it reached.
TEST_F(HTIconProgressViewTest, PauseStopsPieAndReversesMidway)
{
    showLoading(0.1f);
    view_->setStatePausedFractionLoadedAnimated(kLoading, false, 0.9f, true);
    advance(0.5);
    const float stopped = view_->displayedFraction();
    EXPECT_GT(stopped, 0.1f);

    view_->setStatePausedFractionLoadedAnimated(kLoading, true, 0.9f, true);
    EXPECT_EQ(view_->activeFractionTransition(), nullptr);
    advance(0.25);
    EXPECT_FLOAT_EQ(view_->displayedFraction(), stopped);
    const float midway = view_->pauseRadiusFraction();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);

    view_->setStatePausedFractionLoadedAnimated(kLoading, false, 0.9f, true);
    advance(1.0 / 30);
    EXPECT_NEAR(view_->pauseRadiusFraction(), midway, 0.15f);
    EXPECT_LT(view_->pauseRadiusFraction(), midway);
    advance(0.6);
    EXPECT_EQ(view_->pauseRadiusFraction(), 0.0f);
    EXPECT_FALSE(view_->displayingPaused());
}

// Turning animation off midway puts the view at its end state; with the model at none it asks to
// be removed.
TEST_F(HTIconProgressViewTest, CanAnimateOffJumpsToEnd)
{
    view_->setStatePausedFractionLoadedAnimated(kLoading, true, 0.5f, true);
    advance(0.1);
    view_->setCanAnimate(false);
    EXPECT_FALSE(view_->isAnimatingForTesting());
    EXPECT_EQ(view_->displayedState(), kLoading);
    EXPECT_TRUE(view_->displayingPaused());
    EXPECT_EQ(view_->pauseRadiusFraction(), 1.0f);

    view_->setCanAnimate(true);
    view_->setStatePausedFractionLoadedAnimated(kNone, false, 0.5f, true);
    advance(0.1);
    view_->setCanAnimate(false);
    EXPECT_EQ(view_->displayedState(), kNone);
    EXPECT_EQ(recorder_->requests, 1);
}

// A veil of zero draws nothing, whatever the other values.
TEST_F(HTIconProgressViewTest, NoVeilDrawsNothing)
{
    view_->setPauseRadiusFraction(1);
    view_->setCircleRadiusFraction(1);
    view_->setNeedsDisplay();
    auto image = renderedForInspection(view_, "progress-no-veil");
    for (FNPoint point : {FNPoint{30, 30}, FNPoint{30, 14}, FNPoint{2, 2}})
        expectPixel(*image, point, {0, 0, 0, 0});
}

// The pie covers its fraction clockwise from twelve o'clock in a light tint; the rest of the icon
// is under the dark veil.
TEST_F(HTIconProgressViewTest, PieCoversTheFractionClockwise)
{
    showLoading(0.25f);
    auto image = renderedForInspection(view_, "progress-pie-quarter");
    expectPixel(*image, {2, 2}, kVeil);
    expectPixel(*image, {30 + 8, 30 - 8}, kLight);  // inside the first quarter
    expectPixel(*image, {30 + 8, 30 + 8}, kVeil);   // second quarter, not loaded yet
    expectPixel(*image, {30 - 8, 30 + 8}, kVeil);
    expectPixel(*image, {30 - 8, 30 - 8}, kVeil);
    expectPixel(*image, {30, 30 - 18}, kLight);     // on the ring

    showLoading(0.75f);
    image = renderedForInspection(view_, "progress-pie-three-quarters");
    expectPixel(*image, {30 + 8, 30 + 8}, kLight);
    expectPixel(*image, {30 - 8, 30 + 8}, kLight);
    expectPixel(*image, {30 - 8, 30 - 8}, kVeil);
}

// While paused, the pause symbol's two light bars sit on a dark disc over the pie.
TEST_F(HTIconProgressViewTest, PauseSymbolIsDrawn)
{
    view_->setStatePausedFractionLoadedAnimated(kLoading, true, 1.0f, false);
    auto image = renderedForInspection(view_, "progress-paused");
    expectPixel(*image, {30 - 3.5, 30}, kLight); // left bar
    expectPixel(*image, {30 + 3.5, 30}, kLight); // right bar
    expectPixel(*image, {30, 30}, kVeil);        // the gap between them
    expectPixel(*image, {30, 30 - 11}, kVeil);   // the disc over the full pie
    expectPixel(*image, {30 + 8, 30 - 15}, kLight);
}

// The closing circle widens inside the icon shape only: the corners outside it stay clear.
TEST_F(HTIconProgressViewTest, ClosingCircleStaysInsideTheIconShape)
{
    view_->setOverlayImage(HTIconImageView::_iconBasicOverlayImage(2));
    showLoading(1.0f);
    view_->setStatePausedFractionLoadedAnimated(kNone, false, 1.0f, true);
    advance(0.2);
    ASSERT_GT(view_->circleRadiusFraction(), 1.0f);
    const float light = 0.2f * view_->foregroundAlpha();
    auto image = renderedForInspection(view_, "progress-closing-circle");
    expectPixel(*image, {30, 30}, {1, 1, 1, light});
    expectPixel(*image, {0.5, 0.5}, {0, 0, 0, 0});
    expectPixel(*image, {59.5, 59.5}, {0, 0, 0, 0});
}

// The pies are drawn once per whole percent.
TEST_F(HTIconProgressViewTest, PieImagesAreSharedPerPercent)
{
    EXPECT_EQ(HTIconProgressView::_pieImageAtFraction(0.421f), HTIconProgressView::_pieImageAtFraction(0.419f));
    EXPECT_NE(HTIconProgressView::_pieImageAtFraction(0.42f), HTIconProgressView::_pieImageAtFraction(0.43f));
}

// Each pair of states has its transition; equal states have none.
TEST(HTIconProgressStateTransitionTest, TransitionClassPerPair)
{
    EXPECT_EQ(_HTIconProgressStateTransition::newTransitionFromStateToState(kWaiting, kWaiting), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<_HTIconProgressNoneWaitingStateTransition>(
                  _HTIconProgressStateTransition::newTransitionFromStateToState(kWaiting, kNone)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<_HTIconProgressWaitingLoadingStateTransition>(
                  _HTIconProgressStateTransition::newTransitionFromStateToState(kLoading, kWaiting)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<_HTIconProgressLoadingNoneStateTransition>(
                  _HTIconProgressStateTransition::newTransitionFromStateToState(kNone, kLoading)),
              nullptr);
}

} // namespace
