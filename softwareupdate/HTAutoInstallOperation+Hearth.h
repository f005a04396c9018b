#pragma once

#include "softwareupdate/HTSoftwareUpdateTypes.h"

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "osupdate/OUTypes.h"

#include <memory>
#include <optional>
#include <string>

class FNDateFormatter;
class OUAutoInstallOperation;

// The shell's reading of an auto-install operation's forecast window: rounded to full hours,
// formatted, and classed as tonight, tomorrow night or later against the moment it was first asked.
class _HTAutoInstallForecastDateCache : public FNObject {
public:
    explicit _HTAutoInstallForecastDateCache(OUAutoInstallForecast forecast);

    std::uint64_t scheduleType() const { return scheduleType_; }
    std::optional<FNDate> roundedStartDate() const { return roundedStartDate_; }
    std::optional<FNDate> roundedEndDate() const { return roundedEndDate_; }
    std::optional<std::string> roundedStartTimeString() const;
    std::optional<std::string> roundedEndTimeString() const;
    std::string formatCardinalityForStartTime() const;
    std::string formatCardinalityForEndTime() const;
    // "SINGULAR" for one o'clock (and 13:00 in a 12-hour locale), else "PLURAL".
    std::string formatCardinalityForDate(std::optional<FNDate> date) const;
    std::string description() const override;

private:
    void parseForecast();
    std::shared_ptr<FNDateFormatter> timeFormatter() const;
    bool uses24HourTimeForLocale() const;

    OUAutoInstallForecast forecast_;
    std::optional<FNDate> roundedStartDate_;
    std::optional<FNDate> roundedEndDate_;
    std::uint64_t scheduleType_ = HTAutoInstallForecastScheduleTypeUnknown;
    mutable std::shared_ptr<FNDateFormatter> timeFormatter_;
};

// The moment a day (its start in the device's time zone) shows that wall-clock time of day.
FNDate HTDateAtTimeOfDay(FNDate startOfDay, double secondsIntoDay);

// The shell's additions to an auto-install operation.
bool HTAutoInstallOperationIsForecastLogicallyExpired(const OUAutoInstallOperation& operation);
bool HTAutoInstallOperationIsValid(const OUAutoInstallOperation& operation);
// Valid and accepted by the user.
bool HTAutoInstallOperationIsScheduled(const OUAutoInstallOperation& operation);
// Made on the first question and kept with the operation.
std::shared_ptr<_HTAutoInstallForecastDateCache> HTAutoInstallOperationForecastDateCache(OUAutoInstallOperation& operation);
std::uint64_t HTAutoInstallOperationScheduleType(OUAutoInstallOperation& operation);
std::string HTAutoInstallOperationDescription(OUAutoInstallOperation& operation);

// Holds an offered install-tonight operation for whoever shows it; the operation is cancelled when
// the last holder lets go of it unless the user accepted it.
class HTSoftwareUpdateInstallOperationLifeCycleHandler : public FNObject {
public:
    explicit HTSoftwareUpdateInstallOperationLifeCycleHandler(std::shared_ptr<OUAutoInstallOperation> operation);
    ~HTSoftwareUpdateInstallOperationLifeCycleHandler() override;

    const std::shared_ptr<OUAutoInstallOperation>& tryTonightOperation() const { return operation_; }
    bool used() const { return used_; }
    void setUsed(bool used) { used_ = used; }
    void cancel();

private:
    void clearTryTonightOperation(bool cancelling, const std::string& reason);

    std::shared_ptr<OUAutoInstallOperation> operation_;
    bool used_ = false;
};
