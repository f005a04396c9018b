// The XML form: a <plist> element holding one value element; dictionaries alternate <key> and value.
// Reading goes through expat with every entity but the predefined ones refused.
#include "foundation/FNPropertyListCodec.h"

#include "foundation/FNFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <expat.h>
#include <memory>
#include <vector>

namespace {

constexpr const char* kXMLHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist>\n"
                                   "<plist version=\"1.0\">\n";
constexpr const char* kXMLFooter = "</plist>\n";
constexpr std::size_t kBase64LineLength = 76;
// Dates beyond this many seconds from 1970 are past what the text form's years can say.
constexpr double kLargestXMLDateMagnitude = 1e13;

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool isXMLSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isXMLSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXMLSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text of a date, to the whole second; nothing for a date too far off for the text to hold.
std::optional<std::string> dateText(FNDate date)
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

// ---- writing

class XMLWriter {
public:
    explicit XMLWriter(std::string* error) : error_(error) {}

    std::optional<FNData> write(const FNValue& root)
    {
        out_ = kXMLHeader;
        if (!writeValue(root, 0))
            return std::nullopt;
        out_ += kXMLFooter;
        return FNData(out_.begin(), out_.end());
    }

private:
    bool fail(std::string message)
    {
        if (error_)
            *error_ = "XML property list: " + message;
        return false;
    }

    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    void element(int depth, const char* name, std::string_view text)
    {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        out_ += text;
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // Escapes what markup would misread; a carriage return is a reference because parsers turn a
    // literal one into a line feed. Characters XML cannot carry at all are refused.
    bool appendEscaped(std::string_view text)
    {
        if (!FNIsValidUTF8(text))
            return fail("a string is not valid UTF-8");
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '\r': out_ += "&#13;"; break;
            case '\t':
            case '\n': out_ += c; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    return fail(FNFormat("a string holds the control character U+%04X, which XML cannot hold",
                                         static_cast<unsigned>(c)));
                // U+FFFE and U+FFFF are not XML characters either.
                if (static_cast<unsigned char>(c) == 0xEF && i + 2 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                    static_cast<unsigned char>(text[i + 2]) >= 0xBE)
                    return fail("a string holds U+FFFE or U+FFFF, which XML cannot hold");
                out_ += c;
            }
        }
        return true;
    }

    bool writeString(int depth, const char* name, const std::string& text)
    {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
        if (!appendEscaped(text))
            return false;
        out_ += "</";
        out_ += name;
        out_ += ">\n";
        return true;
    }

    void writeReal(int depth, double value)
    {
        if (std::isnan(value)) {
            element(depth, "real", "nan");
        } else if (std::isinf(value)) {
            element(depth, "real", value > 0 ? "+infinity" : "-infinity");
        } else {
            char buffer[64];
            // The shortest text that reads back as the same double.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            element(depth, "real", std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
        }
    }

    bool writeDate(int depth, FNDate date)
    {
        std::optional<std::string> text = dateText(date);
        if (!text)
            return fail(FNFormat("the date %g cannot be written as text", date.timeIntervalSinceReferenceDate));
        element(depth, "date", *text);
        return true;
    }

    void writeData(int depth, const FNData& bytes)
    {
        indent(depth);
        out_ += "<data>\n";
        std::string line;
        auto flush = [&] {
            indent(depth);
            out_ += line;
            out_ += '\n';
            line.clear();
        };
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            const std::size_t left = bytes.size() - i;
            const std::uint32_t group = (std::uint32_t(bytes[i]) << 16) | (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                        (left > 2 ? std::uint32_t(bytes[i + 2]) : 0);
            line += kBase64Alphabet[(group >> 18) & 63];
            line += kBase64Alphabet[(group >> 12) & 63];
            line += left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
            line += left > 2 ? kBase64Alphabet[group & 63] : '=';
            if (line.size() >= kBase64LineLength)
                flush();
        }
        if (!line.empty())
            flush();
        indent(depth);
        out_ += "</data>\n";
    }

