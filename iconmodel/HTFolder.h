#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "iconmodel/HTIconIndexMutableList.h"
#include "iconmodel/HTIconIndexNode.h"
#include "iconmodel/HTIconListModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HTFolder;
class HTFolderIcon;
class HTIcon;

// Told which pages a folder gained and lost (the folder icon, the home screen's folder controller).
class HTFolderObserver {
public:
    virtual ~HTFolderObserver() = default;

    virtual void folderDidAddList(const std::shared_ptr<HTFolder>& folder, const std::shared_ptr<HTIconListModel>& list) = 0;
    virtual void folderDidRemoveListsAtIndexes(const std::shared_ptr<HTFolder>& folder,
                                               const std::vector<std::shared_ptr<HTIconListModel>>& lists,
                                               const std::set<std::size_t>& indexes) = 0;
};

using HTIconSet = std::vector<std::shared_ptr<HTIcon>>;

// A folder of the home screen: pages of icons, at most a number of pages of at most a number of
// icons each, with a folder icon standing for it in its parent's page. It places, inserts (with a
// cascade onto the following pages), adds and removes icons by index path, reaching into
// sub-folders; compacts holes and empty pages; sorts by name; and tells its folder icon of the
// icons it gains and loses, folding bursts of changes under named, counted coalescing requests.
// Main thread only.
class HTFolder : public FNObject,
                 public HTIconIndexNode,
                 public HTIconIndexMutableListObserver,
                 public HTIconListModelObserver {
public:
    // Use create: a folder starts with one empty page, which needs the folder shared.
    HTFolder(std::uint32_t maxListCount = 0, std::uint32_t maxIconCountInLists = 0);
    ~HTFolder() override;

    template <typename T = HTFolder, typename... Args> static std::shared_ptr<T> create(Args&&... args)
    {
        auto folder = std::make_shared<T>(std::forward<Args>(args)...);
        folder->addEmptyList();
        return folder;
    }

    // Names and flags. A name keeps at most kDisplayNameMaxLength characters: names come from
    // stored layouts and from the user's typing, and every label and title draws them.
    static constexpr std::size_t kDisplayNameMaxLength = 100;
    // The name cut after that many characters (never inside one); the name itself when shorter.
    static std::string boundedDisplayName(const std::string& name);
    static bool isDisplayNameTooLong(const std::string& name);
    const std::string& displayName() const { return *displayName_; }
    void setDisplayName(const std::shared_ptr<const std::string>& name);
    void setDisplayName(const std::string& name) { setDisplayName(std::make_shared<const std::string>(name)); }
    const std::optional<std::string>& defaultDisplayName() const { return defaultDisplayName_; }
    void setDefaultDisplayName(const std::optional<std::string>& key);
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    bool isCancelable() const { return cancelable_; }
    void setCancelable(bool cancelable) { cancelable_ = cancelable; }
    std::shared_ptr<HTFolderIcon> icon() const { return icon_.lock(); }
    void setIcon(const std::shared_ptr<HTFolderIcon>& icon) { icon_ = icon; }
    std::shared_ptr<HTFolder> parentFolder() const { return parentFolder_.lock(); }
    void setParentFolder(const std::shared_ptr<HTFolder>& folder) { parentFolder_ = folder; }
    void didAddFolder(const std::shared_ptr<HTFolder>& folder);
    void didRemoveFolder(const std::shared_ptr<HTFolder>& folder);
    std::string description() const override;

    // Policies a root folder answers otherwise.
    virtual bool shouldRemoveWhenEmpty() const { return true; }
    virtual bool canRemoveIcons() const { return true; }
    virtual bool canEditDisplayName() const { return true; }
    virtual bool isRootFolder() const { return false; }
    static bool isRootFolderClass() { return false; }

    // Pages.
    std::vector<std::shared_ptr<HTIconListModel>> lists() const;
    std::size_t listCount() const { return lists_->count(); }
    virtual std::uint32_t maxListCount() const { return maxListCount_; }
    std::uint32_t maxIconCountInLists() const { return maxIconCountInLists_; }
    virtual std::shared_ptr<HTIconListModel> listAtIndex(std::size_t index) const;
    virtual std::size_t indexOfList(const std::shared_ptr<HTIconListModel>& list) const;
    // A new page of the folder's page class; the car display's pages refuse folder icons.
    virtual std::shared_ptr<HTIconListModel> makeListModel();
    std::shared_ptr<HTIconListModel> addEmptyList();
    virtual void removeEmptyList(const std::shared_ptr<HTIconListModel>& list);
    void purgeLists();
    void _addList(const std::shared_ptr<HTIconListModel>& list);
    void _removeLists(const std::vector<std::shared_ptr<HTIconListModel>>& lists);
    void _setLists(const std::vector<std::shared_ptr<HTIconListModel>>& lists);
    std::shared_ptr<HTIconListModel> _createNewListWithIcon(const std::shared_ptr<HTIcon>& icon);
    bool isEmpty() const;
    bool isFull() const;
    bool compactLists();
    void compactIconsAndLists();
    void addFolderObserver(const std::shared_ptr<HTFolderObserver>& observer);
    void removeFolderObserver(const HTFolderObserver* observer);

    // Icons by index path: [page, slot], and further positions inside the folder at that slot.
    std::shared_ptr<HTIcon> placeIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, FNIndexPathRef& path);
    std::shared_ptr<HTIcon> insertIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, FNIndexPathRef& path);
    void removeIconAtIndexPath(const FNIndexPathRef& path);
    // The path the icon was added at, or nothing when the folder is full.
    FNIndexPathRef addIcon(const std::shared_ptr<HTIcon>& icon);
    bool canAddIcon() const { return indexPathForFirstFreeSlotAvoidingFirstList(false) != nullptr; }
    FNIndexPathRef indexPathForFirstFreeSlotAvoidingFirstList(bool avoidFirstList) const;
    std::shared_ptr<HTIcon> performCascadingIconInsertionIndexPath(const std::shared_ptr<HTIcon>& icon,
                                                                    const FNIndexPathRef& path);
    std::shared_ptr<HTIcon> performCascadingIconInsertionListIndexIconIndex(const std::shared_ptr<HTIcon>& icon,
                                                                            std::size_t listIndex, std::size_t iconIndex);
    virtual void sort();
    virtual HTIconSet iconsMatching(const std::function<bool(const HTIcon&)>& matches) const;
    template <typename T> HTIconSet iconsOfClass() const
    {
        return iconsMatching([](const HTIcon& icon) { return HTIconObject(icon).template isKindOf<T>(); });
    }
    HTIconSet allIcons() const;
    HTIconSet leafIcons() const;
    HTIconSet folderIcons() const;
    HTIconSet visibleIcons() const { return allIcons(); }
    HTIconSet orderedIcons() const;
    virtual void enumerateAllIconsUsingBlock(
        const std::function<void(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path, bool& stop)>& block) const;

    // Look-up.
    virtual std::shared_ptr<HTIconListModel> listContainingIcon(const std::shared_ptr<HTIcon>& icon) const;
    virtual std::shared_ptr<HTIconListModel> listContainingLeafIconWithIdentifier(const std::string& identifier) const;
    FNIndexPathRef indexPathForNodeIdentifier(const HTIconNodeIdentifier& identifier) const;
    FNIndexPathRef indexPathForIcon(const std::shared_ptr<HTIcon>& icon) const;
    FNIndexPathRef indexPathForIconWithIdentifier(const std::string& identifier) const;
    FNIndexPathRef indexPathForIconIncludingPlaceholders(const std::shared_ptr<HTIcon>& icon, bool includingPlaceholders) const;
    std::shared_ptr<HTIcon> iconAtIndexPath(const FNIndexPathRef& path) const;
    std::shared_ptr<HTFolder> folderContainingIndexPathRelativeIndexPath(const FNIndexPathRef& path,
                                                                        FNIndexPathRef* relativePath);

    // Coalescing of content changes under named, counted requests.
    void startCoalescingContentChangesWithRequestID(const std::string& requestID);
    void stopCoalescingContentChangesForRequestID(const std::string& requestID) { stopCoalescingContentChangesForRequestIDForceReload(requestID, false); }
    void stopCoalescingContentChangesForRequestIDForceReload(const std::string& requestID, bool forceReload);
    bool _isCoalescingContentChanges() const { return !coalesceChangesRequests_.empty(); }
    bool isCoalescingContentChanges() const { return _isCoalescingContentChanges(); }

    virtual bool isIconStateDirty() const;
    virtual void markIconStateClean();

    // HTIconIndexNode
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

    // HTIconIndexMutableListObserver
    void listDidAddContainedNodeIdentifiers(HTIconIndexMutableList* list, const HTIconNodeIdentifierSet& identifiers) override;
    void listDidRemoveContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                               const HTIconNodeIdentifierSet& identifiers) override;

    // HTIconListModelObserver
    void iconListDidAddIcon(const std::shared_ptr<HTIconListModel>& list, const std::shared_ptr<HTIcon>& icon) override;
    void iconListDidReplaceIconWithIcon(const std::shared_ptr<HTIconListModel>& list, const std::shared_ptr<HTIcon>& oldIcon,
                                        const std::shared_ptr<HTIcon>& newIcon) override;
    void iconListDidRemoveIcon(const std::shared_ptr<HTIconListModel>& list, const std::shared_ptr<HTIcon>& icon) override;

