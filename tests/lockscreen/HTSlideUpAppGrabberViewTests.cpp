#include "lockscreen/HTSlideUpAppGrabberView.h"

#include "core/HTCommon.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "foundation/FNClock.h"
#include "hearthuiservices/HTUILegibilityView.h"
#include "homescreen/icons/HTSaturatedIconView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The phone's touch area: 20 points above the grabber (40 with the additional padding), the
// corner inset below and on the inner side, 40 points on the outer side; inverting swaps sides.
TEST(HTSlideUpAppGrabberViewTest, TouchAreaReachesBeyondTheBounds)
{
    const double inset = HTFLockScreenMetrics::slideUpGrabberInset();
    const struct {
        const char* name;
        bool padding;
        bool invert;
        FNPoint point;
        bool hit;
    } cases[] = {
        {"30 points above", false, false, {20, -30}, false},
        {"30 points above, padded", true, false, {20, -30}, true},
        {"inside", false, false, {20, 20}, true},
        {"35 points left", false, false, {-35, 20}, true},
        {"35 points left, inverted", false, true, {-35, 20}, false},
        {"35 points right, inverted", false, true, {75, 20}, true},
        {"just below the inset", false, false, {20, 40 + inset + 1}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        HTSlideUpAppGrabberView grabber(test.padding, test.invert);
        grabber.setFrame(FNRect::make(0, 0, 40, 40));
        EXPECT_EQ(grabber.pointInsideWithEvent(test.point, nullptr), test.hit);
    }
}

// Without an image the grabber needs no room.
TEST(HTSlideUpAppGrabberViewTest, SizeWithoutAnImageIsZero)
{
    HTSlideUpAppGrabberView grabber(false, false);
    const FNSize size = grabber.sizeThatFits({100, 100});
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
}

// Vibrant settings take only where vibrancy is used, and the same settings twice change nothing.
TEST(HTSlideUpAppGrabberViewTest, VibrantSettingsNeedVibrancy)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        auto grabber = std::make_shared<HTSlideUpAppGrabberView>(false, false);
        grabber->setVibrancyAllowed(allowed);
        auto settings = std::make_shared<_HTFVibrantSettings>(PWColor::colorWithWhiteAlpha(1, 0.5));
        grabber->setVibrantSettings(settings);
        const auto tint = grabber->tintView();
        EXPECT_EQ(tint != nullptr, grabber->_shouldUseVibrancy());
        EXPECT_EQ(grabber->_shouldUseVibrancy(), allowed && HTGraphicsQuality() == 100);
        grabber->setVibrantSettings(std::make_shared<_HTFVibrantSettings>(PWColor::colorWithWhiteAlpha(1, 0.5)));
        EXPECT_EQ(grabber->tintView(), tint);
    }
}

// An application-style image lies in an icon view that fills the grabber and keeps its ground
// clear; a plain glyph afterwards takes the icon view away.
TEST(HTSlideUpAppGrabberViewTest, AppStyleImageLiesInAnIconView)
{
    auto grabber = std::make_shared<HTSlideUpAppGrabberView>(false, false);
    auto icon = PWImage::imageWithSizeScale({29, 29}, 1);
    grabber->setAppStyleGrabberImage(icon);
    auto iconView = grabber->saturatedIconView();
    ASSERT_TRUE(iconView);
    EXPECT_EQ(iconView->image(), icon);
    EXPECT_EQ(iconView->superview().get(), grabber.get());
    grabber->sizeToFit();
    EXPECT_EQ(grabber->bounds().size, (FNSize{29, 29}));
    grabber->layoutIfNeeded();
    EXPECT_EQ(iconView->frame(), grabber->bounds());
    grabber->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    EXPECT_TRUE(grabber->backgroundColor()->isEqual(PWColor::clearColor().get()));

    grabber->setGrabberImage(PWImage::imageWithSizeScale({20, 20}, 1));
    EXPECT_FALSE(grabber->saturatedIconView());
    EXPECT_FALSE(iconView->superview());
    const auto red = PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    grabber->setBackgroundColor(red);
    EXPECT_TRUE(grabber->backgroundColor()->isEqual(red.get()));
}

