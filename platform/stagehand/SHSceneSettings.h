#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWWindow.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The highest level a scene of a daemon is shown at, whatever it or its host asks: the status
// bar's, under the lock screen and every alert, so no other process can cover them.
inline constexpr double SHSSceneLevelMaximum = PWWindowLevelStatusBar;
static_assert(SHSSceneLevelMaximum < PWHearthLockScreenWindowLevel);

// What the scene server lets a scene's host decide about it: frame, level, orientation and visibility. A value:
// copies compare equal field by field.
class SHSceneSettings : public FNObject {
public:
    const FNRect& frame() const { return frame_; }
    void setFrame(const FNRect& frame) { frame_ = frame; }
    // The window level the scene is shown at.
    double level() const { return level_; }
    void setLevel(double level) { level_ = level; }
    int interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }
    bool isBackgrounded() const { return backgrounded_; }
    void setBackgrounded(bool backgrounded) { backgrounded_ = backgrounded; }
    // Shown under the lock screen: the client hides what may not be seen while locked.
    bool isUnderLock() const { return underLock_; }
    void setUnderLock(bool underLock) { underLock_ = underLock; }
    bool isOccluded() const { return occluded_; }
    void setOccluded(bool occluded) { occluded_ = occluded; }
    bool isIgnoringOcclusions() const { return ignoringOcclusions_; }
    void setIgnoringOcclusions(bool ignoring) { ignoringOcclusions_ = ignoring; }
    // Who asked that the scene stay unoccluded (a launch in front of the lock screen, a car
    // display, an alert giving way); the scene ignores occlusions while any reason is held.
    const std::set<std::string>& ignoreOcclusionReasons() const { return ignoreOcclusionReasons_; }
    void addIgnoreOcclusionReason(const std::string& reason) { ignoreOcclusionReasons_.insert(reason); }
    void removeIgnoreOcclusionReason(const std::string& reason) { ignoreOcclusionReasons_.erase(reason); }
    // Why the scene's application is not active: bit (1 << reason) per deactivation reason. The
    // scene manager sets it from the acquired deactivation assertions; a host's value is replaced.
    std::uint32_t deactivationReasons() const { return deactivationReasons_; }
    void setDeactivationReasons(std::uint32_t reasons) { deactivationReasons_ = reasons; }
    bool deactivationReasonsContainReason(int reason) const;
    // Whether the client may show its own small alerts; the host turns it off while its own show.
    bool canShowAlerts() const { return canShowAlerts_; }
    void setCanShowAlerts(bool flag) { canShowAlerts_ = flag; }
    // Status-bar style overrides (the coloured bars of calls, recording, navigation) the client
    // is not to show while it is in front, as bits.
    std::uint32_t statusBarStyleOverridesToSuppress() const { return statusBarStyleOverridesToSuppress_; }
    void setStatusBarStyleOverridesToSuppress(std::uint32_t bits) { statusBarStyleOverridesToSuppress_ = bits; }
    // The host lets the client turn its scene with the device's own orientation events (an
    // application shown full screen); the client's settings say whether it wants them.
    bool deviceOrientationEventsEnabled() const { return deviceOrientationEventsEnabled_; }
    void setDeviceOrientationEventsEnabled(bool enabled) { deviceOrientationEventsEnabled_ = enabled; }

    // Keys, as changedKeysFromSettings names them.
    static constexpr const char* kFrameKey = "frame";
    static constexpr const char* kLevelKey = "level";
    static constexpr const char* kInterfaceOrientationKey = "interfaceOrientation";
    static constexpr const char* kBackgroundedKey = "backgrounded";
    static constexpr const char* kOccludedKey = "occluded";
    static constexpr const char* kUnderLockKey = "underLock";
    static constexpr const char* kIgnoringOcclusionsKey = "ignoringOcclusions";
    static constexpr const char* kDeactivationReasonsKey = "deactivationReasons";
    static constexpr const char* kIgnoreOcclusionReasonsKey = "ignoreOcclusionReasons";
    static constexpr const char* kCanShowAlertsKey = "canShowAlerts";
    static constexpr const char* kStatusBarStyleOverridesToSuppressKey = "statusBarStyleOverridesToSuppress";
    static constexpr const char* kDeviceOrientationEventsEnabledKey = "deviceOrientationEventsEnabled";
    // The keys of the fields that differ between the two (all of them against nil), in the order above.
    std::vector<std::string> changedKeysFromSettings(const std::shared_ptr<SHSceneSettings>& other) const;

    std::shared_ptr<SHSceneSettings> copy() const;
    bool isEqualToSettings(const SHSceneSettings& other) const;

    // FNObject
    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    // Every key against none.
    std::vector<std::string> changedKeys(const SHSceneSettings* other) const;

    FNRect frame_;
    double level_ = 0;
    int interfaceOrientation_ = 1;
    bool backgrounded_ = true;
    bool occluded_ = false;
    bool underLock_ = false;
    bool ignoringOcclusions_ = false;
    std::uint32_t deactivationReasons_ = 0;
    std::set<std::string> ignoreOcclusionReasons_;
    bool canShowAlerts_ = true;
    std::uint32_t statusBarStyleOverridesToSuppress_ = 0;
    bool deviceOrientationEventsEnabled_ = false;
};
