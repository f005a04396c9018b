/*
 * Shows and hides the control centre panel, decides whether it may open, and ties its life to the
 * lock state. A presentation runs through _beginPresentation, which makes the window and takes the
 * system-wide holds, then an animated reveal, then _finishPresentingCompletion; a dismissal runs
 * the same animation down to height 0 and ends in the same finishing step, which lets the holds
 * go. The flags presented_, transitioning_, inGrabberOnlyMode_ and fullyRevealed_ steer each
 * stage, and the setters for the first two also tell the observers. Because many steps return
 * early on those flags, the order in which they change matters.
 */
#include "controlcenter/HTControlCenterController.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "applications/HTStateSettings.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterContainerView.h"
#include "controlcenter/HTControlCenterRootView.h"
#include "core/HTCommon.h"
#include "core/HTImageHelpers.h"
#include "core/HTNotifications.h"
#include "core/HTPolicyAggregator.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIController.h"
#include "core/HTWindowHidingManager.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNThread.h"
#include "gestures/HTSystemGestureLogger.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "homescreen/HTHomeScreenTextEditing.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "managedconfig/MNProfileConnection.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// One key serves both ends of a hold: _beginPresentation sets the idle timer and bulletin window
// reasons with it, and _finishPresentingCompletion clears them with it. Two different strings
// would leave the holds in place after the panel has closed.
constexpr const char* kControlCenterRevealReason = "Control Center Reveal";
constexpr const char* kControlCenterGestureCategory = "HTControlCenterSystemGestureLog";

std::shared_ptr<HTControlCenterController>& controlCenterControllerInstance()
{
    // The pointer itself lives on the heap and is never deleted, so no static destructor takes the
    // controller down at exit. Returning a reference lets the reset hook below empty the same
    // slot.
    static auto* shared = new std::shared_ptr<HTControlCenterController>;
    return *shared;
}

// The exchange empties the slot before the old controller is handed over, so a later
// sharedInstance() builds a fresh one instead of finding the retired one.
const FNProcessStateReset kResetControlCenterController(
    [] { FNProcessState::retire(std::exchange(controlCenterControllerInstance(), nullptr)); });

// Every refusal goes to the gesture log under one category, so a swipe that did nothing can be
// traced to the test that stopped it.
template <typename... Args> void controlCenterRefusal(std::string_view format, const Args&... args)
{
    HTSystemGestureLog(kControlCenterGestureCategory, format, args...);
}

// The legacy entry points say who called them.
void controlCenterLogDoNotCall(const char* method)
{
    std::string stack;
    for (const auto& symbol : FNThreadCallStackSymbols())
        stack += symbol + "\n";
    FNLogWrite(FNLogLevel::Default, FNFormat("%s - DO NOT CALL THIS: %@", method, stack));
}

} // namespace

std::shared_ptr<HTControlCenterController> HTControlCenterController::_sharedInstanceCreatingIfNeeded(bool create)
{
    auto& shared = controlCenterControllerInstance();
    // Without create, an empty slot is returned as null, so callers that only want to ask about
    // the panel don't bring it into being.
    if (!shared && create) {
        shared = std::make_shared<HTControlCenterController>();
        // start() can't be part of the constructor, because shared_from_this() needs an owning
        // shared_ptr to exist already. The slot is filled first, so a call to sharedInstance()
        // made during start() finds this instance.
        shared->start();
    }
    return shared;
}

HTControlCenterController::HTControlCenterController() = default;

HTControlCenterController::~HTControlCenterController() = default;

