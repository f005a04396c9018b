#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a scene's client publishes about it (status bar, launch image, orientation, idle timer,
// level, ...). A value: each setting lives under its key, unset reads as its default, and two
// settings objects differ exactly in the keys changedKeysFromSettings names.
class SHSceneClientSettings : public FNObject {
public:
    // Keys, as changedKeysFromSettings names them.
    static constexpr const char* kStatusBarStyleKey = "statusBarStyle";
    static constexpr const char* kStatusBarHiddenKey = "statusBarHidden";
    static constexpr const char* kStatusBarContextIdentifierKey = "statusBarContextIdentifier";
    static constexpr const char* kDefaultStatusBarStyleKey = "defaultStatusBarStyle";
    static constexpr const char* kDefaultStatusBarHiddenKey = "defaultStatusBarHidden";
    static constexpr const char* kDefaultPNGNameKey = "defaultPNGName";
    static constexpr const char* kDefaultPNGExpirationTimeKey = "defaultPNGExpirationTime";
    static constexpr const char* kCompatibilityModeKey = "compatibilityMode";
    static constexpr const char* kDeviceOrientationEventsEnabledKey = "deviceOrientationEventsEnabled";
    static constexpr const char* kInterfaceOrientationChangesDisabledKey = "interfaceOrientationChangesDisabled";
    static constexpr const char* kInterfaceOrientationKey = "interfaceOrientation";
    static constexpr const char* kIdleTimerDisabledKey = "idleTimerDisabled";
    static constexpr const char* kProximityDetectionModesKey = "proximityDetectionModes";
    static constexpr const char* kControlCenterRevealModeKey = "controlCenterRevealMode";
    static constexpr const char* kNotificationCenterRevealModeKey = "notificationCenterRevealMode";
    static constexpr const char* kBackgroundStyleKey = "backgroundStyle";
    static constexpr const char* kPreferredLevelKey = "preferredLevel";
    static constexpr const char* kPreferredSceneHostIdentifierKey = "preferredSceneHostIdentifier";
    static constexpr const char* kOcclusionsKey = "occlusions";

