#pragma once

#include "foundation/FNObject.h"

#include <string>

// Keeps the user interface from unlocking while it lives, for code loaded into the shell that must
// finish something first. It ends at invalidate or when it dies, whichever comes first.
class HTDisableUnlockAssertion : public FNObject {
public:
    explicit HTDisableUnlockAssertion(std::string reason);
    ~HTDisableUnlockAssertion() override;

    const std::string& reason() const { return reason_; }
    void invalidate();
    std::string description() const override;

private:
    const std::string reason_;
};
