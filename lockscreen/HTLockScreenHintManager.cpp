/*
 * Turns taps, presses and slides on the lock screen into hints or full presentations of the
 * controller that owns the touched area. _hintGestureShouldBegin picks that controller by priority
 * and zone; _handleTap, _handlePress and _handlePan then move gestureState_ on and drive the
 * controller's begin, update and end calls. Registered controllers bring guest recognizers, which
 * report through the presenting delegate methods and share the same state. A sequence closes
 * through _resetGestureSequence, which forgets the active controller. Create the object with
 * make() and use it on the main thread, since the state has no lock.
 */
#include "core/HTCommon.h"
#include "lockscreen/HTLockScreenHintManager.h"

#include "compositing/LYMediaTimingFunction.h"
#include "core/HTDefaults.h"
#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNAssert.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "gestures/HTSystemGestureManager.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen-notifications/HTLockScreenNotificationListController.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWTouch.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Hiding and showing a grabber must pass this same name, because the view is asked per requester:
// showing it here withdraws this manager's request.
constexpr const char* kRequester = "LockScreenHintManager";
constexpr const char* kHintPrefsChangedNotification = "com.varnel.hearth.lockScreenHintsPrefsChanged";

// One switch for the process, read when a manager is made and whenever the defaults say so.
std::atomic<bool>& hintLogging()
{
    // Atomic because the preference callback writes it from a global queue while the gesture code
    // reads it on the main thread.
    static std::atomic<bool> enabled{false};
    return enabled;
}

void readHintLogging()
{
    hintLogging() = HTDefaults::localDefaults()->lockScreenDefaults()->isLockScreenHintLoggingEnabled();
}

template <typename... Args> void hintLog(std::string_view format, const Args&... args)
{
    // The arguments are evaluated before this test, so even with logging off a call such as
    // nameForState still runs. Keep them cheap and free of side effects.
    if (hintLogging())
        FNLog(format, args...);
}

// Highest priority first. _controllerForGesture walks the identifiers in this order and
// compareIdentifiers ranks by position here, not by value: 6 comes before 3. The loop in
// priorityIndex counts to six, so a change of length must be made there too.
constexpr long kPriorityOrder[] = {1, 2, 6, 3, 4, 5};
constexpr double kGrabberAnimationDuration = 0.25;
constexpr double kPressDismissDuration = 0.25;
// Seconds the press waits when the touch lands on a view with a conflicting gesture, which gives
// that gesture time to begin and switch the press off.
constexpr double kConflictingPressDelay = 0.05;
// This and the way back are the times for the largest hint; _updateControllerPresentationForTap
// scales both by the controller's own displacement.
constexpr double kTapOutDuration = 0.2;
constexpr double kTapBackDuration = 0.405;

double now() { return FNClock::current().uptime(); }

// The position in kPriorityOrder, so a smaller result means a higher priority: 1 gives 0, 6 gives
// 2, 5 gives 5. An identifier outside the table gives -1, which callers must test before
// comparing.
int priorityIndex(long identifier)
{
    for (int i = 0; i < 6; ++i)
        if (kPriorityOrder[i] == identifier)
            return i;
    return -1;
}

// These three tests go by the dynamic type, so they hold for guest recognizers and for subclasses
// as well as the local ones. A null pointer answers false.
bool isTap(const std::shared_ptr<PWGestureRecognizer>& g) { return dynamic_cast<PWTapGestureRecognizer*>(g.get()); }
bool isPress(const std::shared_ptr<PWGestureRecognizer>& g) { return dynamic_cast<PWLongPressGestureRecognizer*>(g.get()); }
bool isPan(const std::shared_ptr<PWGestureRecognizer>& g) { return dynamic_cast<PWPanGestureRecognizer*>(g.get()); }

// False for NaN, infinity and subnormal numbers; zero is let through explicitly because
// std::isnormal rejects it.
bool finiteNormal(double value) { return std::isnormal(value) || value == 0 ? std::isfinite(value) : false; }

// The common "ease" curve: quick at the start with a long, soft end.
std::shared_ptr<LYMediaTimingFunction> hintCurve()
{
    return LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0);
}

std::shared_ptr<HTLockScreenViewController> lockScreenViewController()
{
    // Asks only for a manager that exists already, so looking up a controller during a touch does
    // not bring the lock screen manager into being. Callers must handle null.
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
}

bool isVertical(unsigned edge) { return edge == HTRectEdgeTop || edge == HTRectEdgeBottom; }

} // namespace

// MARK: - Life

std::shared_ptr<HTLockScreenHintManager> HTLockScreenHintManager::make()
{
    // The registrations below need an owning pointer to the manager, which a constructor cannot
    // supply; that is why they are made here and not there.
    auto manager = std::make_shared<HTLockScreenHintManager>();
    // The observation block holds the manager weakly. A strong capture would form a cycle, as the
    // manager owns the observation, and the destructor would never run.
    std::weak_ptr<HTLockScreenHintManager> weak = manager;
    manager->notificationCenterObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTNotificationCenterControllerDidDismissNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->notificationCenterDidDismiss();
        });
    HTUIBiometricEventMonitor::sharedInstance()->addObserver(manager);
    readHintLogging();
    // Delivered at once, on whatever queue: the switch is all it changes.
    manager->prefsToken_ =
        FCNotifyCenter::sharedInstance()->registerDispatch(kHintPrefsChangedNotification, FNQueue::global(), [](int) { readHintLogging(); });
    return manager;
}

HTLockScreenHintManager::~HTLockScreenHintManager()
{
    // Each registration made in make() is undone here. The checks allow for a manager constructed
    // without make(), which has no token and no observation.
    if (prefsToken_)
        FCNotifyCenter::sharedInstance()->cancel(*prefsToken_);
    if (notificationCenterObservation_)
        notificationCenterObservation_->cancel();
    if (auto monitor = HTUIBiometricEventMonitor::sharedInstance())
        monitor->removeObserver(this);
    // The null path takes the gestures off the view and shows the grabbers again. It does not call
    // shared_from_this itself, which would throw in a destructor because no owner is left.
    if (lockScreenView_)
        setLockScreenView(nullptr);
}

std::string HTLockScreenHintManager::nameForState(std::int32_t state)
{
    // Indexed by the raw state value, so the order must follow the enum. _handlePan also compares
    // states by size and relies on the same order: taps first, then presses, then pans.
    static const char* const names[] = {
        "HTLockScreenHintGestureStateNone",          "HTLockScreenHintGestureStateTapped",
        "HTLockScreenHintGestureStateEndingTap",     "HTLockScreenHintGestureStatePressing",
        "HTLockScreenHintGestureStatePressed",       "HTLockScreenHintGestureStateEndingPress",
        "HTLockScreenHintGestureStateCancellingPress", "HTLockScreenHintGestureStatePanning",
        "HTLockScreenHintGestureStateEndingPan",     "HTLockScreenHintGestureStateCancellingPan"};
    return state >= 0 && state <= 9 ? names[state] : "[Invalid]";
}

void HTLockScreenHintManager::setState(HTLockScreenHintGestureState state)
{
    // Logged only on a real change, since _handlePan sets the panning state again for each
    // movement.
    if (state != gestureState_)
        hintLog("%s: Transitioning from '%@' to '%@'", __func__, nameForState(gestureState_), nameForState(state));
    gestureState_ = state;
}

// Answers 1 when the first identifier outranks the second, -1 when it is outranked and 0 when they
// tie. For 6 against 3 the positions are 2 and 3, so the result is 1; for 4 against 2 they are 4
// and 1, so it is -1. A known identifier outranks an unknown one, and two unknown ones tie.
int HTLockScreenHintManager::compareIdentifiers(long first, long second)
{
    const int a = priorityIndex(first), b = priorityIndex(second);
    if (a < 0 && b < 0)
        return 0;
    if (b < 0 || (a >= 0 && a < b))
        return 1;
    if (a < 0 || a > b)
        return -1;
    return 0;
}

// MARK: - The view

