#include "foundation/FNStringTokenizer.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

FNStringTokenizer::FNStringTokenizer(std::string string, Unit unit, std::shared_ptr<FNLocale> locale)
{
    if (string.empty())
        return;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(string);
    // A string ICU had to mend (bytes not UTF-8) would give offsets that are not the caller's.
    std::string roundTrip;
    text.toUTF8String(roundTrip);
    if (roundTrip != string)
        return;
    const icu::Locale where((locale ? locale : FNLocale::currentLocale())->icuIdentifier().c_str());
    std::unique_ptr<icu::BreakIterator> breaks(unit == Unit::Word ? icu::BreakIterator::createWordInstance(where, status)
                                                                  : icu::BreakIterator::createLineInstance(where, status));
    if (U_FAILURE(status) || !breaks)
        return;
    breaks->setText(text);
    // UTF-16 offsets to UTF-8 ones, by counting the bytes of each piece.
    auto bytesBefore = [&](int32_t offset) {
        std::string prefix;
        text.tempSubString(0, offset).toUTF8String(prefix);
        return prefix.size();
    };
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        // Words only: the pieces between words (spaces, punctuation) are no tokens.
        if (unit == Unit::Word && breaks->getRuleStatus() == UBRK_WORD_NONE)
            continue;
        const std::size_t from = bytesBefore(start);
        ranges_.push_back({from, bytesBefore(end) - from});
    }
}
