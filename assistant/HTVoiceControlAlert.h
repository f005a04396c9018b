#pragma once

#include "alerts/HTAlert.h"
#include "speech/VRRecognitionSession.h"

#include <memory>
#include <string>
#include <vector>

class BTDevice;
class FNNotificationObservation;
class FNTimer;
class HTVoiceControlAlertDisplay;

// Keys of the alert's object store: how voice control was started and which audio route it wants.
inline constexpr const char* kHTVoiceControlSessionKey = "HTSession";
inline constexpr const char* kHTVoiceControlTriggeredByMenuKey = "HTTriggeredByMenu";
inline constexpr const char* kHTVoiceControlWaitingForButtonUpKey = "HTWaitingForButtonUp";
inline constexpr const char* kHTVoiceControlAudioRouteTypeKey = "HTAudioRouteType";
inline constexpr const char* kHTVoiceControlHeadsetConnectedKey = "HTHeadsetConnected";
inline constexpr const char* kHTVoiceControlAudioRouteUIDKey = "HTAudioRouteUID";
inline constexpr const char* kHTVoiceControlTriggeringBluetoothDeviceKey = "HTTriggeringBluetoothDevice";

// The full-screen alert voice control runs in. It decides whether voice control may start,
// remembers how it was started and which route it wants, and owns the recognition session; its
// display runs the conversation. At most one is pending or active: a new one cancels the old.
// Until a display takes the session over, the alert is its delegate, so an alert asked to come
// when ready shows once it starts listening. Main thread.
class HTVoiceControlAlert : public HTAlert, public VRRecognitionSessionDelegate {
public:
    // The constructors register the new alert as the current one; use the factories.
    HTVoiceControlAlert() = default;
    ~HTVoiceControlAlert() override;

    static std::shared_ptr<HTVoiceControlAlert> pendingOrActiveAlert();
    static bool hasPendingOrActiveAlert() { return pendingOrActiveAlert() != nullptr; }
    // The main workspace's active alert is a voice-control alert.
    static bool isVoiceControlAlertActive();
    // Voice control's background cache listening, on devices with voice control.
    static void registerForAlerts();
    static void unregisterForAlerts();
    // The first failing check decides, and is logged.
    static bool shouldEnterVoiceControl();
    // Restarts the conversation of a showing voice control; whether there was one.
    static bool resetVoiceControlIfNecessary(bool waitForButtonUp);
    static void bluetoothDeviceRequestedVoiceControl(const std::shared_ptr<BTDevice>& device);
    static void bluetoothDeviceTerminatedVoiceControl(const std::shared_ptr<BTDevice>& device);
    // Recorded audio for the next recognitions, taken from the end of the list.
    static void setNextRecognitionAudioInputPaths(const std::vector<std::string>& paths);
    static void _setNextRecognitionAudioInputPathForSession(VRRecognitionSession& session, bool resetting);
    static bool _bluetoothDevicesPickable();
    static void _configureSession(VRRecognitionSession& session, const HTVoiceControlAlert& alert);

    static std::shared_ptr<HTVoiceControlAlert> alertFromMenuButton();
    // Nothing when the plugged headphones have no microphone (the alert made stays current until
    // the button's release cancels it).
    static std::shared_ptr<HTVoiceControlAlert> alertFromWiredHeadsetButton();
    static std::shared_ptr<HTVoiceControlAlert> alertFromBluetoothDevice(const std::shared_ptr<BTDevice>& device);

    std::shared_ptr<VRRecognitionSession> _session();
    bool hasSession() const { return !objectForKey(kHTVoiceControlSessionKey).isNull(); }
    std::shared_ptr<HTVoiceControlAlertDisplay> voiceControlDisplay() const;

    // HTAlert
    void activate() override;
    void deactivate() override;
    bool allowsEventOnlySuspension() const override { return false; }
    double autoDimTime() const override { return -1.0; }
    bool expectsFaceContact() const override { return expectsFaceContact_; }
    bool expectsFaceContactInLandscape() const override { return expectsFaceContact_ && expectsFaceContactInLandscape_; }
    void setExpectsFaceContact(bool expects) override { setExpectsFaceContactInLandscape(expects, false); }
    void setExpectsFaceContactInLandscape(bool expects, bool inLandscape) override;
    bool handleMenuButtonTap() override;
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;

    void cancel();
    // Drops an alert that was made but neither shown nor asked to show when ready.
    void cancelIfNotActivated();
    // Shows the alert through the workspace once its session listens (at once if it already does).
    void activateWhenReady();
    bool shouldBeActivated() const { return shouldBeActivated_; }
    bool isReadyToBeActivated() const { return isReadyToBeActivated_; }

    // VRRecognitionSessionDelegate: the session waits for the display to begin listening.
    bool recognitionSessionWillBeginAction(VRRecognitionSession& session) override;
    void handleHeadsetButtonUpFromActivation(bool performed);
    bool hasBeenActivated() const { return hasBeenActivated_; }

private:
    void _makeActive();
    void _resign();
    void _setRoutingAttributesForWiredHeadset(bool headphonesWithoutMicrophone);
    void _proximityChanged(bool objectNear);
    void _workspaceActivate();

    bool shouldBeActivated_ = false;
    bool isReadyToBeActivated_ = false;
    bool hasBeenActivated_ = false;
    std::shared_ptr<FNTimer> workspaceActivateTimer_;
    bool expectsFaceContact_ = false;
    bool expectsFaceContactInLandscape_ = false;
    std::shared_ptr<FNNotificationObservation> proximityObservation_;
};
