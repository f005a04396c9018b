/*
 * Presents and dismisses the notification centre's sheet, acting as the toolkit's transitioning
 * delegate, animator and interaction controller at once. A request or a finger first stores a
 * record in activeNCTransitionContext_, then asks the toolkit to present or dismiss; the toolkit
 * calls back with its own context, kept in activeTransitionContext_. Set-up moves transitionState_
 * out of Idle, an animation moves the sheet, and _cleanupAfterTransition settles presentedState_
 * and completes the toolkit's transition. animationEnded then clears both contexts and starts a
 * dismissal that was waiting. The record must exist before the toolkit is asked, as the callbacks
 * read it.
 */
#include "notificationcenter/HTNotificationCenterController.h"

#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "bulletins/HTBulletinWindowPresentationController.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "core/HTWindowHidingManager.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FCNotifyCenter.h"
#include "gestures/HTChevronView.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthfoundation/HTFLog.h"
#include "homescreen/HTHomeScreenTextEditing.h"
#include "launchstats/LaunchStatsClient.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTNotificationCenterBounceAnimator.h"
#include "notificationcenter/_HTNotificationCenterTransitionContext.h"
#include "settings/HTNotificationCenterSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How fast a requested presentation throws the sheet down.
constexpr double kNCTransitionsRequestVelocity = 3200;
// The catch-up to the finger: 0.2 s less the set-up's time, never under 2/13 s.
constexpr double kNCTransitionsCatchUpDuration = 0.2;
constexpr double kNCTransitionsMinimumCatchUpDuration = 0.15384615384615385;
constexpr double kNCTransitionsCancelVelocity = -2048;

std::shared_ptr<PWWindow> notificationWindow()
{
    return HTBulletinWindowController::sharedInstance()->window();
}

// The usage-prediction event that lasts while the full sheet is up.
constexpr const char* kNCPresentedLaunchStatsEvent = "HTNotificationCenterPresented";

} // namespace

// The value being animated is the y of the sheet's lower edge. Showing approaches the target from
// above the screen with growing values, so the target is an upper boundary; hiding approaches with
// falling values, so it is a lower one. With friction at zero, the pull towards the target is what
// brings a slow throw home.
std::shared_ptr<_PWDynamicValueAnimation>
HTNotificationCenterController::newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(bool show, double target,
                                                                                                      double initial, double velocity,
                                                                                                      bool extraPull)
{
    auto animation = std::make_shared<_PWDynamicValueAnimation>(initial, velocity, PWDynamicAnimationUnitSizeTranslation);
    _PWDynamicAnimationActiveValue boundary;
    boundary.value = target;
    boundary.type = show ? _PWDynamicAnimationActiveValue::UpperBoundary : _PWDynamicAnimationActiveValue::LowerBoundary;
    _PWDynamicAnimationActiveValue pull;
    pull.value = target;
    pull.type = _PWDynamicAnimationActiveValue::Pull;
    pull.boundaryPull = extraPull ? 0.03 : 0.01;
    animation->setActiveValues({boundary, pull});
    animation->setFriction(0);
    return animation;
}

// Falls back to the main screen's height while there is no container view.
double HTNotificationCenterController::_windowHeight()
{
    if (auto container = containerView())
        return container->bounds().size.height;
    return PWScreen::mainScreen()->bounds().size.height;
}

// Takes the y where the sheet's lower edge should stand and returns the frame that results; the x
// of the touch is irrelevant here and passed as 0.
FNRect HTNotificationCenterController::_positionContent(double y)
{
    return viewController_->positionContentForTouchAtLocation({0, y});
}

void HTNotificationCenterController::_setGrabberChevronState(int state, bool animated)
{
    if (const auto& chevron = viewController_->grabberView())
        chevron->setStateAnimated(state, animated);
}

// MARK: - Requests

void HTNotificationCenterController::presentAnimated(bool animated)
{
    std::weak_ptr<HTNotificationCenterController> weak = self();
    auto event = SHWorkspaceEvent::eventWithNameHandler(HTNotificationCenterPresentEventName, [weak, animated] {
        // The lock holds back the workspace's event queue while the sheet comes down. Each way out
        // must relinquish it: at once if the controller is gone, otherwise in the presentation's
        // completion.
        auto lock = SHWorkspaceEventQueueLock::initWithReason(HTNotificationCenterPresentEventName);
        auto controller = weak.lock();
        if (!controller) {
            lock->relinquish();
            return;
        }
        controller->presentAnimatedCompletion(animated, [weak, lock] {
            if (auto self = weak.lock())
                self->_setGrabberChevronState(HTChevronView::Up, true);
            lock->relinquish();
        });
    });
    SHWorkspaceEventQueue::sharedInstance()->executeOrPrependEvent(event);
}

void HTNotificationCenterController::presentAnimatedCompletion(bool animated, Completion completion)
{
    presentAnimatedSetupPreludeSetupPostludeAnimationPreludeAnimationPostludeCompletion(animated, nullptr, nullptr, nullptr, nullptr,
                                                                                       std::move(completion));
}

