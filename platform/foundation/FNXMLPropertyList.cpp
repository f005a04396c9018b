// The XML form: a <plist> element holding one value element; dictionaries alternate <key> and value.
#include "foundation/FNPropertyListCodec.h"

#include "foundation/FNFormat.h"
#include "foundation/FNHexDigit.h"

#include <algorithm>
#include <bit>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

// Dates beyond this many seconds from 1970 are past what the text form's years can say.
constexpr double kLargestXMLDateMagnitude = 1e13;

bool isXMLSpace(char c)
{
    // One test of a bit for each of ' ', '\t', '\n' and '\r'.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && ((std::uint64_t(1) << byte) & 0x100002600ull) != 0;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isXMLSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXMLSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// ---- reading

std::optional<FNData> decodeBase64(std::string_view text)
{
    static const auto kSymbolValues = [] {
        std::array<int, 256> values;
        values.fill(-1);
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kFNBase64Alphabet[i])] = i;
        return values;
    }();
    FNData bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t group = 0;
    int bits = 0;
    std::size_t symbols = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (isXMLSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int symbol = kSymbolValues[static_cast<unsigned char>(c)];
        if (symbol < 0 || padding > 0) // nothing may follow the padding
            return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(symbol);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
            group &= (1u << bits) - 1;
        }
    }
    // A lone symbol in the last group carries no whole byte; padding, when present, completes the group.
    if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0))
        return std::nullopt;
    return bytes;
}

// A number in the whole text (spaces around it aside), with an optional sign; nothing when the text
// is anything else or out of the type's range.
template <typename Number> std::optional<Number> parseNumber(std::string_view text)
{
    text = trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    Number value{};
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

enum class Kind { Plist, Array, Dict, Key, String, Integer, Real, True, False, Date, Data };

constexpr std::string_view kElementNames[] = {"plist", "array", "dict",  "key",  "string", "integer",
                                              "real",  "true",  "false", "date", "data"};

std::string_view nameOf(Kind kind)
{
    return kElementNames[static_cast<int>(kind)];
}

// Whether the size bytes at text are the literal's; of a size known where it is called, so the
// comparison is a load or two rather than a loop or a library call.
template <std::size_t N> bool isLiteral(const char* text, const char (&literal)[N])
{
    return std::memcmp(text, literal, N - 1) == 0;
}

// Whether the name's bytes stand at text (which has room for them).
bool namesKind(const char* text, Kind kind)
{
    switch (kind) {
    case Kind::Plist: return isLiteral(text, "plist");
    case Kind::Array: return isLiteral(text, "array");
    case Kind::Dict: return isLiteral(text, "dict");
    case Kind::Key: return isLiteral(text, "key");
    case Kind::String: return isLiteral(text, "string");
    case Kind::Integer: return isLiteral(text, "integer");
    case Kind::Real: return isLiteral(text, "real");
    case Kind::True: return isLiteral(text, "true");
    case Kind::False: return isLiteral(text, "false");
    case Kind::Date: return isLiteral(text, "date");
    case Kind::Data: return isLiteral(text, "data");
    }
    return false;
}

bool sameName(std::string_view name, Kind kind)
{
    return name.size() == nameOf(kind).size() && namesKind(name.data(), kind);
}

std::optional<Kind> kindNamed(std::string_view name)
{
    Kind kind;
    switch (name.empty() ? 0 : name[0]) {
    case 'p': kind = Kind::Plist; break;
    case 'a': kind = Kind::Array; break;
    case 'k': kind = Kind::Key; break;
    case 's': kind = Kind::String; break;
    case 'i': kind = Kind::Integer; break;
    case 'r': kind = Kind::Real; break;
    case 't': kind = Kind::True; break;
    case 'f': kind = Kind::False; break;
    case 'd':
        kind = name.size() > 1 && name[1] == 'i' ? Kind::Dict : name.size() > 3 && name[3] == 'a' ? Kind::Data : Kind::Date;
        break;
    default: return std::nullopt;
    }
    if (!sameName(name, kind))
        return std::nullopt;
    return kind;
}

bool isContainer(Kind kind)
{
    return kind == Kind::Plist || kind == Kind::Array || kind == Kind::Dict;
}

// The first eight bytes of the text as one word loaded from memory on a little-endian machine.
constexpr std::uint64_t tagWord(std::string_view tag)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < tag.size() && i < 8; ++i)
        word |= std::uint64_t(static_cast<unsigned char>(tag[i])) << (8 * i);
    return word;
}

// Each kind's end tag as the two words the sixteen bytes at a place in the input must match,
// under masks that keep only the tag's own bytes.
struct EndTag {
    std::uint64_t words[2];
    std::uint64_t masks[2];
    std::size_t size;
};

