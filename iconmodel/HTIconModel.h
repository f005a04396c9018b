#pragma once

#include "core/HTNotifications.h"
#include "foundation/FNIndexPath.h"
#include "foundation/FNLog.h"
#include "foundation/FNObject.h"
#include "foundation/FNString.h"
#include "foundation/FNValue.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class FNNotificationObservation;
class HTApplication;
class HTApplicationIcon;
class HTApplicationPlaceholder;
class HTBookmarkIcon;
class HTDownloadingIcon;
class HTIcon;
class HTIconModel;
class HTLeafIcon;
class HTRootFolder;
class PWWebClip;

inline constexpr const char* HTIconModelWillReloadIconsNotification = "HTIconModelWillReloadIconsNotification";
inline constexpr const char* HTIconModelDidReloadIconsNotification = "HTIconModelDidReloadIconsNotification";
inline constexpr const char* HTIconModelWillLayoutIconStateNotification = "HTIconModelWillLayoutIconStateNotification";
inline constexpr const char* HTIconModelDidLayoutIconStateNotification = "HTIconModelDidLayoutIconStateNotification";
inline constexpr const char* HTIconModelVisibilityDidChangeNotification = "HTIconModelVisibilityDidChangeNotification";
inline constexpr const char* HTIconModelIconsToShowKey = "HTIconModelIconsToShowKey";
inline constexpr const char* HTIconModelIconsToHideKey = "HTIconModelIconsToHideKey";
inline constexpr const char* HTIconModelDidAddIconNotification = "HTIconModelDidAddIconNotification";
inline constexpr const char* HTIconModelDidReplaceIconNotification = "HTIconModelDidReplaceIconNotification";
inline constexpr const char* HTIconModelWillRemoveIconNotification = "HTIconModelWillRemoveIconNotification";
inline constexpr const char* HTIconModelIconKey = "icon";
// The tag that hides every web clip's icon.
inline constexpr const char* kHTWebApplicationTag = "com.varnel.webapp";

// Why a store could not read or write a layout: domain "HTIconModelStoreDomain", code 1 when the
// file does not exist, 0 for every other failure.
inline constexpr const char* HTIconModelStoreDomain = "HTIconModelStoreDomain";
inline constexpr int HTIconModelStoreErrorNoSuchFile = 1;
inline constexpr int HTIconModelStoreErrorOther = 0;
struct HTIconModelStoreError {
    int code = HTIconModelStoreErrorOther;
    std::string description;
};

// Where a model reads and writes its layout (the root archive).
class HTIconModelStore {
public:
    virtual ~HTIconModelStore() = default;
    virtual bool saveCurrentIconState(const FNValue& state, HTIconModelStoreError* error) = 0;
    virtual bool saveDesiredIconState(const FNValue& state, HTIconModelStoreError* error) = 0;
    virtual bool deleteCurrentIconState(HTIconModelStoreError* error) = 0;
    virtual bool deleteDesiredIconState(HTIconModelStoreError* error) = 0;
    virtual FNValue loadCurrentIconState(HTIconModelStoreError* error) = 0;
    virtual FNValue loadDesiredIconState(HTIconModelStoreError* error) = 0;
};

// Where a model learns the applications and the default layout.
class HTIconModelApplicationDataSource {
public:
    virtual ~HTIconModelApplicationDataSource() = default;
    virtual std::vector<std::shared_ptr<HTApplication>> allApplications() = 0;
    virtual FNValue defaultIconState() = 0;
    virtual std::set<std::string> firstPageLeafIdentifiers() = 0;
};

using HTApplicationPlaceholdersByDisplayID = std::map<std::string, std::shared_ptr<HTApplicationPlaceholder>>;

