#include "applications/HTProcessSettings.h"

namespace {

constexpr const char* kKeyNames[] = {
    "notASetting",
    "arguments",
    "environment",
    "standardOut",
    "standardError",
    "waitForDebugger",
    "disableASLR",
    "relaunchAfterExiting",
};

} // namespace

HTProcessSettings::HTProcessSettings() : HTSettingsBag(kKeyNames) {}
