#include "applicationregistry/ARDocumentProxy.h"

#include "applicationregistry/ARApplicationWorkspace.h"
#include "applicationregistry/TITypeIdentifiers.h"
#include "foundation/FNValue.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"

#include <algorithm>
#include <utility>

namespace {

// Whether the application declares a document type the document's type is or conforms to;
// entries of the wrong type are passed over.
bool opensType(const SHApplicationInfo& info, const std::string& typeIdentifier)
{
    const auto* documentTypes = info.infoDictionary()["FCBundleDocumentTypes"].asArray();
    if (!documentTypes)
        return false;
    return std::ranges::any_of(*documentTypes, [&](const FNValue& documentType) {
        const auto* types = documentType.isDictionary() ? documentType["TIItemContentTypes"].asArray() : nullptr;
        return types && std::ranges::any_of(*types, [&](const FNValue& type) {
                   return type.isString() && TITypeConformsTo(typeIdentifier, type.stringValue());
               });
    });
}

std::string extensionOf(const std::string& name)
{
    const auto slash = name.rfind('/');
    const auto dot = name.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : name.substr(dot + 1);
}

} // namespace

std::shared_ptr<ARDocumentProxy> ARDocumentProxy::documentProxyForNameTypeMIMEType(const std::string& name,
                                                                                const std::optional<std::string>& type,
                                                                                const std::optional<std::string>& MIMEType)
{
    std::string identifier;
    if (type && !type->empty())
        identifier = *type;
    else if (MIMEType && !MIMEType->empty())
        identifier = TITypeCreatePreferredIdentifierForTag(kTITagClassMIMEType, *MIMEType);
    else
        identifier = TITypeCreatePreferredIdentifierForTag(kTITagClassFilenameExtension, extensionOf(name));
    return std::make_shared<ARDocumentProxy>(name, std::move(identifier));
}

std::vector<std::shared_ptr<ARApplicationProxy>> ARDocumentProxy::applicationsAvailableForOpening(
    const std::shared_ptr<SHApplicationLibrary>& library) const
{
    std::vector<std::shared_ptr<ARApplicationProxy>> applications;
    auto installed = library ? library : SHApplicationLibrary::sharedInstance();
    for (const auto& info : installed->allInstalledApplications())
        if (info && opensType(*info, typeIdentifier_))
            applications.push_back(std::make_shared<ARApplicationProxy>(info->bundleIdentifier()));
    return applications;
}
