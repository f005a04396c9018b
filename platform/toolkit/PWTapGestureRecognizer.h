#pragma once

#include "toolkit/PWGestureRecognizer.h"

#include <limits>

// Recognizes taps: the required number of fingers down and up, the required number of times,
// each next tap within 0.35 s of the last lift, no finger straying more than 10 points from
// where it went down. Discrete: possible → recognized or failed.
class PWTapGestureRecognizer : public PWGestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;
    static constexpr double kMaximumIntervalBetweenTaps = 0.35;

    unsigned numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(unsigned count) { tapsRequired_ = count > 0 ? count : 1; }
    unsigned numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned count) { touchesRequired_ = count > 0 ? count : 1; }
    // A finger held down longer than this makes the tap fail (no limit until set).
    double maximumSingleTapDuration() const { return maximumSingleTapDuration_; }
    void setMaximumSingleTapDuration(double seconds) { maximumSingleTapDuration_ = seconds; }

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override;

private:
    unsigned tapsRequired_ = 1;
    unsigned touchesRequired_ = 1;
    double maximumSingleTapDuration_ = std::numeric_limits<double>::infinity();
    unsigned taps_ = 0;
    std::size_t mostFingers_ = 0;
    std::vector<std::pair<std::shared_ptr<PWTouch>, FNPoint>> starts_;
};
