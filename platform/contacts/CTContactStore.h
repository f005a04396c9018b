#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A contact card, with the name fields the formatter reads.
struct CTContact {
    std::string givenName;
    std::string familyName;
    std::string nickname;
};

class UZUser;

// The card of a device account: its given and family names.
CTContact CTContactForUser(const UZUser& user);
// The letters a monogram of the card shows: the first of the given and of the family name, in
// upper case; "" when it has neither.
std::string CTMonogramInitials(const CTContact& contact);

// How a contact's name is formatted: full name, or the short name people call the owner by.
inline constexpr int CTContactFormatterStyleFullName = 0;
inline constexpr int CTContactFormatterStyleShortName = 1000;

class CTContactFormatter {
public:
    // The keys a card must have been fetched with to be formatted in the style.
    static std::vector<std::string> descriptorForRequiredKeysForStyle(int style);
    // Empty when the card has no name of that kind.
    static std::string stringFromContactStyle(const CTContact& contact, int style);
};

// The contacts service as the shell sees it: the user's own card ("me"), when there is one. The
// simulation sets it.
class CTContactStore : public FNObject {
public:
    static std::shared_ptr<CTContactStore> sharedInstance();
    std::optional<CTContact> meContactWithKeys(const std::vector<std::string>& keys) const;
    void setMeContactForSimulation(std::optional<CTContact> contact);

private:
    mutable std::mutex mutex_;
    std::optional<CTContact> me_;
};
