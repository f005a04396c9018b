/*
 * Decides, for a swipe along one screen edge, whether it shows the tongue, hides it or is passed
 * to the delegate as a pull. Installation builds the recognizer and a hidden container with
 * backdrop and chevron, and must come before the rest. The recognizer then asks
 * gestureRecognizerShouldBegin, and each later change goes through _handlePullGesture, which picks
 * a route and keeps to it through the three gesture flags. Presenting and dismissing share
 * tongueVisible_, the dismiss timer and the orientation hold. Geometry is worked out afresh from
 * the containing view's bounds and the delegate's answers.
 */
#include "gestures/HTGrabberTongue.h"

#include "core/HTCommon.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "gestures/HTChevronView.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "gestures/HTSystemGestureManager.h"
#include "layout/HTPIPController.h"
#include "stagehand/SHSystemGestureManager.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWBackdropView.h"

#include <cmath>
#include <numbers>

namespace {

// One string switches the override on and off, so a hold is released under the reason it was taken
// with.
constexpr const char* kOrientationLockReason = "HTOrientationLockForGrabber";
// As large as the corner radius, so the rounded corners on the outer side lie beyond the view's
// edge and the tab seems to grow out of it.
constexpr double kEdgeOverhang = 6;
// Centres the chevron in the part that shows: of 36 points the first 6 are past the edge, so the
// visible middle is (6 + 36) / 2 = 21, which is 3 beyond the container's own middle of 18.
constexpr double kChevronDrop = 3;
constexpr double kCornerRadius = 6;

double floorToPixels(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::floor(value * scale) / scale;
}

// How far a point lies inside the rectangle from the edge, or (with an empty rectangle) how fast
// a velocity leads away from it; 0 for no single edge.
double awayFromEdge(unsigned edge, FNPoint value, const FNRect& rect)
{
    // Bottom and right subtract from the far side, so inward is positive on all four edges. In
    // bounds 800 high a touch at y 790 is 10 from the bottom; with the empty rectangle a vertical
    // velocity of -300 there becomes 300.
    switch (edge) {
    case PWRectEdgeTop:
        return value.y - rect.minY();
    case PWRectEdgeLeft:
        return value.x - rect.minX();
    case PWRectEdgeBottom:
        return rect.maxY() - value.y;
    case PWRectEdgeRight:
        return rect.maxX() - value.x;
    default:
        return 0;
    }
}

// Called with true when the tongue is presented and with false once its dismissal completes;
// without a lock manager it does nothing.
void holdOrientation(bool hold)
{
    if (auto locks = HTOrientationLockManager::sharedInstance())
        locks->setLockOverrideEnabledForReason(hold, kOrientationLockReason);
}

} // namespace

std::shared_ptr<HTGrabberTongue> HTGrabberTongue::withDelegateEdgeType(const std::shared_ptr<HTGrabberTongueDelegate>& delegate,
                                                                       unsigned edge, unsigned systemGestureType)
{
    FN_PARAMETER_ASSERT_TEXT(delegate, "delegate");
    // The constructor is private, out of reach of std::make_shared. The object must be owned by a
    // shared pointer, since self() relies on shared_from_this().
    return std::shared_ptr<HTGrabberTongue>(new HTGrabberTongue(delegate, edge, systemGestureType));
}

// Stores the arguments only. The recognizer needs self(), which does not work inside a
// constructor, so building waits for installation.
HTGrabberTongue::HTGrabberTongue(std::shared_ptr<HTGrabberTongueDelegate> delegate, unsigned edge, unsigned type)
    : delegate_(std::move(delegate)), screenEdge_(edge), systemGestureType_(type)
{
}

HTGrabberTongue::~HTGrabberTongue()
{
    if (dismissTimer_)
        dismissTimer_->invalidate();
    // Destructors must not throw: a tongue let go without invalidation is reported.
    if (!invalidated_)
        FNLogError("Invalid parameter not satisfying: %@", "_invalidated");
}

