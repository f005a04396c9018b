#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The health-data service's client. The service is simulated: it records what it was asked to
// delete, so a test can read it, and answers which applications provided data as a test set it.
class VLHealthStore : public FNObject {
public:
    // Whether the device keeps health data at all.
    static bool isHealthDataAvailable();
    // Whether the application with the bundle identifier provided data; the completion is told the
    // answer or an error on the main queue (later, while the service holds its answers).
    void hasSourceWithBundleIdentifierCompletion(const std::string& bundleIdentifier,
                                                 std::function<void(bool has, std::optional<std::string> error)> completion);
    // Deletes everything the source with the bundle identifier recorded; the completion, if any,
    // is told whether it went (always, here) on the main queue.
    void deleteSourceWithBundleIdentifierCompletion(const std::string& bundleIdentifier,
                                                    std::function<void(bool)> completion);
};

class VLHealthStoreSimulation {
public:
    static void setHealthDataAvailable(bool available);
    // The answer about a source: it provided data, or the error the question ends with.
    static void setSourceProvidedData(const std::string& bundleIdentifier, bool provided);
    static void setSourceError(const std::string& bundleIdentifier, const std::string& error);
    // While held, questions wait unanswered (a service slow to respond); releasing answers them.
    static void setAnswersHeld(bool held);
    static std::size_t heldQuestionCount();
    // The bundle identifiers whose sources were deleted, in order.
    static std::vector<std::string> deletedSources();
};
