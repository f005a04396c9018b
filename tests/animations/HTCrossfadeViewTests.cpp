/*
 * Checks two crossfades between views. The zoomable one is started once and runs on the clock, so
 * its tests advance time and count completions. The icon image one is set by fractions, so its
 * tests set a value and read the result in the same step without advancing time. The crossfade()
 * helper builds that second view at icon size for the geometry and fade tests, while the last test
 * reaches it through an icon view, from preparation through a fade to clean-up.
 */
#include "animations/HTAnimationTestCase.h"

#include "animations/HTIconImageCrossfadeView.h"
#include "animations/HTZoomableCrossfadeView.h"
#include "animations/_HTAnimatableCorneredView.h"
#include "compositing/LYLayer.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "iconmodel/HTIcon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using HTZoomableCrossfadeViewTest = HTAnimationTestCase;

// Makes a new view on each call, so the start and end views of a crossfade are distinct objects.
std::shared_ptr<PWView> picture() { return std::make_shared<PWView>(FNRect::make(0, 0, 320, 568)); }

// A second crossfade does nothing and never calls its completion.
TEST_F(HTZoomableCrossfadeViewTest, CrossfadesOnce)
{
    auto view = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(picture(), picture(), false);
    int first = 0, second = 0;
    view->crossfadeWithCompletion([&] { ++first; });
    view->crossfadeWithCompletion([&] { ++second; });
    // One second outlasts the fade, so a completion that was merely late would be counted too and
    // the zero below means it was never called.
    advance(1);
    runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// An opaque end view is shown at once under the fading start view; a translucent one fades in and
// the completion waits for both, after the start view's interaction is restored.
TEST_F(HTZoomableCrossfadeViewTest, OpaqueAndTranslucentEndViews)
{
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        auto start = picture();
        auto end = picture();
        auto view = HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(start, end, translucent);
        EXPECT_EQ(end->alpha(), 0);
        // The last subview is drawn on top, so the start view covers the end view until it fades.
        // This stops the test because the alphas below mean little in another order.
        ASSERT_EQ(view->subviews().back(), start);
        int completions = 0;
        bool interactiveAtCompletion = false;
        // Interaction is read inside the completion, since reading it after the wait could not
        // tell whether it was restored before or after the callback.
        view->crossfadeWithCompletion([&] {
            ++completions;
            interactiveAtCompletion = start->isUserInteractionEnabled() && start->layer()->allowsHitTesting();
        });
        EXPECT_FALSE(start->isUserInteractionEnabled());
        // These are the model values, which take their final state as soon as the crossfade is
        // asked for; only the completion shows how long the fade lasts.
        EXPECT_EQ(end->alpha(), 1);
        EXPECT_EQ(start->alpha(), 0);
        advance(0.2);
        runUntilIdle();
        // The fade must still run at 0.2 s and be over by 0.4 s, which brackets its duration
        // without fixing the exact value.
        EXPECT_EQ(completions, 0);
        advance(0.2);
        runUntilIdle();
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(interactiveAtCompletion);
        // Binds only the translucent round: with translucent false the expression is false
        // whatever the layer allows.
        EXPECT_FALSE(end->layer()->allowsGroupOpacity() && translucent);
    }
}

// An image view whose class draws no corners.
class HTSquareIconImageView : public HTIconImageView {
public:
    using HTIconImageView::HTIconImageView;
    double classCornerRadius() const override { return 0; }
};

class HTIconImageCrossfadeViewTest : public HTAnimationTestCase {
protected:
    // Puts a picture of the given size over a 60 by 60 image, by default a plain icon image view.
    // The frame is set before prepareGeometry(), so that the geometry is worked out for the final
    // size.
    std::shared_ptr<HTIconImageCrossfadeView> crossfade(double pictureWidth, double pictureHeight,
                                                        std::shared_ptr<HTIconImageView> image = nullptr)
    {
        if (!image)
            image = std::make_shared<HTIconImageView>(FNRect::make(0, 0, 60, 60));
        auto view = std::make_shared<HTIconImageCrossfadeView>(
            image, std::make_shared<PWView>(FNRect::make(0, 0, pictureWidth, pictureHeight)));
        view->setFrame(FNRect::make(0, 0, 60, 60));
        view->prepareGeometry();
        return view;
    }
};

