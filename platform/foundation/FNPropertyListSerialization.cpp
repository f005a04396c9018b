/*
 * Routes property-list values and bytes to the XML or binary codec and holds the UTF-8 helpers
 * declared with those codecs. Reading a file loads its bytes, picks the codec from their first
 * characters and returns the value; writing encodes the whole value in memory, then hands the
 * bytes to the file layer. Failures come back as an empty optional or false, with the reason in
 * the error string if the caller passed one. Nothing here keeps state between calls.
 */
#include "foundation/FNPropertyListSerialization.h"

#include "foundation/FNFileIO.h"
#include "foundation/FNPropertyListCodec.h"

#include <algorithm>

std::optional<FNData> FNPropertyListSerialization::dataWithPropertyList(const FNValue& propertyList,
                                                                        FNPropertyListFormat format,
                                                                        std::string* error)
{
    return format == FNPropertyListFormat::Binary ? FNBinaryPropertyListWrite(propertyList, error)
                                                  : FNXMLPropertyListWrite(propertyList, error);
}

std::optional<FNValue> FNPropertyListSerialization::propertyListWithData(std::span<const std::uint8_t> data,
                                                                         FNPropertyListFormat* formatOut,
                                                                         std::string* error)
{
    constexpr std::string_view kBinaryFamily = "bplist";
    // The size is compared first, so data shorter than the prefix is never read past its end.
    auto startsWith = [&](std::string_view prefix) {
        return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
    };
    if (data.empty()) {
        if (error)
            *error = "property list: no data";
        return std::nullopt;
    }
    const bool binary = startsWith(kFNBinaryPropertyListMagic);
    // Another binary version, such as data starting with "bplist01", stops here instead of being
    // parsed as XML and refused with a misleading reason.
    if (!binary && startsWith(kBinaryFamily)) {
        if (error)
            *error = "binary property list: unsupported version";
        return std::nullopt;
    }
    std::optional<FNValue> value = binary ? FNBinaryPropertyListRead(data, error) : FNXMLPropertyListRead(data, error);
    // The format is set only on success; after a failure the caller's variable keeps its old
    // value.
    if (value && formatOut)
        *formatOut = binary ? FNPropertyListFormat::Binary : FNPropertyListFormat::XML;
    return value;
}

std::optional<FNValue> FNPropertyListSerialization::propertyListWithContentsOfFile(const std::string& devicePath,
                                                                                   FNPropertyListFormat* formatOut,
                                                                                   std::string* error)
{
    std::optional<FNData> data = FNDataWithContentsOfFile(devicePath, error);
    if (!data)
        return std::nullopt;
    std::optional<FNValue> value = propertyListWithData(*data, formatOut, error);
    // Only parse errors gain the path here; an error from reading the file is passed on as it
    // came.
    if (!value && error)
        *error = devicePath + ": " + *error;
    return value;
}

bool FNPropertyListSerialization::writePropertyListToFile(const FNValue& propertyList, const std::string& devicePath,
                                                          FNPropertyListFormat format, std::string* error)
{
    // Encoding finishes before the file is touched, so a value that is refused leaves the file
    // alone.
    std::optional<FNData> data = dataWithPropertyList(propertyList, format, error);
    if (!data) {
        if (error)
            *error = devicePath + ": " + *error;
        return false;
    }
    return FNDataWriteToFile(*data, devicePath, error);
}

bool FNIsValidUTF8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        // The smallest code point that needs this length; a lower result is an overlong form.
        std::uint32_t minimum;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
        } else {
            // A continuation byte with no lead, or a lead of 0xF8 and up.
            return false;
        }
        // The text ends inside a sequence. As i is below size, the subtraction cannot wrap.
        if (size - i < length)
            return false;
        // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
        // gives 0x2, then 0x82, then 0x20AC.
        std::uint32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // C0 80 decodes to 0, below 0x80, and is refused here.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Does no checking: a surrogate is written as three bytes that FNIsValidUTF8 refuses.
void FNAppendUTF8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // 0x1F600 becomes F0 9F 98 80.
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