void HTNotificationCenterController::presentAnimatedSetupPreludeSetupPostludeAnimationPreludeAnimationPostludeCompletion(
    bool, Completion setupPrelude, std::function<void(bool)> setupPostlude, Completion animationPrelude,
    std::function<void(bool)> animationPostlude, Completion completion)
{
    // With the sheet already up or a transition on record, the request counts as answered: the
    // completion runs at once and the set-up and animation blocks are dropped.
    if (viewController_->presentingViewController() || activeNCTransitionContext_) {
        if (completion)
            completion();
        return;
    }
    auto record = std::make_shared<_HTNotificationCenterTransitionContext>();
    record->setPresenting(true);
    record->setInteractive(false);
    record->setSetupPrelude(std::move(setupPrelude));
    record->setSetupPostlude(std::move(setupPostlude));
    record->setAnimationPrelude(std::move(animationPrelude));
    record->setAnimationPostlude(std::move(animationPostlude));
    // The record's completion takes a flag for whether the transition completed; callers of this
    // method are told only that it is over.
    if (completion)
        record->setCompletion([completion = std::move(completion)](bool) { completion(); });
    // Stored before _presentSheet, because the toolkit's callbacks read the record to choose
    // between a timed and an interactive transition.
    activeNCTransitionContext_ = std::move(record);
    _registerNotificationCenterBulletinWindowClient(self());
    _presentSheet();
}

bool HTNotificationCenterController::handleMenuButtonTap()
{
    // A tab that is out is sent away on any press of the button, before it is decided whether the
    // press also belongs to the sheet.
    hideGrabberAnimatedCompletion(true, nullptr);
    auto banners = HTBannerController::sharedInstanceIfExists();
    if (!isVisible() || (banners && banners->isShowingBanner() && banners->isTransitioningBanner()))
        return false;
    // True tells the caller that the press was used up by dismissing the sheet.
    dismissAnimated(true);
    return true;
}

// Starts from wherever the sheet is now, so a dismissal in the middle of a motion does not jump.
void HTNotificationCenterController::dismissAnimatedCompletion(bool animated, Completion completion)
{
    dismissAnimatedWithStepperCompletionFromCurrentState(animated, nullptr, std::move(completion), true);
}

void HTNotificationCenterController::dismissAnimatedWithStepperCompletionFromCurrentState(bool, const std::function<void(double)>& stepper,
                                                                                         Completion completion, bool fromCurrentState)
{
    // Three situations let a dismissal go ahead: no transition on record, a presentation that has
    // not been cancelled, or a finger's dismissal that was cancelled. A dismissal already under
    // way fails all three, and the new request just gets its completion. The answers are worked
    // out now because the record is replaced later.
    const auto& record = activeNCTransitionContext_;
    const bool presentingNow = record && record->isPresenting() && !_transitionWasCancelled();
    const bool cancelledDismissal = record && !record->isPresenting() && record->isInteractive() && _transitionWasCancelled();
    if (!isVisible() || !(cancelledDismissal || presentingNow || !record)) {
        if (completion)
            completion();
        return;
    }
    std::weak_ptr<HTNotificationCenterController> weak = self();
    Stepper floatStepper;
    if (stepper)
        floatStepper = [stepper](float displacement) { stepper(displacement); };
    // The work is wrapped up so that it can run now or wait, as the pending transition, until
    // animationEnded has cleared the transition in progress.
    auto dismissal = [weak, floatStepper, fromCurrentState, completion = std::move(completion)] {
        auto controller = weak.lock();
        if (!controller)
            return;
        if (controller->activeNCTransitionContext_)
            HTFLog("%s: already have an active NC transition context: %@", "dismissAnimatedWithStepperCompletionFromCurrentState",
                   controller->activeNCTransitionContext_->description());
        auto next = std::make_shared<_HTNotificationCenterTransitionContext>();
        next->setPresenting(false);
        next->setInteractive(false);
        next->setStepper(floatStepper);
        next->setFromCurrentState(fromCurrentState);
        if (completion)
            next->setCompletion([completion](bool) { completion(); });
        // The record is stored even when a banner has to leave first, so presentation requests
        // arriving in the meantime are turned away.
        controller->activeNCTransitionContext_ = std::move(next);
        auto banners = HTBannerController::sharedInstanceIfExists();
        if (banners && banners->isShowingBanner()) {
            // The sheet's dismissal starts from the banner's completion, so the two do not leave
            // at the same time.
            banners->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 6, true, [weak] {
                if (auto self = weak.lock())
                    self->_dismissSheet();
            });
            return;
        }
        controller->_dismissSheet();
    };
    if (activeTransitionContext_) {
        // The waiting dismissal must be attached before _completeTransition, since completing
        // leads to animationEnded, which looks for it there. A resting grabber tab goes this way
        // too, as its presentation is left open.
        activeNCTransitionContext_->setPendingTransition(std::move(dismissal));
        if (presentingNow)
            _cancelInteractiveTransition();
        _completeTransition(true);
        return;
    }
    dismissal();
}

// MARK: - The sheet's modal presentation in the bulletin window

