#pragma once

#include "applications/HTApplicationLibraryObserver.h"
#include "applications/HTApplicationPlaceholder.h"
#include "foundation/FNObject.h"
#include "iconmodel/HTIconObserver.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNCancellable;
class HTApplicationController;
class HTDownloadingIcon;
class HTIcon;
class SHApplicationPlaceholder;

inline constexpr const char* HTApplicationPlaceholdersNetworkUsageDidChangeNotification =
    "HTApplicationPlaceholdersNetworkUsageDidChangeNotification";
// Posted by the home screen (object: the icon) when a dropped icon has settled in place.
inline constexpr const char* HTIconDidFinishDroppingNotification = "HTIconDidFinishDroppingNotification";

// The keeper of the download placeholders: it follows the library observer's placeholder
// lifecycle, puts a downloading icon on the home screen for each added placeholder, swaps it for
// the application's icon once that icon's image is ready after the install, and removes it when
// the download is cancelled. It answers which applications have a placeholder (they cannot be
// launched) and whether downloads use the network. Main thread.
class HTApplicationPlaceholderController : public FNObject,
                                           public HTIconObserver,
                                           public HTApplicationPlaceholderLifecycleObserver,
                                           public HTApplicationPlaceholderDelegate {
public:
    using Placeholders = HTApplicationPlaceholderLifecycleObserver::Placeholders;
    static std::shared_ptr<HTApplicationPlaceholderController> withApplicationController(
        std::shared_ptr<HTApplicationController> registry);
    static std::shared_ptr<HTApplicationPlaceholderController> sharedInstance();
    // The controller, or nullptr while the deferred launch work has not made it.
    static std::shared_ptr<HTApplicationPlaceholderController> sharedInstanceIfExists();
    ~HTApplicationPlaceholderController() override;

    const std::map<std::string, std::shared_ptr<HTApplicationPlaceholder>>& placeholdersByDisplayID() const
    {
        return placeholdersByBundleID_;
    }
    std::shared_ptr<HTApplicationPlaceholder> placeholderForDisplayID(const std::string& bundleIdentifier) const;
    bool hasDownloadedStoreApplication() const { return hasDownloadedFromStore_; }
    bool isUsingNetwork() const { return usingNetwork_; }

    // HTApplicationPlaceholderLifecycleObserver
    void applicationPlaceholdersAdded(const Placeholders& placeholders) override;
    void applicationPlaceholdersInstalled(const Placeholders& placeholders) override;
    void applicationPlaceholdersCancelled(const Placeholders& placeholders) override;
    void applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) override;

    // HTApplicationPlaceholderDelegate
    bool placeholderShouldAllowPausing(const HTApplicationPlaceholder& placeholder) override;

    // HTIconObserver
    void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon) override;

    // How long processing waits while icons drop into or out of a folder.
    static constexpr double kDeferralInterval = 0.4;

private:
    class ConstructionKey {
        friend HTApplicationPlaceholderController;
        ConstructionKey() = default;
    };

public:
    HTApplicationPlaceholderController(ConstructionKey, std::shared_ptr<HTApplicationController> registry);

private:
    // Platform placeholders by identity, in the order reported.
    using PlatformSet = std::vector<std::shared_ptr<SHApplicationPlaceholder>>;
    class LifecycleForwarder;

    void _processPendingWork();
    void _addPlaceholders(const PlatformSet& placeholders);
    void _removePlaceholders(const PlatformSet& placeholders, bool forInstall);
    void _swapDownloadingIcon(const std::shared_ptr<HTDownloadingIcon>& downloading,
                              const std::shared_ptr<SHApplicationPlaceholder>& proxy,
                              const std::shared_ptr<HTIcon>& applicationIcon);
    void _removeDownloadingIcons(const std::vector<std::shared_ptr<HTDownloadingIcon>>& icons, bool save);
    void _performAfterDropping(const std::shared_ptr<HTIcon>& icon, std::function<void()> block);
    void _finishPlaceholder(const std::shared_ptr<HTApplicationPlaceholder>& placeholder);
    void _postChange(const std::vector<std::shared_ptr<HTApplicationPlaceholder>>& added,
                     const std::vector<std::shared_ptr<HTApplicationPlaceholder>>& modified,
                     const std::vector<std::shared_ptr<HTApplicationPlaceholder>>& removed);
    std::shared_ptr<HTApplicationPlaceholderController> self();

    // Weak: the library observer holds this controller, and the registry holds the observer.
    std::weak_ptr<HTApplicationController> applicationController_;
    std::shared_ptr<HTApplicationLibraryObserver> libraryObserver_;
    std::map<std::string, std::shared_ptr<HTApplicationPlaceholder>> placeholdersByBundleID_;
    PlatformSet pendingAdded_;
    PlatformSet pendingInstalled_;
    PlatformSet pendingCancelled_;
    PlatformSet removing_;
    bool hasDownloadedFromStore_ = false;
    bool usingNetwork_ = false;
    // What the library observer holds (strongly) in place of this controller.
    std::shared_ptr<HTApplicationPlaceholderLifecycleObserver> lifecycleForwarder_;
    std::shared_ptr<FNCancellable> deferredRun_;
    std::vector<std::shared_ptr<FNObject>> dropWaits_;
};
