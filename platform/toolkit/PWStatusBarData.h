#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Indices of the status-bar items, the positions in the record's enabled bytes.
inline constexpr int kPWStatusBarItemCount = 29;

// The status-bar data record, the wire format between the shell and every status bar: 29 item
// enabled bytes, then the items' values at fixed offsets, little-endian, bytes not written zero.
// Text fields are UTF-8 ending in a NUL inside the field.
struct PWStatusBarData {
    std::int8_t itemIsEnabled[kPWStatusBarItemCount];
    char timeString[64];
    std::uint8_t padding0[3];
    std::int32_t gsmSignalStrengthRaw;
    std::int32_t gsmSignalStrengthBars;
    char serviceString[100];
    char serviceCrossfadeString[100];
    char serviceImages[2][100];
    char operatorDirectory[1024];
    std::uint32_t serviceContentType;
    std::int32_t wifiSignalStrengthRaw;
    std::int32_t wifiSignalStrengthBars;
    std::uint32_t dataNetworkType;
    std::int32_t batteryCapacity;
    std::uint32_t batteryState;
    char batteryDetailString[150];
    std::uint8_t padding1[2];
    std::int32_t bluetoothBatteryCapacity;
    std::int32_t thermalColor;
    // Bit 0 thermalSunlightMode, bit 1 slowActivity, bit 2 syncActivity.
    std::uint8_t bitsA;
    char activityDisplayId[256];
    // Bit 0 bluetoothConnected, bit 1 displayRawGSMSignal, bit 2 displayRawWifiSignal, bit 3
    // locationIconType, bit 4 quietModeInactive.
    std::uint8_t bitsB;
    std::uint8_t padding2[2];
    std::uint32_t tetheringConnectionCount;
    // Bit 0 batterySaverModeActive, bit 1 deviceIsRTL.
    std::uint8_t bitsC;
    char breadcrumbTitle[256];
    char breadcrumbSecondaryTitle[256];
    char personName[100];
    std::uint8_t padding3[3];
};

static_assert(sizeof(PWStatusBarData) == 2592);
static_assert(offsetof(PWStatusBarData, timeString) == 29);
static_assert(offsetof(PWStatusBarData, gsmSignalStrengthRaw) == 96);
static_assert(offsetof(PWStatusBarData, serviceString) == 104);
static_assert(offsetof(PWStatusBarData, serviceContentType) == 1528);
static_assert(offsetof(PWStatusBarData, batteryDetailString) == 1552);
static_assert(offsetof(PWStatusBarData, bluetoothBatteryCapacity) == 1704);
static_assert(offsetof(PWStatusBarData, bitsA) == 1712);
static_assert(offsetof(PWStatusBarData, bitsB) == 1969);
static_assert(offsetof(PWStatusBarData, tetheringConnectionCount) == 1972);
static_assert(offsetof(PWStatusBarData, bitsC) == 1976);
static_assert(offsetof(PWStatusBarData, breadcrumbTitle) == 1977);
static_assert(offsetof(PWStatusBarData, personName) == 2489);

// Bits of the record's three bit bytes.
enum : std::uint8_t {
    kPWStatusBarBitThermalSunlightMode = 1 << 0,
    kPWStatusBarBitSlowActivity = 1 << 1,
    kPWStatusBarBitSyncActivity = 1 << 2,
};
enum : std::uint8_t {
    kPWStatusBarBitBluetoothConnected = 1 << 0,
    kPWStatusBarBitDisplayRawGSMSignal = 1 << 1,
    kPWStatusBarBitDisplayRawWifiSignal = 1 << 2,
    kPWStatusBarBitLocationIconType = 1 << 3,
    kPWStatusBarBitQuietModeInactive = 1 << 4,
};
enum : std::uint8_t {
    kPWStatusBarBitBatterySaverModeActive = 1 << 0,
    kPWStatusBarBitDeviceIsRTL = 1 << 1,
};

// Writes the text into a record's text field with its NUL; a text that does not fit clears the
// field, so an old text never stays shown for a new one. Answers whether the text fit.
template <std::size_t N> bool PWStatusBarWriteText(char (&field)[N], std::string_view text)
{
    std::memset(field, 0, N);
    if (text.size() + 1 > N)
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

// The text of a field, up to its NUL (or the field's end, for a record from outside).
template <std::size_t N> std::string_view PWStatusBarReadText(const char (&field)[N])
{
    return {field, strnlen(field, N)};
}

// A status bar's local overrides: per item, whether the enabled byte below replaces the live one;
// a 24-bit set of value-override flags; and the values, laid out as a record.
struct PWStatusBarOverrideData {
    std::uint8_t overrideItemIsEnabled[kPWStatusBarItemCount];
    std::uint8_t overrideBits[3];
    PWStatusBarData values;

    bool hasOverrideBit(int bit) const { return (overrideBits[bit / 8] >> (bit % 8)) & 1; }
    void setOverrideBit(int bit) { overrideBits[bit / 8] |= static_cast<std::uint8_t>(1 << (bit % 8)); }
};

static_assert(sizeof(PWStatusBarOverrideData) == 2624);
static_assert(offsetof(PWStatusBarOverrideData, values) == 32);

// Value-override flags a status bar honours: each replaces the live value of its field.
enum PWStatusBarOverrideBit : int {
    kPWStatusBarOverrideTimeString = 0,
    kPWStatusBarOverrideGSMSignalStrengthBars = 2,
    kPWStatusBarOverrideWifiSignalStrengthBars = 9,
    kPWStatusBarOverrideBatteryCapacity = 12,
    kPWStatusBarOverrideBatteryState = 13,
    kPWStatusBarOverrideBreadcrumb = 20,
};
