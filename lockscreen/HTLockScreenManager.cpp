#include "lockscreen/HTLockScreenManager.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/Hearth.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "device/HTSyncController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTFDeviceLockController.h"
#include "hearthservices/HTSEventObserver.h"
#include "homescreen/HTIconController.h"
#include "kernel/KNKernel.h"
#include "keelson/KLSDisplayServices.h"
#include "keelson/KLSHIDServices.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTPIPController.h"
#include "layout/HTSideAppState.h"
#include "lockscreen/HTBiometricEventLogger.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "alerts/HTUIFullscreenAlertAdapter.h"
#include "callcontrol/TWCallCenter.h"
#include "telephony/HTConferenceManager.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTDisableUnlockAssertion.h"
#include "lockscreen/HTLockScreenDisableAssertion.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "login/HTLoginAppContainerViewController.h"
#include "login/HTUserSessionController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "services/HTEventObserverRegistry.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTTelephonyManager.h"
#include "tones/TOToneManager.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <utility>

namespace {

// The lock screen's own transition is always allowed; what the side role shows under it follows
// the layout on screen: an application lying over the primary one goes, and the side switcher
// pinned beside it gives its place back to the application it stood in for.
bool lockScreenActivationValidator(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(layout ? layout->layoutState() : nullptr);
    auto side = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
    if (!side)
        return true;
    if (state->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay) {
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        });
    } else if (side->identifier() == HTSideSwitcherLayoutIdentifier) {
        if (auto standIn = state->elementWithRole(HTLayoutRoleExternallyManagedSide)) {
            auto entity = standIn->workspaceEntity();
            request->modifyApplicationContext([entity](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(entity, HTLayoutRoleSide);
            });
        }
    }
    return true;
}


constexpr const char* kLockManagerLock = "-[HTLockScreenManager lockUIFromSource:withOptions:]";
constexpr const char* kLockManagerActivate =
    "-[HTLockScreenManager _activateLockScreenAnimated:automatically:inScreenOffMode:dimInAnimation:dismissNotificationCenter:]";
constexpr const char* kLockManagerPasscodeLockIdentifier = "UI unlocked";
constexpr const char* kLockManagerPasscodeTypeScalar = "com.varnel.passcode.PasscodeType";

std::shared_ptr<HTLockScreenManager>& sharedManager()
{
    // Never destroyed at exit: the manager's teardown posts lock changes whose observers ask for
    // the manager again, which a holder in its own destruction would hand out a second time.
    static auto* manager = new std::shared_ptr<HTLockScreenManager>();
    return *manager;
}

const FNProcessStateReset kResetSharedManager([] { FNProcessState::retire(std::exchange(sharedManager(), nullptr)); });

std::string lockManagerSourceLabel(int source)
{
    switch (source) {
    case 1: return "LOCK BUTTON";
    case 2: return "KEYBOARD";
    case 3: return "SMART COVER";
    case 4: return "NOTIFICATION CENTER";
    case 5: return "IDLE TIMER";
    case 6: return "PLUGIN";
    default: return FNFormat("UNKNOWN (%d)", source);
    }
}

// The same source in plain words, for the terminal.
std::string lockManagerPlainSource(int source)
{
    switch (source) {
    case 1: return "the lock button";
    case 2: return "a keyboard";
    case 3: return "the smart cover";
    case 4: return "the notification centre";
    case 5: return "the idle timer";
    case 6: return "a plug-in";
    case 7: return "the system";
    default: return FNFormat("source %d", source);
    }
}

// The backlight source an unlock source turns the screen on with.
unsigned lockManagerBacklightSource(int unlockSource)
{
    static constexpr unsigned kBacklightSources[] = {0, 1, 3, 4, 6, 1, 2, 2, 6, 9, 10, 8, 12, 0, 0, 1, 0};
    if (unlockSource < 0 || unlockSource >= static_cast<int>(std::size(kBacklightSources)))
        return 0;
    return kBacklightSources[unlockSource];
}

// What the analytics record of the passcode a user chose.
int lockManagerPasscodeType(int style)
{
    switch (style) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return -1;
    }
}

