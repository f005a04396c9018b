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