void HTNotificationCenterController::_presentSheet()
{
    // Without a root controller nothing can be presented, so the record and the window
    // registration are undone; a record left behind would block later requests.
    auto presenter = std::static_pointer_cast<PWViewController>(HTBulletinWindowController::sharedInstance()->rootViewController());
    if (!presenter) {
        HTFLog("%s: no notification window to present in", "_presentSheet");
        activeNCTransitionContext_ = nullptr;
        _unregisterNotificationCenterBulletinWindowClient(this);
        return;
    }
    // Over whatever the window's root already presents.
    while (presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    // Custom style together with the delegate is what makes the toolkit ask this controller for
    // the animator, the interaction controller and the presentation controller.
    viewController_->setTransitioningDelegate(self());
    viewController_->setModalPresentationStyle(PWModalPresentationCustom);
    presenter->presentViewControllerAnimatedCompletion(viewController_, true, nullptr);
}

void HTNotificationCenterController::_dismissSheet()
{
    // The sheet stays in the window until the dismissal has ended.
    if (auto presenter = viewController_->presentingViewController()) {
        presenter->dismissViewControllerAnimatedCompletion(true, nullptr);
        return;
    }
    // A sheet no longer presented gets no dismissal transition to answer: the centre ends
    // dismissed here, and whoever waits on the dismissal hears of it, rather than the centre
    // staying shown with nothing on the screen and its waiters waiting for ever.
    HTFLog("%s: the sheet is not presented; the centre is dismissed without a transition", "_dismissSheet");
    // With no toolkit context, the clean-up inside this call has nothing to complete, so
    // animationEnded is not going to be called from there.
    _presentWithStandardAnimationStepperFromCurrentState(false, false, nullptr, false);
    // Called by hand to remove the view, run the record's completion and clear the record.
    animationEnded(true);
}

std::shared_ptr<PWViewControllerAnimatedTransitioning>
HTNotificationCenterController::animationControllerForPresentedControllerPresentingControllerSourceController(
    const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&, const std::shared_ptr<PWViewController>&)
{
    return self();
}

std::shared_ptr<PWViewControllerAnimatedTransitioning>
HTNotificationCenterController::animationControllerForDismissedController(const std::shared_ptr<PWViewController>&)
{
    return self();
}

std::shared_ptr<PWViewControllerInteractiveTransitioning>
HTNotificationCenterController::interactionControllerForPresentation(const std::shared_ptr<PWViewControllerAnimatedTransitioning>&)
{
    // Returning this controller leads to startInteractiveTransition; returning null leads to
    // animateTransition. The record's interactive flag is therefore what separates a pull by
    // finger from a request by code.
    if (activeNCTransitionContext_ && activeNCTransitionContext_->isInteractive())
        return self();
    return nullptr;
}

std::shared_ptr<PWViewControllerInteractiveTransitioning>
HTNotificationCenterController::interactionControllerForDismissal(const std::shared_ptr<PWViewControllerAnimatedTransitioning>& animator)
{
    // The rule is the same in both directions, because the record describes whichever transition
    // is current.
    return interactionControllerForPresentation(animator);
}

std::shared_ptr<PWPresentationController>
HTNotificationCenterController::presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(
    const std::shared_ptr<PWViewController>& presented, const std::shared_ptr<PWViewController>& presenting,
    const std::shared_ptr<PWViewController>&)
{
    // The bulletin window's presentation controller is meant for this sheet alone; for another
    // controller null leaves the choice to the toolkit.
    if (presented != viewController_)
        return nullptr;
    return std::make_shared<HTBulletinWindowPresentationController>(presented, presenting);
}

void HTNotificationCenterController::_storeTransitionContext(const char* operation,
                                                             const std::shared_ptr<PWViewControllerContextTransitioning>& context)
{
    // An old context that is still stored is logged and then replaced by the new one.
    if (activeTransitionContext_)
        HTFLog("%s: already have an active transtion context: %@", operation, activeTransitionContext_->description());
    activeTransitionContext_ = context;
}

void HTNotificationCenterController::animateTransition(const std::shared_ptr<PWViewControllerContextTransitioning>& context)
{
    _storeTransitionContext("animateTransition", context);
    // A shared copy keeps the record alive through the calls below, some of which can end the
    // transition and clear the member.
    auto record = activeNCTransitionContext_;
    if (!record) {
        // With no record there is nothing to animate, but the toolkit must still get an answer, so
        // the transition is reported as not completed.
        _completeTransition(false);
        return;
    }
    if (record->isPresenting())
        _presentAnimatedSetupPreludeSetupPostludeAnimationPreludeAnimationPostlude(context->isAnimated(), record->setupPrelude(),
                                                                                   record->setupPostlude(), record->animationPrelude(),
                                                                                   record->animationPostlude());
    else
        _presentWithStandardAnimationStepperFromCurrentState(false, context->isAnimated(), record->stepper(), record->isFromCurrentState());
}

void HTNotificationCenterController::startInteractiveTransition(const std::shared_ptr<PWViewControllerContextTransitioning>& context)
{
    _storeTransitionContext("startInteractiveTransition", context);
    auto record = activeNCTransitionContext_;
    if (!record) {
        // An interactive transition is first cancelled and then completed as failed, so that the
        // toolkit does not wait for progress that will not come.
        context->cancelInteractiveTransition();
        _completeTransition(false);
        return;
    }
    // If the sheet is the controller being brought in, this is a presentation, which still needs
    // its set-up. Otherwise it is a dismissal, set up already in _beginDismissalWithTouchLocation,
    // and the sheet just has to catch up with the finger.
    if (context->viewControllerForKey(PWTransitionContextToViewControllerKey) == viewController_) {
        _beginPresentationWithTouchLocation(record->initialTouchLocation(), record->setupPrelude(), record->setupPostlude(),
                                            record->presentationBegunHandler(), record->animationPrelude());
        return;
    }
    const FNPoint location = record->initialTouchLocation();
    std::weak_ptr<HTNotificationCenterController> weak = self();
    PWView::animateWithDurationAnimations(kNCTransitionsCatchUpDuration, [weak, location] {
        if (auto self = weak.lock())
            self->viewController_->positionContentForTouchAtLocation(location);
    });
}

void HTNotificationCenterController::_completeTransition(bool didComplete)
{
    // The toolkit answers with animationEnded.
    if (auto context = activeTransitionContext_)
        context->completeTransition(didComplete);
}

void HTNotificationCenterController::_cancelInteractiveTransition()
{
    // A timed transition has no interaction to cancel, so the call does nothing for it.
    if (activeTransitionContext_ && activeTransitionContext_->isInteractive())
        activeTransitionContext_->cancelInteractiveTransition();
}

// Runs when the toolkit's transition is over. The state is cleared before the pending dismissal
// runs, because that dismissal stores a record of its own and must not find the old one.
void HTNotificationCenterController::animationEnded(bool completed)
{
    auto record = activeNCTransitionContext_;
    Completion pending = record ? record->pendingTransition() : nullptr;
    // With a dismissal pending the view stays in the window, as that dismissal still has to move
    // it.
    if (!pending && presentedState_ == Dismissed) {
        viewController_->view()->removeFromSuperview();
        _unregisterNotificationCenterBulletinWindowClient(this);
    }
    // A transition cut short by a pending one reports false, even if the toolkit says that it
    // completed.
    if (record && record->completion())
        record->completion()(!pending && completed);
    activeTransitionContext_ = nullptr;
    // The completion above may have started another transition; its record is a different one and
    // must survive.
    if (activeNCTransitionContext_ == record)
        activeNCTransitionContext_ = nullptr;
    if (pending)
        pending();
}

// MARK: - Presentation

void HTNotificationCenterController::_presentAnimatedSetupPreludeSetupPostludeAnimationPreludeAnimationPostlude(
    bool animated, Completion setupPrelude, std::function<void(bool)> setupPostlude, Completion animationPrelude,
    std::function<void(bool)> animationPostlude)
{
    // The window may have been faded out, so its alpha is restored before anything is shown in it.
    HTWindowHidingManager::sharedInstance()->setAlphaForWindow(1.0, notificationWindow());
    if (presentedState_ != Dismissed)
        return;
    std::weak_ptr<HTNotificationCenterController> weak = self();
    auto finish = [weak] {
        if (auto self = weak.lock())
            self->_cleanupAfterTransition(true);
    };
    if (!animated) {
        _presentStepper(true, nullptr);
        finish();
        return;
    }
    // A touch at the origin stands for no finger: the sheet is set up at the top and positioned at
    // once, without a catch-up. The call after it throws the sheet down by code, as a finger's
    // flick would.
    _beginPresentationWithTouchLocation({0, 0}, setupPrelude, setupPostlude, nullptr, animationPrelude);
    _endTransitionWithVelocityAdditionalValueApplierAnimationPostludeCompletion({0, kNCTransitionsRequestVelocity}, nullptr,
                                                                                std::move(animationPostlude), std::move(finish));
}

void HTNotificationCenterController::beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler)
{
    // Nothing may be presented or on record, and the centre may at most show a tab. These tests
    // match those made when the top-edge pan begins, which registers the window client under the
    // same conditions.
    if (!viewController_->presentingViewController() && !activeNCTransitionContext_ && presentedState_ <= GrabberTab) {
        auto record = std::make_shared<_HTNotificationCenterTransitionContext>();
        record->setPresenting(true);
        record->setInteractive(true);
        record->setInitialTouchLocation(location);
        record->setPresentationBegunHandler(std::move(handler));
        activeNCTransitionContext_ = std::move(record);
        _registerNotificationCenterBulletinWindowClient(self());
        _presentSheet();
        return;
    }
    // The second swipe of a two-step reveal: the tab's transition is still open, so the pull goes
    // on inside it and the toolkit is not asked to present again.
    if (activeTransitionContext_ && isGrabberVisible() && presentedState_ == GrabberTab)
        _beginPresentationWithTouchLocation(location, nullptr, nullptr, std::move(handler), nullptr);
}