void HTLockScreenHintManager::setLockScreenView(const std::shared_ptr<HTLockScreenView>& view)
{
    // Setting the view already held skips this block, so the gestures are not installed twice.
    if (view != lockScreenView_) {
        if (lockScreenView_) {
            for (const auto& local : std::initializer_list<std::shared_ptr<PWGestureRecognizer>>{tapGesture_, longPressGesture_, panGesture_})
                if (local)
                    lockScreenView_->removeGestureRecognizer(local);
            // The old view gets its grabbers back, because a slide in progress may have hidden one
            // and nothing would later show it on a view that is no longer held.
            lockScreenView_->setTopGrabberHiddenForRequester(false, kRequester);
            lockScreenView_->setBottomGrabberHiddenForRequester(false, kRequester);
        }
        lockScreenView_ = view;
        if (view)
            _installLocalGestures();
    }
    if (!lockScreenView_) {
        // An open presentation is ended before the reset, while the active controller is still
        // known; after the reset nobody would end its transition.
        if (auto active = activeController_) {
            const FNPoint velocity = isVertical(activeHintEdge_) ? FNPoint{1, -1} : FNPoint{-1, 1};
            active->endTransitionWithVelocityWasCancelledCompletion(velocity, false, nullptr);
        }
        _resetGestureSequence();
        // Also drops the registrations. A view set later starts with no guests, so controllers
        // have to be added again.
        _removeAllGestures();
        fingerOnPlinth_ = false;
    }
}

void HTLockScreenHintManager::setGestureHandlingEnabled(bool enabled)
{
    if (enabled == gestureHandlingEnabled_)
        return;
    // The flag also gates the presenting delegate methods, so guests are refused touches while it
    // is false, and _reenableGestures leaves the local recognizers off.
    gestureHandlingEnabled_ = enabled;
    _setLocalGesturesEnabled(enabled);
    fingerOnPlinth_ = false;
}

void HTLockScreenHintManager::_installLocalGestures()
{
    auto self = std::static_pointer_cast<HTLockScreenHintManager>(shared_from_this());
    std::weak_ptr<HTLockScreenHintManager> weak = self;
    // The recognizers are made once and move along when one view replaces another; they are made
    // anew only after _removeAllGestures has dropped them.
    if (!tapGesture_ && !longPressGesture_ && !panGesture_) {
        tapGesture_ = std::make_shared<HTLockScreenHintTapGestureRecognizer>();
        tapGesture_->setNumberOfTapsRequired(1);
        // The same period decides in _hasTapPeriodElapsed when a touch stops being a tap and
        // becomes a press, so the two must agree.
        tapGesture_->setMaximumSingleTapDuration(kTapPeriod);
        tapGesture_->addTargetAction(self, [weak](const auto&) {
            if (auto manager = weak.lock())
                manager->_handleTap();
        });
        longPressGesture_ = std::make_shared<HTLockScreenHintLongPressGestureRecognizer>();
        // With no minimum the press begins on touch down, which lets its start time serve for
        // measuring the tap period. gestureRecognizerShouldReceiveTouch raises the minimum when
        // the touch lies on a conflicting view.
        longPressGesture_->setMinimumPressDuration(0);
        longPressGesture_->addTargetAction(self, [weak](const auto&) {
            if (auto manager = weak.lock())
                manager->_handlePress();
        });
        panGesture_ = std::make_shared<HTLockScreenHintPanGestureRecognizer>();
        panGesture_->setMaximumNumberOfTouches(1);
        panGesture_->addTargetAction(self, [weak](const auto&) {
            if (auto manager = weak.lock())
                manager->_handlePan();
        });
        for (const auto& local : std::initializer_list<std::shared_ptr<PWGestureRecognizer>>{tapGesture_, longPressGesture_, panGesture_})
            PWGestureRecognizer_ht_setStylusTouchesAllowed(*local, false);
        if (auto controlCenter = HTControlCenterController::sharedInstance()) {
            controlCenter->addObserver(self);
            observingControlCenter_ = true;
        }
    }
    // Runs for each new view, including recognizers that already exist. The insertion into
    // gestures_ is what makes the delegate methods below treat them as the manager's own.
    for (const auto& local : std::initializer_list<std::shared_ptr<PWGestureRecognizer>>{tapGesture_, longPressGesture_, panGesture_}) {
        lockScreenView_->addGestureRecognizer(local);
        local->setDelegate(self);
        gestures_.insert(local);
    }
    // One point more than the pan needs to start. With a hysteresis of 10 the press tolerates 11,
    // so it is still alive when the pan begins and the pan can take over the presentation it
    // opened.
    longPressGesture_->setAllowableMovement(panGesture_->hysteresis() + 1);
    // Cleared first so that the call below gets past its early return and really enables the
    // recognizers, even if handling was already on.
    gestureHandlingEnabled_ = false;
    setGestureHandlingEnabled(true);
}

void HTLockScreenHintManager::_removeAllGestures()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread (HTLockScreenHintManager)");
    // The guests outlive this manager's tap recognizer, so their failure requirement on it is
    // lifted while the registrations still list them.
    for (const auto& registration : registrations_)
        for (const auto& guest : registration.guests)
            if (tapGesture_)
                guest->removeFailureRequirement(tapGesture_);
    registrations_.clear();
    gestures_.clear();
    // A copy of the pointers, tested one by one, as some or all may be null when no view was ever
    // set.
    const std::vector<std::shared_ptr<PWGestureRecognizer>> locals{tapGesture_, longPressGesture_, panGesture_};
    for (const auto& local : locals) {
        if (!local)
            continue;
        // Removes the recognizer from whatever view it sits on, which need not be the view held
        // now: the caller may have cleared that already.
        if (auto view = local->view())
            view->removeGestureRecognizer(local);
        local->setDelegate(nullptr);
        local->removeTarget(this);
    }
    tapGesture_ = nullptr;
    longPressGesture_ = nullptr;
    panGesture_ = nullptr;
}

bool HTLockScreenHintManager::isLocal(const std::shared_ptr<PWGestureRecognizer>& gesture) const
{
    return gesture && (gesture == tapGesture_ || gesture == longPressGesture_ || gesture == panGesture_);
}

void HTLockScreenHintManager::_setLocalGestureEnabled(const std::shared_ptr<PWGestureRecognizer>& gesture, bool enabled)
{
    // Guests and null are ignored here; guests are switched through their controller or directly
    // in _resetGesture.
    if (!isLocal(gesture))
        return;
    hintLog("%@ local gesture (%@)", enabled ? "Enabling" : "Disabling", PWGestureRecognizer_ht_briefDescription(*gesture));
    gesture->setEnabled(enabled);
    // Disabling ends the touch's bookkeeping: the next touch must work out its own press delay.
    if (!enabled && gesture == longPressGesture_)
        didEvaluatePressDelay_ = false;
    // {-1, -1} means no start recorded. Without this the next pan would be matched to a controller
    // by the place where an earlier one started.
    if (!enabled && gesture == panGesture_)
        initialPanLocationInViewSpace_ = {-1, -1};
}

void HTLockScreenHintManager::_setLocalGesturesEnabled(bool enabled)
{
    _setLocalGestureEnabled(tapGesture_, enabled);
    _setLocalGestureEnabled(longPressGesture_, enabled);
    _setLocalGestureEnabled(panGesture_, enabled);
}

void HTLockScreenHintManager::_resetGesture(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (!gesture)
        return;
    // Off and on again makes the recognizer start afresh. Local ones go through
    // _setLocalGestureEnabled so that the press delay and the pan start are cleared too.
    if (isLocal(gesture)) {
        _setLocalGestureEnabled(gesture, false);
        _setLocalGestureEnabled(gesture, true);
    } else {
        gesture->setEnabled(false);
        gesture->setEnabled(true);
    }
}

void HTLockScreenHintManager::_resetGestureForController(const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                         const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    // With no controller nothing is reset at all, not even a local gesture.
    if (!gesture || !controller)
        return;
    // A registered controller does the cancelling and re-enabling itself, so it can keep its own
    // state in step; otherwise the recognizer is toggled directly.
    if (isRegistered(controller.get())) {
        controller->cancelGestureRecognizer(gesture);
        controller->reenableGestureRecognizer(gesture);
    } else {
        _resetGesture(gesture);
    }
}

// MARK: - Registration

HTLockScreenHintManager::Registration* HTLockScreenHintManager::registrationFor(const HTCoordinatedPresenting* controller)
{
    // Controllers are held weakly, so an entry whose controller has died matches nothing, and null
    // finds nothing. The pointer returned is into the vector and stops being valid once
    // registrations_ changes.
    for (auto& registration : registrations_)
        if (auto held = registration.controller.lock(); held && held.get() == controller)
            return &registration;
    return nullptr;
}