    int statusBarStyle() const { return intForKey(kStatusBarStyleKey); }
    void setStatusBarStyle(int style) { setValueForKey(kStatusBarStyleKey, style, 0); }
    bool statusBarHidden() const { return boolForKey(kStatusBarHiddenKey); }
    void setStatusBarHidden(bool hidden) { setValueForKey(kStatusBarHiddenKey, hidden, false); }
    std::uint32_t statusBarContextIdentifier() const;
    void setStatusBarContextIdentifier(std::uint32_t identifier) { setValueForKey(kStatusBarContextIdentifierKey, identifier, 0); }
    int defaultStatusBarStyle() const { return intForKey(kDefaultStatusBarStyleKey); }
    void setDefaultStatusBarStyle(int style) { setValueForKey(kDefaultStatusBarStyleKey, style, 0); }
    bool defaultStatusBarHidden() const { return boolForKey(kDefaultStatusBarHiddenKey); }
    void setDefaultStatusBarHidden(bool hidden) { setValueForKey(kDefaultStatusBarHiddenKey, hidden, false); }
    // The launch image's name; none when not set.
    std::optional<std::string> defaultPNGName() const { return stringForKey(kDefaultPNGNameKey); }
    void setDefaultPNGName(std::optional<std::string> name) { setStringForKey(kDefaultPNGNameKey, std::move(name)); }
    // Seconds since the reference date; 0 when not set.
    double defaultPNGExpirationTime() const { return values_[kDefaultPNGExpirationTimeKey].doubleValue(); }
    void setDefaultPNGExpirationTime(double time) { setValueForKey(kDefaultPNGExpirationTimeKey, time, 0.0); }
    int compatibilityMode() const { return intForKey(kCompatibilityModeKey); }
    void setCompatibilityMode(int mode) { setValueForKey(kCompatibilityModeKey, mode, 0); }
    bool deviceOrientationEventsEnabled() const { return boolForKey(kDeviceOrientationEventsEnabledKey); }
    void setDeviceOrientationEventsEnabled(bool enabled) { setValueForKey(kDeviceOrientationEventsEnabledKey, enabled, false); }
    bool interfaceOrientationChangesDisabled() const { return boolForKey(kInterfaceOrientationChangesDisabledKey); }
    void setInterfaceOrientationChangesDisabled(bool disabled)
    {
        setValueForKey(kInterfaceOrientationChangesDisabledKey, disabled, false);
    }
    // 0: not set.
    int interfaceOrientation() const { return intForKey(kInterfaceOrientationKey); }
    void setInterfaceOrientation(int orientation) { setValueForKey(kInterfaceOrientationKey, orientation, 0); }
    bool idleTimerDisabled() const { return boolForKey(kIdleTimerDisabledKey); }
    void setIdleTimerDisabled(bool disabled) { setValueForKey(kIdleTimerDisabledKey, disabled, false); }
    int proximityDetectionModes() const { return intForKey(kProximityDetectionModesKey); }
    void setProximityDetectionModes(int modes) { setValueForKey(kProximityDetectionModesKey, modes, 0); }
    int controlCenterRevealMode() const { return intForKey(kControlCenterRevealModeKey); }
    void setControlCenterRevealMode(int mode) { setValueForKey(kControlCenterRevealModeKey, mode, 0); }
    int notificationCenterRevealMode() const { return intForKey(kNotificationCenterRevealModeKey); }
    void setNotificationCenterRevealMode(int mode) { setValueForKey(kNotificationCenterRevealModeKey, mode, 0); }
    int backgroundStyle() const { return intForKey(kBackgroundStyleKey); }
    void setBackgroundStyle(int style) { setValueForKey(kBackgroundStyleKey, style, 0); }
    // The window level the client asks for; 0 when not set.
    double preferredLevel() const { return values_[kPreferredLevelKey].doubleValue(); }
    void setPreferredLevel(double level) { setValueForKey(kPreferredLevelKey, level, 0.0); }
    // The bundle identifier of the process that should host the scene; none when not set.
    std::optional<std::string> preferredSceneHostIdentifier() const { return stringForKey(kPreferredSceneHostIdentifierKey); }
    void setPreferredSceneHostIdentifier(std::optional<std::string> identifier)
    {
        setStringForKey(kPreferredSceneHostIdentifierKey, std::move(identifier));
    }

    // The parts of the scene its content hides whatever lies under, each in the scene's unit space
    // ((0, 0, 1, 1) is the whole scene); none when not set.
    std::vector<FNRect> occlusions() const;
    void setOcclusions(const std::vector<FNRect>& occlusions);

    // The set settings, by key.
    const FNValue& values() const { return values_; }
    // Of the same kind as this one.
    virtual std::shared_ptr<SHSceneClientSettings> copy() const;
    // The keys whose settings differ between the two, sorted.
    std::vector<std::string> changedKeysFromSettings(const std::shared_ptr<SHSceneClientSettings>& other) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::string description() const override;

protected:
    // The kinds of client settings an application's framework adds keep their keys here too.
    template <class Kind>
    std::shared_ptr<SHSceneClientSettings> copyAs() const
    {
        auto settings = std::make_shared<Kind>();
        settings->values_ = values_;
        return settings;
    }
    int intForKey(const char* key) const { return static_cast<int>(values_[key].integerValue()); }
    bool boolForKey(const char* key) const { return values_[key].boolValue(); }
    std::optional<std::string> stringForKey(const char* key) const;
    // A default is not stored, so that equal settings hold equal values.
    void setValueForKey(const char* key, FNValue value, const FNValue& fallback);
    void setStringForKey(const char* key, std::optional<std::string> value);

    FNValue values_ = FNValue::dictionary();
};
