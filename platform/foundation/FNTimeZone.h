#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

// The key of the device's global preferences for its time zone.
inline constexpr const char* kFNGlobalPreferencesTimeZoneKey = "TimeZone";

// Posted (no object) after the device's time zone changed.
inline constexpr const char* FNSystemTimeZoneDidChangeNotification = "FNSystemTimeZoneDidChangeNotification";

// A geopolitical time zone ("Europe/Paris") or a fixed offset ("GMT+02:00"): its offset from GMT,
// daylight-saving time and abbreviation at any date, from ICU's zone data.
class FNTimeZone : public FNObject {
public:
    // nullptr when ICU does not know the name (names are case-sensitive, as in the zone data).
    static std::shared_ptr<FNTimeZone> timeZoneWithName(const std::string& name);
    // The device's zone: the global preferences' "TimeZone" when ICU knows it, else UTC.
    static std::shared_ptr<FNTimeZone> systemTimeZone();
    ~FNTimeZone() override;

    const std::string& name() const { return name_; }
    int secondsFromGMTForDate(FNDate date) const;
    bool isDaylightSavingTimeForDate(FNDate date) const;
    // The short name at that date as written in English ("PST", "PDT", "GMT+1", "UTC").
    std::string abbreviationForDate(FNDate date) const;
    // The zone's next change of offset after the date (a daylight-saving transition); nothing for
    // a zone that keeps one offset from then on.
    std::optional<FNDate> nextDaylightSavingTimeTransitionAfterDate(FNDate date) const;
    // The same at the clock's current time.
    int secondsFromGMT() const { return secondsFromGMTForDate(FNDate::now()); }
    bool isDaylightSavingTime() const { return isDaylightSavingTimeForDate(FNDate::now()); }
    std::string abbreviation() const { return abbreviationForDate(FNDate::now()); }

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    struct Zone;
    FNTimeZone(std::string name, std::unique_ptr<Zone> zone);

private:
    std::string name_;
    std::unique_ptr<Zone> zone_;
};