const HTLockScreenHintManager::Registration*
HTLockScreenHintManager::registrationFor(const HTCoordinatedPresenting* controller) const
{
    // The const_cast only shares the lookup; the result is const again, and the other version
    // changes nothing.
    return const_cast<HTLockScreenHintManager*>(this)->registrationFor(controller);
}

bool HTLockScreenHintManager::isRegistered(const HTCoordinatedPresenting* controller) const
{
    return controller && registrationFor(controller) != nullptr;
}

std::shared_ptr<HTCoordinatedPresenting> HTLockScreenHintManager::sharedControllerFor(HTCoordinatedPresenting* controller) const
{
    // The delegate methods receive a raw pointer, while activeController_ needs an owning one.
    // This finds the owner without creating a second one.
    if (!controller)
        return nullptr;
    // The lock screen view can be the active controller without being registered, so it is checked
    // before the registrations.
    if (lockScreenView_ && controller == static_cast<HTCoordinatedPresenting*>(lockScreenView_.get()))
        return lockScreenView_;
    if (const Registration* registration = registrationFor(controller))
        return registration->controller.lock();
    return nullptr;
}

void HTLockScreenHintManager::addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    // Adding the same controller twice is refused, because its guests would be listed twice and
    // one removal would leave the second entry behind.
    if (!controller || isRegistered(controller.get()) || !controller->supportsRegistration()) {
        hintLog("Failed to add coordinated presenting controller (%p)", static_cast<const void*>(controller.get()));
        return;
    }
    // Entries of controllers that have died are swept out whenever a new one arrives.
    std::erase_if(registrations_, [](const Registration& r) { return r.controller.expired(); });
    controller->setPresentingDelegate(std::static_pointer_cast<HTLockScreenHintManager>(shared_from_this()));
    // The gesture lists are read once, now. A controller whose recognizers change later must go
    // through resetCoordinatedPresentingController.
    Registration registration{controller, controller->gestures(), controller->conflictingGestures()};
    for (const auto& guest : registration.guests) {
        gestures_.insert(guest);
        // A guest tap waits for the local tap to fail. As _hintGestureShouldBegin refuses the
        // local tap over a controller with a tap of its own, the guest then gets its turn.
        if (isTap(guest) && tapGesture_)
            guest->requireGestureRecognizerToFail(tapGesture_);
    }
    registrations_.push_back(std::move(registration));
}

void HTLockScreenHintManager::removeCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread (HTLockScreenHintManager)");
    Registration* registration = registrationFor(controller.get());
    if (!registration)
        return;
    for (const auto& guest : registration->guests) {
        // Asked of each guest, though only the taps were given the requirement.
        if (tapGesture_)
            guest->removeFailureRequirement(tapGesture_);
        gestures_.erase(guest);
    }
    // Compares addresses, so exactly the entry found above goes. The pointer must not be used
    // after this.
    std::erase_if(registrations_, [&](const Registration& r) { return &r == registration; });
}

void HTLockScreenHintManager::resetCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    // Resetting does not register a controller that was unknown before.
    if (!isRegistered(controller.get()))
        return;
    // Taking it out first matters, since adding refuses a controller that is still registered. The
    // second step reads its gesture lists again.
    removeCoordinatedPresentingController(controller);
    addCoordinatedPresentingController(controller);
}

// MARK: - Controllers and zones

std::shared_ptr<HTCoordinatedPresenting> HTLockScreenHintManager::controllerForIdentifier(long identifier) const
{
    std::shared_ptr<HTCoordinatedPresenting> controller;
    // May be null when there is no lock screen; the cases that depend on it then give null and the
    // caller moves on to the next identifier.
    auto viewController = lockScreenViewController();
    switch (identifier) {
    case 1:
        controller = HTNotificationCenterController::sharedInstanceIfExists();
        break;
    case 2:
        controller = viewController ? viewController->lockScreenCameraController() : nullptr;
        break;
    case 3:
        controller = HTControlCenterController::sharedInstanceIfExists();
        break;
    case 4:
        controller = viewController ? viewController->notificationController() : nullptr;
        break;
    case 5:
        controller = lockScreenView_;
        break;
    case 6:
        controller = viewController ? viewController->lockScreenBottomLeftAppController() : nullptr;
        break;
    default:
        hintLog("Invalid coordinated presenting controller priority (%ld)", identifier);
        return nullptr;
    }
    // The controller has to agree that it goes by this identifier. Otherwise it would be chosen
    // with one priority and compared in compareIdentifiers with another.
    if (controller && controller->coordinatedPresentingControllerIdentifier() != identifier)
        return nullptr;
    return controller;
}

// The area, in the lock screen view's coordinates, where a touch may belong to the controller.
// Identifiers 4 and 5 have no rectangle;
// _canControllerWithIdentifierBecomeActiveWithTouchAtLocation tests them in its own way.
FNRect HTLockScreenHintManager::zoneForIdentifier(long identifier) const
{
    const FNRect empty = FNRect::make(0, 0, 0, 0);
    if (!lockScreenView_)
        return empty;
    const FNSize size = lockScreenView_->bounds().size;
    const auto grabberZone = [&](const std::shared_ptr<HTSlideUpAppGrabberView>& grabber) {
        if (!grabber)
            return empty;
        // Negative insets enlarge the zone, positive ones shrink it. A frame at x 250 and 40 wide
        // with left and right insets of -10 gives a zone at x 240 that is 60 wide.
        FNRect frame = lockScreenView_->convertRectFromView(grabber->frame(), grabber->superview().get());
        const FNEdgeInsets insets = grabber->hitTestEdgeInsets();
        return FNRect::make(frame.origin.x + insets.left, frame.origin.y + insets.top,
                            frame.size.width - insets.left - insets.right, frame.size.height - insets.top - insets.bottom);
    };
    switch (identifier) {
    case 1: {
        auto centre = notificationCenter();
        // A strip along the top, exactly as deep as the hint it brings up.
        return centre ? FNRect::make(0, 0, size.width, centre->hintDisplacement()) : empty;
    }
    case 2:
        return grabberZone(lockScreenView_->cameraGrabberView());
    case 6:
        return grabberZone(lockScreenView_->bottomLeftGrabberView());
    case 3: {
        auto centre = controlCenter();
        if (!centre)
            return empty;
        // The displacement from the bottom edge can be negative, so its size is what counts. In a
        // view of 320 by 568 with a displacement of -40 and a camera zone 60 wide, the result is x
        // 0, y 528, width 260, height 40. With no camera grabber the strip spans the full width.
        const double d = std::fabs(centre->hintDisplacement());
        return FNRect::make(0, size.height - d, size.width - zoneForIdentifier(2).size.width, d);
    }
    default:
        return empty;
    }
}

bool HTLockScreenHintManager::_canControllerWithIdentifierBecomeActiveWithTouchAtLocation(long identifier,
                                                                                        FNPoint location) const
{
    switch (identifier) {
    case 1:
    case 2:
    case 3:
    case 6: {
        const FNRect zone = zoneForIdentifier(identifier);
        const bool inside = zone.containsPoint(location);
        hintLog("%s: Zone (%g, %g, %g, %g) %@ contain location (%g, %g) for controller with ID '%ld'", __func__, zone.origin.x,
               zone.origin.y, zone.size.width, zone.size.height, inside ? "does" : "doesn't", location.x, location.y,
               identifier);
        return inside;
    }
    case 4: {
        // Only over the rows the list can scroll.
        auto list = controllerForIdentifier(4);
        if (!list || !isRegistered(list.get()))
            return false;
        auto controller = std::dynamic_pointer_cast<HTLockScreenNotificationListController>(list);
        // viewIfLoaded keeps a mere touch test from loading the list's view; an unloaded list
        // cannot take the touch.
        auto listView = controller ? std::dynamic_pointer_cast<HTLockScreenNotificationListView>(controller->viewIfLoaded()) : nullptr;
        return listView && lockScreenView_ &&
               listView->scrollableRegion().containsPoint(listView->convertPointFromView(location, lockScreenView_.get()));
    }
    case 5:
        // The view takes what is left, as 5 comes last in the priority order, but not the flicker
        // zone, where a touch must not start a hint.
        return lockScreenView_ && lockScreenView_->pointInsideWithEvent(location, nullptr) &&
               !lockScreenView_->_flickerGestureZone().containsPoint(location);
    default:
        hintLog("Invalid coordinated presenting controller identifier (%ld)", identifier);
        return false;
    }
}

