#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <string>

// A client process's claim that the status bar show some style overrides (the coloured bars of a
// call, a recording, navigation, location use) over an application, from its taking until it is
// released or invalidated.
class HTStatusBarStyleOverridesAssertion : public FNObject {
public:
    HTStatusBarStyleOverridesAssertion(std::int32_t pid, std::uint32_t statusBarStyleOverrides, std::string reason)
        : pid_(pid), statusBarStyleOverrides_(statusBarStyleOverrides), reason_(std::move(reason))
    {
    }

    std::int32_t pid() const { return pid_; }
    std::uint32_t statusBarStyleOverrides() const { return statusBarStyleOverrides_; }
    const std::string& reason() const { return reason_; }
    bool isValid() const { return valid_; }
    void invalidate() { valid_ = false; }

    std::string description() const override;

private:
    const std::int32_t pid_;
    const std::uint32_t statusBarStyleOverrides_;
    const std::string reason_;
    bool valid_ = true;
};
