#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What a client sends to ask for a status-bar style override on behalf of an application: its
// identity within the client, the application's process, the override bits, whether it keeps
// other clients off its bits, whether it shows while its application is in the foreground, and
// the text of the double-height status bar.
class HTSStatusBarStyleOverridesAssertionData : public FNObject {
public:
    HTSStatusBarStyleOverridesAssertionData(std::string uniqueIdentifier, std::int32_t pid,
                                            std::uint32_t statusBarStyleOverrides, bool exclusive,
                                            bool showsWhenForeground, std::optional<std::string> statusString = {});

    // As it crosses between processes; a value that is not a well-formed record gives nil.
    FNValue propertyList() const;
    static std::shared_ptr<HTSStatusBarStyleOverridesAssertionData> withPropertyList(const FNValue& value);

    const std::string& uniqueIdentifier() const { return uniqueIdentifier_; }
    std::int32_t pid() const { return pid_; }
    std::uint32_t statusBarStyleOverrides() const { return statusBarStyleOverrides_; }
    bool isExclusive() const { return exclusive_; }
    bool showsWhenForeground() const { return showsWhenForeground_; }
    const std::optional<std::string>& statusString() const { return statusString_; }
    void setStatusString(std::optional<std::string> text) { statusString_ = std::move(text); }

    std::string description() const override;

private:
    const std::string uniqueIdentifier_;
    const std::int32_t pid_;
    const std::uint32_t statusBarStyleOverrides_;
    const bool exclusive_;
    const bool showsWhenForeground_;
    std::optional<std::string> statusString_;
};

// Identifiers and texts longer than this are refused as they arrive.
inline constexpr std::size_t kHTSStatusBarStyleOverridesMaximumTextLength = 1024;
