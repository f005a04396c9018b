#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "stagehand/SHSOpenApplicationOptions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// An open request the system application's delegate refused: the code is its activation result.
inline constexpr const char* kSHSOpenRequestErrorDomain = "SHSOpenRequestErrorDomain";

// A client of the system service: asks the system to open an application with options. The
// simulated scene server records every request, in order, and hands it to the system service's
// delegate (the shell's workspace) as a message of the system application itself on a later
// main-queue turn; a request naming the system application reaches it as one for no application.
// The answer comes on the main queue: no error for 0, else an error of kSHSOpenRequestErrorDomain
// with the code (not supported when there is no delegate). Safe from any thread.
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
