// The XML form's writer: the whole document into one buffer kept on the thread between calls.
// Apart from the reader, so that each is compiled (and inlined) for itself.
#include "foundation/FNPropertyListCodec.h"

#include "foundation/FNFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The root value follows these three lines at depth 0, so its own tag has no tabs.
constexpr const char* kXMLHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist>\n"
                                   "<plist version=\"1.0\">\n";
constexpr const char* kXMLFooter = "</plist>\n";
// Counted in base64 symbols, without the tabs. It is a multiple of four, so lines end between
// groups: 76 symbols are 19 groups, or 57 bytes.
constexpr std::size_t kBase64LineLength = 76;

// One object writes one document. writeValue picks the form for a value and hands arrays and
// dictionaries to writeContainer, which calls writeValue for each item one level deeper. A false
// result travels straight up through these calls to write(), which drops the unfinished text.
class XMLWriter {
public:
    XMLWriter(std::string& out, std::string* error) : out_(out), error_(error) {}

    std::optional<FNData> write(const FNValue& root)
    {
        // Assignment discards what an earlier call left in the buffer, even half a document after
        // a failure, while its storage can be reused.
        out_ = kXMLHeader;
        if (!writeValue(root, 0))
            return std::nullopt;
        out_ += kXMLFooter;
        // Through byte pointers the copy is one block move, not a conversion of each character.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(out_.data());
        return FNData(bytes, bytes + out_.size());
    }

private:
    // Returns false so that callers can write "return fail(...)". The error pointer may be null,
    // and a successful write leaves the caller's string untouched.
    bool fail(std::string message)
    {
        if (error_)
            *error_ = "XML property list: " + message;
        return false;
    }

    void indent(int depth) { out_.append(static_cast<std::size_t>(depth), '\t'); }

    // open and close are whole tags, "<integer>" and "</integer>\n".
    void element(int depth, std::string_view open, std::string_view text, std::string_view close)
    {
        // The text is copied without escaping, so this suits numbers and dates. Strings and keys
        // go through writeString instead.
        indent(depth);
        out_ += open;
        out_ += text;
        out_ += close;
    }

    // Whether any of the eight bytes is outside printable ASCII or is markup ('&', '<', '>').
    static bool needsCare(const unsigned char* bytes) { return FNEightBytesNeedCare(bytes, '&', '<', '>'); }

    // Escapes what markup would misread; a carriage return is a reference because parsers turn a
    // literal one into a line feed. Characters XML cannot carry at all are refused. Runs of
    // plain characters are copied whole.
    bool appendEscaped(std::string_view text)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t size = text.size();
        // The whole text is validated once, at its first byte of 0x80 or above. Pure ASCII text
        // skips that pass.
        bool checkedUTF8 = false;
        // Start of the plain text not copied yet: everything from run up to i is still owed to the
        // output.
        std::size_t run = 0;
        for (std::size_t i = 0; i < size; ++i) {
            // Eight plain characters at a time while there are eight left.
            while (i + 8 <= size && !needsCare(bytes + i))
                i += 8;
            // The block loop can land exactly on the end, as with eight plain characters, and
            // there is no byte to read there.
            if (i >= size)
                break;
            const unsigned char c = bytes[i];
            // A block that needs care may still begin with plain bytes. They are passed one at a
            // time until the special one is reached.
            if (c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>')
                continue;
            if (c >= 0x80) {
                if (!checkedUTF8 && !FNIsValidUTF8(text))
                    return fail("a string is not valid UTF-8");
                checkedUTF8 = true;
                // U+FFFE and U+FFFF are not XML characters either.
                if (c == 0xEF && i + 2 < size && bytes[i + 1] == 0xBF && bytes[i + 2] >= 0xBE)
                    return fail("a string holds U+FFFE or U+FFFF, which XML cannot hold");
                continue;
            }
            // These two stop the block scan but are legal in XML, so they stay in the run as they
            // are.
            if (c == '\t' || c == '\n')
                continue;
            const char* escape = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '\r' ? "&#13;" : nullptr;
            // The text is taken by length, so an embedded zero byte gets here too and is refused
            // as U+0000.
            if (!escape)
                return fail(FNFormat("a string holds the control character U+%04X, which XML cannot hold",
                                     static_cast<unsigned>(c)));
            // For "a<b", i is 1 and run is 0: "a" is copied, "&lt;" is added and run becomes 2.
            // The append after the loop then brings "b".
            out_.append(text, run, i - run);
            out_ += escape;
            run = i + 1;
        }
        // run is at most the size, so this is valid, and adds nothing, for an empty text or one
        // that ends in an escape.
        out_.append(text, run);
        return true;
    }

    bool writeString(int depth, std::string_view open, std::string_view text, std::string_view close)
    {
        indent(depth);
        out_ += open;
        if (!appendEscaped(text))
            return false;
        out_ += close;
        return true;
    }