void HTControlCenterController::start()
{
    // The controller keeps the observations, so the blocks hold it weakly; a strong capture would
    // make a cycle that keeps both alive.
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    observations_.push_back(center->addObserverForName(HTDeviceLockStateChangedNotification, nullptr, nullptr,
                                                       [weakSelf](const auto&) {
                                                           if (auto self = weakSelf.lock())
                                                               self->_lockStateChangedNotification();
                                                       }));
    // A relock goes straight to _dismissOnLock, not through setUILocked, which returns early when
    // uiLocked_ is already true and so would leave the panel up.
    observations_.push_back(center->addObserverForName(HTLockScreenUIRelockedNotification, nullptr, nullptr,
                                                       [weakSelf](const auto&) {
                                                           if (auto self = weakSelf.lock())
                                                               self->_dismissOnLock();
                                                       }));
    // Picks up the lock state that held before the observers existed. If the interface is already
    // locked this runs a dismissal, which ends early because nothing is presented and there is no
    // window yet.
    setUILocked(HTLockScreenManager::sharedInstance()->isUILocked());
    if (auto root = HTPrototypeController::sharedInstance()->rootSettings())
        _HTControlCenterSetSettings(root->controlCenterSettings());
    resignActiveAssertion_ = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(2);
    _createGestureRecognizer();
    displayLayoutElement_ = std::make_shared<SHDisplayLayoutElement>(0, SHSDisplayLayoutElementControlCenterIdentifier,
                                                                     HTSDisplayLayoutElementClassName);
    // Asks for the view now so that loadView has filled rootView_ and viewController_; the
    // presentation code uses both without a null check.
    view();
}

void HTControlCenterController::loadView()
{
    rootView_ = std::make_shared<HTControlCenterRootView>(PWScreen::mainScreen()->bounds());
    setView(rootView_);
    viewController_ = HTControlCenterViewController::make();
    viewController_->setDelegate(std::static_pointer_cast<HTControlCenterController>(shared_from_this()));
    // Asking for the content view here gets it built ahead of the first presentation, so that cost
    // doesn't fall on the opening.
    viewController_->view();
    // The content view controller hears about presentation and transitions through the same
    // broadcast as other observers. The collection is weak, so it is viewController_ that keeps it
    // alive.
    addObserver(viewController_);
}

void HTControlCenterController::notifyControlCenterControlDidActivate(const std::optional<std::string>& name, bool activate)
{
    if (!name)
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        activate ? HTControlCenterControlDidActivateNotification : HTControlCenterControlDidDeactivateNotification, nullptr,
        FNValue::dictionary({{HTControlCenterControlName, *name}}));
}

void HTControlCenterController::addObserver(const std::shared_ptr<HTControlCenterObserver>& observer)
{
    if (observer)
        observers_.add(observer);
}

void HTControlCenterController::_enumerateObservers(const std::function<void(HTControlCenterObserver&)>& block)
{
    if (!block)
        return;
    for (const auto& observer : observers_.allObjects())
        block(*observer);
}

// Each real change is announced once, since a repeated value returns early. The field changes
// before anyone is told, so an observer that asks isPresented() gets the new answer; observers
// hear first, then the notification goes out with the controller as its object.
void HTControlCenterController::setPresented(bool presented)
{
    if (presented_ == presented)
        return;
    presented_ = presented;
    _enumerateObservers([presented](HTControlCenterObserver& observer) {
        if (presented)
            observer.controlCenterWillPresent();
        else
            observer.controlCenterDidDismiss();
    });
    FNNotificationCenter::defaultCenter()->postNotificationName(
        presented ? HTControlCenterControllerWillPresentNotification : HTControlCenterControllerDidDismissNotification,
        shared_from_this());
}