void HTNotificationCenterController::_beginPresentationWithTouchLocation(FNPoint location, const Completion& setupPrelude,
                                                                         const std::function<void(bool)>& setupPostlude,
                                                                         Completion begunHandler, const Completion& animationPrelude)
{
    if (setupPrelude)
        setupPrelude();
    // While something moves, a new pull is taken up only if an open transition shows the grabber
    // tab. When idle, a sheet already beyond the tab needs no set-up: setupPostlude hears false,
    // and the animation prelude still runs.
    if (transitionState_ != Idle) {
        if (!(activeTransitionContext_ && isGrabberVisible() && presentedState_ == GrabberTab))
            return;
    } else if (presentedState_ > GrabberTab) {
        if (setupPostlude)
            setupPostlude(false);
        if (animationPrelude)
            animationPrelude();
        return;
    }
    const double setupStart = FNClock::current().uptime();
    // Set-up places the sheet at the top, not at the finger, so the step below has a distance to
    // animate and the sheet does not jump under the finger.
    _setupForPresentationWithTouchLocation({0, 0});
    if (!viewController_->isGrabberLocked())
        _setGrabberChevronState(HTChevronView::None, true);
    if (setupPostlude)
        setupPostlude(true);
    std::weak_ptr<HTNotificationCenterController> weak = self();
    // The prelude runs inside the animated step, so view changes it makes move along with the
    // sheet.
    auto positionStep = [weak, location, animationPrelude] {
        if (animationPrelude)
            animationPrelude();
        if (auto self = weak.lock())
            self->viewController_->positionContentForTouchAtLocation(location);
    };
    // No finger to catch up with, so the step runs directly and the begun handler follows at once.
    if (location.x == 0 && location.y == 0) {
        positionStep();
        if (begunHandler)
            begunHandler();
        return;
    }
    const double spent = FNClock::current().uptime() - setupStart;
    // The time spent in set-up is taken off the catch-up. After 0.03 s of set-up 0.17 s remain;
    // after 0.1 s the difference would be 0.1 s, and the minimum of about 0.154 s is used.
    const double duration = std::max(kNCTransitionsMinimumCatchUpDuration, kNCTransitionsCatchUpDuration - spent);
    PWView::animateWithDurationAnimationsCompletion(duration, positionStep, [begunHandler = std::move(begunHandler)](bool) {
        if (begunHandler)
            begunHandler();
    });
}

