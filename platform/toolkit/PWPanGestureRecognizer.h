#pragma once

#include "toolkit/PWGestureRecognizer.h"

#include <deque>

class PWWindow;

// Recognizes fingers dragged: it begins once their centroid has moved its hysteresis (10 points
// unless set) from where
// they went down (the translation counts from there, so it is not 0 when it begins), changes
// with every move and ends when the last finger lifts. Fewer than the minimum fingers never begin;
// more than the maximum fail it, unless it is told not to: then the fingers past the maximum are
// left out of it (they neither move nor end the pan).
class PWPanGestureRecognizer : public PWGestureRecognizer {
public:
    static constexpr double kHysteresis = 10;

    std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(std::size_t count) { minimumTouches_ = count > 0 ? count : 1; }
    std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(std::size_t count) { maximumTouches_ = count; }
    bool failsPastMaxTouches() const { return failsPastMaxTouches_; }
    void setFailsPastMaxTouches(bool fails) { failsPastMaxTouches_ = fails; }
    // How far the fingers must move before the pan begins; a negative distance counts as 0.
    double hysteresis() const { return hysteresis_; }
    void setHysteresis(double points) { hysteresis_ = points > 0 ? points : 0; }

    // How far the fingers moved since they went down, in the view's space (nullptr: the
    // window's); setting it makes the present place stand for that translation.
    FNPoint translationInView(const PWView* view) const;
    void setTranslationInView(FNPoint translation, const PWView* view);
    // Points per second over the last tenth of a second; zero once the fingers rested longer.
    FNPoint velocityInView(const PWView* view) const;

protected:
    // Whether fingers moved that far from where they went down may begin the pan.
    virtual bool _canBeginWithMovement(double distance) const { return distance >= hysteresis_; }
    // Whether fingers that moved far enough to begin the pan make it fail instead.
    virtual bool _failsAtBeginning() const { return false; }
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override;

private:
    struct Sample {
        double time;
        FNPoint location;
    };
    bool isIgnored(const std::shared_ptr<PWTouch>& touch) const;
    // The centroid in the window without the fingers given (nor those left out).
    FNPoint centroidWithout(const PWTouchSet& leaving) const;
    void sample(double time);

    std::size_t minimumTouches_ = 1;
    std::size_t maximumTouches_ = static_cast<std::size_t>(-1);
    bool failsPastMaxTouches_ = true;
    // The fingers past the maximum that the pan leaves out.
    PWTouchSet ignored_;
    double hysteresis_ = kHysteresis;
    // In the window's space: where the translation counts from, and the start of the fingers.
    FNPoint origin_;
    FNPoint downAt_;
    FNPoint current_;
    std::weak_ptr<PWWindow> window_;
    std::deque<Sample> samples_;
    double lastTime_ = 0;
};
