/*
 * Runs touches through a state machine per recognizer and settles which recognizer wins the
 * fingers they share. _prepareForNewTouch puts a recognizer on a process-wide list of competitors,
 * then _deliverTouches passes each phase to the subclass callbacks, which call setState. Leaving
 * possible for began or ended goes through recognize, which may refuse the state, hold it in
 * pending_ or hand it to apply. There rivals fail, views lose the fingers, targets are told and
 * waiting recognizers are woken. resetIfDone brings a finished recognizer back to possible, but
 * puts that off while a delivery scope is open.
 */
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWGestureRecognizerDeliveryScope.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "toolkit/PWDelayedTouches.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWView.h"

#include "toolkit/PWPress.h"

#include <algorithm>

namespace {

// Recognizers following fingers now, or not yet back to possible: the ones that compete.
std::vector<std::weak_ptr<PWGestureRecognizer>>& recognizersInPlay()
{
    // Allocated on first use and never deleted, so the list outlives the destructors of static
    // objects.
    static auto* inPlay = new std::vector<std::weak_ptr<PWGestureRecognizer>>;
    return *inPlay;
}

const FNProcessStateReset kResetRecognizersInPlay([] { recognizersInPlay().clear(); });

std::vector<std::shared_ptr<PWGestureRecognizer>> liveRecognizersInPlay()
{
    // A copy with strong references: the loops over it change states, which can take entries off
    // the shared list or drop the last outside reference to a recognizer.
    std::vector<std::shared_ptr<PWGestureRecognizer>> live;
    for (const auto& weak : recognizersInPlay())
        if (auto recognizer = weak.lock())
            live.push_back(std::move(recognizer));
    return live;
}

bool isInPlay(const PWGestureRecognizer* recognizer)
{
    return std::any_of(recognizersInPlay().begin(), recognizersInPlay().end(),
                       [recognizer](const std::weak_ptr<PWGestureRecognizer>& weak) {
                           return weak.lock().get() == recognizer;
                       });
}

// The resets of recognizers done while an event is handed out, run once the last scope ends.
struct TouchDelivery {
    // Scopes may nest; only the outermost one runs the resets.
    int depth = 0;
    // The raw pointer only serves to spot a reset already queued and is not dereferenced; the
    // function holds the recognizer weakly.
    std::vector<std::pair<const PWGestureRecognizer*, std::function<void()>>> resets;
};

TouchDelivery& touchDelivery()
{
    static auto* delivery = new TouchDelivery;
    return *delivery;
}

const FNProcessStateReset kResetTouchDelivery([] { touchDelivery() = {}; });

} // namespace

PWGestureRecognizerDeliveryScope::PWGestureRecognizerDeliveryScope()
{
    ++touchDelivery().depth;
}

PWGestureRecognizerDeliveryScope::~PWGestureRecognizerDeliveryScope()
{
    auto& delivery = touchDelivery();
    if (--delivery.depth > 0)
        return;
    // Brings the count back to zero if the delivery state was cleared while this scope was open,
    // which would leave it at -1.
    delivery.depth = 0;
    // Moved out first, so that a reset which opens a scope of its own queues into the emptied list
    // and not into the one being walked.
    auto resets = std::move(delivery.resets);
    delivery.resets.clear();
    for (const auto& [recognizer, reset] : resets)
        reset();
}

const char* PWGestureRecognizerStateName(PWGestureRecognizerState state)
{
    switch (state) {
    case PWGestureRecognizerState::Possible:
        return "possible";
    case PWGestureRecognizerState::Began:
        return "began";
    case PWGestureRecognizerState::Changed:
        return "changed";
    case PWGestureRecognizerState::Ended:
        return "ended";
    case PWGestureRecognizerState::Cancelled:
        return "cancelled";
    case PWGestureRecognizerState::Failed:
        return "failed";
    }
    // Reached only by a value outside the enumeration; Recognized is the same value as Ended and
    // reads "ended".
    return "unknown";
}

PWGestureRecognizer::~PWGestureRecognizer()
{
    stopTimer();
}

