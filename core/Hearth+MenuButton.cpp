#include "core/Hearth.h"

#include "aggregation/AGClient.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTUIPluginManager.h"
#include "assistant/HTVoiceControlController.h"

#include "bulletins/HTBannerController.h"
#include "car/HTAurigaScreenManager.h"
#include "device/HTPowerNotifications.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "controlcenter/HTControlCenterController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "core/HTSetupManager.h"
#include "core/HTUIController.h"
#include "device/HTScreenshotManager.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "gestures/HTReachabilityManager.h"
#include "gestures/HTSystemGestureManager.h"
#include "hidevents/HSEvent.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTHomeButtonSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "switcher/HTCommandTabController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "layout/HTSceneLayoutViewController.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "device/HTSyncController.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWAccessibility.h"

namespace {

bool telephonyInCall()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->inCall();
}

// A call while the phone is in emergency callback mode keeps the home button to itself.
bool inEmergencyCallbackCall()
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    return telephony && telephony->isInEmergencyCallbackMode() && telephony->inCall();
}

} // namespace

namespace {

constexpr const char* kHandleMenuButtonEventName = "HandleMenuButton";
constexpr double kDefaultSinglePressDelay = 0.3;

bool systemGestureRunning()
{
    return HTSystemGestureManager::mainDisplayManager()->isAnyGestureRunning();
}

bool isUILocked()
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    return lockScreen && lockScreen->isUILocked();
}

bool isBlocked()
{
    return HTDeviceLockController::sharedController()->isBlocked();
}

bool isInSetupMode()
{
    return HTSetupManager::sharedInstance()->isInSetupMode();
}

// A down or up is ignored while the home button is disabled or the shell is about to relaunch.
bool ignoresMenuButton(const Hearth& hearth, bool consultDemoLock)
{
    (void)consultDemoLock; // No store demonstration locks the applications yet.
    const bool ignore = HTDefaults::localDefaults()->hardwareDefaults()->disableHomeButton() ||
                        hearth.relaunchingForSetupLanguageChange() || hearth.setupPreparingForLanguageReset() ||
                        HTWorkspaceIsRelaunchingToTargetURL();
    if (ignore)
        FNLog("Ignoring menu button events");
    return ignore;
}

std::shared_ptr<HTHomeButtonSettings> homeButtonSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->homeButtonSettings();
}

// A press that lights a dim or dark screen fades the lock screen in, which also keeps the press
// from toggling the media controls.
FNValue unlockOptions()
{
    const bool fadeIn = HTGetRequestedBacklightFactor() < 1.0f ||
                        HTScreenFadeAnimationController::sharedInstance()->isFadeOutAnimationInProgress();
    return FNValue::dictionary({{"HTUIUnlockOptionsTurnOnScreenFirstKey", true}, {"HTUIUnlockOptionsStartFadeInAnimation", fadeIn}});
}

} // namespace

bool Hearth::_isDim() const
{
    return HTGetRequestedBacklightFactor() < 1.0f;
}

void Hearth::performWhenMenuButtonIsUpUsingBlock(std::function<void()> block)
{
    if (!menuButtonDown_)
        block();
    else
        menuButtonUpBlocks_.push_back(std::move(block));
}

void Hearth::performAfterMenuButtonUpIsHandledUsingBlock(std::function<void()> block)
{
    if (menuButtonClickCount_ == 0)
        block();
    else
        menuButtonUpHandledBlocks_.push_back(std::move(block));
}

void Hearth::_menuButtonDown(const std::shared_ptr<HSEvent>& event)
{
    if (ignoresMenuButton(*this, true))
        return;
    menuButtonDown_ = true;
    menuButtonDownEventTimeStamp_ = HSEventGetTimeStamp(event);
    menuButtonHoldStartTime_ = 0;
    menuButtonHoldAbsoluteStartTime_ = 0;
    HTReachabilityManager::sharedInstance()->cancelPendingReachabilityRequests();
    HTLockScreenManager::sharedInstance()->noteMenuButtonDown();
    if (inEmergencyCallbackCall())
        return;
    if (isInSetupMode() && telephonyInCall())
        return;
    screenWasDimOnMenuDown_ = _isDim();
    if (systemGestureRunning())
        return;
    screenshotWasTaken_ = false;
    const bool lit = !screenWasDimOnMenuDown_ || (isUILocked() && !HTProximityDetected()) || PWAccessibilityIsReadaloudRunning();
    if (lit) {
        if (isUILocked())
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(5, unlockOptions());
        auto plugins = HTUIPluginManager::sharedInstance();
        const bool pluginTookDown = plugins->handleButtonDownEventFromSource(1);
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        performWhenMenuButtonIsUpUsingBlock([weakSelf, plugins] {
            if (plugins->handleButtonUpEventFromSource(1))
                if (auto self = weakSelf.lock())
                    self->_setMenuButtonTimer(nullptr);
        });
        if (pluginTookDown)
            return;
        if (menuButtonClickCount_ == 1 && homeButtonSettings()->doubleTapOnMenuDown()) {
            handleMenuDoubleTap();
            return;
        }
    }
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    _setMenuButtonTimer(FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(_menuHoldTime(), false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_menuButtonWasHeld();
    }));
    menuButtonHoldStartTime_ = FNClock::current().uptime();
    menuButtonHoldAbsoluteStartTime_ = FNClock::current().now().timeIntervalSinceReferenceDate;
}

