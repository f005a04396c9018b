#pragma once

#include "applications/HTApplication.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// Keeps an application's activation count raised while it lives: the first assertion on an
// application activates it and the end of the last one deactivates it. Main thread.
class HTApplicationActivationAssertion : public FNObject {
public:
    HTApplicationActivationAssertion(std::shared_ptr<HTApplication> application, std::string name)
        : app_(std::move(application)), name_(std::move(name))
    {
        app_->_bumpActivationCountBy(1);
    }
    ~HTApplicationActivationAssertion() override { app_->_bumpActivationCountBy(-1); }
    HTApplicationActivationAssertion(const HTApplicationActivationAssertion&) = delete;
    HTApplicationActivationAssertion& operator=(const HTApplicationActivationAssertion&) = delete;

    const std::shared_ptr<HTApplication>& application() const { return app_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    const std::shared_ptr<HTApplication> app_;
    std::string name_;
};
