#include "toolkit/PWView.h"

#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a view shows part-way through its animations, on the virtual clock.
class PWViewPresentationTest : public testing::Test {
protected:
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    FNVirtualClockScope clock_;
    std::shared_ptr<PWView> view_ = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
};

} // namespace

// Each curve paces centre, bounds, transform and alpha alike: through the delay the start shows,
// then start + (end - start) × curve(fraction of the duration), then the end. The curve values are
// those of the cubic curves (0.42, 0, 0.58, 1), (0.42, 0, 1, 1), (0, 0, 0.58, 1) and the line.
TEST_F(PWViewPresentationTest, CurvesPaceEveryPropertyAfterTheDelay)
{
    struct Row {
        unsigned option;
        double paced[3]; // at 0.25, 0.5 and 0.75 of the duration
    };
    const Row rows[] = {
        {PWViewAnimationOptionCurveEaseInOut, {0.129162, 0.5, 0.870838}},
        {PWViewAnimationOptionCurveEaseIn, {0.093465, 0.315357, 0.621862}},
        {PWViewAnimationOptionCurveEaseOut, {0.378138, 0.684643, 0.906535}},
        {PWViewAnimationOptionCurveLinear, {0.25, 0.5, 0.75}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        auto view = std::make_shared<PWView>(FNRect::make(0, 0, 100, 100));
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            0.4, 0.1, row.option,
            [&] {
                view->setAlpha(0);
                view->setCenter({150, 250});
                view->setBounds(FNRect::make(0, 0, 200, 60));
                view->setTransform(FNAffineTransform::scale(3, 3));
            },
            nullptr);
        EXPECT_DOUBLE_EQ(view->alpha(), 0);
        advance(0.05);
        EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);
        EXPECT_EQ(view->presentationFrame(), FNRect::make(0, 0, 100, 100));
        advance(0.05);
        double now = 0.1;
        for (int i = 0; i < 3; ++i) {
            const double at = 0.1 + 0.4 * 0.25 * (i + 1);
            advance(at - now);
            now = at;
            const double p = row.paced[i];
            EXPECT_NEAR(view->presentationAlpha(), 1 - p, 1e-5);
            EXPECT_NEAR(view->presentationCenter().x, 50 + 100 * p, 1e-3);
            EXPECT_NEAR(view->presentationCenter().y, 50 + 200 * p, 1e-3);
            EXPECT_NEAR(view->presentationBounds().size.width, 100 + 100 * p, 1e-3);
            EXPECT_NEAR(view->presentationBounds().size.height, 100 - 40 * p, 1e-3);
            EXPECT_NEAR(view->presentationTransform().a, 1 + 2 * p, 1e-5);
            const double width = (100 + 100 * p) * (1 + 2 * p);
            EXPECT_NEAR(view->presentationFrame().size.width, width, 1e-2);
            EXPECT_NEAR(view->presentationFrame().origin.x, 50 + 100 * p - width / 2, 1e-2);
        }
        advance(0.11);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
        EXPECT_EQ(view->presentationFrame(), view->frame());
        EXPECT_TRUE(view->layer()->animationKeys().empty());
    }
}

