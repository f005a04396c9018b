#include "core/Hearth.h"

#include "assistant/HTVoiceControlController.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "applications/HTApplication.h"
#include "audio/SoundServices.h"
#include "core/HTSetupManager.h"
#include "core/HTUIController.h"
#include "core/HTVolumePressBandits.h"
#include "device/HTBacklightController.h"
#include "device/HTMediaController.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimer.h"
#include "graphicsevents/GRKeyEvent.h"
#include "hidevents/HSEvent.h"
#include "keelson/KLSHIDServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "telephony/HTConferenceManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"

namespace {

constexpr int kVolumeUpUsage = 0xE9;
constexpr double kHeadsetClickBurstTimeout = 0.3;
constexpr double kHeadsetLongPress = 0.75;
constexpr double kMediaSeekDelay = 0.6;
constexpr SystemSoundID kCallActionConfirmedSound = 1257;
constexpr SystemSoundID kHeldCallActionSound = 1258;

struct VolumeKey {
    int usage;
    bool down;
};

VolumeKey readVolumeKey(const std::shared_ptr<HSEvent>& event)
{
    return {static_cast<int>(HSEventGetIntegerValue(event, kHSEventFieldKeyboardUsage)),
            HSEventGetIntegerValue(event, kHSEventFieldKeyboardDown) != 0};
}

void sendVolumeEventTo(const std::shared_ptr<HSEvent>& event, const HTApplication& application)
{
    KLSHIDEventSendToApplicationWithBundleIDAndPid(event, application.bundleIdentifier(), application.pid());
}

// Plays a call sound; the action follows once it has played.
void playCallSoundThen(SystemSoundID sound, std::function<void()> action)
{
    SoundServicesAddSystemSoundCompletion(sound, [action = std::move(action)](SystemSoundID finished) {
        SoundServicesRemoveSystemSoundCompletion(finished);
        if (action)
            action();
    });
    SoundServicesPlaySystemSound(sound);
}

bool volumeButtonsIgnored(const Hearth& hearth)
{
    return hearth.relaunchingForSetupLanguageChange() || hearth.setupPreparingForLanguageReset() ||
           HTWorkspaceIsRelaunchingToTargetURL();
}

} // namespace

bool Hearth::_volumeChanged(const std::shared_ptr<HSEvent>& event)
{
    if (volumeButtonsIgnored(*this))
        return true;
    const VolumeKey key = readVolumeKey(event);
    const bool up = key.usage == kVolumeUpUsage;
    auto& recipient = up ? volumeUpRecipient_ : volumeDownRecipient_;
    if (!key.down && recipient) {
        sendVolumeEventTo(event, *std::exchange(recipient, nullptr));
        return true;
    }
    auto bandits = HTVolumePressBandits::sharedInstance();
    if (bandits->_hasVolumeBandits() && !volumePressTookNormalPath_) {
        if (key.down && up)
            bandits->_sendBanditsVolumeIncreased();
        else if (key.down)
            bandits->_sendBanditsVolumeDecreased();
        return true;
    }
    if (key.down) {
        if (auto alert = HTWorkspaceActiveAlert()) {
            if (up ? alert->handleVolumeUpButtonPressed() : alert->handleVolumeDownButtonPressed())
                return true;
        }
        if (!appsRegisteredForVolumeEvents_.empty()) {
            auto registered = std::dynamic_pointer_cast<HTApplication>(appsRegisteredForVolumeEvents_.front());
            if (registered && HTWorkspaceForegroundApplications().contains(registered)) {
                sendVolumeEventTo(event, *registered);
                recipient = registered;
                return true;
            }
        }
    }
    volumePressTookNormalPath_ = key.down;
    GRKeyEvent keyEvent;
    keyEvent.usagePage = 0x0C;
    keyEvent.usage = key.usage;
    keyEvent.keyboardDown = key.down ? 1 : 0;
    keyEvent.timestamp = FNClock::current().uptime();
    HTUIController::sharedInstance()->handleVolumeEvent(keyEvent);
    HTAlertItemsController::sharedInstance()->noteVolumeOrLockPressedOverLockedAlerts();
    FNNotificationCenter::defaultCenter()->postNotificationName(
        "HTVolumeChangedNotification", nullptr,
        FNValue::dictionary({{"kHTNotificationKeyCurrentVolume", HTMediaController::sharedInstance()->volume()}}));
    return true;
}

void Hearth::_setDeferredHeadsetButtonDownEvent(const std::shared_ptr<HSEvent>& event)
{
    headsetDownEvent_ = event;
}

