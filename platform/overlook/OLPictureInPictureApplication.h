#pragma once

#include "foundation/FNObject.h"

#include <string>

// An application process that plays video the service can float: found by its process identifier.
class OLPictureInPictureApplication : public FNObject {
public:
    OLPictureInPictureApplication(int processIdentifier, std::string bundleIdentifier)
        : processIdentifier_(processIdentifier), bundleIdentifier_(std::move(bundleIdentifier))
    {
    }
    int processIdentifier() const { return processIdentifier_; }
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    std::string description() const override;

private:
    int processIdentifier_;
    std::string bundleIdentifier_;
};