// The order matters: the view is remembered and the container made before the frame is computed,
// because _frameForTongueWhenVisible reads both. The view is kept weakly; with none, the bounds
// count as empty.
void HTGrabberTongue::installInViewWithColorStyle(const std::shared_ptr<PWView>& view, int colorStyle)
{
    if (installed_)
        FNRaiseInternalInconsistency("Can't install more than once");
    installed_ = true;
    containingView_ = view;
    _createTongueAndGestureRecognizersIfNecessaryWithColorStyle(colorStyle);
    // Waiting out of sight where it will slide from; a tongue for no single edge stops here.
    tongueContainer_->setFrame(_frameForTongueWhenVisible(false));
    if (view)
        view->addSubview(tongueContainer_);
}

// The delegate is held strongly, so an owner that is also the delegate would form a cycle with its
// tongue until this call. Afterwards the geometry questions get their fallbacks, no new pull is
// allowed to begin and _handlePullGesture returns at once.
void HTGrabberTongue::invalidate()
{
    delegate_.reset();
    invalidated_ = true;
}

void HTGrabberTongue::_createTongueAndGestureRecognizersIfNecessaryWithColorStyle(int colorStyle)
{
    if (tongueContainer_)
        return;
    // The tongue owns the recognizer and the recognizer keeps the action, so a strong capture
    // would keep the tongue alive for good.
    std::weak_ptr<HTGrabberTongue> weakSelf = self();
    edgePullGestureRecognizer_ = std::make_shared<HTScreenEdgePanGestureRecognizer>();
    edgePullGestureRecognizer_->addTargetAction(self(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& changed) {
        if (auto tongue = weakSelf.lock())
            tongue->_handlePullGesture(std::static_pointer_cast<HTScreenEdgePanGestureRecognizer>(changed));
    });
    edgePullGestureRecognizer_->setEdges(screenEdge_);
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*edgePullGestureRecognizer_, false);
    edgePullGestureRecognizer_->setDelegate(self());
    // Only the starting value: gestureRecognizerShouldBegin sets it anew for each gesture.
    edgePullGestureRecognizer_->setCancelsTouchesInView(false);
    HTSystemGestureManager::mainDisplayManager()->addGestureRecognizerWithType(edgePullGestureRecognizer_, systemGestureType_);

    tongueContainer_ = std::make_shared<PWView>(FNRect::make(0, 0, kTongueWidth, kTongueHeight));
    tongueContainer_->layer()->setCornerRadius(kCornerRadius);
    tongueContainer_->setClipsToBounds(true);
    tongueContainer_->setOpaque(false);
    tongueContainer_->setUserInteractionEnabled(true);
    // Stays transparent until _presentTongue, so nothing shows while the tongue waits beyond the
    // edge.
    tongueContainer_->setAlpha(0);

    auto settings = _PWBackdropViewSettings::settingsForPrivateStyle(colorStyle == 0 ? 2060 : 11050);
    tongueBackdropView_ = std::make_shared<_PWBackdropView>(tongueContainer_->bounds(), settings);
    tongueBackdropView_->setComputesColorSettings(true);
    // The backdrop blurs nothing yet: its tint stands for it.
    tongueBackdropView_->setBackgroundColor(colorStyle == 0 ? PWColor::colorWithWhiteAlpha(0.97, 0.8)
                                                            : PWColor::colorWithWhiteAlpha(0.11, 0.73));
    tongueChevron_ = _newChevronViewWithColorStyle(colorStyle);
    // The backdrop goes in first so that the chevron is drawn over it.
    tongueContainer_->addSubview(tongueBackdropView_);
    tongueContainer_->addSubview(tongueChevron_);
}

std::shared_ptr<HTChevronView> HTGrabberTongue::_newChevronViewWithColorStyle(int colorStyle) const
{
    std::shared_ptr<HTChevronView> chevron;
    if (colorStyle == 0) {
        chevron = HTChevronView::withColor(PWColor::blackColor());
    } else {
        chevron = HTChevronView::withColor(PWColor::colorWithWhiteAlpha(0.75, 1));
        // The overlay blend is used only at a graphics quality of exactly 100 and without enhanced
        // contrast; otherwise the mode is 0.
        const bool overlay = HTGraphicsQuality() == 100 && !PWAccessibilityIsEnhanceBackgroundContrastEnabled();
        chevron->setDrawsAsBackdropOverlayWithBlendMode(overlay ? 3 : 0);
        chevron->setAlpha(1);
    }
    // The size must be settled here, since _chevronFrameForTongueBounds only places the chevron
    // and takes its size as it finds it.
    chevron->sizeToFit();
    // Down for every edge: the container's rotation turns the chevron along with the tab, so it
    // points inward from whichever edge is used.
    chevron->setStateAnimated(HTChevronView::Down, false);
    return chevron;
}

