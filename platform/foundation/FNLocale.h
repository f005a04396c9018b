#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Keys of the device's global preferences for its languages and locale.
inline constexpr const char* kFNGlobalPreferencesLanguagesKey = "VarnelLanguages";
inline constexpr const char* kFNGlobalPreferencesLocaleKey = "VarnelLocale";

// Posted (no object) after the device's locale or preferred languages changed.
inline constexpr const char* FNCurrentLocaleDidChangeNotification = "FNCurrentLocaleDidChangeNotification";

// A language and region that texts, dates and numbers are written for. Identifiers are taken in
// either form, "en_US" or "en-US"; the locale keeps the one it was given.
class FNLocale : public FNObject {
public:
    explicit FNLocale(std::string identifier);
    static std::shared_ptr<FNLocale> localeWithLocaleIdentifier(const std::string& identifier);
    // The device's locale: the global preferences' "VarnelLocale", else the first preferred language,
    // else en_US.
    static std::shared_ptr<FNLocale> currentLocale();
    // The global preferences' "VarnelLanguages", most wanted first; nothing when they hold no
    // array of strings.
    static std::optional<std::vector<std::string>> preferredLanguages();

    const std::string& identifier() const { return identifier_; }
    // "en" for "en_US", in canonical form ("he" for "iw"); empty when the identifier names no language.
    std::string languageCode() const;
    // "US" for "en_US"; empty when the identifier names no region.
    std::string countryCode() const;
    // The identifier in ICU's form ("zh_Hans_CN"), for the formatters.
    const std::string& icuIdentifier() const { return icuIdentifier_; }
    // The weekday the locale's weeks start on: 1 Sunday to 7 Saturday (Sunday when the locale's
    // calendar data cannot be read).
    int firstWeekday() const;

    // The language-tag form of a language or locale identifier ("en_US" and "EN-us" give "en-US",
    // "iw" gives "he"); empty for text that names no language.
    static std::string canonicalLanguageIdentifier(const std::string& identifier);

    std::string description() const override;

private:
    std::string identifier_;
    std::string icuIdentifier_;
};
