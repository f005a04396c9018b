#include "skyvault/SKVDocumentUsage.h"

#include "foundation/FNProcessState.h"

#include <map>
#include <mutex>

namespace {

struct SKVDocumentUsageService {
    std::mutex mutex;
    std::map<std::string, FNValue> usage;
    std::map<std::string, std::string> errors;
    int questions = 0;
};

SKVDocumentUsageService& documentUsageService()
{
    static SKVDocumentUsageService shared;
    return shared;
}

const FNProcessStateReset kResetDocumentUsageService([] {
    SKVDocumentUsageService& service = documentUsageService();
    std::lock_guard lock(service.mutex);
    service.usage.clear();
    service.errors.clear();
    service.questions = 0;
});

} // namespace

std::optional<FNValue> SKVCopyApplicationDocumentUsageInformation(const std::string& bundleIdentifier, std::string* error)
{
    SKVDocumentUsageService& service = documentUsageService();
    std::lock_guard lock(service.mutex);
    ++service.questions;
    if (auto failed = service.errors.find(bundleIdentifier); failed != service.errors.end()) {
        if (error)
            *error = failed->second;
        return std::nullopt;
    }
    if (auto found = service.usage.find(bundleIdentifier); found != service.usage.end())
        return found->second;
    // An application the service never heard of keeps nothing there.
    return FNValue::dictionary({{kSKVDocumentUsageHasUbiquitousItemsKey, false}, {kSKVDocumentUsageHasLocalChangesKey, false}});
}

void SKVDocumentUsageSimulation::setUsage(const std::string& bundleIdentifier, bool hasUbiquitousItems, bool hasLocalChanges)
{
    SKVDocumentUsageService& service = documentUsageService();
    std::lock_guard lock(service.mutex);
    service.errors.erase(bundleIdentifier);
    service.usage[bundleIdentifier] = FNValue::dictionary(
        {{kSKVDocumentUsageHasUbiquitousItemsKey, hasUbiquitousItems}, {kSKVDocumentUsageHasLocalChangesKey, hasLocalChanges}});
}

void SKVDocumentUsageSimulation::setError(const std::string& bundleIdentifier, const std::string& error)
{
    SKVDocumentUsageService& service = documentUsageService();
    std::lock_guard lock(service.mutex);
    service.errors[bundleIdentifier] = error;
}

int SKVDocumentUsageSimulation::questionCount()
{
    SKVDocumentUsageService& service = documentUsageService();
    std::lock_guard lock(service.mutex);
    return service.questions;
}