    bool writeValue(const FNValue& value, int depth)
    {
        switch (value.type()) {
        case FNValue::Type::Null:
            return fail("a null value cannot be written");
        case FNValue::Type::Object:
            return fail("an object reference cannot be written");
        case FNValue::Type::Boolean:
            indent(depth);
            out_ += *value.asBoolean() ? "<true/>\n" : "<false/>\n";
            return true;
        case FNValue::Type::Integer: {
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, *value.asInteger());
            element(depth, "integer", std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
            return true;
        }
        case FNValue::Type::Real:
            writeReal(depth, *value.asReal());
            return true;
        case FNValue::Type::String:
            return writeString(depth, "string", *value.asString());
        case FNValue::Type::Data:
            writeData(depth, *value.asData());
            return true;
        case FNValue::Type::Date:
            return writeDate(depth, *value.asDate());
        case FNValue::Type::Array:
        case FNValue::Type::Dictionary:
            return writeContainer(value, depth);
        }
        return fail("unknown value type");
    }

    bool writeContainer(const FNValue& value, int depth)
    {
        if (depth >= kFNPropertyListMaximumDepth)
            return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
        const char* name = value.isArray() ? "array" : "dict";
        indent(depth);
        if (value.count() == 0) {
            out_ += FNFormat("<%s/>\n", name);
            return true;
        }
        out_ += FNFormat("<%s>\n", name);
        if (const FNValue::Array* items = value.asArray()) {
            for (const FNValue& item : *items)
                if (!writeValue(item, depth + 1))
                    return false;
        } else {
            for (const auto& [key, item] : *value.asDictionary())
                if (!writeString(depth + 1, "key", key) || !writeValue(item, depth + 1))
                    return false;
        }
        indent(depth);
        out_ += FNFormat("</%s>\n", name);
        return true;
    }

    std::string out_;
    std::string* error_;
};

// ---- reading