void HTControlCenterController::setTransitioning(bool transitioning)
{
    if (transitioning_ == transitioning)
        return;
    transitioning_ = transitioning;
    // Cleared at both ends of a transition, so the allowance for taps during a completing open
    // can't leak into the next one.
    completingTransitionOpen_ = false;
    _enumerateObservers([transitioning](HTControlCenterObserver& observer) {
        if (transitioning)
            observer.controlCenterWillBeginTransition();
        else
            observer.controlCenterDidFinishTransition();
    });
    // Chooses the chevron the panel should follow. On a locked interface it is the lock screen's
    // bottom grabber, if that screen exists; otherwise it is the grabber already on display. At
    // the end of a transition neither branch applies, and the null passed on stops the tracking.
    std::shared_ptr<HTChevronView> chevron;
    if (transitioning && uiLocked_) {
        auto lockScreen = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists());
        if (auto view = lockScreen ? lockScreen->lockScreenView() : nullptr)
            chevron = view->bottomGrabberView();
    } else if (transitioning && fullScreenGrabberContainer_ && fullScreenGrabberContainer_->superview()) {
        // The panel's chevron rises with the grabber the first swipe showed.
        chevron = fullScreenChevron_;
    }
    viewController_->trackChevronView(chevron);
    // The snapshot lives exactly as long as the transition: refreshed at its start, dropped at its
    // end.
    if (transitioning)
        _updateCoveredContentSnapshot();
    else
        _clearCoveredContentSnapshot();
}

bool HTControlCenterController::isVisible() const
{
    // This is about the window, not the panel: with just the grabber showing it is true while
    // presented_ is still false.
    return window_ && !window_->isHidden();
}

std::shared_ptr<HTWindow> HTControlCenterController::_controlCenterWindow() const
{
    return window_;
}

bool HTControlCenterController::isAvailableWhileLocked() const
{
    // Both must hold: the device has been unlocked with its passcode at least once since boot, and
    // the managed profile allows the panel on the lock screen.
    return HTDeviceLockController::sharedController()->deviceHasBeenPasscodeUnlockedOnceSinceBoot() &&
           MNProfileConnection::sharedConnection()->isLockScreenControlCenterAllowed();
}

// Runs the tests in turn; the first that fails logs its reason and ends the check, so the log
// names one cause even when several apply. Nothing is changed here, so it can be asked at any
// time.
bool HTControlCenterController::allowShowTransition() const
{
    std::string explanation;
    const auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = manager ? manager->policyAggregator() : nullptr;
    // A missing scene manager or policy aggregator counts as no objection, and the remaining tests
    // still run.
    if (policy && !policy->allowsCapabilityExplanation(HTPolicyCapabilityControlCenter, &explanation)) {
        controlCenterRefusal("Not allowing transition because: %@", explanation.empty() ? "(unknown reason)" : explanation);
        return false;
    }
    if (HTLockStateAggregator::sharedInstance()->hasAnyLockState() && !isAvailableWhileLocked()) {
        controlCenterRefusal("Not allowing transition because CC is not available while locked.");
        return false;
    }
    if (auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists();
        notificationCenter && notificationCenter->isVisible()) {
        controlCenterRefusal("Not allowing transition because the NC is already showing.");
        return false;
    }
    if (auto banners = HTBannerController::sharedInstanceIfExists(); banners && banners->isShowingModalBanner()) {
        controlCenterRefusal("Not allowing transition because a modal banner is showing.");
        return false;
    }
    // An active alert is the only one asked, as it covers the apps: if it doesn't object, the apps
    // beneath aren't consulted. With no alert, the apps are asked unless the app switcher is
    // showing.
    if (auto alert = HTWorkspaceActiveAlert()) {
        if (alert->suppressesControlCenter()) {
            controlCenterRefusal("Not allowing transition because the top alert suppresses CC.");
            return false;
        }
    } else if (!HTUIController::sharedInstance()->isAppSwitcherShowing()) {
        // One objecting app is enough, even when several are in the foreground.
        for (const auto& application : HTWorkspaceForegroundApplications())
            if (application->suppressesControlCenter()) {
                controlCenterRefusal("Not allowing transition because the top app suppresses CC.");
                return false;
            }
    }
    if (auto hearth = Hearth::sharedApplicationIfExists(); hearth && hearth->isTypingActive()) {
        controlCenterRefusal("Not allowing transition because kbd says typing is active.");
        return false;
    }
    return true;
}

