#include "toolkit/PWPanGestureRecognizer.h"

#include "foundation/FNClock.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// The span of recent motion the velocity is taken over.
constexpr double kVelocityWindow = 0.1;

} // namespace

bool PWPanGestureRecognizer::isIgnored(const std::shared_ptr<PWTouch>& touch) const
{
    return std::find(ignored_.begin(), ignored_.end(), touch) != ignored_.end();
}

FNPoint PWPanGestureRecognizer::centroidWithout(const PWTouchSet& leaving) const
{
    FNPoint sum{0, 0};
    double count = 0;
    for (const auto& touch : touches()) {
        if (std::find(leaving.begin(), leaving.end(), touch) != leaving.end() || isIgnored(touch))
            continue;
        const FNPoint point = touch->locationInView(nullptr);
        sum.x += point.x;
        sum.y += point.y;
        ++count;
    }
    return count > 0 ? FNPoint{sum.x / count, sum.y / count} : current_;
}

void PWPanGestureRecognizer::sample(double time)
{
    current_ = centroidWithout({});
    lastTime_ = time;
    samples_.push_back({time, current_});
    while (samples_.size() > 2 && samples_[1].time <= time - kVelocityWindow)
        samples_.pop_front();
}

FNPoint PWPanGestureRecognizer::translationInView(const PWView* view) const
{
    auto window = window_.lock();
    if (!view || view == window.get())
        return {current_.x - origin_.x, current_.y - origin_.y};
    const FNPoint from = view->convertPointFromView(origin_, window.get());
    const FNPoint to = view->convertPointFromView(current_, window.get());
    return {to.x - from.x, to.y - from.y};
}

void PWPanGestureRecognizer::setTranslationInView(FNPoint translation, const PWView* view)
{
    auto window = window_.lock();
    if (!view || view == window.get()) {
        origin_ = {current_.x - translation.x, current_.y - translation.y};
        return;
    }
    const FNPoint to = view->convertPointFromView(current_, window.get());
    origin_ = view->convertPointToView({to.x - translation.x, to.y - translation.y}, window.get());
}

FNPoint PWPanGestureRecognizer::velocityInView(const PWView* view) const
{
    const double now = FNClock::current().uptime();
    if (samples_.size() < 2 || now - lastTime_ > kVelocityWindow)
        return {0, 0};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double span = last.time - first.time;
    if (span <= 0)
        return {0, 0};
    auto window = window_.lock();
    FNPoint from = first.location, to = last.location;
    if (view && view != window.get()) {
        from = view->convertPointFromView(from, window.get());
        to = view->convertPointFromView(to, window.get());
    }
    return {(to.x - from.x) / span, (to.y - from.y) / span};
}

void PWPanGestureRecognizer::touchesBegan(const PWTouchSet& arrived, const std::shared_ptr<PWEvent>& event)
{
    PWTouchSet added = arrived;
    if (touches().size() - ignored_.size() > maximumTouches_) {
        if (failsPastMaxTouches_) {
            if (state() == State::Possible)
                setState(State::Failed);
            return;
        }
        // The last fingers to come are the ones past the maximum.
        std::size_t extra = touches().size() - ignored_.size() - maximumTouches_;
        while (extra-- > 0 && !added.empty()) {
            ignored_.push_back(added.back());
            added.pop_back();
        }
        if (added.empty())
            return;
    }
    if (window_.expired() && !added.empty())
        window_ = added.front()->window();
    // A finger joining mid-gesture moves the centroid, not the translation.
    const FNPoint before = centroidWithout(added);
    const bool first = touches().size() - ignored_.size() == added.size();
    sample(event ? event->timestamp() : FNClock::current().uptime());
    if (first) {
        downAt_ = current_;
        origin_ = current_;
    } else {
        origin_.x += current_.x - before.x;
        origin_.y += current_.y - before.y;
    }
}

void PWPanGestureRecognizer::touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>& event)
{
    sample(event ? event->timestamp() : FNClock::current().uptime());
    if (state() == State::Possible) {
        if (touches().size() < minimumTouches_)
            return;
        if (!_canBeginWithMovement(std::hypot(current_.x - downAt_.x, current_.y - downAt_.y)))
            return;
        setState(_failsAtBeginning() ? State::Failed : State::Began);
        return;
    }
    setState(State::Changed);
}

void PWPanGestureRecognizer::touchesEnded(const PWTouchSet& lifted, const std::shared_ptr<PWEvent>&)
{
    PWTouchSet ended;
    for (const auto& touch : lifted) {
        if (auto found = std::find(ignored_.begin(), ignored_.end(), touch); found != ignored_.end())
            ignored_.erase(found);
        else
            ended.push_back(touch);
    }
    if (ended.empty())
        return;
    if (ended.size() < touches().size() - ignored_.size() - (lifted.size() - ended.size())) {
        const FNPoint after = centroidWithout(lifted);
        origin_.x += after.x - current_.x;
        origin_.y += after.y - current_.y;
        current_ = after;
        samples_.clear();
        samples_.push_back({lastTime_, current_});
        return;
    }
    setState(state() == State::Began || state() == State::Changed ? State::Ended : State::Failed);
}

void PWPanGestureRecognizer::reset()
{
    samples_.clear();
    ignored_.clear();
    window_.reset();
}
