#include "core/Hearth.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "audio/SoundServices.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "core/HTSetupManager.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTSoundPreferences.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUINotifications.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "telephony/HTInCallAlertManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceRequests.h"
#include "device/HTSyncController.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"

namespace {

constexpr const char* kUnlockFromSmartCover = "UnlockFromSmartCover";
constexpr const char* kLockFromSmartCover = "LockFromSmartCover";

bool uiLocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

void setBacklightOff(unsigned source)
{
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->setBacklightFactorSource(0, source);
}

} // namespace

// After a call

void Hearth::lockAfterCall()
{
    dontLockOnNextLockUp_ = false;
    auto inCall = HTInCallAlertManager::sharedInstance();
    const bool endedByLockButton = inCall->isEndingCallForLockButtonPress();
    HTWorkspaceClearLockInterrupted();
    inCall->setEndingCallForLockButtonPress(false);
    FNLog("%s locking after call", "lockAfterCall");
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (telephony && telephony->isInEmergencyCallbackMode())
        return;

    auto active = HTWorkspaceActiveAlert();
    const bool lockScreenActive = std::dynamic_pointer_cast<HTLockScreenViewController>(active) != nullptr;
    const auto inCallAlert = inCall->inCallAlert();
    const bool inCallAlertActive = inCallAlert && inCallAlert == active;
    const bool callRemains = HTConferenceManager::sharedInstance()->activeVistelCallExists() || (telephony && telephony->callCount() != 0);
    const bool locked = uiLocked();

    if (lockScreenActive && locked) {
        if (endedByLockButton)
            setBacklightOff(0);
        return;
    }
    const bool anotherCallContinues = inCallAlertActive && callRemains && !lockScreenActive;
    const FNValue options = FNValue::dictionary({
        {HTUILockOptionsAfterCallKey, true},
        {HTUILockOptionsAnimateLockScreenActivationKey, anotherCallContinues},
        {HTUILockOptionsAnimateLockScreenActivationShouldDimKey, anotherCallContinues && endedByLockButton},
        {HTUILockOptionsLockAutomaticallyKey, true},
        {HTUILockOptionsUseScreenOffModeKey, endedByLockButton},
        {HTUILockOptionsForceLockKey, true},
    });
    auto lockStep = [options] {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(7, options);
        if (!HTSetupManager::sharedInstance()->isInSetupMode())
            return;
        auto registry = HTApplicationController::sharedInstanceIfExists();
        auto setup = registry ? registry->setupApplication() : nullptr;
        if (!setup)
            return;
        setup->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingLaunchForegroundUnderLockScreen);
        auto workspace = HTMainWorkspace::sharedInstance();
        auto request = workspace->createRequestForApplicationActivationOptions(
            HTWorkspaceApplication::entityForApplication(setup), 1);
        request->setEventLabel("ActivateSteward");
        workspace->executeTransitionRequest(request);
    };

    auto backlight = HTBacklightController::sharedInstanceIfExists();
    auto fade = HTScreenFadeAnimationController::sharedInstance();
    const bool screenOff = !backlight || !backlight->screenIsOn();
    if (!endedByLockButton || anotherCallContinues || screenOff || fade->isFadeOutAnimationInProgress()) {
        lockStep();
        return;
    }
    fade->fadeOutWithCompletion([lockStep] {
        if (!HTScreenFadeAnimationController::sharedInstance()->isFadeInAnimationInProgress())
            lockStep();
    });
}

void Hearth::resetIdleTimerAndUndim()
{
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
}

void Hearth::noteBacklightControllerUndimming()
{
    if (!lockButtonDown_)
        dontLockOnNextLockUp_ = false;
}

// Proximity

void Hearth::_proximityChanged(const std::shared_ptr<FNNotification>& notification)
{
    const bool near = notification && notification->userInfo()[kHTNotificationKeyState].boolValue();
    FNLog("Object is within proximity notification: %s", near ? "TRUE" : "FALSE");
    HTNoteProximityChangedForRejectedInput(near);
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (!backlight)
        return;
    if (near)
        backlight->setBacklightFactorToZeroForProx();
    else
        backlight->restoreBacklightFactorForProx();
}