    // A whole number such as 2.0 comes out as "2", so only the tag tells it from an integer. A
    // NaN's sign and payload are not kept.
    void writeReal(int depth, double value)
    {
        if (std::isnan(value)) {
            element(depth, "<real>", "nan", "</real>\n");
        } else if (std::isinf(value)) {
            element(depth, "<real>", value > 0 ? "+infinity" : "-infinity", "</real>\n");
        } else {
            char buffer[64];
            // The shortest text that reads back as the same double.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            element(depth, "<real>", std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                    "</real>\n");
        }
    }

    // A date that has no text form fails the whole document instead of being left out.
    bool writeDate(int depth, FNDate date)
    {
        std::optional<std::string> text = FNXMLDateText(date);
        if (!text)
            return fail(FNFormat("the date %g cannot be written as text", date.timeIntervalSinceReferenceDate));
        element(depth, "<date>", *text, "</date>\n");
        return true;
    }

    // Base64 turns three bytes into four symbols, padding a short last group with '='. The single
    // byte 0x4D gives the group 0x4D0000, hence symbols 19 and 16, then "==". Empty data gives
    // just the two tags.
    void writeData(int depth, const FNData& bytes)
    {
        indent(depth);
        out_ += "<data>\n";
        std::size_t line = 0; // symbols on the current line
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            if (line == 0)
                indent(depth);
            const std::size_t left = bytes.size() - i;
            const std::uint32_t group = (std::uint32_t(bytes[i]) << 16) | (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                        (left > 2 ? std::uint32_t(bytes[i + 2]) : 0);
            const char symbols[4] = {kFNBase64Alphabet[(group >> 18) & 63], kFNBase64Alphabet[(group >> 12) & 63],
                                     left > 1 ? kFNBase64Alphabet[(group >> 6) & 63] : '=',
                                     left > 2 ? kFNBase64Alphabet[group & 63] : '='};
            out_.append(symbols, 4);
            line += 4;
            if (line >= kBase64LineLength) {
                out_ += '\n';
                line = 0;
            }
        }
        // Only a partly filled line still needs its end. 57 bytes fill one line and leave the
        // count at 0, so no blank line follows; 58 bytes leave a second line of four symbols.
        if (line > 0)
            out_ += '\n';
        indent(depth);
        out_ += "</data>\n";
    }

    // Each accessor is dereferenced only under the matching type. A null or object reference at
    // any level fails the whole document, since a container stops at its first failing item.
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
            // A 64-bit integer needs at most 20 characters, sign included, so the conversion has
            // room.
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, *value.asInteger());
            element(depth, "<integer>", std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)),
                    "</integer>\n");
            return true;
        }
        case FNValue::Type::Real:
            writeReal(depth, *value.asReal());
            return true;
        case FNValue::Type::String:
            return writeString(depth, "<string>", *value.asString(), "</string>\n");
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
        // This bounds the recursion. The root is at depth 0, so containers may stand at depths 0
        // to the maximum less one, and plain values inside the deepest are still written.
        if (depth >= kFNPropertyListMaximumDepth)
            return fail(FNFormat("containers nest deeper than %d", kFNPropertyListMaximumDepth));
        indent(depth);
        if (const FNValue::Array* items = value.asArray()) {
            if (items->empty()) {
                out_ += "<array/>\n";
                return true;
            }
            out_ += "<array>\n";
            for (const FNValue& item : *items)
                if (!writeValue(item, depth + 1))
                    return false;
            indent(depth);
            out_ += "</array>\n";
            return true;
        }
        // writeValue sends only arrays and dictionaries here, so what is not an array has a
        // dictionary to dereference.
        const FNValue::Dictionary& entries = *value.asDictionary();
        if (entries.empty()) {
            out_ += "<dict/>\n";
            return true;
        }
        out_ += "<dict>\n";
        // A key and its value are siblings at the same depth, with the key first, as readers pair
        // them by position. Keys are escaped like strings, and a refused key stops before its
        // value is written.
        for (const auto& [key, item] : entries)
            if (!writeString(depth + 1, "<key>", key, "</key>\n") || !writeValue(item, depth + 1))
                return false;
        indent(depth);
        out_ += "</dict>\n";
        return true;
    }

    std::string& out_;
    std::string* error_;
};

} // namespace

std::optional<FNData> FNXMLPropertyListWrite(const FNValue& propertyList, std::string* error)
{
    // Each thread has its own buffer, so no lock is needed. The returned data is a copy and does
    // not depend on it.
    thread_local std::string scratch;
    std::optional<FNData> data = XMLWriter(scratch, error).write(propertyList);
    // One huge document should not hold its memory for the life of the thread. Swapping with an
    // empty string gives the storage up, which clear() need not do.
    if (scratch.capacity() > kFNPropertyListScratchLimit)
        std::string().swap(scratch);
    return data;
}
