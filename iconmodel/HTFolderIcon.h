#pragma once

#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTIconGridImage;
class HTRootFolder;
class HTRootFolderDelegate;

// Told, besides the icon observations, when one page's mini grid changed for a contained icon.
class HTFolderIconObserver {
public:
    virtual ~HTFolderIconObserver() = default;
    virtual void folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
        const std::shared_ptr<class HTFolderIcon>& folderIcon, const std::shared_ptr<HTIconGridImage>& gridImage,
        std::size_t listIndex, const std::shared_ptr<HTIcon>& icon) = 0;
};

// The icon that stands for a folder in its parent's page. It has no artwork: the home screen draws
// it from one mini grid per page. It sums up its contents, one badge and one download progress for
// everything inside (at every depth), and relays the folder's node changes as its own. Tapping it
// opens or closes the folder. Main thread only.
class HTFolderIcon : public HTIcon, public HTFolderObserver, public HTIconObserver, public HTIconIndexNodeObserver {
public:
    // Use withFolder: the icon registers itself with the folder once shared.
    explicit HTFolderIcon(std::shared_ptr<HTFolder> folder);
    ~HTFolderIcon() override;
    static std::shared_ptr<HTFolderIcon> withFolder(const std::shared_ptr<HTFolder>& folder);

    std::shared_ptr<HTFolder> folder() const override { return folder_; }
    bool isFolderIcon() const override { return true; }
    bool hasFolderIconView() const override { return true; }
    // The root folder above: the first parent folder (from the folder itself) that is one.
    std::shared_ptr<HTRootFolder> rootFolder() const;
    std::optional<std::string> displayNameForLocation(int location) const override;
    std::string description() const override;
    void updateLabel() { _notifyAccessoriesDidUpdate(); }
    void localeChanged() override { _updateBadgeValue(); }
    void launchFromLocationContext(int location, const FNValue& context) override;

    // HTIconIndexNode, answered by the folder.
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

    // Images: none of its own; one mini grid per page.
    std::shared_ptr<PWImage> generateIconImage(int format) override;
    std::shared_ptr<PWImage> getGenericIconImage(int format) override;
    const std::vector<std::shared_ptr<HTIconGridImage>>& gridImages();
    // Drops the mini grids too.
    void purgeCachedImages() override;
    std::shared_ptr<PWImage> miniGridCellImageForIcon(const std::shared_ptr<HTIcon>& icon);
    std::size_t gridCellIndexForIconIndex(std::size_t index) const;
    std::size_t listIndexForContainedIcon(const std::shared_ptr<HTIcon>& icon) const;
    static std::size_t _maxIconsInGridImage();
    void addFolderIconObserver(const std::shared_ptr<HTFolderIconObserver>& observer) { folderIconObservers_.add(observer); }
    void removeFolderIconObserver(const HTFolderIconObserver* observer) { folderIconObservers_.remove(observer); }
    // The folder image view wherever a folder icon view shows it.
    HTViewClass iconImageViewClassForLocation(int location) const override;

    // Badge and progress, aggregated.
    int progressState() const override { return progressState_; }
    float progressPercent() const override { return progressPercent_; }
    bool progressIsPaused() const override { return false; }
    bool shouldAnimateProgress() const override { return !folder_->isOpen(); }
    void rootFolderDelegateDidChange(const std::shared_ptr<HTRootFolderDelegate>& previous);

    // From the folder.
    void noteContainedIconsAddedRemoved(const std::optional<HTIconSet>& added, const std::optional<HTIconSet>& removed);
    void noteContainedIconReplacedIcon(const std::shared_ptr<HTIcon>& newIcon, const std::shared_ptr<HTIcon>& oldIcon);

    // HTFolderObserver
    void folderDidAddList(const std::shared_ptr<HTFolder>& folder, const std::shared_ptr<HTIconListModel>& list) override;
    void folderDidRemoveListsAtIndexes(const std::shared_ptr<HTFolder>& folder,
                                       const std::vector<std::shared_ptr<HTIconListModel>>& lists,
                                       const std::set<std::size_t>& indexes) override;
    // HTIconObserver
    void iconImageDidUpdate(const std::shared_ptr<HTIcon>& icon) override { _containedIconImageChanged(icon); }
    void iconAccessoriesDidUpdate(const std::shared_ptr<HTIcon>& icon) override;
    // HTIconIndexNodeObserver
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                            const HTIconNodeIdentifierSet& identifiers) override;
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                               const HTIconNodeIdentifierSet& identifiers) override;

    void _updateBadgeValue();
    void _updateProgress();
    const std::set<std::string>& finishedDownloadIdentifiers() const { return finishedDownloadIdentifiers_; }

private:
    void attach();
    void _adjustForIconsAddedRemoved(const HTIconSet& added, const HTIconSet& removed);
    void _containedIconImageChanged(const std::shared_ptr<HTIcon>& icon);
    void _appPlaceholdersDidChange(const FNValue& userInfo);
    std::shared_ptr<HTIconGridImage> _miniIconGridForPage(const HTIconListModel& page) const;
    std::shared_ptr<HTIconObserver> selfAsObserver();

    std::optional<std::vector<std::shared_ptr<HTIconGridImage>>> cachedMiniGrids_;
    const std::shared_ptr<HTFolder> folder_;
    FNWeakCollection<HTIconIndexNodeObserver> nodeObservers_;
    FNWeakCollection<HTFolderIconObserver> folderIconObservers_;
    std::set<std::string> finishedDownloadIdentifiers_;
    int progressState_ = HTIconProgressStateNone;
    float progressPercent_ = 0;
    std::shared_ptr<FNNotificationObservation> placeholdersObservation_;
    HTIconSet observedIcons_;
};
