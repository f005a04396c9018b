/*
 * Breaks a label's text into lines, the first of which may be narrower than the rest, and later
 * draws the text by those lines. Measuring yields one fragment per line, holding where it starts,
 * its length and the width it was given. Drawing reads text, font and height from the label again,
 * so the label must not change between the two steps. All positions count whole Unicode
 * characters, not bytes.
 */
#include "core/HTStringMetrics.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWViewRendering.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace {

// The label's text as characters, and back.
std::u32string charactersOf(const std::string& text)
{
    // One element per code point, so a break can never fall inside a UTF-8 sequence or a surrogate
    // pair.
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    std::u32string characters(static_cast<std::size_t>(unicode.countChar32()), U'\0');
    UErrorCode status = U_ZERO_ERROR;
    unicode.toUTF32(reinterpret_cast<UChar32*>(characters.data()), static_cast<int32_t>(characters.size()), status);
    return characters;
}

std::string textOf(const std::u32string& characters, std::size_t from, std::size_t length)
{
    std::string text;
    icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(characters.data() + from), static_cast<int32_t>(length))
        .toUTF8String(text);
    return text;
}

// Lines are not clipped below; the drawing library's coordinates stay finite.
constexpr double kUnboundedLineHeight = 100000;

bool isSpace(char32_t character)
{
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}

// Holds the text and font for one measuring pass and finds words and breaks in it. Positions are
// indexes into the characters; size() stands for the end.
class LineBreaker {
public:
    LineBreaker(const PWLabel& label, std::u32string characters)
        : characters_(std::move(characters)), font_(label.font()->gxFont())
    {
    }

    double widthOf(std::size_t from, std::size_t length) const
    {
        // Every call builds a new layout of the piece, which makes measuring the costly step;
        // breakWord therefore starts from an estimate instead of trying each length from 1.
        return GXTextLayout(textOf(characters_, from, length), {font_}).sizeForWidth(0).width;
    }
    std::size_t size() const { return characters_.size(); }
    std::size_t nextNonSpace(std::size_t from) const
    {
        while (from < size() && isSpace(characters_[from]))
            ++from;
        return from;
    }
    std::size_t nextSpace(std::size_t from) const
    {
        while (from < size() && !isSpace(characters_[from]))
            ++from;
        return from;
    }

    // Where a line ends when the word of k characters at the position, w wide, must break to fit r.
    std::size_t breakWord(std::size_t position, std::size_t k, double w, double r) const
    {
        // The estimate takes all characters as equally wide: 10 characters 80 wide in a space of
        // 50 give floor(6.25) = 6. The caller comes here only with a word wider than the space, so
        // w is above 0.
        std::size_t n = static_cast<std::size_t>(std::floor(r * double(k) / w));
        // Less than one average character of space: nothing goes on this line, and the word is
        // tried again on the next.
        if (n == 0)
            return position;
        const std::size_t estimate = n;
        while (n > 1 && widthOf(position, n) > r)
            --n;
        // Having shrunk, the next longer piece has just been measured as too wide, so there is no
        // point in growing.
        if (n < estimate)
            return position + n;
        if (n == 1 && widthOf(position, 1) > r)
            return position;
        // Grown while the next character still fits, as the shrinking counts fitting: an exact fit
        // keeps its last character whichever side the estimate fell on.
        while (n + 1 <= k && widthOf(position, n + 1) <= r)
            ++n;
        return position + n;
    }

private:
    const std::u32string characters_;
    const GXFont font_;
};

unsigned maximumLinesOf(const PWLabel& label)
{
    // Whole lines that fit the frame's height, capped by the label's own limit: height 50, line
    // height 20 and a limit of 3 give 2.5, so 2. A limit of 0 or less gives no lines at all, and a
    // line height of 0 does the same instead of dividing by it.
    const double lineHeight = label.font()->lineHeight();
    const double byHeight = lineHeight > 0 ? label.frame().size.height / lineHeight : 0;
    const double lines = std::min(byHeight, double(std::max(0, label.numberOfLines())));
    return lines > 0 ? static_cast<unsigned>(lines) : 0;
}

} // namespace

std::shared_ptr<HTLineFragment> HTLineFragment::fragmentWithIndexLengthLineWidth(std::uint32_t index, std::uint32_t length,
                                                                                float lineWidth)
{
    auto fragment = std::make_shared<HTLineFragment>();
    fragment->index_ = index;
    // The start is kept twice, alone and in the range; both must stay equal.
    fragment->range_ = {index, length};
    fragment->lineWidth_ = lineWidth;
    return fragment;
}

std::string HTLineFragment::description() const
{
    return FNFormat("<%@ %p; range: {%u, %u}; lineWidth: %.1f>", className(), static_cast<const void*>(this), range_.location,
                    range_.length, lineWidth_);
}

