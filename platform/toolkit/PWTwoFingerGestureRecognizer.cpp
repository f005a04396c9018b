/*
 * Turns two touches into the vector between them and drives the recognizer's state from it. The
 * starting vector is taken once both are down, each move refreshes the current one, and the
 * subclass's test decides when Possible becomes Began. reset clears the pair for the next gesture.
 */
#include "toolkit/PWTwoFingerGestureRecognizer.h"

#include <algorithm>

// Second minus first: touches at (10, 20) and (40, 60) give (30, 40). Two touches must be present.
FNPoint PWTwoFingerGestureRecognizer::span() const
{
    const FNPoint first = locationOfTouchInView(0, nullptr);
    const FNPoint second = locationOfTouchInView(1, nullptr);
    return {second.x - first.x, second.y - first.y};
}

void PWTwoFingerGestureRecognizer::touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    // A third finger finds tracking_ set, so the starting span stays as it was.
    if (tracking_ || touches().size() < 2)
        return;
    tracking_ = true;
    initial_ = span();
    current_ = initial_;
    _spansChanged(initial_, current_);
}

void PWTwoFingerGestureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (!tracking_)
        return;
    current_ = span();
    if (state() == State::Possible) {
        if (!_canBeginWithSpans(initial_, current_))
            return;
        _spansChanged(initial_, current_);
        setState(State::Began);
        return;
    }
    _spansChanged(initial_, current_);
    setState(State::Changed);
}

void PWTwoFingerGestureRecognizer::touchesEnded(const PWTouchSet& ended, const std::shared_ptr<PWEvent>&)
{
    const auto& fingers = touches();
    const auto lifted = [&ended](const std::shared_ptr<PWTouch>& touch) {
        return std::find(ended.begin(), ended.end(), touch) != ended.end();
    };
    // tracking_ is tested first, so a lone finger's lift never reaches the pair.
    const bool pairBroken = !tracking_ || lifted(fingers[0]) || (fingers.size() > 1 && lifted(fingers[1]));
    if (!pairBroken)
        return;
    setState(state() == State::Began || state() == State::Changed ? State::Ended : State::Failed);
}

void PWTwoFingerGestureRecognizer::reset()
{
    tracking_ = false;
    initial_ = current_ = {};
}
