/*
 * Turns item, network type and battery state numbers into names for the log. The three public
 * functions share one lookup, which falls back to the number in brackets when it lies outside the
 * table or has no name.
 */
#include "statusbar/HTStatusBarData.h"

#include "foundation/FNFormat.h"

#include <array>

namespace {

std::string nameOrNumber(const char* const* names, std::size_t count, int value)
{
    // The sign is tested before the cast, since a negative value would become a huge index. Item 7
    // is inside the table but null there, so it gives "(7)".
    if (value >= 0 && static_cast<std::size_t>(value) < count && names[value])
        return names[value];
    return FNFormat("(%i)", value);
}

} // namespace

std::string HTStatusBarItemName(int item)
{
    // A name's position is its item index, so gaps must stay as nullptr.
    static const std::array<const char*, kHTStatusBarItemCount> kNames = {
        "time", "quietMode", "airplaneMode", "signalStrength", "service", "personName", "dataNetwork", nullptr,
        "battery", "batteryPercent", "notCharging", "bluetoothBattery", "bluetooth", "tty", "alarm", "zuva", nullptr,
        "location", "rotationLock", "doubleHeight", "skycast", "assistant", "autocast", nullptr, "vpn",
        "callForwarding", "activity", "thermalColor", "zarnet"};
    return nameOrNumber(kNames.data(), kNames.size(), item);
}

std::string HTStatusBarDataNetworkTypeName(int type)
{
    static const char* const kNames[] = {"GPRS", "Edge", "UMTS", "4G", "LTE", "WiFi", "Hotspot", "1x"};
    return nameOrNumber(kNames, std::size(kNames), type);
}

std::string HTStatusBarBatteryStateName(int state)
{
    static const char* const kNames[] = {"draining", "charging", "charged"};
    return nameOrNumber(kNames, std::size(kNames), state);
}
