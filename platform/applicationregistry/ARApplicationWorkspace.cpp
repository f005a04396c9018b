#include "applicationregistry/ARApplicationWorkspace.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNString.h"
#include "foundation/FNValue.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"

#include <iterator>


namespace {

// The schemes an application declares; entries of the wrong type are passed over.
std::set<std::string> declaredSchemes(const SHApplicationInfo& info)
{
    std::set<std::string> schemes;
    const FNValue types = info.infoDictionary()["FCBundleURLTypes"];
    const auto* entries = types.asArray();
    if (!entries)
        return schemes;
    for (const auto& entry : *entries) {
        const auto* list = entry["FCBundleURLSchemes"].asArray();
        if (!entry.isDictionary() || !list)
            continue;
        for (const auto& scheme : *list)
            if (scheme.isString() && !scheme.stringValue().empty())
                schemes.insert(FNLowercasedASCIIString(scheme.stringValue()));
    }
    return schemes;
}

} // namespace

std::string ARApplicationProxy::description() const
{
    return FNFormat("<%@: %p; %@>", className(), static_cast<const void*>(this), applicationIdentifier_);
}

std::shared_ptr<ARApplicationWorkspace> ARApplicationWorkspace::defaultWorkspace()
{
    static FNProcessWide<ARApplicationWorkspace> workspace([] { return std::make_shared<ARApplicationWorkspace>(nullptr); });
    return workspace.get();
}

ARApplicationWorkspace::ARApplicationWorkspace(std::shared_ptr<SHApplicationLibrary> library) : library_(std::move(library)) {}

std::vector<std::shared_ptr<ARApplicationProxy>> ARApplicationWorkspace::applicationsAvailableForHandlingURLScheme(
    const std::string& scheme) const
{
    std::vector<std::shared_ptr<ARApplicationProxy>> handlers;
    const std::string wanted = FNLowercasedASCIIString(scheme);
    if (wanted.empty())
        return handlers;
    auto library = library_ ? library_ : SHApplicationLibrary::sharedInstance();
    std::vector<std::shared_ptr<ARApplicationProxy>> others;
    for (const auto& info : library->allInstalledApplications())
        if (info && declaredSchemes(*info).contains(wanted))
            (info->type() == SHApplicationTypeSystem ? handlers : others)
                .push_back(std::make_shared<ARApplicationProxy>(info->bundleIdentifier()));
    handlers.insert(handlers.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return handlers;
}

std::set<std::string> ARApplicationWorkspace::publicURLSchemes() const
{
    std::set<std::string> schemes;
    auto library = library_ ? library_ : SHApplicationLibrary::sharedInstance();
    for (const auto& info : library->allInstalledApplications())
        if (info && info->type() == SHApplicationTypeSystem)
            schemes.merge(declaredSchemes(*info));
    return schemes;
}

std::string ARApplicationWorkspace::URLOverrideForURL(const std::string& url) const
{
    std::lock_guard lock(mutex_);
    auto found = overrides_.find(url);
    return found == overrides_.end() ? url : found->second;
}

void ARApplicationWorkspace::setURLOverrideForURL(const std::string& override, const std::string& url)
{
    std::lock_guard lock(mutex_);
    overrides_[url] = override;
}
