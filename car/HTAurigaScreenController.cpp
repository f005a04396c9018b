/*
 * Runs one car screen from connection to invalidation: it works out whether the screen is locked
 * out, builds or tears down the session's windows to match, and tracks which display is on top.
 * The constructor makes the parts that live throughout, and _noteInitializationCompleted, called
 * once a shared pointer owns the object, starts the observers and the first lock-out check.
 * Leaving lock-out builds a hidden session, which _noteConnectSetupCompleted then reveals.
 * Top-display changes drive the focus, status bar, now playing and the taking of the screen from
 * the car. Invalidation is final, and screen() returns null from then on, which many methods use
 * as their guard.
 */
#include "car/HTAurigaScreenController.h"

#include "car/HTAurigaAnimationWindow.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaLockOutViewController.h"
#include "car/HTAurigaNotificationViewController.h"
#include "car/HTAurigaNotificationWindow.h"
#include "car/HTAurigaNowPlayingController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "car/HTCarWindowLayoutStrategy.h"
#include "lockscreen/HTDeviceLockController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTStateSettings.h"
#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "assistant/HTAssistantController.h"
#include "core/Hearth.h"
#include "core/HTSetupManager.h"
#include "core/HTUIController.h"
#include "device/HTMediaController.h"
#include "settings/HTCarDisplaySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTMainWorkspace.h"
#include "vesperui/VAPreferences.h"
#include "toolkit/PWModalView.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "assistant/HTUIPluginManager.h"

#include "caraccessory/VHVehicleInformation.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "medialink/MQMediaLink.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSystemApp.h"
#include "toolkit/PWScreen.h"

#include <unistd.h>

namespace {

// Focus is taken and dropped by these names, so a drop must use the same string as its take. The
// priorities passed with them are 9 for the lock-out, 8 for an alert sheet, and 4, 2 or 1 for a
// top display that is an alert, an application or the launcher.
constexpr const char* kHTAurigaScreenLockOutFocus = "aurigaLockOutFocus";
constexpr const char* kHTAurigaScreenTopDisplayFocus = "aurigaTopDisplayFocus";
constexpr const char* kHTAurigaScreenAlertSheetFocus = "alertSheetFocus";
constexpr const char* kHTAurigaScreenNowPlayingLeaf = "com.varnel.cardisplay.nowplaying";
constexpr const char* kHTAurigaScreenMusic = "com.varnel.Music";
constexpr const char* kHTAurigaScreenOEMElementIdentifier = "com.varnel.hearth.autocast.OEM";
constexpr int kHTAurigaScreenDisplayType = 3;
constexpr int kHTAurigaScreenOverlayRole = 3;
// The source a press that leaves the car's top-most thing hands the assistant.
constexpr int kHTAurigaScreenSuspendButtonSource = 7;

std::int32_t HTAurigaScreenOwnPid()
{
    return static_cast<std::int32_t>(::getpid());
}

void HTAurigaScreenWorkspaceLog(const char* operation, const std::string& line)
{
    FNLog("%@ %@", operation, line);
}

} // namespace

HTAurigaScreenController::HTAurigaScreenController(std::shared_ptr<HTAurigaSessionConfiguration> configuration)
    : configuration_(std::move(configuration))
{
    // The configuration is dereferenced without a check from the next line on and throughout the
    // class, so it must not be null.
    FN_ASSERT(configuration_ != nullptr, "Invalid parameter not satisfying: %@", "configuration");
    auto screen = configuration_->screen();
    focusController_ = std::make_shared<HTAurigaScreenFocusController>(screen);
    // Without root settings this stays null, and the later uses test for that: no forced lock-out
    // mode then applies and mode changes are animated.
    if (auto root = HTPrototypeController::sharedInstance()->rootSettings())
        settings_ = root->carDisplaySettings();
    externalDevice_ = configuration_->device();
    // The session starts out knowing whether the phone knows the car.
    _updatePairingStatus();
    oemScreenElement_ = std::make_shared<SHDisplayLayoutElement>(kHTAurigaScreenDisplayType, kHTAurigaScreenOEMElementIdentifier,
                                                                 "HTSDisplayLayoutElement");
    if (externalDevice_) {
        HTAurigaScreenWorkspaceLog("-[HTAurigaScreenController initWithConfiguration:]", "aurigaScreen: taking");
        externalDevice_->takeScreenForConnection();
    }
    // Counts as available until a notification says otherwise. A home press during the first
    // lock-out therefore asks for the car's own interface instead of taking the screen again.
    externalDeviceScreenAvailable_ = true;
    lockOutElement_ = std::make_shared<SHDisplayLayoutElement>(kHTAurigaScreenDisplayType, SHSDisplayLayoutElementLockScreenIdentifier,
                                                               "HTSDisplayLayoutElement");
    lockOutWindow_ = std::make_shared<HTAurigaLockOutWindow>(
        screen, HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration_, HTCarWindowLayoutStrategy::kLayoutFullScreen),
        "AurigaLockOut");
    // The session's windows stack above this one: icons at normal - 1, now playing at normal, the
    // animation window at normal + 1 and the status bar at normal + 6. The lock-out window can
    // thus stay visible all the time, with an unlocked session covering it.
    lockOutWindow_->setWindowLevel(PWWindowLevelNormal - 2);
    lockOutViewController_ = std::make_shared<HTAurigaLockOutViewController>(configuration_);
    lockOutWindow_->setRootViewController(lockOutViewController_);
    lockOutWindow_->setHidden(false);
    animationWindow_ = std::make_shared<HTAurigaAnimationWindow>(
        screen, HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration_, HTCarWindowLayoutStrategy::kLayoutFullScreen),
        "AurigaAnimationWindow");
    animationWindow_->setWindowLevel(PWWindowLevelNormal + 1);
    animationWindow_->setHidden(false);
}

