#pragma once

#include <cstdint>

// A three-valued flag of a settings container: no, yes, or not set. Not set is the largest
// signed 32-bit integer (not -1), so that it never reads as a truth value by accident.
using GWSettingFlag = std::int32_t;

inline constexpr GWSettingFlag GWSettingFlagNo = 0;
inline constexpr GWSettingFlag GWSettingFlagYes = 1;
inline constexpr GWSettingFlag GWSettingFlagNotSet = 2147483647;

constexpr GWSettingFlag GWSettingFlagForBool(bool value)
{
    return value ? GWSettingFlagYes : GWSettingFlagNo;
}

// Yes for YES; NO leaves the setting unset.
constexpr GWSettingFlag GWSettingFlagIfYes(bool value)
{
    return value ? GWSettingFlagYes : GWSettingFlagNotSet;
}

constexpr bool GWSettingFlagIsYes(GWSettingFlag flag)
{
    return flag == GWSettingFlagYes;
}

constexpr bool GWSettingFlagIsExplicitNo(GWSettingFlag flag)
{
    return flag == GWSettingFlagNo;
}
