/*
 * Recognizes one finger on the divider between two scenes, or two fingers astride it, and turns
 * their movement into a divider position. A new touch either starts tracking, is held as the
 * waiting touch for a short time, or fails the gesture. Once tracking has begun, moves update the
 * position, velocity and distances, and lifting or cancelling settles the state and clears the
 * touches. Geometry is worked out in interface-oriented coordinates, with the divider's place and
 * the single-touch areas asked of the delegate and the distance limits read from the settings.
 */
#include "layout/HTSceneResizeSnakebiteGestureRecognizer.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNQueue.h"
#include "layout/HTSnakebiteDebugWindow.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSnakebiteGestureSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"

#include <algorithm>
#include <cmath>

namespace {

// Fetched anew on each call, so a changed setting counts from the next check on.
std::shared_ptr<HTSnakebiteGestureSettings> settings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->snakebiteGestureSettings();
}

// A null touch is never contained, even if the set held one.
bool contains(const PWTouchSet& touches, const std::shared_ptr<PWTouch>& touch)
{
    return touch && std::find(touches.begin(), touches.end(), touch) != touches.end();
}

// Without a delegate the recognizer has no divider to measure against and never starts.
class NoDividerDelegate : public HTSceneResizeSnakebiteGestureRecognizerDelegate {
public:
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return nullptr;
    }
    float locationOfDividerForSceneResizeGestureRecognizer(const Recognizer&) override { return 0; }
    float sceneResizeGestureRecognizerLocationForViewOffset(const Recognizer&, float) override { return 0; }
    // Puts the divider about a billion points to the left, so a touch on screen is far beyond an
    // ordinary horizontal limit; as waiting is refused too, touchesBegan fails it at once.
    float sceneResizeGestureRecognizerViewOffsetForLocation(const Recognizer&, float) override { return -1e9f; }
    float heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) override { return 0; }
    float heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) override { return 0; }
    long interfaceOrientationForSceneResizeGestureRecognizer(const Recognizer&) override { return 1; }
    double minimumDurationForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) override { return 0; }
    float minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) override { return 0; }
    float verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(const Recognizer&) override { return 0; }
    bool sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        const Recognizer&, float) override
    {
        return false;
    }
    bool sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(const Recognizer&) override { return true; }
};

} // namespace

// The timeout block holds only a weak reference, so it cannot keep the recognizer alive;
// cancelling drops the block rather than leaving it queued for nothing.
HTSceneResizeSnakebiteGestureRecognizer::~HTSceneResizeSnakebiteGestureRecognizer()
{
    if (waitingTimeout_)
        waitingTimeout_->cancel();
}

std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizerDelegate>
HTSceneResizeSnakebiteGestureRecognizer::resizeDelegate() const
{
    if (auto delegate = std::dynamic_pointer_cast<HTSceneResizeSnakebiteGestureRecognizerDelegate>(this->delegate()))
        return delegate;
    static const auto none = std::make_shared<NoDividerDelegate>();
    return none;
}

// Needs a shared_ptr that already owns the recognizer, so it must not be used from the constructor
// or destructor.
std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer> HTSceneResizeSnakebiteGestureRecognizer::self()
{
    return std::static_pointer_cast<HTSceneResizeSnakebiteGestureRecognizer>(shared_from_this());
}

long HTSceneResizeSnakebiteGestureRecognizer::_interfaceOrientation()
{
    return resizeDelegate()->interfaceOrientationForSceneResizeGestureRecognizer(self());
}

namespace {

// Turns a point from the fixed space into the interface's. With bounds 768 by 1024, the point
// (100, 200) becomes (668, 824) for orientation 2, (200, 668) for 3 and (824, 100) for 4. Any
// other value leaves it as it is. The bounds must be the unturned ones, since width and height are
// used as they are before the turn.
FNPoint orientedPoint(FNPoint point, const FNRect& bounds, long orientation)
{
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    switch (orientation) {
    case 2:
        return {width - point.x, height - point.y};
    case 3:
        return {point.y, width - point.x};
    case 4:
        return {height - point.y, point.x};
    default:
        return point;
    }
}

// The space a location of the view is in. A system gesture's recognizer has no view: its touches
// are in the main screen's fixed (portrait) space.
FNRect snakebiteTouchSpaceBounds(const std::shared_ptr<PWView>& view)
{
    if (view)
        return view->bounds();
    auto screen = PWScreen::mainScreen();
    return screen ? screen->_referenceBounds() : FNRect{};
}

} // namespace

