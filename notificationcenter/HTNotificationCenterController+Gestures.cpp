/*
 * Turns touches at the top screen edge and on the sheet's grabber into presentations and
 * dismissals of the notification centre. A top-edge pan passes gestureRecognizerShouldBegin first;
 * its states then drive the begin, update and end calls of the transition code, which moves the
 * sheet. Where the primary application wants two steps, the first swipe brings out a grabber tab
 * that a timer puts away again, and a second swipe pulls the whole sheet. Both sides share
 * presentedState_, transitionState_ and grabberEnabled_, so the order in which a handler changes
 * them matters. A grabber view can also be lent to the centre, with blocks that keep the lender
 * informed.
 */
#include "notificationcenter/HTNotificationCenterController.h"

#include "applications/HTApplication.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNTimer.h"
#include "gestures/HTChevronView.h"
#include "gestures/HTReachabilityManager.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"
#include "hearthfoundation/HTFLog.h"
#include "homescreen/HTIconController.h"
#include "notificationcenter/HTNotificationCenterDismissScreenEdgePanGestureRecognizer.h"
#include "notificationcenter/_HTNotificationCenterTransitionContext.h"
#include "stagehand/SHScene.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

constexpr unsigned kNCGesturesShowNotificationCenterType = 1;
constexpr const char* kNCGesturesLogCategory = "HTNotificationCenterSystemGestureLog";

const char* ncGesturesYesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

// With no banner controller in existence the answer is false, and asking does not create one.
bool ncGesturesBannerMoving()
{
    auto banners = HTBannerController::sharedInstanceIfExists();
    return banners && (banners->isShowingBanner() || banners->isTransitioningBanner());
}

} // namespace

void HTNotificationCenterController::_createShowSystemGestureRecognizer()
{
    // The recognizer is held by a member of this controller, so a strong capture in its action
    // would let the two keep each other alive. The weak pointer is locked for the length of one
    // call instead.
    std::weak_ptr<HTNotificationCenterController> weak = self();
    showSystemGestureRecognizer_ = std::make_shared<HTScreenEdgePanGestureRecognizer>(PWScreenEdgePanGestureRecognizer::kTypePan);
    showSystemGestureRecognizer_->addTargetAction(self(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weak.lock())
            self->_handleShowNotificationCenterGesture(recognizer);
    });
    showSystemGestureRecognizer_->setEdges(PWRectEdgeTop);
    PWGestureRecognizer_ht_setStylusTouchesAllowed(*showSystemGestureRecognizer_, false);
    showSystemGestureRecognizer_->setDelegate(self());
    // gestureRecognizerShouldBegin asks the manager about this same type, so both places must use
    // the one constant. The delegate is set beforehand, so the recognizer reaches the manager with
    // its arbiter in place.
    HTSystemGestureManager::mainDisplayManager()->addGestureRecognizerWithType(showSystemGestureRecognizer_,
                                                                               kNCGesturesShowNotificationCenterType);
}

// Runs on each set-up from the dismissed state, so the null checks are what keep the sheet from
// collecting a second pair of recognizers. The caller lays the sheet out first, because the
// grabber's rectangle is measured here.
void HTNotificationCenterController::_createSheetGestureRecognizers()
{
    const auto& sheet = viewController_->view();
    std::weak_ptr<HTNotificationCenterController> weak = self();
    if (!grabberPressGesture_) {
        grabberPressGesture_ = std::make_shared<PWLongPressGestureRecognizer>();
        grabberPressGesture_->addTargetAction(self(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
            if (auto self = weak.lock())
                self->handleGrabberPress(recognizer);
        });
        // With no minimum duration the press begins as soon as the finger lands, which lets
        // handleGrabberPress flatten the chevron at once and treat a plain tap as a press that
        // ends.
        grabberPressGesture_->setMinimumPressDuration(0.0);
        grabberPressGesture_->setDelegate(self());
        // Starts disabled: _cleanupAfterTransition enables it once the sheet is fully presented,
        // and _setupForDismissal disables it again.
        grabberPressGesture_->setEnabled(false);
        sheet->addGestureRecognizer(grabberPressGesture_);
    }
    if (!dismissGestureRecognizer_) {
        dismissGestureRecognizer_ = std::make_shared<HTNotificationCenterDismissScreenEdgePanGestureRecognizer>();
        dismissGestureRecognizer_->addTargetAction(self(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
            if (auto self = weak.lock())
                self->_handleDismissGesture(recognizer);
        });
        dismissGestureRecognizer_->setEdges(PWRectEdgeBottom);
        dismissGestureRecognizer_->setDelegate(self());
        // The edge region is as tall as the grabber was when the recognizer was made; it is not
        // measured again here on later presentations.
        dismissGestureRecognizer_->_setEdgeRegionSize(viewController_->grabberContentRect().size.height);
        PWGestureRecognizer_ht_setStylusTouchesAllowed(*dismissGestureRecognizer_, true);
        sheet->addGestureRecognizer(dismissGestureRecognizer_);
    }
}

