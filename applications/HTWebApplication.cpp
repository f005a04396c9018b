#include "applications/HTWebApplication.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTIcon.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSDisplay.h"
#include "toolkit/PWWebClip.h"

std::string HTWebApplication::_webAppIdentifierFromWebClipIdentifier(const std::string& webClipIdentifier)
{
    return std::string(kWebApplicationIdentifierPrefix) + "-" + webClipIdentifier;
}

std::optional<std::string> HTWebApplication::_webClipIdentifierFromWebAppIdentifier(const std::string& identifier)
{
    const std::string prefix = _webAppIdentifierFromWebClipIdentifier("");
    if (identifier.size() <= prefix.size() || identifier.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return identifier.substr(prefix.size());
}

std::shared_ptr<SHApplicationInfo> HTWebApplication::_primaryWebAppInfo()
{
    return SHApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(kWebApplicationIdentifierPrefix);
}

std::shared_ptr<FKApplicationSnapshotManifest> HTWebApplication::_sharedSnapshotManifest()
{
    // The process-wide holder makes it under its lock, so two first uses get the same one.
    static FNProcessWide<FKApplicationSnapshotManifest> shared([] {
        auto info = _primaryWebAppInfo();
        return std::make_shared<FKApplicationSnapshotManifest>(info ? info->bundleIdentifier()
                                                                    : std::string(kWebApplicationIdentifierPrefix));
    });
    return shared.get();
}

std::string HTWebApplication::_snapshotDirectory()
{
    return _sharedSnapshotManifest()->containerPath();
}

std::string HTWebApplication::_dataContainerURL()
{
    auto info = _primaryWebAppInfo();
    return info ? info->dataContainerURL() : std::string();
}

std::shared_ptr<HTBookmarkIcon> HTWebApplication::bookmarkIcon() const
{
    std::lock_guard lock(bookmarkIconMutex_);
    return bookmarkIcon_;
}

void HTWebApplication::setBookmarkIcon(std::shared_ptr<HTBookmarkIcon> icon)
{
    {
        std::lock_guard lock(bookmarkIconMutex_);
        if (icon == bookmarkIcon_)
            return;
        bookmarkIcon_ = icon;
    }
    const auto clip = icon ? icon->webClip() : nullptr;
    setDefaultClassicModeOverride(clip && clip->classicMode() != 0 ? 1 : 0);
}

std::optional<std::string> HTWebApplication::launchURL() const
{
    auto icon = bookmarkIcon();
    return icon ? icon->launchURL() : std::nullopt;
}

std::shared_ptr<PWImage> HTWebApplication::_customStartupImageForLaunchingOrientation(int orientation) const
{
    auto icon = bookmarkIcon();
    const auto clip = icon ? icon->webClip() : nullptr;
    if (!clip)
        return nullptr;
    return clip->getStartupImage(clip->classicMode() != 0 ? 1 : orientation);
}

std::string HTWebApplication::displayName() const
{
    auto icon = bookmarkIcon();
    const std::optional<std::string> name = icon ? icon->displayNameForLocation(HTIconLocationHomeScreen) : std::nullopt;
    return name ? *name : HTApplication::displayName();
}

std::string HTWebApplication::iconIdentifier() const
{
    auto icon = bookmarkIcon();
    const std::optional<std::string> identifier = icon ? icon->leafIdentifier() : std::nullopt;
    return identifier ? *identifier : HTApplication::iconIdentifier();
}

std::string HTWebApplication::sandboxPath() const
{
    return _dataContainerURL();
}

std::string HTWebApplication::sceneIdentifierForDisplay(const std::shared_ptr<SHSDisplay>& display) const
{
    auto icon = bookmarkIcon();
    const auto clip = icon ? icon->webClip() : nullptr;
    if (!clip)
        return HTApplication::sceneIdentifierForDisplay(display);
    const std::string identifier = _webAppIdentifierFromWebClipIdentifier(clip->identifier());
    if (!display || display->isMainDisplay())
        return identifier;
    return FNFormat("%@ - %@", identifier, SHSDisplay::_nameForDisplayType(display->type()));
}

const std::shared_ptr<FKApplicationSnapshotManifest>& HTWebApplication::_snapshotManifest() const
{
    const_cast<HTWebApplication*>(this)->_refreshLaunchImagesIfDeferred();
    std::call_once(sharedManifestOnce_, [this] { sharedManifest_ = _sharedSnapshotManifest(); });
    return sharedManifest_;
}