void Hearth::_menuButtonUp(const std::shared_ptr<HSEvent>& event)
{
    if (ignoresMenuButton(*this, false))
        return;
    menuButtonDown_ = false;
    HTLockScreenManager::sharedInstance()->noteMenuButtonUp();
    FNNotificationCenter::defaultCenter()->postNotificationName("HTMenuButtonPressedNotification");
    AGClientAddValueForScalarKey("com.varnel.homebutton.pushes", 1);
    if (FNClock::current().now().timeIntervalSinceReferenceDate > menuButtonHoldAbsoluteStartTime_ + 0.5)
        _logMenuButtonHoldTime();
    auto upBlocks = std::move(menuButtonUpBlocks_);
    menuButtonUpBlocks_.clear();
    for (const auto& block : upBlocks)
        block();
    if (inEmergencyCallbackCall())
        return;
    if (isInSetupMode() && telephonyInCall())
        return;
    if (systemGestureRunning())
        return;
    // A voice-control alert made for this press but not shown yet goes with the release.
    if (auto voiceControl = HTVoiceControlAlert::pendingOrActiveAlert())
        voiceControl->cancelIfNotActivated();
    if (HTSyncController::sharedInstance()->isInUse())
        clearMenuButtonTimer();
    auto lockScreenController = HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists();
    if (!screenshotWasTaken_ && lockButtonTimer_ && !(lockScreenController && lockScreenController->isInScreenOffMode())) {
        _setLockButtonTimer(nullptr);
        _setMenuButtonTimer(nullptr);
        screenshotManager_->saveScreenshots();
        screenshotWasTaken_ = true;
        return;
    }
    if (screenshotWasTaken_) {
        clearMenuButtonTimer();
        _setLockButtonTimer(nullptr);
        screenshotWasTaken_ = false;
        return;
    }
    if (HTWorkspaceIsShowingHomeScreen() && !HTAlertItemsController::sharedInstance()->hasVisibleAlert()) {
        if (auto icons = HTIconController::sharedInstance(); icons && icons->isEditing()) {
            icons->setIsEditing(false);
            _setMenuButtonTimer(nullptr);
            return;
        }
    }
    const bool lit = (!screenWasDimOnMenuDown_ && !_isDim()) || (isUILocked() && !HTProximityDetected()) ||
                     PWAccessibilityIsReadaloudRunning();
    if (!menuButtonTimer_)
        return;
    _setMenuButtonTimer(nullptr);
    if (!lit) {
        FNLog("Ignoring menu button up event");
        return;
    }
    if (menuButtonClickCount_ == 1) {
        menuButtonClickCount_ = 0;
        cancelMenuButtonRequests();
        handleMenuDoubleTap();
        return;
    }
    if (!isMenuDoubleTapAllowed()) {
        _handleMenuButtonEvent();
        return;
    }
    menuButtonClickCount_ = 1;
    double delay = kDefaultSinglePressDelay;
    const auto settings = homeButtonSettings();
    if (settings->useDynamicTapTiming() && menuButtonDownEventTimeStamp_ != 0) {
        const double tapDuration =
            HSMachTimeToSeconds(HSEventGetTimeStamp(event)) - HSMachTimeToSeconds(menuButtonDownEventTimeStamp_);
        if (auto fitted = settings->tapDelayForPressDuration(tapDuration); fitted && *fitted >= 0)
            delay = *fitted;
    }
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    pendingMenuButtonEvent_ = FNTimer::timerWithTimeIntervalRepeatsBlock(delay, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_handleMenuButtonEvent();
    });
    FNRunLoop::main()->addTimerForMode(pendingMenuButtonEvent_, kFNRunLoopCommonModes);
}

