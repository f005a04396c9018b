#include "foundation/FNTimeZone.h"

#include "foundation/FNFormat.h"
#include "foundation/FNICU.h"
#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"

#include <unicode/basictz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/tztrans.h>
#include <unicode/timezone.h>

#include <functional>

struct FNTimeZone::Zone {
    std::unique_ptr<icu::TimeZone> zone;
};

namespace {

void offsetsAt(const icu::TimeZone& zone, FNDate date, int32_t& raw, int32_t& daylight)
{
    UErrorCode status = U_ZERO_ERROR;
    zone.getOffset(FNICUDate(date), false, raw, daylight, status);
    if (U_FAILURE(status))
        raw = daylight = 0;
}

} // namespace

FNTimeZone::FNTimeZone(std::string name, std::unique_ptr<Zone> zone) : name_(std::move(name)), zone_(std::move(zone))
{
}

FNTimeZone::~FNTimeZone() = default;

std::shared_ptr<FNTimeZone> FNTimeZone::timeZoneWithName(const std::string& name)
{
    const icu::UnicodeString id = FNICUString(name);
    icu::UnicodeString canonical;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(id, canonical, status);
    if (U_FAILURE(status) || canonical.isEmpty() || canonical == UNICODE_STRING_SIMPLE(UCAL_UNKNOWN_ZONE_ID))
        return nullptr;
    auto zone = std::make_unique<Zone>();
    zone->zone.reset(icu::TimeZone::createTimeZone(id));
    return std::make_shared<FNTimeZone>(name, std::move(zone));
}

std::shared_ptr<FNTimeZone> FNTimeZone::systemTimeZone()
{
    const std::optional<std::string> name =
        FNUserDefaults::globalDomain()->stringForKey(kFNGlobalPreferencesTimeZoneKey);
    if (name) {
        if (auto zone = timeZoneWithName(*name))
            return zone;
        FNLog("Unknown system time zone '%@'; using UTC", *name);
    }
    return timeZoneWithName("UTC");
}

int FNTimeZone::secondsFromGMTForDate(FNDate date) const
{
    int32_t raw = 0, daylight = 0;
    offsetsAt(*zone_->zone, date, raw, daylight);
    return (raw + daylight) / 1000;
}

bool FNTimeZone::isDaylightSavingTimeForDate(FNDate date) const
{
    int32_t raw = 0, daylight = 0;
    offsetsAt(*zone_->zone, date, raw, daylight);
    return daylight != 0;
}

std::string FNTimeZone::abbreviationForDate(FNDate date) const
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(UNICODE_STRING_SIMPLE("zzz"), icu::Locale("en_US"), status);
    if (U_FAILURE(status))
        return {};
    format.setTimeZone(*zone_->zone);
    icu::UnicodeString text;
    format.format(FNICUDate(date), text);
    return FNStringFromICU(text);
}

bool FNTimeZone::isEqual(const FNObject* other) const
{
    auto zone = dynamic_cast<const FNTimeZone*>(other);
    return zone && zone->name_ == name_;
}

std::size_t FNTimeZone::hash() const
{
    return std::hash<std::string>()(name_);
}

std::string FNTimeZone::description() const
{
    return FNFormat("%s (%s) offset %d", name_, abbreviation(), secondsFromGMT());
}

std::optional<FNDate> FNTimeZone::nextDaylightSavingTimeTransitionAfterDate(FNDate date) const
{
    const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone_->zone.get());
    if (!basic)
        return std::nullopt;
    icu::TimeZoneTransition transition;
    if (!basic->getNextTransition(FNICUDate(date), false, transition))
        return std::nullopt;
    return FNDateFromICU(transition.getTime());
}
