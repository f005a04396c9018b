#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// One user account of the device.
class HTUserSessionUser : public FNObject {
public:
    HTUserSessionUser(std::string name, bool loginUser) : name_(std::move(name)), loginUser_(loginUser) {}
    const std::string& name() const { return name_; }
    // The login window's own user, not a person's account.
    bool isLoginUser() const { return loginUser_; }

private:
    std::string name_;
    bool loginUser_;
};

// The device's user sessions: who is logged in, and whether the device is shared by several users.
// The device describes its sessions in device.plist under "UserSessions" ({"MultiUser": bool,
// "LoginSession": bool, "User": name}); without it there is one user and no login window.
class HTUserSessionController : public FNObject {
public:
    HTUserSessionController();

    std::shared_ptr<HTUserSessionUser> user() const { return user_; }
    bool isLoginSession() const { return loginSession_; }
    bool isMultiUserSupported() const { return multiUser_; }
    // 2 for an ephemeral session of a shared device, else 0.
    int sessionType() const { return multiUser_ && !loginSession_ ? 2 : 0; }
    // Ends the session for good: the user is logged out and may not come back.
    void disableCurrentUser();

private:
    bool multiUser_ = false;
    bool loginSession_ = false;
    std::shared_ptr<HTUserSessionUser> user_;
};