void Hearth::_handleMenuButtonEvent()
{
    if (pendingMenuButtonEvent_) {
        pendingMenuButtonEvent_->invalidate();
        pendingMenuButtonEvent_ = nullptr;
    }
    if (systemGestureRunning()) {
        clearMenuButtonTimer();
        return;
    }
    if (menuButtonTimer_)
        return;
    menuButtonClickCount_ = 0;
    auto takePress = [this] {
        if (auto banners = HTBannerController::sharedInstanceIfExists(); banners && banners->isShowingModalBanner()) {
            banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, 1, true);
            return true;
        }
        if (auto commandTab = HTCommandTabController::sharedInstance(); commandTab->isVisible()) {
            commandTab->dismiss();
            return true;
        }
        // A press in front of the assistant puts it away, unless its plug-in takes the press.
        if (HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen)) {
            if (!HTUIPluginManager::sharedInstance()->handleButtonTapFromSource(1))
                HTAssistantController::sharedInstance()->dismissAssistantViewIfNecessary(HTAssistantViewTypeMainScreen);
            return true;
        }
        if (auto centre = HTNotificationCenterController::sharedInstanceIfExists(); centre && centre->handleMenuButtonTap())
            return true;
        if (auto centre = HTControlCenterController::sharedInstanceIfExists(); centre && centre->handleMenuButtonTap())
            return true;
        if (HTUIPluginManager::sharedInstance()->handleButtonTapFromSource(1))
            return true;
        if (auto icons = HTIconController::sharedInstance(); icons && icons->dismissLumenIfNecessary())
            return true;
        if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
            if (auto layout = manager->layoutController(); layout && layout->handleMenuButtonPress())
                return true;
        if (isUILocked()) {
            if (auto alert = HTWorkspaceActiveAlert())
                alert->handleMenuButtonTap();
            return true;
        }
        if (HTUIController::sharedInstance()->clickedMenuButton())
            return true;
        // Offered again to every taker when the workspace can act. A press declined again by that
        // very offer (an alert that took it and is still animating away) ends there: offering it
        // once more would run at once and never stop.
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        auto queue = SHWorkspaceEventQueue::sharedInstance();
        if (auto running = queue->executingEvent();
            running && running->name() == kHandleMenuButtonEventName && !queue->isLocked())
            return false;
        queue->cancelEventsWithName(kHandleMenuButtonEventName);
        queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(kHandleMenuButtonEventName, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_handleMenuButtonEvent();
        }));
        return false;
    };
    takePress();
    auto handledBlocks = std::move(menuButtonUpHandledBlocks_);
    menuButtonUpHandledBlocks_.clear();
    for (const auto& block : handledBlocks)
        block();
}

void Hearth::handleMenuDoubleTap()
{
    clearMenuButtonTimer();
    if (isBlocked() || systemGestureRunning() || isInSetupMode())
        return;
    bool taken = false;
    auto alert = HTWorkspaceActiveAlert();
    if (isUILocked()) {
        taken = HTLockScreenManager::sharedInstance()->lockScreenViewController()->handleMenuButtonDoubleTap();
    } else if (alert && !HTUIController::sharedInstance()->isAppSwitcherShowing() &&
               !(alert->isRemote() && alert->dismissalAnimationStyle() == 2)) {
        taken = true;
    } else {
        taken = HTUIController::sharedInstance()->handleMenuDoubleTap();
    }
    if (taken)
        AGClientAddValueForScalarKey("com.varnel.homebutton.doubleTaps", 1);
    else
        _handleMenuButtonEvent();
}

bool Hearth::isMenuDoubleTapAllowed() const
{
    if (HTSyncController::sharedInstance()->isInUse() || isBlocked() || HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress())
        return false;
    // Over a locked application only a second click that something in front of it can take is
    // waited for.
    if (HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked() && HTWorkspaceHasForegroundApplicationScenes()) {
        const auto obscured = HTWorkspaceObscuredForegroundApplications();
        return obscured && !obscured->empty();
    }
    return true;
}