protected:
    std::shared_ptr<HTFolder> sharedFolder() const;
    virtual std::vector<std::shared_ptr<HTIconListModel>> _listsForCompaction() const { return lists(); }
    const std::shared_ptr<HTIconIndexMutableList>& listsStorage() const { return lists_; }
    // Tells the node observers, over a snapshot, of a change below.
    void notifyNodeObservers(bool added, const HTIconNodeIdentifierSet& identifiers);
    bool hasNodeObservers() const { return !nodeObservers_.isEmpty(); }
    // Observes the page and becomes the parent of the folders of its folder icons.
    void adoptList(const std::shared_ptr<HTIconListModel>& list);
    void releaseList(const std::shared_ptr<HTIconListModel>& list);
    // The description of the pages, shared with the root folder's.
    std::string pagesDescriptionWithPrefix(const std::string& prefix) const;

private:
    template <bool Insert>
    std::shared_ptr<HTIcon> putIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, FNIndexPathRef& path);
    void assertNotOwnIcon(const std::shared_ptr<HTIcon>& icon) const;
    void noteAdded(const std::shared_ptr<HTIcon>& icon);
    void noteRemoved(const std::shared_ptr<HTIcon>& icon);

    std::shared_ptr<const std::string> displayName_ = std::make_shared<const std::string>();
    std::optional<std::string> defaultDisplayName_;
    bool displayNameDirty_ = false;
    bool open_ = false;
    std::weak_ptr<HTFolderIcon> icon_;
    bool cancelable_ = false;
    std::optional<HTIconSet> addedIcons_;
    std::optional<HTIconSet> removedIcons_;
    std::map<std::string, int> coalesceChangesRequests_;
    const std::uint32_t maxListCount_;
    const std::uint32_t maxIconCountInLists_;
    FNWeakCollection<HTIconIndexNodeObserver> nodeObservers_;
    FNWeakCollection<HTFolderObserver> folderObservers_;
    const std::shared_ptr<HTIconIndexMutableList> lists_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource("HTFolder", [this](FNHoldReport& report) {
        for (const auto& [requestID, count] : coalesceChangesRequests_)
            for (int taken = 0; taken < count; ++taken)
                report.add("folder content changes coalesced", requestID,
                           displayName_->empty() ? "HTFolder" : "HTFolder " + *displayName_);
    });
    std::weak_ptr<HTFolder> parentFolder_;
};
