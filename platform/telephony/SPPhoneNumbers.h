#pragma once

#include <optional>
#include <string>

// The home country as a lower-case region code ("us"), from the current locale; "us" when the
// locale names no region.
std::string SPPhoneNumberCopyHomeCountryCode();

// Whether two phone numbers reach the same line: separators are ignored, and a number written
// with the home country's international prefix (+1, 001) or its national trunk digit equals the
// same number written locally.
bool SPPhoneNumbersEqual(const std::string& first, const std::string& second, const std::string& homeCountryCode);

// The country codes the phone-number library formats with: active (the SIM's), home and network;
// nullopt clears one. A home code set here wins over the locale's.
void SPPhoneNumberSetActiveCountryCode(const std::optional<std::string>& code);
void SPPhoneNumberSetHomeCountryCode(const std::optional<std::string>& code);
void SPPhoneNumberSetNetworkCountryCode(const std::optional<std::string>& code);
std::optional<std::string> SPPhoneNumberCopyActiveCountryCode();
std::optional<std::string> SPPhoneNumberCopyNetworkCountryCode();
