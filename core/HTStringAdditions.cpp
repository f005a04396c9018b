/*
 * Each test converts the UTF-8 text to UTF-16 and lets ICU measure how long a run from the start
 * lies inside, or outside, a set of characters. Comparing that run with the whole length gives the
 * answer. The sets are built on first use and then shared by all calls.
 */
#include "core/HTStringAdditions.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"

#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <mutex>
#include <vector>

namespace {

// Opens a set from an ICU pattern and raises when the pattern does not parse, so callers never get
// a null set.
USet* openFrozenSet(const char16_t* pattern, bool withoutASCII = false)
{
    UErrorCode status = U_ZERO_ERROR;
    USet* set = uset_openPattern(reinterpret_cast<const UChar*>(pattern), -1, &status);
    if (U_FAILURE(status))
        FNRaiseInternalInconsistency(FNFormat("uset_openPattern failed to create pattern; %s", u_errorName(status)));
    if (withoutASCII)
        uset_removeRange(set, 0, 127);
    // Freezing must come after the removal, since a frozen set ignores changes; it also lets
    // several threads read the set at once.
    uset_freeze(set);
    return set;
}

// The sets are constants of Unicode: made once, never changed, so no test can leave them altered.
const USet* latinLikeSet()
{
    static const USet* set = openFrozenSet(u"[[:Latin:][:Greek:][:Cyrillic:][:Hebrew:][:Common:][:Inherited:]]");
    return set;
}

const USet* arabicSet()
{
    static const USet* set = openFrozenSet(u"[:Arabic:]");
    return set;
}

const USet* hebrewSet()
{
    static const USet* set = openFrozenSet(u"[:Hebrew:]");
    return set;
}

const USet* emojiSet()
{
    static const USet* set = openFrozenSet(u"[[:Extended_Pictographic:][:Emoji_Presentation:]]", true);
    return set;
}

std::vector<UChar> utf16(std::string_view text)
{
    // UTF-8 never yields more UTF-16 units than it has bytes, so this always suffices, with one
    // unit over for the terminator. Malformed bytes become U+FFFD rather than failing the
    // conversion.
    std::vector<UChar> out(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xfffd, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

int32_t containedSpan(const USet* set, const std::vector<UChar>& text)
{
    // The length of the leading run inside the set, in UTF-16 units, so it compares directly with
    // the vector's size.
    return uset_span(set, text.data(), static_cast<int32_t>(text.size()), USET_SPAN_CONTAINED);
}

bool entirelyIn(const USet* set, std::string_view text)
{
    const std::vector<UChar> units = utf16(text);
    // The check for empty is needed: a run of 0 would equal a length of 0 and answer yes. A plain
    // space belongs to the common script, so two Arabic words with a space between them answer no.
    return !units.empty() && containedSpan(set, units) == static_cast<int32_t>(units.size());
}

} // namespace

bool ht_containsNonLatinLikeCharacters(std::string_view text)
{
    const std::vector<UChar> units = utf16(text);
    return !units.empty() && containedSpan(latinLikeSet(), units) < static_cast<int32_t>(units.size());
}

bool ht_isEntirelyArabicCharacters(std::string_view text)
{
    return entirelyIn(arabicSet(), text);
}

bool ht_isEntirelyHebrewCharacters(std::string_view text)
{
    return entirelyIn(hebrewSet(), text);
}

bool ht_containsEmoji(std::string_view text)
{
    const std::vector<UChar> units = utf16(text);
    const auto length = static_cast<int32_t>(units.size());
    // The run stops at the first emoji: "ok" followed by one that takes two units gives 2 < 4,
    // yes. Empty text gives 0 < 0, no.
    return uset_span(emojiSet(), units.data(), length, USET_SPAN_NOT_CONTAINED) < length;
}
