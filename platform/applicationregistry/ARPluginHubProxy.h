#pragma once

#include "foundation/FNExtension.h"

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ARApplicationProxy;
class SHApplicationInfo;
class SHApplicationLibrary;

inline constexpr const char* kARPluginFolderName = "PlugIns";
inline constexpr const char* kARPluginExtensionKey = "FCExtension";
inline constexpr const char* kARPluginExtensionPointKey = "FCExtensionPointIdentifier";
// Where an extension's information describes its simulated process, for a host that is not the
// notification centre's.
inline constexpr const char* kARSimulatedExtensionKey = "SHSimulatedExtension";
inline constexpr const char* kARPluginErrorDomain = "ARPluginErrorDomain";

// One application extension an installed application carries in its bundle
// ("<application>.app/PlugIns/<name>.appex"), as the registry read it: its identifier, the
// extension point it serves, its information and the application that contains it. The registry
// reads the bundles of the applications the library lists now, so an uninstalled application's
// extensions are gone with it. An extension whose information is bad, or that names no
// identifier or point, is left out with a log line. Any thread.
class ARPluginHubProxy : public FNObject {
public:
    // At most this many extensions are read from one application.
    static constexpr std::size_t kMaximumPluginsPerApplication = 16;
    // A bundle's information larger than this is refused.
    static constexpr std::size_t kMaximumInfoBytes = 256 * 1024;

    ARPluginHubProxy(std::string identifier, std::string extensionPointIdentifier, std::string bundlePath, FNValue infoDictionary,
                     std::string containingBundleIdentifier);

    // The extension with the identifier, in the library given or the shared one; none when no
    // installed application carries it.
    static std::shared_ptr<ARPluginHubProxy> pluginHubProxyForIdentifier(const std::string& identifier,
                                                                         const std::shared_ptr<SHApplicationLibrary>& library = nullptr);
    // Every installed extension of the point, in the library's order of applications.
    static std::vector<std::shared_ptr<ARPluginHubProxy>> pluginsForExtensionPoint(const std::string& extensionPointIdentifier,
                                                                                  const std::shared_ptr<SHApplicationLibrary>& library = nullptr);
    // The extensions in one application's bundle, in the order of their folders' names.
    static std::vector<std::shared_ptr<ARPluginHubProxy>> pluginsOfApplication(const SHApplicationInfo& application);

    const std::string& identifier() const { return identifier_; }
    const std::string& extensionPointIdentifier() const { return extensionPointIdentifier_; }
    // The device path of the extension's bundle.
    const std::string& bundlePath() const { return bundlePath_; }
    // Always a dictionary.
    const FNValue& infoDictionary() const { return infoDictionary_; }
    std::shared_ptr<ARApplicationProxy> containingBundle() const;
    std::string description() const override;

    // How the simulated process of the extension behaves, as its information describes it under
    // the key (a dictionary of "SHPreferredHeight", the height it asks for at most the maximum,
    // and "SHLayerArchive", the name of a file of its bundle holding the picture it draws, read up
    // to the byte limit); a bad value is logged and left out.
    FNExtensionScript simulatedScript(const std::string& key, double maximumHeight, std::size_t maximumArchiveBytes) const;
    // The extension with the identifier as a running extension of its own (an alert's content);
    // none, with the error, when no installed application carries it.
    static std::shared_ptr<FNExtension> extensionWithIdentifierError(const std::string& identifier, FNError* error);

private:
    const std::string identifier_;
    const std::string extensionPointIdentifier_;
    const std::string bundlePath_;
    const FNValue infoDictionary_;
    const std::string containingBundleIdentifier_;
};