// True while a dismissal asked for by code is on record. A finger that is still down from the
// earlier pull must then neither move the sheet nor end the transition.
bool HTNotificationCenterController::_requestedDismissalRuns() const
{
    const auto& record = activeNCTransitionContext_;
    return record && !record->isPresenting() && !record->isInteractive();
}

void HTNotificationCenterController::updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint)
{
    if (_requestedDismissalRuns())
        return;
    // A finger may move the sheet during a transition, or with the tab out and its transition
    // still open. In other idle states the movement is dropped.
    if (transitionState_ == Idle && !(activeTransitionContext_ && isGrabberVisible()))
        return;
    const FNRect content = viewController_->positionContentForTouchAtLocation(location);
    // Progress is the share of the window above the sheet's lower edge: an edge at 200 in a window
    // 800 high reports 0.25. The height test avoids dividing by zero.
    if (activeTransitionContext_ && _windowHeight() > 0)
        activeTransitionContext_->updateInteractiveTransition(content.maxY() / _windowHeight());
}

void HTNotificationCenterController::endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled,
                                                                                     HTCoordinatedPresenting::Completion completion)
{
    // A cancelled end puts the centre away, whichever way the finger last moved.
    if (cancelled)
        velocity.y = -std::max(1.0, std::abs(velocity.y));
    // This completion gets true whenever the motion is over, including when the sheet was put
    // away; the flag does not say where the sheet ended.
    endTransitionWithVelocityAdditionalValueApplierCompletion(velocity, nullptr, [completion = std::move(completion)] {
        if (completion)
            completion(true);
    });
}

void HTNotificationCenterController::endTransitionWithVelocityAdditionalValueApplierCompletion(FNPoint velocity,
                                                                                               std::function<void(double)> applier,
                                                                                               Completion completion)
{
    // The pull whose presentation a dismissal took over ends with the dismissal, not by throwing the
    // sheet back down over it: that would leave the centre counted as shown once the toolkit has
    // taken its sheet away.
    if (_requestedDismissalRuns()) {
        if (completion)
            completion();
        return;
    }
    _endTransitionWithVelocityAdditionalValueApplierAnimationPostludeCompletion(velocity, std::move(applier), nullptr, std::move(completion));
}

void HTNotificationCenterController::abortAnimatedTransition()
{
    viewController_->abortAnimatedPositionChange();
}