// Geometry

FNRect HTGrabberTongue::_frameForTongueWhenVisible(bool visible) const
{
    auto view = containingView_.lock();
    const FNRect bounds = view ? view->bounds() : FNRect{};
    // The size is read from the container's current frame; the constants serve only before the
    // container exists.
    const FNSize size = tongueContainer_ ? tongueContainer_->frame().size : FNSize{kTongueWidth, kTongueHeight};
    const double w = size.width, h = size.height;
    const double c = _centerOnScreenEdge();
    // With centre 200 and size 62 by 36 at the top, x is 169 and y is -6 when visible, leaving 30
    // points in view, or -42 when hidden. At the bottom of a view 800 high, y is 770 or 806.
    switch (screenEdge_) {
    case PWRectEdgeTop:
        return FNRect::make(floorToPixels(c - w / 2), visible ? -kEdgeOverhang : -kEdgeOverhang - h, w, h);
    case PWRectEdgeLeft:
        return FNRect::make(visible ? -kEdgeOverhang : -kEdgeOverhang - w, floorToPixels(c - h / 2), w, h);
    case PWRectEdgeBottom:
        return FNRect::make(floorToPixels(c - w / 2), visible ? bounds.size.height + kEdgeOverhang - h : bounds.size.height + kEdgeOverhang, w, h);
    case PWRectEdgeRight:
        return FNRect::make(visible ? bounds.size.width + kEdgeOverhang - w : bounds.size.width + kEdgeOverhang, floorToPixels(c - h / 2), w, h);
    default:
        FNRaiseInternalInconsistency("Grabbers can only be installed on one edge");
    }
}

FNAffineTransform HTGrabberTongue::_transformForTongue() const
{
    // The tab is laid out as for the top edge, which needs no turn; the other edges rotate that
    // layout.
    double angle = 0;
    if (screenEdge_ == PWRectEdgeLeft)
        angle = -std::numbers::pi / 2;
    else if (screenEdge_ == PWRectEdgeRight)
        angle = std::numbers::pi / 2;
    else if (screenEdge_ == PWRectEdgeBottom)
        angle = std::numbers::pi;
    FNAffineTransform transform = FNAffineTransform::rotation(angle);
    // Whole quarter turns: no rounding error left in the matrix.
    transform.a = std::round(transform.a);
    transform.b = std::round(transform.b);
    transform.c = std::round(transform.c);
    transform.d = std::round(transform.d);
    return transform;
}

// Works in the container's unrotated coordinates, so the drop leads away from the edge on every
// side. A 36 by 14 chevron in a 62 by 36 tongue lands at x 13, y 14.
FNRect HTGrabberTongue::_chevronFrameForTongueBounds(const FNRect& bounds) const
{
    const FNSize size = tongueChevron_->frame().size;
    const double x = floorToPixels(bounds.midX() - size.width / 2);
    const double y = floorToPixels(bounds.midY() - size.height / 2) + kChevronDrop;
    return FNRect::make(x, y, size.width, size.height);
}

// Zero when the containing view is gone.
double HTGrabberTongue::_edgeLength() const
{
    auto view = containingView_.lock();
    const FNRect bounds = view ? view->bounds() : FNRect{};
    return screenEdge_ == PWRectEdgeTop || screenEdge_ == PWRectEdgeBottom ? bounds.size.width : bounds.size.height;
}

double HTGrabberTongue::_alongEdge(FNPoint point) const
{
    return screenEdge_ == PWRectEdgeTop || screenEdge_ == PWRectEdgeBottom ? point.x : point.y;
}