bool HTControlCenterController::_allowShowTransitionSystemGesture() const
{
    if (!allowShowTransition())
        return false;
    // While locked, the lock screen has a say of its own on top of the general rules. If its view
    // controller doesn't exist, there is no one to permit the gesture and it is refused.
    if (uiLocked_) {
        auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists();
        if (!lockScreen || !lockScreen->isSystemGesturePermittedForPresentingController(this)) {
            controlCenterRefusal("Not allowing show gesture because we are UI-locked and the lock screen view controller "
                                 "doesn't permit it.");
            return false;
        }
    }
    return true;
}

bool HTControlCenterController::allowShowTransitionSystemGesture() const
{
    // A new showing gesture makes sense only from rest: not in the middle of a transition, nor
    // with the panel already up. The underscored method leaves this test out and answers for the
    // surroundings alone.
    if (transitioning_ || presented_)
        return false;
    return _allowShowTransitionSystemGesture();
}

void HTControlCenterController::preventDismissalOnLockForReason(bool prevent, const std::string& reason)
{
    // Reasons form a set, not a count. Adding "call" twice and removing it once leaves none, so
    // independent callers need distinct strings.
    if (prevent)
        preventDismissalOnLockReasons_.insert(reason);
    else
        preventDismissalOnLockReasons_.erase(reason);
}

void HTControlCenterController::setAmbiguousActivationMarginForApp(float margin,
                                                                  const std::shared_ptr<HTApplication>& application)
{
    // Negative margins become 0 and infinity becomes the largest finite float, so -5 is stored as
    // 0 while 20 stays 20.
    margin = std::clamp(margin, 0.0f, std::numeric_limits<float>::max());
    // With no application the value becomes the controller's own margin, which
    // _ambiguousActivationMargin uses when no app is in front.
    if (!application) {
        ambiguousActivationMargin_ = margin;
        return;
    }
    auto settings = application->_stateSettings();
    // An app without state settings gets a new object, which is why the settings are handed back
    // to it below and not just changed in place.
    if (!settings)
        settings = std::make_shared<HTStateSettings>();
    settings->setObjectForStateSetting(FNValue(static_cast<double>(margin)), HTStateSettingCcAmbiguousActivationMargin);
    application->_setStateSettings(settings);
}

float HTControlCenterController::_ambiguousActivationMargin() const
{
    auto front = HTWorkspaceFrontmostApplication();
    // The app's margin counts only while the app is really what the user touches, so an active
    // alert or the app switcher brings back the controller's own margin.
    if (front && !HTWorkspaceActiveAlert() && !HTUIController::sharedInstance()->isAppSwitcherShowing()) {
        auto settings = front->_stateSettings();
        const FNValue value = settings ? settings->objectForStateSetting(HTStateSettingCcAmbiguousActivationMargin) : FNValue();
        // A frontmost app that never set a margin yields 0, not the controller's margin. If
        // ambiguousActivationMargin_ is 30 and the app has no setting, the result is 0; under an
        // alert it is 30.
        return value.isNumber() ? static_cast<float>(value.doubleValue()) : 0.0f;
    }
    return ambiguousActivationMargin_;
}

void HTControlCenterController::presentAnimatedCompletion(bool animated, Completion completion)
{
    // Must come before _beginPresentation, which in grabber-only mode builds the grabber and
    // returns without presenting the panel.
    inGrabberOnlyMode_ = false;
    _beginPresentation();
    _presentWithDurationCompletion(animated ? transitionAnimationDuration() : 0, std::move(completion));
}

void HTControlCenterController::dismissAnimatedWithAdditionalAnimationsCompletion(bool animated,
                                                                                  const Animations& additionalAnimations,
                                                                                  Completion completion)
{
    hideGrabberAnimated(animated);
    // Whatever still moves the panel gives way to the dismissal.
    _cleanupAnimator();
    // A bounce still running would go on moving the panel against the closing animation, so it is
    // stopped before the reference is dropped.
    if (bounceAnimation_) {
        bounceAnimation_->stop();
        bounceAnimation_ = nullptr;
    }
    _dismissWithDurationAdditionalAnimationsCompletion(animated ? transitionAnimationDuration() : 0, additionalAnimations,
                                                       std::move(completion));
}

