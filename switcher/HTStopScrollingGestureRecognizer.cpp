/*
 * Turns a lone touch's start and end into the gesture's Began and Ended states; any other touch
 * count changes nothing.
 */
#include "switcher/HTStopScrollingGestureRecognizer.h"

#include "toolkit/PWEvent.h"

void HTStopScrollingGestureRecognizer::touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (this->touches().size() == 1)
        setState(State::Began);
}

void HTStopScrollingGestureRecognizer::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (this->touches().size() == 1)
        setState(State::Ended);
}
