#pragma once

#include "homescreen/icons/_HTIconProgressTransition.h"

#include <memory>

class LYMediaTimingFunction;

// What the state and pause transitions share: a fixed duration run along a timing curve, whose
// fraction is 1 exactly when the transition is over.
class _HTIconProgressTimedTransition : public _HTIconProgressTransition {
public:
    static constexpr double kDuration = 0.5;

    double totalElapsedTime() const { return totalElapsedTime_; }
    double duration() const { return duration_; }
    float fraction() const { return fraction_; }
    const std::shared_ptr<LYMediaTimingFunction>& timingFunction() const { return timingFunction_; }

    void updateViewWithElapsedTime(HTIconProgressView& view, double elapsed) override;
    void completeTransitionAndUpdateView(HTIconProgressView& view) override;
    bool isCompleteWithView(const HTIconProgressView&) const override { return isComplete(); }

protected:
    // Shows the fraction reached.
    virtual void update(HTIconProgressView& view) = 0;
    explicit _HTIconProgressTimedTransition(bool easesOut);
    // Adds the time and works the fraction out along the curve.
    void advance(double elapsed);
    void complete() { fraction_ = 1; }
    bool isComplete() const { return fraction_ == 1.0f; }
    void setTimingFunctionEasingOut(bool easesOut);

    double totalElapsedTime_ = 0;
    double duration_ = kDuration;
    std::shared_ptr<LYMediaTimingFunction> timingFunction_;
    float fraction_ = 0;
};
