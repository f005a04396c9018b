#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// "YES" or "NO", as descriptions and logs spell a flag.
inline const char* FNYesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

inline char FNLowercasedASCIICharacter(char c)
{
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// The text with its ASCII letters lower-cased (URL schemes, device classes); other bytes stay.
inline std::string FNLowercasedASCIIString(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return FNLowercasedASCIICharacter(c); });
    return text;
}

// The longest start of the UTF-8 text of at most limit bytes that ends on a whole character.
inline std::string_view FNStringPrefixOnCharacterBoundary(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Eight bytes at a time: a bundle identifier is looked up many times on the way to a launch.
namespace FNASCIICaseDetail {
inline std::uint64_t word(const char* bytes, std::size_t count)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}
// Each byte of 'A' to 'Z' gains its lower-case bit; others, non-ASCII bytes too, stay.
inline std::uint64_t lowercased(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t low7 = word & (0x7F * ones);
    const std::uint64_t fromA = low7 + (0x80 - 'A') * ones;
    const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * ones;
    const std::uint64_t upper = (fromA ^ pastZ) & ~word & (0x80 * ones);
    return word | (upper >> 2);
}
} // namespace FNASCIICaseDetail

// Whether the two texts are equal when their ASCII letters are taken without regard to case, as
// the platform compares bundle identifiers.
inline bool FNEqualIgnoringASCIICase(std::string_view a, std::string_view b)
{
    using namespace FNASCIICaseDetail;
    if (a.size() != b.size())
        return false;
    std::size_t at = 0;
    for (; at + 8 <= a.size(); at += 8)
        if (lowercased(word(a.data() + at, 8)) != lowercased(word(b.data() + at, 8)))
            return false;
    return lowercased(word(a.data() + at, a.size() - at)) == lowercased(word(b.data() + at, b.size() - at));
}

// A hash and an equality for tables whose keys compare without regard to ASCII case.
struct FNCaseInsensitiveASCIIHash {
    std::size_t operator()(std::string_view text) const noexcept
    {
        using namespace FNASCIICaseDetail;
        std::uint64_t hash = 14695981039346656037ull ^ text.size();
        const auto mix = [&hash](std::uint64_t word) {
            hash = (hash ^ lowercased(word)) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 32;
        };
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8)
            mix(word(text.data() + at, 8));
        mix(word(text.data() + at, text.size() - at));
        return static_cast<std::size_t>(hash);
    }
};
struct FNCaseInsensitiveASCIIEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept { return FNEqualIgnoringASCIICase(a, b); }
};

// Hashes any string type alike, so that a hashed table keyed by std::string is searched with a
// view without making a string (with std::equal_to<>).
struct FNTransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// A hash of the text's bytes that is the same in every process and on every run (64-bit FNV-1a),
// for identifiers that leave the process, such as trace points.
inline std::uint64_t FNStringHash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}
