#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class HTFDeviceLockController;

// Keeps the device lock from turning the passcode lock on while it lives (a state that lasts, type
// 0, or one unlock attempt, type 2); a device already locked stays locked. It ends at invalidate or
// when it dies.
class HTFPasscodeLockDisableAssertion : public FNObject {
public:
    HTFPasscodeLockDisableAssertion(std::string identifier, int type, const std::shared_ptr<HTFDeviceLockController>& controller);
    ~HTFPasscodeLockDisableAssertion() override;

    const std::string& identifier() const { return identifier_; }
    int type() const { return type_; }
    void invalidate();

private:
    const std::string identifier_;
    const int type_;
    std::weak_ptr<HTFDeviceLockController> controller_;
};
