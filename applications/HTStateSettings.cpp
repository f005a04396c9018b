#include "applications/HTStateSettings.h"

namespace {

constexpr const char* kStateKeyNames[] = {
    "notASetting",
    "statusBarStyle",
    "statusBarHidden",
    "wallpaperStyle",
    "ccRevealMode",
    "ncRevealMode",
    "ccAmbiguousActivationMargin",
    "reachabilitySupported",
    "finishedLaunchingFrontmost",
    "animate",
    "statusBarOrientation",
    "statusBarWindowID",
    "aurigaStatusBarStyle",
    "aurigaStatusBarHidden",
};

} // namespace

HTStateSettings::HTStateSettings() : HTSettingsBag(kStateKeyNames) {}