// Sets a system-wide name's state, and posts it when asked, off the main thread.
void lockManagerPublish(const char* name, bool locked, bool post)
{
    FNQueue::global()->async([name, locked, post] {
        auto center = FCNotifyCenter::sharedInstance();
        center->setStateForName(name, locked ? 1 : 0);
        if (post)
            center->post(name);
    });
}

std::shared_ptr<HTLockScreenViewControllerBase> lockManagerActiveLockScreen()
{
    return std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(HTWorkspaceActiveAlert());
}

} // namespace

HTLockScreenManager::HTLockScreenManager()
    : holdSource_(FNHoldRegistry::addSource("HTLockScreenManager", [this](FNHoldReport& report) {
          report.addEach("disable unlock", disableUnlockReasons());
          for (const HTLockScreenDisableAssertion* assertion : lockScreenDisableAssertions_)
              report.add("disable lock screen", assertion->identifier());
      }))
{
    auto center = FNNotificationCenter::defaultCenter();
    auto observe = [this, &center](const char* name, void (HTLockScreenManager::*handler)()) {
        observations_.push_back(center->addObserverForName(name, nullptr, FNQueue::main(),
                                                           [this, handler](const auto&) { (this->*handler)(); }));
    };
    observe(HTFDevicePasscodeLockStateDidChangeNotification, &HTLockScreenManager::deviceLockedChanged);
    observe(HTLockScreenExternalPartyWantsUILockNotification, &HTLockScreenManager::_lockUI);
    observe(HTLockScreenExternalPartyWantsUIUnlockNotification, &HTLockScreenManager::handleExternalUIUnlock);
    observe(HTFDeviceBlockStateDidChangeNotification, &HTLockScreenManager::deviceBlockedChanged);
    observe(HTResetOrRestoreStateDidChangeNotification, &HTLockScreenManager::_resetOrRestoreStateChanged);
    observe(HTLockScreenDimmedNotification, &HTLockScreenManager::_lockScreenDimmed);
    observe(HTBiometricEventMonitorHasAuthenticated, &HTLockScreenManager::_bioAuthenticated);
    isInLostMode_ = LFDLFTXManager::sharedInstance()->lostModeIsActive();
    lostModeToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(kLostModeChangedNotification, FNQueue::main(),
                                                                        [this](int) { _lostModeChanged(); });
}

HTLockScreenManager::~HTLockScreenManager()
{
    if (lostModeToken_)
        FCNotifyCenter::sharedInstance()->cancel(*lostModeToken_);
}

std::shared_ptr<HTLockScreenManager> HTLockScreenManager::sharedInstance()
{
    auto& manager = sharedManager();
    if (!manager) {
        // The manager reads the application's session and windows as it is made.
        FN_ASSERT(PWApplication::sharedApplication() != nullptr,
                  "Unexpectedly created HTLockScreenManager before PWApplication instance was created.");
        manager = std::make_shared<HTLockScreenManager>();
        manager->prearmTrigger_ = std::make_shared<HTPaycardPrearmTrigger>(manager, 0.3, 0.3);
        manager->paymentService_ = std::make_shared<PYPaymentService>(manager);
        HTUIBiometricEventMonitor::sharedInstance()->addObserver(manager);
        HTBiometricEventLogger::sharedInstance();
        manager->_reallySetUILocked(false);
    }
    return manager;
}

std::shared_ptr<HTLockScreenManager> HTLockScreenManager::sharedInstanceIfExists()
{
    return sharedManager();
}

void HTLockScreenManager::updateHearthStatusBarForLockScreenTeardown()
{
    auto aggregator = HTStatusBarStateAggregator::sharedInstance();
    aggregator->beginCoalescentBlock();
    HTMainStatusBarStateProvider::sharedInstance()->enableTime(true);
    aggregator->updateStatusBarItem(9);
    aggregator->endCoalescentBlock();
}