// What a model asks its owner: capacities and policies.
class HTIconModelDelegate {
public:
    virtual ~HTIconModelDelegate() = default;
    virtual std::uint32_t maxListCountForFolders() = 0;
    virtual std::uint32_t maxIconCountForListInFolderClass(bool rootFolderClass) = 0;
    virtual std::uint32_t maxIconCountForDock() = 0;
    virtual std::uint32_t maxRowCountForListInRootFolderWithInterfaceOrientation(long orientation) = 0;
    virtual std::uint32_t maxColCountForListInRootFolderWithInterfaceOrientation(long orientation) = 0;
    virtual bool supportsDock() = 0;
    virtual bool canAddWebClip(const std::shared_ptr<PWWebClip>& webClip) = 0;
    virtual bool canAddDownloadingIconForApplication(const std::shared_ptr<HTApplication>& application) = 0;
    virtual std::shared_ptr<HTApplication> iconModelApplicationWithBundleIdentifier(HTIconModel& model,
                                                                                    const std::string& bundleIdentifier) = 0;
    virtual HTApplicationPlaceholdersByDisplayID placeholdersByDisplayIDForIconModel(HTIconModel& model) = 0;
    virtual FNIndexPathRef iconModelCustomInsertionIndexPathForIconInRootFolder(HTIconModel& model,
                                                                                const std::shared_ptr<HTIcon>& icon,
                                                                                const std::shared_ptr<HTRootFolder>& rootFolder) = 0;
    virtual bool canSaveIconState(HTIconModel& model) { (void)model; return true; }
    virtual void didSaveIconState(HTIconModel& model) { (void)model; }
    virtual void didDeleteIconState(HTIconModel& model) { (void)model; }
};

// The icons of one home screen: every leaf icon by leaf identifier (an icon per installed
// application, web clip and download, placed or not), the root folder arranging them, and their
// visibility by restriction tags. Posts its changes on the in-process centre with itself as
// object. Main thread only.
class HTIconModel : public FNObject {
public:
    HTIconModel(std::shared_ptr<HTIconModelStore> store, std::shared_ptr<HTIconModelApplicationDataSource> dataSource);
    ~HTIconModel() override;
    // Follows locale changes.
    static std::shared_ptr<HTIconModel> withStoreApplicationDataSource(
        std::shared_ptr<HTIconModelStore> store, std::shared_ptr<HTIconModelApplicationDataSource> dataSource);

    std::shared_ptr<HTIconModelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTIconModelDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTIconModelStore>& store() const { return store_; }
    const std::shared_ptr<HTIconModelApplicationDataSource>& applicationDataSource() const { return applicationDataSource_; }
    bool sortsIconsAlphabetically() const { return sortsIconsAlphabetically_; }
    void setSortsIconsAlphabetically(bool sorts) { sortsIconsAlphabetically_ = sorts; }
    using Registry = std::map<std::string, std::shared_ptr<HTLeafIcon>, std::less<>>;
    const std::optional<Registry>& leafIconsByIdentifier() const { return leafIconsByIdentifier_; }
    void setLeafIconsByIdentifier(std::optional<Registry> registry);