// The picture is shrunk onto the image; only the dimension whose scale is further from 1 is
// corrected at morph 1.
TEST_F(HTIconImageCrossfadeViewTest, GeometryTable)
{
    struct Case {
        double width, height;
    } cases[] = {{600, 600}, {320, 568}, {30, 60}}; // same aspect, taller picture, wider picture
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto view = crossfade(c.width, c.height);
        const double sx = 60 / c.width, sy = 60 / c.height;
        const auto& t = view->crossfadeView()->transform();
        EXPECT_NEAR(t.a, sx, 1e-9);
        EXPECT_NEAR(t.d, sy, 1e-9);
        double expectX = 1, expectY = 1;
        // For 320 by 568, sx is 0.1875 and sy about 0.106; sy is further from 1, so expectY is sx
        // / sy = 1.775 and x stays 1. For 30 by 60, sx is 2 and sy is 1, so expectX is 0.5. Equal
        // scales need no correction.
        if (std::fabs(sx - sy) > 1e-6) {
            if (std::fabs(sx - 1) <= std::fabs(sy - 1))
                expectY = sx / sy;
            else
                expectX = sy / sx;
        }
        EXPECT_NEAR(view->containerScaleX(), expectX, 1e-6);
        EXPECT_NEAR(view->containerScaleY(), expectY, 1e-6);
        // Half the morph applies half the correction: 1.775 gives 1.3875 and 0.5 gives 0.75. The
        // total scale of 3 does not enter the expected container transform.
        view->setMorphFractionTotalScale(0.5, 3);
        EXPECT_NEAR(view->containerView()->transform().a, 1 - 0.5 * (1 - expectX), 1e-6);
        EXPECT_NEAR(view->containerView()->transform().d, 1 - 0.5 * (1 - expectY), 1e-6);
    }
}

// Fading: the picture comes in, a true crossfade takes the image out, and masked corners open up to
// 0 at fraction 1; an image class without corners refuses the mask.
TEST_F(HTIconImageCrossfadeViewTest, FadeTable)
{
    auto view = crossfade(320, 568);
    view->setMasksCorners(true);
    view->setPerformsTrueCrossfade(true);
    ASSERT_TRUE(view->masksCorners());
    EXPECT_TRUE(view->imageView()->showsSquareCorners());
    for (double f : {0.0, 0.25, 1.0}) {
        // At 0.25 the picture has alpha 0.25, the image 0.75, and the container keeps three
        // quarters of the icon's corner radius.
        view->setFadeFraction(f);
        EXPECT_DOUBLE_EQ(view->crossfadeView()->alpha(), f);
        EXPECT_DOUBLE_EQ(view->imageView()->alpha(), 1 - f);
        EXPECT_NEAR(view->containerView()->layer()->cornerRadius(), (1 - f) * HTIconImageView::cornerRadius(), 1e-9);
    }
    // The last fraction left the image at alpha 0 with square corners, so clean-up has both to
    // undo.
    view->cleanup();
    EXPECT_EQ(view->imageView()->alpha(), 1);
    EXPECT_FALSE(view->imageView()->showsSquareCorners());

    auto square = crossfade(320, 568, std::make_shared<HTSquareIconImageView>(FNRect::make(0, 0, 60, 60)));
    square->setMasksCorners(true);
    EXPECT_FALSE(square->masksCorners());
    EXPECT_FALSE(square->containerView()->layer()->masksToBounds());
}

class HTCrossfadeTestIcon : public HTIcon {
public:
    std::optional<std::string> displayNameForLocation(int) const override { return std::string("Maps"); }
};

// The icon view puts the crossfade in its image's place and takes it out again at clean-up.
TEST_F(HTIconImageCrossfadeViewTest, IconViewForwardsAndRestores)
{
    auto iconView = std::make_shared<HTIconView>();
    iconView->setIcon(std::make_shared<HTCrossfadeTestIcon>());
    iconView->layoutIfNeeded();
    auto app = std::make_shared<PWView>(FNRect::make(0, 0, 320, 568));
    // Corners are masked but the crossfade is not a true one. The off-centre anchor makes it
    // visible that the point is passed on to the container's layer.
    iconView->prepareToCrossfadeImageWithViewMaskCornersTrueCrossfadeAnchorPoint(app, true, false, {0.2, 0.8});
    ASSERT_TRUE(iconView->imageCrossfadeView());
    EXPECT_FALSE(iconView->allowsJitter());
    EXPECT_EQ(iconView->imageCrossfadeView()->containerView()->layer()->anchorPoint().x, 0.2);
    iconView->setImageCrossfadeFadeFraction(0.75);
    // The label and accessory fade against the picture: at 0.75 the app is at 0.75 and they are at
    // 0.25.
    EXPECT_DOUBLE_EQ(app->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(iconView->labelView()->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(iconView->iconAccessoryAlpha(), 0.25);
    iconView->cleanupAfterImageCrossfade();
    EXPECT_FALSE(iconView->imageCrossfadeView());
    // The image view has to return to the icon view itself, and the app's view must be left
    // without a parent.
    EXPECT_EQ(iconView->iconImageView()->superview(), iconView);
    EXPECT_FALSE(app->superview());
    EXPECT_TRUE(iconView->allowsJitter());
    EXPECT_DOUBLE_EQ(iconView->labelView()->alpha(), 1);
}

} // namespace
