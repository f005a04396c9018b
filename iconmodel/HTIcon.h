#pragma once

#include "foundation/FNComparisonResult.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "iconmodel/HTIconIndexNode.h"
#include "iconmodel/HTIconObserver.h"
#include "iconmodel/HTIconSupport.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HTApplication;
class HTApplicationPlaceholder;
class HTFLog;
class HTFBitmapContext;
class HTFolder;
class PWImage;
class SPMemoryPool;
struct HTViewClass;

// Progress an icon shows: none, pending (no fraction yet) or progressing with a fraction.
enum HTIconProgressState : int { HTIconProgressStateNone = 0, HTIconProgressStatePending = 1, HTIconProgressStateProgressing = 2 };
// What an icon shows at its corner: nothing or a badge of the accessory text.
enum HTIconAccessoryType : int { HTIconAccessoryTypeNone = 0, HTIconAccessoryTypeBadge = 1 };

// The model of one icon of the home screen (not its view): its name per location, its image per
// format, cached, with a shared generic image; its badge and accessory text; progress; uninstall
// texts; whether and how it launches. It is a childless node of the icon tree and tells its
// observers, on the main thread, when image, accessories or launch permission change. Every icon
// kind derives from it and answers the type predicates instead of callers testing classes.
class HTIcon : public FNObject, public HTIconIndexNode {
public:
    HTIcon() = default;
    ~HTIcon() override;

    // HTIconIndexNode: a single node, identified by the icon itself.
    const FNObject* nodeObject() const override { return this; }
    HTIconNodeIdentifier nodeIdentifier() const override;
    bool containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const override;
    HTIconNodeIdentifierSet containedNodeIdentifiers() const override;
    std::optional<HTIconIndexPathSet> indexPathsForContainedNodeIdentifierPrefixPath(
        const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const override;
    HTIconIndexNodes nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path,
                                                        std::size_t consumedIndexes) const override;
    void addNodeObserver(const std::shared_ptr<HTIconIndexNodeObserver>& observer) override;
    void removeNodeObserver(const HTIconIndexNodeObserver* observer) override;
    std::string nodeDescriptionWithPrefix(const std::string& prefix) const override;

    // Another icon: equality; a string: equality with the leaf identifier.
    bool matchesEntity(const FNValue& entity) const;
    // "<Class: 0x...; nodeID: "id">", "self" for an icon identified by itself.
    std::string description() const override;

    // Names and labels.
    virtual std::optional<std::string> displayNameForLocation(int location) const;
    std::optional<std::string> displayName() const { return displayNameForLocation(HTIconLocationNone); }
    // Localized and case-insensitive, a missing name as the empty string.
    FNComparisonResult localizedCompareDisplayNames(const HTIcon& other) const;
    virtual bool canEllipsizeLabel() const { return true; }
    virtual bool canTightenLabel() const { return true; }
    virtual std::string automationID() const;
    virtual std::set<std::string> tags() const { return {}; }
    virtual void localeChanged();

    // Images.
    int iconFormatForLocation(int location) const;
    // The class of the view that shows the icon's picture at the location (the car screen's at
    // the car display, the ordinary one elsewhere).
    virtual HTViewClass iconImageViewClassForLocation(int location) const;
    std::shared_ptr<PWImage> getIconImage(int format);
    std::shared_ptr<PWImage> getCachedIconImage(int format) const;
    std::shared_ptr<PWImage> getStandardIconImageForLocation(int location) { return getIconImage(iconFormatForLocation(location)); }
    virtual std::shared_ptr<PWImage> generateIconImage(int format);
    virtual std::shared_ptr<PWImage> getGenericIconImage(int format);
    virtual std::shared_ptr<PWImage> getUnmaskedIconImage(int format);
    // Only the two standard formats: the home screen's and the switcher title's.
    virtual bool shouldCacheImageForFormat(int format) const;
    virtual std::shared_ptr<PWImage> gridCellImage();
    virtual void purgeCachedImages();
    void reloadIconImage() { reloadIconImagePurgingImageCache(true); }
    void reloadIconImagePurgingImageCache(bool purge);
    virtual bool shouldWarmUp() const { return true; }