std::string HTStringMetrics::description() const
{
    std::string list = "(";
    for (std::size_t i = 0; i < fragments_.size(); ++i)
        list += (i ? ", " : "") + fragments_[i]->description();
    list += ")";
    return FNFormat("<%@ %p; %lu fragment(s)> %@", className(), static_cast<const void*>(this),
                    static_cast<unsigned long>(fragments_.size()), list);
}

std::shared_ptr<HTStringMetrics> PWLabel_ht_stringMetricsForFirstLineWidth(const PWLabel& label, float firstLineWidth)
{
    // With nothing to lay out the result is empty metrics, never null.
    auto metrics = std::make_shared<HTStringMetrics>();
    const unsigned maxLines = maximumLinesOf(label);
    if (maxLines == 0 || !label.text() || label.text()->empty())
        return metrics;
    const LineBreaker text(label, charactersOf(*label.text()));
    std::size_t position = 0;
    unsigned lines = 0;
    while (lines < maxLines && position < text.size()) {
        // A line never starts with white space: spaces at a break belong to neither line, and text
        // that ends in them makes no further line.
        position = text.nextNonSpace(position);
        if (position >= text.size())
            break;
        double width = label.frame().size.width;
        if (lines == 0)
            width = std::min(width, double(firstLineWidth));
        if (width <= 0) {
            // No room on this line, yet it gets an empty fragment: drawing places fragment k on
            // line k, so leaving it out would move the later lines up. Counting it also keeps the
            // loop finite.
            metrics->addFragment(HTLineFragment::fragmentWithIndexLengthLineWidth(std::uint32_t(position), 0, float(width)));
            ++lines;
            continue;
        }
        const std::size_t lineStart = position;
        const bool lastAllowedLine = lines + 1 == maxLines;
        double remaining = width;
        std::size_t lineEnd = position;
        // Takes words while they fit. With characters 10 wide and a width of 60, "one two three"
        // goes: "one" leaves 30, " two" needs 40, so the line ends at 3. The next starts at 4 with
        // "two" and has no room for " three"; the last starts at 8. The fragments are (0, 3), (4,
        // 3) and (8, 5).
        for (bool firstWord = true;; firstWord = false) {
            // A later word carries the spaces before it.
            const std::size_t wordStart = firstWord ? position : text.nextNonSpace(position);
            // Only spaces are left: they join this line unmeasured, and the text is used up.
            if (wordStart >= text.size()) {
                lineEnd = position = text.size();
                break;
            }
            const std::size_t pieceEnd = text.nextSpace(wordStart);
            const std::size_t length = pieceEnd - position;
            const double pieceWidth = text.widthOf(position, length);
            if (pieceWidth <= remaining) {
                remaining -= pieceWidth;
                lineEnd = position = pieceEnd;
                if (position >= text.size())
                    break;
                continue;
            }
            // Only a word that starts a line is split; a later one moves whole to the next line.
            // On the last allowed line an overlong first word is not split either: the fragment
            // gets length 0, which does no harm as drawing gives that line all the remaining text.
            if (firstWord && !lastAllowedLine)
                lineEnd = position = text.breakWord(position, length, pieceWidth, remaining);
            else
                lineEnd = position;
            break;
        }
        ++lines;
        metrics->addFragment(HTLineFragment::fragmentWithIndexLengthLineWidth(std::uint32_t(lineStart),
                                                                              std::uint32_t(lineEnd - lineStart), float(width)));
    }
    return metrics;
}

void PWLabel_ht_drawWithMetrics(const PWLabel& label, const HTStringMetrics& metrics, GXContext& context)
{
    // Worked out anew from the label, as it was for measuring; fragments beyond this count are not
    // drawn.
    const unsigned maxLines = maximumLinesOf(label);
    if (maxLines == 0 || !label.text())
        return;
    const std::u32string characters = charactersOf(*label.text());
    GXTextAttributes attributes{label.font()->gxFont()};
    // Black when the label's colour gives none.
    attributes.color = PWColorToGXColor(label.textColor()).value_or(GXColor{0, 0, 0, 1});
    const double lineHeight = label.font()->lineHeight();
    const auto fragments = metrics.fragments();
    for (std::size_t k = 0; k < fragments.size() && k < maxLines; ++k) {
        const auto& fragment = fragments[k];
        // Start and length are held within the present text, so metrics of a longer text give an
        // empty piece rather than a read past the end.
        const std::size_t from = std::min<std::size_t>(fragment->index(), characters.size());
        // The last line drawn ignores its recorded length and takes everything from its start,
        // including words that did not fit when measured.
        const bool takesTheRest = k + 1 == maxLines || k + 1 == fragments.size();
        const std::size_t length = takesTheRest ? characters.size() - from
                                                : std::min<std::size_t>(fragment->range().length, characters.size() - from);
        // Line k starts k line heights down, at the left edge: with a height of 20, the third line
        // is at 40.
        GXTextLayout(textOf(characters, from, length), attributes)
            .drawInRect(context, FNRect::make(0, lineHeight * double(k), fragment->lineWidth(), kUnboundedLineHeight));
    }
}