FNPoint HTSceneResizeSnakebiteGestureRecognizer::interfaceOrientedLocationInView(const std::shared_ptr<PWView>& view) const
{
    // The delegate is handed a non-const recognizer, hence the cast; this method itself changes
    // nothing.
    auto* self = const_cast<HTSceneResizeSnakebiteGestureRecognizer*>(this);
    return orientedPoint(locationInView(view), snakebiteTouchSpaceBounds(view), self->_interfaceOrientation());
}

// Every distance and area check goes through this conversion, so x runs across the divider
// whichever way the interface is turned.
FNPoint HTSceneResizeSnakebiteGestureRecognizer::_interfaceOrientedPoint(const std::shared_ptr<PWTouch>& touch)
{
    auto view = this->view();
    return orientedPoint(touch->locationInView(view), snakebiteTouchSpaceBounds(view), _interfaceOrientation());
}

FNRect HTSceneResizeSnakebiteGestureRecognizer::_interfaceOrientedBounds() const
{
    FNRect bounds = snakebiteTouchSpaceBounds(view());
    const long orientation = const_cast<HTSceneResizeSnakebiteGestureRecognizer*>(this)->_interfaceOrientation();
    // Orientations 3 and 4 lie on their side: 768 by 1024 becomes 1024 by 768. The origin is kept.
    if (orientation == 3 || orientation == 4)
        std::swap(bounds.size.width, bounds.size.height);
    return bounds;
}

// The delegate gives the divider's place as a location, which it must then convert to a view
// offset before it can be compared with a touch's x. It is asked each time, so a divider that has
// moved is measured where it is now.
float HTSceneResizeSnakebiteGestureRecognizer::_dividerViewOffset()
{
    auto delegate = resizeDelegate();
    return delegate->sceneResizeGestureRecognizerViewOffsetForLocation(
        self(), delegate->locationOfDividerForSceneResizeGestureRecognizer(self()));
}

// The opposite conversion to the one in _dividerViewOffset: from an x in the view to the location
// kept in dividerPosition_.
float HTSceneResizeSnakebiteGestureRecognizer::_normalizedLocationForViewOffset(float offset)
{
    return resizeDelegate()->sceneResizeGestureRecognizerLocationForViewOffset(self(), offset);
}

// Signed: positive to the right of the divider.
float HTSceneResizeSnakebiteGestureRecognizer::distanceFromDivider(const FNPoint& point)
{
    return static_cast<float>(point.x) - _dividerViewOffset();
}

// The widest test, horizontal only, with the limit itself still allowed. A touch that passes may
// yet be too far away to start alone.
bool HTSceneResizeSnakebiteGestureRecognizer::_canStartAnyKindOfTrackingWithTouch(const std::shared_ptr<PWTouch>& touch)
{
    return std::fabs(distanceFromDivider(_interfaceOrientedPoint(touch))) <= settings()->maxHorizontalTouchDistance();
}

// Both limits are exclusive. With a centre of 512 and a height of 100, a touch at y 470 is 42 away
// and passes, while one at 562 is exactly 50 away and does not. A height of zero therefore refuses
// every touch.
bool HTSceneResizeSnakebiteGestureRecognizer::_shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(FNPoint location,
                                                                                                         float distance)
{
    auto delegate = resizeDelegate();
    const float centre = delegate->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(self());
    const float height = delegate->heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(self());
    return std::fabs(distance) < settings()->maxSingleTouchDistanceFromDivider()
           && std::fabs(location.y - centre) < height / 2;
}

// Looks at the vertical position only; both paths to single-touch tracking have checked the
// distance from the divider beforehand.
bool HTSceneResizeSnakebiteGestureRecognizer::_singleTouchStartedInPinningAreaWithLocation(FNPoint location)
{
    auto delegate = resizeDelegate();
    const float centre = delegate->verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(self());
    const float height = delegate->heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(self());
    return std::fabs(location.y - centre) < height / 2;
}

bool HTSceneResizeSnakebiteGestureRecognizer::_shouldContinueTrackingInvalidTouchWithDistanceFromDivider(float distance)
{
    return resizeDelegate()->sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        self(), distance);
}

