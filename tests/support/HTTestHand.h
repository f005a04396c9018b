#pragma once

#include "toolkit/PWEvent.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWWindow.h"

#include <memory>
#include <vector>

// A hand put on a window and moved event by event, delivered to one recognizer as the window
// delivers it, a frame (16 ms) apart.
class HTTestHand {
public:
    HTTestHand(const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::vector<FNPoint>& points)
        : recognizer_(recognizer)
    {
        for (const FNPoint& point : points)
            touches_.push_back(std::make_shared<PWTouch>(window_, point, time_));
        recognizer_->_prepareForNewTouch();
        deliver(PWTouchPhase::Began, touches_);
    }

    // Every finger by delta, after drawing it to the hand's centroid by the factor.
    void move(FNPoint delta, double factor = 1)
    {
        time_ += 0.016;
        FNPoint centroid;
        for (const auto& touch : touches_) {
            const FNPoint at = touch->locationInView(nullptr);
            centroid = {centroid.x + at.x / touches_.size(), centroid.y + at.y / touches_.size()};
        }
        for (const auto& touch : touches_) {
            const FNPoint at = touch->locationInView(nullptr);
            const FNPoint to{centroid.x + (at.x - centroid.x) * factor + delta.x,
                             centroid.y + (at.y - centroid.y) * factor + delta.y};
            touch->_setPhaseLocationTimestamp(PWTouchPhase::Moved, to, time_);
        }
        deliver(PWTouchPhase::Moved, touches_);
    }

    // The last fingers put down come up first.
    void lift(std::size_t count)
    {
        PWTouchSet lifted(touches_.end() - static_cast<std::ptrdiff_t>(count), touches_.end());
        touches_.resize(touches_.size() - count);
        for (const auto& touch : lifted)
            touch->_setPhase(PWTouchPhase::Ended);
        deliver(PWTouchPhase::Ended, lifted);
    }
    void liftAll() { lift(touches_.size()); }

private:
    void deliver(PWTouchPhase phase, const PWTouchSet& touches)
    {
        auto event = std::make_shared<PWEvent>(PWEventType::Touches, time_);
        event->_setTouches(touches_);
        recognizer_->_deliverTouches(phase, touches, event);
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWGestureRecognizer> recognizer_;
    PWTouchSet touches_;
    double time_ = 1;
};
