/*
 * Turns a moment into a code for its part of the day: the date becomes a local minute from 0 to
 * 1439, the locale becomes a set of rules, and the first rule holding that minute gives the code.
 * Rules are read from ICU's resource bundles once per locale identifier and kept, behind a lock,
 * for the life of the process. Where ICU yields nothing usable, a built-in set takes its place, so
 * a lookup ends with a code either way.
 */
#include "foundation/FNDayPeriod.h"

#include "foundation/FNLocale.h"
#include "foundation/FNTimeZone.h"

#include <unicode/ures.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMorning = 0;
constexpr int kAfternoon = 2;
constexpr int kEvening = 4;
constexpr int kNight = 6;
constexpr int kNoon = 8;
constexpr int kMidnight = 9;

// A locale's periods of the day, in minutes of the day: each runs from its start up to (not
// including) its end, across midnight when the end comes first; noon and midnight are moments.
struct DayPeriodRules {
    struct Period {
        int code;
        int from;
        int before;
    };
    // While this is false, minute 0 is matched against the periods like any other minute; the same
    // goes for noon and its flag.
    bool hasMidnight = false;
    bool hasNoon = false;
    std::vector<Period> periods;
};

// The plain periods, for a locale the library's data does not cover.
const DayPeriodRules& plainRules()
{
    // Night runs from 1260 to 360: its end is below its start, which the matching reads as
    // crossing midnight. Together the four periods leave no minute uncovered.
    static const DayPeriodRules rules{true, true, {{kMorning, 6 * 60, 12 * 60}, {kAfternoon, 12 * 60, 18 * 60},
                                                   {kEvening, 18 * 60, 21 * 60}, {kNight, 21 * 60, 6 * 60}}};
    return rules;
}

std::optional<int> codeForPeriodName(std::string_view name)
{
    // These numbers are what the caller receives, so they must stay in step with the constants
    // above. A name not listed gives nothing, and its entry is skipped.
    static const std::pair<std::string_view, int> kCodes[] = {{"morning1", 0}, {"morning2", 1}, {"afternoon1", 2},
                                                              {"afternoon2", 3}, {"evening1", 4}, {"evening2", 5},
                                                              {"night1", 6},     {"night2", 7}};
    for (const auto& [known, code] : kCodes)
        if (known == name)
            return code;
    return std::nullopt;
}

// "HH:MM" as minutes of the day (up to 24:00), or nothing.
std::optional<int> minutesOfDay(const UChar* text, std::int32_t length)
{
    // The length check also keeps the fixed places read below inside the text.
    if (!text || length != 5 || text[2] != u':')
        return std::nullopt;
    int digits[4];
    const int places[4] = {0, 1, 3, 4};
    for (int index = 0; index < 4; ++index) {
        const UChar digit = text[places[index]];
        if (digit < u'0' || digit > u'9')
            return std::nullopt;
        digits[index] = digit - u'0';
    }
    const int hours = digits[0] * 10 + digits[1];
    const int minutes = digits[2] * 10 + digits[3];
    // "24:00" gives 1440, one past the last minute, so a period can end at midnight without
    // wrapping; "24:01" is refused.
    if (minutes > 59 || hours * 60 + minutes > 24 * 60)
        return std::nullopt;
    return hours * 60 + minutes;
}

// Only ASCII survives; any other code unit becomes '?'. The result serves as a resource key.
std::string utf8(const UChar* text, std::int32_t length)
{
    std::string out;
    for (std::int32_t index = 0; index < length; ++index)
        out.push_back(text[index] < 0x80 ? static_cast<char>(text[index]) : '?');
    return out;
}