// The same container view is used to read the finger's place in the began, changed and ended
// handlers, so the gesture and the sheet's position share one coordinate space.
std::shared_ptr<PWView> HTNotificationCenterController::viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&)
{
    return containerView();
}

// MARK: - The reveal from the top edge

void HTNotificationCenterController::_handleShowNotificationCenterGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    const State state = recognizer->state();
    // Changed arrives for every movement of the finger, so it is left out of the log.
    if (state != State::Changed)
        HTSystemGestureLog(kNCGesturesLogCategory, "changedState: %@", recognizer->description());
    switch (state) {
    case State::Began:
        _showNotificationCenterGestureBeganWithGestureRecognizer(recognizer);
        break;
    case State::Changed:
        _showNotificationCenterGestureChangedWithGestureRecognizer(recognizer);
        break;
    case State::Ended:
        _showNotificationCenterGestureEndedWithGestureRecognizer(recognizer);
        break;
    case State::Cancelled:
        _showNotificationCenterGestureCancelled();
        break;
    case State::Failed:
        _showNotificationCenterGestureFailed();
        break;
    default:
        break;
    }
}

void HTNotificationCenterController::_showNotificationCenterGestureBeganWithGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // Read before anything below enables the grabber. If the tab is already out, this is the
    // second swipe: it needs just the hide timer stopped, or the tab would be dismissed under the
    // finger.
    const bool grabberFirst = _shouldShowGrabberOnFirstSwipe();
    if (grabberFirst && isGrabberVisible()) {
        if (hideGrabberTimer_) {
            hideGrabberTimer_->invalidate();
            hideGrabberTimer_ = nullptr;
        }
    } else {
        if (auto icons = HTIconController::sharedInstance())
            icons->setIsEditing(false);
        if (hideGrabberTimer_) {
            hideGrabberTimer_->invalidate();
            hideGrabberTimer_ = nullptr;
        }
        // Enabling the grabber before the presentation starts makes
        // _setupForPresentationWithTouchLocation prepare a tab alone and makes
        // _cleanupAfterTransition end in GrabberTab rather than Presented.
        if (grabberFirst && !isGrabberVisible())
            setGrabberEnabled(true);
        if (HTReachabilityManager::reachabilitySupported())
            HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr);
    }
    // The finger's place is read in the notification window turned to the interface, so the
    // window is asked for before a presentation starts.
    if (!viewController_->presentingViewController() && !activeNCTransitionContext_ && presentedState_ <= GrabberTab)
        _registerNotificationCenterBulletinWindowClient(self());
    // From the dismissed state this opens a new interactive presentation. With the tab resting on
    // screen it carries on the transition that the first swipe left open.
    beginPresentationWithTouchLocation(recognizer->locationInView(containerView()), nullptr);
}

void HTNotificationCenterController::_showNotificationCenterGestureChangedWithGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    auto pan = std::static_pointer_cast<PWPanGestureRecognizer>(recognizer);
    const auto container = containerView();
    updateTransitionWithTouchLocationVelocity(pan->locationInView(container), pan->velocityInView(container.get()));
}