// A new animation of a property starts where the running one had got to; a change made without
// animation shows at once and ends the running one; removing the view's animations shows the model.
TEST_F(PWViewPresentationTest, InterruptionsStartFromWhatIsShown)
{
    const auto linear = PWViewAnimationOptionCurveLinear;
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(0.4, 0, linear, [&] { view_->setCenter({150, 50}); }, nullptr);
    advance(0.2);
    EXPECT_NEAR(view_->presentationCenter().x, 100, 1e-9);
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(0.4, 0, linear, [&] { view_->setCenter({0, 50}); }, nullptr);
    EXPECT_NEAR(view_->presentationCenter().x, 100, 1e-9);
    advance(0.2);
    EXPECT_NEAR(view_->presentationCenter().x, 50, 1e-9);

    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, linear, [&] { view_->setAlpha(0); }, nullptr);
    advance(0.5);
    EXPECT_NEAR(view_->presentationAlpha(), 0.5, 1e-9);
    EXPECT_TRUE(view_->layer()->hasActionAnimationForKeyPath(kLYLayerOpacityKeyPath));
    view_->setAlpha(0.25);
    EXPECT_DOUBLE_EQ(view_->presentationAlpha(), 0.25);
    EXPECT_FALSE(view_->layer()->hasActionAnimationForKeyPath(kLYLayerOpacityKeyPath));

    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, linear, [&] { view_->setCenter({100, 50}); }, nullptr);
    advance(0.5);
    EXPECT_NEAR(view_->presentationCenter().x, 50, 1e-9);
    view_->removeAllAnimations();
    EXPECT_EQ(view_->presentationCenter(), (FNPoint{100, 50}));

    // Without animation nothing moves part-way, inside a block or not.
    PWView::animateWithDurationAnimations(1, [&] {
        PWView::performWithoutAnimation([&] { view_->setAlpha(1); });
        auto made = std::make_shared<PWView>(FNRect::make(10, 10, 20, 20));
        EXPECT_EQ(made->presentationFrame(), FNRect::make(10, 10, 20, 20));
    });
    EXPECT_DOUBLE_EQ(view_->presentationAlpha(), 1);
}

