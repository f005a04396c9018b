#include "contacts/CTContactStore.h"

#include "usermanagement/UZUser.h"

#include <cctype>

#include "foundation/FNProcessState.h"

std::vector<std::string> CTContactFormatter::descriptorForRequiredKeysForStyle(int style)
{
    if (style == CTContactFormatterStyleShortName)
        return {"givenName", "nickname"};
    return {"givenName", "familyName"};
}

std::string CTContactFormatter::stringFromContactStyle(const CTContact& contact, int style)
{
    if (style == CTContactFormatterStyleShortName)
        return contact.nickname.empty() ? contact.givenName : contact.nickname;
    if (contact.givenName.empty() || contact.familyName.empty())
        return contact.givenName + contact.familyName;
    return contact.givenName + " " + contact.familyName;
}

std::shared_ptr<CTContactStore> CTContactStore::sharedInstance()
{
    static FNProcessWide<CTContactStore> shared;
    return shared.get();
}

std::optional<CTContact> CTContactStore::meContactWithKeys(const std::vector<std::string>& keys) const
{
    std::lock_guard lock(mutex_);
    if (!me_)
        return std::nullopt;
    // Only the fetched keys are filled in.
    CTContact contact;
    for (const auto& key : keys) {
        if (key == "givenName")
            contact.givenName = me_->givenName;
        else if (key == "familyName")
            contact.familyName = me_->familyName;
        else if (key == "nickname")
            contact.nickname = me_->nickname;
    }
    return contact;
}

void CTContactStore::setMeContactForSimulation(std::optional<CTContact> contact)
{
    std::lock_guard lock(mutex_);
    me_ = std::move(contact);
}

CTContact CTContactForUser(const UZUser& user)
{
    return CTContact{user.givenName(), user.familyName(), ""};
}

std::string CTMonogramInitials(const CTContact& contact)
{
    std::string initials;
    for (const std::string* name : {&contact.givenName, &contact.familyName}) {
        if (name->empty())
            continue;
        // The whole first character, however many bytes it takes.
        std::size_t length = 1;
        while (length < name->size() && (static_cast<unsigned char>((*name)[length]) & 0xC0) == 0x80)
            ++length;
        std::string first = name->substr(0, length);
        if (length == 1)
            first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
        initials += first;
    }
    return initials;
}