// Tells the caller whether the press was used. With the grabber alone on screen it still returns
// true, and the dismissal then takes the short path that just removes the window.
bool HTControlCenterController::handleMenuButtonTap()
{
    if (!isVisible())
        return false;
    dismissAnimated(true);
    return true;
}

void HTControlCenterController::_setupViewForPresentation()
{
    // An existing window is kept as it is, orientation included, so a grabber followed by the full
    // panel shares one window.
    if (window_)
        return;
    auto hearth = Hearth::sharedApplicationIfExists();
    // An orientation of 0 is treated as unknown and replaced by 1, as is the case where the
    // application doesn't exist yet.
    orientation_ = hearth && hearth->activeInterfaceOrientation() ? hearth->activeInterfaceOrientation() : 1;
    auto screen = PWScreen::mainScreen();
    // The scene is made once and outlives each window; later presentations put their new window
    // into the same one.
    if (!scene_) {
        // Its own scene, so that others can host the panel.
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(screen->bounds());
        scene_ = SHSceneManager::sharedInstance()->createSceneWithIdentifier("com.varnel.hearth.controlcenter", settings);
    }
    window_ = std::make_shared<HTSecureWindow>(screen, nullptr, "ControlCenterWindow", scene_);
    window_->setRootViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    // Seven levels above the lock screen, so the panel can be drawn over it.
    window_->setWindowLevel(PWHearthLockScreenWindowLevel + 7);
    window_->setRotatableViewOrientationUpdateStatusBarDurationForce(orientation_, false, 0, true);
}

void HTControlCenterController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>&)
{
    if (!window_ || !rootView_)
        return;
    const FNRect screen = window_->bounds();
    // The rotation is taken off before the new size and centre are set and put back afterwards, so
    // it doesn't distort the geometry. With window bounds of 320 by 568 and a size of 568 by 320,
    // the centre lands at (160, 284), and a quarter turn about it covers the window exactly.
    rootView_->setTransform(FNAffineTransform::identity());
    rootView_->setBounds(FNRect{{}, size});
    rootView_->setCenter({screen.midX(), screen.midY()});
    rootView_->setTransform(FNAffineTransform::rotation(HTRotationAngleForInterfaceOrientation(orientation_)));
    rootView_->setNeedsLayout();
}

void HTControlCenterController::_teardownWindowAfterPresentation()
{
    if (!window_)
        return;
    // The controller is detached first, since it outlives the window and will be the root of the
    // next one.
    window_->setRootViewController(nullptr);
    window_->updateInterfaceOrientationFromDeviceOrientation(false);
    window_->setHidden(true);
    // A null window_ is what makes _setupViewForPresentation build a new window and read the
    // orientation afresh. scene_ is left alone.
    window_ = nullptr;
}

