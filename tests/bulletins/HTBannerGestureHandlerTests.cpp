#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBannerDismissSystemGestureRecognizer.h"
#include "bulletins/HTBannerGestureHandler.h"
#include "bulletins/HTBannerPullDownGestureHandler.h"
#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNClock.h"
#include "foundation/FNObject.h"
#include "foundation/FNRunLoopTesting.h"
#include "support/HTTestBannerSource.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A content view taller than the banner's resting height, so the banner can be pulled down.
struct GestureTestContentView : PWView {
    GestureTestContentView() : PWView(FNRect{}) {}
    FNSize sizeThatFits(FNSize size) const override { return {size.width, 400}; }
};

// Writes down every displacement a handler sends.
struct GestureTestRecorder : HTBannerGestureHandlerDelegate {
    std::vector<double> displacements;
    void handlerPulledBannerByDisplacement(HTBannerGestureHandler&, double displacement) override
    {
        displacements.push_back(displacement);
    }
};

// A banner shown by the main-screen target on the virtual clock, and a pull-down handler over it.
class HTBannerGestureHandlerTest : public testing::Test {
protected:
    HTBannerGestureHandlerTest()
    {
        source_->makeView_ = [](const auto&) { return std::make_shared<GestureTestContentView>(); };
        banners_->registerSource(source_);
        source_->add("a")->showsWhileLocked_ = true;
        banners_->signalSource(source_);
        FNRunLoopTesting::runUntilIdleForTesting();
        FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kReplaceInterval);
        FNRunLoopTesting::advanceTimeForTesting(HTBannerController::kBannerAnimationDuration);
    }
    ~HTBannerGestureHandlerTest() override
    {
        handler_.reset();
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::resetForTesting();
    }

    std::shared_ptr<HTBannerGestureHandler> makeHandler()
    {
        handler_ = HTBannerGestureHandler::pullDownHandlerWithBannerControllerBannerViewController(
            banners_, banners_->bannerViewController());
        handler_->setDelegate(banners_);
        return handler_;
    }
    bool feed(int state, double displacement, double velocity, FNPoint location = {100, 200})
    {
        return handler_->handleGestureTypeStateLocationDisplacementVelocity(1, state, location, displacement, velocity);
    }
    std::shared_ptr<HTBannerContextView> chrome() const { return banners_->bannerViewController()->bannerContextView(); }
    double distance() const { return chrome()->maximumHeight() - chrome()->minimumHeight(); }
    bool windowBusyForPan() const
    {
        return HTBulletinWindowController::sharedInstance()->_isBusyForReason(HTBannerPullDownGestureHandler::kBusyReason);
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<HTBannerController> banners_ = HTBannerController::sharedInstance();
    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
    std::shared_ptr<HTBannerGestureHandler> handler_;
};

struct ReleaseCase {
    double displacement;
    double velocity;
    bool shows;
};

class HTBannerGestureReleaseTest : public HTBannerGestureHandlerTest, public testing::WithParamInterface<ReleaseCase> {};

} // namespace

