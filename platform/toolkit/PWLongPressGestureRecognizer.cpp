/*
 * Arms a timer when the required fingers are down and begins when it fires, if the press is firm
 * enough. touchesBegan notes the start point that touchesMoved measures from. beginIfPressed runs
 * from the timer and again on later moves, so a press too light when the time ran out can still
 * begin.
 */
#include "toolkit/PWLongPressGestureRecognizer.h"

#include "toolkit/PWPreviewInteractionForceLevelClassifier.h"
#include "toolkit/PWTouch.h"

#include <algorithm>
#include <cmath>

double PWLongPressGestureRecognizer::currentForce() const
{
    double force = 0;
    for (const auto& touch : touches())
        if (touch)
            force = std::max(force, touch->force());
    return force;
}

bool PWLongPressGestureRecognizer::isPressedHardEnough() const
{
    if (!classifier_ || requiredForceState_ <= 0)
        return true;
    return std::ranges::any_of(touches(), [this](const auto& touch) {
        return touch && classifier_->forceLevelForTouch(*touch) >= requiredForceState_;
    });
}

void PWLongPressGestureRecognizer::beginIfPressed()
{
    // Set before the test: if the press is too light, the state stays Possible and this flag lets
    // touchesMoved try again.
    heldLongEnough_ = true;
    if (state() == State::Possible && isPressedHardEnough())
        setState(State::Began);
}

void PWLongPressGestureRecognizer::touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (state() != State::Possible)
        return;
    if (touches().size() > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    if (touches().size() < touchesRequired_)
        return;
    start_ = locationInView(nullptr);
    heldLongEnough_ = false;
    startTimer(minimumPressDuration_, [](PWGestureRecognizer& recognizer) {
        static_cast<PWLongPressGestureRecognizer&>(recognizer).beginIfPressed();
    });
}

void PWLongPressGestureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        return;
    }
    if (!isTimerRunning() && !(heldLongEnough_ && state() == State::Possible))
        return;
    const FNPoint now = locationInView(nullptr);
    // The distance is a straight line from the start, and reaching the limit exactly is allowed: 6
    // across and 8 down make 10, which passes the default of 10.
    if (std::hypot(now.x - start_.x, now.y - start_.y) > allowableMovement_)
        setState(State::Failed);
    else if (heldLongEnough_)
        beginIfPressed();
}

void PWLongPressGestureRecognizer::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    setState(state() == State::Began || state() == State::Changed ? State::Ended : State::Failed);
}
