#pragma once

#include <string>
#include <vector>

// The low-level graphics and event services: telling applications that their preferences changed.

// Tells the application with that bundle identifier to re-read the key of its preferences.
void GRSendAppPreferencesChanged(const std::string& bundleIdentifier, const std::string& key);

struct GRAppPreferencesChange {
    std::string bundleIdentifier;
    std::string key;
};
std::vector<GRAppPreferencesChange> GRSentAppPreferencesChangesForTesting();

// Hardware keyboards of the simulated device: whether one is attached. A keyboard coming or going
// posts kGRHardwareKeyboardAvailabilityChangedNotification (no object) on the default centre.
inline constexpr const char* kGRHardwareKeyboardAvailabilityChangedNotification =
    "GRHardwareKeyboardAvailabilityChangedNotification";
bool GREventIsHardwareKeyboardAttached();
void GRSimulateHardwareKeyboardAttached(bool attached);
