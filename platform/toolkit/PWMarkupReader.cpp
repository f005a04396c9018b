/*
 * Turns markup into styled text in one pass from left to right, with no tree. The read loop splits
 * the input into tags, entities and text; tags adjust counters for style and nesting or ask for
 * line breaks, and text is collapsed and gathered until its style changes, when it becomes a run
 * of the result. Breaks and collapsed spaces are only noted when met and written once more text
 * follows, so those left at the end never appear.
 */
#include "toolkit/PWMarkupReader.h"

#include "foundation/FNString.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {
namespace markupreading {

// Past this depth lists indent no further; the text still reads.
constexpr int kMaximumListIndent = 8;
constexpr const char* kBullet = "\u2022 ";
constexpr const char* kListIndent = "    ";
// The headings' sizes over the body's.
constexpr double kHeadingScale[] = {1.4, 1.2, 1.0};

// Works on single bytes. The no-break space that an entity yields is two UTF-8 bytes, neither of
// them listed here, so it survives the collapsing in addText.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

void appendUTF8(std::string& out, std::uint32_t code)
{
    // Nothing a text may not hold: no nulls, surrogates or code points past the last plane.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits. The bullet, 0x2022, splits into 0x2, 0x00 and 0x22
        // and comes out as E2 80 A2.
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The entity's text, or nothing for one this reader does not know.
std::optional<std::string> decodeEntity(std::string_view name)
{
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // Eight digits at most keep the sum below from overflowing 32 bits: the largest are
        // FFFFFFFF in hexadecimal and 99999999 in decimal. Values too large for a code point still
        // pass here and are replaced in appendUTF8.
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        std::uint32_t code = 0;
        for (char c : digits) {
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            code = code * (hex ? 16 : 10) + std::uint32_t(digit);
        }
        std::string out;
        appendUTF8(out, code);
        return out;
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kNamed{{
        {"amp", "&"},          {"lt", "<"},           {"gt", ">"},           {"quot", "\""},
        {"apos", "'"},         {"nbsp", "\u00A0"},    {"copy", "\u00A9"},    {"reg", "\u00AE"},
        {"trade", "\u2122"},   {"mdash", "\u2014"},   {"ndash", "\u2013"},   {"hellip", "\u2026"},
        {"lsquo", "\u2018"},   {"rsquo", "\u2019"},   {"ldquo", "\u201C"},   {"rdquo", "\u201D"},
        {"bull", "\u2022"},    {"middot", "\u00B7"},  {"sect", "\u00A7"},    {"para", "\u00B6"},
    }};
    // The match is exact, case included: "amp" is known, "AMP" is not and stays as written.
    for (const auto& [entity, text] : kNamed)
        if (entity == name)
            return std::string(text);
    return std::nullopt;
}

// A list being read: bulleted, or numbered from its next number.
struct List {
    bool ordered = false;
    int next = 1;
};

// Holds the state of one reading. An instance serves for a single call of read, which moves the
// result out and does not reset the counters.
class Reader {
public:
    Reader(const std::shared_ptr<PWFont>& font, const std::shared_ptr<PWColor>& color)
        : font_(font ? font->gxFont() : GXFont::systemFont(12)), color_(color), result_(std::string())
    {
    }

    PWAttributedString read(std::string_view markup)
    {
        // Each turn moves the index on by at least one character, so the loop ends on any input:
        // where a "<" or "&" starts nothing known, that one character is added as text and reading
        // resumes right after it.
        std::size_t i = 0;
        while (i < markup.size()) {
            const char c = markup[i];
            if (c == '<') {
                if (const std::size_t consumed = readMarkup(markup.substr(i)); consumed > 0) {
                    i += consumed;
                    continue;
                }
                addText("<");
                ++i;
            } else if (c == '&') {
                // Only a semicolon ends an entity; meeting white space, "<" or another "&" first
                // means the "&" was plain text. For "&amp;" at index 0 the end is 4 and the name
                // is the three characters between. The limit of 12 allows names of up to 11
                // characters.
                const std::size_t end = markup.find_first_of(";<& \t\n", i + 1);
                if (end != std::string_view::npos && markup[end] == ';' && end - i <= 12) {
                    if (auto text = decodeEntity(markup.substr(i + 1, end - i - 1))) {
                        addText(*text);
                        i = end + 1;
                        continue;
                    }
                }
                addText("&");
                ++i;
            } else {
                const std::size_t end = markup.find_first_of("<&", i);
                addText(markup.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
                i = end == std::string_view::npos ? markup.size() : end;
            }
        }
        // The last run is still being gathered when the input ends; without this it would be lost.
        flush();
        return std::move(result_);
    }

private:
    // Reads the tag, comment or declaration at the start; 0 when it is none (a stray "<").
    std::size_t readMarkup(std::string_view text)
    {
        // Tested before the other declarations, because a comment may hold a ">" that does not end
        // it. An unclosed comment takes the rest of the input with it.
        if (text.starts_with("<!--")) {
            const std::size_t end = text.find("-->", 4);
            return end == std::string_view::npos ? text.size() : end + 3;
        }
        if (text.starts_with("<!") || text.starts_with("<?")) {
            const std::size_t end = text.find('>');
            return end == std::string_view::npos ? text.size() : end + 1;
        }
        const bool closing = text.size() > 1 && text[1] == '/';
        std::size_t nameStart = closing ? 2 : 1;
        std::size_t nameEnd = nameStart;
        while (nameEnd < text.size() && (std::isalnum(static_cast<unsigned char>(text[nameEnd]))))
            ++nameEnd;
        // No name after the "<", as in "a < b": returning 0 makes read keep the character as text.
        if (nameEnd == nameStart)
            return 0;
        const std::size_t end = tagEnd(text, nameEnd);
        const std::string name = FNLowercasedASCIIString(std::string(text.substr(nameStart, nameEnd - nameStart)));
        const bool selfClosing = end != std::string_view::npos && end > 0 && text[end - 1] == '/';
        const std::size_t consumed = end == std::string_view::npos ? text.size() : end + 1;
        if (closing) {
            closeElement(name);
            return consumed;
        }
        // What is inside these is never shown.
        if (name == "script" || name == "style" || name == "head" || name == "title") {
            if (selfClosing)
                return consumed;
            // The content is searched for its closing tag rather than read as markup, so a "<" in
            // a script opens nothing.
            const std::string close = "</" + name;
            std::size_t at = consumed;
            while (true) {
                at = findCaseless(text, close, at);
                if (at == std::string_view::npos)
                    return text.size();
                const std::size_t after = at + close.size();
                // The name must end here as well: while skipping "head", the "</head" inside
                // "</header>" is passed over and the search goes on behind it.
                if (after >= text.size() || !std::isalnum(static_cast<unsigned char>(text[after]))) {
                    const std::size_t closeEnd = text.find('>', after);
                    return closeEnd == std::string_view::npos ? text.size() : closeEnd + 1;
                }
                at = after;
            }
        }
        // A self-closing tag opens and closes at once, so "<b/>" leaves the bold count as it was
        // and "<p/>" asks for the same break twice, which counts once.
        openElement(name);
        if (selfClosing)
            closeElement(name);
        return consumed;
    }

    // The ">" that ends the tag whose name ends at the index, past quoted attribute values.
    static std::size_t tagEnd(std::string_view text, std::size_t from)
    {
        // Holds the quote character that opened the value, or 0 outside one. Only the same
        // character closes it, so an apostrophe within double quotes is passed over, and so is the
        // ">" in "a > b".
        char quote = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            if (quote) {
                if (text[i] == quote)
                    quote = 0;
            } else if (text[i] == '"' || text[i] == '\'') {
                quote = text[i];
            } else if (text[i] == '>') {
                return i;
            }
        }
        return std::string_view::npos;
    }

    // Lowers only the text, so the wanted string must be in lower case already; readMarkup passes
    // a name it has lowered.
    static std::size_t findCaseless(std::string_view text, std::string_view wanted, std::size_t from)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        for (std::size_t i = from; i + wanted.size() <= text.size(); ++i) {
            std::size_t k = 0;
            while (k < wanted.size() && lower(text[i + k]) == wanted[k])
                ++k;
            if (k == wanted.size())
                return i;
        }
        return std::string_view::npos;
    }

    // Returns 0 for anything else, which callers use as false; "hr" has the right length and first
    // letter but no digit, so it is no heading.
    static int headingLevel(const std::string& name)
    {
        if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
            return name[1] - '0';
        return 0;
    }

    void openElement(const std::string& name)
    {
        if (name == "br") {
            breakLines(1, true);
        } else if (name == "p" || name == "blockquote") {
            breakLines(2);
        } else if (int level = headingLevel(name)) {
            breakLines(2);
            heading_ = level;
        } else if (name == "div" || name == "tr" || name == "dt" || name == "dd") {
            breakLines(1);
        } else if (name == "ul" || name == "ol") {
            // Asked for before the list is pushed, while an empty stack still means this is an
            // outermost list: that one is set off by a blank line, a nested one only starts a new
            // line.
            breakLines(lists_.empty() ? 2 : 1);
            lists_.push_back({name == "ol", 1});
        } else if (name == "li") {
            breakLines(1);
            // The first level has no indent and each further one adds four spaces, so an item two
            // lists deep gets four. An item outside any list has depth 0 and gets a plain bullet.
            const int depth = int(std::min<std::size_t>(lists_.size(), kMaximumListIndent));
            std::string marker;
            for (int level = 1; level < depth; ++level)
                marker += kListIndent;
            if (!lists_.empty() && lists_.back().ordered)
                marker += std::to_string(lists_.back().next++) + ". ";
            else
                marker += kBullet;
            // Added raw, since addText would drop the indent at the start of the line.
            addRawText(marker, true);
        } else if (name == "hr") {
            breakLines(2);
        } else if (name == "b" || name == "strong") {
            // Styles are counts, not flags: in a "strong" inside a "b", closing the inner one
            // leaves the text bold until the outer one closes too.
            ++bold_;
        } else if (name == "i" || name == "em" || name == "cite") {
            ++italic_;
        } else if (name == "a") {
            ++link_;
        } else if (name == "pre") {
            breakLines(2);
            ++preformatted_;
        }
    }

    // Closing tags need not match. The counts are tested before they are lowered, so a stray
    // closing tag cannot drive one below zero and cancel a later opening one.
    void closeElement(const std::string& name)
    {
        if (name == "p" || name == "blockquote" || name == "hr") {
            breakLines(2);
        } else if (headingLevel(name)) {
            heading_ = 0;
            breakLines(2);
        } else if (name == "div" || name == "tr" || name == "li" || name == "dt" || name == "dd") {
            breakLines(1);
        } else if (name == "ul" || name == "ol") {
            // Popped before the break is chosen: if a list remains, the closed one was nested and
            // one line end is enough.
            if (!lists_.empty())
                lists_.pop_back();
            breakLines(lists_.empty() ? 2 : 1);
        } else if ((name == "b" || name == "strong") && bold_ > 0) {
            --bold_;
        } else if ((name == "i" || name == "em" || name == "cite") && italic_ > 0) {
            --italic_;
        } else if (name == "a" && link_ > 0) {
            --link_;
        } else if (name == "pre" && preformatted_ > 0) {
            --preformatted_;
            breakLines(2);
        }
    }

    // Asks for at least that many line ends before the next text; none at the very start. A
    // forced break (a line-break element) counts even where one is already asked for.
    void breakLines(int count, bool forced = false)
    {
        if (forced) {
            pendingBreaks_ = pendingBreaks_ + 1;
            return;
        }
        if (!written_)
            return;
        // The larger request wins instead of adding up: a paragraph's end and the next one's start
        // both ask for 2 and give one blank line. Forced breaks add to the count, so two in a row
        // also make 2.
        pendingBreaks_ = std::max(pendingBreaks_, count);
    }

    // White space only sets a flag, and the space is written with the next word, in that word's
    // style: "one " followed by a bold " two" gives "one" and a bold " two" with a single space
    // between. Text that is all white space writes nothing and leaves pending breaks waiting.
    void addText(std::string_view text)
    {
        if (preformatted_ > 0) {
            addRawText(text);
            return;
        }
        std::string collapsed;
        for (char c : text) {
            if (isSpace(c)) {
                spacePending_ = true;
                continue;
            }
            if (collapsed.empty()) {
                // A space between words carries across elements, but never starts a line.
                const bool breaking = pendingBreaks_ > 0 && written_;
                // This call clears the count, so whether a break is due has to be read before it.
                emitBreaks();
                if (spacePending_ && written_ && !breaking && !atLineStart_)
                    collapsed += ' ';
            } else if (spacePending_) {
                collapsed += ' ';
            }
            spacePending_ = false;
            collapsed += c;
            atLineStart_ = false;
        }
        if (!collapsed.empty())
            append(collapsed);
    }

    // Text as written, white space kept (list markers and preformatted text).
    void addRawText(std::string_view text, bool marker = false)
    {
        if (text.empty())
            return;
        emitBreaks();
        spacePending_ = false;
        append(std::string(text));
        // A marker ends in its own space: the item's words follow it without another.
        atLineStart_ = marker || text.back() == '\n';
    }

    void emitBreaks()
    {
        // Breaks asked for before any text are dropped here, forced ones included, so the result
        // never opens with an empty line from them.
        if (pendingBreaks_ > 0 && written_) {
            append(std::string(std::size_t(pendingBreaks_), '\n'));
            atLineStart_ = true;
        }
        pendingBreaks_ = 0;
    }

    PWTextAttributes currentAttributes() const
    {
        GXFont font = font_;
        if (heading_ > 0) {
            // Levels 3 to 6 share the last scale. With a body of 12 points, level 1 gives 16.8,
            // level 2 gives 14.4 and the rest 12.
            font.pointSize = font_.pointSize * kHeadingScale[std::min(heading_, 3) - 1];
            font.weight = GXFontWeight::Bold;
        }
        if (bold_ > 0)
            font.weight = GXFontWeight::Bold;
        if (italic_ > 0)
            font.italic = true;
        PWTextAttributes attributes;
        attributes.font = std::make_shared<PWFont>(font);
        attributes.color = link_ > 0 ? PWColor::systemBlueColor() : color_;
        return attributes;
    }

    // Text of one style is gathered before it becomes a run.
    void append(const std::string& text)
    {
        // Fonts are compared by value, because currentAttributes makes a new font object on each
        // call and the pointers would always differ.
        const GXFont font = currentAttributes().font->gxFont();
        const bool linked = link_ > 0;
        // The flush has to come before the pending style is replaced below, as the gathered text
        // still belongs to the old one.
        if (!pending_.empty() && (!(font == pendingFont_) || linked != pendingLink_))
            flush();
        if (pending_.empty()) {
            pendingFont_ = font;
            pendingLink_ = linked;
            pendingAttributes_ = currentAttributes();
        }
        pending_ += text;
        written_ = true;
    }

    void flush()
    {
        if (pending_.empty())
            return;
        result_.appendAttributedString(PWAttributedString(std::move(pending_), pendingAttributes_));
        // A moved-from string has no specified content; clearing it makes the emptiness test in
        // append reliable.
        pending_.clear();
    }

    const GXFont font_;
    const std::shared_ptr<PWColor> color_;
    PWAttributedString result_;
    // The run being gathered; the three members after it describe its style and mean something
    // only while it is not empty.
    std::string pending_;
    GXFont pendingFont_;
    bool pendingLink_ = false;
    PWTextAttributes pendingAttributes_;
    std::vector<List> lists_;
    int bold_ = 0;
    int italic_ = 0;
    int link_ = 0;
    int heading_ = 0;
    int preformatted_ = 0;
    int pendingBreaks_ = 0;
    bool spacePending_ = false;
    bool atLineStart_ = true;
    // True once anything has been appended; until then neither breaks nor a leading space are
    // written.
    bool written_ = false;
};

} // namespace markupreading
} // namespace

PWAttributedString PWMarkupReader::attributedStringWithHTML(const std::string& markup, const std::shared_ptr<PWFont>& font,
                                                            const std::shared_ptr<PWColor>& color)
{
    return markupreading::Reader(font, color).read(markup);
}
