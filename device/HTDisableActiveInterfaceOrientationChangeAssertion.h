#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// While it lives (until invalidated), the application object ignores changes of the active
// interface orientation.
class HTDisableActiveInterfaceOrientationChangeAssertion : public FNObject {
public:
    // Registers itself with the application object; a reason is required.
    static std::shared_ptr<HTDisableActiveInterfaceOrientationChangeAssertion> withReason(const std::string& reason);
    explicit HTDisableActiveInterfaceOrientationChangeAssertion(std::string reason);
    ~HTDisableActiveInterfaceOrientationChangeAssertion() override;

    const std::string& reason() const { return reason_; }
    void invalidate();

    std::string description() const override;

private:
    const std::string reason_;
    bool valid_ = true;
};
