/*
 * Compares phone numbers by reducing both to the digits of a national number, and holds the
 * country codes that callers set. The codes sit in one struct behind one mutex, reached through
 * setCode and copyCode. The comparison reads none of them: its caller passes the home country in,
 * for instance from SPPhoneNumberCopyHomeCountryCode.
 */
#include "telephony/SPPhoneNumbers.h"

#include "foundation/FNLocale.h"
#include "foundation/FNProcessState.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace {

struct Country {
    const char* callingCode;
    const char* trunkPrefix;
};

const std::map<std::string, Country>& countries()
{
    static const std::map<std::string, Country> table = {
        {"us", {"1", "1"}},  {"ca", {"1", "1"}},  {"gb", {"44", "0"}}, {"de", {"49", "0"}}, {"fr", {"33", "0"}},
        {"it", {"39", ""}},  {"es", {"34", ""}},  {"nl", {"31", "0"}}, {"ch", {"41", "0"}}, {"at", {"43", "0"}},
        {"au", {"61", "0"}}, {"jp", {"81", "0"}}, {"cn", {"86", "0"}}, {"in", {"91", "0"}}, {"br", {"55", "0"}},
    };
    return table;
}

// The digits of the national number: international and trunk prefixes of the home country off.
std::string nationalDigits(const std::string& number, const Country& home)
{
    // With home "gb", "+44 20 7946 0018" loses 44 and "020 7946 0018" loses its 0, so both give
    // 2079460018.
    std::string digits;
    bool international = false;
    for (const char c : number) {
        // The cast is needed because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
        else if (c == '+' && digits.empty())
            international = true;
    }
    if (!international && digits.rfind("00", 0) == 0) {
        digits.erase(0, 2);
        international = true;
    }
    const std::string code = home.callingCode;
    const std::string trunk = home.trunkPrefix;
    if (international) {
        // The kept plus sign stops a foreign number from equalling a local one with the same
        // digits.
        if (digits.rfind(code, 0) != 0)
            return "+" + digits; // another country's number stays apart
        // Seven digits or fewer keep a leading trunk digit: with home "us", "1234567" stays whole.
        digits.erase(0, code.size());
    } else if (!trunk.empty() && digits.rfind(trunk, 0) == 0 && digits.size() > 7) {
        digits.erase(0, trunk.size());
    }
    return digits;
}

struct CountryCodes {
    std::mutex mutex;
    std::optional<std::string> active;
    std::optional<std::string> home;
    std::optional<std::string> network;
};

CountryCodes& countryCodes()
{
    static auto* codes = new CountryCodes;
    return *codes;
}

const FNProcessStateReset kResetCountryCodes([] {
    auto& codes = countryCodes();
    std::lock_guard lock(codes.mutex);
    // The fields are cleared one by one because a struct with a mutex cannot be assigned.
    codes.active = codes.home = codes.network = std::nullopt;
});

// The member pointer picks the field, so one locked function serves all three codes.
void setCode(std::optional<std::string> CountryCodes::*slot, const std::optional<std::string>& code)
{
    auto& codes = countryCodes();
    std::lock_guard lock(codes.mutex);
    codes.*slot = code;
}

std::optional<std::string> copyCode(std::optional<std::string> CountryCodes::*slot)
{
    auto& codes = countryCodes();
    std::lock_guard lock(codes.mutex);
    return codes.*slot;
}

} // namespace

void SPPhoneNumberSetActiveCountryCode(const std::optional<std::string>& code)
{
    setCode(&CountryCodes::active, code);
}

void SPPhoneNumberSetHomeCountryCode(const std::optional<std::string>& code)
{
    setCode(&CountryCodes::home, code);
}

void SPPhoneNumberSetNetworkCountryCode(const std::optional<std::string>& code)
{
    setCode(&CountryCodes::network, code);
}

std::optional<std::string> SPPhoneNumberCopyActiveCountryCode()
{
    return copyCode(&CountryCodes::active);
}

std::optional<std::string> SPPhoneNumberCopyNetworkCountryCode()
{
    return copyCode(&CountryCodes::network);
}

std::string SPPhoneNumberCopyHomeCountryCode()
{
    // A set code is returned as it was written, while the locale's is lower-cased below. An empty
    // one counts as not set.
    if (auto home = copyCode(&CountryCodes::home); home && !home->empty())
        return *home;
    std::string code = FNLocale::currentLocale()->countryCode();
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code.empty() ? "us" : code;
}

bool SPPhoneNumbersEqual(const std::string& first, const std::string& second, const std::string& homeCountryCode)
{
    const auto found = countries().find(homeCountryCode);
    // The table's keys are lower case, so "US" counts as unknown. An unknown country has empty
    // prefixes, and then only separators, a plus sign or a leading 00 are dropped.
    const Country home = found == countries().end() ? Country{"", ""} : found->second;
    const std::string a = nationalDigits(first, home);
    const std::string b = nationalDigits(second, home);
    // Two empty strings are not the same line.
    return !a.empty() && a == b;
}