// The question is a pointer to one of the delegate's optional methods, so all three share this
// null check. Only an empty answer gives way to the fallback; an answer of 0 is kept. The const
// cast is needed because the delegate takes a non-const tongue.
double HTGrabberTongue::_delegateAnswerOr(Question question, double fallback) const
{
    if (!delegate_)
        return fallback;
    auto self = std::const_pointer_cast<HTGrabberTongue>(std::static_pointer_cast<const HTGrabberTongue>(shared_from_this()));
    return ((*delegate_).*question)(self).value_or(fallback);
}

double HTGrabberTongue::_centerOnScreenEdge() const
{
    return _delegateAnswerOr(&HTGrabberTongueDelegate::grabberTongueCenterOnEdge, _edgeLength());
}

double HTGrabberTongue::_widthOfActiveEdgeCenteredAtTongue() const
{
    return _delegateAnswerOr(&HTGrabberTongueDelegate::grabberTongueWidthOfActiveEdge, _edgeLength());
}

double HTGrabberTongue::_widthOfGrabberFreeRegionAroundTongue() const
{
    // The default equals the tongue's width, so without an answer the free region and the tongue's
    // own zone are the same stretch of edge.
    return _delegateAnswerOr(&HTGrabberTongueDelegate::grabberTongueWidthOfGrabberFreeRegion, kDefaultGrabberFreeWidth);
}

// Both ends count as inside: centre 200 and width 62 accept 169 to 231.
bool HTGrabberTongue::_isInZone(double coordinate, double width) const
{
    const double center = _centerOnScreenEdge();
    return center - width / 2 <= coordinate && coordinate <= center + width / 2;
}

FNPoint HTGrabberTongue::_locationOfRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) const
{
    auto view = containingView_.lock();
    return SHSystemGestureLocationInView(recognizer, view.get());
}

double HTGrabberTongue::_distanceFromEdgeForRecognizer(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer) const
{
    // The public distanceFromEdge() may be asked before installation, when there is no recognizer
    // yet.
    if (!recognizer)
        return 0;
    auto view = containingView_.lock();
    return awayFromEdge(screenEdge_, _locationOfRecognizer(recognizer), view ? view->bounds() : FNRect{});
}

double HTGrabberTongue::_edgeOrientedVelocityForRecognizer(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer) const
{
    auto view = containingView_.lock();
    return awayFromEdge(screenEdge_, recognizer->velocityInView(view.get()), FNRect{});
}

// Presenting and dismissing

void HTGrabberTongue::_presentTongue()
{
    // Told before anything changes: the delegate still sees the tongue as not visible, and what it
    // adjusts now counts in the frames computed below.
    if (delegate_)
        delegate_->grabberTongueWillPresent(self());
    tongueVisible_ = true;
    holdOrientation(true);
    tongueContainer_->setAlpha(1);
    // An earlier showing leaves its rotation on the container. It is cleared so that frame and
    // chevron are set on the upright tab, and the turn is put back afterwards.
    tongueContainer_->setTransform(FNAffineTransform::identity());
    tongueContainer_->setFrame(_frameForTongueWhenVisible(false));
    tongueChevron_->setFrame(_chevronFrameForTongueBounds(tongueContainer_->bounds()));
    tongueContainer_->setTransform(_transformForTongue());
    std::weak_ptr<HTGrabberTongue> weakSelf = self();
    PWView::animateWithDurationAnimations(kPresentationDuration, [weakSelf] {
        if (auto tongue = weakSelf.lock())
            tongue->tongueContainer_->setFrame(tongue->_frameForTongueWhenVisible(true));
    });
    // A new showing starts its own full delay; an older timer would cut it short.
    if (dismissTimer_)
        dismissTimer_->invalidate();
    dismissTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(kAutoDismissDelay, false, [weakSelf](FNTimer&) {
        if (auto tongue = weakSelf.lock())
            tongue->_dismissTongueWithStyleAnimated(0, true);
    });
    // The common modes let the timer fire while touches are being tracked as well.
    FNRunLoop::main()->addTimerForMode(dismissTimer_, kFNRunLoopCommonModes);
}

