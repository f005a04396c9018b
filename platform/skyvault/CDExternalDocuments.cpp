#include "skyvault/CDExternalDocuments.h"

#include "foundation/FNBoundedRecord.h"
#include "foundation/FNDevice.h"
#include "foundation/FNHexDigit.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNValue.h"

#include <map>
#include <mutex>
#include <string_view>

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

// The device path of a file URL, escapes undone; none for another URL or a broken escape.
std::optional<std::string> devicePathOfFileURL(const std::string& url)
{
    constexpr std::string_view prefix = "file://";
    if (url.rfind(prefix, 0) != 0)
        return std::nullopt;
    std::string path;
    for (std::size_t index = prefix.size(); index < url.size(); ++index) {
        const char c = url[index];
        if (c == '?' || c == '#')
            break;
        if (c != '%') {
            path += c;
            continue;
        }
        if (index + 2 >= url.size())
            return std::nullopt;
        const int high = FNHexDigitValue(url[index + 1]);
        const int low = FNHexDigitValue(url[index + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        index += 2;
    }
    return FNNormalizedAbsolutePath(path);
}

} // namespace

std::optional<CDContainer> CDContainerForURL(const std::string& url)
{
    const auto path = devicePathOfFileURL(url);
    const std::string store = std::string(kCDStoreDirectory) + "/";
    if (!path || path->rfind(store, 0) != 0)
        return std::nullopt;
    const std::string rest = path->substr(store.size());
    const auto slash = rest.find('/');
    // The document is inside a container's folder, not the folder itself.
    if (slash == std::string::npos || slash == 0 || slash + 1 >= rest.size())
        return std::nullopt;
    CDContainer container{rest.substr(0, slash), {}};
    const auto listed = FNPropertyListSerialization::propertyListWithContentsOfFile(store + "Containers.plist");
    if (!listed || !listed->isDictionary()) {
        FNLog("The cloud-documents store lists no containers (%@).", store + "Containers.plist");
        return std::nullopt;
    }
    const auto* applications = (*listed)[container.identifier].asArray();
    if (!applications)
        return std::nullopt;
    for (const FNValue& application : *applications)
        if (application.isString() && !application.stringValue().empty())
            container.bundleIdentifiers.push_back(application.stringValue());
    return container;
}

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