std::optional<FNData> decodeBase64(std::string_view text)
{
    static const auto kSymbolValues = [] {
        std::array<int, 256> values;
        values.fill(-1);
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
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

struct ElementName {
    std::string_view name;
    Kind kind;
};
constexpr ElementName kElements[] = {
    {"plist", Kind::Plist},     {"array", Kind::Array}, {"dict", Kind::Dict},   {"key", Kind::Key},
    {"string", Kind::String},   {"integer", Kind::Integer}, {"real", Kind::Real}, {"true", Kind::True},
    {"false", Kind::False},     {"date", Kind::Date},   {"data", Kind::Data},
};

bool isContainer(Kind kind)
{
    return kind == Kind::Plist || kind == Kind::Array || kind == Kind::Dict;
}

// One open element and what has been read inside it.
struct Frame {
    Kind kind;
    std::string text;                // scalars: the character data
    FNValue::Array items;            // array
    FNValue::Dictionary entries;     // dict
    std::optional<std::string> key;  // dict: a key waiting for its value
    std::optional<FNValue> value;    // plist: the one value
};

class XMLReader {
public:
    explicit XMLReader(std::string* error) : error_(error) {}

    std::optional<FNValue> read(std::span<const std::uint8_t> data)
    {
        std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                            &XML_ParserFree);
        if (!parser) {
            fail("no memory for the parser");
            return std::nullopt;
        }
        parser_ = parser.get();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &XMLReader::startElement, &XMLReader::endElement);
        XML_SetCharacterDataHandler(parser_, &XMLReader::characters);
        // Entities: only the predefined ones and character references are expanded. A document
        // type with an internal subset (where entities are declared) is refused outright, an
        // external one is never fetched, and a reference to an entity it might declare is refused.
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetStartDoctypeDeclHandler(parser_, &XMLReader::startDoctype);
        XML_SetEntityDeclHandler(parser_, &XMLReader::entityDeclaration);
        XML_SetSkippedEntityHandler(parser_, &XMLReader::skippedEntity);
        XML_SetExternalEntityRefHandler(parser_, &XMLReader::externalEntity);

        constexpr std::size_t kChunk = 1 << 24;
        std::size_t offset = 0;
        do {
            const std::size_t length = std::min(kChunk, data.size() - offset);
            const bool last = offset + length == data.size();
            if (XML_Parse(parser_, reinterpret_cast<const char*>(data.data() + offset), static_cast<int>(length),
                          last) != XML_STATUS_OK) {
                if (!failed_)
                    fail(XML_ErrorString(XML_GetErrorCode(parser_)));
                return std::nullopt;
            }
            offset += length;
        } while (offset < data.size());
        if (failed_ || !result_) {
            if (!failed_)
                fail("no <plist> element");
            return std::nullopt;
        }
        return std::move(result_);
    }

private:
    static XMLReader& self(void* userData) { return *static_cast<XMLReader*>(userData); }

    void fail(const std::string& message)
    {
        if (failed_)
            return;
        failed_ = true;
        if (error_)
            *error_ = FNFormat("XML property list: line %lu: %s", static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_)),
                               message);
        XML_StopParser(parser_, XML_FALSE);
    }

    static void startDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int hasInternalSubset)
    {
        if (hasInternalSubset)
            self(userData).fail("a document type with declarations is not allowed");
    }

    static void entityDeclaration(void* userData, const XML_Char* name, int, const XML_Char*, int, const XML_Char*,
                                  const XML_Char*, const XML_Char*, const XML_Char*)
    {
        self(userData).fail(FNFormat("the entity declaration \"%s\" is not allowed", name));
    }

    static void skippedEntity(void* userData, const XML_Char* name, int)
    {
        self(userData).fail(FNFormat("the entity \"%s\" is not allowed", name));
    }

    static int externalEntity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        self(XML_GetUserData(parser)).fail("external entities are not allowed");
        return XML_STATUS_ERROR;
    }

    static void startElement(void* userData, const XML_Char* name, const XML_Char**)
    {
        XMLReader& reader = self(userData);
        if (!reader.failed_)
            reader.open(name);
    }

    static void endElement(void* userData, const XML_Char*)
    {
        XMLReader& reader = self(userData);
        if (!reader.failed_)
            reader.close();
    }

    static void characters(void* userData, const XML_Char* text, int length)
    {
        XMLReader& reader = self(userData);
        if (reader.failed_ || reader.stack_.empty())
            return;
        Frame& frame = reader.stack_.back();
        const std::string_view chunk(text, static_cast<std::size_t>(length));
        if (!isContainer(frame.kind))
            frame.text += chunk;
        else if (!trimmed(chunk).empty())
            reader.fail("text outside a value element");
    }

    void open(std::string_view name)
    {
        const ElementName* known = std::find_if(std::begin(kElements), std::end(kElements),
                                                [&](const ElementName& element) { return element.name == name; });
        if (known == std::end(kElements))
            return fail(FNFormat("unknown element <%s>", std::string(name)));
        const Kind kind = known->kind;
        if (stack_.empty()) {
            if (kind != Kind::Plist)
                return fail(FNFormat("the root element is <%s>, not <plist>", std::string(name)));
            stack_.push_back(Frame{Kind::Plist, {}, {}, {}, {}, {}});
            return;
        }
        Frame& parent = stack_.back();
        if (!isContainer(parent.kind) || kind == Kind::Plist)
            return fail(FNFormat("<%s> cannot be inside <%s>", std::string(name), nameOf(parent.kind)));
        if (parent.kind == Kind::Plist && parent.value)
            return fail("<plist> holds more than one value");
        if (kind == Kind::Key && parent.kind != Kind::Dict)
            return fail("<key> outside a dictionary");
        if (kind == Kind::Key && parent.key)
            return fail(FNFormat("the key \"%s\" has no value", *parent.key));
        if (kind != Kind::Key && parent.kind == Kind::Dict && !parent.key)
            return fail(FNFormat("<%s> in a dictionary without a key", std::string(name)));
        if (kind == Kind::Array || kind == Kind::Dict) {
            if (containerDepth_ >= kFNPropertyListMaximumDepth)
                return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
            ++containerDepth_;
        }
        stack_.push_back(Frame{kind, {}, {}, {}, {}, {}});
    }

    void close()
    {
        Frame& frame = stack_.back();
        if (frame.kind == Kind::Array || frame.kind == Kind::Dict)
            --containerDepth_;
        if (frame.kind == Kind::Plist) {
            if (!frame.value)
                return fail("<plist> holds no value");
            result_ = std::move(frame.value);
            stack_.pop_back();
            return;
        }
        if (frame.kind == Kind::Key) {
            std::string key = std::move(frame.text);
            stack_.pop_back();
            stack_.back().key = std::move(key);
            return;
        }
        std::optional<FNValue> value = valueOf(frame);
        stack_.pop_back();
        if (!value)
            return;
        Frame& parent = stack_.back();
        switch (parent.kind) {
        case Kind::Plist:
            parent.value = std::move(value);
            break;
        case Kind::Array:
            parent.items.push_back(std::move(*value));
            break;
        default: {
            auto [where, inserted] = parent.entries.try_emplace(std::move(*parent.key), std::move(*value));
            if (!inserted)
                return fail(FNFormat("the key \"%s\" appears twice", where->first));
            parent.key.reset();
        }
        }
    }

    std::optional<FNValue> valueOf(Frame& frame)
    {
        switch (frame.kind) {
        case Kind::String:
            return FNValue(std::move(frame.text));
        case Kind::Integer:
            if (auto number = parseNumber<std::int64_t>(frame.text))
                return FNValue(*number);
            fail(FNFormat("\"%s\" is not a 64-bit integer", frame.text));
            return std::nullopt;
        case Kind::Real:
            if (auto number = parseNumber<double>(frame.text))
                return FNValue(*number);
            fail(FNFormat("\"%s\" is not a real number", frame.text));
            return std::nullopt;
        case Kind::True:
        case Kind::False:
            if (trimmed(frame.text).empty())
                return FNValue(frame.kind == Kind::True);
            fail(FNFormat("<%s/> holds text", nameOf(frame.kind)));
            return std::nullopt;
        case Kind::Date: {
            // Only dates that can be written back: "99999-12-31T23:59:60Z" is already past the last year.
            FNDate date;
            if (FNDate::fromISO8601String(std::string(trimmed(frame.text)), date) && dateText(date))
                return FNValue(date);
            fail(FNFormat("\"%s\" is not a date", frame.text));
            return std::nullopt;
        }
        case Kind::Data:
            if (auto bytes = decodeBase64(frame.text))
                return FNValue(std::move(*bytes));
            fail("<data> is not valid base64");
            return std::nullopt;
        case Kind::Array:
            return FNValue(std::move(frame.items));
        case Kind::Dict:
            if (frame.key) {
                fail(FNFormat("the key \"%s\" has no value", *frame.key));
                return std::nullopt;
            }
            return FNValue(std::move(frame.entries));
        default:
            return std::nullopt;
        }
    }

    static std::string nameOf(Kind kind)
    {
        for (const ElementName& element : kElements)
            if (element.kind == kind)
                return std::string(element.name);
        return "?";
    }

    XML_Parser parser_ = nullptr;
    std::string* error_;
    std::vector<Frame> stack_;
    int containerDepth_ = 0;
    bool failed_ = false;
    std::optional<FNValue> result_;
};

} // namespace

std::optional<FNData> FNXMLPropertyListWrite(const FNValue& propertyList, std::string* error)
{
    return XMLWriter(error).write(propertyList);
}

std::optional<FNValue> FNXMLPropertyListRead(std::span<const std::uint8_t> data, std::string* error)
{
    return XMLReader(error).read(data);
}
