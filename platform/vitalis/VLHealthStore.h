#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The health-data service's client. The service is simulated: it records what it was asked to
// delete, so a test can read it.
class VLHealthStore : public FNObject {
public:
    // Deletes everything the source with the bundle identifier recorded; the completion, if any,
    // is told whether it went (always, here) on the main queue.
    void deleteSourceWithBundleIdentifierCompletion(const std::string& bundleIdentifier,
                                                    std::function<void(bool)> completion);
};

class VLHealthStoreSimulation {
public:
    // The bundle identifiers whose sources were deleted, in order.
    static std::vector<std::string> deletedSources();
};
