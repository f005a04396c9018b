/*
 * Builds a localized date text and finds where the ordinal suffix of its day lies. The factory
 * derives a weekday, month and day pattern, may break it into two lines, and hands it with the
 * system time zone to an ICU formatter writing into a fixed buffer. Where ordinals are supported
 * the date is formatted twice, with plain and with ordinal numbers, and comparing the two gives
 * the suffix's range. A failed format yields an empty header instead of a null pointer.
 */
#include "notificationcenter/HTTodayTableDateHeader.h"

#include "foundation/FNDateFormatter.h"
#include "foundation/FNLocale.h"
#include "foundation/FNTimeZone.h"

#include <unicode/udat.h>
#include <unicode/udisplaycontext.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <array>
#include <vector>

namespace {

constexpr std::int32_t kHTTodayDateHeaderUnits = 128;
constexpr std::int32_t kHTTodayDateHeaderBytes = 256;

// One way to break a pattern: the text to find, whether it must open or close the pattern, and
// what takes its place.
struct HTTodayDateHeaderRule {
    bool atStart;
    std::string found;
    std::string replacement;
};

// The search resumes after the inserted text, so a replacement is not scanned again. The text to
// find must not be empty, or the loop would not end.
void htTodayDateHeaderReplaceAll(std::string& text, const std::string& found, const std::string& replacement)
{
    for (std::size_t at = text.find(found); at != std::string::npos; at = text.find(found, at + replacement.size()))
        text.replace(at, found.size(), replacement);
}

} // namespace

std::set<std::string> HTTodayTableDateHeaderFactory::languagesSupportingDateOrdinals()
{
    return {"en"};
}

bool HTTodayTableDateHeaderFactory::isDateOrdinalSupportedForLocale(const FNLocale& locale)
{
    // The language code alone decides, so regional variants of English such as en_US and en_GB
    // both get ordinals.
    return languagesSupportingDateOrdinals().contains(locale.languageCode());
}

std::string HTTodayTableDateHeaderFactory::dateFormatForLocaleSingleLine(const FNLocale& locale, bool singleLine)
{
    std::string pattern = FNDateFormatter::dateFormatFromTemplate("MMMMEEEEd", locale);
    if (singleLine)
        return pattern;
    // The first matching rule wins and ends the search. "EEEE, MMMM d" opens with "EEEE, " and
    // becomes "EEEE,\nMMMM d", while "d MMMM, EEEE" closes with ", EEEE" and becomes "d
    // MMMM,\nEEEE". A pattern that fits no rule stays on one line.
    const std::vector<HTTodayDateHeaderRule> rules{
        {true, "EEEE ", "EEEE\n"},
        {true, "cccc ", "cccc\n"},
        {true, "EEEE, ", "EEEE,\n"},
        {true, "cccc, ", "cccc,\n"},
        {true, "EEEE\u060C ", "EEEE\u060C\n"},
        {false, ", EEEE", ",\nEEEE"},
    };
    for (const HTTodayDateHeaderRule& rule : rules) {
        const bool matches = rule.atStart ? pattern.starts_with(rule.found) : pattern.ends_with(rule.found);
        if (matches) {
            htTodayDateHeaderReplaceAll(pattern, rule.found, rule.replacement);
            return pattern;
        }
    }
    return pattern;
}

std::shared_ptr<HTTodayTableDateHeader> HTTodayTableDateHeaderFactory::dateHeaderWithDateLocaleSingleLine(FNDate date,
                                                                                                          const FNLocale& locale,
                                                                                                          bool singleLine)
{
    const std::string pattern = dateFormatForLocaleSingleLine(locale, singleLine);
    const bool ordinals = isDateOrdinalSupportedForLocale(locale);
    const std::string zone = FNTimeZone::systemTimeZone()->name();
    std::array<char, kHTTodayDateHeaderBytes> buffer{};
    // These defaults stand when ordinals are off, because the formatter then leaves the three
    // outputs untouched.
    std::size_t start = 0, length = 0;
    bool superscript = false;
    const std::int32_t written = HTTodayDateHeaderFormatDate(date.timeIntervalSince1970(), pattern.c_str(), locale.identifier().c_str(),
                                                             zone.c_str(), buffer.data(), kHTTodayDateHeaderBytes, ordinals, &start,
                                                             &length, &superscript);
    if (written < 0)
        return std::make_shared<HTTodayTableDateHeader>("", HTTodayDateHeaderRange{}, false);
    // The range counts UTF-16 units while the text is stored as UTF-8. The two agree as long as
    // the characters up to the end of the suffix are ASCII.
    return std::make_shared<HTTodayTableDateHeader>(std::string(buffer.data(), static_cast<std::size_t>(written)),
                                                    HTTodayDateHeaderRange{start, length}, superscript);
}

std::shared_ptr<HTTodayTableDateHeader> HTTodayTableDateHeader::dateHeaderWithDateLocaleSingleLine(FNDate date, const FNLocale& locale,
                                                                                                   bool singleLine)
{
    return HTTodayTableDateHeaderFactory::dateHeaderWithDateLocaleSingleLine(date, locale, singleLine);
}

