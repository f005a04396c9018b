#pragma once

#include "hearthui/HTUILockScreenDisableAssertion.h"

#include <memory>
#include <string>

class HTPasscodeLockDisableAssertion;

// Lets the lock screen give way while it lives: with one held, any unlock source unlocks a device
// that is not passcode-locked, and the passcode lock stays off. Ends at invalidate or when it dies.
// The interface framework's assertions are of this class.
class HTLockScreenDisableAssertion : public HTUILockScreenDisableAssertion {
public:
    explicit HTLockScreenDisableAssertion(std::string identifier);
    ~HTLockScreenDisableAssertion() override;

    const std::string& identifier() const { return identifier_; }

    // HTUILockScreenDisableAssertion
    void invalidate() override;

    // FNObject
    std::string description() const override;

private:
    const std::string identifier_;
    std::shared_ptr<HTPasscodeLockDisableAssertion> disableLockAssertion_;
    bool registered_ = false;
};
