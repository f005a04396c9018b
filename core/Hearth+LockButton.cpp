#include "core/Hearth.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "audio/SoundServices.h"
#include "bulletins/HTBannerController.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "device/HTScreenshotManager.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTMediaController.h"
#include "device/HTOrientationLockManager.h"
#include "device/HTPowerNotifications.h"
#include "device/HTSoundPreferences.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "telephony/HTInCallAlertManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "device/HTSyncController.h"

namespace {

constexpr double kLockButtonHoldDuration = 2.5;
constexpr double kPowerDownDelay = 4.0;
constexpr SystemSoundID kLockSound = 1100;
constexpr int kDeviceLockButtonSource = 1;
constexpr char kLockOrientationForScreenFadeOut[] = "HTLockOrientationForScreenFadeOut";

bool lockButtonUILocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

bool lockButtonNeverLocks()
{
    return HTDefaults::localDefaults()->securityDefaults()->dontLockEver();
}

void lockButtonSetBacklightOff()
{
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->setBacklightFactorSource(0, 0);
}

void sendLockButtonEventTo(const std::shared_ptr<HSEvent>& event, const HTApplication& application)
{
    KLSHIDEventSendToApplicationWithBundleIDAndPid(event, application.bundleIdentifier(), application.pid());
}

} // namespace

bool Hearth::relaunchingForSetupLanguageChange() const
{
    return HTWorkspaceIsRelaunching() && HTDefaults::localDefaults()->bootDefaults()->restartForLanguageSetup();
}

void Hearth::_setLockButtonTimer(const std::shared_ptr<FNTimer>& timer)
{
    if (timer == lockButtonTimer_)
        return;
    if (lockButtonTimer_)
        lockButtonTimer_->invalidate();
    lockButtonTimer_ = timer;
}

void Hearth::_lockButtonDownFromSource(const std::shared_ptr<HSEvent>& event, int source)
{
    FNQueue::global()->async([] { HTMediaController::sendResetPlaybackTimeoutCommand(); });
    const bool proximity = HTProximityDetected();
    if (source == kDeviceLockButtonSource && proximity) {
        auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
        if (telephony && telephony->inCall() && _shouldHandleVolumeAndPowerButtonPriorities()) {
            FNLog("%s eating lock up because object in proximity", "_lockButtonDown:fromSource:");
            ignoringCurrentLockButtonPress_ = true;
            return;
        }
    }
    if (proximity) {
        KLSHIDServicesResetProximityCalibration();
        HTSetRejectedInputUpdatesHeldWhileInProximity(false);
    }
    if (source == kDeviceLockButtonSource)
        lockButtonDown_ = true;
    if (relaunchingForSetupLanguageChange() || setupPreparingForLanguageReset_ || HTWorkspaceIsRelaunchingToTargetURL())
        return;
    if (poweringDown_ || isPowerDownAlertFrontmost())
        return;

    screenshotWasTaken_ = false;
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    _setLockButtonTimer(FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kLockButtonHoldDuration, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->lockButtonWasHeld();
    }));
    screenWasDimOnLockDown_ = _isDim();

    auto alert = HTWorkspaceActiveAlert();
    if (alert)
        dontLockOnNextLockUp_ = alert->handleLockButtonPressed();
    if (alert && dontLockOnNextLockUp_) {
        FNLog("%s eating lock up because an alert is handling this lock button press", "_lockButtonDown:fromSource:");
        auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert);
        if (remote && remote->matchesInCallUIService() && remote->dismissalAnimationStyle() == 2) {
            remote->setLockUIAndDismissActions([] { HTInCallAlertManager::sharedInstance()->maybeLockUIAfterCallEnded(); });
            HTInCallAlertManager::sharedInstance()->setEndingCallForLockButtonPress(true);
        }
        return;
    }

    if (source == kDeviceLockButtonSource && !appsRegisteredForLockButtonEvents_.empty()) {
        auto registered = std::dynamic_pointer_cast<HTApplication>(appsRegisteredForLockButtonEvents_.front());
        if (registered && registered == HTWorkspaceFrontmostApplication()) {
            sendLockButtonEventTo(event, *registered);
            _setLockButtonTimer(nullptr);
            lastLockButtonEventRecipient_ = registered;
            return;
        }
    }

    if (lockButtonNeverLocks())
        return;
    if (screenWasDimOnLockDown_) {
        if (caseIsEnabledAndLatched()) {
            FNLog("%s case is enabled and latched; ignoring lock button click", "_lockButtonDown:fromSource:");
        } else {
            lockButtonSetBacklightOff();
            auto lockScreen = HTLockScreenManager::sharedInstance();
            if (lockScreen->isUILocked()) {
                const bool fadeIn = _isDim() || HTScreenFadeAnimationController::sharedInstance()->isFadeOutAnimationInProgress();
                lockScreen->unlockUIFromSourceWithOptions(kDeviceLockButtonSource,
                                                          FNValue::dictionary({{"HTUIUnlockOptionsTurnOnScreenFirstKey", true},
                                                                               {"HTUIUnlockOptionsStartFadeInAnimation", fadeIn}}));
            } else {
                lockScreen->lockUIFromSourceWithOptions(source, FNValue());
            }
            dontLockOnNextLockUp_ = true;
        }
    }
    if (HTSoundPreferences::playLockSound() && !lockButtonUILocked())
        SoundServicesSetProperty(kSoundServicesPropertyPreheat, kLockSound, 1);
}