std::shared_ptr<HTLockScreenViewControllerBase> HTLockScreenManager::lockScreenViewController()
{
    if (!loginWindow_ && usesLoginWindow()) {
        loginWindow_ = HTLoginAppContainerViewController::make();
        loginWindow_->setDelegate(std::static_pointer_cast<HTLockScreenManager>(shared_from_this()));
    }
    if (loginWindow_)
        return loginWindow_;
    if (!lockScreenViewController_) {
        lockScreenViewController_ = HTLockScreenViewController::make();
        lockScreenViewController_->setDelegate(std::static_pointer_cast<HTLockScreenManager>(shared_from_this()));
    }
    return lockScreenViewController_;
}

bool HTLockScreenManager::usesLoginWindow()
{
    if (HTDefaults::localDefaults()->multiUserDefaults()->forceLoginWindow())
        return true;
    auto shell = Hearth::sharedApplicationIfExists();
    auto sessions = shell ? shell->userSessionController() : nullptr;
    return sessions && sessions->isLoginSession();
}

std::shared_ptr<HTLockScreenViewControllerBase> HTLockScreenManager::lockScreenViewControllerIfExists() const
{
    if (loginWindow_)
        return loginWindow_;
    return lockScreenViewController_;
}

void HTLockScreenManager::_noteStartupTransitionDidBegin()
{
    allowDisablePasscodeLockAssertion_ = true;
    if (!uiLocked_ && !disablePasscodeLockWhileUIUnlockedAssertion_)
        disablePasscodeLockWhileUIUnlockedAssertion_ =
            std::make_shared<HTPasscodeLockDisableAssertion>(kLockManagerPasscodeLockIdentifier, 0);
}

// MARK: - Locking

void HTLockScreenManager::lockUIFromSourceWithOptions(int source, const FNValue& options)
{
    if (!allowUILockUnlock_) {
        FNLog("Ignoring lock attempt because we're still initializing ourselves at startup and we're not ready for this yet.");
        return;
    }
    waitingToLockUI_ = false;
    const bool animate = options[HTUILockOptionsAnimateLockScreenActivationKey].boolValue();
    const bool dim = animate && options[HTUILockOptionsAnimateLockScreenActivationShouldDimKey].boolValue();
    const bool automatic = options[HTUILockOptionsLockAutomaticallyKey].boolValue();
    const FNValue& screenOffOption = options[HTUILockOptionsUseScreenOffModeKey];
    const bool screenOffMode = screenOffOption.isNull() || screenOffOption.boolValue();
    const bool afterCall = options[HTUILockOptionsAfterCallKey].boolValue();
    const bool force = options[HTUILockOptionsForceLockKey].boolValue();
    FNLogDebug("%s %@", kLockManagerLock, lockManagerSourceLabel(source));
    SHWorkspaceEventQueue::sharedInstance()->cancelEventsWithName(HTLockScreenAttemptLockEventName);

    // The lock follows the end of the call this press is ending; a forced lock (a cool-down, a
    // remote lock) must not wait for it.
    const bool endingCall = HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress();
    if (!endingCall || force) {
        bool idle = false;
        if (source == 1 || source == 2 || source == 5) {
            if (uiLocked_) {
                if (HTWorkspaceIsIdle())
                    relockUIForButtonPressAfterCall(source == 1, afterCall);
                idle = true;
            } else {
                idle = HTWorkspaceIsIdle();
            }
        } else if (source == 3 || source == 4 || source == 6 || force) {
            idle = HTWorkspaceIsIdle();
        } else {
            FNLogDebug("%s unknown lock source %d; ignoring.", kLockManagerLock, source);
            return;
        }
        const bool relocked = uiLocked_ && (source == 1 || source == 2 || source == 5);
        if (!relocked) {
            if (!idle && !force) {
                FNLog("%s workspace can't lock: %@", kLockManagerLock, HTWorkspaceBusyDescription());
                if (!HTWorkspaceInterruptCurrentTransaction("lock"))
                    FNLogDebug("%s unable to interrupt workspace busy state", kLockManagerLock);
                if (!HTWorkspaceIsIdle()) {
                    // A queue that runs the event at once (nothing holds it) would ask again
                    // without end: the deferred lock gives up instead.
                    if (runningAttemptLock_) {
                        FNLog("%s workspace still busy; the deferred lock is dropped", kLockManagerLock);
                        return;
                    }
                    std::weak_ptr<HTLockScreenManager> weakSelf = std::static_pointer_cast<HTLockScreenManager>(shared_from_this());
                    SHWorkspaceEventQueue::sharedInstance()->executeOrPrependEvent(
                        SHWorkspaceEvent::eventWithNameHandler(HTLockScreenAttemptLockEventName, [weakSelf, source] {
                            auto self = weakSelf.lock();
                            if (!self)
                                return;
                            const bool outer = std::exchange(self->runningAttemptLock_, true);
                            self->lockUIFromSourceWithOptions(source, FNValue());
                            self->runningAttemptLock_ = outer;
                        }));
                    waitingToLockUI_ = true;
                    return;
                }
            }
            auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
            FNLogDebug("%s -[HTTelephonyManager inCall] %d", kLockManagerLock, telephony && telephony->inCall() ? 1 : 0);
            if (!afterCall) {
                // The call screen ends the call and locks after it.
                if (source == 1 && _shouldLockAfterEndingTelephonyCall()) {
                    HTInCallAlertManager::sharedInstance()->reactivateAlertForLockButtonPress();
                    return;
                }
                if (source == 3 && HTConferenceManager::sharedInstance()->inVistel()) {
                    FNLogDebug("%s terminating Vistel call due to smart cover closure.", kLockManagerLock);
                    HTConferenceManager::sharedInstance()->endVistel();
                } else if (source == 1 && _shouldLockAfterEndingVistelCall()) {
                    HTInCallAlertManager::sharedInstance()->reactivateAlertForLockButtonPress();
                    return;
                }
            }
            FNLogDebug("%s now locking", kLockManagerLock);
            FNLog("Locking the device (by %@)", lockManagerPlainSource(source));
            if (source == 5)
                if (auto alert = HTWorkspaceActiveAlert())
                    alert->handleAutoLock();
            activateLockScreen(animate, source == 5 || automatic, screenOffMode, dim, source != 4);
            process_hibernate(-1);
        }
    }
    if (source == 1 || source == 2)
        TOAlertController::sharedAlertController()->stopAllAlerts();
    if (auto ui = HTUIController::sharedInstanceIfExists())
        ui->requestApplicationEventsEnabledIfNecessary();
}