void Hearth::_headsetButtonDown(const std::shared_ptr<HSEvent>& event)
{
    FNLog("%s headset button down", "_headsetButtonDown:");
    headsetButtonDownTime_ = FNClock::current().uptime();
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (telephony && telephony->callCount() != 0)
        return;
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isUILocked() && backlight && backlight->screenIsOn())
        backlight->resetLockScreenIdleTimer();
    headsetButtonDownTime_ = FNClock::current().uptime();
    HTVoiceControlController::sharedInstance()->handleHeadsetButtonDownWithClickCount(headsetClickCount_);
    if (headsetClickCount_ > 0 && !HTSetupManager::sharedInstance()->isInSetupMode())
        PWApplication::headsetButtonDown();
    else if (headsetClickCount_ == 0)
        _setDeferredHeadsetButtonDownEvent(event);
}

void Hearth::_performDelayedHeadsetClickTimeout()
{
    headsetClickCount_ = 0;
}

void Hearth::_headsetButtonUp(const std::shared_ptr<HSEvent>&)
{
    // A hold that started or restarted voice control ends with its release.
    if (HTVoiceControlController::sharedInstance()->handleHeadsetButtonUp()) {
        _setDeferredHeadsetButtonDownEvent(nullptr);
        return;
    }
    ++headsetClickCount_;
    _performAfterDelayCancellingPrevious(headsetClickTimeout_, kHeadsetClickBurstTimeout,
                                         &Hearth::_performDelayedHeadsetClickTimeout);
    FNLog("%s headset button up", "_headsetButtonUp:");
    const bool longPress = FNClock::current().uptime() - headsetButtonDownTime_ >= kHeadsetLongPress;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        "HTHeadsetButtonUpNotification", nullptr, FNValue::dictionary({{"kHTNotificationKeyHeadsetButtonLongPress", longPress}}));
    auto conference = HTConferenceManager::sharedInstance();
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    if (auto alert = HTWorkspaceActiveAlert(); alert && alert->handleHeadsetButtonPressed(longPress)) {
        FNLog("Ignoring headset press: already handled by alert");
    } else if (conference->inVistel() && !conference->vistelInvitationExists()) {
        std::weak_ptr<HTConferenceManager> weakConference = conference;
        playCallSoundThen(kCallActionConfirmedSound, [weakConference] {
            if (auto manager = weakConference.lock())
                manager->endVistel();
        });
    } else if (telephony && telephony->inCall()) {
        std::weak_ptr<HTTelephonyManager> weakTelephony = telephony;
        if (telephony->activeCallExists() && telephony->heldCallExists()) {
            SoundServicesPlaySystemSound(longPress ? kHeldCallActionSound : kCallActionConfirmedSound);
            if (longPress)
                telephony->disconnectCallAndActivateHeld();
            else
                telephony->swapCalls();
        } else {
            playCallSoundThen(kCallActionConfirmedSound, [weakTelephony] {
                if (auto manager = weakTelephony.lock())
                    manager->disconnectCallAndActivateHeld();
            });
        }
    } else if (HTVoiceControlController::sharedInstance()->handleHeadsetButtonUpNotInCall()) {
        FNLog("Headset press taken by the voice assistant or voice control");
    } else if (!HTSetupManager::sharedInstance()->isInSetupMode()) {
        // Nobody took the press: media play and pause get it.
        if (headsetDownEvent_)
            PWApplication::headsetButtonDown();
        PWApplication::headsetButtonUp();
        if (!shouldDelaySleepForHeadsetClick_)
            shouldDelaySleepForHeadsetClick_ = DQGetBoolAnswer("delay-sleep-for-headset-click");
        if (*shouldDelaySleepForHeadsetClick_) {
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->preventIdleSleepForNumberOfSeconds(300);
        }
    }
    _setDeferredHeadsetButtonDownEvent(nullptr);
}

void Hearth::_startSeekWithDirection(int direction)
{
    HTMediaController::sharedInstance()->beginSeek(direction);
    isSeekingInMedia_ = true;
}

void Hearth::_mediaSeekKeyDownUp(int usage, bool down)
{
    const int direction = usage == 0xB4 || usage == 0xB6 ? -1 : 1;
    if (down) {
        if (seekStartTimer_)
            std::exchange(seekStartTimer_, nullptr)->invalidate();
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        seekStartTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kMediaSeekDelay, false, [weakSelf, direction](FNTimer&) {
            if (auto self = weakSelf.lock())
                self->_startSeekWithDirection(direction);
        });
        isSeekingInMedia_ = false;
        mediaSeekDirection_ = direction;
        return;
    }
    if (isSeekingInMedia_) {
        if (direction != mediaSeekDirection_)
            return;
        HTMediaController::sharedInstance()->endSeek(mediaSeekDirection_);
        isSeekingInMedia_ = false;
        return;
    }
    if (seekStartTimer_ && direction == mediaSeekDirection_)
        std::exchange(seekStartTimer_, nullptr)->invalidate();
    HTMediaController::sharedInstance()->changeTrack(direction);
}

void Hearth::_cancelMediaSeek()
{
    if (seekStartTimer_)
        std::exchange(seekStartTimer_, nullptr)->invalidate();
    if (isSeekingInMedia_) {
        HTMediaController::sharedInstance()->endSeek(mediaSeekDirection_);
        isSeekingInMedia_ = false;
    }
}