// Applies the test for starting alone to where the touch is now, so a waiting touch can be asked
// again after each move.
bool HTSceneResizeSnakebiteGestureRecognizer::willAllowResizeForSingleTouch(const std::shared_ptr<PWTouch>& touch)
{
    const FNPoint location = _interfaceOrientedPoint(touch);
    return _shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(location, distanceFromDivider(location));
}

void HTSceneResizeSnakebiteGestureRecognizer::touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&)
{
    auto delegate = resizeDelegate();
    // A further finger during tracking ends the gesture as failed. The left and right touches are
    // set and cleared together, so testing the left one covers the pair.
    if (leftTouch_ || singleTrackingTouch_) {
        failAndClear();
        return;
    }
    const bool singleOnly = delegate->sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(self());
    if (waitingTouch_ && singleOnly) {
        failAndClear();
        return;
    }
    if (touches.size() == 1) {
        const auto& touch = touches.front();
        if (waitingTouch_) {
            // The waiting touch delivered again is not a second finger.
            if (waitingTouch_ == touch)
                return;
            // The local copy keeps the first touch while the member is cleared, so the pair is
            // tracked with no touch left waiting. The pending timeout then finds nothing to fail.
            auto waiting = waitingTouch_;
            waitingTouch_ = nullptr;
            _startTrackingWithTouchAndTouch(waiting, touch);
            return;
        }
        const FNPoint location = _interfaceOrientedPoint(touch);
        const float distance = distanceFromDivider(location);
        const bool valid = _canStartAnyKindOfTrackingWithTouch(touch);
        const bool invalidButWaits = !valid && _shouldContinueTrackingInvalidTouchWithDistanceFromDivider(distance);
        // Nothing has been stored yet, so setting the state is enough and there are no touches to
        // clear.
        if (!valid && !invalidButWaits) {
            setState(State::Failed);
            return;
        }
        // A finger in the single-touch area starts at once, even where two fingers would be
        // allowed; a second finger landing later then fails the gesture.
        if (valid && _shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(location, distance)) {
            _startTrackingWithSingleTouch(touch);
            return;
        }
        // Stored before the choice below, because the timeout, the moves and the debug drawing
        // work from the waiting touch and its start.
        waitingTouch_ = touch;
        initialWaitingTouchLocation_ = location;
        const bool mayBecomeValid =
            invalidButWaits || (valid && _shouldContinueTrackingInvalidTouchWithDistanceFromDivider(distance));
        // A first finger may also wait for a second one, when two fingers may move the divider.
        if (mayBecomeValid || !singleOnly) {
            // Decides how touchesMoved treats the wait: when true the finger may travel until it
            // becomes valid, when false it must hold nearly still for a second finger.
            waitingForInvalidTouchToBecomeValid_ = mayBecomeValid;
            std::weak_ptr<HTSceneResizeSnakebiteGestureRecognizer> weak = self();
            if (waitingTimeout_)
                waitingTimeout_->cancel();
            // Limits the wait to 0.1. The block checks the state and the waiting touch again,
            // since tracking may have started or the gesture may have ended by then.
            waitingTimeout_ = FNQueue::main()->asyncAfter(0.1, [weak] {
                auto recognizer = weak.lock();
                if (recognizer && recognizer->state() == State::Possible && recognizer->waitingTouch_)
                    recognizer->failAndClear();
            });
            _debugRegionsDidChange();
        } else {
            // Reported while the refused touch is still stored; failAndClear reports again once it
            // is gone.
            _debugRegionsDidChange();
            failAndClear();
        }
        return;
    }
    // Two fingers landing in the same delivery need no wait.
    if (touches.size() == 2 && !waitingTouch_ && !singleOnly) {
        _startTrackingWithTouchAndTouch(touches[0], touches[1]);
        return;
    }
    // Left over are three or more touches at once, two while one already waits, and two where only
    // one is allowed.
    failAndClear();
}

