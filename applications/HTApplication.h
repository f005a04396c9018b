#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class FNBundle;

// One installed application, as its bundle describes it.
class HTApplication : public FNObject {
public:
    HTApplication(std::shared_ptr<FNBundle> bundle, std::string bundleIdentifier);

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::string& path() const;
    // The localized display name, else the bundle name, else the identifier.
    std::string displayName() const;
    // Applications that ship with the system ("HTApplicationType" "System").
    bool isSystemApplication() const;

    std::string description() const override;

private:
    const std::shared_ptr<FNBundle> bundle_;
    const std::string bundleIdentifier_;
};
