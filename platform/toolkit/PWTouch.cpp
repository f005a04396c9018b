/*
 * Keeps one finger's state in window coordinates and converts it only when a caller asks for
 * another space. Recognizers are held weakly, so a touch does not keep them alive.
 */
#include "toolkit/PWTouch.h"

#include "foundation/FNFormat.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWWindow.h"

#include <algorithm>

// Both places start equal, so a new touch shows no movement. The window is kept strongly and
// weakly: after _releaseWindow, window() still answers while something else owns it.
PWTouch::PWTouch(const std::shared_ptr<PWWindow>& window, FNPoint locationInWindow, double timestamp, long type)
    : type_(type), timestamp_(timestamp), location_(locationInWindow), previousLocation_(locationInWindow),
      window_(window), heldWindow_(window)
{
}

std::vector<std::shared_ptr<PWGestureRecognizer>> PWTouch::gestureRecognizers() const
{
    std::vector<std::shared_ptr<PWGestureRecognizer>> recognizers;
    for (const auto& weak : gestureRecognizers_)
        if (auto recognizer = weak.lock())
            recognizers.push_back(std::move(recognizer));
    return recognizers;
}

void PWTouch::_setGestureRecognizers(const std::vector<std::shared_ptr<PWGestureRecognizer>>& recognizers)
{
    gestureRecognizers_.assign(recognizers.begin(), recognizers.end());
}

void PWTouch::_removeGestureRecognizer(const PWGestureRecognizer* recognizer)
{
    // Expired entries go too, along with the one named.
    std::erase_if(gestureRecognizers_, [recognizer](const std::weak_ptr<PWGestureRecognizer>& weak) {
        auto held = weak.lock();
        return !held || held.get() == recognizer;
    });
}

void PWTouch::_setPhaseLocationTimestamp(PWTouchPhase phase, FNPoint locationInWindow, double timestamp)
{
    phase_ = phase;
    // The old place must be saved before it is overwritten. Moving from (10, 10) to (14, 10)
    // leaves (10, 10) as previous; a second call with (14, 10) makes both equal.
    previousLocation_ = location_;
    location_ = locationInWindow;
    timestamp_ = timestamp;
}

FNPoint PWTouch::convertFromWindow(FNPoint point, const PWView* view) const
{
    auto window = this->window();
    // Stored points are already in window space, so these two cases need no conversion.
    if (!view || view == window.get())
        return point;
    return view->convertPointFromView(point, window.get());
}

FNPoint PWTouch::locationInView(const PWView* view) const
{
    return convertFromWindow(location_, view);
}

FNPoint PWTouch::previousLocationInView(const PWView* view) const
{
    return convertFromWindow(previousLocation_, view);
}

std::string PWTouch::description() const
{
    return FNFormat("<%s: %p; phase = %d; type = %ld; location = {%g, %g}; timestamp = %.3f>", className(), this,
                    static_cast<int>(phase_), type_, location_.x, location_.y, timestamp_);
}

FNPoint PWTouch::locationInSceneReferenceSpace() const
{
    auto window = this->window();
    // With no window left to convert through, the window-space point is returned unchanged.
    return window ? window->_convertPointToSceneReferenceSpace(location_) : location_;
}

FNPoint PWTouch::previousLocationInSceneReferenceSpace() const
{
    auto window = this->window();
    return window ? window->_convertPointToSceneReferenceSpace(previousLocation_) : previousLocation_;
}