// Under an icon view the plate follows the vibrant settings' style: faint white for dark content,
// and for light content a grey as bright as the tint's mean (a fifth brighter) and as opaque.
TEST(HTSlideUpAppGrabberViewTest, ThePlateUnderAnIconFollowsTheVibrantStyle)
{
    const struct {
        const char* name;
        long style;
        double white;
        double alpha;
    } cases[] = {
        {"dark content", 1, 1, 0.1},
        {"light content", 2, (0.2 + 0.4 + 0.6) * 1.2 / 3, 0.7},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto grabber = std::make_shared<HTSlideUpAppGrabberView>(false, false);
        if (!grabber->_shouldUseVibrancy())
            GTEST_SKIP() << "vibrancy needs the full graphics quality";
        grabber->setAppStyleGrabberImage(PWImage::imageWithSizeScale({29, 29}, 1));
        grabber->setVibrantSettings(std::make_shared<_HTFVibrantSettings>(
            test.style, PWColor::colorWithRedGreenBlueAlpha(0.2, 0.4, 0.6, 0.7), nullptr, 0));
        ASSERT_TRUE(grabber->tintView());
        double white = -1, alpha = -1;
        ASSERT_TRUE(grabber->tintView()->backgroundColor()->getWhiteAlpha(&white, &alpha));
        EXPECT_NEAR(white, test.white, 1e-6);
        EXPECT_NEAR(alpha, test.alpha, 1e-6);
        EXPECT_EQ(grabber->subviews().back(), grabber->saturatedIconView()) << "the icon lies over its plate";
    }
}

// Without vibrancy the glyph lies over a legibility shadow made on first use, which takes the
// strength and settings; once vibrancy is allowed again the shadow goes.
TEST(HTSlideUpAppGrabberViewTest, WithoutVibrancyTheGlyphLiesOverALegibilityShadow)
{
    auto grabber = std::make_shared<HTSlideUpAppGrabberView>(false, false);
    auto glyph = PWImage::imageWithSizeScale({26, 26}, 1);
    grabber->setGrabberImage(glyph);
    grabber->setVibrancyAllowed(false);
    EXPECT_FALSE(grabber->legibilityView());
    grabber->setStrength(0.5);
    auto legibility = grabber->legibilityView();
    ASSERT_TRUE(legibility);
    EXPECT_EQ(legibility->image(), glyph);
    EXPECT_DOUBLE_EQ(legibility->strength(), 0.5);
    // The glyph takes the content colour of the settings: dark over a light wallpaper, light
    // over a dark one.
    for (const long style : {2L, 1L}) {
        SCOPED_TRACE(style);
        auto settings = _PWLegibilitySettings::sharedInstanceForStyle(style);
        grabber->updateForChangedSettings(settings);
        ASSERT_TRUE(legibility->imageColor());
        EXPECT_TRUE(legibility->imageColor()->isEqual(settings->primaryColor().get()));
    }

    grabber->setVibrancyAllowed(true);
    EXPECT_FALSE(grabber->legibilityView());
    EXPECT_FALSE(legibility->superview());
    if (grabber->_shouldUseVibrancy()) {
        grabber->setStrength(0.5);
        EXPECT_FALSE(grabber->legibilityView()) << "no shadow while vibrancy draws the glyph";
    }
}

// The delegate hears of each finger before the grabber handles it, and the grabber takes its
// fingers alone.
TEST(HTSlideUpAppGrabberViewTest, TouchesReachTheDelegateFirst)
{
    struct Recorder : HTResponderTouchDelegate {
        std::vector<std::string> phases;
        void responderTouchesBeganWithEvent(PWView&, const PWView::Touches&, const std::shared_ptr<PWEvent>&) override
        {
            phases.push_back("began");
        }
        void responderTouchesEndedWithEvent(PWView&, const PWView::Touches&, const std::shared_ptr<PWEvent>&) override
        {
            phases.push_back("ended");
        }
    };
    FNVirtualClockScope clock;
    auto window = std::make_shared<PWWindow>();
    window->setFrame(FNRect::make(0, 0, 320, 568));
    auto grabber = std::make_shared<HTSlideUpAppGrabberView>(false, false);
    grabber->setFrame(FNRect::make(100, 400, 40, 40));
    window->addSubview(grabber);
    window->setHidden(false);
    auto recorder = std::make_shared<Recorder>();
    grabber->setDelegate(recorder);
    EXPECT_TRUE(grabber->isExclusiveTouch());

    PWTouchInjector panel;
    panel.liftTouch(panel.touchDownAtPoint({120, 420}));
    EXPECT_EQ(recorder->phases, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
