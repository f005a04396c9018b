#pragma once

// Posted on the default centre (no object) by the voice assistant's preferences when the user
// turns the assistant on or off, or changes how it may be used.
inline constexpr const char* VAPreferencesDidChangeNotification = "VAPreferencesDidChangeNotification";
