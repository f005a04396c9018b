#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// A page of the switcher that another process supplies: the process's bundle identifier names the
// card, and the view service class is what fills it. Equal only to itself, so one process may
// register two.
class HTAppSwitcherService : public FNObject {
public:
    HTAppSwitcherService(std::string bundleIdentifier, std::string viewServiceClassName)
        : bundleIdentifier_(std::move(bundleIdentifier)), viewServiceClassName_(std::move(viewServiceClassName))
    {
    }
    static std::shared_ptr<HTAppSwitcherService> switcherServiceWithNameViewServiceClassName(const std::string& name,
                                                                                           const std::string& className)
    {
        return std::make_shared<HTAppSwitcherService>(name, className);
    }

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& viewServiceClassName() const { return viewServiceClassName_; }

private:
    const std::string bundleIdentifier_;
    const std::string viewServiceClassName_;
};
