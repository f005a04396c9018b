/*
 * Looks tags up in a fixed table of types and answers conformance questions by walking that
 * table's parent links. A tag lookup scans the rows in order and, when a conforming type is asked
 * for, puts each matching row through the conformance check before accepting it. When no row
 * qualifies, the tag itself is encoded into a dynamic identifier, so a lookup gives an identifier
 * for any input. The table is constant and nothing else is kept between calls.
 */
#include "applicationregistry/TITypeIdentifiers.h"

#include <array>
#include <span>
#include <cctype>
#include <string_view>

namespace {

// The system's declared types: identifier, parent, filename extensions, MIME types.
struct DeclaredType {
    std::string_view identifier;
    std::string_view parent;
    std::array<std::string_view, 3> extensions;
    std::array<std::string_view, 2> mimeTypes;
};

// The root has no row of its own in the table, so looking it up gives nullptr, which is what ends
// a walk up the parents.
constexpr std::string_view kData = "com.varnel.data";

// Tag slots a row leaves unfilled are empty views. A new row's parent must be the root or another
// row, and the links must not form a loop, or the conformance walk would not end.
constexpr std::array<DeclaredType, 13> kDeclaredTypes{{
    {"com.varnel.text", kData, {}, {}},
    {"com.varnel.plain-text", "com.varnel.text", {"txt", "text"}, {"text/plain"}},
    {"com.varnel.rich-text", "com.varnel.text", {"rtf"}, {"text/rtf"}},
    {"com.varnel.html", "com.varnel.text", {"html", "htm"}, {"text/html"}},
    {"com.varnel.image", kData, {}, {}},
    {"com.varnel.jpeg", "com.varnel.image", {"jpg", "jpeg"}, {"image/jpeg"}},
    {"com.varnel.png", "com.varnel.image", {"png"}, {"image/png"}},
    {"com.varnel.portable-document", kData, {"pdf"}, {"application/pdf"}},
    {"com.varnel.audiovisual-content", kData, {}, {}},
    {"com.varnel.movie", "com.varnel.audiovisual-content", {"mov", "mp4", "m4v"}, {"video/mp4"}},
    {"com.varnel.audio", "com.varnel.audiovisual-content", {"m4a", "mp3", "wav"}, {"audio/mpeg", "audio/wav"}},
    {"com.varnel.archive", kData, {"zip"}, {"application/zip"}},
    {"com.varnel.vcard", "com.varnel.text", {"vcf"}, {"text/vcard"}},
}};

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const DeclaredType* declaredType(std::string_view identifier)
{
    for (const DeclaredType& type : kDeclaredTypes)
        if (type.identifier == identifier)
            return &type;
    return nullptr;
}

// A tag in a dynamic identifier: letters and digits as they stand (lower case), every other byte
// as "-" and two hex digits, so no tag can reach outside its identifier or collide with another.
std::string dynamicIdentifier(const std::string& tagClass, const std::string& tag)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Any class other than the MIME one gets the "dyn.ext." prefix, an unknown class included.
    std::string identifier = tagClass == kTITagClassMIMEType ? "dyn.mime." : "dyn.ext.";
    for (unsigned char c : tag) {
        if (std::isalnum(c)) {
            identifier += static_cast<char>(std::tolower(c));
        } else {
            identifier += '-';
            identifier += kHex[c >> 4];
            identifier += kHex[c & 0xf];
        }
    }
    return identifier;
}

} // namespace

bool TITypeConformsTo(const std::string& identifier, const std::string& conformsToIdentifier)
{
    if (identifier == conformsToIdentifier)
        return true;
    // Every type, dynamic ones too, is data.
    if (conformsToIdentifier == kData)
        return true;
    // For "com.varnel.html" against "com.varnel.image" the walk visits html, then text, then looks
    // up the root, finds no row and answers false.
    for (const DeclaredType* type = declaredType(identifier); type; type = declaredType(type->parent))
        if (type->identifier == conformsToIdentifier)
            return true;
    return false;
}

std::string TITypeCreatePreferredIdentifierForTag(const std::string& tagClass, const std::string& tag,
                                                  const std::optional<std::string>& conformingToIdentifier)
{
    const bool byExtension = tagClass == kTITagClassFilenameExtension;
    if (!tag.empty() && (byExtension || tagClass == kTITagClassMIMEType)) {
        for (const DeclaredType& type : kDeclaredTypes) {
            // The two tag arrays differ in length and so in type; spans give both branches one
            // type without copying the table.
            const auto& tags = byExtension ? std::span<const std::string_view>(type.extensions)
                                           : std::span<const std::string_view>(type.mimeTypes);
            for (std::string_view candidate : tags)
                if (!candidate.empty() && equalIgnoringCase(candidate, tag) &&
                    (!conformingToIdentifier || TITypeConformsTo(std::string(type.identifier), *conformingToIdentifier)))
                    return std::string(type.identifier);
        }
    }
    return dynamicIdentifier(tagClass, tag);
}
