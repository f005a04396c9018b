#include "applications/HTProcessSettings.h"

namespace {

constexpr const char* kProcessKeyNames[] = {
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

HTProcessSettings::HTProcessSettings() : HTSettingsBag(kProcessKeyNames) {}