// Finishes a motion from where the sheet stands. The sign of the vertical velocity picks the
// direction: above zero the sheet goes down to its shown place, and zero or less puts it away. How
// far it has been pulled plays no part here; callers that care change the velocity first.
void HTNotificationCenterController::_endTransitionWithVelocityAdditionalValueApplierAnimationPostludeCompletion(
    FNPoint velocity, std::function<void(double)> applier, std::function<void(bool)> postlude, Completion completion)
{
    if (transitionState_ == Idle) {
        // A finger let go where nothing moves: nothing is left to finish.
        if (!activeTransitionContext_)
            activeNCTransitionContext_ = nullptr;
        // False says that no animation ran.
        if (postlude)
            postlude(false);
        if (completion)
            completion();
        return;
    }
    const bool presenting = velocity.y > 0;
    // Remembered before it is overwritten, because the toolkit and the view controller have to be
    // told when the direction turns round.
    const int previousState = transitionState_;
    transitionState_ = presenting ? Presenting : Dismissing;
    // A pull down that ends upwards cancels the toolkit's presentation, and a dismissal that ends
    // downwards on a presented sheet cancels the dismissal. The view controller is told of the new
    // direction, since set-up had announced the opposite.
    if (previousState == Presenting && !presenting) {
        viewController_->hostWillDismiss();
        _cancelInteractiveTransition();
    } else if (presenting && presentedState_ == Presented) {
        viewController_->hostWillPresent();
        _cancelInteractiveTransition();
    }
    // Up marks a sheet on its way to being fully shown, Down a first swipe that will stop at the
    // tab.
    if (presenting)
        _setGrabberChevronState(!grabberEnabled_ || presentedState_ >= GrabberTab ? HTChevronView::Up : HTChevronView::Down, true);
    else
        _setGrabberChevronState(borrowedGrabberView_ ? HTChevronView::None : HTChevronView::Down, true);

    const FNRect content = viewController_->contentFrame();
    // For a sheet 800 high whose lower edge is at 300, showing runs from 300 to 800 and hiding
    // from 300 to 0.
    const double start = content.maxY();
    const double target = presenting ? content.size.height : 0;
    std::weak_ptr<HTNotificationCenterController> weak = self();
    // Shared by both kinds of animation: the postlude runs first, then the state is settled, and
    // only then is the caller told, so the completion sees the final presentedState_.
    auto finishBlock = [weak, presenting, postlude, completion] {
        if (postlude)
            postlude(true);
        auto self = weak.lock();
        if (self) {
            if (!presenting)
                FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerWillDismissNotification);
            self->_cleanupAfterTransition(presenting);
        }
        if (completion)
            completion();
    };

    // A full sheet coming down gets the bounce. A locked tab and every dismissal use the plain
    // value animation further on.
    if (presenting && !viewController_->isGrabberLocked()) {
        const FNRect targetFrame = FNRect::make(content.origin.x, 0, content.size.width, content.size.height);
        currentBounceAnimator_ = HTNotificationCenterBounceAnimator::withReferenceBoundsSettings(containerView()->bounds(), settings_->bounceSettings());
        currentBounceAnimator_->beginBounceWithInitialFrameTargetFrameVelocityRemovingGravityAtMidwayStepperCompletion(
            content, targetFrame, velocity, false,
            [weak](const FNRect& frame) {
                if (auto self = weak.lock())
                    self->_positionContent(frame.maxY());
            },
            [weak, targetFrame, finishBlock](bool) {
                auto self = weak.lock();
                if (!self)
                    return;
                auto bounce = std::exchange(self->currentBounceAnimator_, nullptr);
                // If a dismissal has taken over in the meantime, the state is no longer
                // Presenting, and the old bounce must not put the sheet back or mark it as shown.
                if (self->transitionState_ == Presenting) {
                    self->_positionContent(targetFrame.maxY());
                    finishBlock();
                }
            });
        return;
    }
    // The completion below compares against this copy, so it can tell whether the transition it
    // belongs to is still the current one.
    const int rememberedState = transitionState_;
    // Two animations writing the sheet's position would fight each other, so the earlier one is
    // stopped.
    if (currentValueAnimation_)
        currentValueAnimation_->stop();
    currentValueAnimation_ = newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(presenting, target, start, velocity.y, false);
    currentValueAnimation_->runWithApplierCompletion(
        [weak, applier](double value, double) {
            if (auto self = weak.lock())
                self->_positionContent(value);
            if (applier)
                applier(value);
        },
        [weak, rememberedState, target, finishBlock, completion] {
            auto self = weak.lock();
            if (self && self->transitionState_ == rememberedState) {
                self->currentValueAnimation_ = nullptr;
                // Sets the exact target, so the sheet does not rest on the animation's last step.
                // If the state has moved on, this and the clean-up are skipped, and just the
                // caller's completion runs.
                self->_positionContent(target);
                finishBlock();
                return;
            }
            if (completion)
                completion();
        });
}

void HTNotificationCenterController::_cancelTransition()
{
    // The velocity is negative already, so the cancelled flag leaves it unchanged: -2048 stays
    // -2048.
    if (transitionState_ != Idle)
        endTransitionWithVelocityWasCancelledCompletion({0, kNCTransitionsCancelVelocity}, true, nullptr);
}

// MARK: - Standard animation

void HTNotificationCenterController::_presentWithStandardAnimationStepperFromCurrentState(bool present, bool animated, const Stepper& stepper,
                                                                                        bool fromCurrentState)
{
    if (present) {
        HTWindowHidingManager::sharedInstance()->setAlphaForWindow(1.0, notificationWindow());
    } else {
        FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerWillDismissNotification);
        // Animations started by a finger's release would keep positioning the sheet against this
        // dismissal, so they are stopped before the new one begins.
        if (currentBounceAnimator_)
            currentBounceAnimator_->stop();
        if (currentValueAnimation_) {
            currentValueAnimation_->stop();
            currentValueAnimation_ = nullptr;
        }
    }
    std::weak_ptr<HTNotificationCenterController> weak = self();
    // The step and the clean-up run back to back here; in the animated case the clean-up waits for
    // the animation's completion, as it can take the sheet out of the window.
    if (!animated) {
        _presentStepper(present, stepper);
        _cleanupAfterTransition(present);
        return;
    }
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        transitionAnimationDuration(), 0, fromCurrentState ? static_cast<unsigned>(PWViewAnimationOptionBeginFromCurrentState) : 0u,
        [weak, present, stepper] {
            if (auto self = weak.lock())
                self->_presentStepper(present, stepper);
        },
        [weak, present](bool) {
            if (auto self = weak.lock())
                self->_cleanupAfterTransition(present);
        });
}

