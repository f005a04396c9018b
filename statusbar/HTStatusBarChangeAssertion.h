#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// A plain assertion with a reason, base of the assertions that freeze one property of the shell's
// status bar while they are held.
class HTStatusBarChangeAssertion : public FNObject {
public:
    explicit HTStatusBarChangeAssertion(std::string reason) : reason_(std::move(reason)) {}

    // A new assertion of the class asked for, so a freezing subclass comes back registered.
    template <typename T> static std::shared_ptr<T> assertionWithReason(std::string reason)
    {
        return std::make_shared<T>(std::move(reason));
    }

    const std::string& reason() const { return reason_; }
    virtual void invalidate() {}

    std::string description() const override;

private:
    const std::string reason_;
};

// While held, changes of the status bar's alpha are dropped.
class HTDisableAppStatusBarAlphaChangesAssertion : public HTStatusBarChangeAssertion {
public:
    explicit HTDisableAppStatusBarAlphaChangesAssertion(std::string reason);
    ~HTDisableAppStatusBarAlphaChangesAssertion() override;
    void invalidate() override;
};

// While held, changes of whether the status bar takes touches are dropped.
class HTDisableAppStatusBarUserInteractionChangesAssertion : public HTStatusBarChangeAssertion {
public:
    explicit HTDisableAppStatusBarUserInteractionChangesAssertion(std::string reason);
    ~HTDisableAppStatusBarUserInteractionChangesAssertion() override;
    void invalidate() override;
};