HTAurigaScreenController::~HTAurigaScreenController()
{
    // Gone while connected would leave the car's scene manager behind; a throw here cannot be caught.
    if (connected_)
        FNLog("%s but we still think we're connected!", "-[HTAurigaScreenController dealloc]");
    // After an earlier invalidate() this returns at once, because screen() is already null.
    _tearDownAndInvalidate(true);
}

std::weak_ptr<HTAurigaScreenController> HTAurigaScreenController::weakSelf()
{
    // shared_from_this() throws while no shared pointer owns the object, so this must not be
    // called from the constructor or the destructor. That is why observers and delegates are
    // attached in _start, and why the teardown, which the destructor also runs, uses
    // weak_from_this() instead.
    return std::static_pointer_cast<HTAurigaScreenController>(shared_from_this());
}

void HTAurigaScreenController::_noteInitializationCompleted()
{
    // Observers are attached before the mode is first computed, so that a lock change arriving
    // after that computation is noticed.
    _start();
    if (lockOutViewController_)
        lockOutViewController_->setScreenController(weakSelf().lock());
    _updateLockOutMode();
}

void HTAurigaScreenController::_start()
{
    // The settings observer doubles as the mark that the start has been done, which keeps a second
    // call from registering everything twice.
    if (settingsObserver_ || invalidated_)
        return;
    auto weak = weakSelf();
    // The forwarder is given a plain reference to this controller, so the teardown has to detach
    // it before the controller goes away.
    settingsObserver_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
    if (settings_)
        settings_->addKeyObserver(settingsObserver_);
    if (externalDevice_)
        externalDevice_->setDelegate(std::weak_ptr<AQExternalDeviceDelegate>(weak.lock()));
    _observeBatteryLevel();
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTDevicePasscodeLockStateDidChangeNotification, HTDeviceBlockStateDidChangeNotification,
                             HTInStewardModeDidChangeNotification, VAPreferencesDidChangeNotification}) {
        // Each of these changes simply leads to a fresh computation; when the resulting mode is
        // the same as before, _updateLockOutMode stops there.
        center->addObserverForName(weak, name, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                self->_updateLockOutMode();
        });
    }
    for (const bool presented : {true, false}) {
        center->addObserverForName(weak, presented ? _PWAlertWillAppearNotification : _PWAlertDidDisappearNotification, nullptr,
                                   nullptr, [weak, presented](const std::shared_ptr<FNNotification>& notification) {
                                       auto self = weak.lock();
                                       if (!self)
                                           return;
                                       // A notification without an object, or with one that is not
                                       // a modal view, gives a null sheet, which both handlers
                                       // assert against.
                                       auto sheet = std::dynamic_pointer_cast<PWModalView>(notification ? notification->object() : nullptr);
                                       if (presented)
                                           self->_alertSheetPresented(sheet);
                                       else
                                           self->_alertSheetDismissed(sheet);
                                   });
    }
    for (const bool available : {true, false}) {
        center->addObserverForName(weak,
                                   available ? AQExternalDeviceScreenBecameAvailableNotification
                                             : AQExternalDeviceScreenBecameUnavailableNotification,
                                   nullptr, nullptr, [weak, available](const std::shared_ptr<FNNotification>& notification) {
                                       auto object = notification ? notification->object() : nullptr;
                                       // By the time the main queue runs this block the controller
                                       // may be gone or its device cleared, so both are checked
                                       // inside it. Comparing the object drops notifications about
                                       // some other device.
                                       FNQueue::main()->async([weak, available, object] {
                                           auto self = weak.lock();
                                           if (self && self->externalDevice_ && object == self->externalDevice_)
                                               self->_externalDeviceScreenAvailabilityChanged(available);
                                       });
                                   });
    }
}

void HTAurigaScreenController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    // The key does not matter: a change to any of the settings has the mode computed again,
    // including the forced one.
    _updateLockOutMode();
}

std::shared_ptr<SHSDisplay> HTAurigaScreenController::shsDisplay() const
{
    return configuration_->display();
}

std::shared_ptr<PWScreen> HTAurigaScreenController::screen() const
{
    // Null once invalidated, even though the configuration may still have its screen. Callers
    // therefore test this to learn whether the controller is still in use.
    return invalidated_ ? nullptr : configuration_->screen();
}

HTAurigaScreenControllerState HTAurigaScreenController::publicState() const
{
    if (invalidated_)
        return HTAurigaScreenControllerStateInvalid;
    // The internal state is 0 when locked out, 1 while a session is built but still hidden, and 2
    // once it is shown. Invalidation outranks all three.
    switch (screenState_) {
    case 1:
        return HTAurigaScreenControllerStateSettingUp;
    case 2:
        return HTAurigaScreenControllerStateActive;
    default:
        return HTAurigaScreenControllerStateLockedOut;
    }
}

void HTAurigaScreenController::setState(HTAurigaScreenControllerState state)
{
    if (state == state_)
        return;
    const HTAurigaScreenControllerState old = state_;
    // Stored before the observers are told, so one that reads the state sees the new value and
    // gets the old one as its argument.
    state_ = state;
    // An observer may let go of the last reference to this controller; the local one keeps it
    // alive until the loop is over.
    auto keep = shared_from_this();
    observers_.forEach([&](const std::shared_ptr<HTAurigaScreenControllerObserver>& observer) {
        observer->aurigaScreenControllerDidChangeStateFromState(*this, old);
    });
}