void HTNotificationCenterController::_showNotificationCenterGestureEndedWithGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    auto pan = std::static_pointer_cast<PWPanGestureRecognizer>(recognizer);
    const auto container = containerView();
    const FNPoint location = pan->locationInView(container);
    // A finger lifted above the commit distance sends the sheet back up, whatever its speed. The
    // exception is the first swipe for a locked grabber, with presentedState_ still Dismissed:
    // there the lift velocity alone decides, since a short pull is enough for a tab.
    if ((presentedState_ != Dismissed || !viewController_->isGrabberLocked()) && location.y < kRevealCommitDistance) {
        endTransitionWithVelocityWasCancelledCompletion({0, -100}, false, nullptr);
        return;
    }
    std::weak_ptr<HTNotificationCenterController> weak = self();
    // The end of the motion decides whether a timer is needed: after a first swipe the tab is
    // still visible and gets one, while a full sheet or a dismissed centre fails the
    // isGrabberVisible test.
    endTransitionWithVelocityWasCancelledCompletion(pan->velocityInView(container.get()), false, [weak](bool) {
        auto self = weak.lock();
        if (self && self->isGrabberVisible() && self->canShowHideGrabberView())
            self->_scheduleHideGrabberForSystemGesture();
    });
}

void HTNotificationCenterController::_showNotificationCenterGestureCancelled()
{
    // _cancelTransition does nothing while the centre is idle, so a tab that is merely resting on
    // screen is left for the second call to dismiss.
    _cancelTransition();
    _hideGrabberForSystemGesture();
}

void HTNotificationCenterController::_showNotificationCenterGestureFailed()
{
    // A failed recognizer has moved nothing, so there is no transition to cancel, just a tab that
    // may still be out.
    _hideGrabberForSystemGesture();
}

// MARK: - The dismiss pan from the sheet's bottom edge

void HTNotificationCenterController::_handleDismissGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    using State = PWGestureRecognizerState;
    auto pan = std::static_pointer_cast<PWPanGestureRecognizer>(recognizer);
    const auto& sheet = viewController_->view();
    switch (recognizer->state()) {
    case State::Began:
        // If the start is refused, transitionState_ stays Idle, and the later Changed and Ended
        // calls of the same pan then move nothing.
        _beginDismissalWithTouchLocation(pan->locationInView(sheet));
        break;
    case State::Changed:
        updateTransitionWithTouchLocationVelocity(pan->locationInView(sheet), pan->velocityInView(sheet.get()));
        break;
    case State::Ended:
        endTransitionWithVelocityWasCancelledCompletion(pan->velocityInView(sheet.get()), false, nullptr);
        break;
    case State::Cancelled:
    case State::Failed:
        _cancelTransition();
        break;
    default:
        break;
    }
}

void HTNotificationCenterController::_beginDismissalWithTouchLocation(FNPoint location)
{
    // A dismissal by finger starts from a fully presented sheet with no transition on record, and
    // from a touch low enough on the sheet. Anything else leaves all state untouched.
    if (activeNCTransitionContext_ || location.y < kDismissMinimumStart || presentedState_ != Presented)
        return;
    // Set-up comes first because it moves transitionState_ to Dismissing, without which
    // updateTransitionWithTouchLocationVelocity would ignore the finger.
    _setupForDismissal();
    _setGrabberChevronState(HTChevronView::None, true);
    auto record = std::make_shared<_HTNotificationCenterTransitionContext>();
    record->setPresenting(false);
    record->setInteractive(true);
    record->setInitialTouchLocation(location);
    // The record must be in place before _dismissSheet: the toolkit asks
    // interactionControllerForDismissal, which reads it to choose an interactive transition.
    activeNCTransitionContext_ = std::move(record);
    _dismissSheet();
}

// MARK: - Arbitration

