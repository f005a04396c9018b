#include "settings/HTMosaicSettings.h"

#include "core/HTPlatformController.h"
#include "settings/HTSettingsRows.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSEditStringRow.h"
#include "tunables/TNSSwitchRow.h"

#include <algorithm>

namespace {

// Models whose resize interface needs a pause between its steps to keep up.
constexpr const char* kSteppedResizeModels[] = {"DemoTablet1,1", "DemoTablet1,2"};

std::uint64_t resizeStepDelayForDevice()
{
    const auto model = HTPlatformController::sharedInstance()->productType();
    const bool stepped = model && std::find(std::begin(kSteppedResizeModels), std::end(kSteppedResizeModels), *model) !=
                                      std::end(kSteppedResizeModels);
    return stepped ? 85 : 0;
}

std::shared_ptr<TNSRow> toggle(const char* title, const char* key)
{
    return TNSSwitchRow::rowWithTitleValueKeyPath(title, key);
}

} // namespace

HTMosaicSettings::HTMosaicSettings()
{
    for (const char* key : {"enableSideApps", "enablePinningSideApps", "enableBreadcrumbs"})
        declareKey(key, _PWSettingsKeyType::Bool);
    declareKey("desiredBundleIdentifier", _PWSettingsKeyType::String);
    for (const char* key : {"debugSceneColors", "debugRotationCenter", "debugColorRotationRegions", "clipRotationRegions"})
        declareKey(key, _PWSettingsKeyType::Bool);
    for (const char* key : {"zoomOutRotationFactor", "rotationSlowdownFactor", "spaceAroundSideGrabberToAllowPullIn"})
        declareKey(key, _PWSettingsKeyType::Float);
    declareKey("fencesRotation", _PWSettingsKeyType::Bool);
    declareKey("millisecondsBetweenResizeSteps", _PWSettingsKeyType::UnsignedInteger);
    declareKey("slideOffResizeThreshold", _PWSettingsKeyType::Float);
    declareKey("gapSwipeBuffer", _PWSettingsKeyType::Float);
}

void HTMosaicSettings::setDefaultValues()
{
    auto platform = HTPlatformController::sharedInstance();
    setEnableSideApps(platform->isMosaicDevice());
    setEnablePinningSideApps(platform->supportsAllMosaicFeatures());
    setEnableBreadcrumbs(false);
    setDesiredBundleIdentifier("com.varnel.Messages");
    setDebugSceneColors(false);
    setDebugRotationCenter(false);
    setDebugColorRotationRegions(false);
    setClipRotationRegions(false);
    setZoomOutRotationFactor(1.0f);
    setRotationSlowdownFactor(1.0f);
    setSpaceAroundSideGrabberToAllowPullIn(125.0f);
    setFencesRotation(true);
    setMillisecondsBetweenResizeSteps(resizeStepDelayForDevice());
    setSlideOffResizeThreshold(20.0f);
    setGapSwipeBuffer(40.0f);
}

bool HTMosaicSettings::anyRotationDebuggingEnabled() const
{
    return debugRotationCenter() || debugColorRotationRegions() || clipRotationRegions() || zoomOutRotationFactor() != 1.0f;
}

std::shared_ptr<TNSModule> HTMosaicSettings::settingsControllerModule()
{
    using HTSettingsRows::section;
    using HTSettingsRows::slider;
    auto pinning = toggle("Enable Pinning Side Apps", "enablePinningSideApps");
    // Pinning means nothing without side applications.
    pinning->setValueValidator([](const FNValue& value, const std::shared_ptr<_PWSettings>& settings) {
        return FNValue(value.boolValue() && settings->valueForKey("enableSideApps").boolValue());
    });
    return TNSModule::moduleWithTitleContents(
        "Mosaic",
        {section("Feature Toggles", {toggle("Enable Side Apps", "enableSideApps"), pinning,
                                     toggle("Enable Breadcrumbs", "enableBreadcrumbs")}),
         section("Debugging Aids",
                 {TNSEditStringRow::rowWithTitleValueKeyPath("App Bundle Identifier", "desiredBundleIdentifier"),
                  toggle("Color Scene Controllers", "debugSceneColors"), toggle("Color Rotation Center", "debugRotationCenter"),
                  toggle("Color Rotation Regions", "debugColorRotationRegions"),
                  toggle("Clip Rotation Regions", "clipRotationRegions"),
                  slider("Zoom Out During Rotation", "zoomOutRotationFactor", 1, 3),
                  slider("Rotation Slowdown Factor", "rotationSlowdownFactor", 1, 30)}),
         section("Tweaks", {TNSEditFloatRow::rowWithTitleValueKeyPath("Amount of Space Above/Below Slide Grabber",
                                                                      "spaceAroundSideGrabberToAllowPullIn")}),
         section("Animations", {toggle("Fence Rotation", "fencesRotation")}),
         section("Resizing Gesture", {slider("Delay between steps (ms)", "millisecondsBetweenResizeSteps", 0, 100),
                                      slider("Slide-off Resize Threshold", "slideOffResizeThreshold", 0, 50)}),
         section("GapSwipe", {slider("Buffer", "gapSwipeBuffer", 0, 200)}),
         HTSettingsRows::restoreDefaultsSection()});
}
