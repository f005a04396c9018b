#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>

class SHApplicationInfo;

// What the service needs to know of an application to make its launch images: whose they are
// and the launch interface (storyboard) it draws them from, if any.
class FKApplicationLaunchCompatibilityInfo : public FNObject {
public:
    // Nothing without information.
    static std::shared_ptr<FKApplicationLaunchCompatibilityInfo>
    _compatibilityInfoForAppInfo(const std::shared_ptr<SHApplicationInfo>& appInfo);

    FKApplicationLaunchCompatibilityInfo(std::string bundleIdentifier, std::optional<std::string> launchInterfaceIdentifier)
        : bundleIdentifier_(std::move(bundleIdentifier)), launchInterfaceIdentifier_(std::move(launchInterfaceIdentifier))
    {
    }

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    const std::optional<std::string>& launchInterfaceIdentifier() const { return launchInterfaceIdentifier_; }

private:
    const std::string bundleIdentifier_;
    const std::optional<std::string> launchInterfaceIdentifier_;
};
