#pragma once

#include <optional>
#include <string>
#include <vector>

// The international utility's questions about languages and regions, answered from the locale
// data of the system's Unicode library. Identifiers use hyphens ("es-419", "zh-Hant").
class LocaleUtility {
public:
    // The languages spoken in a region (an ISO 3166 code, either case), most preferred first:
    // official ones before the rest, each group by share of speakers. Empty for an unknown region.
    static std::vector<std::string> preferredLanguagesForRegion(const std::string& region);
    // The locale an identifier falls back to ("es-MX" to "es-419", "fr-CA" to "fr"); empty for a
    // bare language.
    static std::string parentLocaleIdentifierForIdentifier(const std::string& identifier);
    // The locale whose people write their dates in a calendar, its calendar keyword set
    // ("zh_CN@calendar=chinese"); none for a calendar no locale is kept for.
    static std::optional<std::string> localeForCalendarID(const std::string& calendarID);
    // Whether a language or locale identifier names a language written right to left.
    static bool isRightToLeftLanguage(const std::string& identifier);
};
