#include "applicationregistry/ARPluginHubProxy.h"

#include "applicationregistry/ARApplicationWorkspace.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"

namespace {

constexpr const char* kARPluginBundleSuffix = ".appex";

std::shared_ptr<SHApplicationLibrary> arPluginLibrary(const std::shared_ptr<SHApplicationLibrary>& library)
{
    return library ? library : SHApplicationLibrary::sharedInstance();
}

// The extension in one bundle folder, or none (logged) when its information does not say what it is.
std::shared_ptr<ARPluginHubProxy> arPluginAtPath(const std::string& path, const std::string& containingBundleIdentifier)
{
    std::string why;
    const auto data = FNDataWithContentsOfFile(path + "/Info.plist", &why, ARPluginHubProxy::kMaximumInfoBytes);
    const auto info = data ? FNPropertyListSerialization::propertyListWithData(*data, nullptr, &why) : std::nullopt;
    if (!info || !info->isDictionary()) {
        FNLog("Application extension at %@ left out: its information cannot be read (%@)", path, why.empty() ? "not a dictionary" : why);
        return nullptr;
    }
    const FNValue& identifier = (*info)[kFCBundleIdentifierKey];
    const FNValue& point = (*info)[kARPluginExtensionKey][kARPluginExtensionPointKey];
    if (!identifier.isString() || identifier.stringValue().empty() || !point.isString() || point.stringValue().empty()) {
        FNLog("Application extension at %@ left out: it names no identifier or extension point", path);
        return nullptr;
    }
    return std::make_shared<ARPluginHubProxy>(identifier.stringValue(), point.stringValue(), path, *info, containingBundleIdentifier);
}

} // namespace

ARPluginHubProxy::ARPluginHubProxy(std::string identifier, std::string extensionPointIdentifier, std::string bundlePath,
                                   FNValue infoDictionary, std::string containingBundleIdentifier)
    : identifier_(std::move(identifier)),
      extensionPointIdentifier_(std::move(extensionPointIdentifier)),
      bundlePath_(std::move(bundlePath)),
      infoDictionary_(infoDictionary.isDictionary() ? std::move(infoDictionary) : FNValue::dictionary()),
      containingBundleIdentifier_(std::move(containingBundleIdentifier))
{
}

std::vector<std::shared_ptr<ARPluginHubProxy>> ARPluginHubProxy::pluginsOfApplication(const SHApplicationInfo& application)
{
    std::vector<std::shared_ptr<ARPluginHubProxy>> plugins;
    if (application.bundleURL().empty())
        return plugins;
    const std::string folder = application.bundleURL() + "/" + kARPluginFolderName;
    const auto entries = FNFileManager::defaultManager()->entriesOfDirectoryAtPath(folder);
    if (!entries)
        return plugins;
    for (const FNDirectoryEntry& entry : *entries) {
        if (entry.type != FNFileType::Directory || !entry.name.ends_with(kARPluginBundleSuffix))
            continue;
        if (plugins.size() == kMaximumPluginsPerApplication) {
            FNLog("Application %@ carries more than %zu extensions; the rest are left out", application.bundleIdentifier(),
                  kMaximumPluginsPerApplication);
            break;
        }
        if (auto plugin = arPluginAtPath(folder + "/" + entry.name, application.bundleIdentifier()))
            plugins.push_back(std::move(plugin));
    }
    return plugins;
}

std::shared_ptr<ARPluginHubProxy> ARPluginHubProxy::pluginHubProxyForIdentifier(const std::string& identifier,
                                                                                const std::shared_ptr<SHApplicationLibrary>& library)
{
    if (identifier.empty())
        return nullptr;
    for (const auto& application : arPluginLibrary(library)->allInstalledApplications())
        if (application)
            for (auto& plugin : pluginsOfApplication(*application))
                if (plugin->identifier() == identifier)
                    return plugin;
    return nullptr;
}

std::vector<std::shared_ptr<ARPluginHubProxy>> ARPluginHubProxy::pluginsForExtensionPoint(const std::string& extensionPointIdentifier,
                                                                                         const std::shared_ptr<SHApplicationLibrary>& library)
{
    std::vector<std::shared_ptr<ARPluginHubProxy>> found;
    for (const auto& application : arPluginLibrary(library)->allInstalledApplications())
        if (application)
            for (auto& plugin : pluginsOfApplication(*application))
                if (plugin->extensionPointIdentifier() == extensionPointIdentifier)
                    found.push_back(std::move(plugin));
    return found;
}

std::shared_ptr<ARApplicationProxy> ARPluginHubProxy::containingBundle() const
{
    return containingBundleIdentifier_.empty() ? nullptr : std::make_shared<ARApplicationProxy>(containingBundleIdentifier_);
}

std::string ARPluginHubProxy::description() const
{
    return FNFormat("<%@: %p; %@ in %@>", className(), static_cast<const void*>(this), identifier_, containingBundleIdentifier_);
}

FNExtensionScript ARPluginHubProxy::simulatedScript(const std::string& key, double maximumHeight, std::size_t maximumArchiveBytes) const
{
    FNExtensionScript script;
    const FNValue& simulated = infoDictionary_[key];
    if (!simulated.isDictionary())
        return script;
    const FNValue& height = simulated["SHPreferredHeight"];
    if (height.isNumber() && height.doubleValue() > 0 && height.doubleValue() <= maximumHeight)
        script.heightOnConnect = height.doubleValue();
    else if (!height.isNull())
        FNLog("Extension %@: its preferred height is ignored (not a height)", identifier_);
    const FNValue& archive = simulated["SHLayerArchive"];
    if (archive.isString()) {
        const std::string name = archive.stringValue();
        if (name.empty() || name.find('/') != std::string::npos || name == "..") {
            FNLog("Extension %@: its layer archive %@ is not a file of its bundle", identifier_, name);
            return script;
        }
        std::string why;
        script.layerArchive = FNDataWithContentsOfFile(bundlePath_ + "/" + name, &why, maximumArchiveBytes);
        if (!script.layerArchive)
            FNLog("Extension %@: its layer archive cannot be read (%@)", identifier_, why);
    }
    return script;
}

std::shared_ptr<FNExtension> ARPluginHubProxy::extensionWithIdentifierError(const std::string& identifier, FNError* error)
{
    auto plugin = identifier.empty() ? nullptr : pluginHubProxyForIdentifier(identifier);
    if (!plugin) {
        FNSetError(error, FNError{kARPluginErrorDomain, 1, FNFormat("No installed application carries the extension %@", identifier)});
        return nullptr;
    }
    constexpr double kMaximumHeight = 1024;
    constexpr std::size_t kMaximumArchiveBytes = 2 * 1024 * 1024;
    return std::make_shared<FNExtension>(identifier, plugin->simulatedScript(kARSimulatedExtensionKey, kMaximumHeight, kMaximumArchiveBytes),
                                         plugin->infoDictionary());
}