namespace {

bool lockManagerFullscreenAlertActive()
{
    return std::dynamic_pointer_cast<HTUIFullscreenAlertAdapter>(HTWorkspaceActiveAlert()) != nullptr;
}

} // namespace

bool HTLockScreenManager::shouldLockUIAfterEndingCall() const
{
    return _shouldLockAfterEndingTelephonyCall() || _shouldLockAfterEndingVistelCall();
}

bool HTLockScreenManager::_shouldLockAfterEndingTelephonyCall() const
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCall() && TWCallCenter::sharedInstance()->anyCallIsEndpointOnCurrentDevice() &&
           !lockManagerFullscreenAlertActive();
}

bool HTLockScreenManager::_shouldLockAfterEndingVistelCall() const
{
    auto conference = HTConferenceManager::sharedInstance();
    if (!conference->inVistel() || lockManagerFullscreenAlertActive() || conference->vistelInvitationExists())
        return false;
    auto pip = HTPIPController::isPictureInPictureSupported() ? HTPIPController::sharedInstanceIfExists() : nullptr;
    return !(pip && pip->isPictureInPictureWindowVisible());
}

void HTLockScreenManager::relockUIForButtonPressAfterCall(bool forButtonPress, bool afterCall)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTLockScreenUIRelockedNotification, shared_from_this(),
        FNValue::dictionary({{"ForButtonPress", forButtonPress}, {"AfterCall", afterCall}}));
    if (auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert()); remote && remote->dismissOnUILock())
        remote->dismissAlert();
    FCNotifyCenter::sharedInstance()->post(kHTSAttemptingToLockUIWhileAlreadyUILockedNotification);
    if (appRequestedPasscodeEntry_)
        cancelApplicationRequestedDeviceLockEntry();
    lockScreenViewController()->setInScreenOffMode(true);
    auto deviceLock = HTDeviceLockController::sharedController();
    if (deviceLock->hasPasscodeSet())
        deviceLock->enablePasscodeLockImmediatelyIfNecessary();
    if (isInLostMode_)
        enableLostModePlugin();
}

