// One-handed use of the classic switcher: it slides down by a share of the window's height, and
// the band it uncovers ends that with a tap or opens the notification centre with a swipe down.
#include "switcher/HTAppSwitcherController.h"

#include "aggregation/AGClient.h"
#include "bulletins/HTBulletinWindowController.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

namespace {

constexpr const char* kClassicReachabilityEventName = "App Switcher Reachability";

std::shared_ptr<HTReachabilitySettings> classicReachabilitySettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings();
}

bool classicNotificationCenterVisible()
{
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    return centre && centre->isVisible();
}

} // namespace

// Runs once, with the tap recognizer's existence as the mark. The recognizers are made here but
// added to the view only when the switcher is lowered. Their handlers hold the controller weakly,
// since it owns the recognizers, and act when a gesture has ended.
void HTAppSwitcherController::_setUpReachability()
{
    if (cancelReachabilityGestureRecognizer_)
        return;
    auto me = self();
    std::weak_ptr<HTAppSwitcherController> weakSelf = me;
    cancelReachabilityGestureRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    cancelReachabilityGestureRecognizer_->addTargetAction(me, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto strong = weakSelf.lock();
        if (strong && recognizer->state() == PWGestureRecognizerState::Ended)
            strong->handleCancelReachabilityGesture();
    });
    cancelReachabilityGestureRecognizer_->setDelegate(me);
    HTReachabilityManager::sharedInstance()->addObserver(me);
    revealNotificationCenterGestureRecognizer_ = std::make_shared<PWSwipeGestureRecognizer>();
    revealNotificationCenterGestureRecognizer_->setDirection(PWSwipeGestureRecognizerDirectionDown);
    revealNotificationCenterGestureRecognizer_->addTargetAction(me, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto strong = weakSelf.lock();
        if (strong && recognizer->state() == PWGestureRecognizerState::Ended)
            strong->handleRevealNotificationCenterGesture();
    });
    revealNotificationCenterGestureRecognizer_->setDelegate(me);
}

bool HTAppSwitcherController::_shouldRespondToReachability() const
{
    return visible_ && !classicNotificationCenterVisible() && mode_ == Presented;
}

// Once the switcher is lowered, further notices do nothing, so the saved origin is not overwritten
// with a lowered one. handleReachabilityModeDeactivated is the mirror of this.
void HTAppSwitcherController::handleReachabilityModeActivated()
{
    if (!presentingForReachabilityLayout_ && _shouldRespondToReachability())
        _performReachabilityTransactionForActivateImmediately(true, true);
}

void HTAppSwitcherController::handleReachabilityModeDeactivated()
{
    if (presentingForReachabilityLayout_ && _shouldRespondToReachability())
        _performReachabilityTransactionForActivateImmediately(false, true);
}

// The manager's mode is read before it is ended, so the tap is counted only if reachability was
// active. The switcher asks for its own raising first; the manager is then told on behalf of this
// observer.
void HTAppSwitcherController::handleCancelReachabilityGesture()
{
    auto manager = HTReachabilityManager::sharedInstance();
    if (manager->reachabilityModeActive())
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch", 1);
    handleReachabilityModeDeactivated();
    manager->deactivateReachabilityModeForObserver(this);
}

// If notifications may not be shown, the switcher stays lowered. Otherwise raising it goes to the
// back of the event queue. The notification centre being up does not stop that event, since the
// check for it applies to lowering alone.
void HTAppSwitcherController::handleRevealNotificationCenterGesture()
{
    if (!HTBulletinWindowController::sharedInstance()->allowsShowNotificationsGesture())
        return;
    HTNotificationCenterController::sharedInstance()->presentAnimated(true);
    _performReachabilityTransactionForActivateImmediately(false, false);
}

// Recognizers other than the two from _setUpReachability are let through. The test is in the
// view's own coordinates: with the view 200 points down, a touch 50 points below the window's top
// has y -150 and counts, one at 300 has y 100 and does not.
bool HTAppSwitcherController::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer != cancelReachabilityGestureRecognizer_ && recognizer != revealNotificationCenterGestureRecognizer_)
        return true;
    // Only in the band the lowered switcher uncovers.
    return recognizer->locationInView(view()).y <= 0;
}

// The window's middle in the superview's coordinates: 284 for a window 568 high whose origin the
// superview shares. Without a window or superview it is 0.
double HTAppSwitcherController::reachabilityOffsetForSwitcherScroller(HTAppSwitcherPageViewController&)
{
    auto window = view()->window();
    auto parent = view()->superview();
    if (!window || !parent)
        return 0;
    const FNPoint point{view()->frame().minX(), window->bounds().height() / 2};
    return parent->convertPointFromView(point, window.get()).y;
}

