#pragma once

#include "toolkit/PWApplication.h"

#include <memory>
#include <utility>

// An application object installed for the life of a test that has no booted shell, as the process
// entry installs one before anything reads the application's session or windows.
class HTApplicationScope {
public:
    explicit HTApplicationScope(std::shared_ptr<PWApplication> application = std::make_shared<PWApplication>())
        : application_(std::move(application))
    {
        PWApplication::setSharedApplication(application_);
    }
    ~HTApplicationScope() { PWApplication::setSharedApplication(nullptr); }
    HTApplicationScope(const HTApplicationScope&) = delete;
    HTApplicationScope& operator=(const HTApplicationScope&) = delete;

    const std::shared_ptr<PWApplication>& application() const { return application_; }

private:
    std::shared_ptr<PWApplication> application_;
};
