#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Attributes of the audio system, by the keys clients ask for.
inline constexpr const char* AQSystemController_CurrentlyActiveCategoryAttribute =
    "AQSystemController_CurrentlyActiveCategoryAttribute"; // string: "Ringtone", "PhoneCall", "Audio/Video", ...
inline constexpr const char* AQController_ActiveAudioRouteAttribute =
    "AQController_ActiveAudioRouteAttribute"; // string: "Speaker", "Receiver", "Headphones", ...
inline constexpr const char* AQSystemController_HeadphoneJackIsConnectedAttribute =
    "AQSystemController_HeadphoneJackIsConnectedAttribute"; // bool: something is plugged into the jack
inline constexpr const char* AQSystemController_HeadphoneJackHasInputAttribute =
    "AQSystemController_HeadphoneJackHasInputAttribute"; // bool: what is plugged in has a microphone
inline constexpr const char* AQSystemController_SystemHasAudioInputDeviceAttribute =
    "AQSystemController_SystemHasAudioInputDeviceAttribute"; // bool: a microphone; true while absent
inline constexpr const char* AQSystemController_IsSomeoneRecordingAttribute =
    "AQSystemController_IsSomeoneRecordingAttribute"; // integer: the process id recording audio, 0 for none
inline constexpr const char* AQSystemController_HeadphoneVolumeLimitAttribute =
    "AQSystemController_HeadphoneVolumeLimitAttribute"; // real 0 to 1: the user's headphone limit, kept across restarts
// The audio system's own defaults domain, where it keeps what outlives a restart.
inline constexpr const char* kAQSystemControllerPreferencesDomain = "com.varnel.audio.system";
inline constexpr const char* AQSystemController_FullMuteAttribute =
    "AQSystemController_FullMuteAttribute"; // bool: every sound of the device is muted
inline constexpr const char* AQSystemController_EUVolumeLimitAttribute =
    "AQSystemController_EUVolumeLimitAttribute"; // real 0 to 1: the European listening limit
inline constexpr const char* AQSystemController_EUVolumeLimitEnforcedAttribute =
    "AQSystemController_EUVolumeLimitEnforcedAttribute"; // bool: changes past the limit are refused
inline constexpr const char* AQSystemController_DeviceManufacturedForEURegion =
    "AQSystemController_DeviceManufacturedForEURegion"; // bool
inline constexpr const char* AQSystemController_AudioIsPlayingSomewhereAttribute =
    "AQSystemController_AudioIsPlayingSomewhereAttribute"; // bool
inline constexpr const char* AQSystemController_CurrentRouteHasVolumeControlAttribute =
    "AQSystemController_CurrentRouteHasVolumeControlAttribute"; // bool, true while absent
inline constexpr const char* AQSystemController_CurrentExternalScreenAttribute =
    "AQSystemController_CurrentExternalScreenAttribute"; // string, one of the external screen types
inline constexpr const char* AQSystemController_ExternalScreenType_Skycast = "Skycast";
inline constexpr const char* AQSystemController_ExternalScreenType_None = "None";

// The routes audio can be sent to now (an array of route descriptions, in the order they are
// offered) and the one picked (a description; setting it picks the route of that identifier).
inline constexpr const char* AQController_PickableRoutesAttribute = "AQController_PickableRoutesAttribute";
inline constexpr const char* AQController_PickedRouteAttribute = "AQController_PickedRouteAttribute";
inline constexpr const char* AQController_RouteDescriptionKey_RouteUID = "AQController_RouteDescriptionKey_RouteUID";
inline constexpr const char* AQController_RouteDescriptionKey_AQAudioRouteName =
    "AQController_RouteDescriptionKey_AQAudioRouteName";
inline constexpr const char* AQController_RouteDescriptionKey_RouteCurrentlyPicked =
    "AQController_RouteDescriptionKey_RouteCurrentlyPicked";
inline constexpr const char* AQController_RouteDescriptionKey_RouteType = "AQController_RouteDescriptionKey_RouteType";
inline constexpr const char* AQController_PickableRouteType_Wireless = "Wireless";
inline constexpr const char* AQController_PickableRouteType_Wired = "Wired";
inline constexpr const char* AQController_PickableRouteType_Default = "Default";
// Posted when a route comes or goes (a headset plugged in or out, a wireless device connecting).
inline constexpr const char* AQController_PickableRoutesDidChangeNotification = "AQController_PickableRoutesDidChangeNotification";

