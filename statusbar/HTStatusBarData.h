#pragma once

#include "toolkit/PWStatusBarData.h"

#include <cstdint>
#include <string>

// The status-bar record the shell fills and posts: the toolkit's wire format.
using HTStatusBarData = PWStatusBarData;
inline constexpr int kHTStatusBarItemCount = kPWStatusBarItemCount;

// Items of the record by index.
enum HTStatusBarItem : int {
    kHTStatusBarItemTime = 0,
    kHTStatusBarItemQuietMode = 1,
    kHTStatusBarItemAirplaneMode = 2,
    kHTStatusBarItemSignalStrength = 3,
    kHTStatusBarItemService = 4,
    kHTStatusBarItemPersonName = 5,
    kHTStatusBarItemDataNetwork = 6,
    kHTStatusBarItemBattery = 8,
    kHTStatusBarItemBatteryPercent = 9,
    kHTStatusBarItemNotCharging = 10,
    kHTStatusBarItemBluetoothBattery = 11,
    kHTStatusBarItemBluetooth = 12,
    kHTStatusBarItemTTY = 13,
    kHTStatusBarItemAlarm = 14,
    kHTStatusBarItemLocation = 17,
    kHTStatusBarItemRotationLock = 18,
    kHTStatusBarItemSkycast = 20,
    kHTStatusBarItemAssistant = 21,
    kHTStatusBarItemAutocast = 22,
    kHTStatusBarItemVPN = 24,
    kHTStatusBarItemCallForwarding = 25,
    kHTStatusBarItemActivity = 26,
    kHTStatusBarItemThermalColor = 27,
    kHTStatusBarItemZarnet = 28,
};

// One-shot effects a post asks of the status bars.
enum : std::uint32_t {
    kHTStatusBarActionServiceChanged = 1,
    kHTStatusBarActionBluetoothConnected = 2,
    kHTStatusBarActionAirplaneModeChanged = 4,
    kHTStatusBarActionServiceCrossfadeChanged = 8,
    kHTStatusBarActionQuietModeChanged = 16,
};

// Names for the status-bar log: an item, a data network type, a battery state ("(%i)" for any
// value without a name).
std::string HTStatusBarItemName(int item);
std::string HTStatusBarDataNetworkTypeName(int type);
std::string HTStatusBarBatteryStateName(int state);