std::shared_ptr<PWWindow> HTAurigaScreenController::focusWindow() const
{
    return focusController_ ? focusController_->focusWindow() : nullptr;
}

HTAurigaLockOutMode HTAurigaScreenController::_computedLockOutMode() const
{
    // The order of the tests decides which reason is shown when several apply. A passcode-locked
    // phone that is also blocked gives the passcode mode in an unpaired car, but in a paired car
    // the first test is passed over and the result is the blocked mode.
    auto deviceLock = HTDeviceLockController::sharedController();
    // A paired car is trusted with a passcode-locked phone.
    if (deviceLock && deviceLock->isPasscodeLocked() && !configuration_->isPairedVehicle())
        return HTAurigaLockOutModePasscode;
    // The thermal block is kept apart from the passcode block, so an overheated phone locks the
    // car out even when no wrong passcode blocked it.
    if (deviceLock && deviceLock->isBlockedForThermalCondition())
        return HTAurigaLockOutModeThermal;
    if (deviceLock && deviceLock->isBlocked())
        return HTAurigaLockOutModeBlocked;
    if (HTSetupManager::sharedInstance()->isInSetupMode())
        return HTAurigaLockOutModeSteward;
    // The assistant is the last condition: with no lock, block or setup in the way, the car is
    // still locked out when the assistant is unsupported or switched off.
    return HTAssistantController::supportedAndEnabled() ? HTAurigaLockOutModeNone : HTAurigaLockOutModeNoVesper;
}

void HTAurigaScreenController::_updateLockOutMode()
{
    if (invalidated_ || !screen())
        return;
    auto delegate = delegate_.lock();
    // The stored mode is left as it was, so a later call still sees the difference and carries out
    // the delayed change.
    if (delegate && delegate->aurigaScreenControllerShouldDelayUpdateLockoutMode(*this))
        return;
    const HTAurigaLockOutMode previous = lockOutMode_;
    HTAurigaLockOutMode mode = _computedLockOutMode();
    // A forced mode other than 0 replaces the computed one; 0 leaves the computed one in force.
    if (settings_ && settings_->lockOutMode() != 0)
        mode = settings_->lockOutMode();
    lockOutMode_ = mode;
    if (mode == previous)
        return;
    if (mode == HTAurigaLockOutModeNone) {
        // The session is built completely but hidden, and its notifications are held. The hold and
        // the hiding end in _noteConnectSetupCompleted, which moves the state from 1 to 2.
        _buildSession();
        screenState_ = 1;
        _hideWindowsForSetup(true);
        _setNotificationsSuspendedForReason(true, kHTAurigaScreenLockOutReason);
        if (delegate)
            delegate->aurigaScreenControllerWantsRelockUI(*this);
        // The delegate call can end in this controller's invalidation, after which nothing below
        // may publish a state for it.
        if (invalidated_)
            return;
        lockOutElement_->deactivate();
    } else {
        // Withdrawn first so that a change between two lock-out modes publishes the element anew.
        lockOutElement_->deactivate();
        lockOutElement_->activateWithBuilder([](SHDisplayLayoutElement& element) {
            element.setLevel(PWWindowLevelNormal + 7);
            element.setLayoutRole(kHTAurigaScreenOverlayRole);
            element.setFillsDisplayBounds(true);
        });
        // Passing false keeps the lock-out and animation windows and the observers, so the
        // controller can leave the lock-out again later.
        screenState_ = 0;
        _tearDownAndInvalidate(false);
        // The teardown has just replaced the focus controller. A focus taken before it would have
        // gone with the old one, which is why the lock-out claims it here.
        if (focusController_)
            focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(9, kHTAurigaScreenLockOutFocus, lockOutWindow_,
                                                                                kSHSystemApplicationBundleIdentifier,
                                                                                HTAurigaScreenOwnPid());
    }
    // During set-up the lock-out view is still what the driver sees, so it keeps its old mode for
    // now; _noteConnectSetupCompleted hands it the new one.
    if (screenState_ != 1 && lockOutViewController_)
        lockOutViewController_->setLockOutModeAnimated(mode, _animatesLockOutModeChanges());
    setState(publicState());
}

bool HTAurigaScreenController::_animatesLockOutModeChanges() const
{
    return !settings_ || settings_->animateLockOutModeChanges();
}

void HTAurigaScreenController::_buildSession()
{
    auto screen = configuration_->screen();
    auto strategy = [this](std::uint32_t kind) { return HTCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration_, kind); };
    // The icon window has to exist before _setUpIconController runs, since that method installs
    // the home screen as the root just when there is a window.
    iconWindow_ = std::make_shared<HTAurigaIconWindow>(screen, strategy(HTCarWindowLayoutStrategy::kLayoutBesideStatusBar), "AurigaIcons");
    iconWindow_->setWindowLevel(PWWindowLevelNormal - 1);
    _setUpIconController();
    statusBarViewController_ = std::make_shared<HTAurigaStatusBarViewController>(configuration_);
    statusBarWindow_ =
        std::make_shared<HTAurigaStatusBarWindow>(screen, strategy(HTCarWindowLayoutStrategy::kLayoutFullScreen), "AurigaStatusBar");
    statusBarWindow_->setWindowLevel(PWWindowLevelNormal + 6);
    statusBarWindow_->setRootViewController(statusBarViewController_);
    // Needs the status bar's view controller from above; without one this call and the status-bar
    // update further down do nothing.
    _setUpStatusBarStyleDelegate();
    _setUpNotificationWindow();
    updateStatusBarStateForDisplayWithAnimationFactory(effectiveTopDisplay_, nullptr);
    _setUpNowPlaying();
    _setUpVesperWindow();
    _setUpAlertManager();
}

