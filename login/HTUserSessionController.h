#pragma once

#include "foundation/FNObject.h"

// The user sessions of the device: whether it is configured for several users, and whether the
// login window's session is the current one.
class HTUserSessionController : public FNObject {
public:
    // Reads the device's multi-user configuration (its "MultiUserMode" answer).
    HTUserSessionController();

    bool isMultiUserSupported() const { return multiUserSupported_; }
    // Only a multi-user device has a login session.
    bool isLoginSession() const { return multiUserSupported_ && loginSession_; }
    void setLoginSessionForTesting(bool loginSession) { loginSession_ = loginSession; }

private:
    const bool multiUserSupported_;
    bool loginSession_ = false;
};
