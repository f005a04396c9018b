#pragma once

#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWView.h"

#include <memory>

class GXContext;
class GXImage;
class LYDisplayLink;
class PWImage;
class _HTIconProgressFractionTransition;
class _HTIconProgressPausedTransition;
class _HTIconProgressStateTransition;
class HTIconProgressView;

// Told when a progress view has nothing left to show.
class HTIconProgressViewDelegate {
public:
    virtual ~HTIconProgressViewDelegate() = default;
    virtual void progressViewCanBeRemoved(HTIconProgressView& view) = 0;
};

// The download and install progress over an icon: a dark veil, a ring that grows in, a pie that
// fills clockwise from twelve o'clock, a pause symbol, and a closing circle that widens until the
// veil is gone. The owner sets the state it wants (the model); the view walks what it shows
// towards it through transitions stepped by a display link on the clock, one at a time in a fixed
// order. Its drawing is the layer's contents, redrawn when a value changes. Main thread only.
class HTIconProgressView : public PWView {
public:
    // The progress states shown: none, waiting (the veil only), loading (ring and pie); the icon's
    // none, pending and progressing.
    static constexpr int kStateNone = 0;
    static constexpr int kStateWaiting = 1;
    static constexpr int kStateLoading = 2;
    // The ring's radius and the side of the square the pie and ring are drawn in, in points.
    static constexpr double kRingRadius = 18;
    static constexpr double kCircleSide = 42;

    HTIconProgressView();
    explicit HTIconProgressView(const FNRect& frame);
    ~HTIconProgressView() override;

    void setStatePausedFractionLoadedAnimated(int state, bool paused, float fraction, bool animated);
    // NO ends every running transition at once.
    void setCanAnimate(bool canAnimate);
    bool canAnimate() const { return canAnimate_; }
    // The icon-shaped overlay that shapes the veil and clips the closing circle.
    const std::shared_ptr<PWImage>& overlayImage() const { return overlayImage_; }
    void setOverlayImage(const std::shared_ptr<PWImage>& image);
    // The square of the ring and pie, centred in the bounds.
    FNRect circleBoundingRect() const;

    std::shared_ptr<HTIconProgressViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTIconProgressViewDelegate>& delegate) { delegate_ = delegate; }

    int modelState() const { return modelState_; }
    bool modelPaused() const { return modelPaused_; }
    float modelFraction() const { return modelFraction_; }

    // What is shown; set by the transitions.
    int displayedState() const { return displayedState_; }
    void setDisplayedState(int state) { displayedState_ = state; }
    bool displayingPaused() const { return displayingPaused_; }
    void setDisplayingPaused(bool paused) { displayingPaused_ = paused; }
    float displayedFraction() const { return displayedFraction_; }
    void setDisplayedFraction(float fraction) { displayedFraction_ = fraction; }
    float backgroundAlpha() const { return backgroundAlpha_; }
    void setBackgroundAlpha(float alpha) { backgroundAlpha_ = alpha; }
    float foregroundAlpha() const { return foregroundAlpha_; }
    void setForegroundAlpha(float alpha) { foregroundAlpha_ = alpha; }
    float circleRadiusFraction() const { return circleRadiusFraction_; }
    void setCircleRadiusFraction(float fraction) { circleRadiusFraction_ = fraction; }
    float pauseRadiusFraction() const { return pauseRadiusFraction_; }
    void setPauseRadiusFraction(float fraction) { pauseRadiusFraction_ = fraction; }

    const std::shared_ptr<_HTIconProgressStateTransition>& activeStateTransition() const { return activeStateTransition_; }
    const std::shared_ptr<_HTIconProgressPausedTransition>& activePausedTransition() const { return activePausedTransition_; }
    const std::shared_ptr<_HTIconProgressFractionTransition>& activeFractionTransition() const
    {
        return activeFractionTransition_;
    }
    bool isAnimatingForTesting() const { return displayLink_ != nullptr; }

    // Redraws the layer's contents; a part only redraws that part's pixels.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const FNRect& rect);
    void drawRect(GXContext& context);

    // The pie for a fraction: drawn once per whole percent for the process.
    static std::shared_ptr<GXImage> _pieImageAtFraction(float fraction);

    // PWView: a new size redraws.
    void setBounds(const FNRect& bounds) override;
    void setFrame(const FNRect& frame) override;

private:
    void _updateTransitionsAnimated(bool animated);
    void _displayLinkFired();
    void _removeDisplayLink();
    const std::shared_ptr<GXImage>& maskImage();

    int modelState_ = kStateNone;
    bool modelPaused_ = false;
    float modelFraction_ = 0;
    int displayedState_ = kStateNone;
    bool displayingPaused_ = false;
    float displayedFraction_ = 0;
    float backgroundAlpha_ = 0;
    float foregroundAlpha_ = 0;
    float circleRadiusFraction_ = 0;
    float pauseRadiusFraction_ = 0;
    std::shared_ptr<_HTIconProgressStateTransition> activeStateTransition_;
    std::shared_ptr<_HTIconProgressPausedTransition> activePausedTransition_;
    std::shared_ptr<_HTIconProgressFractionTransition> activeFractionTransition_;
    std::shared_ptr<LYDisplayLink> displayLink_;
    double lastUpdate_ = 0;
    bool canAnimate_ = true;
    std::shared_ptr<PWImage> overlayImage_;
    std::shared_ptr<GXImage> maskImage_;
    FNSize maskSize_;
    std::weak_ptr<HTIconProgressViewDelegate> delegate_;
};