    // Registry.
    const std::shared_ptr<HTRootFolder>& rootFolder() const { return rootFolder_; }
    // The layout sets the tree it built.
    void _setRootFolder(std::shared_ptr<HTRootFolder> rootFolder) { rootFolder_ = std::move(rootFolder); }
    std::shared_ptr<HTLeafIcon> leafIconForIdentifier(const std::optional<std::string>& identifier) const;
    // The same without making an optional copy of the identifier (a layout looks up every icon).
    std::shared_ptr<HTLeafIcon> leafIconForIdentifier(std::string_view identifier) const;
    std::shared_ptr<HTLeafIcon> leafIconForIdentifier(const std::string& identifier) const
    {
        return leafIconForIdentifier(std::string_view(identifier));
    }
    std::shared_ptr<HTLeafIcon> leafIconForIdentifier(const char* identifier) const
    {
        return leafIconForIdentifier(std::string_view(identifier));
    }
    std::vector<std::shared_ptr<HTLeafIcon>> leafIcons() const;
    template <typename T> std::vector<std::shared_ptr<T>> iconsOfClass() const
    {
        std::vector<std::shared_ptr<T>> icons;
        for (const std::shared_ptr<HTLeafIcon>& icon : leafIcons())
            if (auto cast = std::dynamic_pointer_cast<T>(icon))
                icons.push_back(std::move(cast));
        return icons;
    }
    std::shared_ptr<HTApplicationIcon> applicationIconForBundleIdentifier(const std::string& bundleIdentifier) const;
    std::shared_ptr<HTBookmarkIcon> bookmarkIconForWebClipIdentifier(const std::string& identifier) const;
    std::shared_ptr<HTDownloadingIcon> downloadingIconForBundleIdentifier(const std::optional<std::string>& bundleIdentifier) const;
    std::shared_ptr<HTLeafIcon> expectedIconForDisplayIdentifier(const std::string& displayIdentifier) const;
    std::vector<std::string> visibleIconIdentifiers() const;
    std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier);
    HTApplicationPlaceholdersByDisplayID placeholdersByDisplayID();
    void addIcon(const std::shared_ptr<HTIcon>& icon);
    void removeIcon(const std::shared_ptr<HTIcon>& icon);
    void removeIconForIdentifier(const std::optional<std::string>& identifier);

    // Making icons.
    std::shared_ptr<HTApplicationIcon> addIconForApplication(const std::shared_ptr<HTApplication>& application);
    std::shared_ptr<HTBookmarkIcon> addBookmarkIconForWebClip(const std::shared_ptr<PWWebClip>& webClip);
    bool _canAddDownloadingIconForBundleID(const std::string& bundleIdentifier);
    std::shared_ptr<HTDownloadingIcon> addDownloadingIconForDownload(const std::shared_ptr<HTApplicationPlaceholder>& placeholder);
    void loadAllIcons();

    // Visibility.
    void setVisibilityOfIconsWithVisibleTagsHiddenTags(const std::set<std::string>& visibleTags,
                                                      const std::set<std::string>& hiddenTags);
    bool isIconVisible(const std::shared_ptr<HTIcon>& icon) const;

    void localeChanged();
    std::string description() const override;

    // Layout and persistence: the layout the model works towards (desired), falling back to the
    // stored current one and then to the default layout; where new icons go; when it is written.
    const FNValue& iconState();
    FNValue _iconState();
    bool hasDesiredIconState() const { return !desiredIconState_.isNull(); }
    void clearDesiredIconState();
    void clearDesiredIconStateIfPossible();
    void layout();
    std::shared_ptr<HTRootFolder> _unarchiveRootFolder();
    FNIndexPathRef indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
        const std::shared_ptr<HTIcon>& icon, bool* designated, FNIndexPathRef* replacePath);
    // What the rules for a new icon read that stays the same while a layout places its icons:
    // read once for a layout of thousands, not once for each icon.
    struct NewIconRules {
        std::set<std::string> firstPage;
        std::unordered_map<std::string, FNIndexPathRef> platformPaths;
    };
    NewIconRules _newIconRules();
    FNIndexPathRef _indexPathInRootFolderForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(
        const std::shared_ptr<HTRootFolder>& rootFolder, const std::shared_ptr<HTIcon>& icon, bool* designated,
        FNIndexPathRef* replacePath, const NewIconRules& rules);
    FNIndexPathRef indexPathForIconInPlatformState(const std::shared_ptr<HTIcon>& icon, const NewIconRules& rules);
    void _replaceAppIconsWithDownloadingIcons();
    void _replaceAppIconsWithDownloadingIcons(const std::map<std::string, std::shared_ptr<HTApplicationIcon>>& icons);
    void saveIconStateIfNeeded();
    void _saveIconState();
    void _saveDesiredIconState();
    void deleteIconState();

    // The sync form exchanged with other processes.
    FNValue exportState(bool currentShape);
    FNValue exportPendingStateIncludeMissingIcons(bool currentShape, bool includeMissingIcons);
    FNValue exportFlattenedStateIncludeMissingIcons(bool pending, bool includeMissingIcons);
    // Takes the sync form as the desired layout, checked as a stored layout is; false (and nothing
    // changed) for one that is no layout.
    bool importState(const FNValue& state);
    FNValue forecastedLayoutForIconStateIncludeMissingIcons(const FNValue& state, bool includeMissingIcons);

private:
    void post(const char* name, FNValue userInfo = FNValue());
    // Debug lines start with the model's description, which lists every icon: made only when written.
    template <typename... Args> void logDebug(std::string_view format, const Args&... args) const
    {
        if (FNLogMinimumLevel() <= FNLogLevel::Debug)
            FNLogDebug(format, description(), args...);
    }

    std::optional<Registry> leafIconsByIdentifier_;
    // The registry's entries by identifier, hashed: a boot looks each application up several
    // times, and ordered lookups compare the identifiers' long shared prefixes. Keyed by the
    // registry's own keys.
    std::unordered_map<std::string_view, Registry::iterator, FNTransparentStringHash> leafIconIndex_;
    std::set<std::string> hiddenIconTags_;
    std::set<std::string> visibleIconTags_;
    bool tagsHaveBeenSet_ = false;
    std::shared_ptr<HTRootFolder> rootFolder_;
    const std::shared_ptr<HTIconModelStore> store_;
    const std::shared_ptr<HTIconModelApplicationDataSource> applicationDataSource_;
    bool sortsIconsAlphabetically_ = false;
    std::shared_ptr<FNNotificationObservation> localeObservation_;
    FNValue desiredIconState_;
    bool usingDefaultState_ = false;
    std::weak_ptr<HTIconModelDelegate> delegate_;
};
