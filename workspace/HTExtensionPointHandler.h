#pragma once

#include "foundation/FNValue.h"

#include <functional>
#include <string>

// Launches the extensions of one extension point on the workspace's behalf.
class HTExtensionPointHandler {
public:
    virtual ~HTExtensionPointHandler() = default;
    virtual void launchExtensionWithBundleIDOptionsCompletion(const std::string& bundleIdentifier, const FNValue& options,
                                                             std::function<void(bool launched)> completion) = 0;
};
