#pragma once

#include "foundation/FNValue.h"
#include "groundwork/GWSettingFlag.h"

#include <cstdint>
#include <optional>
#include <string>

using GWSettingKey = std::uint32_t;

// What names the keys (and, if it likes, the values) of a settings container in its description.
class GWSettingDescriptionProvider {
public:
    virtual ~GWSettingDescriptionProvider() = default;

    // Nothing lets the container show the key's number.
    virtual std::optional<std::string> keyDescriptionForSetting(GWSettingKey setting) const = 0;
    // Nothing lets the container render the value its own way.
    virtual std::optional<std::string> valueDescriptionForFlagObjectOfSetting(GWSettingFlag flag, const FNValue& object,
                                                                              GWSettingKey setting) const
    {
        (void)flag;
        (void)object;
        (void)setting;
        return std::nullopt;
    }
};