bool HTGrabberTongue::dismissWithStyleAnimated(int style, bool animated)
{
    if (!tongueVisible_)
        return false;
    _dismissTongueWithStyleAnimated(style, animated);
    return true;
}

// Also reached from the timer and from a swipe beside the tongue. The flag falls before the
// animation starts, so a swipe made during the slide already counts as one with no tongue showing.
void HTGrabberTongue::_dismissTongueWithStyleAnimated(int style, bool animated)
{
    if (dismissTimer_) {
        dismissTimer_->invalidate();
        dismissTimer_.reset();
    }
    tongueVisible_ = false;
    std::weak_ptr<HTGrabberTongue> weakSelf = self();
    auto change = [weakSelf, style] {
        auto tongue = weakSelf.lock();
        if (!tongue)
            return;
        // A fade leaves the frame where it is; the next presentation sets both frame and alpha
        // again.
        if (style == 0)
            tongue->tongueContainer_->setFrame(tongue->_frameForTongueWhenVisible(false));
        else
            tongue->tongueContainer_->setAlpha(0);
    };
    auto completion = [weakSelf, style](bool) {
        // Released before the weak pointer is tried, so a tongue destroyed during the animation
        // does not leave the orientation held.
        holdOrientation(false);
        if (auto tongue = weakSelf.lock(); tongue && style == 0)
            tongue->tongueContainer_->setAlpha(0);
    };
    if (animated) {
        PWView::animateWithDurationAnimationsCompletion(kPresentationDuration, change, completion);
    } else {
        change();
        // Without animation both steps run at once, so the hold is released before the call
        // returns.
        completion(true);
    }
}

// Gestures

std::shared_ptr<PWView> HTGrabberTongue::viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&)
{
    return containingView_.lock();
}

// Refuses only touches that fall inside an existing picture-in-picture window, so they do not
// start an edge pull; without such a window every touch is accepted.
bool HTGrabberTongue::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                          const std::shared_ptr<PWTouch>& touch)
{
    if (!HTPIPController::isPictureInPictureSupported())
        return true;
    auto pip = HTPIPController::sharedInstanceIfExists();
    const auto& window = pip ? pip->_pipWindow() : nullptr;
    if (!window)
        return true;
    auto view = recognizer ? recognizer->view() : nullptr;
    const FNPoint point = touch->locationInView(view.get());
    const FNSize reference = PWScreen::mainScreen()->_referenceBounds().size;
    // The hit test needs the point in the window's own orientation, so it is converted from
    // orientation 1 first.
    const FNPoint turned = PWWindowConvertPointFromOrientationToOrientation(point, 1, window->interfaceOrientation(), reference);
    return !pip->_pointInside(turned);
}

// Must agree with the direct value in _handlePullGesture: this one decides whether touches are
// cancelled, that one whether the swipe pulls.
bool HTGrabberTongue::_directPullAllowedForRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) const
{
    auto self = std::const_pointer_cast<HTGrabberTongue>(std::static_pointer_cast<const HTGrabberTongue>(shared_from_this()));
    if (!delegate_)
        return false;
    const bool wholeEdge = delegate_->grabberTongueRequiredForWholeEdge(self);
    const bool outsideFree = delegate_->grabberTongueRequiredOutsideGrabberFreeRegion(self);
    const bool out = !_isInZone(_alongEdge(_locationOfRecognizer(recognizer)), _widthOfGrabberFreeRegionAroundTongue());
    return !wholeEdge && (!outsideFree || !out);
}

bool HTGrabberTongue::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // The flags are cleared as a gesture ends, so one still set here means the previous gesture
    // was never finished.
    if (inPullGesture_ || inTongueGesture_ || inTongueDismissGesture_)
        FNRaiseInternalInconsistency("Unexpected State Transition");
    bool begin = false;
    if (delegate_ && delegate_->grabberTongueOrPullEnabled(self()))
        begin = _isInZone(_alongEdge(_locationOfRecognizer(recognizer)), _widthOfActiveEdgeCenteredAtTongue());
    // A first swipe that merely brings out the tongue leaves the touches to the views below; a
    // direct pull, or any swipe while the tongue shows, takes them away.
    edgePullGestureRecognizer_->setCancelsTouchesInView(tongueVisible_ || _directPullAllowedForRecognizer(recognizer));
    return begin;
}

