/*
 * Declares a progress step whose only state of its own is the target; the fraction reached is read
 * from the view at each step, so no start value or duration is kept here.
 */
#pragma once

#include "homescreen/icons/_HTIconProgressTransition.h"

#include <memory>

// The pie filling towards a target at a fixed speed.
class _HTIconProgressFractionTransition : public _HTIconProgressTransition {
public:
    // Fraction of the pie per second.
    static constexpr double kSpeed = 0.3;

    explicit _HTIconProgressFractionTransition(float targetFraction) : targetFraction_(targetFraction) {}
    static std::shared_ptr<_HTIconProgressFractionTransition> newTransitionToFraction(float fraction);

    float targetFraction() const { return targetFraction_; }
    // May be called midway: the next step goes on from the fraction shown.
    void updateToFraction(float fraction) { targetFraction_ = fraction; }

    void updateViewWithElapsedTime(HTIconProgressView& view, double elapsed) override;
    void completeTransitionAndUpdateView(HTIconProgressView& view) override;
    bool isCompleteWithView(const HTIconProgressView& view) const override;

private:
    float targetFraction_;
};
