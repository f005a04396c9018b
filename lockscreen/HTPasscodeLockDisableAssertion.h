#pragma once

#include "hearthfoundation/HTFPasscodeLockDisableAssertion.h"

#include <string>

// A passcode-lock disable assertion on the shell's device lock.
class HTPasscodeLockDisableAssertion : public HTFPasscodeLockDisableAssertion {
public:
    HTPasscodeLockDisableAssertion(std::string identifier, int type);
};