// Runs for every state change of the recognizer. For example, with the tongue required on the
// whole edge and centred at 200, a first swipe anywhere shows it; a second at 210 lies within 169
// to 231 and pulls, while one at 300 hides it.
void HTGrabberTongue::_handlePullGesture(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer)
{
    if (!delegate_)
        return;
    using State = PWGestureRecognizerState;
    const State state = recognizer->state();
    auto tongue = self();
    const bool wholeEdge = delegate_->grabberTongueRequiredForWholeEdge(tongue);
    const bool outsideFree = delegate_->grabberTongueRequiredOutsideGrabberFreeRegion(tongue);
    const double along = _alongEdge(_locationOfRecognizer(recognizer));
    const bool out = !_isInZone(along, _widthOfGrabberFreeRegionAroundTongue());
    const bool on = _isInZone(along, kTongueWidth);
    // Direct means a pull with no tongue first: either the delegate requires none here, or the
    // touch is inside the free region.
    const bool direct = !wholeEdge && (!outsideFree || !out);
    const bool never = !wholeEdge && !outsideFree;
    const bool onTongue = tongueVisible_ && !never && on;
    // Where the tongue is required, only a touch on it can pull; elsewhere the position does not
    // matter.
    const bool reachable = wholeEdge ? on : (outsideFree && out ? on : true);
    const bool finished = state == State::Ended || state == State::Cancelled;

    enum class Route { Tongue, Dismiss, Pull, None };
    Route route = Route::None;
    // A gesture under way keeps its route. Position and visibility are read again on each call,
    // and showing the tongue makes it visible, so without the flags the same swipe would turn into
    // a pull or a dismissal midway.
    if (inTongueGesture_)
        route = Route::Tongue;
    else if (inPullGesture_)
        route = inTongueDismissGesture_ ? Route::Dismiss : Route::Pull;
    else if (inTongueDismissGesture_)
        route = Route::Dismiss;
    else if (!tongueVisible_ && !direct)
        route = Route::Tongue;
    else if (!reachable)
        route = Route::Dismiss;
    else if ((outsideFree && !out) || never || onTongue)
        route = Route::Pull;

    switch (route) {
    case Route::Tongue:
        if (state == State::Began) {
            _presentTongue();
            inTongueGesture_ = true;
        } else if (finished) {
            // The tongue stays out when the finger lifts; the timer, a later swipe or the owner
            // hides it.
            inTongueGesture_ = false;
        }
        break;
    case Route::Dismiss:
        if (state == State::Began) {
            if (tongueVisible_)
                _dismissTongueWithStyleAnimated(0, true);
            // Stays set until the finger lifts, so the rest of this swipe cannot bring the tongue
            // back or start a pull.
            inTongueDismissGesture_ = true;
        } else if (finished) {
            inTongueDismissGesture_ = false;
        }
        break;
    case Route::Pull: {
        const double distance = _distanceFromEdgeForRecognizer(recognizer);
        const double velocity = _edgeOrientedVelocityForRecognizer(recognizer);
        if (state == State::Began) {
            // Ended and cancelled both clear this flag, but reach the delegate through separate
            // calls so that it can complete or undo the pull.
            inPullGesture_ = true;
            delegate_->grabberTongueBeganPullingWithDistanceAndVelocity(tongue, distance, velocity);
        } else if (state == State::Changed) {
            delegate_->grabberTongueUpdatedPullingWithDistanceAndVelocity(tongue, distance, velocity);
        } else if (state == State::Ended) {
            delegate_->grabberTongueEndedPullingWithDistanceAndVelocity(tongue, distance, velocity);
            inPullGesture_ = false;
        } else if (state == State::Cancelled) {
            delegate_->grabberTongueCanceledPullingWithDistanceAndVelocity(tongue, distance, velocity);
            inPullGesture_ = false;
        }
        break;
    }
    case Route::None:
        break;
    }
}