void Hearth::_lockButtonUpFromSource(const std::shared_ptr<HSEvent>& event, int source)
{
    FNLog("%s", "_lockButtonUp:fromSource:");
    if (ignoringCurrentLockButtonPress_) {
        FNLog("Eating lock up event because lock down event was eaten");
        ignoringCurrentLockButtonPress_ = false;
        return;
    }
    if (source == kDeviceLockButtonSource)
        lockButtonDown_ = false;
    if (relaunchingForSetupLanguageChange() || setupPreparingForLanguageReset_ || HTWorkspaceIsRelaunchingToTargetURL()) {
        _clearPreheatedLockAudio();
        return;
    }
    if (source == kDeviceLockButtonSource && lastLockButtonEventRecipient_) {
        sendLockButtonEventTo(event, *std::exchange(lastLockButtonEventRecipient_, nullptr));
        return;
    }
    HTAlertItemsController::sharedInstance()->noteVolumeOrLockPressedOverLockedAlerts();
    FNNotificationCenter::defaultCenter()->postNotificationName("HTLockButtonPressedNotification");
    if (HTSyncController::sharedInstance()->isInUse())
        _setLockButtonTimer(nullptr);
    if (poweringDown_ || isPowerDownAlertFrontmost()) {
        _setLockButtonTimer(nullptr);
        _clearPreheatedLockAudio();
        FNLog("%s ER powerdown", "_lockButtonUp:fromSource:");
        return;
    }
    auto lockScreenController = HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists();
    const bool screenOff = lockScreenController && lockScreenController->isInScreenOffMode();
    if (!screenshotWasTaken_ && menuButtonTimer_ && !screenOff) {
        _setLockButtonTimer(nullptr);
        _setMenuButtonTimer(nullptr);
        screenshotManager_->saveScreenshots();
        screenshotWasTaken_ = true;
        _clearPreheatedLockAudio();
        FNLog("%s ER screenshot1", "_lockButtonUp:fromSource:");
        return;
    }
    _setLockButtonTimer(nullptr);
    if (screenshotWasTaken_) {
        clearMenuButtonTimer();
        screenshotWasTaken_ = false;
        _clearPreheatedLockAudio();
        FNLog("%s ER screenshot2", "_lockButtonUp:fromSource:");
        return;
    }
    if (lockButtonNeverLocks() || dontLockOnNextLockUp_) {
        FNLog("Eating lock up event");
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->resetIdleTimerAndUndim(true);
    } else {
        clearMenuButtonTimer();
        if (caseIsEnabledAndLatched()) {
            FNLog("%s case is enabled and latched; ignoring lock button click", "_lockButtonUp:fromSource:");
        } else {
            auto lockScreen = HTLockScreenManager::sharedInstance();
            const bool lockAtOnce = lockScreen->shouldLockUIAfterEndingCall();
            if (HTSoundPreferences::playLockSound() && !lockScreen->isUILocked() && !didPlayLockSound_) {
                SoundServicesPlaySystemSound(kLockSound);
                didPlayLockSound_ = true;
            }
            if (auto banners = HTBannerController::sharedInstanceIfExists())
                banners->dismissBannerWithAnimationReasonForceEvenIfBusy(true, 2, true);
            if (lockAtOnce) {
                lockScreen->lockUIFromSourceWithOptions(source, FNValue());
            } else {
                HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, kLockOrientationForScreenFadeOut);
                std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
                HTScreenFadeAnimationController::sharedInstance()->fadeOutWithCompletion([weakSelf, source] {
                    auto self = weakSelf.lock();
                    if (!self)
                        return;
                    if (!HTBacklightController::deviceSupportsBacklightRamping())
                        lockButtonSetBacklightOff();
                    if (!HTScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress()) {
                        auto manager = HTLockScreenManager::sharedInstance();
                        manager->lockScreenViewController()->setInScreenOffMode(true);
                        manager->lockUIFromSourceWithOptions(source, FNValue());
                    }
                    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, kLockOrientationForScreenFadeOut);
                    self->didPlayLockSound_ = false;
                });
            }
        }
    }
    dontLockOnNextLockUp_ = false;
    clearMenuButtonTimer();
    _clearPreheatedLockAudio();
}