void PWGestureRecognizer::startTimer(double seconds, std::function<void(PWGestureRecognizer&)> fired)
{
    stopTimer();
    // Held weakly, so a running timer does not keep its recognizer alive.
    std::weak_ptr<PWGestureRecognizer> weak = self();
    timer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(seconds, false, [weak, fired](FNTimer&) {
        auto recognizer = weak.lock();
        if (!recognizer)
            return;
        // Cleared before the call, so the callback sees no timer running and may start the next
        // one without losing it here.
        recognizer->timer_ = nullptr;
        fired(*recognizer);
    });
}

void PWGestureRecognizer::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_ = nullptr;
}

std::shared_ptr<PWGestureRecognizer> PWGestureRecognizer::self()
{
    // Works only while a shared_ptr owns the recognizer, so not from a constructor or destructor.
    return std::static_pointer_cast<PWGestureRecognizer>(shared_from_this());
}

void PWGestureRecognizer::addTargetAction(const std::shared_ptr<FNObject>& target, Action action)
{
    // Adding a target again replaces its action and moves it to the end of the calling order.
    removeTarget(target.get());
    targets_.push_back({target, target.get(), std::move(action)});
}

void PWGestureRecognizer::removeTarget(const FNObject* target)
{
    // Matches the raw key because the weak pointer no longer locks once the target is being
    // destroyed, when a target may still want to remove itself.
    std::erase_if(targets_, [target](const Target& entry) { return entry.key == target; });
}

void PWGestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled)
        return;
    // Neither state passes through recognize, so the flag already being off does not block the
    // change. A possible recognizer that is not in play has nothing to give up and stays as it is.
    if (state_ == State::Began || state_ == State::Changed)
        setState(State::Cancelled);
    else if (state_ == State::Possible && isInPlay(this))
        setState(State::Failed);
}

void PWGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<PWGestureRecognizer>& other)
{
    if (other && other.get() != this)
        failureRequirements_.push_back(other);
}

void PWGestureRecognizer::removeFailureRequirement(const std::shared_ptr<PWGestureRecognizer>& other)
{
    // Going ahead with a held recognition runs target actions, which may release the last outside
    // reference.
    auto keep = self();
    // Removes every entry for the other, however often it was asked for, and drops entries whose
    // recognizer is gone.
    std::erase_if(failureRequirements_, [&other](const std::weak_ptr<PWGestureRecognizer>& weak) {
        auto held = weak.lock();
        return !held || held == other;
    });
    // This runs the whole decision again, so the recognition stays held if another requirement is
    // still open.
    if (pending_)
        resolvePending();
}

bool PWGestureRecognizer::_requiresFailureOf(const std::shared_ptr<PWGestureRecognizer>& other) const
{
    // Looks only at requirements set on this recognizer; waitsForFailureOf also counts what the
    // other's delegate says.
    return std::any_of(failureRequirements_.begin(), failureRequirements_.end(),
                       [&other](const std::weak_ptr<PWGestureRecognizer>& weak) { return other && weak.lock() == other; });
}

bool PWGestureRecognizer::_acceptsTouchType(long type) const
{
    // An empty list accepts no touch at all.
    return std::find(allowedTouchTypes_.begin(), allowedTouchTypes_.end(), type) != allowedTouchTypes_.end();
}

bool PWGestureRecognizer::waitsForFailureOf(const std::shared_ptr<PWGestureRecognizer>& other)
{
    if (!other || other.get() == this)
        return false;
    const bool asked = std::any_of(failureRequirements_.begin(), failureRequirements_.end(),
                                   [&other](const std::weak_ptr<PWGestureRecognizer>& weak) {
                                       return weak.lock() == other;
                                   });
    if (asked)
        return true;
    // The delegate is asked anew on each check, so its answer may change while a recognition is
    // held.
    auto delegate = other->delegate_.lock();
    return delegate && delegate->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(other, self());
}

FNPoint PWGestureRecognizer::locationInView(const PWView* view) const
{
    if (touches_.empty())
        return {};
    FNPoint sum{0, 0};
    // The plain average: fingers at (0, 0) and (10, 20) give (5, 10). The location jumps when a
    // finger is added or lifted.
    for (const auto& touch : touches_) {
        const FNPoint point = touch->locationInView(view);
        sum.x += point.x;
        sum.y += point.y;
    }
    const double count = static_cast<double>(touches_.size());
    return {sum.x / count, sum.y / count};
}

