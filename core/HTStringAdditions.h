#pragma once

#include <string_view>

// Tests of a string by Unicode script, for choosing how icon labels are drawn. Strings are UTF-8.
// Yes when a character lies outside the Latin-like scripts (Latin, Greek, Cyrillic, Hebrew, common
// and inherited characters); no for the empty string.
bool ht_containsNonLatinLikeCharacters(std::string_view text);
// Yes when every character is Arabic (or Hebrew); no for the empty string.
bool ht_isEntirelyArabicCharacters(std::string_view text);
bool ht_isEntirelyHebrewCharacters(std::string_view text);
// Yes when any character is an emoji (pictographs; plain ASCII never counts).
bool ht_containsEmoji(std::string_view text);
