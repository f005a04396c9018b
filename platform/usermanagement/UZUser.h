#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>

// One account of a shared device: a person's, or the login window's own user. User type 0 is a
// permanent account, 1 an ephemeral one.
class UZUser : public FNObject {
public:
    UZUser(std::string username, std::int64_t userType, bool loginUser, std::string givenName = "",
           std::string familyName = "");

    const std::string& username() const { return username_; }
    std::int64_t userType() const { return userType_; }
    bool isLoginUser() const { return loginUser_; }
    // Empty when the account has no such name.
    const std::string& givenName() const { return givenName_; }
    const std::string& familyName() const { return familyName_; }
    bool isDisabled() const { return disabled_; }

    std::string description() const override;

private:
    friend class UZUserManager;

    const std::string username_;
    const std::int64_t userType_;
    const bool loginUser_;
    const std::string givenName_;
    const std::string familyName_;
    bool disabled_ = false;
};
