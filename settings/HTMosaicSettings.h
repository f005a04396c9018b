#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>
#include <string>

class TNSModule;

// The split screen's tunables: whether side applications, pinning them and breadcrumbs are on,
// rotation debugging aids, and the divider, resize and gap-swipe gestures' tweaks.
class HTMosaicSettings : public _PWSettings {
public:
    HTMosaicSettings();

    // Side applications on split-screen devices, pinning where every split-screen feature is
    // supported, breadcrumbs off.
    void setDefaultValues() override;

    bool enableSideApps() const { return boolForKey("enableSideApps"); }
    void setEnableSideApps(bool enable) { setBoolForKey(enable, "enableSideApps"); }
    bool enablePinningSideApps() const { return boolForKey("enablePinningSideApps"); }
    void setEnablePinningSideApps(bool enable) { setBoolForKey(enable, "enablePinningSideApps"); }
    bool enableBreadcrumbs() const { return boolForKey("enableBreadcrumbs"); }
    void setEnableBreadcrumbs(bool enable) { setBoolForKey(enable, "enableBreadcrumbs"); }
    std::string desiredBundleIdentifier() const { return stringForKey("desiredBundleIdentifier"); }
    void setDesiredBundleIdentifier(const std::string& identifier) { setStringForKey(identifier, "desiredBundleIdentifier"); }
    // Tints every layout element's view so that the split screen's pieces can be told apart.
    bool debugSceneColors() const { return boolForKey("debugSceneColors"); }
    void setDebugSceneColors(bool enable) { setBoolForKey(enable, "debugSceneColors"); }
    bool debugRotationCenter() const { return boolForKey("debugRotationCenter"); }
    void setDebugRotationCenter(bool enable) { setBoolForKey(enable, "debugRotationCenter"); }
    bool debugColorRotationRegions() const { return boolForKey("debugColorRotationRegions"); }
    void setDebugColorRotationRegions(bool enable) { setBoolForKey(enable, "debugColorRotationRegions"); }
    bool clipRotationRegions() const { return boolForKey("clipRotationRegions"); }
    void setClipRotationRegions(bool enable) { setBoolForKey(enable, "clipRotationRegions"); }
    float zoomOutRotationFactor() const { return floatForKey("zoomOutRotationFactor"); }
    void setZoomOutRotationFactor(float factor) { setFloatForKey(factor, "zoomOutRotationFactor"); }
    float rotationSlowdownFactor() const { return floatForKey("rotationSlowdownFactor"); }
    void setRotationSlowdownFactor(float factor) { setFloatForKey(factor, "rotationSlowdownFactor"); }
    float spaceAroundSideGrabberToAllowPullIn() const { return floatForKey("spaceAroundSideGrabberToAllowPullIn"); }
    void setSpaceAroundSideGrabberToAllowPullIn(float points) { setFloatForKey(points, "spaceAroundSideGrabberToAllowPullIn"); }
    bool fencesRotation() const { return boolForKey("fencesRotation"); }
    void setFencesRotation(bool fences) { setBoolForKey(fences, "fencesRotation"); }
    // 0 runs each step of showing the resize interface after the current transaction commits.
    std::uint64_t millisecondsBetweenResizeSteps() const { return unsignedIntegerForKey("millisecondsBetweenResizeSteps"); }
    void setMillisecondsBetweenResizeSteps(std::uint64_t ms) { setUnsignedIntegerForKey(ms, "millisecondsBetweenResizeSteps"); }
    float slideOffResizeThreshold() const { return floatForKey("slideOffResizeThreshold"); }
    void setSlideOffResizeThreshold(float points) { setFloatForKey(points, "slideOffResizeThreshold"); }
    float gapSwipeBuffer() const { return floatForKey("gapSwipeBuffer"); }
    void setGapSwipeBuffer(float points) { setFloatForKey(points, "gapSwipeBuffer"); }

    // Any rotation aid is on, a zoom-out other than none included.
    bool anyRotationDebuggingEnabled() const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
