#pragma once

#include "foundation/FNObject.h"
#include "iconmodel/HTLeafIconDataSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class FNQueue;
class HTApplicationPlaceholder;
class SHApplicationPlaceholder;

// Posted by the placeholder controller (as object) when placeholders came, changed or went; the
// user info lists each non-empty kind under its key.
inline constexpr const char* HTApplicationPlaceholdersDidChangeNotification = "HTApplicationPlaceholdersDidChangeNotification";
inline constexpr const char* HTApplicationPlaceholdersAddedKey = "__placeholdersAdded";
inline constexpr const char* HTApplicationPlaceholdersModifiedKey = "__placeholdersModified";
inline constexpr const char* HTApplicationPlaceholdersRemovedKey = "__placeholdersRemoved";
// The system-wide name posted whenever a placeholder has a new icon image.
inline constexpr const char* HTIconImageAvailableNotifyName = "com.varnel.hearth.iconImageAvailable";

// Asked whether downloads may be paused from their icons.
class HTApplicationPlaceholderDelegate {
public:
    virtual ~HTApplicationPlaceholderDelegate() = default;
    virtual bool placeholderShouldAllowPausing(const HTApplicationPlaceholder& placeholder) = 0;
};

// An application being downloaded or installed: it mirrors the installer's placeholder on the
// main thread and is the data source of the application's downloading icon, choosing its label,
// progress, images and what a tap does (pause or resume; a placeholder never launches).
class HTApplicationPlaceholder : public FNObject, public HTLeafIconDataSource {
public:
    // Made only through withPlaceholderProxy, which observes the installer's placeholder.
    class ConstructionKey {
        friend HTApplicationPlaceholder;
        ConstructionKey() = default;
    };
    explicit HTApplicationPlaceholder(ConstructionKey) {}
    static std::shared_ptr<HTApplicationPlaceholder> withPlaceholderProxy(std::shared_ptr<SHApplicationPlaceholder> placeholderProxy);
    ~HTApplicationPlaceholder() override;

    // Only a different object is taken; progress is read at once.
    void setPlaceholderProxy(std::shared_ptr<SHApplicationPlaceholder> placeholderProxy);
    const std::shared_ptr<SHApplicationPlaceholder>& placeholderProxy() const { return placeholderProxy_; }
    const std::string& applicationBundleID() const { return applicationBundleID_; }
    const std::string& applicationDisplayName() const { return applicationDisplayName_; }
    std::uint32_t installType() const { return installType_; }
    std::shared_ptr<HTApplicationPlaceholderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTApplicationPlaceholderDelegate>& delegate) { delegate_ = delegate; }
    using FNObject::isEqual;
    // Equal when their installer placeholders are.
    bool isEqual(const HTApplicationPlaceholder& other) const;

    // Once: late images are dropped from then on, and the icons let it go.
    void invalidate();
    bool isInvalidated() const { return invalidated_; }

    bool isActive() const { return placeholderProxy_ != nullptr; }
    bool isDone() const;
    bool isPaused() const;
    bool isFailed() const;
    bool isPausable() const;
    bool isCancelable() const;
    bool isDownloading() const;
    bool isInstalling() const { return installing_; }
    bool isContentRestricted() const;
    double fractionProgress() const { return fractionProgress_; }

    void cancel();
    void _pause();
    void _prioritize();

    // The image made for the format, else nothing while one is made (it comes with the image
    // notification).
    std::shared_ptr<PWImage> fetchIconImageWithFormat(int format);
    // Makes the home-screen image again.
    void iconChanged();
    // The key an image of the bundle identifier and format is kept under.
    static std::string imageKey(int format, const std::string& bundleIdentifier);
    // The one queue every placeholder makes its images on.
    static const std::shared_ptr<FNQueue>& backgroundQueue();

    // HTLeafIconDataSource
    unsigned iconPriority(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::shared_ptr<PWImage> iconImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::shared_ptr<PWImage> iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>& icon, int format) override;
    std::optional<std::string> iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>& icon, int location) const override;
    bool iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>& icon) const override;
    int iconProgressState(const std::shared_ptr<HTLeafIcon>& icon) const override;
    float iconProgressPercent(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>& icon) const override;
    FNValue iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>& icon) const override;
    std::optional<std::string> iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>& icon) const override;
    int iconAccessoryType(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconIsBeta(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>& icon) override;
    bool iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>& icon) const override;
    bool iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue& context) override;

    std::string description() const override;

private:
    class ProxyObserver;

    // Main thread.
    void _refreshProgress();
    void generateImageWithFormat(int format);
    void postImageNotification(std::optional<int> format);
    std::string labelForLocation(int location) const;

    std::shared_ptr<SHApplicationPlaceholder> placeholderProxy_;
    std::string applicationBundleID_;
    std::string applicationDisplayName_;
    double fractionProgress_ = 0;
    bool installing_ = false;
    std::uint32_t installType_ = 0;
    bool invalidated_ = false;
    std::map<std::string, std::shared_ptr<PWImage>> generatedIconImages_;
    std::set<int> formatsPendingGeneration_;
    std::shared_ptr<ProxyObserver> proxyObserver_;
    std::weak_ptr<HTApplicationPlaceholderDelegate> delegate_;
};
