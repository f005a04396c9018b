/*
 * Strips spaces, dashes, parentheses and dots, then regroups the bare digits by their count; the
 * input comes back untouched when that count does not fit.
 */
#include "toolkit/PWPhoneNumberFormatting.h"

#include <cctype>

std::string PWFormattedPhoneNumberFromString(const std::string& number)
{
    std::string digits;
    for (const char c : number) {
        // The cast matters: isdigit is undefined for the negative values a signed char can hold.
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
        else if (c != ' ' && c != '-' && c != '(' && c != ')' && c != '.')
            return number;
    }
    std::string prefix;
    if (digits.size() == 11 && digits[0] == '1') {
        prefix = "1 ";
        digits.erase(0, 1);
    }
    if (digits.size() != 10)
        return number;
    return prefix + "(" + digits.substr(0, 3) + ") " + digits.substr(3, 3) + "-" + digits.substr(6);
}
