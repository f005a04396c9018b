#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class HTPasscodeLockDisableAssertion;

// Lets the lock screen give way while it lives: with one held, any unlock source unlocks a device
// that is not passcode-locked, and the passcode lock stays off. Ends at invalidate or when it dies.
class HTLockScreenDisableAssertion : public FNObject {
public:
    explicit HTLockScreenDisableAssertion(std::string identifier);
    ~HTLockScreenDisableAssertion() override;

    const std::string& identifier() const { return identifier_; }
    void invalidate();

    // FNObject
    std::string description() const override;

private:
    const std::string identifier_;
    std::shared_ptr<HTPasscodeLockDisableAssertion> disableLockAssertion_;
    bool registered_ = false;
};