void HTAurigaScreenController::_hideWindowsForSetup(bool hide)
{
    // Called with true right after the session is built and with false once the connection is set
    // up. The windows are tested because a teardown leaves both null.
    if (statusBarWindow_)
        statusBarWindow_->setHidden(hide);
    if (iconWindow_)
        iconWindow_->setHidden(hide);
}

void HTAurigaScreenController::_tearDownAndInvalidate(bool invalidate)
{
    // Makes a second invalidation harmless: screen() is null after the first, so nothing is taken
    // down twice.
    if (!screen())
        return;
    // This part ends the controller for good, and a plain lock-out skips it. What follows the
    // block runs in both cases and removes just what belongs to the session.
    if (invalidate) {
        FNNotificationCenter::defaultCenter()->removeObserver(this);
        alertSheets_.clear();
        alertSheetWindows_.clear();
        if (lockOutWindow_)
            lockOutWindow_->setHidden(true);
        lockOutWindow_ = nullptr;
        lockOutViewController_ = nullptr;
        if (animationWindow_)
            animationWindow_->setHidden(true);
        animationWindow_ = nullptr;
        lockOutElement_->deactivate();
        if (settings_ && settingsObserver_) {
            // Detached before it is removed, so a forwarder that someone still holds can no longer
            // reach this controller.
            std::static_pointer_cast<_PWSettingsKeyObserverForwarder>(settingsObserver_)->detach();
            settings_->removeKeyObserver(settingsObserver_);
        }
        settingsObserver_ = nullptr;
        invalidated_ = true;
        // Another controller may have become the device's delegate in the meantime; its
        // registration is left alone.
        if (externalDevice_ && externalDevice_->delegate().get() == this)
            externalDevice_->setDelegate({});
        oemScreenElement_->deactivate();
    }
    // Being destroyed, the controller is no one's slave any more.
    auto self = std::static_pointer_cast<HTAurigaScreenController>(weak_from_this().lock());
    // In the destructor the weak reference no longer locks, so self is null and the workspace is
    // not called.
    if (auto workspace = self ? HTMainWorkspace::_instanceIfExists() : nullptr)
        workspace->removeSlave(self);
    if (focusController_)
        focusController_->invalidate();
    // A lock-out still needs focus for its own window, so it gets a new focus controller that
    // carries none of the session's claims.
    focusController_ = invalidate ? nullptr : std::make_shared<HTAurigaScreenFocusController>(configuration_->screen());
    actualTopDisplay_ = nullptr;
    effectiveTopDisplay_ = nullptr;
    showingNowPlaying_ = false;
    wantsNowPlaying_ = false;
    _toggleNotificationSuspendedState();
    // Comes before the icon window is dropped, because it takes the home screen out of that
    // window's root.
    _tearDownIconController();
    if (iconWindow_)
        iconWindow_->setHidden(true);
    iconWindow_ = nullptr;
    statusBarViewController_ = nullptr;
    if (statusBarWindow_)
        statusBarWindow_->setHidden(true);
    statusBarWindow_ = nullptr;
    // The banners go with the session: a lock-out shows none, and the next session lists afresh.
    _tearDownNotificationWindow();
    _tearDownNowPlaying();
    _tearDownVesper();
    _tearDownAlertManager();
}

void HTAurigaScreenController::_noteConnectSetupCompleted()
{
    FN_ASSERT(!connected_, "%s but we already think we're connected!", "-[HTAurigaScreenController _noteConnectSetupCompleted]");
    connected_ = true;
    // The phone may have been locked out again while the connection was being set up. The
    // connection is still recorded, but the screen stays as it is.
    if (screenState_ != 1)
        return;
    screenState_ = 2;
    HTMainWorkspace::sharedInstance()->addSlave(weakSelf().lock());
    if (auto host = alertManager_ ? alertManager_->contextHostManager() : nullptr)
        host->disableHostingForRequester("aurigaLockOut");
    _setNotificationsSuspendedForReason(false, kHTAurigaScreenLockOutReason);
    _hideWindowsForSetup(false);
    if (focusController_) {
        // The launcher claims the focus before the lock-out gives its claim up, so there is no
        // moment between the two without a holder.
        focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(1, kHTAurigaScreenTopDisplayFocus, iconWindow_,
                                                                            kSHSystemApplicationBundleIdentifier, HTAurigaScreenOwnPid());
        focusController_->dropReason(kHTAurigaScreenLockOutFocus);
    }
    // Makes up for the update that _updateLockOutMode held back while the state was 1.
    if (lockOutViewController_)
        lockOutViewController_->setLockOutModeAnimated(lockOutMode_, _animatesLockOutModeChanges());
    setState(publicState());
}

void HTAurigaScreenController::_noteDisconnectCompleted()
{
    // Has to happen before the next connection, as _noteConnectSetupCompleted asserts that this
    // flag is clear; the destructor also logs when it is still set.
    connected_ = false;
}

void HTAurigaScreenController::invalidate()
{
    if (invalidated_)
        return;
    _tearDownAndInvalidate(true);
    // The teardown returns early when the configuration has no screen and then does not set this
    // flag, so it is set here in either case.
    invalidated_ = true;
    setState(HTAurigaScreenControllerStateInvalid);
}

