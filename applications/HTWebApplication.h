#pragma once

#include "applications/HTApplication.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class HTBookmarkIcon;
class PWImage;
class SHApplicationInfo;

// A host of full-screen web clips: an application of the registry that runs the web clip whose
// icon it currently serves, inside the system's one shared web-application container. Its name,
// icon, scenes and data come from the clip and the container; every clip's pictures live in the
// container's one snapshot manifest, grouped by the clip's scene identifier.
class HTWebApplication : public HTApplication {
public:
    using HTApplication::HTApplication;

    // Bundle identifiers of web-application hosts begin with this; the shared container has it.
    static constexpr const char* kWebApplicationIdentifierPrefix = "com.varnel.webapp";
    // The web clip identifier after "com.varnel.webapp-"; nothing for any other identifier.
    static std::optional<std::string> _webClipIdentifierFromWebAppIdentifier(const std::string& identifier);
    // "com.varnel.webapp-" and the web clip identifier.
    static std::string _webAppIdentifierFromWebClipIdentifier(const std::string& webClipIdentifier);
    // The shared container as the application library has it; none when it is not installed.
    static std::shared_ptr<SHApplicationInfo> _primaryWebAppInfo();
    // The container's snapshot manifest, made once per process on first use (any thread).
    static std::shared_ptr<FKApplicationSnapshotManifest> _sharedSnapshotManifest();
    static std::string _snapshotDirectory();
    // The container's data; empty when it is not installed.
    static std::string _dataContainerURL();

    std::shared_ptr<HTBookmarkIcon> bookmarkIcon() const;
    // A different icon is kept, and its clip's classic mode decides the default classic mode.
    void setBookmarkIcon(std::shared_ptr<HTBookmarkIcon> icon);
    std::optional<std::string> launchURL() const;
    // The picture the clip shows while it starts (upright for a clip in classic mode).
    std::shared_ptr<PWImage> _customStartupImageForLaunchingOrientation(int orientation) const;

    // HTApplication
    std::string displayName() const override;
    std::string iconIdentifier() const override;
    // None: the clip's bookmark icon stands for the host on the home screen.
    const HTApplicationIconClass* iconClass() const override { return nullptr; }
    std::string sandboxPath() const override;
    bool isWebApplication() const override { return true; }
    std::string sceneIdentifierForDisplay(const std::shared_ptr<SHSDisplay>& display) const override;
    const std::shared_ptr<FKApplicationSnapshotManifest>& _snapshotManifest() const override;

private:
    mutable std::mutex bookmarkIconMutex_;
    std::shared_ptr<HTBookmarkIcon> bookmarkIcon_;
    mutable std::once_flag sharedManifestOnce_;
    mutable std::shared_ptr<FKApplicationSnapshotManifest> sharedManifest_;
};