void HTLockScreenManager::activateLockScreen(bool animate, bool automatically, bool screenOffMode, bool dim,
                                             bool dismissNotificationCenter)
{
    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName(HTLockScreenUIWillLockNotification);
    auto controller = lockScreenViewController();
    controller->setFlagForActivationSetting(animate ? GWSettingFlagYes : GWSettingFlagNo, HTActivationSettingAnimateOthersSuspension);
    if (animate)
        controller->setFlagForActivationSetting(dim ? GWSettingFlagYes : GWSettingFlagNo, HTActivationSettingDimScreen);
    if (auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false)) {
        // Locking by hand declines a call that rings; the auto-lock leaves it ringing.
        if (!automatically && telephony->incomingCallExists()) {
            FNLogDebug("%s disconnecting call", kLockManagerActivate);
            telephony->disconnectIncomingCall();
        } else {
            FNLogDebug("%s [[HTTelephonyManager sharedTelephonyManager] incomingCallExists] %d autoLock %d animate %d",
                  kLockManagerActivate, telephony->incomingCallExists() ? 1 : 0, automatically ? 1 : 0, animate ? 1 : 0);
        }
    } else
        FNLogDebug("%s telephony controller not checked in", kLockManagerActivate);
    if (screenOffMode)
        controller->setInScreenOffMode(true);
    if (!controller->isMakingEmergencyCall())
        controller->setPasscodeLockVisibleAnimated(false, false);
    // Locked already with the lock screen under a full-screen alert (a logout's progress): that
    // alert stays in front rather than being replaced by the lock screen again.
    const bool coveredWhileLocked = uiLocked_ && HTWorkspaceIsAlertActiveOrPending(controller) &&
                                    HTWorkspaceActiveAlert() != controller;
    _lockUI();
    if (coveredWhileLocked)
        FNLogDebug("%s the lock screen stays under %@", kLockManagerActivate, HTWorkspaceActiveAlert());
    else
        HTWorkspaceActivateAlertWithValidator(controller, lockScreenActivationValidator);
    // A login session has no home screen.
    if (auto icons = HTWorkspaceTopApplication() ? nullptr : HTIconController::sharedInstance())
        icons->closeFolderAnimated(false);
    if (dismissNotificationCenter)
        if (auto notificationCenter = HTNotificationCenterController::sharedInstanceIfExists())
            notificationCenter->dismissAnimated(false);
    if (auto controlCenter = HTControlCenterController::sharedInstanceIfExists())
        controlCenter->_dismissOnLock();
    if (auto banners = HTBannerController::sharedInstanceIfExists())
        banners->dismissBannerWithAnimationReason(false, HTBannerDismissReasonLock);
    if (isInLostMode_)
        enableLostModePlugin();
    center->postNotificationName(HTLockScreenUIDidLockNotification);
}

void HTLockScreenManager::_lockUI()
{
    if (uiLocked_ && uiEverLocked_)
        return;
    // Floating video goes under every lock, even one that meets a passcode lock already held, so it
    // never shows over a passcode; its playback hears of one interruption until the lock goes.
    if (auto pip = HTPIPController::isPictureInPictureSupported() ? HTPIPController::sharedInstanceIfExists() : nullptr) {
        pip->setPictureInPictureWindowHiddenWithReason(true, HTLockScreenPictureInPictureHiddenReason);
        pip->pictureInPictureInterruptionBegan();
    }
    // A lock ends an application's passcode entry: the lock screen asks for the passcode now.
    if (appRequestedPasscodeEntry_)
        cancelApplicationRequestedDeviceLockEntry();
    _setUILocked(true);
    uiEverLocked_ = true;
    _sendUILockStateChangedNotification();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->clearIdleTimer();
}

void HTLockScreenManager::_setUILocked(bool locked)
{
    FN_ASSERT(allowUILockUnlock_, "Attempted to toggle lock state when we don't allow locking/unlocking.");
    _reallySetUILocked(locked);
}