void HTAurigaScreenController::setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(const std::shared_ptr<FNObject>& display,
                                                                                          bool fromAuriga,
                                                                                          const std::shared_ptr<FNObject>& factory)
{
    // The simple case, where what the car shows and what is really in front are the same object.
    setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(display, display, fromAuriga, factory);
}

void HTAurigaScreenController::setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(
    const std::shared_ptr<FNObject>& display, const std::shared_ptr<FNObject>& actual, bool fromAuriga,
    const std::shared_ptr<FNObject>& factory)
{
    // An application without a car interface of its own that plays audio shows through now playing.
    auto application = std::dynamic_pointer_cast<HTApplication>(actual);
    // Both halves are needed: an application with its own car interface is shown directly, and one
    // that neither supports car audio nor is the current player leaves the launcher in place.
    const bool nowPlaying = application && !application->supportsAurigaFullScreenForConfiguration(configuration_.get()) &&
                            (application->supportsAurigaAudio() || application->isNowPlayingApplication());
    if (!screen())
        return;
    // The top display lives for one unlocked session: a transition that ends after the lock-out
    // tore the session down leaves nothing for the next session's connect to take as already shown.
    if (screenState_ == 0)
        return;
    // The now-playing wish is compared as well. If the same application stays in front but has
    // since become the current player, the change still goes through.
    if (display == effectiveTopDisplay_ && actual == actualTopDisplay_ && nowPlaying == wantsNowPlaying_)
        return;
    const double now = FNClock::current().now().timeIntervalSinceReferenceDate;
    auto effectiveApplication = std::dynamic_pointer_cast<HTApplication>(display);
    std::string name;
    float priority = 1;
    std::shared_ptr<PWWindow> window;
    std::string bundleIdentifier = kSHSystemApplicationBundleIdentifier;
    std::int32_t pid = HTAurigaScreenOwnPid();
    // Three cases set the focus claim. An application in effect claims at priority 2 under its own
    // identifier and process, another display at 4 under the shell's, and no display at 1 with the
    // icon window.
    if (effectiveApplication) {
        name = effectiveApplication->bundleIdentifier();
        bundleIdentifier = name;
        pid = effectiveApplication->pid();
        priority = 2;
    } else if (display) {
        // An alert with a car interface of its own: the car's alerts take it to their window.
        name = display->className();
        priority = 4;
    } else {
        // With no display in effect, an audio application behind it lends its name to the
        // back-press requester alone. The focus stays with the icon window under the shell's own
        // identifier and process.
        name = application ? application->bundleIdentifier() : std::string("Launcher");
        window = iconWindow_;
    }
    // The car's back press waits for the new top display to settle.
    const std::string requester = name + FNFormat("-%f", now);
    // The time in the name gives changes made at different moments their own holds, so the timer
    // of an earlier change does not lift the hold of a later one to the same display.
    _setACBackEnabledForRequester(false, requester);
    auto animationFactory = std::dynamic_pointer_cast<GWUIAnimationFactory>(factory);
    // The hold outlasts the animation by half a second: a 0.4 s animation holds the back press for
    // 0.9 s, and a change without an animation factory for 0.8 s.
    const double hold = animationFactory ? animationFactory->duration() + 0.5 : 0.8;
    auto weak = weakSelf();
    FNQueue::main()->asyncAfter(hold, [weak, requester] {
        if (auto self = weak.lock())
            self->_setACBackEnabledForRequester(true, requester);
    });
    _claimTopDisplayFocus(priority, window, bundleIdentifier, pid);
    // Both displays are stored before the calls below, which read them. The status-bar update, for
    // one, ignores a display that is not the effective one.
    effectiveTopDisplay_ = display;
    actualTopDisplay_ = actual;
    topDisplayFromAuriga_ = fromAuriga;
    _toggleNotificationSuspendedState();
    _toggleNowPlayingVisible(nowPlaying);
    // The screen is taken from the car just for changes the car itself started; something opened
    // on the phone does not pull the screen away from the car's own interface.
    if (fromAuriga)
        _takeScreenIfNecessaryForTopDisplayActivation();
    updateStatusBarStateForDisplayWithAnimationFactory(display, factory);
}

void HTAurigaScreenController::_claimTopDisplayFocus(float priority, const std::shared_ptr<PWWindow>& window,
                                                     const std::string& bundleIdentifier, std::int32_t pid)
{
    // Every top display claims under the same reason. Applications and alerts come here with a
    // null window and are told apart by their identifier, process and priority.
    if (focusController_)
        focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(priority, kHTAurigaScreenTopDisplayFocus, window,
                                                                            bundleIdentifier, pid);
}