constexpr std::array<EndTag, std::size(kElementNames)> kEndTags = [] {
    std::array<EndTag, std::size(kElementNames)> tags{};
    for (std::size_t kind = 0; kind < tags.size(); ++kind) {
        char text[16] = {'<', '/'};
        const std::string_view name = kElementNames[kind];
        std::size_t size = 2;
        for (char c : name)
            text[size++] = c;
        text[size++] = '>';
        EndTag& tag = tags[kind];
        tag.size = size;
        for (std::size_t half = 0; half < 2; ++half) {
            const std::size_t from = 8 * half;
            const std::size_t bytes = size <= from ? 0 : size - from >= 8 ? 8 : size - from;
            tag.words[half] = tagWord(std::string_view(text + from, bytes));
            tag.masks[half] = bytes == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1;
        }
    }
    return tags;
}();
static_assert(kEndTags[static_cast<int>(Kind::Integer)].size == 10);

#if defined(__x86_64__)
// How many of the sixteen bytes at text, from the first, are XML spaces (16 when all are).
[[gnu::always_inline]] inline unsigned leadingSpaces(const char* text)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i spaces = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
    return static_cast<unsigned>(std::countr_zero(~static_cast<unsigned>(_mm_movemask_epi8(spaces))));
}

// A bit for each of the sixteen bytes at text that ends plain character data: a control character
// other than a tab or a line feed, a byte past ASCII, '<', '&' or ']'.
[[gnu::always_inline]] inline unsigned plainDataStops(const char* text)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    // Compared as signed bytes, those past ASCII are below the controls' bound too.
    const __m128i controls = _mm_andnot_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
        _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(controls, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(']'))));
    return static_cast<unsigned>(_mm_movemask_epi8(stops));
}
#endif

// What a byte of character data asks of the scanner: nothing (copied as it is), or a closer look.
enum ByteClass : std::uint8_t { kPlain, kMarkup, kReference, kReturn, kBracket, kMultibyte, kInvalid };

constexpr std::array<ByteClass, 256> kByteClasses = [] {
    std::array<ByteClass, 256> classes{};
    for (int c = 0; c < 0x20; ++c)
        classes[c] = kInvalid;
    classes['\t'] = kPlain;
    classes['\n'] = kPlain;
    classes['\r'] = kReturn;
    classes['<'] = kMarkup;
    classes['&'] = kReference;
    classes[']'] = kBracket;
    for (int c = 0x80; c < 0x100; ++c)
        classes[c] = kMultibyte;
    return classes;
}();

// Which bytes may begin a name (1) and which may follow in one (2); bytes of UTF-8 sequences
// are both, checked as UTF-8 once the name is read.
constexpr std::array<std::uint8_t, 256> kNameBytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        const bool inside = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        bytes[c] = static_cast<std::uint8_t>((start ? 1 : 0) | (inside ? 2 : 0));
    }
    return bytes;
}();

bool isNameStart(unsigned char c)
{
    return (kNameBytes[c] & 1) != 0;
}

bool isNameCharacter(unsigned char c)
{
    return (kNameBytes[c] & 2) != 0;
}


