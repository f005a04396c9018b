/*
 * Converts dates to and from ISO 8601 UTC text with its own integer day arithmetic. Writing floors
 * to whole seconds, clamps to the years the parser accepts, and splits the result into a day
 * number and a time of day; reading checks the fields and adds them up again. The two civil-date
 * helpers are inverses and share their constants, so they must change together.
 */
#include "foundation/FNDate.h"

#include "foundation/FNClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The years the text form reads.
constexpr long long kEarliestYear = -9999;
constexpr long long kLatestYear = 99999;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), after Howard Hinnant.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yoe 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, counted in the March-based year 1969: era 4, yoe 369, doy 306, doe 135080,
    // and 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections remove leap days already passed: doe 1460, a February 29, gives 1459 / 365 =
    // 3, where plain division would give year 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

} // namespace

FNDate FNDate::now()
{
    return FNClock::current().now();
}

std::string FNDate::iso8601String() const
{
    const double unix = std::floor(timeIntervalSince1970());
    // NaN would pass through the clamp below, and converting it to an integer is undefined.
    if (!std::isfinite(unix))
        return "0001-01-01T00:00:00Z";
    // Any finite date can be held (a binary property list may carry one), but the text only says
    // the years it reads back: a date beyond them is said as the nearest one it can say.
    static const double earliest = static_cast<double>(daysFromCivil(kEarliestYear, 1, 1) * 86400);
    static const double latest = static_cast<double>(daysFromCivil(kLatestYear, 12, 31) * 86400 + 86399);
    long long seconds = static_cast<long long>(std::clamp(unix, earliest, latest));
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // The remainder takes the dividend's sign, so times before 1970 borrow a day: -1 becomes day
    // -1, rest 86399, or 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    long long year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", year, month, day, rest / 3600,
                  (rest / 60) % 60, rest % 60);
    return buffer;
}

bool FNDate::fromISO8601String(const std::string& text, FNDate& out)
{
    long long year;
    unsigned month, day, hour, minute, second;
    char zone = 0;
    int consumed = 0;
    // %n is not counted among the 7 conversions; it stores the length read, which exposes trailing
    // text.
    if (std::sscanf(text.c_str(), "%lld-%2u-%2uT%2u:%2u:%2u%c%n", &year, &month, &day, &hour, &minute, &second, &zone,
                    &consumed) != 7 ||
        zone != 'Z' || static_cast<size_t>(consumed) != text.size())
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
        year < kEarliestYear || year > kLatestYear)
        return false;
    const long long days = daysFromCivil(year, month, day);
    // Written only on success, so a refused text leaves the caller's date as it was.
    out = withTimeIntervalSince1970(static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second));
    return true;
}