void HTNotificationCenterController::_presentStepper(bool present, const Stepper& stepper)
{
    // The step acts only when it changes something: it turns round a motion going the other way,
    // or leaves an idle state that is not yet the wanted one. Showing while already presenting, or
    // hiding while already dismissed, returns without set-up.
    const bool acts = (present && transitionState_ == Dismissing) || (!present && transitionState_ == Presenting) ||
                      (transitionState_ == Idle && (present ? presentedState_ == Dismissed : presentedState_ != Dismissed));
    if (!acts)
        return;
    if (transitionState_ != Idle) {
        if (present)
            _setupForPresentationWithTouchLocation({0, 0});
        else
            _setupForDismissal();
    } else {
        // This may run inside an animation block. Starting from idle, the set-up is kept out of
        // it, so that just the change of position below is animated.
        PWView::performWithoutAnimation([this, present] {
            if (present)
                _setupForPresentationWithTouchLocation({0, 0});
            else
                _setupForDismissal();
        });
    }
    const FNRect before = viewController_->contentFrame();
    const FNRect after = _positionContent(present ? _windowHeight() : 0);
    // The stepper gets the distance the sheet's top moved: from 0 to -800 it is told -800.
    if (stepper)
        stepper(static_cast<float>(after.origin.y - before.origin.y));
}

// MARK: - Set-up and clean-up

void HTNotificationCenterController::_setupForPresentationWithTouchLocation(FNPoint location)
{
    // A presentation from the dismissed state installs the sheet, its recognizers and the grabber.
    // Coming from the tab, all of that is in place, and only the lock that holds the sheet at tab
    // height is lifted.
    if (presentedState_ == Dismissed) {
        FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerWillPresentNotification, self());
        // The sheet is sized and laid out without animation, before the recognizers are made from
        // the grabber's rectangle, and it must not be seen sliding into its first frame.
        PWView::performWithoutAnimation([this, location] {
            const auto container = containerView();
            const auto& sheet = viewController_->view();
            sheet->setFrame(container->bounds());
            sheet->layoutIfNeeded();
            if (sheet->superview() != container)
                container->addSubview(sheet);
            _createSheetGestureRecognizers();
            if (borrowedGrabberView_)
                viewController_->registerSharedGrabberViewWithHideBlock(borrowedGrabberView_, borrowedGrabberHideBlock_);
            viewController_->positionContentForTouchAtLocation(location);
        });
        if (borrowedGrabberWillPresentBlock_)
            borrowedGrabberWillPresentBlock_();
        // The sheet's own chevron stands where the lent one is; the lender's is hidden meanwhile.
        if (borrowedGrabberHideBlock_)
            borrowedGrabberHideBlock_(true);
        _setGrabberChevronState(borrowedGrabberView_ ? HTChevronView::None : HTChevronView::Down, false);
        // Only the centre's own tab marks the window as busy for this reason; a lent grabber does
        // not.
        if (grabberEnabled_ && !borrowedGrabberView_)
            HTBulletinWindowController::sharedInstance()->setBusyForReason(true, HTNotificationCenterControllerBusyForShowingTab);
    } else if (grabberEnabled_ && presentedState_ == GrabberTab) {
        viewController_->disableGrabberLock();
    }
    // The costly part, which resigns the application and covers the content, is put off while only
    // a tab is coming. It runs at once when no grabber is in use, or on the second swipe.
    if (!grabberEnabled_ || presentedState_ == GrabberTab)
        _setupForViewPresentation();
    transitionState_ = Presenting;
}

// Prepares for the full sheet: the application below resigns active, the display layout gains an
// element above the lock screen's level, and touches on the sheet are off until it has arrived.
// _setupForDismissal and _cleanupAfterTransition undo these steps, so anything added here needs
// its counterpart there.
void HTNotificationCenterController::_setupForViewPresentation()
{
    const bool foregroundScenes = HTWorkspaceHasForegroundApplicationScenes();
    resignActiveAssertion_->acquire();
    const double level = PWHearthLockScreenWindowLevel + 8;
    const auto shownIn = notificationWindow();
    // The screen's bounds stand in when there is no notification window yet.
    const FNRect bounds = shownIn ? shownIn->bounds() : PWScreen::mainScreen()->bounds();
    displayLayoutElement_->activateWithBuilder([level, bounds](SHDisplayLayoutElement& element) {
        element.setFillsDisplayBounds(true);
        element.setReferenceFrame(bounds);
        element.setLevel(level);
        element.setLayoutRole(4);
    });
    auto windowController = HTBulletinWindowController::sharedInstance();
    bool takeSnapshot = true;
    if (foregroundScenes) {
        auto ui = HTUIController::sharedInstanceIfExists();
        auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
        // Over a running application a snapshot is taken only if the app switcher or the lock
        // screen is what is really showing. With no foreground scene it is always taken, after
        // home screen search and text editing have been closed so that they do not appear in it.
        takeSnapshot = (ui && ui->isAppSwitcherShowing()) || (lockScreen && lockScreen->isUILocked());
    } else {
        HTDismissHomeScreenSearchAndTextEditing();
    }
    if (takeSnapshot) {
        _updateCoveredContentSnapshot();
        _insertCoveredContentSnapshotIfNecessary(windowController);
    }
    _startObservingKeyboard();
    windowController->setBusyForReason(true, HTNotificationCenterControllerBusyForHideShowList);
    _setViewUserInteractionEnabled(false);
    // Nothing below sways with the device while the sheet covers it.
    PWView::_beginSuspendingMotionEffectsForReason(HTNotificationCenterControllerBusyForHideShowList);
    viewController_->hostWillPresent();
    if (launchStats_)
        launchStats_->startEventWithName(kNCPresentedLaunchStatsEvent);
}

