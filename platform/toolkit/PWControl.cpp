/*
 * Turns the touches of one finger into control event bits and runs the actions registered for
 * them. touchesBegan opens a tracking session by setting tracking_; the moved, ended and cancelled
 * handlers return at once without it, and an end or a cancel closes it. inside_ remembers the side
 * of the last reading, which is how a move notices that the finger crossed the slop border.
 */
#include "toolkit/PWControl.h"

#include "toolkit/PWEvent.h"

void PWControl::addTargetActionForControlEvents(const std::shared_ptr<FNObject>& target, Action action,
                                                unsigned events)
{
    // The raw address is kept beside the weak pointer as the key that removal compares.
    targets_.push_back({target, target.get(), std::move(action), events});
}

void PWControl::removeTargetForControlEvents(const FNObject* target, unsigned events)
{
    for (Target& entry : targets_)
        if (entry.key == target)
            entry.events &= ~events;
    // An entry registered for TouchDown and TouchUpInside and removed for TouchUpInside stays with
    // TouchDown; it goes once no bit is left.
    std::erase_if(targets_, [](const Target& entry) { return entry.events == 0; });
}

void PWControl::sendActionsForControlEvents(unsigned events)
{
    // Needs a control owned by a shared_ptr, and keeps it alive while the actions run.
    auto self = std::static_pointer_cast<PWControl>(shared_from_this());
    // Walks a copy, so an action may add or remove targets; the change counts from the next send.
    for (const Target& entry : std::vector(targets_))
        if (entry.events & events)
            if (auto target = entry.target.lock())
                entry.action(self);
}

std::shared_ptr<PWView> PWControl::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    return enabled_ ? PWView::hitTestWithEvent(point, event) : nullptr;
}

bool PWControl::isInsideTracking(FNPoint point) const
{
    // Bounds from 0 to 100 accept x from -70 to 170, both ends included.
    const FNRect b = bounds();
    return point.x >= b.minX() - kTrackingSlop && point.x <= b.maxX() + kTrackingSlop &&
           point.y >= b.minY() - kTrackingSlop && point.y <= b.maxY() + kTrackingSlop;
}

void PWControl::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (!enabled_ || tracking_ || touches.empty()) {
        PWView::touchesBegan(touches, event);
        return;
    }
    tracking_ = true;
    inside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(touches.front()->tapCount() > 1 ? PWControlEventTouchDown | PWControlEventTouchDownRepeat
                                                                 : PWControlEventTouchDown);
}

void PWControl::touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>&)
{
    if (!tracking_ || touches.empty())
        return;
    const bool inside = isInsideTracking(touches.front()->locationInView(this));
    unsigned events = inside ? PWControlEventTouchDragInside : PWControlEventTouchDragOutside;
    // A crossing adds its bit to the drag bit of the same send, so an action registered for both
    // runs once.
    if (inside != inside_)
        events |= inside ? PWControlEventTouchDragEnter : PWControlEventTouchDragExit;
    inside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(events);
}

void PWControl::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>&)
{
    if (!tracking_ || touches.empty())
        return;
    // Tracking and highlight are settled before the actions run, so a target asking the control
    // sees it released.
    tracking_ = false;
    setHighlighted(false);
    const bool inside = isInsideTracking(touches.front()->locationInView(this));
    sendActionsForControlEvents(inside ? PWControlEventTouchUpInside : PWControlEventTouchUpOutside);
}

void PWControl::touchesCancelled(const Touches&, const std::shared_ptr<PWEvent>&)
{
    if (!tracking_)
        return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(PWControlEventTouchCancel);
}