// The fingers must not both be on one side of the divider. With the divider at 500, touches at 470
// and 540 lie 30 left and 40 right and pass this part, while 470 and 490 are both left and fail. A
// finger exactly on the divider counts as neither side. The spread, each finger's distance and the
// height difference must also keep within the settings, limits included.
bool HTSceneResizeSnakebiteGestureRecognizer::_checkInitialValidityOfTouchAndTouch(FNPoint a, FNPoint b)
{
    auto tunables = settings();
    const float maxHorizontal = tunables->maxHorizontalTouchDistance();
    const double apart = std::fabs(a.x - b.x);
    const float da = distanceFromDivider(a);
    const float db = distanceFromDivider(b);
    const bool bothLeft = da < 0 && db < 0;
    const bool bothRight = da > 0 && db > 0;
    return apart <= maxHorizontal && apart >= tunables->minHorizontalTouchDistance() && std::fabs(da) <= maxHorizontal
           && std::fabs(db) <= maxHorizontal && !bothLeft && !bothRight
           && std::fabs(a.y - b.y) <= tunables->maxVerticalTouchDistance();
}

void HTSceneResizeSnakebiteGestureRecognizer::_startTrackingWithTouchAndTouch(const std::shared_ptr<PWTouch>& first,
                                                                              const std::shared_ptr<PWTouch>& second)
{
    const FNPoint a = _interfaceOrientedPoint(first);
    const FNPoint b = _interfaceOrientedPoint(second);
    if (!_checkInitialValidityOfTouchAndTouch(a, b)) {
        failAndClear();
        return;
    }
    const double apart = std::fabs(a.x - b.x);
    // The midpoint stands for the pair: 470 and 540 are 70 apart, giving 505. The divider position
    // follows the midpoint from the start, not the place where the divider was.
    const float centre = static_cast<float>(std::min(a.x, b.x) + apart / 2);
    dividerPosition_ = _normalizedLocationForViewOffset(centre);
    previousTouchPosition_ = centre;
    // The later of the two times, so the first speed is measured from when both fingers were down.
    previousTouchTimestamp_ = std::max(first->timestamp(), second->timestamp());
    // The sides are fixed here by x, and the first touch is left on a tie. Later moves rely on
    // this order to notice the fingers crossing.
    const bool firstIsLeft = a.x <= b.x;
    leftTouch_ = firstIsLeft ? first : second;
    rightTouch_ = firstIsLeft ? second : first;
    distanceTraveledFromInitialLocation_ = 0;
    absoluteDistanceTraveled_ = 0;
    beganTrackingNearDivider_ = true;
    initialTouchLocation_ = {centre, a.y};
    // Comes last, so that whoever reacts to the Began state finds the touches, position and start
    // values already set.
    beginTracking();
}

// Reached from a new touch or from a waiting one that has become valid. The start is where the
// finger is now, so the distance covered while waiting does not count.
void HTSceneResizeSnakebiteGestureRecognizer::_startTrackingWithSingleTouch(const std::shared_ptr<PWTouch>& touch)
{
    const FNPoint location = _interfaceOrientedPoint(touch);
    dividerPosition_ = _normalizedLocationForViewOffset(static_cast<float>(location.x));
    singleTrackingTouch_ = touch;
    // Also disarms the pending timeout, which does nothing without a waiting touch.
    waitingTouch_ = nullptr;
    initialSingleTouchTimestamp_ = touch->timestamp();
    initialTouchLocation_ = location;
    previousTouchPosition_ = static_cast<float>(location.x);
    previousTouchTimestamp_ = touch->timestamp();
    distanceTraveledFromInitialLocation_ = 0;
    absoluteDistanceTraveled_ = 0;
    beganTrackingNearDivider_ = _singleTouchStartedInPinningAreaWithLocation(location);
    beginTracking();
}

void HTSceneResizeSnakebiteGestureRecognizer::beginTracking()
{
    // Tracking begins once per gesture: a recognizer that has already begun, failed or ended keeps
    // its state.
    if (state() != State::Possible)
        return;
    setState(State::Began);
    // The moves of the delivery that started tracking are already in the start.
    ignoresTouchesMoved_ = true;
    std::weak_ptr<HTSceneResizeSnakebiteGestureRecognizer> weak = self();
    // The flag is lifted in a later turn of the main queue, after the current delivery is over.
    // The weak reference allows for the recognizer being gone by then.
    FNQueue::main()->async([weak] {
        if (auto recognizer = weak.lock())
            recognizer->ignoresTouchesMoved_ = false;
    });
}