void HTAurigaScreenController::updateStatusBarStateForDisplayWithAnimationFactory(const std::shared_ptr<FNObject>& display,
                                                                                 const std::shared_ptr<FNObject>& factory)
{
    // A late call for a display that has since been replaced is dropped, so it cannot restyle the
    // bar of its successor.
    if (!screen() || !statusBarViewController_ || display != effectiveTopDisplay_)
        return;
    auto animationFactory = std::dynamic_pointer_cast<GWUIAnimationFactory>(factory);
    // The assistant over the car shows the car's own bar. An alert keeps its settings in its bags.
    std::shared_ptr<HTDisplaySettings> settings;
    // With the assistant up the settings stay null, which below means a visible bar in the default
    // style. An alert hands over its bags, while other displays are asked directly whether they
    // carry settings.
    if (!_isVesperUp()) {
        auto alert = std::dynamic_pointer_cast<HTAlert>(display);
        settings = alert ? alert->settingsBags() : std::dynamic_pointer_cast<HTDisplaySettings>(display);
    }
    const bool hidden = settings && settings->boolForStateSetting(HTStateSettingAurigaStatusBarHidden);
    // A style that is missing or not an integer falls back to the default.
    const std::int64_t style = settings ? settings->objectForStateSetting(HTStateSettingAurigaStatusBarStyle).asInteger().value_or(
                                              HTAurigaStatusBarViewController::kDefaultStyle)
                                        : HTAurigaStatusBarViewController::kDefaultStyle;
    // Hidden first, so that a bar going away does not show the new style on its way.
    if (hidden)
        statusBarViewController_->setStatusBarHiddenForReasonWithAnimationFactory(true, "topDisplay", animationFactory);
    statusBarViewController_->updateStatusBarWithRequestedStyleAnimationFactory(style, animationFactory);
    // Showing comes after the style is set, so a returning bar appears in its new style from the
    // start.
    if (!hidden)
        statusBarViewController_->setStatusBarHiddenForReasonWithAnimationFactory(false, "topDisplay", animationFactory);
}

void HTAurigaScreenController::cleanupForTopDisplayIfNecessaryWithAnimationFactory(const std::shared_ptr<FNObject>& factory)
{
    // The icons go when something covers them: visible now playing or an application in effect. An
    // alert leaves them in place.
    iconsHidden_ = showingNowPlaying_ || std::dynamic_pointer_cast<HTApplication>(effectiveTopDisplay_) != nullptr;
    auto alert = std::dynamic_pointer_cast<HTAlert>(effectiveTopDisplay_);
    // An empty identifier counts as no impersonation, the same as a missing one.
    const bool impersonating = alert && alert->_impersonatesApplicationWithBundleID().has_value() &&
                               !alert->_impersonatesApplicationWithBundleID()->empty();
    auto statusBar = statusBarViewController_;
    if (iconController_)
        iconController_->setHiddenWithAnimationFactory(iconsHidden_, std::dynamic_pointer_cast<GWUIAnimationFactory>(factory));
    if (!statusBar)
        return;
    // An alert standing in for an application loses the separator like an application does,
    // although the icons behind it stay.
    const bool separatorHidden = iconsHidden_ || impersonating;
    // The block holds its own reference to the status bar, so it still has a valid object if the
    // session is torn down before it runs.
    GWUIAnimationFactory::animateWithFactoryActions(std::dynamic_pointer_cast<GWUIAnimationFactory>(factory),
                                                    [statusBar, separatorHidden] { statusBar->setSeparatorHidden(separatorHidden); });
}

void HTAurigaScreenController::_setACBackEnabledForRequester(bool enabled, const std::string& requester)
{
    FN_ASSERT(!requester.empty(), "Invalid parameter not satisfying: %@", "requester");
    if (!configuration_->isACBackSupported())
        return;
    if (enabled) {
        // A requester that is no longer in the list, such as one cleared earlier, is passed over
        // without a log line.
        if (acBackDisabledReasons_.erase(requester))
            FNLog("Removing AC_BACK requester %@", requester);
        return;
    }
    acBackDisabledReasons_.insert(requester);
    FNLog("Adding AC_BACK requester %@", requester);
}

void HTAurigaScreenController::handleBackPress()
{
    // The press goes to the car when there is a device, the car supports the back request, and
    // back is enabled, which is put on hold while a top display settles.
    if (externalDevice_ && configuration_->isACBackSupported() && _isACBackEnabled())
        externalDevice_->requestCarUIForURL("oem:back");
}

void HTAurigaScreenController::handleUncompletedAppLaunchWithAurigaTrigger(bool fromAuriga)
{
    // The launch did not finish, so the decision whether to take the screen rests on the top
    // displays recorded before it.
    if (fromAuriga && screen())
        _takeScreenIfNecessaryForTopDisplayActivation();
}

void HTAurigaScreenController::_handleMenuEventAndTakeScreen(bool take)
{
    static constexpr const char* operation = "-[HTAurigaScreenController _handleMenuEventAndTakeScreen:]";
    // Locked out, the press only moves the screen between the phone and the car: a banner left
    // over from the session does not get to swallow it.
    if (screenState_ == 0) {
        if (!externalDevice_)
            return;
        // Presses on the lock-out screen switch back and forth. If the car has the screen, the
        // press takes it for the phone; if the phone has it, or if no take was asked for, the
        // car's interface is requested.
        if (take && !externalDeviceScreenAvailable_) {
            HTAurigaScreenWorkspaceLog(operation, "aurigaScreen: taking for lock toggle");
            externalDevice_->takeScreenForClientReason(kSHSystemApplicationBundleIdentifier, "auriga home button pressed");
        } else {
            HTAurigaScreenWorkspaceLog(operation, "aurigaScreen: requesting car ui for lock toggle");
            externalDevice_->requestCarUI();
        }
        return;
    }
    // A banner on screen takes the press next: it goes, and nothing else happens.
    if (auto banners = notificationController(); banners && banners->handleMenuEvent())
        return;
    if (take && externalDevice_) {
        HTAurigaScreenWorkspaceLog(operation, "aurigaScreen: taking");
        externalDevice_->takeScreenForClientReason(kSHSystemApplicationBundleIdentifier, "auriga home button pressed");
    }
    // Reached when no banner used the press. The screen is taken first, so the phone's side is in
    // front when the top-most thing is sent away.
    _handleSuspendTopMost();
}