void Hearth::lockButtonWasHeld()
{
    if (HTWorkspaceIsSystemGoingToSleep() || HTSyncController::sharedInstance()->isInUse())
        return;
    dontLockOnNextLockUp_ = true;
    _setLockButtonTimer(nullptr);
    if (!menuButtonTimer_) {
        powerDownController_ = std::make_shared<HTPowerDownController>();
        powerDownController_->setDelegate(std::static_pointer_cast<Hearth>(shared_from_this()));
        powerDownController_->orderFront();
    }
    clearMenuButtonTimer();
}

void Hearth::extendButtonTimersForWake()
{
    if (menuButtonTimer_ && menuButtonTimer_->isValid())
        _menuButtonDown(nullptr);
    if (lockButtonTimer_ && lockButtonTimer_->isValid())
        _lockButtonDownFromSource(nullptr, 7);
}

bool Hearth::isPowerDownAlertFrontmost() const
{
    return bool(std::dynamic_pointer_cast<HTPowerDownController>(HTWorkspaceActiveAlert()));
}

void Hearth::dismissPowerDownAlertWithCompletionHandler(std::function<void()> completion)
{
    if (auto controller = std::exchange(powerDownController_, nullptr))
        controller->orderOutWithCompletion(nullptr);
    poweringDown_ = false;
    if (completion)
        completion();
}

void Hearth::powerDownRequested(const std::shared_ptr<HTPowerDownController>&)
{
    powerDown();
}

void Hearth::powerDownCanceled(const std::shared_ptr<HTPowerDownController>& controller)
{
    if (controller == powerDownController_)
        dismissPowerDownAlertWithCompletionHandler(nullptr);
}

void Hearth::powerDown()
{
    if (poweringDown_)
        return;
    poweringDown_ = true;
    beginIgnoringInteractionEvents();
    if (!isHearthStatusBarHidden())
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 8u, "powerDown");
    HTAlertItemsController::sharedInstance()->noteSystemShuttingDown();
    HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, "HTShutDown");
    FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.deviceWillShutDown");
    HTWorkspaceTerminateAllApplications(6, false, "power down");
    HTWorkspaceShutDownWhenFinishedTerminating(true);
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    powerDownTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kPowerDownDelay, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_powerDownNow();
    });
}

void Hearth::reboot(bool dark)
{
    beginIgnoringInteractionEvents();
    hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, 8u, "reboot:");
    HTWorkspaceTerminateAllApplications(6, false, "reboot");
    HTWorkspaceShutDownWhenFinishedTerminating(false);
    HTWorkspaceRebootWhenFinishedTerminating(true, dark);
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    powerDownTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kPowerDownDelay, false, [weakSelf, dark](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_rebootNow(dark);
    });
}

void Hearth::_powerDownNow()
{
    HTWorkspaceShutDownNow();
}

void Hearth::_rebootNow(bool dark)
{
    HTWorkspaceRestart(dark);
}

void Hearth::_clearPreheatedLockAudio()
{
    SoundServicesSetProperty(kSoundServicesPropertyPreheat, kLockSound, 0);
}