// A frozen superlayer (speed 0, as a stepper holds it) shows its subviews' animations at its
// time offset, whatever the clock does.
TEST_F(PWViewPresentationTest, FrozenTimeHoldsTheSubviewsPartWay)
{
    auto parent = std::make_shared<PWView>(FNRect::make(0, 0, 300, 300));
    parent->addSubview(view_);
    parent->layer()->setSpeed(0);
    parent->layer()->setTimeOffset(0);
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(0.5, 0, PWViewAnimationOptionCurveLinear,
                                                                [&] { view_->setAlpha(0); }, nullptr);
    advance(2);
    EXPECT_DOUBLE_EQ(view_->presentationAlpha(), 1);
    parent->layer()->setTimeOffset(0.125);
    EXPECT_NEAR(view_->presentationAlpha(), 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(view_->alpha(), 0);
}

// A picture taken part-way shows the in-between state: a white square fading in over black is
// grey half-way, and sits half-way along its path.
TEST_F(PWViewPresentationTest, RenderingShowsTheInBetweenState)
{
    auto root = std::make_shared<PWView>(FNRect::make(0, 0, 40, 20));
    root->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
    auto square = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    square->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    square->setAlpha(0);
    root->addSubview(square);
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(1, 0, PWViewAnimationOptionCurveLinear, [&] {
        square->setAlpha(1);
        square->setCenter({35, 5});
    }, nullptr);
    advance(0.5);
    auto image = PWViewRenderImage(root, 1);
    ASSERT_TRUE(image);
    const GXColor middle = image->pixelAt(20, 5);
    EXPECT_NEAR(middle.red, 0.5, 0.02);
    EXPECT_NEAR(image->pixelAt(5, 5).red, 0, 0.01);
    EXPECT_NEAR(image->pixelAt(35, 5).red, 0, 0.01);
    advance(0.6);
    image = PWViewRenderImage(root, 1);
    EXPECT_NEAR(image->pixelAt(35, 5).red, 1, 0.01);
    EXPECT_NEAR(image->pixelAt(20, 5).red, 0, 0.01);
}

// A view's layer shadow shows in its picture, in the layer's outline and at its shown opacity.
TEST_F(PWViewPresentationTest, LayerShadowsAreDrawn)
{
    auto root = std::make_shared<PWView>(FNRect::make(0, 0, 40, 40));
    root->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    auto card = std::make_shared<PWView>(FNRect::make(10, 10, 20, 20));
    root->addSubview(card);
    card->layer()->setShadowColor(GXColor{0, 0, 0, 1});
    card->layer()->setShadowRadius(0);
    card->layer()->setShadowPath(LYLayer::ShadowPath{FNRect::make(-2, -2, 24, 24), 0});
    card->layer()->setShadowOpacity(0.5);
    auto image = PWViewRenderImage(root, 1);
    EXPECT_NEAR(image->pixelAt(9, 20).red, 0.5, 0.02);
    EXPECT_NEAR(image->pixelAt(7, 20).red, 1, 0.01);
    card->layer()->setShadowOpacity(0);
    EXPECT_NEAR(PWViewRenderImage(root, 1)->pixelAt(9, 20).red, 1, 0.01);
}

// A layer's sublayer transform scales what is inside it about its anchor point, not its own
// background: at half size about the centre a full-size child covers the middle quarter; about
// the top left corner it covers the top left quarter.
TEST_F(PWViewPresentationTest, SublayerTransformScalesTheChildrenAboutTheAnchor)
{
    struct Case {
        FNPoint anchor;
        FNPoint inside;
        FNPoint outside;
    };
    const Case cases[] = {{{0.5, 0.5}, {20, 20}, {5, 5}}, {{0, 0}, {5, 5}, {30, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << ", " << c.anchor.y);
        auto root = std::make_shared<PWView>(FNRect::make(0, 0, 40, 40));
        auto container = std::make_shared<PWView>(FNRect::make(0, 0, 40, 40));
        container->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
        container->layer()->setAnchorPoint(c.anchor);
        container->setFrame(FNRect::make(0, 0, 40, 40));
        root->addSubview(container);
        auto child = std::make_shared<PWView>(FNRect::make(0, 0, 40, 40));
        child->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
        container->addSubview(child);
        container->layer()->setSublayerTransform(LYTransform3D::scale(0.5, 0.5));
        auto image = PWViewRenderImage(root, 1);
        EXPECT_NEAR(image->pixelAt(int(c.inside.x), int(c.inside.y)).red, 1, 0.01);
        EXPECT_NEAR(image->pixelAt(int(c.outside.x), int(c.outside.y)).blue, 1, 0.01);
        EXPECT_NEAR(image->pixelAt(int(c.outside.x), int(c.outside.y)).red, 0, 0.01);
        // The child's frame is its own; what it shows, where a finger finds it and where its
        // points lie on screen follow the sublayer transform.
        EXPECT_EQ(FNRect::make(0, 0, 40, 40), child->frame());
        EXPECT_EQ(root->hitTestWithEvent(c.inside, nullptr), child);
        EXPECT_EQ(root->hitTestWithEvent(c.outside, nullptr), container);
        const FNPoint corner = child->convertPointToView({40, 40}, root.get());
        EXPECT_NEAR(corner.x, c.anchor.x * 20 + 20, 1e-9);
        EXPECT_NEAR(corner.y, c.anchor.y * 20 + 20, 1e-9);
        const FNPoint back = child->convertPointFromView(corner, root.get());
        EXPECT_NEAR(back.x, 40, 1e-9);
        container->layer()->setSublayerTransform(LYTransform3D::identity());
        EXPECT_EQ(root->hitTestWithEvent(c.outside, nullptr), child);
        EXPECT_NEAR(PWViewRenderImage(root, 1)->pixelAt(int(c.outside.x), int(c.outside.y)).red, 1, 0.01);
    }
}

namespace {

// A view whose class treats hidden as animatable.
class FadingView : public PWView {
public:
    using PWView::PWView;
    bool _animatesHidden() const override { return true; }
};

} // namespace

// For a view that animates hidden, hiding inside an animation block is the model at once but
// fades what shows, and the view is left out at the end; showing fades back in to its alpha. A
// hiding cut short by a showing goes back from where it was, and alpha itself never changes. Any
// other view hides and shows at once, animation block or not.
TEST_F(PWViewPresentationTest, HiddenFadesInsideAnAnimationBlock)
{
    auto root = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    root->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
    auto plain = std::make_shared<PWView>(FNRect::make(0, 0, 10, 10));
    root->addSubview(plain);
    PWView::animateWithDurationAnimations(0.4, [&] { plain->setHidden(true); });
    EXPECT_TRUE(plain->presentationIsHidden());
    PWView::animateWithDurationAnimations(0.4, [&] { plain->setHidden(false); });
    EXPECT_DOUBLE_EQ(plain->presentationAlpha(), 1) << "shown at once";
    plain->removeFromSuperview();

    auto view = std::make_shared<FadingView>(FNRect::make(0, 0, 10, 10));
    view->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    root->addSubview(view);
    std::vector<bool> completions;
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.4, 0, PWViewAnimationOptionCurveLinear, [&] { view->setHidden(true); },
        [&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(root->hitTestWithEvent({5, 5}, nullptr), root) << "a hidden view takes no touches at once";
    advance(0.1);
    EXPECT_FALSE(view->presentationIsHidden());
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-6);
    EXPECT_NEAR(PWViewRenderImage(root, 1)->pixelAt(5, 5).red, 0.75, 0.02);
    advance(0.3);
    EXPECT_TRUE(view->presentationIsHidden());
    EXPECT_NEAR(PWViewRenderImage(root, 1)->pixelAt(5, 5).red, 0, 0.01);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_EQ(completions, (std::vector<bool>{true}));

    view->setAlpha(0.8);
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.4, 0, PWViewAnimationOptionCurveLinear, [&] { view->setHidden(false); }, nullptr);
    EXPECT_FALSE(view->presentationIsHidden());
    advance(0.2);
    EXPECT_NEAR(view->presentationAlpha(), 0.4, 1e-6);
    // Hidden again half-way: it fades out from the 0.4 it shows.
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        0.2, 0, PWViewAnimationOptionCurveLinear, [&] { view->setHidden(true); },
        [&](bool finished) { completions.push_back(finished); });
    advance(0.1);
    EXPECT_NEAR(view->presentationAlpha(), 0.2, 1e-6);
    advance(0.1);
    EXPECT_TRUE(view->presentationIsHidden());
    EXPECT_DOUBLE_EQ(view->alpha(), 0.8);

    // Outside a block the change shows at once, ending a fade that ran.
    view->setHidden(false);
    PWView::animateWithDurationAnimations(1, [&] { view->setHidden(true); });
    view->setHidden(false);
    view->setHidden(true);
    EXPECT_TRUE(view->presentationIsHidden());
    EXPECT_NEAR(PWViewRenderImage(root, 1)->pixelAt(5, 5).red, 0, 0.01);
}

// A layer's compositing filter blends its view onto what lies beneath by that filter's formula;
// a filter the compositor does not know draws as source over.
TEST_F(PWViewPresentationTest, CompositingFiltersBlendWithWhatLiesBeneath)
{
    struct Row {
        const char* filter;
        double expected; // a 0.7 grey over 0.6
    };
    const Row rows[] = {
        {"", 0.7},
        {"noSuchFilter", 0.7},
        {kLYFilterPlusD, 0.3},
        {kLYFilterPlusL, 1},
        {kLYFilterColorBurnBlendMode, 1 - 0.4 / 0.7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        auto root = std::make_shared<PWView>(FNRect::make(0, 0, 30, 20));
        root->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.6, 1));
        auto blended = std::make_shared<PWView>(FNRect::make(11, 5, 10, 10));
        blended->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.7, 1));
        blended->layer()->setCompositingFilter(row.filter);
        root->addSubview(blended);
        auto image = PWViewRenderImage(root, 2);
        EXPECT_NEAR(image->pixelAt(32, 20).red, row.expected, 0.01);
        EXPECT_NEAR(image->pixelAt(10, 20).red, 0.6, 0.01);
    }
}
