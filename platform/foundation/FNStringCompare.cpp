/*
 * Compares and orders text without regard to case by the current locale's ICU collation, and
 * lower-cases text independently of that locale. Comparison and sort keys share one process-wide
 * collator, which a helper guards with a lock, replaces when the locale's identifier changes and
 * lends to the work passed in. Without a collator both fall back to the text's plain bytes, where
 * case counts. Sort keys are compared with one another byte by byte, so keys made under different
 * locales must not be mixed.
 */
#include "foundation/FNStringCompare.h"

#include "foundation/FNICU.h"
#include "foundation/FNLocale.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One collator per locale identifier; collators are not safe to share between threads unlocked.
struct SharedCollator {
    std::mutex mutex;
    std::string identifier;
    // Null after a failed creation, so the next call tries again even for the same identifier.
    std::unique_ptr<icu::Collator> collator;
};

// Runs the work with the current locale's case-insensitive collator (nullptr when ICU has none),
// under the lock that guards it.
template <typename Work>
auto withStringCompareCollator(Work&& work)
{
    static SharedCollator shared;
    const std::shared_ptr<FNLocale> locale = FNLocale::currentLocale();
    const std::string identifier = locale ? locale->icuIdentifier() : std::string("en_US");
    // Held until the work returns; the mutex is not recursive, so the work must not call back into
    // a function that takes it.
    std::lock_guard lock(shared.mutex);
    if (!shared.collator || shared.identifier != identifier) {
        UErrorCode status = U_ZERO_ERROR;
        shared.collator.reset(icu::Collator::createInstance(icu::Locale(identifier.c_str()), status));
        // Only errors count, not ICU's warning that it fell back to a default locale. Secondary
        // strength ignores case but keeps accents: "A" equals "a", while "e" and "é" differ.
        if (U_FAILURE(status) || !shared.collator)
            shared.collator.reset();
        else
            shared.collator->setStrength(icu::Collator::SECONDARY);
        shared.identifier = identifier;
    }
    return work(shared.collator.get());
}

} // namespace

FNComparisonResult FNLocalizedCaseInsensitiveCompare(std::string_view a, std::string_view b)
{
    return withStringCompareCollator([&](icu::Collator* collator) {
        if (!collator) {
            const int plain = a.compare(b);
            return plain < 0 ? FNComparisonResult::Ascending : plain > 0 ? FNComparisonResult::Descending : FNComparisonResult::Same;
        }
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator->compare(FNICUString(a), FNICUString(b), status);
        if (result == UCOL_LESS)
            return FNComparisonResult::Ascending;
        return result == UCOL_GREATER ? FNComparisonResult::Descending : FNComparisonResult::Same;
    });
}

namespace {

std::string sortKeyWithCollator(icu::Collator* collator, std::string_view text)
{
    if (!collator)
        return std::string(text);
    const icu::UnicodeString unicode = FNICUString(text);
    std::vector<std::uint8_t> key(64);
    std::int32_t length = collator->getSortKey(unicode, key.data(), std::int32_t(key.size()));
    // ICU answers the length needed even when the buffer is too small: a 90-byte key grows it to
    // 90, is written by the second call, and 89 bytes are returned.
    if (length > std::int32_t(key.size())) {
        key.resize(std::size_t(length));
        length = collator->getSortKey(unicode, key.data(), length);
    }
    // The key ends in a zero byte, which orders nothing.
    const std::size_t used = length > 0 ? std::size_t(length) - 1 : 0;
    // Raw bytes, not text; std::string compares them as unsigned, as the key's order needs.
    return std::string(reinterpret_cast<const char*>(key.data()), std::min(used, key.size()));
}

} // namespace

std::string FNLocalizedCaseInsensitiveSortKey(std::string_view text)
{
    return withStringCompareCollator([&](icu::Collator* collator) { return sortKeyWithCollator(collator, text); });
}

std::vector<std::string> FNLocalizedCaseInsensitiveSortKeys(const std::vector<std::string_view>& texts)
{
    // The locale and its collator are looked up once for all of them.
    return withStringCompareCollator([&](icu::Collator* collator) {
        std::vector<std::string> keys;
        keys.reserve(texts.size());
        for (std::string_view text : texts)
            keys.push_back(sortKeyWithCollator(collator, text));
        return keys;
    });
}

std::string FNLowercasedString(std::string_view text)
{
    icu::UnicodeString unicode = FNICUString(text);
    // The root locale keeps "I" becoming "i" even where the user's language is Turkish.
    return FNStringFromICU(unicode.toLower(icu::Locale::getRoot()));
}
