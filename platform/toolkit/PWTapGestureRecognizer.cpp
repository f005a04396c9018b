/*
 * Tracks one tap at a time, from the first finger down to the last finger up, and counts finished
 * taps until enough have been made. A single timer serves two limits in turn: how long a finger
 * may stay down, then how long the wait for the next tap may be. Each new touch or finished lift
 * therefore stops it first.
 */
#include "toolkit/PWTapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

void PWTapGestureRecognizer::touchesBegan(const PWTouchSet& added, const std::shared_ptr<PWEvent>&)
{
    stopTimer();
    mostFingers_ = std::max(mostFingers_, touches().size());
    if (touches().size() > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    const bool firstFinger = starts_.empty();
    for (const auto& touch : added)
        starts_.emplace_back(touch, touch->locationInView(nullptr));
    if (firstFinger && std::isfinite(maximumSingleTapDuration_))
        startTimer(maximumSingleTapDuration_, [](PWGestureRecognizer& recognizer) { recognizer.setState(State::Failed); });
}

void PWTapGestureRecognizer::touchesMoved(const PWTouchSet& moved, const std::shared_ptr<PWEvent>&)
{
    for (const auto& touch : moved)
        for (const auto& [started, at] : starts_)
            if (started == touch) {
                const FNPoint now = touch->locationInView(nullptr);
                if (std::hypot(now.x - at.x, now.y - at.y) > kAllowableMovement) {
                    setState(State::Failed);
                    return;
                }
            }
}

void PWTapGestureRecognizer::touchesEnded(const PWTouchSet& ended, const std::shared_ptr<PWEvent>&)
{
    // The ending fingers are still counted; the tap is over when they are all of them.
    if (ended.size() < touches().size())
        return;
    stopTimer();
    starts_.clear();
    // The peak count is tested because fingers may land and lift separately: with two required, a
    // tap that had only one finger down fails here.
    if (mostFingers_ != touchesRequired_) {
        setState(State::Failed);
        return;
    }
    mostFingers_ = 0;
    if (++taps_ >= tapsRequired_) {
        setState(State::Recognized);
        return;
    }
    startTimer(kMaximumIntervalBetweenTaps, [](PWGestureRecognizer& recognizer) { recognizer.setState(State::Failed); });
}

void PWTapGestureRecognizer::reset()
{
    taps_ = 0;
    mostFingers_ = 0;
    starts_.clear();
}