double Hearth::_menuHoldTime() const
{
    if (isPowerDownAlertFrontmost())
        return 5.0;
    if (isUILocked()) {
        auto lockScreen = HTSafeCast<HTLockScreenViewController>(HTLockScreenManager::sharedInstance()->lockScreenViewController());
        if (lockScreen && lockScreen->isLockScreenPluginViewVisible())
            if (auto plugin = lockScreen->activeLockScreenPluginController(); plugin && plugin->wantsMenuButtonHeldEvent())
                return 2.0;
    }
    if (menuButtonClickCount_ == 1)
        return 1.0;
    double interval = 0;
    if (HTUIPluginManager::sharedInstance()->wantsActivationEventEventSourceInterval(1, 1, &interval) && interval > 0)
        return interval;
    return 2.0;
}

void Hearth::_menuButtonWasHeld()
{
    const bool sleeping = HTWorkspaceIsSystemGoingToSleep();
    const bool waking = HTWorkspaceIsSystemPoweringOn();
    FNLog("Menu button held: sleeping %d started wake %d blocked %d lockButtonTimer %@ steward mode %d", sleeping ? 1 : 0,
          waking ? 1 : 0, isBlocked() ? 1 : 0, lockButtonTimer_ ? "<timer>" : "(null)", isInSetupMode() ? 1 : 0);
    if ((sleeping && !waking) || isBlocked() || isInSetupMode() || lockButtonTimer_ || HTSyncController::sharedInstance()->isInUse())
        return;
    if (menuButtonClickCount_ != 0) {
        clearMenuButtonTimer();
        return;
    }
    if (isPowerDownAlertFrontmost() && !HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked()) {
        dismissPowerDownAlertWithCompletionHandler(
            [] { HTWorkspaceTerminateAllApplications(5, true, "power down shortcut"); });
        clearMenuButtonTimer();
        return;
    }
    if (isUILocked() && HTLockScreenManager::sharedInstance()->lockScreenViewController()->handleMenuButtonHeld()) {
        clearMenuButtonTimer();
        return;
    }
    auto plugins = HTUIPluginManager::sharedInstance();
    auto car = HTAurigaScreenManager::sharedInstanceIfExists();
    bool counted = car && car->isAurigaActive() && plugins->handleActivationEventEventSourceWithContext(7, 1, FNValue());
    if (!counted) {
        counted = plugins->handleActivationEventEventSourceWithContext(1, 1, FNValue());
        if (counted)
            HTCommandTabController::sharedInstance()->dismiss();
        else if (HTVoiceControlController::sharedInstance()->handleHomeButtonHeld())
            HTCommandTabController::sharedInstance()->dismiss();
    }
    if (counted) {
        AGClientAddValueForScalarKey("com.varnel.homebutton.holds", 1);
        _logMenuButtonHoldTime();
    }
    clearMenuButtonTimer();
}

void Hearth::_setMenuButtonTimer(const std::shared_ptr<FNTimer>& timer)
{
    if (timer == menuButtonTimer_)
        return;
    if (menuButtonTimer_)
        menuButtonTimer_->invalidate();
    menuButtonTimer_ = timer;
    // The assistant warms up before the hold threshold is reached.
    auto plugins = HTUIPluginManager::sharedInstance();
    auto voiceControl = HTVoiceControlController::sharedInstance();
    if (!timer || isPowerDownAlertFrontmost()) {
        FNLog("Cancelling pending activation event");
        plugins->cancelPendingActivationEvent(1);
        voiceControl->preheatForMenuButtonWithFireDate(std::nullopt);
        return;
    }
    const double interval = timer->fireDate() - FNClock::current().uptime();
    FNLog("Sending prepare for activation event with interval %f", interval);
    plugins->prepareForActivationEventEventSourceAfterInterval(1, 1, interval);
    voiceControl->preheatForMenuButtonWithFireDate(timer->fireDate());
}

void Hearth::clearMenuButtonTimer()
{
    menuButtonClickCount_ = 0;
    _setMenuButtonTimer(nullptr);
    cancelMenuButtonRequests();
}

void Hearth::cancelMenuButtonRequests()
{
    if (auto queue = SHWorkspaceEventQueue::sharedInstance())
        queue->cancelEventsWithName(kHandleMenuButtonEventName);
    if (pendingMenuButtonEvent_) {
        pendingMenuButtonEvent_->invalidate();
        pendingMenuButtonEvent_ = nullptr;
    }
}

void Hearth::_logMenuButtonHoldTime()
{
    if (menuButtonHoldStartTime_ != 0)
        AGClientSetValueForDistributionKey(FNClock::current().uptime() - menuButtonHoldStartTime_,
                                           "com.varnel.homebutton.holdDuration");
    menuButtonHoldStartTime_ = 0;
    menuButtonHoldAbsoluteStartTime_ = 0;
}