// Notifications on the default in-process centre, the shared controller as object.
inline constexpr const char* AQSystemController_EffectiveVolumeDidChangeNotification =
    "AQSystemController_EffectiveVolumeDidChangeNotification";
inline constexpr const char* AQSystemController_EffectiveVolumeNotificationParameter_VolumeChangeReason =
    "AQSystemController_EffectiveVolumeNotificationParameter_VolumeChangeReason";
inline constexpr const char* AQSystemController_EffectiveVolumeNotificationParameter_Category =
    "AQSystemController_EffectiveVolumeNotificationParameter_Category";
inline constexpr const char* AQSystemController_EffectiveVolumeNotificationParameter_Volume =
    "AQSystemController_EffectiveVolumeNotificationParameter_Volume";
inline constexpr const char* AQSystemController_SystemVolumeDidChangeNotification =
    "AQSystemController_SystemVolumeDidChangeNotification";
inline constexpr const char* AQSystemController_AudioVolumeChangeReasonNotificationParameter =
    "AQSystemController_AudioVolumeChangeReasonNotificationParameter";
inline constexpr const char* AQSystemController_AudioCategoryNotificationParameter =
    "AQSystemController_AudioCategoryNotificationParameter";
inline constexpr const char* AQSystemController_AudioVolumeNotificationParameter =
    "AQSystemController_AudioVolumeNotificationParameter";
inline constexpr const char* AQSystemController_EUVolumeLimitDidChangeNotification =
    "AQSystemController_EUVolumeLimitDidChangeNotification";
inline constexpr const char* AQSystemController_EUVolumeLimitNotificationParameter =
    "AQSystemController_EUVolumeLimitNotificationParameter";
inline constexpr const char* AQSystemController_EUVolumeLimitEnforcedDidChangeNotification =
    "AQSystemController_EUVolumeLimitEnforcedDidChangeNotification";
inline constexpr const char* AQSystemController_EUVolumeLimitEnforcedNotificationParameter =
    "AQSystemController_EUVolumeLimitEnforcedNotificationParameter";
inline constexpr const char* AQSystemController_FullMuteDidChangeNotification =
    "AQSystemController_FullMuteDidChangeNotification";
inline constexpr const char* AQSystemController_SoftMuteDidChangeNotification =
    "AQSystemController_SoftMuteDidChangeNotification";
inline constexpr const char* AQSystemController_SoftMuteNotificationParameter =
    "AQSystemController_SoftMuteNotificationParameter";
inline constexpr const char* AQSystemController_ExternalScreenDidChangeNotification =
    "AQSystemController_ExternalScreenDidChangeNotification";
// Posted when a process starts or stops recording (setting AQSystemController_IsSomeoneRecordingAttribute),
// with the recording flag and the recording process id (0 when it stops).
inline constexpr const char* AQSystemController_RecordingStateDidChangeNotification =
    "AQSystemController_RecordingStateDidChangeNotification";
inline constexpr const char* AQSystemController_RecordingStateNotificationParameter =
    "AQSystemController_RecordingStateNotificationParameter";
inline constexpr const char* AQSystemController_RecordingClientPIDNotificationParameter =
    "AQSystemController_RecordingClientPIDNotificationParameter";
// Posted when AQSystemController_AudioIsPlayingSomewhereAttribute changes.
inline constexpr const char* AQSystemController_SomeClientIsPlayingDidChangeNotification =
    "AQSystemController_SomeClientIsPlayingDidChangeNotification";
// Posted when AQSystemController_HeadphoneJackIsConnectedAttribute or its input changes.
inline constexpr const char* AQSystemController_HeadphoneJackIsConnectedDidChangeNotification =
    "AQSystemController_HeadphoneJackIsConnectedDidChangeNotification";
inline constexpr const char* AQController_ServerConnectionDiedNotification =
    "AQController_ServerConnectionDiedNotification";