void HTNotificationCenterController::_setupForDismissal()
{
    // If the full sheet was neither presented nor being pulled, or only a locked tab is out,
    // _setupForViewPresentation has not prepared the sheet for this showing. Changing the state is
    // then enough.
    if (presentedState_ != Presented &&
        (transitionState_ != Presenting || (presentedState_ == GrabberTab && viewController_->isGrabberLocked()))) {
        transitionState_ = Dismissing;
        return;
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerMayDismissNotification);
    _setViewUserInteractionEnabled(false);
    viewController_->hostWillDismiss();
    // Off before the sheet moves, so that a tap on the leaving grabber cannot ask for a second
    // dismissal.
    if (grabberPressGesture_)
        grabberPressGesture_->setEnabled(false);
    _removeCoveredContentSnapshot();
    transitionState_ = Dismissing;
}

void HTNotificationCenterController::_cleanupAfterTransition(bool presented)
{
    // Idle means that the transition was settled already; a late second call must not post the
    // notifications or complete the toolkit's transition again.
    if (transitionState_ == Idle)
        return;
    transitionState_ = Idle;
    // A presentation the toolkit cancelled under the finger left no sheet in the window, whatever
    // the pull did after: the centre ends dismissed, never shown with nothing on the screen.
    if (presented && _transitionWasCancelled() &&
        activeTransitionContext_->viewControllerForKey(PWTransitionContextToViewControllerKey) == viewController_)
        presented = false;
    // With the grabber enabled, the first swipe goes from Dismissed to GrabberTab and the second
    // from GrabberTab to Presented. Without it, one swipe goes from Dismissed straight to
    // Presented.
    presentedState_ = presented ? (grabberEnabled_ && presentedState_ == Dismissed ? GrabberTab : Presented) : Dismissed;
    auto windowController = HTBulletinWindowController::sharedInstance();
    // Both busy reasons are cleared whatever the outcome, so a transition that ended otherwise
    // than it began cannot leave the window busy.
    windowController->setBusyForReason(false, HTNotificationCenterControllerBusyForShowingTab);
    windowController->setBusyForReason(false, HTNotificationCenterControllerBusyForHideShowList);
    if (presentedState_ == Presented) {
        if (HTReachabilityManager::reachabilitySupported())
            HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr);
        _setViewUserInteractionEnabled(true);
        FCNotifyCenter::sharedInstance()->post(HTNotificationCenterDidPresentNotification);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerDidPresentNotification, self());
        viewController_->hostDidPresent();
        if (grabberPressGesture_)
            grabberPressGesture_->setEnabled(true);
        // A snapshot removed when a dismissal was set up goes back in if that dismissal was turned
        // round and the sheet stays.
        _insertCoveredContentSnapshotIfNecessary(windowController);
    } else if (presentedState_ == Dismissed) {
        _invalidateCoveredContentSnapshot();
        resignActiveAssertion_->relinquish();
        displayLayoutElement_->deactivate();
        // The lender shows its grabber again before it is handed back.
        if (borrowedGrabberView_ && borrowedGrabberHideBlock_) {
            // Called through a copy, as the lender may unregister its grabber from inside the
            // block and so clear the member.
            const auto hide = borrowedGrabberHideBlock_;
            hide(false);
        }
        // The completion may unregister the lent grabber, which clears the very block running.
        if (borrowedGrabberView_ && borrowedGrabberCompletionBlock_) {
            const auto completion = borrowedGrabberCompletionBlock_;
            // A copy of the pointer is passed as well: the block takes it by reference, and
            // unregistering would empty the member behind that reference.
            completion(std::shared_ptr<HTChevronView>(borrowedGrabberView_));
        }
        if (launchStats_)
            launchStats_->endEventWithName(kNCPresentedLaunchStatsEvent);
        viewController_->hostDidDismiss();
        _setViewUserInteractionEnabled(true);
        PWView::_endSuspendingMotionEffectsForReason(HTNotificationCenterControllerBusyForHideShowList);
        _stopObservingKeyboard();
        PWTextEffectsWindow::lowerTextEffectsWindowsForHideNotificationCenter();
        // The flag goes back to off, so the next swipe decides afresh whether a tab comes first.
        // Observers of the notification that follows find it already cleared.
        _setGrabberEnabled(false);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerDidDismissNotification, self());
    }
    // A resting tab keeps the toolkit's transition open on purpose: the second swipe continues in
    // it, and completing it here would end the presentation at the tab.
    if (presentedState_ != GrabberTab) {
        // Read before the interaction is finished and the transition completed, since completing
        // leads to animationEnded, which clears the context this answer depends on.
        const bool cancelled = _transitionWasCancelled();
        if (activeTransitionContext_ && activeTransitionContext_->isInteractive())
            activeTransitionContext_->finishInteractiveTransition();
        _completeTransition(!cancelled);
        HTWorkspaceUpdateFrontmostApplicationEventPort();
    }
}

void HTNotificationCenterController::_setViewUserInteractionEnabled(bool enabled)
{
    // Before the sheet's view is loaded the call has no effect, and the wanted setting is not
    // remembered for later.
    if (viewController_->isViewLoaded())
        viewController_->view()->setUserInteractionEnabled(enabled);
}
