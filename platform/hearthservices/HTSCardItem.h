#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <string>

// A pass card that the lock screen offers (a boarding pass, a loyalty card): the lock-screen
// plug-in bundle that shows it, what that bundle needs to find it, and whether opening it needs
// the passcode.
class HTSCardItem : public FNObject {
public:
    std::string identifier;
    std::string title;
    std::string body;
    std::string bundleName;
    FNValue userInfo;
    bool requiresPasscode = true;
};