FNPoint HTLockScreenHintManager::gestureLocation(const std::shared_ptr<PWGestureRecognizer>& gesture) const
{
    // A pan is recognized only after the finger has moved, possibly out of the zone it came from.
    // The point saved at touch down decides instead, so a slide from the edge still belongs to the
    // edge's controller.
    if (gesture == panGesture_)
        return initialPanLocationInViewSpace_;
    return gesture->locationInView(lockScreenView_);
}

std::shared_ptr<HTCoordinatedPresenting>
HTLockScreenHintManager::_controllerForGesture(const std::shared_ptr<PWGestureRecognizer>& gesture) const
{
    if (!lockScreenView_)
        return nullptr;
    const FNPoint p = gestureLocation(gesture);
    // Converted to a null view, meaning the window, because the view controller judges the
    // location in window coordinates.
    const FNPoint w = lockScreenView_->convertPointToView(p, nullptr);
    auto viewController = lockScreenViewController();
    if (!viewController)
        return nullptr;
    // The first controller that both covers the point and is enabled wins. One that covers the
    // point but is missing or disabled does not block the others: the walk goes on to the next
    // identifier.
    for (long identifier : kPriorityOrder) {
        if (!_canControllerWithIdentifierBecomeActiveWithTouchAtLocation(identifier, p))
            continue;
        auto controller = controllerForIdentifier(identifier);
        if (!controller)
            continue;
        // A pan can open the controller fully, so it asks whether presentation is enabled; a tap
        // or press only bounces it, which may be enabled separately.
        const bool enabled = gesture == panGesture_
                                 ? viewController->isPresentationEnabledForPresentingControllerLocationInWindow(*controller, w)
                                 : viewController->isBounceEnabledForPresentingControllerLocationInWindow(*controller, w);
        if (enabled)
            return controller;
    }
    return nullptr;
}

bool HTLockScreenHintManager::_isControllerExcludingViewsUnderGesture(const std::shared_ptr<HTCoordinatedPresenting>& controller,
                                                                      const std::shared_ptr<PWGestureRecognizer>& gesture) const
{
    // An unregistered controller excludes nothing.
    if (!controller || !isRegistered(controller.get()))
        return false;
    for (const auto& view : controller->tapExcludedViews())
        if (view->hitTestWithEvent(gesture->locationInView(view), nullptr))
            return true;
    return false;
}

// Decides whether a recognizer may start and, when it may, makes its controller the active one.
// The tests run from cheap to specific; a refusal leaves the active controller untouched.
bool HTLockScreenHintManager::_hintGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    const auto S = gestureState_;
    bool allowed;
    // A tap may still begin during a press because the press starts on touch down, before the tap
    // can be known.
    if (gesture == tapGesture_)
        allowed = S == HTLockScreenHintGestureStateNone || S == HTLockScreenHintGestureStateEndingTap ||
                  S == HTLockScreenHintGestureStatePressing || S == HTLockScreenHintGestureStatePressed ||
                  S == HTLockScreenHintGestureStateEndingPress;
    else if (gesture == longPressGesture_)
        allowed = S == HTLockScreenHintGestureStateNone || S == HTLockScreenHintGestureStateEndingTap ||
                  S == HTLockScreenHintGestureStateEndingPress;
    else
        allowed = S <= HTLockScreenHintGestureStatePanning && S != HTLockScreenHintGestureStateCancellingPress;
    std::shared_ptr<HTCoordinatedPresenting> candidate = allowed ? _controllerForGesture(gesture) : nullptr;
    allowed = allowed && candidate;
    // Another controller can be displaced only by one of strictly higher priority. With 3 active,
    // a touch for 2 is accepted, while one for 4 is refused.
    if (allowed && activeController_ && activeController_ != candidate &&
        compareIdentifiers(candidate->coordinatedPresentingControllerIdentifier(),
                           activeController_->coordinatedPresentingControllerIdentifier()) != 1)
        allowed = false;
    // A registered controller that has a recognizer of this kind handles the gesture itself; the
    // local one steps back so that the touch is not answered twice.
    if (allowed && isRegistered(candidate.get())) {
        const auto& guests = registrationFor(candidate.get())->guests;
        for (const auto& guest : guests)
            if ((isTap(guest) && gesture == tapGesture_) || (isPress(guest) && gesture == longPressGesture_) ||
                (isPan(guest) && gesture == panGesture_))
                allowed = false;
    }
    if (allowed && gesture == longPressGesture_) {
        if (_isControllerExcludingViewsUnderGesture(candidate, gesture))
            allowed = false;
        else if (candidate->implementsShouldBeginHintForGesture())
            allowed = candidate->shouldBeginHintForGesture(gesture);
    }
    // A finger resting on the sensor is liable to touch the bottom of the screen, where this
    // controller's zone lies, so no hint starts until the finger is off.
    if (allowed && candidate == controlCenter() && fingerOnPlinth_)
        allowed = false;
    if (!allowed) {
        hintLog("%s: Not allowing gesture (%@) to begin due to current gesture state (%@) or controller.", __func__,
               PWGestureRecognizer_ht_briefDescription(*gesture), nameForState(S));
        // The refused touch leaves no trace: the next one works out its own press delay and its
        // own pan start.
        if (gesture == longPressGesture_)
            didEvaluatePressDelay_ = false;
        if (gesture == panGesture_)
            initialPanLocationInViewSpace_ = {-1, -1};
        return false;
    }
    // Kept so that _didActiveControllerChange can tell whether this gesture carries on with the
    // same controller or took over from another.
    previousActiveController_ = activeController_;
    activeController_ = candidate;
    if (gesture == longPressGesture_) {
        // The press is the first to begin on touch down, so the tap period is counted from here.
        initialTouchTimeStamp_ = now();
        tapPeriodElapsed_ = false;
    }
    hintLog("%s: Allowing gesture (%@) to begin.", __func__, PWGestureRecognizer_ht_briefDescription(*gesture));
    return true;
}

unsigned HTLockScreenHintManager::activeHintEdge()
{
    // Read from the controller once and kept until the sequence is reset; 0 stands for not read
    // yet.
    if (activeHintEdge_ == 0 && activeController_)
        activeHintEdge_ = activeController_->hintEdge();
    return activeHintEdge_;
}

bool HTLockScreenHintManager::_hasTapPeriodElapsed() const
{
    // The timer's own firing settles it: on the clock it fires exactly at the period's end, which the
    // strict comparison would not count, and the press would be asked again at once, for ever.
    return tapPeriodElapsed_ ||
           (initialTouchTimeStamp_ && now() - *initialTouchTimeStamp_ > tapGesture_->maximumSingleTapDuration());
}

bool HTLockScreenHintManager::_didActiveControllerChange() const
{
    // Going from no controller to one does not count as a change, since there is no earlier
    // presentation to close.
    return previousActiveController_ && previousActiveController_ != activeController_;
}

std::shared_ptr<PWGestureRecognizer> HTLockScreenHintManager::_tapGestureForActiveController() const
{
    // The controller's own tap if it registered one, else the local tap. With no active controller
    // the lookup finds nothing and the local tap is returned.
    if (const Registration* registration = registrationFor(activeController_.get()))
        for (const auto& guest : registration->guests)
            if (isTap(guest))
                return guest;
    return tapGesture_;
}

// MARK: - Sequence

void HTLockScreenHintManager::_cancelGuestGesturesExcludingController(const HTCoordinatedPresenting* excluded)
{
    // Walks a copy, so a controller that registers or unregisters during its cancel call cannot
    // invalidate the loop. A null argument excludes nobody.
    for (const auto& registration : std::vector(registrations_)) {
        auto controller = registration.controller.lock();
        if (!controller || controller.get() == excluded)
            continue;
        for (const auto& guest : registration.guests)
            controller->cancelGestureRecognizer(guest);
    }
}