void Hearth::_launchObserveProximity()
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, HTProximityDidChangeNotification, nullptr,
                                                              nullptr, [weakSelf](const auto& notification) {
                                                                  if (auto self = weakSelf.lock())
                                                                      self->_proximityChanged(notification);
                                                              });
}

// The smart cover and the latched case

bool Hearth::allowCaseLatchLockAndUnlock() const
{
    return HTDefaults::localDefaults()->securityDefaults()->allowLockAndUnlockWithCase();
}

void Hearth::_smartCoverDidOpen()
{
    smartCoverClosed_ = false;
    _keyboardOrCaseLatchWantsToAttemptUnlock(3);
}

void Hearth::_smartCoverDidClose()
{
    smartCoverClosed_ = true;
    _caseLatchWantsToAttemptLock();
}

void Hearth::_keyboardOrCaseLatchWantsToAttemptUnlock(int source)
{
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    _enqueueWorkspaceEventWithNameIfSatisfiesConditionCancelingEventsWithNames(
        [source] {
            if (uiLocked())
                HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(
                    source, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
        },
        kUnlockFromSmartCover,
        [weakSelf] {
            auto self = weakSelf.lock();
            return self && self->allowCaseLatchLockAndUnlock();
        },
        {kLockFromSmartCover});
}

void Hearth::_caseLatchWantsToAttemptLock()
{
    noteCaseHardwarePresent();
    if (!allowCaseLatchLockAndUnlock())
        return;
    if (HTDefaults::localDefaults()->securityDefaults()->dontLockEver() || HTSyncController::sharedInstance()->isInUse() ||
        poweringDown_) {
        FNLog("Can't lock in response to case latch event due to demo defaults, syncing, resetting, or powering down");
        return;
    }
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    queue->cancelEventsWithName(kUnlockFromSmartCover);
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(kLockFromSmartCover, [weakSelf] {
        auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason(kLockFromSmartCover);
        if (HTSoundPreferences::playLockSound() && !uiLocked())
            SoundServicesPlaySystemSound(1100);
        if (auto self = weakSelf.lock(); self && self->isPowerDownAlertFrontmost())
            self->dismissPowerDownAlertWithCompletionHandler(nullptr);
        setBacklightOff(4);
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(3, FNValue());
        lock->relinquish();
    }));
}

void Hearth::noteCaseHardwarePresent()
{
    auto hardware = HTDefaults::localDefaults()->hardwareDefaults();
    if (hardware->hasSeenACaseLatchCoverOnce())
        return;
    hardware->setHasSeenACaseLatchCoverOnce(true);
    FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.HasSeenACaseLatchCoverNotification");
}

void Hearth::_enqueueWorkspaceEventWithNameIfSatisfiesConditionCancelingEventsWithNames(
    std::function<void()> block, const std::string& name, const std::function<bool()>& condition,
    const std::vector<std::string>& cancelNames)
{
    if (!condition())
        return;
    auto event = SHWorkspaceEvent::eventWithNameHandler(name, [block = std::move(block)] {
        // Events the block queues wait until it has finished.
        auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("QueueWorkspaceEvent");
        block();
        lock->relinquish();
    });
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    for (const std::string& cancelled : cancelNames)
        queue->cancelEventsWithName(cancelled);
    queue->executeOrAppendEvent(event);
}

// Rejected input

void Hearth::updateRejectedInputSettingsTriggeredByRouteChangeToReceiverNotification(bool triggered)
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    const bool inCall = telephony && telephony->incomingCallExists() && !telephony->inCall() &&
                        (triggered || !HTIsRingtoneCategoryActive());
    updateRejectedInputSettingsForInCallStateIsOutgoing(inCall, false);
}

void Hearth::_updateRejectedInputSettingsForInCallStateIsOutgoingTriggeredbyRouteWillChangeToReceiverNotification(
    bool inCall, bool outgoing, bool triggered)
{
    HTUpdateRejectedInputSettingsForInCallState(inCall, outgoing, triggered);
}
