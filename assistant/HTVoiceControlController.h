#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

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

// Voice control itself: only its entry checks and the class-wide operations the router uses exist
// yet (no speech service is on this device, so it never starts).
class HTVoiceControlAlert {
public:
    // The first failing check decides, and is logged.
    static bool shouldEnterVoiceControl();
    static bool hasPendingOrActiveAlert() { return false; }
    static bool resetVoiceControlIfNecessary(bool) { return false; }
    // Voice control's background cache listening; there is no cache listener to start.
    static void registerForAlerts() {}
    static void unregisterForAlerts() {}
};

// Decides for the home-button hold, the wired headset's button and a hands-free device's voice
// request whether the voice assistant or voice control gets it. Main thread.
class HTVoiceControlController : public FNObject {
public:
    static std::shared_ptr<HTVoiceControlController> sharedInstance();

    // The deferred launch work: voice control's cache listening follows the assistant's settings.
    void configureVoiceControl();
    static bool isVoiceControlVisible() { return false; }
    void preheatForMenuButtonWithFireDate(std::optional<double>) {}
    bool handleHomeButtonHeld();

    // clickCount: the clicks before this one in the current multi-click sequence.
    void handleHeadsetButtonDownWithClickCount(unsigned clickCount);
    bool handleHeadsetButtonUp();
    bool handleHeadsetButtonUpNotInCall();
    void headsetAvailabilityChanged() { _cancelDelayedHeadsetAction(); }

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
};