void HTSceneResizeSnakebiteGestureRecognizer::touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>&)
{
    if (ignoresTouchesMoved_)
        return;
    const bool twoTracked = leftTouch_ && rightTouch_;
    // Taken when two fingers are tracked, or when no finger waits or belongs to a pair, which
    // includes single-finger tracking. With no touches at all it does nothing.
    if (twoTracked || (!leftTouch_ && !rightTouch_ && !waitingTouch_)) {
        if (singleTrackingTouch_)
            _handleTouchesMovedForSingleTouchTracking(touches);
        else if (twoTracked)
            _handleTouchesMovedForMultipleTouchTracking(touches);
        return;
    }
    if (!waitingTouch_)
        return;
    if (waitingForInvalidTouchToBecomeValid_) {
        auto waiting = waitingTouch_;
        // Both tests are needed: the first holds the finger to the general horizontal limit, the
        // second to the single-touch area. Until both pass the touch goes on waiting, and only the
        // timeout, a lift, a cancel or another finger ends that.
        if (_canStartAnyKindOfTrackingWithTouch(waiting) && willAllowResizeForSingleTouch(waiting))
            _startTrackingWithSingleTouch(waiting);
        return;
    }
    // A finger waiting for its partner may drift by at most 3 in a straight line. A move of (2, 2)
    // is about 2.83 and is kept; (3, 1) is about 3.16 and fails.
    const FNPoint now = _interfaceOrientedPoint(waitingTouch_);
    if (std::hypot(now.x - initialWaitingTouchLocation_.x, now.y - initialWaitingTouchLocation_.y) > 3)
        failAndClear();
}

void HTSceneResizeSnakebiteGestureRecognizer::_handleTouchesMovedForMultipleTouchTracking(const PWTouchSet& touches)
{
    const FNPoint left = _interfaceOrientedPoint(leftTouch_);
    const FNPoint right = _interfaceOrientedPoint(rightTouch_);
    const bool cancelled =
        leftTouch_->phase() == PWTouchPhase::Cancelled || rightTouch_->phase() == PWTouchPhase::Cancelled;
    // Crossed fingers cancel the gesture as a cancelled touch does, because left and right would
    // no longer hold. Fingers at the same x are still accepted.
    if (cancelled || right.x < left.x) {
        _clearTrackingTouches();
        setState(State::Cancelled);
        return;
    }
    // The midpoint again: 480 and 560 give 520. If just one finger moves, the divider goes half as
    // far.
    const float position = static_cast<float>(left.x + std::fabs(left.x - right.x) / 2);
    dividerPosition_ = _normalizedLocationForViewOffset(position);
    // Uses the time of a finger that is in this delivery, since the other's may be older; the left
    // one is preferred if both moved.
    const auto& timed = contains(touches, leftTouch_) ? leftTouch_ : rightTouch_;
    _updateStatsForTouchPositionTimestamp(position, timed->timestamp());
    setState(State::Changed);
}

void HTSceneResizeSnakebiteGestureRecognizer::_handleTouchesMovedForSingleTouchTracking(const PWTouchSet& touches)
{
    // Moves of other fingers do not touch the position or the speed.
    if (!contains(touches, singleTrackingTouch_))
        return;
    if (singleTrackingTouch_->phase() == PWTouchPhase::Cancelled) {
        _clearTrackingTouches();
        setState(State::Cancelled);
        return;
    }
    const float position = static_cast<float>(_interfaceOrientedPoint(singleTrackingTouch_).x);
    dividerPosition_ = _normalizedLocationForViewOffset(position);
    _updateStatsForTouchPositionTimestamp(position, singleTrackingTouch_->timestamp());
    setState(State::Changed);
}

// Must run once per accepted move, as each call measures from the one before. Going from 505 to
// 520 in 0.02 seconds gives a velocity of 750; moving left gives a negative one.
void HTSceneResizeSnakebiteGestureRecognizer::_updateStatsForTouchPositionTimestamp(float position, double timestamp)
{
    const double elapsed = timestamp - previousTouchTimestamp_;
    // Two moves in one instant keep the last speed rather than dividing by zero.
    if (elapsed > 0)
        velocity_ = static_cast<float>((position - previousTouchPosition_) / elapsed);
    // Adds up the path whatever its direction, while the distance from the start is signed. From
    // 505 to 520 and back to 510, the path is 25 and the distance 5. This has to come before the
    // previous position is overwritten.
    absoluteDistanceTraveled_ += std::fabs(position - previousTouchPosition_);
    previousTouchPosition_ = position;
    previousTouchTimestamp_ = timestamp;
    distanceTraveledFromInitialLocation_ = position - static_cast<float>(initialTouchLocation_.x);
}

