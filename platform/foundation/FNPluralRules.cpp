/*
 * Chooses a text by the plural category of a count and writes the count into it.
 * FNLocalizedPluralStringForCount gets the category from FNPluralCategoryForCount, looks for that
 * entry in the table, and then replaces each "%u".
 */
#include "foundation/FNPluralRules.h"

#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLocale.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <memory>

std::string FNPluralCategoryForCount(const std::string& localeIdentifier, unsigned long count)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(localeIdentifier.c_str()), status));
    if (U_FAILURE(status) || !rules)
        return "other";
    std::string category;
    // The count goes to ICU as a signed 32-bit number, so a larger one is held at INT32_MAX
    // instead of turning negative.
    rules->select(static_cast<int32_t>(std::min<unsigned long>(count, INT32_MAX))).toUTF8String(category);
    return category.empty() ? "other" : category;
}

std::string FNLocalizedPluralStringForCount(const FNBundle& bundle, const std::string& key, const std::string& table,
                                            unsigned long count, const std::string& value)
{
    const auto locale = FNLocale::currentLocale();
    const std::string category = FNPluralCategoryForCount(locale ? locale->identifier() : "en_US", count);
    // A missing entry answers its own key: that means "not there".
    std::string format;
    for (const std::string& candidate : {category, std::string("other")}) {
        const std::string entry = key + "##" + candidate;
        const std::string found = bundle.localizedStringForKeyValueTable(entry, std::nullopt, table);
        if (found != entry) {
            format = found;
            break;
        }
    }
    // An entry that exists but is empty also stops the search above, and so ends up as the value.
    if (format.empty())
        format = value;
    const std::string number = FNFormat("%lu", count);
    std::string text;
    for (std::size_t at = 0; at < format.size(); ++at) {
        // Replaced by hand, so other percent sequences stay as they are: with a count of 3, "%u of
        // %u" becomes "3 of 3".
        if (format.compare(at, 2, "%u") == 0) {
            text += number;
            ++at;
        } else {
            text += format[at];
        }
    }
    return text;
}