// The rule set the library's day-period data gives the locale (its identifier, then shorter ones
// down to the language, then the root), or nothing when the data is not there or not as expected.
std::optional<DayPeriodRules> libraryRulesForLocale(const std::string& identifier)
{
    // One status runs through all the opens: after a failure the later ICU calls do nothing, and
    // closing a null bundle is harmless, so no early return is needed.
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* data = ures_openDirect(nullptr, "dayPeriods", &status);
    UResourceBundle* locales = ures_getByKey(data, "locales", nullptr, &status);
    std::string setName;
    if (U_SUCCESS(status)) {
        std::string candidate = identifier;
        std::replace(candidate.begin(), candidate.end(), '-', '_');
        for (;;) {
            // Each try has its own status, because a miss is expected and must not spoil the
            // shared one. "zh-Hant-TW" is tried as zh_Hant_TW, zh_Hant, zh and then root.
            UErrorCode lookup = U_ZERO_ERROR;
            std::int32_t length = 0;
            const UChar* name = ures_getStringByKey(locales, candidate.empty() ? "root" : candidate.c_str(), &length, &lookup);
            if (U_SUCCESS(lookup)) {
                setName = utf8(name, length);
                break;
            }
            if (candidate.empty())
                break;
            const auto cut = candidate.rfind('_');
            candidate = cut == std::string::npos ? std::string() : candidate.substr(0, cut);
        }
    }
    std::optional<DayPeriodRules> rules;
    UResourceBundle* sets = ures_getByKey(data, "rules", nullptr, &status);
    UResourceBundle* set = setName.empty() ? nullptr : ures_getByKey(sets, setName.c_str(), nullptr, &status);
    if (set && U_SUCCESS(status)) {
        rules.emplace();
        while (ures_hasNext(set)) {
            UErrorCode entryStatus = U_ZERO_ERROR;
            UResourceBundle* period = ures_getNextResource(set, nullptr, &entryStatus);
            // A failed entry ends the reading, but the periods gathered so far are kept.
            if (U_FAILURE(entryStatus))
                break;
            const std::string_view key = ures_getKey(period) ? ures_getKey(period) : "";
            auto field = [&](const char* name) {
                UErrorCode fieldStatus = U_ZERO_ERROR;
                std::int32_t length = 0;
                const UChar* text = ures_getStringByKey(period, name, &length, &fieldStatus);
                return U_SUCCESS(fieldStatus) ? minutesOfDay(text, length) : std::nullopt;
            };
            if (key == "midnight") {
                // A missing or malformed time is an empty optional, which never equals a number,
                // so the flag stays false.
                rules->hasMidnight = field("at") == 0;
            } else if (key == "noon") {
                rules->hasNoon = field("at") == 12 * 60;
            } else if (auto code = codeForPeriodName(key)) {
                const auto from = field("from");
                const auto before = field("before");
                if (from && before)
                    rules->periods.push_back({*code, *from, *before});
            }
            ures_close(period);
        }
        // Noon and midnight alone cannot place the other minutes, so a set without periods counts
        // as no data.
        if (rules->periods.empty())
            rules.reset();
    }
    ures_close(set);
    ures_close(sets);
    ures_close(locales);
    ures_close(data);
    return rules;
}

const DayPeriodRules& rulesForLocale(const std::shared_ptr<FNLocale>& locale)
{
    static std::mutex lock;
    // Entries are never erased and map nodes do not move, so the returned reference stays valid
    // after the lock is released.
    static std::map<std::string, std::optional<DayPeriodRules>> known;
    const std::string identifier = locale ? locale->identifier() : std::string();
    std::lock_guard guard(lock);
    auto found = known.find(identifier);
    // An empty result is stored too, so a locale without data is not looked up again.
    if (found == known.end())
        found = known.emplace(identifier, libraryRulesForLocale(identifier)).first;
    return found->second ? *found->second : plainRules();
}

} // namespace

int FNDayPeriodForDate(FNDate date, const std::shared_ptr<FNLocale>& locale, const std::shared_ptr<FNTimeZone>& timeZone)
{
    // Without a time zone the date is read as UTC.
    const double local = date.timeIntervalSince1970() + (timeZone ? timeZone->secondsFromGMTForDate(date) : 0);
    const long long seconds = static_cast<long long>(std::floor(local));
    // The remainder is negative before 1970, so a day is added and the remainder taken again: -1
    // second becomes 86399, minute 1439.
    const int minute = static_cast<int>((((seconds % 86400) + 86400) % 86400) / 60);
    const DayPeriodRules& rules = rulesForLocale(locale);
    // The two moments are tested before the periods, which would otherwise claim their minute.
    if (minute == 0 && rules.hasMidnight)
        return kMidnight;
    if (minute == 12 * 60 && rules.hasNoon)
        return kNoon;
    for (const auto& period : rules.periods) {
        // For night from 1260 to 360, 23:30 (1410) passes the first test and 05:00 (300) the
        // second.
        const bool inside = period.from <= period.before ? minute >= period.from && minute < period.before
                                                         : minute >= period.from || minute < period.before;
        if (inside)
            return period.code;
    }
    // Reached only when the locale's periods leave a gap at this minute.
    return kNight;
}
