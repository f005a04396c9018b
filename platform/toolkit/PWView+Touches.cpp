/*
 * Passes touches and presses up the superview chain and ties gesture recognizers to views. An
 * override that does not call the base method stops the event at its view; with no superview left,
 * the event is dropped. Attaching and detaching keep a view's recognizer list and the recognizer's
 * own view in step.
 */
#include "toolkit/PWView.h"

#include "toolkit/PWEvent.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWTextField.h"

#include <algorithm>

void PWView::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->touchesBegan(touches, event);
}

void PWView::touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->touchesMoved(touches, event);
}

void PWView::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->touchesEnded(touches, event);
}

void PWView::touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->touchesCancelled(touches, event);
}

void PWView::pressesBegan(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->pressesBegan(presses, event);
}

void PWView::pressesChanged(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->pressesChanged(presses, event);
}

void PWView::pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->pressesEnded(presses, event);
}

void PWView::pressesCancelled(const Presses& presses, const std::shared_ptr<PWEvent>& event)
{
    if (auto next = superview())
        next->pressesCancelled(presses, event);
}

void PWView::addGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    // A recognizer serves one view at a time. Leaving the old one also cancels or fails a gesture
    // still in progress.
    if (auto owner = recognizer->view(); owner && owner.get() != this)
        owner->removeGestureRecognizer(recognizer);
    // Adding it again to the same view keeps its place and its state.
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end())
        return;
    gestureRecognizers_.push_back(recognizer);
    // shared_from_this needs a view already owned by a shared_ptr, so a view's constructor cannot
    // add recognizers.
    recognizer->_setView(std::static_pointer_cast<PWView>(shared_from_this()));
}

void PWView::removeGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    const auto found = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (found == gestureRecognizers_.end())
        return;
    // The argument may refer to the very element erased below, and the list may hold the last
    // reference, so a copy keeps the recognizer alive.
    auto keep = *found;
    gestureRecognizers_.erase(found);
    // Its gesture ends with it leaving; the fingers it followed no longer reach it.
    if (keep->state() == PWGestureRecognizerState::Began || keep->state() == PWGestureRecognizerState::Changed)
        keep->setState(PWGestureRecognizerState::Cancelled);
    else if (keep->state() == PWGestureRecognizerState::Possible)
        keep->setState(PWGestureRecognizerState::Failed);
    // Cleared only after the state change, so that change happens with the view still set.
    keep->_setView(nullptr);
}

// True when no field is being edited in this view or below it. The view counts as its own
// descendant, so this works on the text field itself.
bool PWView::endEditing(bool force)
{
    auto field = PWTextField::_editingTextField();
    if (!field || !field->isDescendantOfView(this))
        return true;
    return field->endEditingForced(force);
}
