#pragma once

#include <string>

// A phone number written for reading: ten national digits as "(555) 010-0100", eleven with a
// leading 1 as "1 (555) 010-0100"; anything else as it was given.
std::string PWFormattedPhoneNumberFromString(const std::string& number);
