/*
 * Converts a locale identifier to ICU's form once, at construction, and answers the region, the
 * first weekday and, by way of a language tag, the language from that stored form. The device's
 * locale is read from the global preferences, with the preferred languages as the fallback. The
 * string calls into ICU fill fixed stack buffers; a failure, or a result that left no room for its
 * terminator, becomes an empty string instead of an error.
 */
#include "foundation/FNLocale.h"

#include "foundation/FNFormat.h"
#include "foundation/FNUserDefaults.h"

#include <unicode/ucal.h>
#include <unicode/uloc.h>

namespace {

std::string icuLocaleIdentifier(const std::string& identifier)
{
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    // A hyphen suggests a language tag: "en-US" comes out as "en_US". Text that does not parse as
    // one falls through to uloc_canonicalize.
    if (identifier.find('-') != std::string::npos) {
        int32_t parsed = 0;
        const int32_t length = uloc_forLanguageTag(identifier.c_str(), buffer, sizeof buffer, &parsed, &status);
        if (U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING && length > 0)
            return std::string(buffer, static_cast<std::size_t>(length));
        // ICU calls return at once when the status passed in already holds a failure, so the
        // second attempt needs a fresh one.
        status = U_ZERO_ERROR;
    }
    const int32_t length = uloc_canonicalize(identifier.c_str(), buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace

FNLocale::FNLocale(std::string identifier)
    : identifier_(std::move(identifier)), icuIdentifier_(icuLocaleIdentifier(identifier_))
{
}

std::shared_ptr<FNLocale> FNLocale::localeWithLocaleIdentifier(const std::string& identifier)
{
    return std::make_shared<FNLocale>(identifier);
}

std::shared_ptr<FNLocale> FNLocale::currentLocale()
{
    std::optional<std::string> identifier =
        FNUserDefaults::globalDomain()->stringForKey(kFNGlobalPreferencesLocaleKey);
    if (!identifier || identifier->empty()) {
        std::optional<std::vector<std::string>> languages = preferredLanguages();
        identifier = languages && !languages->empty() ? languages->front() : std::string("en_US");
    }
    return localeWithLocaleIdentifier(*identifier);
}

std::optional<std::vector<std::string>> FNLocale::preferredLanguages()
{
    // Other processes (the setup assistant, settings) change the languages; read what is stored now.
    auto global = FNUserDefaults::globalDomain();
    global->synchronize();
    const FNValue languages = global->arrayForKey(kFNGlobalPreferencesLanguagesKey);
    if (!languages.isArray())
        return std::nullopt;
    std::vector<std::string> result;
    for (const FNValue& language : *languages.asArray()) {
        // One entry that is not a string voids the whole list; skipping it would silently promote
        // a less wanted language.
        std::optional<std::string_view> text = language.asString();
        if (!text)
            return std::nullopt;
        result.emplace_back(*text);
    }
    return result;
}

std::string FNLocale::languageCode() const
{
    // The tag brings the canonical code: "iw_IL" becomes "he-IL", cut at the hyphen to "he".
    // Without a hyphen, substr keeps the whole tag.
    const std::string tag = canonicalLanguageIdentifier(icuIdentifier_);
    return tag.substr(0, tag.find('-'));
}

std::string FNLocale::countryCode() const
{
    char buffer[ULOC_COUNTRY_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getCountry(icuIdentifier_.c_str(), buffer, sizeof buffer, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string FNLocale::canonicalLanguageIdentifier(const std::string& identifier)
{
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_toLanguageTag(icuLocaleIdentifier(identifier).c_str(), buffer, sizeof buffer, false, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return {};
    std::string tag(buffer, static_cast<std::size_t>(length));
    // "und" is the tag for an undetermined language.
    return tag == "und" ? std::string() : tag;
}

std::string FNLocale::description() const
{
    return FNFormat("<%s: %p> %s", className(), static_cast<const void*>(this), identifier_);
}

int FNLocale::firstWeekday() const
{
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = ucal_open(nullptr, 0, icuIdentifier_.c_str(), UCAL_GREGORIAN, &status);
    if (U_FAILURE(status) || !calendar)
        return 1;
    const int32_t first = ucal_getAttribute(calendar, UCAL_FIRST_DAY_OF_WEEK);
    ucal_close(calendar);
    // ICU also counts weekdays from Sunday as 1, so the value needs no conversion.
    return first >= 1 && first <= 7 ? first : 1;
}
