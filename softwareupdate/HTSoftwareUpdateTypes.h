#pragma once

#include "foundation/FNDate.h"

#include <cstdint>
#include <optional>
#include <string>

// Which install alert the user sees next once an update is downloaded.
enum HTSoftwareUpdateAlertFlow : std::uint64_t {
    HTSoftwareUpdateAlertFlowNone = 0,
    HTSoftwareUpdateAlertFlowAutoDownloadNotify = 1,
    HTSoftwareUpdateAlertFlowManualUserDownload = 2,
    HTSoftwareUpdateAlertFlowInstallTonightWithCountdown = 3,
    HTSoftwareUpdateAlertFlowInstallWithoutCountdown = 4,
};

// How the date of the next install alert is chosen.
enum HTSoftwareUpdateRepopStrategy : std::uint64_t {
    HTSoftwareUpdateRepopStrategyNone = 0,
    HTSoftwareUpdateRepopStrategyDefault = 1,
    HTSoftwareUpdateRepopStrategyImmediate = 2,
    HTSoftwareUpdateRepopStrategyImmediateWithSmallBuffer = 3,
    HTSoftwareUpdateRepopStrategyOneMinute = 4,
    HTSoftwareUpdateRepopStrategyOneWeek = 5,
    HTSoftwareUpdateRepopStrategyUntilAble = 6,
};

enum HTSoftwareUpdateInstallType : std::uint64_t { HTSoftwareUpdateInstallTypeNow = 0, HTSoftwareUpdateInstallTypeTonight = 1 };
enum HTSoftwareUpdateInstallSource : std::uint64_t {
    HTSoftwareUpdateInstallSourceUserAction = 0,
    HTSoftwareUpdateInstallSourceAutomatic = 1,
};
enum HTAutoInstallForecastScheduleType : std::uint64_t {
    HTAutoInstallForecastScheduleTypeUnknown = 0,
    HTAutoInstallForecastScheduleTypeTonight = 1,
    HTAutoInstallForecastScheduleTypeTomorrowNight = 2,
    HTAutoInstallForecastScheduleTypeLater = 3,
};

// Display names for logs; nothing for values outside the sets, except the flow ("Unknown").
std::string HTStringFromSoftwareUpdateAlertFlow(std::uint64_t flow);
std::optional<std::string> HTStringFromSoftwareUpdateRepopStrategy(std::uint64_t strategy);
std::optional<std::string> HTStringFromSoftwareUpdateInstallType(std::uint64_t type);
std::optional<std::string> HTStringFromSoftwareUpdateInstallSource(std::uint64_t source);
std::optional<std::string> HTStringFromAutoInstallForecastScheduleType(std::uint64_t type);

// A date as the subsystem's logs show it: short day and month with the time; "(null)" for none.
std::string HTSoftwareUpdateLogDate(const std::optional<FNDate>& date);
// The text of the shell's string table for the key on this device's model (the key with the
// model's suffix) when the table has one, else the key's own.
std::string HTSoftwareUpdateModelSpecificLocalizedString(const std::string& key);
