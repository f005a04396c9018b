#pragma once

#include "gestures/HTSystemGestureRecognizerDelegate.h"
#include "toolkit/PWPanGestureRecognizer.h"

#include <memory>

// What the banner's dismiss swipe asks of the banner target besides the view it measures in.
class HTBannerDismissSystemGestureRecognizerDelegate : public HTSystemGestureRecognizerDelegate {
public:
    virtual double bannerHeight() const = 0;
};

// The one-finger system swipe that sends a banner away upward. It gives up once the finger goes
// further down the screen than three banner heights: that is a pull of something else.
class HTBannerDismissSystemGestureRecognizer : public PWPanGestureRecognizer {
public:
    static constexpr double kFailureHeights = 3;

    HTBannerDismissSystemGestureRecognizer();

    std::shared_ptr<HTBannerDismissSystemGestureRecognizerDelegate> bannerDelegate() const;

protected:
    // PWPanGestureRecognizer
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
};
