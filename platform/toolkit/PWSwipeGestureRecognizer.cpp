/*
 * Judges a stroke while the fingers move: each move compares the present location with the start,
 * and once the longer axis reaches the minimum distance the stroke is recognized or failed at
 * once. A timer and a lift are the other ways to fail.
 */
#include "toolkit/PWSwipeGestureRecognizer.h"

#include <cmath>

void PWSwipeGestureRecognizer::touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (touches().size() > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    start_ = locationInView(nullptr);
    // The timer runs from the first finger, so later fingers move the start but gain no time.
    if (isTimerRunning())
        return;
    startTimer(kMaximumDuration, [](PWGestureRecognizer& recognizer) {
        if (recognizer.state() == State::Possible)
            recognizer.setState(State::Failed);
    });
}

void PWSwipeGestureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (touches().size() != touchesRequired_)
        return;
    const FNPoint now = locationInView(nullptr);
    const double dx = now.x - start_.x, dy = now.y - start_.y;
    const bool horizontal = std::fabs(dx) >= std::fabs(dy);
    const double along = horizontal ? std::fabs(dx) : std::fabs(dy);
    const double across = horizontal ? std::fabs(dy) : std::fabs(dx);
    if (along < kMinimumDistance)
        return;
    const unsigned heading = horizontal ? (dx > 0 ? PWSwipeGestureRecognizerDirectionRight
                                                  : PWSwipeGestureRecognizerDirectionLeft)
                                        : (dy > 0 ? PWSwipeGestureRecognizerDirectionDown
                                                  : PWSwipeGestureRecognizerDirectionUp);
    // With right allowed, 60 across and 20 down is recognized, as 20 is within 30; 60 and 40
    // fails.
    setState((heading & direction_) && across <= along / 2 ? State::Recognized : State::Failed);
}

void PWSwipeGestureRecognizer::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    setState(State::Failed);
}