void HTLockScreenManager::_reallySetUILocked(bool locked)
{
    if (!locked && uiLocked_)
        FNLog("The device is unlocked");
    uiLocked_ = locked;
    HTSetPocketTouchesExpected(locked);
    _postLockCompletedNotification(locked);
    if (locked) {
        if (auto assertion = std::exchange(disablePasscodeLockWhileUIUnlockedAssertion_, nullptr))
            assertion->invalidate();
        return;
    }
    if (!disablePasscodeLockWhileUIUnlockedAssertion_ && allowDisablePasscodeLockAssertion_)
        disablePasscodeLockWhileUIUnlockedAssertion_ =
            std::make_shared<HTPasscodeLockDisableAssertion>(kLockManagerPasscodeLockIdentifier, 0);
    auto deviceLock = HTDeviceLockController::sharedController();
    AGClientSetValueForScalarKey(kLockManagerPasscodeTypeScalar,
                                 deviceLock->hasPasscodeSet() ? lockManagerPasscodeType(deviceLock->currentPasscodeStyle()) : 0);
}

void HTLockScreenManager::_sendUILockStateChangedNotification()
{
    if (uiLocked_)
        KLSHIDServicesAmbientLightSensorEnableAutoBrightness(false);
    lockManagerPublish(kHTSLockStateNotifyKey, uiLocked_, true);
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTDeviceLockStateChangedNotification, nullptr, FNValue::dictionary({{kHTNotificationKeyDeviceLockState, uiLocked_}}));
}

void HTLockScreenManager::_postLockCompletedNotification(bool locked)
{
    lockManagerPublish(kHTLockCompleteNotifyName, locked, locked);
}

// MARK: - Unlocking

void HTLockScreenManager::unlockUIFromSourceWithOptions(int source, const FNValue& options)
{
    if (!allowUILockUnlock_) {
        FNLog("Ignoring unlock attempt because we're still initializing ourselves at startup and we're not ready for this yet.");
        return;
    }
    if (!disableUnlockAssertions_.empty()) {
        FNLog("Ignoring unlock attempt due to outstanding prevent unlock assertions: %@", disableUnlockReasonsDescription());
        return;
    }
    const bool turnOnFirst = options[HTUIUnlockOptionsTurnOnScreenFirstKey].boolValue();
    const bool fadeIn = options[HTUIUnlockOptionsStartFadeInAnimation].boolValue();
    const unsigned backlightSource = lockManagerBacklightSource(source);
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    const bool screenWasOn = backlight && backlight->screenIsOn();
    const bool turnsOnScreen = turnOnFirst && backlight && backlight->shouldTurnOnScreenForBacklightSource(backlightSource);
    auto controller = lockScreenViewController();
    if (turnsOnScreen) {
        KLSDisplayServicesWillUnblank(0);
        if (!screenWasOn)
            controller->updateOrientationForUndim();
        if (fadeIn)
            if (auto active = lockManagerActiveLockScreen())
                active->startLockScreenFadeInAnimationForSource(source);
        backlight->turnOnScreenFullyWithBacklightSource(backlightSource);
    }
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool passcodeNeeded =
        deviceLock->isPasscodeLockedOrBlocked() && controller->requiresPasscodeInputForUIUnlockFromSourceWithOptions(source, options);
    const bool animatePasscode = !options[HTUIUnlockOptionsNoPasscodeAnimationKey].boolValue();
    // A restore or reset keeps its progress up: nothing unlocks past it on its own, the cover neither.
    auto sync = HTSyncController::sharedInstanceIfExists();
    const bool autoUnlock = shouldAutoUnlockFromUnlockSource(source) && !(sync && sync->isInUse());
    if (turnsOnScreen) {
        if (uiLocked_ && (deviceLock->isPasscodeLockedOrBlocked() || !autoUnlock)) {
            backlight->resetIdleTimerAndUndim(false);
            backlight->resetLockScreenIdleTimer();
            // Only a screen that comes out of the dark drops the controls; on a lit one the press
            // is the media toggle, and hiding here would have the tap bring them straight back.
            if (!screenWasOn)
                controller->setShowingMediaControls(false);
        }
        controller->setInScreenOffModeForAutoUnlock(false, autoUnlock);
    }
    if (!controller->canBeUIUnlocked() || (turnOnFirst && !(autoUnlock && turnsOnScreen)))
        return;
    // The restore holds the passcode lock off, so its progress is all that stands before the
    // device: no unlock passes it (a raise answering a bulletin beneath it neither) until it ends.
    if (sync && sync->isInUse()) {
        FNLog("Ignoring unlock attempt while a restore or reset is under way");
        return;
    }
    // Opening the cover over notifications leaves them on show.
    if (source == 3 && controller->lockScreenIsShowingBulletins())
        return;
    if (!passcodeNeeded) {
        finishUIUnlockFromSourceWithOptions(source, options);
        return;
    }
    if (source == 3)
        return;
    if (HTDeviceIsTablet())
        HTMainStatusBarStateProvider::sharedInstance()->enableTimeCrossfadeCrossfadeDuration(true, false, 0);
    controller->setPasscodeLockVisibleAnimatedWithUnlockSourceAndOptions(true, animatePasscode, source, options);
}