void HTControlCenterController::_beginPresentation()
{
    _setupViewForPresentation();
    // Showing the window comes before the early returns, so it also happens for the grabber and
    // when a presentation is already under way.
    window_->setHidden(false);
    HTWindowHidingManager::sharedInstance()->setAlphaForWindow(1, window_);
    // Guards the holds below against being taken twice for one presentation, since the finishing
    // step releases them once.
    if (presented_ || transitioning_)
        return;
    // The grabber alone takes none of the holds and leaves presented_ false, so the app below
    // stays active and a dismissal has only the window to remove.
    if (inGrabberOnlyMode_) {
        _buildGrabberIfNeeded();
        return;
    }
    HTBacklightController::sharedInstance()->setIdleTimerDisabledForReason(true, kControlCenterRevealReason);
    HTBulletinWindowController::sharedInstance()->setBusyForReason(true, kControlCenterRevealReason);
    // Held until the panel has fully closed; opening completely doesn't release it, unlike the
    // idle timer and bulletin reasons.
    resignActiveAssertion_->acquire();
    const double level = window_->windowLevel();
    const FNRect bounds = PWScreen::mainScreen()->bounds();
    // Level and bounds are captured by value, so the builder depends on neither the window nor the
    // controller.
    displayLayoutElement_->activateWithBuilder([level, bounds](SHDisplayLayoutElement& element) {
        element.setFillsDisplayBounds(true);
        element.setReferenceFrame(bounds);
        element.setLevel(level);
        element.setLayoutRole(4);
    });
    if (!HTWorkspaceHasForegroundApplicationScenes())
        HTDismissHomeScreenSearchAndTextEditing();
    KLSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
    // From here on a dismissal takes the full path, with animation and release of the holds.
    // Observers are told before the content view enters the window.
    setPresented(true);

    auto content = viewController_->view();
    content->setFrame(rootView_->bounds());
    // Starts from closed, so the following animation or drag has the whole height to travel.
    _revealToHeight(0);
    // View controller containment has a fixed order: the child is added, then its view, and then
    // it is told that the move is complete.
    addChildViewController(viewController_);
    rootView_->addSubview(content);
    viewController_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    // Settles the starting layout outside any animation, so that the first frames show the reveal
    // and not views flying to their places.
    PWView::performWithoutAnimation([this] { rootView_->layoutBelowIfNeeded(); });
}

double HTControlCenterController::_yValueForOpen() const
{
    return viewController_->contentHeightForOrientation(orientation_);
}

void HTControlCenterController::_revealToHeight(double height)
{
    const double open = _yValueForOpen();
    // Turns a height into a fraction of the open height: with 400 for open, 100 gives 0.25. An
    // open height of 0, as before any content has a size, gives 0 in place of a division by zero.
    _updateRevealPercentage(open > 0 ? height / open : 0);
}

void HTControlCenterController::_presentWithDurationCompletion(double duration, Completion completion)
{
    // Nothing is left to animate, so the completion runs at once, before this call returns.
    if (fullyRevealed_) {
        if (completion)
            completion();
        return;
    }
    // The bring-up test's wait ends where the panel starts to move.
    if (auto application = PWApplication::sharedApplication(); application && application->isRunningTest()) {
        FNQueue::main()->async([] {
            if (auto application = PWApplication::sharedApplication()) {
                application->finishedSubTestForTest("delay", "ControlCenterBringup");
                application->startedSubTestForTest("animation", "ControlCenterBringup");
            }
        });
    }
    // Announced before the animation starts, so observers and the snapshot are ready for the first
    // frame.
    setTransitioning(true);
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        duration, [this] { _revealToHeight(_yValueForOpen()); },
        [weakSelf, completion = std::move(completion)](bool) {
            if (auto self = weakSelf.lock())
                self->_finishPresentingCompletion(true, completion);
        });
}

void HTControlCenterController::_dismissWithDurationAdditionalAnimationsCompletion(double duration,
                                                                                  const Animations& additionalAnimations,
                                                                                  Completion completion)
{
    // Covers both no window at all and the grabber on its own. No holds were taken, so removing
    // the window is enough, and the completion runs before this call returns.
    if (!presented_) {
        _teardownWindowAfterPresentation();
        if (completion)
            completion();
        return;
    }
    // A dismissal that cuts into a running transition doesn't announce a second beginning.
    // Observers get the duration only for an animated dismissal from rest.
    if (!transitioning_) {
        setTransitioning(true);
        if (duration > 0)
            _enumerateObservers([duration](HTControlCenterObserver& observer) {
                observer.controlCenterWillFinishTransitionOpenWithDuration(false, duration);
            });
    }
    std::weak_ptr<HTControlCenterController> weakSelf = std::static_pointer_cast<HTControlCenterController>(shared_from_this());
    // The caller's extra animations share this block, so they run with the same duration as the
    // closing panel.
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [this, additionalAnimations] {
            _revealToHeight(0);
            _setLockHUDHidden(false);
            if (additionalAnimations)
                additionalAnimations();
        },
        [weakSelf, completion = std::move(completion)](bool) {
            if (auto self = weakSelf.lock())
                self->_finishPresentingCompletion(false, completion);
        });
}

