#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "stagehand/SHSOpenApplicationOptions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A client of the system service: asks the system to open an application with options. The
// simulated service records every request, in order, for the tests that play the system, and
// answers it (no error) on the main queue. Safe from any thread.
class SHSSystemService : public FNObject {
public:
    struct OpenRequest {
        std::string bundleIdentifier;
        FNValue options;
    };

    void openApplicationOptionsWithResult(const std::string& bundleIdentifier, const FNValue& options,
                                          std::function<void(std::optional<FNError>)> result);

    static std::vector<OpenRequest> recordedOpenRequests();
};
