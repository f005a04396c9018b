#pragma once

#include "assistant/HTVoiceControlAlert.h"
#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

// Recorded audio files for the next recognitions, an array of device paths as the user info.
inline constexpr const char* HTTestingConfigureNextVoiceRecognitionAudioInputPathsNotification =
    "HTTestingConfigureNextVoiceRecognitionAudioInputPathsNotification";

class BTDevice;
class FNNotificationObservation;
class FNTimer;

// Applications of the system that switched voice control off while they run; the capability
// policy asks it. Main thread.
class HTVoiceDisabledBundles {
public:
    // An empty identifier changes nothing.
    static void setAppDisabledVoiceControl(bool disabled, const std::string& bundleIdentifier);
    // Whether a listed application runs; the ones found not running are dropped on the way.
    static bool voiceControlDisabledByCurrentlyRunningApp();
};

// Decides for the home-button hold, the wired headset's button and a hands-free device's voice
// request whether the voice assistant or voice control gets it. Main thread.
class HTVoiceControlController : public FNObject {
public:
    static std::shared_ptr<HTVoiceControlController> sharedInstance();

    // The deferred launch work: voice control's cache listening follows the assistant's settings.
    void configureVoiceControl();
    static bool isVoiceControlVisible() { return HTVoiceControlAlert::isVoiceControlAlertActive(); }
    void preheatForMenuButtonWithFireDate(std::optional<double>) {}
    bool handleHomeButtonHeld();

    // clickCount: the clicks before this one in the current multi-click sequence.
    void handleHeadsetButtonDownWithClickCount(unsigned clickCount);
    bool handleHeadsetButtonUp();
    bool handleHeadsetButtonUpNotInCall();
    void headsetAvailabilityChanged() { _cancelDelayedHeadsetAction(); }
    void bluetoothDeviceInitiatedVoiceControl(const std::shared_ptr<BTDevice>& device);
    void bluetoothDeviceEndedVoiceControl(const std::shared_ptr<BTDevice>& device);

    bool delayedAssistantActivationPending() const { return delayedAssistantActivationPending_; }

private:
    void _assistantActivationSettingsDidChange();
    void _prepareDelayedHeadsetAction();
    void _cancelDelayedHeadsetAction();
    void _performDelayedHeadsetActionForAssistant();
    void _performDelayedHeadsetActionForVoiceControl();

    bool delayedAssistantActivationPending_ = false;
    bool headsetDownDelayedActionPerformed_ = false;
    std::shared_ptr<FNTimer> assistantTimer_;
    std::shared_ptr<FNTimer> voiceControlTimer_;
    std::shared_ptr<FNNotificationObservation> settingsObservation_;
    std::shared_ptr<FNNotificationObservation> languageObservation_;
    std::shared_ptr<FNNotificationObservation> testPathsObservation_;
};