// Runs as a chain on one ICU status: each step is skipped once an earlier one has failed, and
// control still reaches the closing code at the end. Bad arguments return before anything is
// opened, with the buffer untouched.
std::int32_t HTTodayDateHeaderFormatDate(double seconds, const char* pattern, const char* localeIdentifier,
                                         const char* timeZoneIdentifier, char* buffer, std::int32_t capacity, bool ordinals,
                                         std::size_t* ordinalStart, std::size_t* ordinalLength, bool* superscript)
{
    if (!pattern || !localeIdentifier || !timeZoneIdentifier || !buffer || capacity <= 0)
        return -1;
    UErrorCode status = U_ZERO_ERROR;
    std::array<UChar, kHTTodayDateHeaderUnits> pattern16{}, zone16{}, plain{}, ordinal{};
    std::int32_t patternLength = 0, zoneLength = 0, plainLength = 0, ordinalFormLength = 0, written = -1;
    UDateFormat* dateFormat = nullptr;
    UNumberFormat* numberFormat = nullptr;
    // ICU counts time in milliseconds since 1970, so 1.5 seconds becomes 1500.
    const UDate time = seconds * 1000.0;
    u_strFromUTF8(pattern16.data(), kHTTodayDateHeaderUnits, &patternLength, pattern, -1, &status);
    u_strFromUTF8(zone16.data(), kHTTodayDateHeaderUnits, &zoneLength, timeZoneIdentifier, -1, &status);
    // A text that filled its buffer has no room for the terminating zero: it does not fit.
    if (U_SUCCESS(status) && (patternLength >= kHTTodayDateHeaderUnits || zoneLength >= kHTTodayDateHeaderUnits))
        status = U_BUFFER_OVERFLOW_ERROR;
    // Passing UDAT_PATTERN for both styles makes ICU use the given pattern instead of a predefined
    // date style.
    if (U_SUCCESS(status))
        dateFormat = udat_open(UDAT_PATTERN, UDAT_PATTERN, localeIdentifier, zone16.data(), zoneLength, pattern16.data(), patternLength,
                               &status);
    if (U_SUCCESS(status))
        udat_setContext(dateFormat, UDISPCTX_CAPITALIZATION_FOR_STANDALONE, &status);
    if (U_SUCCESS(status))
        numberFormat = unum_open(UNUM_ORDINAL, nullptr, 0, localeIdentifier, nullptr, &status);
    // The plain form is made even when ordinals are wanted, since the suffix is found by comparing
    // against it. It has to come before the number format is switched.
    if (U_SUCCESS(status))
        plainLength = udat_format(dateFormat, time, plain.data(), kHTTodayDateHeaderUnits, nullptr, &status);
    // ICU reports an exactly full buffer as a warning, which still counts as success, so the
    // length is tested separately.
    if (U_SUCCESS(status) && plainLength >= kHTTodayDateHeaderUnits)
        status = U_BUFFER_OVERFLOW_ERROR;
    if (U_SUCCESS(status) && ordinals) {
        // The number format applies to the numeric fields of the pattern, not just the day. In a
        // weekday, month and day pattern with the month spelled out, the day is the one number.
        // ICU copies the format, so the original still has to be closed below.
        udat_setNumberFormat(dateFormat, numberFormat);
        ordinalFormLength = udat_format(dateFormat, time, ordinal.data(), kHTTodayDateHeaderUnits, nullptr, &status);
        if (U_SUCCESS(status) && ordinalFormLength >= kHTTodayDateHeaderUnits)
            status = U_BUFFER_OVERFLOW_ERROR;
    }
    if (U_SUCCESS(status)) {
        const UChar* source = ordinals ? ordinal.data() : plain.data();
        const std::int32_t sourceLength = ordinals ? ordinalFormLength : plainLength;
        std::int32_t bytes = 0;
        u_strToUTF8(buffer, capacity, &bytes, source, sourceLength, &status);
        if (U_SUCCESS(status) && bytes >= capacity)
            status = U_BUFFER_OVERFLOW_ERROR;
        if (U_SUCCESS(status)) {
            written = bytes;
            if (ordinals)
                HTTodayDateHeaderOrdinalRange(std::u16string(plain.data(), plain.data() + plainLength),
                                              std::u16string(ordinal.data(), ordinal.data() + ordinalFormLength),
                                              static_cast<std::size_t>(ordinalFormLength), ordinalStart, ordinalLength, superscript);
        }
    }
    if (dateFormat)
        udat_close(dateFormat);
    if (numberFormat)
        unum_close(numberFormat);
    if (written < 0)
        buffer[0] = '\0';
    return written;
}

// Walks the ordinal text and steps through the plain one while they agree; units that do not match
// are counted as the suffix. For "Monday\n15 June" and "Monday\n15th June" the first nine units
// agree, "th" does not, and " June" agrees again, giving start 9 and length 2. Any output pointer
// may be null.
void HTTodayDateHeaderOrdinalRange(const std::u16string& plain, const std::u16string& ordinal, std::size_t ordinalLength,
                                   std::size_t* start, std::size_t* length, bool* lowercase)
{
    std::size_t plainPosition = 0, extra = 0, first = 0;
    bool disagreed = false;
    const std::size_t end = std::min(ordinalLength, ordinal.size());
    for (std::size_t index = 0; index < end; ++index) {
        if (plainPosition < plain.size() && plain[plainPosition] == ordinal[index]) {
            ++plainPosition;
            continue;
        }
        if (!disagreed) {
            disagreed = true;
            // Everything before this point matched, so the position in the plain text is also the
            // index in the ordinal text.
            first = plainPosition;
        }
        ++extra;
    }
    // With no extra units there is nothing to raise, so the answer is false. Otherwise each unit
    // of the range has to be a lowercase ASCII letter, as in "th".
    bool lower = extra >= 1;
    for (std::size_t index = first; lower && index < first + extra; ++index)
        lower = index < ordinal.size() && ordinal[index] >= u'a' && ordinal[index] <= u'z';
    if (start)
        *start = first;
    if (length)
        *length = extra;
    if (lowercase)
        *lowercase = lower;
}