// Reasons of a volume change.
inline constexpr const char* AQVolumeChangeReasonExplicit = "ExplicitVolumeChange";
inline constexpr const char* AQVolumeChangeReasonRoute = "RouteChange";
inline constexpr const char* AQVolumeChangeReasonCannotExceedEULimit = "CannotExceedEUVolumeLimit";

// The process's view of the device's audio system: named attributes and per-category volumes that
// the simulated device (and tests) set and the shell reads and changes. Changes are announced on
// the default in-process centre on the thread that made them, after the lock is let go. A category
// never given a volume starts from 0.5 when a change or the active-category read needs one.
class AQSystemController : public FNObject {
public:
    static std::shared_ptr<AQSystemController> sharedAQSystemController();
    static std::shared_ptr<AQSystemController> sharedInstance() { return sharedAQSystemController(); }

    // Null while the audio system has no value for the key.
    FNValue attributeForKey(std::string_view key) const;
    // A null value removes the attribute. Mute, the EU limit and its enforcement, the external
    // screen, the recording process and whether audio plays somewhere announce their change.
    void setAttributeForKey(const FNValue& value, const std::string& key);

    // The volume (0 to 1) of an audio category; false, and the volume left as it was, while the
    // category has none.
    bool getVolumeForCategory(float* volume, const std::string& category) const;
    // Sets a category's volume, kept within 0 to 1; false for a value that is not a number.
    bool setVolumeToForCategory(float volume, const std::string& category);
    // Steps a category's volume, announced as an explicit change; false for a delta that is not a number.
    bool changeVolumeByForCategory(float delta, const std::string& category);

    // The category the buttons act on now ("Ringtone" while nothing else is active) and its volume.
    bool getActiveCategoryVolumeAndName(float* volume, std::string* name) const;
    // Steps the active category, or the fallback while none is active. A step past an enforced EU
    // limit is refused and announced with the reason "CannotExceedEUVolumeLimit".
    bool changeActiveCategoryVolumeByFallbackCategoryResultVolumeAffectedCategory(float delta,
                                                                                  const std::string& fallback,
                                                                                  float* resultVolume,
                                                                                  std::string* affectedCategory);
    bool currentRouteHasVolumeControl() const;
    // The route the category would take now: its own route when the device set one
    // (setRouteForCategory), else the active route; null when neither is known.
    FNValue routeForCategory(const std::string& category) const;
    void setRouteForCategory(const FNValue& route, const std::string& category);
    // The simulated device: something is plugged into the headphone jack (with or without a
    // microphone) or pulled out; announced.
    void setHeadphoneJackConnectedWithInput(bool connected, bool hasInput);
    // The routes offered for an audio category: the receiver and the speaker, the wired headset
    // while plugged in, then the wireless routes of the simulated device. Categories with
    // "Bluetooth" in their name offer the wireless routes too; the others only the built-in ones
    // and the wired headset.
    FNValue pickableRoutesForCategory(const std::string& category) const;
    // A route description of the given name, type and identifier.
    static FNValue routeDescription(const std::string& name, const std::string& type, const std::string& uid);
    // The simulated device: the wireless routes it offers (route descriptions); announced.
    void setWirelessRoutes(std::vector<FNValue> routes);
    // The volume category an audio category's volume is kept under.
    std::string volumeCategoryForAudioCategory(const std::string& audioCategory) const;
    // The user passes the EU limit: it is no longer enforced until the device sets it again.
    void allowUserToExceedEUVolumeLimit();

    // Control interface of the simulated device: a volume change the user did not make (a route
    // change), and the loss and return of the audio server.
    void simulateVolumeChangeForCategoryReason(float volume, const std::string& category, const std::string& reason);
    void simulateServerConnectionDied();

    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }

private:
    float volumeOrDefaultLocked(const std::string& category) const;
    void postVolumeChange(const std::string& category, float volume, const std::string& reason);
    void postSystemVolumeChange(const std::string& category, float volume, const std::string& reason);

    mutable std::mutex mutex_;
    std::map<std::string, FNValue, std::less<>> attributes_;
    std::map<std::string, float, std::less<>> volumes_;
    std::map<std::string, FNValue, std::less<>> categoryRoutes_;
    std::vector<FNValue> wirelessRoutes_;
    mutable FNCallRecorder recorder_;
};