double PWGestureRecognizer::_maximumForceOfTouches() const
{
    double force = 0;
    for (const auto& touch : touches_)
        force = std::max(force, touch->force());
    return force;
}

FNPoint PWGestureRecognizer::locationOfTouchInView(std::size_t index, const PWView* view) const
{
    // Indexes follow the order in which fingers went down and shift when an earlier one lifts; an
    // index past the end gives the zero point.
    return index < touches_.size() ? touches_[index]->locationInView(view) : FNPoint{};
}

bool PWGestureRecognizer::isFinished() const
{
    return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
}

bool PWGestureRecognizer::isRecognizing() const
{
    // Ended counts here as well as in isFinished: until its reset, a recognizer that has ended
    // still holds its fingers against the others.
    return state_ == State::Began || state_ == State::Changed || state_ == State::Ended;
}

bool PWGestureRecognizer::sharesTouchWith(const PWGestureRecognizer& other) const
{
    return std::any_of(touches_.begin(), touches_.end(), [&other](const std::shared_ptr<PWTouch>& touch) {
        return std::find(other.touches_.begin(), other.touches_.end(), touch) != other.touches_.end();
    });
}

bool PWGestureRecognizer::outranks(const std::shared_ptr<PWGestureRecognizer>& other) const
{
    // Between two system gestures neither outranks the other, so the ordinary rules decide.
    return systemGesture_ && !other->systemGesture_;
}

bool PWGestureRecognizer::mayRecognizeWith(const std::shared_ptr<PWGestureRecognizer>& other)
{
    auto me = self();
    // A yes from either side's delegate is enough, and the second is asked only if the first did
    // not agree.
    if (auto delegate = delegate_.lock())
        if (delegate->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(me, other))
            return true;
    if (auto delegate = other->delegate_.lock())
        if (delegate->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, me))
            return true;
    return false;
}

bool PWGestureRecognizer::prevents(const std::shared_ptr<PWGestureRecognizer>& other)
{
    auto me = self();
    return canPreventGestureRecognizer(other) && other->canBePreventedByGestureRecognizer(me);
}

void PWGestureRecognizer::_prepareForNewTouch()
{
    // A finger whose lift reached no window (its window went away under it) is up all the same:
    // a gesture left with no finger ends, and one over starts again.
    std::erase_if(touches_, [](const std::shared_ptr<PWTouch>& touch) {
        return !touch->window() && (touch->phase() == PWTouchPhase::Ended || touch->phase() == PWTouchPhase::Cancelled);
    });
    if (touches_.empty() && (state_ == State::Began || state_ == State::Changed))
        setState(State::Cancelled);
    // A gesture that ended with its fingers up starts over with the next finger.
    if (isFinished() && touches_.empty())
        resetIfDone();
    // Comes after the reset above, which would take the recognizer off the list again.
    if (!isInPlay(this))
        recognizersInPlay().push_back(self());
}

void PWGestureRecognizer::_deliverTouches(PWTouchPhase phase, const PWTouchSet& touches,
                                          const std::shared_ptr<PWEvent>& event)
{
    if (touches.empty())
        return;
    // Subclass callbacks and target actions may release the last outside reference before this
    // method is done.
    auto keep = self();
    // Kept for takeTouchesFromViews, which passes it on when it cancels a view's touches.
    event_ = event;
    if (phase == PWTouchPhase::Began)
        for (const auto& touch : touches)
            if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end())
                touches_.push_back(touch);
    // A recognizer whose gesture is over, or that waits to recognize, only counts fingers out.
    const bool listening = enabled_ && !isFinished() && !pending_;
    // New fingers are already in touches_ at this point, while lifted ones are still there, so
    // touchesEnded can read their locations.
    if (listening) {
        switch (phase) {
        case PWTouchPhase::Began:
            touchesBegan(touches, event);
            break;
        case PWTouchPhase::Moved:
            touchesMoved(touches, event);
            break;
        case PWTouchPhase::Ended:
            touchesEnded(touches, event);
            break;
        case PWTouchPhase::Cancelled:
            touchesCancelled(touches, event);
            break;
        case PWTouchPhase::Stationary:
            break;
        }
    }
    // Lost fingers end whatever the gesture was doing.
    if (phase == PWTouchPhase::Cancelled && enabled_ && !isFinished()) {
        // One cancelled finger is enough, even if others stay down. A recognition still held back
        // counts as possible here, so it fails and is dropped.
        if (state_ == State::Possible)
            setState(State::Failed);
        else
            setState(State::Cancelled);
    }
    if (phase == PWTouchPhase::Ended || phase == PWTouchPhase::Cancelled) {
        std::erase_if(touches_, [&touches](const std::shared_ptr<PWTouch>& touch) {
            return std::find(touches.begin(), touches.end(), touch) != touches.end();
        });
        // A state finished inside the callbacks could not reset there because the lifted fingers
        // were still counted, so the check is made again.
        if (isFinished() && touches_.empty())
            resetIfDone();
    }
}

