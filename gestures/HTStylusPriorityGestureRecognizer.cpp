#include "gestures/HTStylusPriorityGestureRecognizer.h"

void HTStylusPriorityGestureRecognizer::touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event)
{
    PWGestureRecognizer::touchesBegan(touches, event);
    setState(State::Began);
}

void HTStylusPriorityGestureRecognizer::touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event)
{
    PWGestureRecognizer::touchesEnded(touches, event);
    setState(State::Ended);
}

void HTStylusPriorityGestureRecognizer::touchesCancelled(const PWTouchSet& touches,
                                                         const std::shared_ptr<PWEvent>& event)
{
    PWGestureRecognizer::touchesCancelled(touches, event);
    setState(State::Failed);
}