// The common end of opening and closing. Completions from overlapping animations can arrive here
// after the panel has gone; the presented_ test then skips the cleanup, so nothing is released
// twice, and just the caller's completion runs.
void HTControlCenterController::_finishPresentingCompletion(bool open, const Completion& completion)
{
    setTransitioning(false);
    if (presented_) {
        fullyRevealed_ = open;
        auto backlight = HTBacklightController::sharedInstance();
        backlight->setIdleTimerDisabledForReason(false, kControlCenterRevealReason);
        // An open panel gets an idle time of 25.0 to be used in; a closed one goes back to the
        // default dim interval.
        backlight->resetLockScreenIdleTimerWithDuration(open ? 25.0 : HTBacklightController::defaultLockScreenDimInterval());
        HTBulletinWindowController::sharedInstance()->setBusyForReason(false, kControlCenterRevealReason);
        if (!open) {
            // Leaving reverses the containment steps of _beginPresentation: notice first, then the
            // view, then the child itself.
            viewController_->willMoveToParentViewController(nullptr);
            viewController_->view()->removeFromSuperview();
            viewController_->removeFromParentViewController();
            // Has to precede _endPresentation, which returns without touching the window as long
            // as presented_ is true.
            setPresented(false);
            resignActiveAssertion_->relinquish();
            displayLayoutElement_->deactivate();
            // Opening switches auto-brightness on whatever the lock state; closing switches it off
            // again only on a locked interface.
            if (uiLocked_)
                KLSHIDServicesAmbientLightSensorEnableAutoBrightness(false);
            _setLockHUDHidden(false);
            _resetControlAlpha();
            _endPresentation();
        }
        HTWorkspaceUpdateFrontmostApplicationEventPort();
        hideGrabberAnimated(false);
    }
    // Runs last, so the caller sees the final flags and may start a new presentation from here.
    if (completion)
        completion();
}

void HTControlCenterController::_endPresentation()
{
    if (presented_)
        return;
    if (isVisible())
        _teardownWindowAfterPresentation();
}

void HTControlCenterController::setUILocked(bool locked)
{
    if (uiLocked_ == locked)
        return;
    uiLocked_ = locked;
    // Only the step from unlocked to locked dismisses; unlocking leaves an open panel where it is.
    if (locked)
        _dismissOnLock();
}

void HTControlCenterController::_lockStateChangedNotification()
{
    // The notification just says that something changed, so the state is read from the lock screen
    // manager. Repeats with the same answer end in setUILocked.
    setUILocked(HTLockScreenManager::sharedInstance()->isUILocked());
}

void HTControlCenterController::_dismissOnLock()
{
    if (preventDismissalOnLockReasons_.empty())
        dismissAnimated(false);
}

void HTControlCenterController::_updateCoveredContentSnapshot()
{
    // A still image stands in only where neither a foreground app nor an alert lies below, motion
    // effects are unsupported and the graphics quality isn't 100. In other cases the method leaves
    // things as they are.
    if (HTGraphicsQuality() == 100 || PWView::_motionEffectsSupported() || HTWorkspaceHasForegroundApplicationScenes() ||
        HTWorkspaceActiveAlert())
        return;
    // Taken from the windows below this one, so the panel doesn't appear in its own background. A
    // failed capture removes an older image, which would no longer match.
    auto image = window_ ? HTSnapshotImageOfWindowsBelowWindow(window_, false) : nullptr;
    if (!image) {
        _clearCoveredContentSnapshot();
        return;
    }
    if (!coveredContentSnapshot_) {
        coveredContentSnapshot_ = std::make_shared<PWImageView>(image);
        coveredContentSnapshot_->setFrame(rootView_->bounds());
        rootView_->setBackgroundView(coveredContentSnapshot_);
    }
    coveredContentSnapshot_->setImage(image);
}