bool isXMLCharacter(std::uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A scanner of its own for the XML that property lists use: a declaration, comments, processing
// instructions, a document type without declarations (an external one is never fetched),
// elements with attributes (read and ignored), character data, CDATA sections, the predefined
// entities and character references. Everything else, a declared entity above all, is refused.
// Well-formedness is checked as a general parser would: UTF-8, characters XML allows, matching
// end tags, nothing after the root.
class XMLReader {
public:
    XMLReader(std::span<const std::uint8_t> data, std::vector<FNValue>& items, FNValue::Dictionary::Entries& entries,
              std::string* error)
        : begin_(reinterpret_cast<const char*>(data.data())), at_(begin_), end_(begin_ + data.size()),
          error_(error), budget_(data.size()), items_(items), entries_(entries)
    {
    }

    ~XMLReader()
    {
        // What a refused document left behind goes now; the space stays for the next one.
        items_.clear();
        if (items_.capacity() * sizeof(FNValue) > kFNPropertyListScratchLimit)
            std::vector<FNValue>().swap(items_);
        entries_.clear();
        if (entries_.capacity() * sizeof(FNValue::Dictionary::value_type) > kFNPropertyListScratchLimit)
            FNValue::Dictionary::Entries().swap(entries_);
    }

    std::optional<FNValue> read()
    {
        FNValue root;
        if (!readDocument(root))
            return std::nullopt;
        return root;
    }

private:
    // ---- failing

    [[gnu::cold]] bool fail(std::string_view message)
    {
        if (error_) {
            const std::size_t line = 1 + static_cast<std::size_t>(std::count(begin_, at_, '\n'));
            *error_ = FNFormat("XML property list: line %zu: %s", line, std::string(message));
        }
        return false;
    }

    bool invalidToken() { return fail("not well-formed (invalid token)"); }
    bool unfinished() { return fail(depth_ > 0 ? "no element found" : "unclosed token"); }

    bool charge(std::uint64_t bytes)
    {
        if (!budget_.charge(bytes))
            return fail("the values expand to far more memory than the file holds");
        return true;
    }

    // ---- the lexical level

    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
    // Whether the text stands in the input rather than in a scratch string.
    bool isInInput(const char* text) const { return std::less_equal<>()(begin_, text) && std::less<>()(text, end_); }
    bool startsWith(std::string_view text) const { return left() >= text.size() && std::string_view(at_, text.size()) == text; }

    void skipSpace() { at_ = spacesEnd(at_); }

    // Where the spaces from at on end.
    [[gnu::always_inline]] const char* spacesEnd(const char* at) const
    {
#if defined(__x86_64__)
        // Indentation runs a line end and a few tabs: sixteen bytes at a time.
        while (end_ - at >= 16) {
            const unsigned spaces = leadingSpaces(at);
            at += spaces;
            if (spaces < 16)
                return at;
        }
#endif
        while (at < end_ && isXMLSpace(*at))
            ++at;
        return at;
    }

    bool requireSpace()
    {
        if (at_ >= end_ || !isXMLSpace(*at_))
            return at_ >= end_ ? unfinished() : fail("syntax error");
        skipSpace();
        return true;
    }

    [[gnu::always_inline]] bool readName(std::string_view& name)
    {
        const char* start = at_;
        if (at_ >= end_ || !isNameStart(static_cast<unsigned char>(*at_)))
            return at_ >= end_ ? unfinished() : invalidToken();
        unsigned char high = 0;
        while (at_ < end_ && isNameCharacter(static_cast<unsigned char>(*at_)))
            high |= static_cast<unsigned char>(*at_++);
        name = std::string_view(start, static_cast<std::size_t>(at_ - start));
        return high < 0x80 || FNIsValidUTF8(name) || invalidToken();
    }

    // One UTF-8 character at at_ that XML allows; its bytes are appended to out when given.
    bool readMultibyte(std::string* out)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(at_);
        const unsigned char lead = bytes[0];
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (left() < length || !FNIsValidUTF8(std::string_view(at_, length)))
            return invalidToken();
        if (lead == 0xEF && bytes[1] == 0xBF && bytes[2] >= 0xBE) // U+FFFE, U+FFFF
            return invalidToken();
        if (out)
            out->append(at_, length);
        at_ += length;
        return true;
    }

    // Skips characters up to the terminator, checking each is one XML allows; at_ ends past it.
    bool skipUntil(std::string_view terminator)
    {
        for (;;) {
            if (left() < terminator.size())
                return unfinished();
            if (std::string_view(at_, terminator.size()) == terminator) {
                at_ += terminator.size();
                return true;
            }
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c >= 0x80) {
                if (!readMultibyte(nullptr))
                    return false;
            } else if (kByteClasses[c] == kInvalid) {
                return invalidToken();
            } else {
                ++at_;
            }
        }
    }

    // A reference after '&': the predefined entities and character references.
    bool readReference(std::string& out)
    {
        ++at_;
        if (startsWith("#")) {
            ++at_;
            const bool hex = startsWith("x");
            at_ += hex ? 1 : 0;
            std::uint32_t code = 0;
            const char* digits = at_;
            for (; at_ < end_ && *at_ != ';'; ++at_) {
                const char c = *at_;
                const int digit = hex ? FNHexDigitValue(c) : c >= '0' && c <= '9' ? c - '0' : -1;
                if (digit < 0)
                    return invalidToken();
                code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
            }
            if (at_ >= end_)
                return unfinished();
            if (at_ == digits)
                return invalidToken();
            if (!isXMLCharacter(code))
                return fail("reference to invalid character number");
            ++at_;
            FNAppendUTF8(out, code);
            return true;
        }
        std::string_view name;
        if (!readName(name))
            return false;
        if (at_ >= end_)
            return unfinished();
        if (*at_ != ';')
            return invalidToken();
        ++at_;
        static constexpr std::pair<std::string_view, char> kPredefined[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, character] : kPredefined) {
            if (name == entity) {
                out += character;
                return true;
            }
        }
        // With an external document type the entity could be declared there; it is never read.
        if (externalDocumentType_)
            return fail(FNFormat("the entity \"%s\" is not allowed", std::string(name)));
        return fail(FNFormat("undefined entity \"%s\"", std::string(name)));
    }

    // Character data up to the next markup, decoded and appended to out.
    bool readText(std::string& out)
    {
        while (at_ < end_) {
            const char* run = at_;
            while (at_ < end_ && kByteClasses[static_cast<unsigned char>(*at_)] == kPlain)
                ++at_;
            out.append(run, static_cast<std::size_t>(at_ - run));
            if (at_ >= end_)
                break;
            switch (kByteClasses[static_cast<unsigned char>(*at_)]) {
            case kMarkup:
                return true;
            case kReference:
                if (!readReference(out))
                    return false;
                break;
            case kReturn: // line ends read as line feeds
                out += '\n';
                ++at_;
                if (at_ < end_ && *at_ == '\n')
                    ++at_;
                break;
            case kBracket:
                if (startsWith("]]>"))
                    return invalidToken();
                out += ']';
                ++at_;
                break;
            case kMultibyte:
                if (!readMultibyte(&out))
                    return false;
                break;
            default:
                return invalidToken();
            }
        }
        return true;
    }

    // A quoted attribute value, checked and thrown away.
    bool skipAttributeValue()
    {
        if (at_ >= end_)
            return unfinished();
        const char quote = *at_;
        if (quote != '"' && quote != '\'')
            return invalidToken();
        ++at_;
        std::string scratch;
        for (;;) {
            if (at_ >= end_)
                return unfinished();
            const char c = *at_;
            if (c == quote) {
                ++at_;
                return true;
            }
            if (c == '<')
                return invalidToken();
            if (c == '&') {
                if (!readReference(scratch))
                    return false;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                if (!readMultibyte(nullptr))
                    return false;
            } else if (kByteClasses[static_cast<unsigned char>(c)] == kInvalid) {
                return invalidToken();
            } else {
                ++at_;
            }
        }
    }

    // The rest of a start tag after its name: attributes, then ">" or "/>".
    [[gnu::always_inline]] bool readTagEnd(bool& empty)
    {
        if (at_ < end_ && *at_ == '>') {
            ++at_;
            empty = false;
            return true;
        }
        if (left() >= 2 && at_[0] == '/' && at_[1] == '>') {
            at_ += 2;
            empty = true;
            return true;
        }
        return readAttributes(empty);
    }

    [[gnu::noinline]] bool readAttributes(bool& empty)
    {
        std::string_view names[8];
        std::size_t count = 0;
        for (;;) {
            const bool spaced = at_ < end_ && isXMLSpace(*at_);
            skipSpace();
            if (at_ >= end_)
                return unfinished();
            if (*at_ == '>' || startsWith("/>")) {
                empty = *at_ == '/';
                at_ += empty ? 2 : 1;
                return true;
            }
            if (!spaced)
                return invalidToken();
            std::string_view name;
            if (!readName(name))
                return false;
            for (std::size_t i = 0; i < count && i < std::size(names); ++i)
                if (names[i] == name)
                    return fail("duplicate attribute");
            if (count < std::size(names))
                names[count] = name;
            ++count;
            skipSpace();
            if (at_ >= end_)
                return unfinished();
            if (*at_ != '=')
                return invalidToken();
            ++at_;
            skipSpace();
            if (!skipAttributeValue())
                return false;
        }
    }

    // A comment or processing instruction at at_ ("<!--" or "<?"), skipped.
    bool skipCommentOrInstruction()
    {
        if (startsWith("<!--")) {
            at_ += 4;
            for (;;) {
                if (!skipUntil("--"))
                    return false;
                if (at_ >= end_)
                    return unfinished();
                if (*at_ != '>')
                    return invalidToken();
                ++at_;
                return true;
            }
        }
        at_ += 2;
        std::string_view target;
        if (!readName(target))
            return false;
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
            return fail("XML or text declaration not at start of entity");
        if (startsWith("?>")) {
            at_ += 2;
            return true;
        }
        return requireSpace() && skipUntil("?>");
    }

    bool isCommentOrInstruction() const
    {
        return left() >= 2 && at_[0] == '<' && (at_[1] == '?' || (at_[1] == '!' && startsWith("<!--")));
    }

    // ---- the document

    bool readDeclaration()
    {
        at_ += 5; // "<?xml"
        std::string_view encoding;
        for (;;) {
            const bool spaced = at_ < end_ && isXMLSpace(*at_);
            skipSpace();
            if (startsWith("?>")) {
                at_ += 2;
                break;
            }
            if (at_ >= end_)
                return unfinished();
            std::string_view name;
            if (!spaced || !readName(name))
                return spaced ? false : fail("syntax error");
            skipSpace();
            if (at_ >= end_ || *at_ != '=')
                return at_ >= end_ ? unfinished() : fail("syntax error");
            ++at_;
            skipSpace();
            const char* value = at_ + 1;
            if (!skipAttributeValue())
                return false;
            if (name == "encoding")
                encoding = std::string_view(value, static_cast<std::size_t>(at_ - 1 - value));
            else if (name != "version" && name != "standalone")
                return fail("syntax error");
        }
        std::string lower(encoding);
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (!encoding.empty() && lower != "utf-8" && lower != "us-ascii")
            return fail(FNFormat("the encoding \"%s\" is not supported; only UTF-8 is", std::string(encoding)));
        return true;
    }

    bool readDocumentType()
    {
        at_ += 9; // "<!DOCTYPE"
        std::string_view name;
        if (!requireSpace() || !readName(name))
            return false;
        skipSpace();
        auto skipQuoted = [&] {
            if (at_ >= end_)
                return unfinished();
            const char quote = *at_;
            if (quote != '"' && quote != '\'')
                return fail("syntax error");
            ++at_;
            return skipUntil(std::string_view(&quote, 1));
        };
        if (startsWith("SYSTEM") || startsWith("PUBLIC")) {
            const bool isPublic = *at_ == 'P';
            at_ += 6;
            if (!requireSpace() || !skipQuoted())
                return false;
            if (isPublic && (!requireSpace() || !skipQuoted()))
                return false;
            externalDocumentType_ = true;
            skipSpace();
        }
        if (at_ >= end_)
            return unfinished();
        if (*at_ == '[')
            return fail("a document type with declarations is not allowed");
        if (*at_ != '>')
            return fail("syntax error");
        ++at_;
        return true;
    }

    // Whitespace, comments and processing instructions between the parts of the document.
    bool skipMiscellany()
    {
        for (;;) {
            skipSpace();
            if (!isCommentOrInstruction())
                return true;
            if (!skipCommentOrInstruction())
                return false;
        }
    }

    bool readDocument(FNValue& root)
    {
        if (startsWith("\xEF\xBB\xBF"))
            at_ += 3;
        else if (startsWith("\xFE\xFF") || startsWith("\xFF\xFE"))
            return fail("the text is UTF-16; only UTF-8 is supported");
        if (startsWith("<?xml") && left() > 5 && (isXMLSpace(at_[5]) || at_[5] == '?') && !readDeclaration())
            return false;
        if (!skipMiscellany())
            return false;
        if (startsWith("<!DOCTYPE") && (!readDocumentType() || !skipMiscellany()))
            return false;
        if (at_ >= end_)
            return fail("no element found");
        if (*at_ != '<' || left() < 2 || !isNameStart(static_cast<unsigned char>(at_[1])))
            return *at_ == '<' ? invalidToken() : fail("syntax error");
        ++at_;
        std::string_view name;
        bool empty = false;
        if (!readName(name))
            return false;
        const std::optional<Kind> kind = kindNamed(name);
        if (!kind)
            return fail(FNFormat("unknown element <%s>", std::string(name)));
        if (*kind != Kind::Plist)
            return fail(FNFormat("the root element is <%s>, not <plist>", std::string(name)));
        if (!readTagEnd(empty) || !charge(FNPropertyListBudget::kValueCost) || !readContent(Kind::Plist, empty, root))
            return false;
        if (!skipMiscellany())
            return false;
        if (at_ < end_)
            return fail("junk after document element");
        return true;
    }

    // ---- the property list

    // What comes next inside an element: its end tag or another element's start tag. Text in
    // between goes to text, or is refused when it is not whitespace and text is not given.
    enum class Node { End, Start };

    // A start tag's kind goes to kind when given and known at once (else it is left as it was).
    bool next(Kind parent, std::string* text, Node& node, std::string_view& name, bool& empty,
              std::optional<Kind>* kind = nullptr)
    {
        // Between the values of a container, most tags are one of a few plain ones, whole in one
        // word of the input: they are taken at once, the general scanner below reads the rest.
        if (!text) {
            skipSpace();
            if (left() >= 8 && readPlainTag(parent, node, name, empty, kind))
                return true;
        }
        for (;;) {
            if (text) {
                if (!readText(*text))
                    return false;
            } else {
                skipSpace();
                if (at_ < end_ && *at_ != '<') {
                    std::string scratch;
                    if (!readText(scratch))
                        return false;
                    if (!trimmed(scratch).empty())
                        return fail("text outside a value element");
                }
            }
            if (left() < 2)
                return at_ < end_ ? unfinished() : fail("no element found");
            // at_ is at '<'.
            if (at_[1] == '/') {
                at_ += 2;
                if (!readName(name))
                    return false;
                skipSpace();
                if (at_ >= end_)
                    return unfinished();
                if (*at_ != '>' || !sameName(name, parent))
                    return fail("mismatched tag");
                ++at_;
                node = Node::End;
                return true;
            }
            if (at_[1] == '?' || startsWith("<!--")) {
                if (!skipCommentOrInstruction())
                    return false;
                continue;
            }
            if (startsWith("<![CDATA[")) {
                at_ += 9;
                const char* start = at_;
                if (!skipUntil("]]>"))
                    return false;
                const std::string_view data(start, static_cast<std::size_t>(at_ - 3 - start));
                if (text)
                    text->append(data);
                else if (!trimmed(data).empty())
                    return fail("text outside a value element");
                continue;
            }
            ++at_;
            if (!readName(name) || !readTagEnd(empty))
                return false;
            node = Node::Start;
            return true;
        }
    }

    // Where the plain character data from at on ends: at markup, a reference, a line end to turn
    // into a line feed, a byte to check closer, or the end of the input.
    [[gnu::always_inline]] const char* plainRunEnd(const char* at) const
    {
#if defined(__x86_64__)
        // Thirty-two bytes a step, the two halves tested side by side: most text is shorter.
        for (; end_ - at >= 32; at += 32)
            if (const unsigned stops = plainDataStops(at) | plainDataStops(at + 16) << 16)
                return at + std::countr_zero(stops);
        for (; end_ - at >= 16; at += 16)
            if (const unsigned stops = plainDataStops(at))
                return at + std::countr_zero(stops);
#else
        while (end_ - at >= 8 && !FNEightBytesNeedCare(at, '&', '<', ']'))
            at += 8;
#endif
        while (at < end_ && kByteClasses[static_cast<unsigned char>(*at)] == kPlain)
            ++at;
        return at;
    }

    // Whether the kind's end tag, without spaces, stands at at.
    [[gnu::always_inline]] bool isEndTag(const char* at, Kind kind) const
    {
        const EndTag& tag = kEndTags[static_cast<int>(kind)];
        const std::size_t room = static_cast<std::size_t>(end_ - at);
        if (room >= 16 && std::endian::native == std::endian::little) {
            std::uint64_t words[2];
            std::memcpy(words, at, 16);
            return (((words[0] ^ tag.words[0]) & tag.masks[0]) | ((words[1] ^ tag.words[1]) & tag.masks[1])) == 0;
        }
        const std::size_t nameSize = tag.size - 3;
        return room >= tag.size && at[0] == '<' && at[1] == '/' && namesKind(at + 2, kind) && at[2 + nameSize] == '>';
    }

    // Strings of plain text one after another, as most arrays hold, read straight onto the stack
    // of items without the general scanner. At anything else it stops with at_ before it; false
    // when the budget refuses a string.
    bool readPlainStrings()
    {
        if constexpr (std::endian::native != std::endian::little)
            return true;
        static constexpr std::uint64_t kStartTag = tagWord("<string>");
        const std::size_t endTagSize = kEndTags[static_cast<int>(Kind::String)].size;
        for (;;) {
            const char* at = spacesEnd(at_);
            at_ = at;
            if (end_ - at < 8)
                return true;
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            if (word != kStartTag)
                return true;
            const char* text = at + 8;
            const char* stop = plainRunEnd(text);
            if (!isEndTag(stop, Kind::String))
                return true;
            const auto size = static_cast<std::size_t>(stop - text);
            at_ = stop + endTagSize;
            if (!charge(FNPropertyListBudget::kValueCost + FNPropertyListBudget::stringCost(size)))
                return false;
            if (size <= FNValueString::kInlineCapacity &&
                end_ - text > static_cast<std::ptrdiff_t>(FNValueString::kInlineCapacity))
                items_.emplace_back(std::in_place_type<FNValueString>, FNValueString::kPadded, text, size);
            else
                items_.emplace_back(std::string_view(text, size));
        }
    }

    // A start tag without attributes of a value element, or the parent's end tag, at at_ (which has
    // eight bytes left); at_ moves past it. False, with nothing moved, for anything else.
    [[gnu::always_inline]] bool readPlainTag(Kind parent, Node& node, std::string_view& name, bool& empty,
                                             std::optional<Kind>* kind)
    {
        // On another byte order the general scanner reads every tag.
        if constexpr (std::endian::native != std::endian::little)
            return false;
        std::uint64_t word;
        std::memcpy(&word, at_, 8);
        const auto first = [&](std::size_t bytes) { return bytes == 8 ? word : word & ((std::uint64_t(1) << (8 * bytes)) - 1); };
        const auto take = [&](Kind found, std::size_t bytes, bool end) {
            name = std::string_view(at_ + (end ? 2 : 1), nameOf(found).size());
            at_ += bytes;
            node = end ? Node::End : Node::Start;
            empty = false;
            if (kind && !end)
                *kind = found;
            return true;
        };
        // Constants, so that no word is put together at run time.
        static constexpr std::uint64_t kString = tagWord("<string>"), kKey = tagWord("<key>"),
                                       kArrayEnd = tagWord("</array>"), kDictEnd = tagWord("</dict>"),
                                       kDict = tagWord("<dict>"), kArray = tagWord("<array>");
        if (word == kString)
            return take(Kind::String, 8, false);
        if (first(5) == kKey)
            return take(Kind::Key, 5, false);
        if (parent == Kind::Array && word == kArrayEnd)
            return take(Kind::Array, 8, true);
        if (parent == Kind::Dict && first(7) == kDictEnd)
            return take(Kind::Dict, 7, true);
        if (first(6) == kDict)
            return take(Kind::Dict, 6, false);
        if (first(7) == kArray)
            return take(Kind::Array, 7, false);
        return false;
    }

    // The content of an element whose start tag was read, up to and past its end tag.
    bool readContent(Kind kind, bool empty, FNValue& out)
    {
        if (isContainer(kind))
            return readContainer(kind, empty, out);
        if (empty)
            return valueOf(kind, {}, out);
        // Most text is plain characters right up to the end tag: it is taken from the input as it is.
        const char* start = at_;
        at_ = plainRunEnd(at_);
        if (isEndTag(at_, kind)) {
            const std::string_view text(start, static_cast<std::size_t>(at_ - start));
            at_ += kEndTags[static_cast<int>(kind)].size;
            return valueOf(kind, text, out);
        }
        at_ = start;
        text_.clear();
        {
            Node node;
            std::string_view name;
            bool childEmpty;
            if (!next(kind, &text_, node, name, childEmpty))
                return false;
            if (node == Node::Start) {
                if (!kindNamed(name))
                    return fail(FNFormat("unknown element <%s>", std::string(name)));
                return fail(FNFormat("<%s> cannot be inside <%s>", std::string(name), std::string(nameOf(kind))));
            }
        }
        return valueOf(kind, text_, out);
    }

    bool readContainer(Kind kind, bool empty, FNValue& out)
    {
        // An array's items and a dictionary's entries wait on stacks shared by every level, so
        // each container is allocated once, at its size.
        const std::size_t firstItem = items_.size();
        const std::size_t firstEntry = entries_.size();
        std::optional<std::string> key;
        bool haveValue = false;
        while (!empty) {
            if (kind == Kind::Array && !readPlainStrings())
                return false;
            Node node;
            std::string_view name;
            bool childEmpty = false;
            std::optional<Kind> child;
            if (!next(kind, nullptr, node, name, childEmpty, &child))
                return false;
            if (node == Node::End)
                break;
            if (!child)
                child = kindNamed(name);
            if (!child)
                return fail(FNFormat("unknown element <%s>", std::string(name)));
            if (*child == Kind::Plist)
                return fail(FNFormat("<plist> cannot be inside <%s>", std::string(nameOf(kind))));
            if (kind == Kind::Plist && haveValue)
                return fail("<plist> holds more than one value");
            if (*child == Kind::Key) {
                if (kind != Kind::Dict)
                    return fail("<key> outside a dictionary");
                if (key)
                    return fail(FNFormat("the key \"%s\" has no value", *key));
                FNValue text;
                if (!readContent(Kind::Key, childEmpty, text))
                    return false;
                key = std::move(key_);
                continue;
            }
            if (kind == Kind::Dict && !key)
                return fail(FNFormat("<%s> in a dictionary without a key", std::string(name)));
            const bool nests = *child == Kind::Array || *child == Kind::Dict;
            if (nests && depth_ >= kFNPropertyListMaximumDepth)
                return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
            depth_ += nests ? 1 : 0;
            bool read;
            if (kind == Kind::Plist) {
                read = readContent(*child, childEmpty, out);
                haveValue = true;
            } else if (kind == Kind::Array) {
                // A scalar is read straight into its place on the stack; a container, which
                // uses the stack itself, beside it.
                read = charge(FNPropertyListBudget::kValueCost);
                if (read && nests) {
                    FNValue item;
                    read = readContent(*child, childEmpty, item);
                    items_.push_back(std::move(item));
                } else if (read) {
                    read = readContent(*child, childEmpty, items_.emplace_back());
                }
            } else {
                read = charge(FNPropertyListBudget::kEntryCost + FNPropertyListBudget::keyCost(key->size()));
                if (read && nests) {
                    FNValue item;
                    read = readContent(*child, childEmpty, item);
                    entries_.emplace_back(std::move(*key), std::move(item));
                } else if (read) {
                    read = readContent(*child, childEmpty, entries_.emplace_back(std::move(*key), FNValue()).second);
                }
                key.reset();
            }
            depth_ -= nests ? 1 : 0;
            if (!read)
                return false;
        }
        switch (kind) {
        case Kind::Plist:
            return haveValue || fail("<plist> holds no value");
        case Kind::Array: {
            if (!charge(FNPropertyListBudget::containerCost(items_.size() - firstItem)))
                return false;
            // Counted now, so the array and its items take one block.
            const auto first = items_.begin() + static_cast<std::ptrdiff_t>(firstItem);
            out = FNValue::arrayWithRoom(items_.size() - firstItem);
            if (first != items_.end())
                out.mutableArray().assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
            items_.erase(first, items_.end());
            return true;
        }
        default: {
            if (key)
                return fail(FNFormat("the key \"%s\" has no value", *key));
            if (!charge(FNPropertyListBudget::containerCost(entries_.size() - firstEntry)))
                return false;
            // In the file's order; sorted once here, and a key given twice refused.
            const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(firstEntry);
            FNValue dictionary = FNValue::dictionaryWithRoom(entries_.size() - firstEntry);
            if (first != entries_.end()) {
                FNValue::Dictionary& filling = dictionary.mutableDictionary();
                for (auto entry = first; entry != entries_.end(); ++entry)
                    filling.appendUnordered(std::move(*entry));
                std::string duplicate;
                if (!filling.orderUnique(&duplicate))
                    return fail(FNFormat("the key \"%s\" appears twice", duplicate));
            }
            entries_.erase(first, entries_.end());
            out = std::move(dictionary);
            return true;
        }
        }
    }

    // The value of a scalar element from its text; a key's text is left in key_.
    bool valueOf(Kind kind, std::string_view text, FNValue& out)
    {
        switch (kind) {
        case Kind::Key:
            key_.assign(text);
            return true;
        case Kind::String:
            if (!charge(FNPropertyListBudget::stringCost(text.size())))
                return false;
            if (text.size() <= FNValueString::kInlineCapacity && isInInput(text.data()) &&
                end_ - text.data() > static_cast<std::ptrdiff_t>(FNValueString::kInlineCapacity)) {
                // Short text in the input, which goes on past it, is copied whole into the
                // value, made where out stands (out is still null, and this cannot throw).
                std::destroy_at(&out);
                std::construct_at(&out, std::in_place_type<FNValueString>, FNValueString::kPadded, text.data(),
                                  text.size());
            } else {
                out = FNValue(text);
            }
            return true;
        case Kind::Integer:
            if (auto number = parseNumber<std::int64_t>(text)) {
                out = FNValue(*number);
                return true;
            }
            return fail(FNFormat("\"%s\" is not a 64-bit integer", std::string(text)));
        case Kind::Real:
            if (auto number = parseNumber<double>(text)) {
                out = FNValue(*number);
                return true;
            }
            return fail(FNFormat("\"%s\" is not a real number", std::string(text)));
        case Kind::True:
        case Kind::False:
            if (trimmed(text).empty()) {
                out = FNValue(kind == Kind::True);
                return true;
            }
            return fail(FNFormat("<%s/> holds text", std::string(nameOf(kind))));
        case Kind::Date: {
            // Only dates that can be written back: "99999-12-31T23:59:60Z" is already past the last year.
            FNDate date;
            if (FNDate::fromISO8601String(std::string(trimmed(text)), date) && FNXMLDateText(date)) {
                out = FNValue(date);
                return true;
            }
            return fail(FNFormat("\"%s\" is not a date", std::string(text)));
        }
        case Kind::Data:
            if (auto bytes = decodeBase64(text)) {
                if (!charge(FNPropertyListBudget::dataCost(bytes->size())))
                    return false;
                out = FNValue(std::move(*bytes));
                return true;
            }
            return fail("<data> is not valid base64");
        default:
            return false;
        }
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    std::string* error_;
    FNPropertyListBudget budget_;
    bool externalDocumentType_ = false;
    int depth_ = 0;    // containers open inside <plist>
    std::string text_; // the character data of the scalar element being read, when it needs decoding
    std::string key_;  // the text of the last key read
    // The items of the arrays and the entries of the dictionaries being read, innermost last;
    // kept on the thread between calls.
    std::vector<FNValue>& items_;
    FNValue::Dictionary::Entries& entries_;
};

} // namespace

std::optional<std::string> FNXMLDateText(FNDate date)
{
    const double seconds = date.timeIntervalSince1970();
    if (!std::isfinite(seconds) || std::fabs(seconds) >= kLargestXMLDateMagnitude)
        return std::nullopt;
    std::string text = date.iso8601String();
    FNDate parsed;
    if (!FNDate::fromISO8601String(text, parsed) || parsed.timeIntervalSince1970() != std::floor(seconds))
        return std::nullopt;
    return text;
}

std::optional<FNValue> FNXMLPropertyListRead(std::span<const std::uint8_t> data, std::string* error)
{
    thread_local std::vector<FNValue> items;
    thread_local FNValue::Dictionary::Entries entries;
    return XMLReader(data, items, entries, error).read();
}