void HTLockScreenHintManager::_reenableGestures()
{
    for (const auto& registration : std::vector(registrations_))
        if (auto controller = registration.controller.lock())
            for (const auto& guest : registration.guests)
                controller->reenableGestureRecognizer(guest);
    // Guests are turned on regardless, the local recognizers only while handling is enabled;
    // otherwise a late completion would undo setGestureHandlingEnabled(false).
    if (gestureHandlingEnabled_)
        _setLocalGesturesEnabled(true);
}

void HTLockScreenHintManager::cancelTapPeriod()
{
    // Safe to repeat: with no pending call it does nothing.
    if (tapPeriodCall_) {
        tapPeriodCall_->cancel();
        tapPeriodCall_ = nullptr;
    }
}

// Clears the bookkeeping of the sequence only. It neither ends the controller's transition nor
// enables a recognizer, so end the transition before calling it.
void HTLockScreenHintManager::_resetGestureSequence()
{
    hintLog("%s: Resetting gesture sequence", __func__);
    cancelTapPeriod();
    setState(HTLockScreenHintGestureStateNone);
    guestGestureActive_ = false;
    previousActiveController_ = nullptr;
    activeController_ = nullptr;
    activeHintEdge_ = 0;
    initialTouchTimeStamp_.reset();
    tapPeriodElapsed_ = false;
    initialPanLocationInViewSpace_ = {-1, -1};
    didEvaluatePressDelay_ = false;
}

void HTLockScreenHintManager::_resetGestureSequenceAndReenableGestures()
{
    // The state is cleared first, so a recognizer that starts again meets the none state with no
    // active controller.
    _resetGestureSequence();
    _reenableGestures();
}

void HTLockScreenHintManager::setGuestGestureActive(bool active)
{
    // While a guest runs the gesture the local recognizers are off. The flag falls again in
    // _resetGestureSequence, and _reenableGestures turns them back on.
    guestGestureActive_ = active;
    _setLocalGesturesEnabled(!active);
}

// MARK: - Local gestures

void HTLockScreenHintManager::_handleTap()
{
    if (!tapGesture_ || tapGesture_->state() != PWGestureRecognizerState::Ended)
        return;
    // A guest is in charge and its controller has no tap of its own, so this tap came too late and
    // must not start a second presentation.
    if (guestGestureActive_ && _tapGestureForActiveController() == tapGesture_)
        return;
    const auto S = gestureState_;
    const bool fromState = S == HTLockScreenHintGestureStateNone || S == HTLockScreenHintGestureStateEndingTap ||
                           S == HTLockScreenHintGestureStatePressing || S == HTLockScreenHintGestureStatePressed ||
                           S == HTLockScreenHintGestureStateEndingPress;
    // A tap that ended after the tap period is already being treated as a press.
    if (!fromState || _hasTapPeriodElapsed())
        return;
    // The state changes before the press is reset, so if that reset calls _handlePress back, it
    // finds no press to cancel and leaves the presentation to the tap.
    setState(HTLockScreenHintGestureStateTapped);
    _resetGesture(longPressGesture_);
    _resetGesture(panGesture_);
    // The active controller's guests are spared; those of the other controllers must not react to
    // the same touch.
    _cancelGuestGesturesExcludingController(activeController_.get());
    _updateControllerPresentationForTap();
}

void HTLockScreenHintManager::_handlePress()
{
    if (!longPressGesture_)
        return;
    // The state as it was on entry, used in the branches below after setState has moved on.
    const auto S = gestureState_;
    switch (longPressGesture_->state()) {
    case PWGestureRecognizerState::Began:
        hintLog("%s: state=PWGestureRecognizerStateBegan", __func__);
        // The press begins at once, but a hint is shown only when the touch has outlasted a tap.
        // _tapPeriodElapsed calls this method again and arrives here with the period over.
        if (_hasTapPeriodElapsed()) {
            setState(HTLockScreenHintGestureStatePressing);
            _cancelGuestGesturesExcludingController(activeController_.get());
            _updateActiveControllerPresentationForPress(S != HTLockScreenHintGestureStateNone);
        } else {
            // At most one timer is pending; a press that begins again replaces the earlier one.
            cancelTapPeriod();
            const double elapsed = initialTouchTimeStamp_ ? now() - *initialTouchTimeStamp_ : 0;
            std::weak_ptr<HTLockScreenHintManager> weak =
                std::static_pointer_cast<HTLockScreenHintManager>(shared_from_this());
            // Waits only for what remains of the period, with zero as the floor. The weak capture
            // lets the manager go away while the timer is pending.
            tapPeriodCall_ = FNQueue::main()->asyncAfter(std::max(0.0, kTapPeriod - elapsed), [weak] {
                if (auto self = weak.lock())
                    self->_tapPeriodElapsed();
            });
        }
        break;
    case PWGestureRecognizerState::Changed:
        // The finger moved and the period is over by the clock, with nothing shown yet, so the
        // hint starts now and the timer is no longer needed.
        if (S == HTLockScreenHintGestureStateNone && _hasTapPeriodElapsed()) {
            cancelTapPeriod();
            setState(HTLockScreenHintGestureStatePressing);
            _cancelGuestGesturesExcludingController(activeController_.get());
            _updateActiveControllerPresentationForPress(false);
        }
        break;
    case PWGestureRecognizerState::Ended:
        hintLog("%s: state=PWGestureRecognizerStateEnded", __func__);
        // Released while the hint is still springing out, so the running animation has to be
        // aborted before the way back. Once the state is pressed the spring has finished and there
        // is nothing to abort.
        if (S == HTLockScreenHintGestureStatePressing) {
            auto tap = _tapGestureForActiveController();
            const auto tapState = tap ? tap->state() : PWGestureRecognizerState::Failed;
            if (!_hasTapPeriodElapsed() && tap && tap->isEnabled() &&
                (tapState == PWGestureRecognizerState::Possible || tapState == PWGestureRecognizerState::Began ||
                 tapState == PWGestureRecognizerState::Changed))
                initialTouchTimeStamp_.reset();
            setState(HTLockScreenHintGestureStateEndingPress);
            _dismissControllerForPress(activeController_, true);
        } else if (S == HTLockScreenHintGestureStatePressed || S == HTLockScreenHintGestureStateEndingPress) {
            setState(HTLockScreenHintGestureStateEndingPress);
            _dismissControllerForPress(activeController_, false);
        }
        break;
    default:
        // The press failed or was cancelled with its hint showing. The hint goes back as after a
        // release, but the state is the cancelling one, in which _hintGestureShouldBegin lets no
        // local gesture begin.
        if (S == HTLockScreenHintGestureStatePressing || S == HTLockScreenHintGestureStatePressed ||
            S == HTLockScreenHintGestureStateEndingPress) {
            cancelTapPeriod();
            setState(HTLockScreenHintGestureStateCancellingPress);
            _resetGesture(panGesture_);
            _dismissControllerForPress(activeController_, S == HTLockScreenHintGestureStatePressing);
        } else if (_didActiveControllerChange()) {
            // The press was cut short because another controller took over. The earlier controller
            // is sent back; the completion sees that it is no longer active and leaves the new
            // sequence alone.
            cancelTapPeriod();
            _dismissControllerForPress(previousActiveController_, false);
        } else {
            cancelTapPeriod();
        }
        break;
    }
}

void HTLockScreenHintManager::_tapPeriodElapsed()
{
    // The call has fired, so there is nothing left to cancel.
    tapPeriodCall_ = nullptr;
    tapPeriodElapsed_ = true;
    // The touch is now a press, so the tap is restarted; lifting the finger must not count as a
    // tap as well.
    _resetGestureForController(_tapGestureForActiveController(), activeController_);
    // Runs the press handler again with the recognizer's present state, now that the flag says the
    // period is over.
    _handlePress();
}

