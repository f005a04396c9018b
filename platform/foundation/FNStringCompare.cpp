#include "foundation/FNStringCompare.h"

#include "foundation/FNICU.h"
#include "foundation/FNLocale.h"

#include <unicode/coll.h>

#include <memory>
#include <mutex>

namespace {

// One collator per locale identifier; collators are not safe to share between threads unlocked.
struct SharedCollator {
    std::mutex mutex;
    std::string identifier;
    std::unique_ptr<icu::Collator> collator;
};

} // namespace

FNComparisonResult FNLocalizedCaseInsensitiveCompare(std::string_view a, std::string_view b)
{
    static SharedCollator shared;
    const std::shared_ptr<FNLocale> locale = FNLocale::currentLocale();
    const std::string identifier = locale ? locale->icuIdentifier() : std::string("en_US");
    std::lock_guard lock(shared.mutex);
    if (!shared.collator || shared.identifier != identifier) {
        UErrorCode status = U_ZERO_ERROR;
        shared.collator.reset(icu::Collator::createInstance(icu::Locale(identifier.c_str()), status));
        if (U_FAILURE(status) || !shared.collator)
            shared.collator.reset();
        else
            shared.collator->setStrength(icu::Collator::SECONDARY);
        shared.identifier = identifier;
    }
    if (!shared.collator) {
        const int plain = std::string_view(a).compare(b);
        return plain < 0 ? FNComparisonResult::Ascending : plain > 0 ? FNComparisonResult::Descending : FNComparisonResult::Same;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = shared.collator->compare(FNICUString(a), FNICUString(b), status);
    if (result == UCOL_LESS)
        return FNComparisonResult::Ascending;
    return result == UCOL_GREATER ? FNComparisonResult::Descending : FNComparisonResult::Same;
}
