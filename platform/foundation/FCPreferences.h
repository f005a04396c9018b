#pragma once

#include "foundation/FNValue.h"

#include <string>

// Preferences addressed by application, user and host, as the core library offers them. The
// device has one user; "any application" is the device-wide global domain, and values kept for
// the current host live apart from those kept for any host.
inline constexpr const char* kFCPreferencesAnyApplication = "kFCPreferencesAnyApplication";
inline constexpr const char* kFCPreferencesCurrentUser = "kFCPreferencesCurrentUser";
inline constexpr const char* kFCPreferencesAnyHost = "kFCPreferencesAnyHost";
inline constexpr const char* kFCPreferencesCurrentHost = "kFCPreferencesCurrentHost";

FNValue FCPreferencesCopyValue(const std::string& key, const std::string& application, const std::string& user,
                               const std::string& host);
// A null value removes the key. Nothing is written until synchronized.
void FCPreferencesSetValue(const std::string& key, const FNValue& value, const std::string& application,
                           const std::string& user, const std::string& host);
bool FCPreferencesSynchronize(const std::string& application, const std::string& user, const std::string& host);
// Drops what was read, so the next read sees what other writers stored.
void FCPreferencesFlushCachesForIdentifier(const std::string& application, const std::string& user);
