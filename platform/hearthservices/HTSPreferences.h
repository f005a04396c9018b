#pragma once

#include <memory>

class FNUserDefaults;

// The sibling services' own defaults domain, where what they keep for every process lives across
// restarts of the shell.
inline constexpr const char* kHTSPreferencesDomain = "com.varnel.hearthservices";

// The domain, for this process; writes reach the file at once, since other processes read it.
std::shared_ptr<FNUserDefaults> HTSPreferences();
