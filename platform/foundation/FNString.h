#pragma once

#include <algorithm>
#include <string>

// The text with its ASCII letters lower-cased (URL schemes, device classes); other bytes stay.
inline std::string FNLowercasedASCIIString(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}