bool HTLockScreenManager::shouldAutoUnlockFromUnlockSource(int source) const
{
    if (source == 2 || source == 3 || source == 15)
        return true;
    return !HTDeviceLockController::sharedController()->isPasscodeLocked() && lockManagerActiveLockScreen() &&
           isLockScreenDisabledForAssertion();
}

void HTLockScreenManager::finishUIUnlockFromSourceWithOptions(int source, const FNValue&)
{
    if (HTDeviceLockController::sharedController()->isBlocked()) {
        FNLog("Bailing out of _finishUIUnlockFromSource because the device is blocked.");
        return;
    }
    // The login window never goes for an unlock.
    if (!lockScreenViewController()->canBeDeactivatedForUIUnlockFromSource(source))
        return;
    auto controller = lockScreenViewController();
    if (!controller->canBeDeactivatedForUIUnlockFromSource(source))
        return;
    uiUnlocking_ = true;
    controller->prepareForUIUnlock();
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell && source != 15)
        shell->clearMenuButtonTimer();
    _setUILocked(false);
    KLSHIDServicesAmbientLightSensorEnableAutoBrightness(true);
    _sendUILockStateChangedNotification();
    if (shell)
        shell->updateRejectedInputSettings();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists()) {
        // An unlock on a dark screen (the passcode taken as the screen went) lights it here: the
        // lock screen takes its orientation events back first, or the application it unlocks to
        // comes back as it stood when the screen went dark, across a turn since.
        if (!backlight->screenIsOn())
            controller->updateOrientationForUndim();
        backlight->resetIdleTimerAndUndim(true);
    }
    HTEventObserverRegistry::sharedInstance()->postEventToInterestedObservers(HTSEventObserverEventUnlocked);
    controller->finishUIUnlockFromSource(source);
    // Each lock lets an application show its launch and data-plan alerts once more.
    if (auto applications = HTApplicationController::sharedInstanceIfExists()) {
        for (const auto& application : applications->allApplications()) {
            application->resetLaunchAlertForType(3);
            application->setHasShownDataPlanAlertSinceLock(false);
        }
    }
    const bool autoUnlockSource = source == 2 || source == 3;
    if ((source == 15 || !autoUnlockSource) && controller->allowAnimatedDismissalForLockScreenPlugin())
        controller->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
    else
        controller->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertDisableAnimating);
    // The floating video's interruption ends with the transition out of the lock screen.
    HTWorkspaceDeactivateAlert(controller);
    uiUnlocking_ = false;
    if (auto lockScreen = HTSafeCast<HTLockScreenViewController>(controller)) {
        lockScreen->cleanupAlertItemsForDeactivation();
        // What waited for the unlock (an application a request asked for) goes ahead now.
        lockScreen->_didUnlockUI();
    }
}