    // Pooled, memory-mapped images for every image producer. Any thread.
    static const std::shared_ptr<SPMemoryPool>& _iconImagesMemoryPool();
    using Drawing = std::function<void(HTFBitmapContext& context)>;
    static std::shared_ptr<PWImage> _iconImageOfSizeScaleFailGracefullyDrawing(FNSize size, double scale,
                                                                               bool failGracefully, const Drawing& drawing);
    static std::shared_ptr<PWImage> memoryMappedIconImageForIconImage(const std::shared_ptr<PWImage>& image);
    static std::shared_ptr<PWImage> memoryMappedIconImageOfSizeScaleWithDrawing(FNSize size, double scale,
                                                                               const Drawing& drawing);

    // Badges and accessories.
    virtual void setBadge(const FNValue& badge);
    virtual FNValue badgeNumberOrString() const { return badge_; }
    std::int64_t badgeValue() const;
    void noteBadgeDidChange();
    virtual std::optional<std::string> accessoryTextForLocation(int location) const;
    virtual int accessoryTypeForLocation(int location) const;
    virtual bool isRecentlyUpdated() const { return false; }
    virtual bool isBeta() const { return false; }

    // Progress.
    virtual int progressState() const { return HTIconProgressStateNone; }
    virtual float progressPercent() const { return 0; }
    virtual bool progressIsPaused() const { return false; }
    virtual bool shouldAnimateProgress() const { return true; }

    // Uninstall.
    virtual bool isUninstallSupported() const { return false; }
    virtual void setUninstalled() { uninstalled_ = true; }
    bool isUninstalled() const { return uninstalled_; }
    virtual void completeUninstall() {}
    virtual std::optional<std::string> uninstallAlertTitle();
    virtual std::optional<std::string> uninstallAlertTitleNotAllowed();
    virtual std::optional<std::string> uninstallAlertBody() { return std::nullopt; }
    virtual std::optional<std::string> uninstallAlertBodyNotAllowed();
    virtual std::optional<std::string> uninstallAlertBodyForAppWithDocumentsInCloud() { return std::nullopt; }
    virtual std::optional<std::string> uninstallAlertBodyForAppWithDocumentUpdatesPending() { return std::nullopt; }
    virtual std::optional<std::string> uninstallAlertConfirmTitle();
    virtual std::optional<std::string> uninstallAlertCancelTitle();

    // Launching and folders.
    virtual bool launchEnabled() const { return true; }
    virtual void launchFromLocationContext(int location, const FNValue& context);
    virtual std::optional<std::vector<std::string>> folderTitleOptions() const { return std::nullopt; }
    virtual std::optional<std::string> folderFallbackTitle() const { return std::nullopt; }
    virtual bool canReceiveGrabbedIcon() const { return true; }

    // Observers; main thread only.
    void addObserver(const std::shared_ptr<HTIconObserver>& observer);
    void removeObserver(const HTIconObserver* observer);
    bool hasObserver(const HTIconObserver* observer) const;

    // Type predicates; each is turned on by one family of subclasses.
    virtual bool isApplicationIcon() const { return false; }
    virtual std::shared_ptr<HTApplication> application() const { return nullptr; }
    virtual bool isBookmarkIcon() const { return false; }
    virtual bool isDownloadingIcon() const { return false; }
    virtual std::shared_ptr<HTApplicationPlaceholder> appPlaceholder() const { return nullptr; }
    virtual bool isFolderIcon() const { return false; }
    virtual std::shared_ptr<HTFolder> folder() const { return nullptr; }
    virtual bool hasFolderIconView() const { return false; }
    bool isLeafIcon() const;
    virtual std::optional<std::string> leafIdentifier() const { return std::nullopt; }
    virtual std::optional<std::string> applicationBundleID() const { return std::nullopt; }
    virtual bool isPlaceholder() const { return false; }
    virtual bool isGrabbedIconPlaceholder() const { return false; }
    virtual bool isEmptyPlaceholder() const { return false; }

    std::shared_ptr<HTIcon> sharedIcon() const;

protected:
    void _notifyImageDidUpdate();
    void _notifyAccessoriesDidUpdate();
    void _notifyLaunchEnabledDidChange();
    // Puts the image into the format's slot, whatever shouldCacheImageForFormat says.
    void setCachedIconImage(int format, std::shared_ptr<PWImage> image);

private:
    void notifyObservers(void (HTIconObserver::*operation)(const std::shared_ptr<HTIcon>&));

    FNWeakCollection<HTIconObserver> observers_;
    FNValue badge_;
    bool uninstalled_ = false;
    std::array<std::shared_ptr<PWImage>, kHTIconImageFormatCount> cachedIconImages_;
};