void HTAurigaScreenController::_handleSuspendTopMost()
{
    // The assistant in front, on any screen, takes the press for itself.
    if (HTAssistantController::isAssistantVisible()) {
        HTUIPluginManager::sharedInstance()->handleButtonTapFromSource(kHTAurigaScreenSuspendButtonSource);
        return;
    }
    // One sign of an application is enough to go home: a foreground scene, an application as the
    // actual top display, or a primary element in the car's layout. The actual display is used
    // here because the effective one may be empty while an audio application plays.
    if (HTWorkspaceHasForegroundApplicationScenes() || std::dynamic_pointer_cast<HTApplication>(actualTopDisplay_) ||
        _aurigaLayoutHasPrimaryElement()) {
        HTWorkspaceForceActivateHearth();
        return;
    }
    // An alert is dismissed just when none of those signs was found, so a press that leads home
    // does not also deactivate it.
    if (auto alert = std::dynamic_pointer_cast<HTAlert>(actualTopDisplay_))
        HTWorkspaceDeactivateAurigaAlert(weakSelf().lock(), alert);
}

bool HTAurigaScreenController::_aurigaLayoutHasPrimaryElement() const
{
    auto coordinator = HTSceneManagerCoordinator::sharedInstance();
    auto display = shsDisplay();
    // Each link in this chain may be missing, and a missing one means that the car has no primary
    // element.
    auto manager = coordinator && display ? coordinator->sceneManagerForDisplay(display) : nullptr;
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    return state && state->layoutContainsRole(HTLayoutRolePrimary);
}

void HTAurigaScreenController::_takeScreenIfNecessaryForTopDisplayActivation()
{
    auto actual = std::dynamic_pointer_cast<HTApplication>(actualTopDisplay_);
    // An effective application is reason enough, and so is an actual one that plays through now
    // playing. A return to the launcher or an alert over no such application leaves the screen
    // with its present owner.
    const bool take = std::dynamic_pointer_cast<HTApplication>(effectiveTopDisplay_) ||
                      (actual && (actual->supportsAurigaAudio() || actual->isNowPlayingApplication()));
    if (!take || !externalDevice_)
        return;
    HTAurigaScreenWorkspaceLog("-[HTAurigaScreenController _takeScreenIfNecessaryForTopDisplayActivation]", "aurigaScreen: taking");
    externalDevice_->takeScreenForClientReason(kSHSystemApplicationBundleIdentifier, "user activated app");
}

void HTAurigaScreenController::_externalDeviceScreenAvailabilityChanged(bool available)
{
    // Stored here for the home press in lock-out, which chooses between taking the screen and
    // requesting the car's interface by it.
    externalDeviceScreenAvailable_ = available;
    if (invalidated_)
        return;
    if (available) {
        oemScreenElement_->deactivate();
        return;
    }
    // While the car has the screen, its element is published one level above the lock-out element,
    // at normal + 8 against normal + 7.
    oemScreenElement_->activateWithBuilder([](SHDisplayLayoutElement& element) {
        element.setLevel(PWWindowLevelNormal + 8);
        element.setLayoutRole(kHTAurigaScreenOverlayRole);
        element.setFillsDisplayBounds(true);
    });
}

void HTAurigaScreenController::KestraUIRequestedForApplicationURL(const std::string& url)
{
    auto weak = weakSelf();
    FNQueue::main()->async([weak, url] {
        auto self = weak.lock();
        if (!self || !self->externalDevice_)
            return;
        HTAurigaScreenWorkspaceLog("-[HTAurigaScreenController KestraUIRequestedForApplicationURL:]", "aurigaScreen: taking");
        self->externalDevice_->takeScreenForClientReason(kSHSystemApplicationBundleIdentifier, "Kestra UI requested");
        const auto colon = url.find(':');
        // The part before the first colon must match exactly. "nowplaying:" and "nowplaying:x"
        // start now playing, while "nowplaying" without a colon is opened as an ordinary URL.
        if (colon != std::string::npos && url.compare(0, colon, "nowplaying") == 0) {
            _launchNowPlaying();
            return;
        }
        auto hearth = Hearth::sharedApplicationIfExists();
        // An empty URL is a valid request: the screen has been taken above, and there is nothing
        // more to open.
        if (url.empty() || !hearth)
            return;
        auto settings = std::make_shared<HTActivationSettings>();
        settings->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
        hearth->applicationOpenURLWithApplicationSenderPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
            url, nullptr, std::nullopt, true, true, true, settings, nullptr);
    });
}

namespace {

// Activates the now-playing target for the car once it is known.
void HTAurigaScreenActivateNowPlaying(std::shared_ptr<HTApplication> target, bool asNowPlaying)
{
    auto applications = HTApplicationController::sharedInstance();
    auto music = applications->applicationWithBundleIdentifier(kHTAurigaScreenMusic);
    // Without a target, music stands in and is marked as now playing, whatever the caller passed.
    if (!target) {
        target = music;
        asNowPlaying = true;
    }
    // Null here means that music is not installed either, so the launch ends without effect.
    if (!target)
        return;
    if (asNowPlaying)
        target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAsNowPlaying);
    target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromAuriga);
    target->setObjectForActivationSetting(FNValue(std::string(kHTAurigaScreenNowPlayingLeaf)), HTActivationSettingFromIconWithLeafIdentifier);
    // Holds both for music as the fallback and for music named as the player; other applications
    // get no URL.
    if (target == music)
        target->setObjectForActivationSetting(FNValue(std::string("music://cardisplay/show-now-playing")), HTActivationSettingUrl);
    HTUIController::sharedInstance()->activateApplication(target);
}

} // namespace