void PWGestureRecognizer::setState(State state)
{
    // A change may be told again and again; any other state only once.
    if (state == state_ && state != State::Changed)
        return;
    auto keep = self();
    // Only a request: afterwards the state may be the one asked for, failed, or still possible
    // with the recognition held. A subclass must not assume that it took effect.
    if (state_ == State::Possible && (state == State::Began || state == State::Ended)) {
        recognize(state);
        return;
    }
    // Giving up also drops the held recognition, or it could go ahead later.
    if (state_ == State::Possible && pending_ && (state == State::Failed || state == State::Cancelled))
        pending_.reset();
    apply(state);
}

void PWGestureRecognizer::recognize(State state)
{
    auto me = self();
    if (!enabled_)
        return;
    // Asked again each time a held recognition is retried, so the delegate can be called more than
    // once for one gesture.
    if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(me)) {
        apply(State::Failed);
        return;
    }
    auto own = view_.lock();
    for (const auto& touch : touches_) {
        auto under = touch->view();
        // Views under the fingers other than the recognizer's own may refuse too; one refusal
        // fails the gesture.
        if (under && under != own && !under->gestureRecognizerShouldBeginOverView(me)) {
            apply(State::Failed);
            return;
        }
    }
    bool waiting = false;
    // Only recognizers in play are looked at, so a required one that follows no finger does not
    // hold this one up.
    for (const auto& required : liveRecognizersInPlay()) {
        if (!waitsForFailureOf(required))
            continue;
        if (required->isRecognizing()) {
            apply(State::Failed);
            return;
        }
        if (required->state_ == State::Possible)
            waiting = true;
    }
    if (waiting) {
        // The state stays possible meanwhile. For example, a wanted Ended is stored here; when the
        // required recognizer fails, resolvePending calls recognize(Ended) again, and when it
        // recognizes instead, that same call ends in Failed.
        pending_ = state;
        return;
    }
    // Another recognizer already has these fingers.
    for (const auto& other : liveRecognizersInPlay())
        if (other != me && other->isRecognizing() && other->sharesTouchWith(*this) && !mayRecognizeWith(other) &&
            !outranks(other) && other->prevents(me)) {
            apply(State::Failed);
            return;
        }
    pending_.reset();
    apply(state);
}

void PWGestureRecognizer::resolvePending()
{
    if (!pending_ || state_ != State::Possible)
        return;
    const State wanted = *pending_;
    // Cleared before the retry, because recognize stores the state again if something else is
    // still to be waited for.
    pending_.reset();
    recognize(wanted);
}

