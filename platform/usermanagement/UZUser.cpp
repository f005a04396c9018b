#include "usermanagement/UZUser.h"

#include "foundation/FNFormat.h"

UZUser::UZUser(std::string username, std::int64_t userType, bool loginUser, std::string givenName, std::string familyName)
    : username_(std::move(username)), userType_(userType), loginUser_(loginUser), givenName_(std::move(givenName)),
      familyName_(std::move(familyName))
{
}

std::string UZUser::description() const
{
    return FNFormat("<UZUser %@ type %d%@>", username_, static_cast<int>(userType_), loginUser_ ? " login" : "");
}