void HTLockScreenHintManager::_handlePan()
{
    if (!panGesture_ || guestGestureActive_)
        return;
    const auto S = gestureState_;
    switch (panGesture_->state()) {
    case PWGestureRecognizerState::Began:
        // With a tap or press hint already showing, the pan does not begin anew here; the Changed
        // branch takes the hint over with the next movement.
        if (S != HTLockScreenHintGestureStateNone)
            break;
        setState(HTLockScreenHintGestureStatePanning);
        _updateGrabberStateForControllerIfNecessary(activeController_);
        // Off for the whole start of the slide, so the press cannot send the controller back while
        // the pan moves it.
        _setLocalGestureEnabled(longPressGesture_, false);
        _cancelGuestGesturesExcludingController(activeController_.get());
        _beginControllerPresentationForPan();
        break;
    case PWGestureRecognizerState::Changed: {
        setState(HTLockScreenHintGestureStatePanning);
        _updateGrabberStateForControllerIfNecessary(activeController_);
        // The tap and the press are restarted at every movement, so neither can complete during a
        // slide.
        _resetGesture(tapGesture_);
        _resetGesture(longPressGesture_);
        _cancelGuestGesturesExcludingController(activeController_.get());
        const bool changed = _didActiveControllerChange();
        // The same controller was animating a tap or press hint. The animation is stopped so that
        // the finger can carry on from it; the presentation is already open.
        if (S >= HTLockScreenHintGestureStateTapped && S <= HTLockScreenHintGestureStateEndingPress && !changed && activeController_)
            activeController_->abortAnimatedTransition();
        // A presentation is begun only where none can be continued: the tap hint was on its way
        // back, or another controller took over. From a pressed state with the same controller the
        // flow goes straight to the update.
        if (S != HTLockScreenHintGestureStatePanning && S != HTLockScreenHintGestureStateEndingPan &&
            (S == HTLockScreenHintGestureStateEndingTap || changed))
            _beginControllerPresentationForPan();
        _updateControllerPresentationForPan();
        break;
    }
    case PWGestureRecognizerState::Ended:
    default: {
        // Anything but a normal end counts as cancelled, and the controller is told so when its
        // transition ends.
        const auto ending = panGesture_->state() == PWGestureRecognizerState::Ended ? HTLockScreenHintGestureStateEndingPan
                                                                                   : HTLockScreenHintGestureStateCancellingPan;
        setState(ending);
        // Only a pan that had really taken over disturbs the other gestures; S is the state from
        // before setState above.
        if (S >= HTLockScreenHintGestureStatePanning) {
            _updateGrabberStateForControllerIfNecessary(activeController_);
            _resetGesture(tapGesture_);
            _resetGesture(longPressGesture_);
            _cancelGuestGesturesExcludingController(activeController_.get());
        }
        _endControllerPresentationForPanInState(ending);
        break;
    }
    }
}

// MARK: - Presenting

FNPoint HTLockScreenHintManager::edgePoint(FNPoint location, unsigned edge) const
{
    const FNSize size = lockScreenView_ ? lockScreenView_->bounds().size : FNSize{0, 0};
    // Projects the location onto the edge: in a view 568 high, (100, 300) becomes (100, 0) for the
    // top and (100, 568) for the bottom. A value other than top, left or bottom is treated as the
    // right edge.
    FNPoint point = location;
    if (edge == HTRectEdgeTop)
        point.y = 0;
    else if (edge == HTRectEdgeLeft)
        point.x = 0;
    else if (edge == HTRectEdgeBottom)
        point.y = size.height;
    else
        point.x = size.width;
    // A location that is not a proper number becomes 0, so it cannot spread into the controller's
    // layout.
    if (!finiteNormal(point.x))
        point.x = 0;
    if (!finiteNormal(point.y))
        point.y = 0;
    return point;
}

FNPoint HTLockScreenHintManager::hintedPoint(FNPoint location, unsigned edge, double displacement) const
{
    // Where the finger would be if it had pulled the controller out by its hint. With a
    // displacement of -40 at the bottom of a view 568 high, y is 528.
    FNPoint point = edgePoint(location, edge);
    if (isVertical(edge))
        point.y += displacement;
    else
        point.x += displacement;
    return point;
}

FNPoint HTLockScreenHintManager::endVelocity(FNPoint point, unsigned edge)
{
    // Built from the edge point so that its sign points off the screen: at the top y is 0 and
    // gives -1, upwards; at the bottom 568 gives 567, downwards. Left and right work the same way
    // on x.
    return isVertical(edge) ? FNPoint{point.x, point.y - 1} : FNPoint{point.x - 1, point.y};
}

// Shared by tap and press: finds the resting point on the edge and the hinted point, opens the
// presentation and passes the hinted point to the animation.
void HTLockScreenHintManager::_updateControllerPresentationForTapOrPress(const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                                         const std::function<void(FNPoint)>& animation,
                                                                         bool abort)
{
    auto controller = activeController_;
    if (!controller || !gesture)
        return;
    const unsigned edge = activeHintEdge();
    const FNPoint location = gesture->locationInView(lockScreenView_);
    const FNPoint hinted = hintedPoint(location, edge, controller->hintDisplacement());
    // A presentation is already moving. A tap aborts it and starts its own animation from there; a
    // press passes false and leaves the movement alone.
    if (controller->isPresentingControllerTransitioning()) {
        if (abort) {
            hintLog("%s: Aborting current animation for controller %p.", __func__, static_cast<const void*>(controller.get()));
            controller->abortAnimatedTransition();
            animation(hinted);
        }
        return;
    }
    // The animation is handed over as the completion, so it starts only after the controller has
    // begun its presentation at the edge.
    controller->beginPresentationWithTouchLocation(edgePoint(location, edge), [animation, hinted] { animation(hinted); });
}

void HTLockScreenHintManager::_updateControllerPresentationForTap()
{
    auto c = activeController_;
    if (!c)
        return;
    const auto notification = notificationCenter();
    const auto control = controlCenter();
    const double largest = std::max(notification ? std::fabs(notification->hintDisplacement()) : 0.0,
                                    control ? std::fabs(control->hintDisplacement()) : 0.0);
    // Scales the time with the distance so that hints move at a like speed. With a largest
    // displacement of 40, a controller with 20 gets 0.5: 0.1 s out and 0.2025 s back. If the
    // largest is zero, the times stay unscaled.
    const double m = largest > 0 ? std::fabs(c->hintDisplacement()) / largest : 1;
    // Read before the shared method aborts a running transition; the animation then starts from
    // what is on screen instead of jumping.
    const bool wasTransitioning = c->isPresentingControllerTransitioning();
    const auto gesture = tapGesture_;
    // Where the tap was: its recognizer forgets its fingers once it has reset.
    const FNPoint tapped = gesture->locationInView(lockScreenView_);
    std::weak_ptr<HTLockScreenHintManager> weak = std::static_pointer_cast<HTLockScreenHintManager>(shared_from_this());
    _updateControllerPresentationForTapOrPress(
        gesture,
        [weak, c, m, wasTransitioning, tapped](FNPoint hinted) {
            auto out = GWUIAnimationFactory::factoryWithDurationTimingFunction(kTapOutDuration * m, hintCurve());
            GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
                out, wasTransitioning ? PWViewAnimationOptionBeginFromCurrentState : PWViewAnimationOptions{},
                [c, hinted] { c->updateTransitionWithTouchLocationVelocity(hinted, {0, 0}); },
                [weak, c, m, tapped](bool finished) {
                    auto self = weak.lock();
                    if (!self)
                        return;
                    // With c still active, the way back starts only if the way out finished and no
                    // other gesture changed the state. If another controller is active by now, c
                    // is sent back in any case, since nobody else would close it.
                    if (self->activeController_ == c && !(finished && self->gestureState_ == HTLockScreenHintGestureStateTapped))
                        return;
                    self->setState(HTLockScreenHintGestureStateEndingTap);
                    const unsigned edgeBit = c->hintEdge();
                    const FNPoint edge = self->edgePoint(tapped, edgeBit);
                    auto back = GWUIAnimationFactory::factoryWithDurationTimingFunction(kTapBackDuration * m, hintCurve());
                    GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
                        back, PWViewAnimationOptionBeginFromCurrentState,
                        [c, edge] { c->updateTransitionWithTouchLocationVelocity(edge, {0, 0}); },
                        [weak, c, edge, edgeBit](bool backFinished) {
                            auto self = weak.lock();
                            if (!self)
                                return;
                            const bool changed = self->activeController_ != c;
                            // Same rule for the end: an interrupted return on the active
                            // controller is left to the gesture that interrupted it, while a
                            // controller no longer active has its transition ended here.
                            if (changed || (backFinished && self->gestureState_ == HTLockScreenHintGestureStateEndingTap)) {
                                c->endTransitionWithVelocityWasCancelledCompletion(endVelocity(edge, edgeBit), false, nullptr);
                                if (changed)
                                    self->_resetGestureSequenceAndReenableGestures();
                            }
                        });
                });
        },
        true);
}

