#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class FNLocale;

// Where a range lies in a text, in UTF-16 code units.
struct HTTodayDateHeaderRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const HTTodayDateHeaderRange&) const = default;
};

// The date the Today page opens with ("Monday,\nJune 15th"), and where its ordinal suffix lies so
// that it can be set smaller and raised. Immutable.
class HTTodayTableDateHeader : public FNObject {
public:
    HTTodayTableDateHeader(std::string dateString, HTTodayDateHeaderRange ordinalRange, bool shouldSuperscriptOrdinal)
        : dateString_(std::move(dateString)), ordinalRange_(ordinalRange), shouldSuperscriptOrdinal_(shouldSuperscriptOrdinal)
    {
    }
    static std::shared_ptr<HTTodayTableDateHeader> dateHeaderWithDateLocaleSingleLine(FNDate date, const FNLocale& locale,
                                                                                      bool singleLine);

    const std::string& dateString() const { return dateString_; }
    HTTodayDateHeaderRange ordinalRange() const { return ordinalRange_; }
    bool shouldSuperscriptOrdinal() const { return shouldSuperscriptOrdinal_; }

private:
    const std::string dateString_;
    const HTTodayDateHeaderRange ordinalRange_;
    const bool shouldSuperscriptOrdinal_;
};

class HTTodayTableDateHeaderFactory : public FNObject {
public:
    // The languages whose day numbers are written as ordinals: English alone.
    static std::set<std::string> languagesSupportingDateOrdinals();
    static bool isDateOrdinalSupportedForLocale(const FNLocale& locale);
    // The locale's weekday, month and day pattern, broken after the weekday unless on one line.
    static std::string dateFormatForLocaleSingleLine(const FNLocale& locale, bool singleLine);
    static std::shared_ptr<HTTodayTableDateHeader> dateHeaderWithDateLocaleSingleLine(FNDate date, const FNLocale& locale,
                                                                                      bool singleLine);
};

// Formats the time (seconds since 1970) with the pattern, locale and time zone into the buffer as
// UTF-8; with ordinals, the day as an ordinal and the suffix's place. The length written, or -1
// when any step fails or the text does not fit (the outputs are then left alone).
std::int32_t HTTodayDateHeaderFormatDate(double seconds, const char* pattern, const char* localeIdentifier,
                                         const char* timeZoneIdentifier, char* buffer, std::int32_t capacity, bool ordinals,
                                         std::size_t* ordinalStart, std::size_t* ordinalLength, bool* superscript);
// Where the ordinal form of a date has code units the plain form lacks.
void HTTodayDateHeaderOrdinalRange(const std::u16string& plain, const std::u16string& ordinal, std::size_t ordinalLength,
                                   std::size_t* start, std::size_t* length, bool* lowercase);