// Fails only a touch that was both too short and too still. With minimums of 0.2 seconds and 10
// points, a touch of 0.1 seconds that moved 4 fails, but one that moved 15 counts. Minimums of
// zero never fail a touch.
bool HTSceneResizeSnakebiteGestureRecognizer::_shouldConsiderSingleTouchTrackingAsFailed()
{
    auto delegate = resizeDelegate();
    const double lasted = singleTrackingTouch_->timestamp() - initialSingleTouchTimestamp_;
    const double moved = std::fabs(_interfaceOrientedPoint(singleTrackingTouch_).x - initialTouchLocation_.x);
    return lasted < delegate->minimumDurationForSingleTouchForSceneResizeGestureRecognizer(self())
           && moved < delegate->minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(self());
}

// Lifting any finger settles the gesture, so a pair ends as soon as one of its fingers goes up. A
// finger lifted while still waiting fails it.
void HTSceneResizeSnakebiteGestureRecognizer::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    if (state() == State::Began || state() == State::Changed) {
        const bool failed = singleTrackingTouch_ && _shouldConsiderSingleTouchTrackingAsFailed();
        setState(failed ? State::Failed : State::Ended);
    } else {
        setState(State::Failed);
    }
    // Cleared last, because the check above reads the tracked touch and its start values.
    _clearTrackingTouches();
}

void HTSceneResizeSnakebiteGestureRecognizer::touchesCancelled(const PWTouchSet&, const std::shared_ptr<PWEvent>&)
{
    // A gesture that never began cannot be cancelled, so it fails instead.
    const bool tracking = state() == State::Began || state() == State::Changed;
    setState(tracking ? State::Cancelled : State::Failed);
    _clearTrackingTouches();
}

// Switched off or taken over mid-gesture: nothing of it is kept.
void HTSceneResizeSnakebiteGestureRecognizer::reset()
{
    // With no touch held there is nothing to drop, and the shared debug window and the debug
    // delegate are left alone.
    if (leftTouch_ || singleTrackingTouch_ || waitingTouch_)
        _clearTrackingTouches();
}

void HTSceneResizeSnakebiteGestureRecognizer::failAndClear()
{
    setState(State::Failed);
    _clearTrackingTouches();
}

// The one place where a gesture's touches, start values and timeout are dropped. The divider
// position, velocity and travelled distances stay, so they can be read after the end; whether
// tracking began near the divider is reset and has to be read before.
void HTSceneResizeSnakebiteGestureRecognizer::_clearTrackingTouches()
{
    waitingTouch_ = nullptr;
    leftTouch_ = nullptr;
    rightTouch_ = nullptr;
    singleTrackingTouch_ = nullptr;
    initialWaitingTouchLocation_ = {};
    initialTouchLocation_ = {};
    initialSingleTouchTimestamp_ = 0;
    waitingForInvalidTouchToBecomeValid_ = false;
    beganTrackingNearDivider_ = false;
    // Without this, the timeout of an old wait could fire during the next gesture and fail its
    // waiting touch.
    if (waitingTimeout_) {
        waitingTimeout_->cancel();
        waitingTimeout_ = nullptr;
    }
    _stopDrawingDebugRegions();
    // Sent after the fields are cleared, so the debug delegate sees the empty state.
    _debugRegionsDidChange();
}

void HTSceneResizeSnakebiteGestureRecognizer::_drawDebugRegions()
{
    HTSnakebiteDebugWindow::showForRecognizer(self());
}

// Takes no recognizer: it hides the shared window, whichever recognizer it was shown for.
void HTSceneResizeSnakebiteGestureRecognizer::_stopDrawingDebugRegions()
{
    HTSnakebiteDebugWindow::hideShared();
}

void HTSceneResizeSnakebiteGestureRecognizer::_debugRegionsDidChange()
{
    if (auto delegate = debugDelegate())
        delegate->debugDrawingUpdatedForSceneResizeGestureRecognizer(self());
}
