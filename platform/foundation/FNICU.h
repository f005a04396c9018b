#pragma once

// Conversions at the edge of ICU, shared by the locale, time-zone and formatter sources.

#include "foundation/FNDate.h"

#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <string>
#include <string_view>

inline icu::UnicodeString FNICUString(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string FNStringFromICU(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

inline UDate FNICUDate(FNDate date)
{
    return date.timeIntervalSince1970() * 1000.0;
}

inline FNDate FNDateFromICU(UDate date)
{
    return FNDate::withTimeIntervalSince1970(date / 1000.0);
}