void HTLockScreenHintManager::_updateActiveControllerPresentationForPress(bool fromCurrentState)
{
    auto c = activeController_;
    if (!c)
        return;
    std::weak_ptr<HTLockScreenHintManager> weak = std::static_pointer_cast<HTLockScreenHintManager>(shared_from_this());
    _updateControllerPresentationForTapOrPress(
        longPressGesture_,
        [weak, c, fromCurrentState](FNPoint hinted) {
            // Mass 1, stiffness 350 and damping 20. Critical damping would be about 37, twice the
            // root of 350, so the hint overshoots a little before it settles.
            auto spring = GWUIAnimationFactory::factoryWithSettings(
                GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
                    1, 350, 20, GWSpringAnimationSettings::kDefaultEpsilon, 0, nullptr));
            GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
                spring, fromCurrentState ? PWViewAnimationOptionBeginFromCurrentState : PWViewAnimationOptions{},
                [c, hinted] { c->updateTransitionWithTouchLocationVelocity(hinted, {0, 0}); },
                [weak](bool) {
                    auto self = weak.lock();
                    // If the finger was lifted or a pan began in the meantime, the state has moved
                    // on and must not be set back to pressed.
                    if (!self || self->gestureState_ != HTLockScreenHintGestureStatePressing)
                        return;
                    self->setState(HTLockScreenHintGestureStatePressed);
                    // From here on the touch is a held press, so a tap must not come out of it.
                    self->_resetGesture(self->tapGesture_);
                });
        },
        false);
}

// Slides the controller back to its edge and then ends its transition. Pass true for abort when
// its own animation may still be running.
void HTLockScreenHintManager::_dismissControllerForPress(const std::shared_ptr<HTCoordinatedPresenting>& controller, bool abort)
{
    // Nothing to send back, but the recognizers were touched during the press and have to be
    // usable again.
    if (!controller) {
        _resetGestureSequenceAndReenableGestures();
        return;
    }
    if (abort)
        controller->abortAnimatedTransition();
    const unsigned edge = controller->hintEdge();
    // The target keeps the finger's position along the edge. Without a recognizer the origin is
    // used.
    const FNPoint target = edgePoint(longPressGesture_ ? longPressGesture_->locationInView(lockScreenView_) : FNPoint{0, 0}, edge);
    std::weak_ptr<HTLockScreenHintManager> weak = std::static_pointer_cast<HTLockScreenHintManager>(shared_from_this());
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        kPressDismissDuration, 0, PWViewAnimationOptionAllowUserInteraction | PWViewAnimationOptionBeginFromCurrentState,
        [controller, target] { controller->updateTransitionWithTouchLocationVelocity(target, {0, 0}); },
        [weak, controller, target, edge](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // A newer gesture on the same controller carries on from here. Cut short with the
            // press still ending (a slide across the lock screen stopping the animation, say),
            // nothing else would end the presentation, so it ends now.
            const auto S = self->gestureState_;
            if (self->activeController_ == controller &&
                !(S == HTLockScreenHintGestureStateEndingPress || S == HTLockScreenHintGestureStateCancellingPress))
                return;
            controller->endTransitionWithVelocityWasCancelledCompletion(endVelocity(target, edge), false, nullptr);
            // The controller dismissed may be the previous one; the sequence then belongs to
            // another controller and must not be reset.
            if (self->activeController_ == controller)
                self->_resetGestureSequenceAndReenableGestures();
        });
}

void HTLockScreenHintManager::_beginControllerPresentationForPan()
{
    // Starts at the finger's present position, not at the edge as for a tap, because the
    // controller follows the finger from now on.
    if (activeController_)
        activeController_->beginPresentationWithTouchLocation(panGesture_->locationInView(lockScreenView_), nullptr);
}

void HTLockScreenHintManager::_updateControllerPresentationForPan()
{
    auto c = activeController_;
    if (!c || !lockScreenView_)
        return;
    const unsigned edge = activeHintEdge();
    const double d = c->hintDisplacement();
    const FNSize size = lockScreenView_->bounds().size;
    FNPoint p = panGesture_->locationInView(lockScreenView_);
    // The controller is never drawn nearer to its edge than its hint. From the top with a
    // displacement of 40, a finger at y 10 counts as 40. From the bottom of a view 568 high with
    // -40, a finger at 560 counts as 528.
    if (edge == HTRectEdgeTop)
        p.y = std::max(p.y, d);
    else if (edge == HTRectEdgeBottom)
        p.y = std::min(p.y, size.height + d);
    else if (edge == HTRectEdgeLeft)
        p.x = std::max(p.x, d);
    else
        p.x = std::min(p.x, size.width + d);
    c->updateTransitionWithTouchLocationVelocity(p, panGesture_->velocityInView(lockScreenView_.get()));
}

void HTLockScreenHintManager::_endControllerPresentationForPanInState(HTLockScreenHintGestureState state)
{
    // A pan can end with no controller left, for instance after a reset in mid-slide; the gestures
    // still have to come back.
    auto c = activeController_;
    if (!c) {
        _resetGestureSequenceAndReenableGestures();
        return;
    }
    // The controller keeps the completion until its slide ends, which an ended shell never sees:
    // held weakly, neither keeps the other (nor this) alive.
    std::weak_ptr<HTLockScreenHintManager> weak = std::static_pointer_cast<HTLockScreenHintManager>(shared_from_this());
    std::weak_ptr<HTCoordinatedPresenting> weakController = c;
    // The finger's speed goes along so that the controller can decide whether to open or fall
    // back; the flag tells it that the pan was cancelled.
    c->endTransitionWithVelocityWasCancelledCompletion(
        panGesture_->velocityInView(lockScreenView_.get()), state == HTLockScreenHintGestureStateCancellingPan,
        [weak, weakController](bool) {
            auto self = weak.lock();
            auto controller = weakController.lock();
            // By the time the slide settles another controller may have become active, and its
            // sequence must survive.
            if (self && controller && self->activeController_ == controller)
                self->_resetGestureSequenceAndReenableGestures();
        });
}

void HTLockScreenHintManager::_updateGrabberStateForControllerIfNecessary(const std::shared_ptr<HTCoordinatedPresenting>& controller)
{
    if (!controller || !lockScreenView_)
        return;
    const long identifier = controller->coordinatedPresentingControllerIdentifier();
    // Only the controllers 1 and 3 affect the grabbers.
    if (identifier != 1 && identifier != 3)
        return;
    auto view = lockScreenView_;
    // The grabber concerned is the one on the opposite side: 3 comes from the bottom and hides the
    // top grabber, 1 comes from the top and hides the bottom one.
    const bool top = identifier == 3;
    const bool hidden = top ? view->isTopGrabberHidden() : view->isBottomGrabberHidden();
    const auto setHidden = [view, top](bool hide) {
        PWView::animateWithDurationAnimations(kGrabberAnimationDuration, [view, top, hide] {
            if (top)
                view->setTopGrabberHiddenForRequester(hide, kRequester);
            else
                view->setBottomGrabberHiddenForRequester(hide, kRequester);
        });
    };
    // Testing the current visibility avoids a new animation for each movement of the pan.
    if (gestureState_ == HTLockScreenHintGestureStatePanning && !hidden) {
        setHidden(true);
    } else if (gestureState_ == HTLockScreenHintGestureStateNone && hidden) {
        // The grabber returns only in the none state, so callers must reset the sequence before
        // asking for this.
        bool available = true;
        if (identifier == 1)
            if (auto centre = HTNotificationCenterController::sharedInstanceIfExists())
                available = centre->isAvailableWhileLocked();
        // If the centre is not available while locked, the grabber stays hidden.
        if (available)
            setHidden(false);
    }
}

// MARK: - Observers

void HTLockScreenHintManager::notificationCenterDidDismiss()
{
    auto centre = notificationCenter();
    if (centre && activeController_ == centre)
        _resetGestureSequenceAndReenableGestures();
    // Runs after the reset, because the grabber is shown again only in the none state. If another
    // controller is active, nothing was reset and the state decides.
    _updateGrabberStateForControllerIfNecessary(centre);
}

