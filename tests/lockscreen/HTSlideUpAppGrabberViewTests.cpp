#include "lockscreen/HTSlideUpAppGrabberView.h"

#include "core/HTCommon.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "toolkit/PWColor.h"

#include <gtest/gtest.h>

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

} // namespace
