#pragma once

#include "foundation/FNValue.h"

#include <optional>
#include <string>

// Keys of a document-usage answer (booleans).
inline constexpr const char* kSKVDocumentUsageHasUbiquitousItemsKey = "hasUbiquitousItems";
inline constexpr const char* kSKVDocumentUsageHasLocalChangesKey = "hasLocalChanges";

// The cloud-documents service: whether an application keeps documents in the cloud and whether it
// has local changes not yet uploaded. Answers at once (the caller waits for it); none with the
// error when the service cannot tell. The service is simulated: a test sets each answer.
std::optional<FNValue> SKVCopyApplicationDocumentUsageInformation(const std::string& bundleIdentifier, std::string* error);

class SKVDocumentUsageSimulation {
public:
    static void setUsage(const std::string& bundleIdentifier, bool hasUbiquitousItems, bool hasLocalChanges);
    static void setError(const std::string& bundleIdentifier, const std::string& error);
    // How many questions the service was asked.
    static int questionCount();
};
