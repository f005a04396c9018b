#include "toolkit/PWLongPressGestureRecognizer.h"

#include <cmath>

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
    startTimer(minimumPressDuration_, [](PWGestureRecognizer& recognizer) {
        if (recognizer.state() == State::Possible)
            recognizer.setState(State::Began);
    });
}

void PWLongPressGestureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        return;
    }
    if (!isTimerRunning())
        return;
    const FNPoint now = locationInView(nullptr);
    if (std::hypot(now.x - start_.x, now.y - start_.y) > allowableMovement_)
        setState(State::Failed);
}

void PWLongPressGestureRecognizer::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    setState(state() == State::Began || state() == State::Changed ? State::Ended : State::Failed);
}