bool HTNotificationCenterController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer && recognizer == showSystemGestureRecognizer_) {
        // Both answers are needed: the manager's for this gesture type and the bulletin window's
        // own. They are kept apart so that the log shows which one refused.
        const bool generallyAllow =
            HTSystemGestureManager::mainDisplayManager()->isGestureWithTypeAllowed(kNCGesturesShowNotificationCenterType);
        bool allow = HTBulletinWindowController::sharedInstance()->allowsShowNotificationsSystemGesture();
        // Once a tab is out, a swipe counts only if it starts in the grabber's active zone;
        // elsewhere along the edge it is refused.
        if (allow && isGrabberVisible())
            allow = showSystemGestureRecognizer_->isLocationWithinGrabberActiveZone();
        const bool begins = allow && generallyAllow;
        HTSystemGestureLog(kNCGesturesLogCategory, "shouldBegin: %@ generallyAllow: %@ allow: %@", ncGesturesYesNo(begins),
                           ncGesturesYesNo(generallyAllow), ncGesturesYesNo(allow));
        // This has to happen before Began is handled, because the handler may enable the grabber
        // and so change what isGrabberVisible answers.
        if (begins)
            _updateShouldShowGrabberOnFirstSwipe();
        return begins;
    }
    const auto& sheet = viewController_->view();
    if (recognizer && recognizer == dismissGestureRecognizer_) {
        if (ncGesturesBannerMoving())
            return false;
        // A press that began on the grabber vouches for the pan. By the time the pan is recognised
        // the finger may have left the grabber's rectangle, so the location is tested only when no
        // press is in progress.
        const auto pressState = grabberPressGesture_ ? grabberPressGesture_->state() : PWGestureRecognizerState::Possible;
        const bool pressing = pressState == PWGestureRecognizerState::Began || pressState == PWGestureRecognizerState::Changed;
        if (!pressing && !viewController_->grabberContentRect().containsPoint(recognizer->locationInView(sheet)))
            return false;
        return HTBulletinWindowController::sharedInstance()->allowsHideNotificationsGesture();
    }
    // The press is limited to the grabber, so touches on the rest of the sheet go to its content.
    if (recognizer && recognizer == grabberPressGesture_)
        return viewController_->grabberContentRect().containsPoint(recognizer->locationInView(sheet));
    return true;
}

bool HTNotificationCenterController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& first, const std::shared_ptr<PWGestureRecognizer>& second)
{
    const auto dismiss = std::static_pointer_cast<PWGestureRecognizer>(dismissGestureRecognizer_);
    const auto press = std::static_pointer_cast<PWGestureRecognizer>(grabberPressGesture_);
    // The press and the dismiss pan may run together, in either order, so that one touch can begin
    // as a press and turn into a drag. The null checks keep two absent recognizers from matching
    // null arguments.
    return dismiss && press && ((first == dismiss && second == press) || (first == press && second == dismiss));
}

void HTNotificationCenterController::handleGrabberPress(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer != grabberPressGesture_)
        return;
    if (recognizer->state() == PWGestureRecognizerState::Began) {
        _setGrabberChevronState(HTChevronView::None, true);
        return;
    }
    // When the same touch has become a dismiss pan, transitionState_ is no longer Idle and the
    // lift belongs to the pan. Only a press that moved nothing goes on to dismiss the sheet.
    if (recognizer->state() != PWGestureRecognizerState::Ended || transitionState_ != Idle || presentedState_ != Presented)
        return;
    _setGrabberChevronState(HTChevronView::Up, true);
    auto banners = HTBannerController::sharedInstanceIfExists();
    if (!(banners && banners->isTransitioningBanner()))
        dismissAnimated(true);
}

// MARK: - Grabber

bool HTNotificationCenterController::isGrabberVisible() const
{
    // A lent grabber counts as visible even while the centre is dismissed, since it stands on the
    // lender's own screen; the centre's own counts only as a resting tab.
    return grabberEnabled_ && (presentedState_ == GrabberTab || (presentedState_ == Dismissed && borrowedGrabberView_));
}

bool HTNotificationCenterController::_shouldShowGrabberOnFirstSwipe() const
{
    if (HTWorkspaceActiveAlert() || HTUIController::sharedInstance()->isAppSwitcherShowing() || HTWorkspaceIsSideApplicationOverlaid())
        return false;
    // Without a primary application the answer is false, and one swipe brings the whole sheet.
    auto primary = HTWorkspacePrimaryApplication();
    return primary && primary->wantsTwoStepNotificationCenterReveal();
}

void HTNotificationCenterController::_updateShouldShowGrabberOnFirstSwipe()
{
    // In two-step mode the first swipe leaves touches with the application, as it may be meant for
    // it: isGrabberVisible is false, so nothing is cancelled. The second swipe, with the tab out,
    // cancels them, as does any swipe in one-step mode.
    showSystemGestureRecognizer_->setCancelsTouchesInView(_shouldShowGrabberOnFirstSwipe() ? isGrabberVisible() : true);
}

