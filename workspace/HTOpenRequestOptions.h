#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Readers of the options other processes send with their requests: a value of the wrong type
// counts as absent, never as a lenient conversion.
namespace HTOpenRequestOptions {

inline bool boolOption(const FNValue& options, std::string_view key)
{
    return options[key].asBoolean().value_or(false);
}

// The dictionary under the key, or null.
inline FNValue dictionaryOption(const FNValue& options, std::string_view key)
{
    const FNValue& value = options[key];
    return value.isDictionary() ? value : FNValue();
}

inline FNValue arrayOption(const FNValue& options, std::string_view key)
{
    const FNValue& value = options[key];
    return value.isArray() ? value : FNValue();
}

inline std::optional<std::string> stringOption(const FNValue& options, std::string_view key)
{
    if (auto text = options[key].asString())
        return std::string(*text);
    return std::nullopt;
}

inline std::optional<std::int64_t> integerOption(const FNValue& options, std::string_view key)
{
    return options[key].asInteger();
}

} // namespace HTOpenRequestOptions

// Entitlements of the processes that ask.
inline constexpr const char* kHTDebugApplicationsEntitlement = "com.varnel.hearth.debugapplications";
inline constexpr const char* kHTOpenSensitiveURLEntitlement = "com.varnel.hearth.opensensitiveurl";
inline constexpr const char* kHTAllowAllCallURLsEntitlement = "com.varnel.hearth.allowallcallurls";
inline constexpr const char* kHTOpenURLInBackgroundEntitlement = "com.varnel.hearth.openurlinbackground";
inline constexpr const char* kHTOpenURLsWhenLockedEntitlement = "com.varnel.hearth.openurlswhenlocked";