// Counterpart of notificationCenterDidDismiss, called through the observer registered in
// _installLocalGestures.
void HTLockScreenHintManager::controlCenterDidDismiss()
{
    auto centre = controlCenter();
    if (centre && activeController_ == centre)
        _resetGestureSequenceAndReenableGestures();
    _updateGrabberStateForControllerIfNecessary(centre);
}

void HTLockScreenHintManager::biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>&,
                                                                       unsigned event)
{
    if (event == HTUIBiometricEventFingerOff) {
        fingerOnPlinth_ = false;
    } else if (event == HTUIBiometricEventFingerOn) {
        fingerOnPlinth_ = true;
        auto centre = controlCenter();
        // A finger laid on the sensor during a hint or slide of this controller stops it: the
        // recognizers go off and, with the reset, on again.
        if (centre && activeController_ == centre) {
            _setLocalGesturesEnabled(false);
            _resetGestureSequenceAndReenableGestures();
        }
    }
}

// MARK: - Toolkit delegate

bool HTLockScreenHintManager::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // Recognizers the manager does not know are not its business, so they may begin.
    if (!gestures_.count(recognizer))
        return true;
    return _hintGestureShouldBegin(recognizer);
}

bool HTLockScreenHintManager::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                  const std::shared_ptr<PWTouch>& touch)
{
    const auto onControl = [&touch] {
        // Walks up the superviews, so a touch on a label inside a button counts as a touch on the
        // button. A null touch gives false.
        for (auto view = touch ? touch->view() : nullptr; view; view = view->superview())
            if (dynamic_cast<PWControl*>(view.get()))
                return true;
        return false;
    };
    // Holds for guest taps and presses too, as the presenting delegate method calls in here. The
    // control keeps its touch.
    if ((isTap(recognizer) || isPress(recognizer)) && onControl())
        return false;
    // Worked out once per press: the flag stays set until the press is disabled, refused or the
    // sequence is reset.
    if (recognizer == longPressGesture_ && !didEvaluatePressDelay_) {
        bool inConflict = false;
        for (const auto& registration : registrations_)
            for (const auto& conflicting : registration.conflicting)
                if (auto view = conflicting->view(); view && touch && view->pointInsideWithEvent(touch->locationInView(view.get()), nullptr))
                    inConflict = true;
        // Must be set now, before the recognizer starts timing the touch. Over a conflicting view
        // the press waits 0.05 s, elsewhere it begins at once.
        longPressGesture_->setMinimumPressDuration(inConflict ? kConflictingPressDelay : 0);
        didEvaluatePressDelay_ = true;
        return true;
    }
    if (recognizer == panGesture_) {
        if (onControl())
            return false;
        // Only the first touch is recorded; _controllerForGesture later uses this point to choose
        // the controller for the slide.
        if (initialPanLocationInViewSpace_.x == -1 && initialPanLocationInViewSpace_.y == -1 && touch && lockScreenView_)
            initialPanLocationInViewSpace_ = touch->locationInView(lockScreenView_.get());
        return true;
    }
    return true;
}

bool HTLockScreenHintManager::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWGestureRecognizer>& other)
{
    if (!gestures_.count(recognizer) && !gestures_.count(other))
        return false;
    // Tap, press and pan must run side by side, as one touch may turn from one into another. Two
    // taps may not, or a single touch would be answered twice.
    return !(isTap(recognizer) && isTap(other));
}

bool HTLockScreenHintManager::gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWGestureRecognizer>& other)
{
    // Recognizers outside the set wait for the manager's pans, so a slide that opens a controller
    // is not lost to some view beneath the finger.
    if (isPan(recognizer) && gestures_.count(recognizer) && !gestures_.count(other))
        return true;
    // The local tap is tried before other taps.
    return recognizer == tapGesture_ && isTap(other);
}

// MARK: - Presenting delegate

bool HTLockScreenHintManager::presentingControllerGestureRecognizerShouldReceiveTouch(
    HTCoordinatedPresenting*, const std::shared_ptr<PWGestureRecognizer>& gesture, const std::shared_ptr<PWTouch>& touch)
{
    // A guest passes the same control test as a local tap or press; the branches for press delay
    // and pan start do not apply to it.
    return gestureHandlingEnabled_ && gestureRecognizerShouldReceiveTouch(gesture, touch);
}

bool HTLockScreenHintManager::presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting* controller,
                                                                               const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (!gestureHandlingEnabled_)
        return false;
    // Presses and pans of guests are settled later, in presentingControllerWillHandleGesture; only
    // a tap has to claim the sequence before it begins.
    if (!isTap(gesture))
        return true;
    auto shared = sharedControllerFor(controller);
    const auto S = gestureState_;
    // Another controller's sequence is not interrupted, and neither is a press or pan in progress.
    // A hint that is already returning may be.
    const bool allowed = (!activeController_ || activeController_ == shared) &&
                         (S == HTLockScreenHintGestureStateNone || S == HTLockScreenHintGestureStateEndingTap ||
                          S == HTLockScreenHintGestureStateEndingPress);
    // Claimed at once, so a tap on a second controller is refused even before the first one has
    // been recognized.
    if (allowed && !activeController_)
        activeController_ = shared;
    return allowed;
}

void HTLockScreenHintManager::presentingControllerWillHandleGesture(HTCoordinatedPresenting* controller,
                                                                    const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (!gestureHandlingEnabled_)
        return;
    auto shared = sharedControllerFor(controller);
    // The first controller to become active keeps the sequence; a guest of another one changes
    // nothing.
    if (activeController_ && activeController_ != shared)
        return;
    activeController_ = shared;
    const auto S = gestureState_;
    if (isTap(gesture) && gesture->state() == PWGestureRecognizerState::Ended) {
        // Turns the local recognizers off for the rest of the sequence;
        // presentingControllerDidFinishPresentation brings them back.
        setGuestGestureActive(true);
        setState(HTLockScreenHintGestureStateTapped);
    } else if (isPan(gesture) && gesture->state() == PWGestureRecognizerState::Began) {
        setState(HTLockScreenHintGestureStatePanning);
        setGuestGestureActive(true);
        // S is the state from before the pan. A press had already pulled the controller out, so
        // its animation is stopped and the pan is told to count from the current position;
        // otherwise the controller would jump.
        if ((S == HTLockScreenHintGestureStatePressing || S == HTLockScreenHintGestureStatePressed ||
             S == HTLockScreenHintGestureStateEndingPress) &&
            shared) {
            shared->abortAnimatedTransition();
            shared->treatCurrentPositionAsBoundaryforGesture(gesture);
        }
    }
}

void HTLockScreenHintManager::presentingControllerDidFinishPresentation(HTCoordinatedPresenting* controller)
{
    // Only for sequences that a guest ran. Those of the local gestures are closed by their own
    // completions or by the dismiss notices.
    if (gestureHandlingEnabled_ && guestGestureActive_ && activeController_ && activeController_.get() == controller)
        _resetGestureSequenceAndReenableGestures();
}

void HTLockScreenHintManager::presentingControllerConflictingGestureDidBegin(HTCoordinatedPresenting* controller,
                                                                             const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    const Registration* registration = registrationFor(controller);
    // A scroll, say, has started under the finger, so the press must not raise a hint. The gesture
    // has to be one the controller listed when it registered.
    if (gestureHandlingEnabled_ && registration && registration->conflicting.count(gesture))
        _setLocalGestureEnabled(longPressGesture_, false);
}

void HTLockScreenHintManager::presentingControllerConflictingGestureDidEnd(HTCoordinatedPresenting* controller,
                                                                           const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    const Registration* registration = registrationFor(controller);
    // The same tests as at the beginning, so an end that this manager did not take notice of
    // resets nothing.
    if (!gestureHandlingEnabled_ || !registration || !registration->conflicting.count(gesture))
        return;
    // A list that stops scrolling under a finger already sliding another controller leaves that
    // slide to its own end, which resets the sequence and re-enables the gestures: resetting now
    // would drop the controller mid-slide and never end its transition.
    if (activeController_ && activeController_.get() != controller && gestureState_ != HTLockScreenHintGestureStateNone)
        return;
    _resetGestureSequenceAndReenableGestures();
}