void HTAurigaScreenController::_launchNowPlaying()
{
    // A player the shell already knows is launched at once, without the now-playing flag and
    // without the query below.
    if (auto target = HTMediaController::sharedInstance()->nowPlayingApplication()) {
        HTAurigaScreenActivateNowPlaying(target, false);
        return;
    }
    // The media service names its player on its own time: the launch waits for the answer on the
    // main queue, at most a bounded time, and falls back to music without one.
    struct Pending {
        // The timeout and the answer share this flag. Both run on the main queue, so it needs no
        // lock; the first to arrive sets it and the other then returns.
        bool done = false;
        std::shared_ptr<FNCancellable> timeout;
    };
    auto pending = std::make_shared<Pending>();
    pending->timeout = FNQueue::main()->asyncAfter(kNowPlayingQueryTimeout, [pending] {
        if (pending->done)
            return;
        pending->done = true;
        FNLog("aurigaScreen: no now-playing answer from the media service; launching music");
        HTAurigaScreenActivateNowPlaying(nullptr, true);
    });
    MQMediaLinkGetNowPlayingApplicationDisplayID(FNQueue::main(), [pending](const std::optional<std::string>& displayID) {
        if (pending->done)
            return;
        // Set before the launch, so a timeout block that still runs despite the cancellation does
        // not launch music a second time.
        pending->done = true;
        if (pending->timeout)
            pending->timeout->cancel();
        auto applications = HTApplicationController::sharedInstanceIfExists();
        // No answer, an empty identifier and an application that is not installed all give null,
        // which the helper turns into music.
        auto target = applications && displayID && !displayID->empty() ? applications->applicationWithBundleIdentifier(*displayID) : nullptr;
        if (displayID && !target)
            FNLog("aurigaScreen: the media service names %@, which is not installed; launching music", *displayID);
        HTAurigaScreenActivateNowPlaying(target, true);
    });
}

void HTAurigaScreenController::_updatePairingStatus()
{
    auto device = configuration_->device();
    const std::string serial = device ? device->XfaCertificateSerialNumber() : std::string();
    std::shared_ptr<VHPairedVehicle> match;
    for (const auto& vehicle : VHPairedVehicleManager().allVehicles())
        if (!serial.empty() && vehicle->certificateSerialNumber() == serial) {
            match = vehicle;
            break;
        }
    configuration_->setKnownVehicle(match != nullptr);
    // Known and paired are separate. A stored vehicle whose status is not paired is known, yet it
    // is still locked out by the passcode.
    configuration_->setPairedVehicle(match && match->pairingStatus() == VHPairedVehicle::kPairingStatusPaired);
}

std::string HTAurigaScreenController::description() const
{
    // Prints the last state the observers were told, which trails the internal one until setState
    // runs.
    return FNFormat("<HTAurigaScreenController: %p; state = %d; lockOutMode = %@>", static_cast<const void*>(this), int(state_),
                    HTAurigaLockOutModeDescription(lockOutMode_));
}

void HTAurigaScreenController::_alertSheetPresented(const std::shared_ptr<PWModalView>& sheet)
{
    auto window = sheet ? sheet->window() : nullptr;
    FN_ASSERT(sheet && window, "notification appears malformed : alertSheet=%@ window=%@", sheet, window);
    // The notifications are not tied to one screen, so sheets on the phone or another display are
    // ignored here.
    if (!screen() || window->screen() != screen())
        return;
    // Removing the sheet first keeps it in the list once and moves it to the front. After A and B
    // the order is B, A; if A appears again it is A, B, and dismissing A gives the focus back to
    // B.
    std::erase(alertSheets_, sheet);
    alertSheets_.insert(alertSheets_.begin(), sheet);
    std::erase_if(alertSheetWindows_, [&sheet](const auto& entry) { return entry.first == sheet; });
    // The window is remembered from the presentation, so the focus can return to this sheet later
    // without asking it for its window again.
    alertSheetWindows_.emplace_back(sheet, window);
    _updateAlertSheetFocus();
}

void HTAurigaScreenController::_alertSheetDismissed(const std::shared_ptr<PWModalView>& sheet)
{
    FN_ASSERT(sheet != nullptr, "notification appears malformed : alertSheet=%@", sheet);
    // A sheet that was never listed, such as one on another screen, leaves the focus untouched.
    if (std::find(alertSheets_.begin(), alertSheets_.end(), sheet) == alertSheets_.end())
        return;
    std::erase(alertSheets_, sheet);
    std::erase_if(alertSheetWindows_, [&sheet](const auto& entry) { return entry.first == sheet; });
    _updateAlertSheetFocus();
}

void HTAurigaScreenController::_updateAlertSheetFocus()
{
    if (!focusController_)
        return;
    std::shared_ptr<PWWindow> window;
    // The front of the list is the sheet shown last, and its window is looked up in the pairs kept
    // beside the list.
    if (!alertSheets_.empty())
        for (const auto& [sheet, sheetWindow] : alertSheetWindows_)
            if (sheet == alertSheets_.front())
                window = sheetWindow;
    // With no sheet left the claim is dropped, so the focus is no longer held for alert sheets.
    if (!window) {
        focusController_->dropReason(kHTAurigaScreenAlertSheetFocus);
        return;
    }
    // At 8 the sheet claims above the top displays, whose highest priority is 4, and below the
    // lock-out at 9.
    focusController_->takeWithPriorityReasonForWindowBundleIdentifierPid(8, kHTAurigaScreenAlertSheetFocus, window,
                                                                        kSHSystemApplicationBundleIdentifier, HTAurigaScreenOwnPid());
}