void HTAppSwitcherController::_detachReachabilityRecognizers()
{
    // Asking for view() would load it, so a controller without a view leaves here.
    if (!isViewLoaded())
        return;
    if (cancelReachabilityGestureRecognizer_)
        view()->removeGestureRecognizer(cancelReachabilityGestureRecognizer_);
    if (revealNotificationCenterGestureRecognizer_)
        view()->removeGestureRecognizer(revealNotificationCenterGestureRecognizer_);
}

void HTAppSwitcherController::_restoreFromReachability()
{
    // Only a lowered switcher has an origin to go back to; it is then no longer lowered.
    if (presentingForReachabilityLayout_) {
        presentingForReachabilityLayout_ = false;
        pageController_->handleReachabilityModeDeactivated();
        FNRect frame = view()->frame();
        frame.origin.y = preReachabilityContentViewOrigin_.y;
        view()->setFrame(frame);
    }
    _detachReachabilityRecognizers();
}

// Wraps the move in an event on the shared workspace queue. An immediate event goes ahead of the
// waiting ones, any other goes behind them.
void HTAppSwitcherController::_performReachabilityTransactionForActivateImmediately(bool activate, bool immediately)
{
    std::weak_ptr<HTAppSwitcherController> weakSelf = self();
    auto event = SHWorkspaceEvent::eventWithNameHandler(kClassicReachabilityEventName, [weakSelf, activate] {
        // The lock holds the queue until the move is over, so each way out must give it up: at
        // once when nothing is animated, otherwise in done. The conditions are checked again here
        // because the event may run some time after it was queued.
        auto lock = SHWorkspaceEventQueueLock::initWithReason(kClassicReachabilityEventName);
        auto strong = weakSelf.lock();
        if (!strong || !strong->visible_ || strong->mode_ != Presented || (classicNotificationCenterVisible() && activate)) {
            if (strong && strong->isViewLoaded())
                strong->_restoreFromReachability();
            lock->relinquish();
            return;
        }
        auto done = [lock] { lock->relinquish(); };
        if (activate)
            strong->_animateReachabilityActivatedWithHandler(done);
        else
            strong->_animateReachabilityDeactivatedWithHandler(done);
    });
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    if (immediately)
        queue->executeOrPrependEvent(event);
    else
        queue->executeOrAppendEvent(event);
}

void HTAppSwitcherController::_animateReachabilityActivatedWithHandler(std::function<void()> handler)
{
    AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated.sb." + reachabilityObserverClassName(), 1);
    // Set before the move, so that the root view takes touches in the band from the start.
    presentingForReachabilityLayout_ = true;
    pageController_->handleReachabilityModeActivated();
    auto window = view()->window();
    auto parent = view()->superview();
    const FNRect frame = view()->frame();
    FNPoint target{frame.minX(), frame.minY()};
    if (window && parent) {
        const double factor = classicReachabilitySettings()->yOffsetFactor();
        // The target is a share of the window's height in the superview's coordinates: a factor of
        // 0.5 on a window 600 high gives 300 when both share an origin. Without a window or
        // superview the target stays the present origin and nothing moves.
        target = parent->convertPointFromView({frame.minX(), window->bounds().height() * factor}, window.get());
        target.x = frame.minX();
    }
    // Saved before the frame changes; raising the switcher reads its y back.
    preReachabilityContentViewOrigin_ = frame.origin;
    view()->addGestureRecognizer(cancelReachabilityGestureRecognizer_);
    view()->addGestureRecognizer(revealNotificationCenterGestureRecognizer_);
    // A tap waits until the swipe has failed, so a swipe down is not also taken as a tap.
    cancelReachabilityGestureRecognizer_->requireGestureRecognizerToFail(revealNotificationCenterGestureRecognizer_);
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        classicReachabilitySettings()->animationFactory(),
        [&] {
            FNRect lowered = view()->frame();
            lowered.origin = target;
            view()->setFrame(lowered);
        },
        [handler](bool) {
            if (handler)
                handler();
        });
}

// The flag is cleared first, so the band stops taking touches while the switcher still rises. The
// recognizers go when the animation ends; me keeps the controller alive until then, and the
// handler gives up the queue's lock last.
void HTAppSwitcherController::_animateReachabilityDeactivatedWithHandler(std::function<void()> handler)
{
    presentingForReachabilityLayout_ = false;
    pageController_->handleReachabilityModeDeactivated();
    auto me = self();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        classicReachabilitySettings()->animationFactory(),
        [&] {
            FNRect raised = view()->frame();
            raised.origin.y = preReachabilityContentViewOrigin_.y;
            view()->setFrame(raised);
        },
        [me, handler](bool) {
            me->_detachReachabilityRecognizers();
            if (handler)
                handler();
        });
}
