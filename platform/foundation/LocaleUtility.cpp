/*
 * Reads ICU's resource bundles to rank a region's languages and to find a locale's parent, and
 * asks ICU for writing direction. Callers' hyphens become ICU's underscores on the way in, and
 * language and parent identifiers get hyphens again on the way out. The calendar lookup uses a
 * small fixed table instead and returns ICU's own underscore form. Failed lookups yield an empty
 * result rather than an error.
 */
#include "foundation/LocaleUtility.h"

#include <unicode/uloc.h>
#include <unicode/ures.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace {

// Lets a unique_ptr own an ICU bundle, so early returns and skipped entries close what they
// opened.
struct LocaleResourceCloser {
    void operator()(UResourceBundle* bundle) const { ures_close(bundle); }
};
using LocaleResource = std::unique_ptr<UResourceBundle, LocaleResourceCloser>;

std::string withHyphens(std::string identifier)
{
    std::replace(identifier.begin(), identifier.end(), '_', '-');
    return identifier;
}

std::string withUnderscores(std::string identifier)
{
    std::replace(identifier.begin(), identifier.end(), '-', '_');
    return identifier;
}

// Meant for ASCII data such as locale identifiers and status words. Any other UTF-16 unit becomes
// '?', so a surrogate pair gives two.
std::string utf8(const UChar* text, int32_t length)
{
    std::string result;
    for (int32_t i = 0; i < length; ++i)
        result.push_back(text[i] < 0x80 ? char(text[i]) : '?');
    return result;
}

} // namespace

std::vector<std::string> LocaleUtility::preferredLanguagesForRegion(const std::string& region)
{
    std::string code;
    // The cast matters: toupper is undefined for a negative char, which a non-ASCII byte can be.
    for (char c : region)
        code.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    // Region codes are two letters (or three digits); anything else names no region.
    if (code.size() < 2 || code.size() > 3 || !std::all_of(code.begin(), code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return {};
    // ICU calls do nothing once the status holds a failure, so one check after the three nested
    // lookups covers them all. A well-formed but unknown code is turned away there.
    UErrorCode status = U_ZERO_ERROR;
    LocaleResource supplemental(ures_openDirect(nullptr, "supplementalData", &status));
    LocaleResource territories(ures_getByKey(supplemental.get(), "territoryInfo", nullptr, &status));
    LocaleResource territory(ures_getByKey(territories.get(), code.c_str(), nullptr, &status));
    if (U_FAILURE(status))
        return {};
    struct Spoken {
        std::string language;
        bool official;
        int32_t share;
    };
    std::vector<Spoken> spoken;
    const int32_t count = ures_getSize(territory.get());
    for (int32_t i = 0; i < count; ++i) {
        // Each entry has its own status, so a bad one is skipped without spoiling the rest.
        // Entries that are not tables are no languages.
        UErrorCode entryStatus = U_ZERO_ERROR;
        LocaleResource entry(ures_getByIndex(territory.get(), i, nullptr, &entryStatus));
        if (U_FAILURE(entryStatus) || ures_getType(entry.get()) != URES_TABLE)
            continue;
        UErrorCode shareStatus = U_ZERO_ERROR;
        LocaleResource share(ures_getByKey(entry.get(), "populationShareF", nullptr, &shareStatus));
        if (U_FAILURE(shareStatus))
            continue;
        // The encoded share grows with the share itself, so it orders as it is.
        const int32_t encoded = ures_getInt(share.get(), &shareStatus);
        UErrorCode officialStatus = U_ZERO_ERROR;
        int32_t length = 0;
        // A missing officialStatus is no failure here: the word stays empty and the language
        // counts as not official. Languages without a population share were already left out.
        const UChar* official = ures_getStringByKey(entry.get(), "officialStatus", &length, &officialStatus);
        const std::string status = U_SUCCESS(officialStatus) ? utf8(official, length) : std::string();
        spoken.push_back({withHyphens(ures_getKey(entry.get())), status == "official" || status == "de_facto_official", encoded});
    }
    // An official language with a small share still precedes an unofficial one with a large share.
    // Equal entries keep ICU's order.
    std::stable_sort(spoken.begin(), spoken.end(), [](const Spoken& a, const Spoken& b) {
        return a.official != b.official ? a.official : a.share > b.share;
    });
    std::vector<std::string> languages;
    for (const auto& language : spoken)
        languages.push_back(language.language);
    return languages;
}

std::string LocaleUtility::parentLocaleIdentifierForIdentifier(const std::string& identifier)
{
    const std::string locale = withUnderscores(identifier);
    if (locale.empty() || locale.size() > ULOC_FULLNAME_CAPACITY)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    LocaleResource bundle(ures_open(nullptr, locale.c_str(), &status));
    // The default warning means ICU had nothing for this locale and opened another's data, whose
    // parent would be the wrong answer.
    if (U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING) {
        UErrorCode parentStatus = U_ZERO_ERROR;
        int32_t length = 0;
        const UChar* parent = ures_getStringByKey(bundle.get(), "%%Parent", &length, &parentStatus);
        // Warnings are refused too, not only failures, because ICU uses them to mark a value
        // inherited from another bundle.
        if (parentStatus == U_ZERO_ERROR && length > 0)
            return withHyphens(utf8(parent, length));
    }
    // With no explicit parent the last subtag is cut off: "fr_CA" gives "fr", and "fr" gives an
    // empty string. The extra zeroed byte is not offered to ICU, so the text stays terminated even
    // when it fills the space.
    char truncated[ULOC_FULLNAME_CAPACITY + 1] = {};
    UErrorCode truncateStatus = U_ZERO_ERROR;
    uloc_getParent(locale.c_str(), truncated, sizeof truncated - 1, &truncateStatus);
    if (U_FAILURE(truncateStatus) || std::string(truncated) == "root")
        return {};
    return withHyphens(truncated);
}

std::optional<std::string> LocaleUtility::localeForCalendarID(const std::string& calendarID)
{
    // The overlay calendars a person may pick, each with the locale that lives by it.
    static const std::pair<const char*, const char*> kLocales[] = {
        {"chinese", "zh_CN"}, {"dangi", "ko_KR"}, {"hebrew", "he_IL"}, {"islamic", "ar_SA"}, {"islamic-civil", "ar_SA"},
    };
    // The match is exact, case included. "islamic-civil" gives "ar_SA@calendar=islamic-civil",
    // with the calendar's hyphen kept.
    for (const auto& [calendar, locale] : kLocales)
        if (calendarID == calendar)
            return std::string(locale) + "@calendar=" + calendar;
    return std::nullopt;
}

bool LocaleUtility::isRightToLeftLanguage(const std::string& identifier)
{
    // ICU judges by script and works out the likely one when the identifier names none, so "ar" is
    // enough. An empty identifier is false without asking.
    return !identifier.empty() && uloc_isRightToLeft(withUnderscores(identifier).c_str());
}
