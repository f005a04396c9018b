#pragma once

#include <string>

// The home country as a lower-case region code ("us"), from the current locale; "us" when the
// locale names no region.
std::string SPPhoneNumberCopyHomeCountryCode();

// Whether two phone numbers reach the same line: separators are ignored, and a number written
// with the home country's international prefix (+1, 001) or its national trunk digit equals the
// same number written locally.
bool SPPhoneNumbersEqual(const std::string& first, const std::string& second, const std::string& homeCountryCode);
