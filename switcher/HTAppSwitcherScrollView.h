#pragma once

#include "toolkit/PWScrollView.h"

// A scroll view that measures how fast its content moves, so that the deck can tell a resting
// tap from one on moving cards and carry a finger's speed into the glide it chooses.
class HTAppSwitcherScrollView : public PWScrollView {
public:
    // Samples closer together than this say nothing reliable about speed.
    static constexpr double kMinimumSampleInterval = 0.009;
    // A last sample older than this means the content is still.
    static constexpr double kVelocityValidity = 0.2;
    static constexpr double kMaximumPredictionInterval = 5;

    HTAppSwitcherScrollView() = default;
    explicit HTAppSwitcherScrollView(const FNRect& frame) : PWScrollView(frame) {}

    // Points per millisecond.
    FNPoint contentOffsetVelocity() const;
    // The speed the content would have if it moved to the offset now.
    FNPoint contentOffsetVelocityConsideringNextContentOffset(FNPoint offset) const;

    // PWScrollView
    void setContentOffset(FNPoint offset) override;

private:
    FNPoint previousContentOffset_;
    double previousScrollTime_ = 0;
    FNPoint rawContentOffsetVelocity_;
};