void HTLockScreenManager::handleExternalUIUnlock()
{
    _setUILocked(false);
    _sendUILockStateChangedNotification();
    // The alert items the lock screen showed go back to the shell as after any unlock: left there,
    // the one shown would keep fingerprint matching off with no lock screen up.
    if (auto controller = HTSafeCast<HTLockScreenViewController>(lockScreenViewControllerIfExists()))
        controller->cleanupAlertItemsForDeactivation();
}

// MARK: - Device state

void HTLockScreenManager::forceLockWithScreenOffMode(bool screenOffMode)
{
    lockUIFromSourceWithOptions(7, FNValue::dictionary({{HTUILockOptionsForceLockKey, true},
                                                        {HTUILockOptionsLockAutomaticallyKey, true},
                                                        {HTUILockOptionsUseScreenOffModeKey, screenOffMode}}));
}

void HTLockScreenManager::deviceLockedChanged()
{
    if (!uiLocked_ && allowUILockUnlock_ && HTDeviceLockController::sharedController()->isPasscodeLocked())
        forceLockWithScreenOffMode(false);
}

void HTLockScreenManager::deviceBlockedChanged()
{
    if (uiLocked_)
        lockScreenViewController()->noteDeviceBlockedStatusUpdated();
    else if (allowUILockUnlock_ && HTDeviceLockController::sharedController()->isBlocked())
        forceLockWithScreenOffMode(false);
}

// A reset or restore over the lock screen covers it with its progress; one that starts while
// unlocked locks first, in the dark, and lights the lock screen again.
void HTLockScreenManager::_resetOrRestoreStateChanged()
{
    if (uiLocked_) {
        lockScreenViewController()->noteResetRestoreStateUpdated();
        return;
    }
    auto sync = HTSyncController::sharedInstance();
    if (!sync->isRestoring() && !sync->isResetting())
        return;
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->setBacklightFactorSource(0, 0);
    forceLockWithScreenOffMode(true);
    unlockUIFromSourceWithOptions(16, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
}

// MARK: - Assertions

void HTLockScreenManager::addLockScreenDisableAssertion(const HTLockScreenDisableAssertion* assertion)
{
    FNLog("%s: Adding lock screen disable assertion %@", "-[HTLockScreenManager addLockScreenDisableAssertion:]",
          assertion->description());
    if (std::find(lockScreenDisableAssertions_.begin(), lockScreenDisableAssertions_.end(), assertion) ==
        lockScreenDisableAssertions_.end())
        lockScreenDisableAssertions_.push_back(assertion);
}

void HTLockScreenManager::removeLockScreenDisableAssertion(const HTLockScreenDisableAssertion* assertion)
{
    FNLog("%s: Removing lock screen disable assertion %@", "-[HTLockScreenManager removeLockScreenDisableAssertion:]",
          assertion->description());
    std::erase(lockScreenDisableAssertions_, assertion);
}

void HTLockScreenManager::_addDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion)
{
    if (!assertion)
        return;
    _removeDisableUnlockAssertion(assertion);
    disableUnlockAssertions_.push_back(assertion);
}

void HTLockScreenManager::_removeDisableUnlockAssertion(const HTDisableUnlockAssertion* assertion)
{
    std::erase(disableUnlockAssertions_, assertion);
}

std::vector<std::string> HTLockScreenManager::disableUnlockReasons() const
{
    std::vector<std::string> reasons;
    for (const HTDisableUnlockAssertion* assertion : disableUnlockAssertions_)
        reasons.push_back(assertion->reason());
    return reasons;
}

std::string HTLockScreenManager::disableUnlockReasonsDescription() const
{
    std::string joined;
    for (const std::string& reason : disableUnlockReasons())
        joined += (joined.empty() ? "" : ", ") + reason;
    return joined;
}

std::string HTLockScreenManager::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBool(uiLocked_, "UI Locked");
    builder->appendBool(allowDisablePasscodeLockAssertion_, "Allows DisablePasscodeLockAssertion");
    builder->appendBool(allowUILockUnlock_, "Allow Locking/Unlocking");
    builder->appendBoolIfYes(isInLostMode(), "inLostMode");
    return builder->build();
}