void HTControlCenterController::_clearCoveredContentSnapshot()
{
    if (!coveredContentSnapshot_)
        return;
    // The root view's reference goes first, so it doesn't hold on to a view that has left the
    // hierarchy.
    rootView_->setBackgroundView(nullptr);
    coveredContentSnapshot_->removeFromSuperview();
    coveredContentSnapshot_ = nullptr;
}

void HTControlCenterController::_resetControlAlpha()
{
    // Brightness 0 is also what the backdrop callback reports when it has no colours, so the
    // controls return to that same starting point.
    _HTUIControlCenterControlUpdateControlAlphaForBrightness(0, true);
}

bool HTControlCenterController::controlCenterViewControllerCanHandleGestureRecognizer(HTControlCenterViewController&,
                                                                                     const PWGestureRecognizer& recognizer)
{
    // Taps get through while an open is just completing, so a quick tap isn't lost; other gestures
    // wait until the transition is over.
    if (completingTransitionOpen_ && dynamic_cast<const PWTapGestureRecognizer*>(&recognizer))
        return true;
    return !transitioning_;
}

void HTControlCenterController::controlCenterViewControllerBackdropViewDidUpdate(
    HTControlCenterViewController&, const std::shared_ptr<_PWBackdropView>& backdrop)
{
    const auto settings = backdrop ? backdrop->inputSettings() : nullptr;
    if (fullScreenGrabberContainer_ && fullScreenGrabberContainer_->superview() && fullScreenGrabberBackdrop_) {
        // The grabber stops following what lies below by itself and takes the panel's colours.
        const bool appliedAutomatically = fullScreenGrabberBackdrop_->computesColorSettings();
        fullScreenGrabberBackdrop_->setComputesColorSettings(false);
        // With no duration the copied colours apply at once, without a fade of their own behind
        // the panel's.
        fullScreenGrabberBackdrop_->setAppliesOutputSettingsAnimationDuration(0);
        if (settings && fullScreenGrabberBackdrop_->inputSettings())
            fullScreenGrabberBackdrop_->inputSettings()->setColorSettings(settings->colorSettings());
        if (appliedAutomatically) {
            std::weak_ptr<HTControlCenterController> weakSelf =
                std::static_pointer_cast<HTControlCenterController>(shared_from_this());
            FNQueue::main()->asyncAfter(0.1, [weakSelf] {
                auto self = weakSelf.lock();
                // The grabber may have been taken down during the 0.1 delay, and the controller
                // may be gone too, so both are checked again.
                if (!self || !self->fullScreenGrabberContainer_ || !self->fullScreenGrabberContainer_->superview())
                    return;
                self->gotFirstBackdropUpdate_ = true;
                self->_updateGrabberVisibility();
            });
        }
    }
    const std::optional<_PWBackdropColorSettings> colors = settings ? settings->colorSettings() : std::nullopt;
    // Without settings or colours the brightness falls back to 0 and is still passed on, so the
    // controls never keep a value from an earlier backdrop.
    backgroundBrightness_ = colors ? static_cast<float>(colors->averageBrightness) : 0.0f;
    _HTUIControlCenterControlUpdateControlAlphaForBrightness(backgroundBrightness_, false);
}

void HTControlCenterController::beginTransitionWithTouchLocation(FNPoint)
{
    controlCenterLogDoNotCall("HTControlCenterController::beginTransitionWithTouchLocation");
}

void HTControlCenterController::endTransitionWithVelocityCompletion(FNPoint, const Completion&)
{
    // The completion isn't called, so nothing may wait on it.
    controlCenterLogDoNotCall("HTControlCenterController::endTransitionWithVelocityCompletion");
}
