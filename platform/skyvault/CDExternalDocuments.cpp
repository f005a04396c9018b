#include "skyvault/CDExternalDocuments.h"

#include "foundation/FNBoundedRecord.h"
#include "foundation/FNProcessState.h"

#include <map>
#include <mutex>

namespace {

struct ExternalDocumentsService {
    std::mutex mutex;
    std::map<std::string, std::string> errors;
    std::vector<CDExternalDocumentsSimulation::Addition> additions;
};

ExternalDocumentsService& externalDocumentsService()
{
    static ExternalDocumentsService shared;
    return shared;
}

const FNProcessStateReset kResetExternalDocumentsService([] {
    ExternalDocumentsService& service = externalDocumentsService();
    std::lock_guard lock(service.mutex);
    service.errors.clear();
    service.additions.clear();
});

} // namespace

std::optional<std::string> CDAddExternalDocumentToBundle(const std::string& url, const std::string& bundleIdentifier)
{
    ExternalDocumentsService& service = externalDocumentsService();
    std::lock_guard lock(service.mutex);
    if (url.empty() || bundleIdentifier.empty())
        return std::string("No document or no application");
    if (auto failed = service.errors.find(bundleIdentifier); failed != service.errors.end())
        return failed->second;
    FNAppendBounded(service.additions, CDExternalDocumentsSimulation::Addition{url, bundleIdentifier});
    return std::nullopt;
}

void CDExternalDocumentsSimulation::setError(const std::string& bundleIdentifier, const std::string& error)
{
    ExternalDocumentsService& service = externalDocumentsService();
    std::lock_guard lock(service.mutex);
    service.errors[bundleIdentifier] = error;
}

std::vector<CDExternalDocumentsSimulation::Addition> CDExternalDocumentsSimulation::additions()
{
    ExternalDocumentsService& service = externalDocumentsService();
    std::lock_guard lock(service.mutex);
    return service.additions;
}
