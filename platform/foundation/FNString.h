#pragma once

#include <algorithm>
#include <string>

// The text with its ASCII letters lower-cased (URL schemes, device classes); other bytes stay.
// "YES" or "NO", as descriptions and logs spell a flag.
inline const char* FNYesNo(bool flag)
{
    return flag ? "YES" : "NO";
}

inline std::string FNLowercasedASCIIString(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}
