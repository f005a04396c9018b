#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The two property-list codecs behind FNPropertyListSerialization, and what they share.

// Containers nest at most this deep, in what is read and what is written.
inline constexpr int kFNPropertyListMaximumDepth = 512;

std::optional<FNData> FNXMLPropertyListWrite(const FNValue& propertyList, std::string* error);
std::optional<FNValue> FNXMLPropertyListRead(std::span<const std::uint8_t> data, std::string* error);

inline constexpr std::string_view kFNBinaryPropertyListMagic = "bplist00";

std::optional<FNData> FNBinaryPropertyListWrite(const FNValue& propertyList, std::string* error);
std::optional<FNValue> FNBinaryPropertyListRead(std::span<const std::uint8_t> data, std::string* error);

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool FNIsValidUTF8(std::string_view text);