// Enabling is ignored while the centre is visible or the grabber already enabled. Disabling is
// ignored when there is no enabled grabber on show.
void HTNotificationCenterController::setGrabberEnabled(bool enabled)
{
    if (enabled) {
        if (!grabberEnabled_ && !isVisible())
            _setGrabberEnabled(true);
        return;
    }
    if (!grabberEnabled_ || !(isGrabberVisible() || isVisible()))
        return;
    // A locked grabber stands alone on screen, so it leaves through a dismissal, whose clean-up
    // clears the flag. Otherwise the flag and the view are switched directly.
    if (viewController_->isGrabberLocked())
        hideGrabberAnimatedCompletion(false, nullptr);
    else
        _setGrabberEnabled(false);
}

// Changes the view and the flag together without any checks; setGrabberEnabled holds the
// conditions, while the clean-up after a dismissal calls this directly.
void HTNotificationCenterController::_setGrabberEnabled(bool enabled)
{
    viewController_->setGrabberViewEnabled(enabled);
    grabberEnabled_ = enabled;
}

void HTNotificationCenterController::hideGrabberAnimatedCompletion(bool animated, Completion completion)
{
    // If there is no grabber to hide, the completion still runs, at once, so a caller can wait on
    // it either way.
    if (canShowHideGrabberView() && isGrabberVisible()) {
        dismissAnimatedCompletion(animated, std::move(completion));
        return;
    }
    if (completion)
        completion();
}

// Calling again restarts the delay, since the earlier timer is invalidated first.
void HTNotificationCenterController::_scheduleHideGrabberForSystemGesture()
{
    if (hideGrabberTimer_)
        hideGrabberTimer_->invalidate();
    std::weak_ptr<HTNotificationCenterController> weak = self();
    hideGrabberTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kHideGrabberDelay, false, [weak](FNTimer&) {
        if (auto self = weak.lock()) {
            // The timer has fired and is dropped here, so _hideGrabberForSystemGesture does not
            // invalidate it from inside its own block.
            self->hideGrabberTimer_ = nullptr;
            self->_hideGrabberForSystemGesture();
        }
    });
}

void HTNotificationCenterController::_hideGrabberForSystemGesture()
{
    if (hideGrabberTimer_) {
        hideGrabberTimer_->invalidate();
        hideGrabberTimer_ = nullptr;
    }
    hideGrabberAnimatedCompletion(true, nullptr);
}

void HTNotificationCenterController::registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(
    const std::shared_ptr<HTChevronView>& view, Completion willPresent, std::function<void(bool)> hide,
    std::function<void(const std::shared_ptr<HTChevronView>&)> completion)
{
    if (!view)
        return;
    // A loan that is still open is logged but does not stop the new one, whose view and blocks
    // replace the old.
    if (borrowedGrabberView_ || borrowedGrabberCompletionBlock_)
        HTFLog("Expected '_borrowedGrabberView' (%@) and '_unregisterSharedGrabberBlock' (%@) to be nil",
               borrowedGrabberView_ ? borrowedGrabberView_->description() : std::string("(null)"),
               borrowedGrabberCompletionBlock_ ? std::string("<block>") : std::string("(null)"));
    borrowedGrabberView_ = view;
    borrowedGrabberWillPresentBlock_ = std::move(willPresent);
    borrowedGrabberHideBlock_ = std::move(hide);
    borrowedGrabberCompletionBlock_ = std::move(completion);
    grabberEnabled_ = true;
    // The lent view is taken to be on screen already, so the state jumps to GrabberTab without a
    // transition, and isGrabberVisible answers true from here on.
    presentedState_ = GrabberTab;
}

void HTNotificationCenterController::unregisterSharedGrabberView()
{
    if (!borrowedGrabberView_)
        return;
    viewController_->unregisterSharedGrabberView();
    // The members are emptied before any block runs. A completion that calls this method again
    // finds no borrowed view and returns, instead of handing the grabber back twice.
    auto former = std::exchange(borrowedGrabberView_, nullptr);
    auto completion = std::exchange(borrowedGrabberCompletionBlock_, nullptr);
    auto hide = std::exchange(borrowedGrabberHideBlock_, nullptr);
    borrowedGrabberWillPresentBlock_ = nullptr;
    // Handed back, the lender's grabber shows again.
    if (hide)
        hide(false);
    if (completion)
        completion(former);
}