// A release shows the banner fully pulled down when it moves down, or rests pulled down and
// moves up slower than 100 points a second; otherwise the banner goes off the top and is
// dismissed (reason 1). The window is busy for the pan until the release has come to rest.
TEST_P(HTBannerGestureReleaseTest, ShowsOrHidesOnRelease)
{
    const auto c = GetParam();
    ASSERT_TRUE(banners_->isShowingBanner());
    ASSERT_GT(distance(), 0);
    makeHandler();
    EXPECT_FALSE(feed(1, 0, 0));
    EXPECT_TRUE(windowBusyForPan());
    EXPECT_FALSE(feed(2, c.displacement, c.velocity));
    EXPECT_TRUE(feed(3, c.displacement, c.velocity));
    EXPECT_TRUE(std::static_pointer_cast<HTBannerPullDownGestureHandler>(handler_)->isAnimating());
    EXPECT_TRUE(windowBusyForPan());
    FNRunLoopTesting::advanceTimeForTesting(_PWDynamicValueAnimation::kMaximumDuration);
    EXPECT_FALSE(windowBusyForPan());
    if (c.shows) {
        ASSERT_TRUE(banners_->isShowingBanner());
        EXPECT_TRUE(chrome()->isPulledDown());
        EXPECT_DOUBLE_EQ(chrome()->frame().size.height, chrome()->maximumHeight());
        EXPECT_EQ(source_->events_, std::vector<std::string>{"view appeared"});
    } else {
        EXPECT_FALSE(banners_->isShowingBanner());
        EXPECT_EQ(source_->events_.back(), "view dismissed 1");
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, HTBannerGestureReleaseTest,
                         testing::Values(ReleaseCase{-20, 50, true}, ReleaseCase{30, -80, true},
                                         ReleaseCase{30, -120, false}, ReleaseCase{0, 0, false},
                                         ReleaseCase{-40, -10, false}), TSParamName());

// A gesture that begins on a fully pulled-down banner adds the pull-down distance to a downward
// displacement and passes an upward one as it is; its releases aim at 0 and at off the top less
// that distance.
TEST_F(HTBannerGestureHandlerTest, BeginningPulledDownShiftsTheDisplacements)
{
    banners_->bannerViewController()->setBannerPullDisplacement(distance());
    ASSERT_TRUE(chrome()->isPulledDown());
    auto recorder = std::make_shared<GestureTestRecorder>();
    makeHandler()->setDelegate(recorder);
    feed(1, 10, 0);
    feed(2, -10, 0);
    EXPECT_EQ(recorder->displacements, (std::vector<double>{10 + distance(), -10}));
    auto pullDown = std::static_pointer_cast<HTBannerPullDownGestureHandler>(handler_);
    EXPECT_DOUBLE_EQ(pullDown->_finalDisplacementForShow(true), 0);
    EXPECT_DOUBLE_EQ(pullDown->_finalDisplacementForShow(false), -chrome()->minimumHeight() - distance());
}

// Once a gesture has pulled the banner fully down, moving back up slides the whole banner up.
TEST_F(HTBannerGestureHandlerTest, AfterAFullPullMovingUpSlidesTheBanner)
{
    auto recorder = std::make_shared<GestureTestRecorder>();
    makeHandler();
    feed(1, 0, 0);
    feed(2, distance(), 0);
    handler_->setDelegate(recorder);
    feed(2, 20, 0);
    EXPECT_EQ(recorder->displacements, std::vector<double>{20 - distance()});
}

// A finger that reaches the top edge moving up ends the gesture at once with a release; other
// states are ignored.
TEST_F(HTBannerGestureHandlerTest, FinishesAtTheTopEdgeAndIgnoresOtherStates)
{
    makeHandler();
    EXPECT_FALSE(feed(1, 0, 0));
    EXPECT_FALSE(feed(5, 0, 0));
    EXPECT_FALSE(feed(2, -30, -10, {100, 1}));
    EXPECT_TRUE(feed(2, -40, -10, {100, 0.5}));
    FNRunLoopTesting::advanceTimeForTesting(_PWDynamicValueAnimation::kMaximumDuration);
    EXPECT_FALSE(banners_->isShowingBanner());
}

// A handler invalidated during its hide release stops it, frees the window and never dismisses.
TEST_F(HTBannerGestureHandlerTest, InvalidatedDuringReleaseNeverDismisses)
{
    makeHandler();
    feed(1, 0, 0);
    feed(3, -10, -300);
    handler_->invalidate();
    EXPECT_FALSE(windowBusyForPan());
    FNRunLoopTesting::advanceTimeForTesting(_PWDynamicValueAnimation::kMaximumDuration);
    EXPECT_TRUE(banners_->isShowingBanner());
}

namespace {

// Answers the dismiss swipe's questions: a banner of 80 points, measured in the window.
struct DismissTestDelegate : HTBannerDismissSystemGestureRecognizerDelegate {
    double bannerHeight() const override { return 80; }
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return nullptr;
    }
};

struct DismissSwipeCase {
    double y;
    bool fails;
};

class HTBannerDismissSwipeTest : public testing::TestWithParam<DismissSwipeCase> {
protected:
    ~HTBannerDismissSwipeTest() override { FNRunLoopTesting::resetForTesting(); }
    FNVirtualClockScope clock_;
};

} // namespace

// The dismiss swipe gives up once a finger moves further down than three banner heights. Under
// way by then, it is cancelled, so that its target hears it end and lets the banner go to rest.
TEST_P(HTBannerDismissSwipeTest, FailsBelowThreeBannerHeights)
{
    auto window = std::make_shared<PWWindow>();
    window->setFrame({{0, 0}, {320, 568}});
    auto recognizer = std::make_shared<HTBannerDismissSystemGestureRecognizer>();
    auto delegate = std::make_shared<DismissTestDelegate>();
    recognizer->setDelegate(delegate);
    auto heard = std::make_shared<std::vector<PWGestureRecognizerState>>();
    auto target = std::make_shared<FNObject>();
    recognizer->addTargetAction(target, [heard](const std::shared_ptr<PWGestureRecognizer>& seen) { heard->push_back(seen->state()); });
    auto touch = std::make_shared<PWTouch>(window, FNPoint{100, 100}, 0);
    recognizer->_prepareForNewTouch();
    recognizer->_deliverTouches(PWTouchPhase::Began, {touch}, nullptr);
    touch->_setPhaseLocationTimestamp(PWTouchPhase::Moved, {100, GetParam().y}, 0.1);
    recognizer->_deliverTouches(PWTouchPhase::Moved, {touch}, nullptr);
    const bool gaveUp = !heard->empty() && heard->back() == PWGestureRecognizerState::Cancelled;
    EXPECT_EQ(gaveUp, GetParam().fails) << GetParam().y;
}

INSTANTIATE_TEST_SUITE_P(Heights, HTBannerDismissSwipeTest,
                         testing::Values(DismissSwipeCase{200, false}, DismissSwipeCase{240, false},
                                         DismissSwipeCase{240.5, true}, DismissSwipeCase{400, true}), TSParamName());
