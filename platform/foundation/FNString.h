#pragma once

#include <algorithm>
#include <cstdint>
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

// Whether the two texts are equal when their ASCII letters are taken without regard to case, as
// the platform compares bundle identifiers.
inline bool FNEqualIgnoringASCIICase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FNLowercasedASCIICharacter(x) == FNLowercasedASCIICharacter(y);
           });
}

// A hash and an equality for tables whose keys compare without regard to ASCII case.
struct FNCaseInsensitiveASCIIHash {
    std::size_t operator()(std::string_view text) const noexcept
    {
        std::size_t hash = 14695981039346656037ull;
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(FNLowercasedASCIICharacter(c))) * 1099511628211ull;
        return hash;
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