void PWGestureRecognizer::apply(State state)
{
    auto me = self();
    const State old = state_;
    // Set before anyone else is told, since the rivals and waiting recognizers called below read
    // this state to decide their own.
    state_ = state;
    if (old == State::Possible && (state == State::Began || state == State::Ended)) {
        // The fingers are this recognizer's now.
        for (const auto& other : liveRecognizersInPlay()) {
            // A system gesture held back by another loses the fingers like any recognizer.
            if (other == me || !other->sharesTouchWith(*this) || (other->outranks(me) && !other->pending_) ||
                mayRecognizeWith(other) || !prevents(other))
                continue;
            // A rival still possible fails. One that has already begun is cancelled only by a
            // system gesture; otherwise it carries on.
            if (other->state_ == State::Possible)
                other->setState(State::Failed);
            else if (outranks(other) && (other->state_ == State::Began || other->state_ == State::Changed))
                other->setState(State::Cancelled);
        }
        if (cancelsTouchesInView_)
            takeTouchesFromViews();
    }
    if (state != State::Possible && state != State::Failed)
        tellTargets();
    // Must come before the reset below: waiting recognizers have to find this one on the list as
    // recognized or failed. After a reset they would not see a recognition and would go ahead as
    // well.
    if (state == State::Failed || state == State::Began || state == State::Ended)
        failedOrRecognized();
    // With fingers still down the finished state stays, and _deliverTouches resets once the last
    // one is counted out.
    if (isFinished() && touches_.empty())
        resetIfDone();
}

void PWGestureRecognizer::tellTargets()
{
    auto me = self();
    // Walks a copy because an action may add or remove targets. One removed during the round is
    // still called in it if its target is alive.
    for (const Target& entry : std::vector(targets_))
        if (auto target = entry.target.lock())
            entry.action(me);
}

void PWGestureRecognizer::takeTouchesFromViews()
{
    for (const auto& touch : std::vector(touches_)) {
        // Another recognizer has already taken this finger, and the view should hear of the
        // cancellation once.
        if (touch->_isCancelledForView())
            continue;
        // Marked before the view is called, so a nested call from its handler skips this finger.
        touch->_setCancelledForView();
        // A finger held back from its view never reached it, so there is nothing to cancel.
        if (PWTouchIsDelayedForView(touch)) {
            PWTouchSetDelayedForView(touch, false);
            continue;
        }
        if (auto view = touch->view())
            view->touchesCancelled({touch}, event_);
    }
}

void PWGestureRecognizer::failedOrRecognized()
{
    auto me = self();
    // Those waiting for this one to fail may go on now (or fail with it recognized).
    for (const auto& other : liveRecognizersInPlay()) {
        if (other->pending_ && other->waitsForFailureOf(me))
            other->resolvePending();
    }
}

void PWGestureRecognizer::resetIfDone()
{
    // Does not itself check that the gesture is over: callers first make sure that the state is
    // finished and no fingers remain.
    auto me = self();
    // While an event is being handed out the finished state stays visible, so recognizers reached
    // later by the same event can still judge by it.
    if (auto& delivery = touchDelivery(); delivery.depth > 0) {
        if (std::none_of(delivery.resets.begin(), delivery.resets.end(), [this](const auto& entry) { return entry.first == this; })) {
            std::weak_ptr<PWGestureRecognizer> weak = me;
            delivery.resets.emplace_back(this, [weak] {
                // Unless a new finger started it over meanwhile.
                if (auto recognizer = weak.lock(); recognizer && recognizer->isFinished() && recognizer->touches_.empty())
                    recognizer->resetIfDone();
            });
        }
        return;
    }
    // Written directly and not through apply, so the return to possible tells no targets and wakes
    // no waiting recognizers.
    state_ = State::Possible;
    pending_.reset();
    event_.reset();
    stopTimer();
    std::erase_if(recognizersInPlay(), [this](const std::weak_ptr<PWGestureRecognizer>& weak) {
        auto held = weak.lock();
        return !held || held.get() == this;
    });
    // Called last, when the state, timer and list entry are already cleared, so a subclass finds
    // the recognizer as good as new.
    reset();
}

bool PWGestureRecognizer::_deliverPressEnded(const std::shared_ptr<PWPress>& press)
{
    if (!press || !enabled_ || state_ != State::Possible ||
        std::find(allowedPressTypes_.begin(), allowedPressTypes_.end(), press->type()) == allowedPressTypes_.end())
        return false;
    // Asked ahead of setState so that a no leaves the recognizer possible and not failed; on a
    // yes, recognize asks once more.
    if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(self()))
        return false;
    setState(State::Ended);
    if (isFinished() && touches_.empty())
        resetIfDone();
    return true;
}
