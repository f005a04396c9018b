#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "iconmodel/HTIconIndexMutableList.h"
#include "iconmodel/HTIconIndexNode.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HTFolder;
class HTIcon;
class HTIconListModel;

// The icon as the object it is, for class tests where HTIcon is only declared.
const FNObject& HTIconObject(const HTIcon& icon);

// Told by a page which icons came, were replaced or went (the page's folder).
class HTIconListModelObserver {
public:
    virtual ~HTIconListModelObserver() = default;

    virtual void iconListDidAddIcon(const std::shared_ptr<HTIconListModel>& list, const std::shared_ptr<HTIcon>& icon) = 0;
    virtual void iconListDidReplaceIconWithIcon(const std::shared_ptr<HTIconListModel>& list,
                                                const std::shared_ptr<HTIcon>& oldIcon,
                                                const std::shared_ptr<HTIcon>& newIcon) = 0;
    virtual void iconListDidRemoveIcon(const std::shared_ptr<HTIconListModel>& list, const std::shared_ptr<HTIcon>& icon) = 0;
};

// One page of icons (of a folder, of the root folder, or the dock): an ordered row of slots up to
// a capacity, where a removed icon leaves a hole (the shared empty placeholder) until the page is
// compacted. It places, inserts with shifting and overflow, and removes icons; tells its list
// observers of icon changes and its node observers of identifiers gained and lost; and tracks
// whether the saved layout is out of date. Main thread only.
class HTIconListModel : public FNObject, public HTIconIndexNode, public HTIconIndexMutableListObserver {
public:
    HTIconListModel(const std::shared_ptr<HTFolder>& folder = nullptr, std::uint32_t maxIconCount = 0);
    ~HTIconListModel() override;

    static std::shared_ptr<HTIconListModel> withFolderMaxIconCount(const std::shared_ptr<HTFolder>& folder,
                                                                   std::uint32_t maxIconCount);

    std::shared_ptr<HTFolder> folder() const { return folder_.lock(); }
    std::uint32_t maxNumberOfIcons() const { return maxIconCount_; }
    std::size_t numberOfIcons() const { return icons_->count(); }
    // The slots, holes and placeholders included.
    std::vector<std::shared_ptr<HTIcon>> icons() const;
    // Nothing for a hole or a position at or past the end.
    std::shared_ptr<HTIcon> iconAtIndex(std::size_t index) const;
    // The first slot holding that very object, or the not-found index.
    std::size_t indexForIcon(const std::shared_ptr<HTIcon>& icon) const;
    // The same, sought from `start` on: a walk along the list in its order finds each icon at once.
    std::size_t indexForIconFromIndex(const HTIcon* icon, std::size_t start) const;
    std::size_t indexForLeafIconWithIdentifier(const std::string& leafIdentifier) const;
    bool containsIcon(const std::shared_ptr<HTIcon>& icon) const;
    bool containsLeafIconWithIdentifier(const std::string& leafIdentifier) const;
    void enumerateIconsUsingBlock(
        const std::function<void(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool& stop)>& block) const;
    void enumerateFolderIconsUsingBlock(
        const std::function<void(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool& stop)>& block) const;

    virtual bool allowsAddingIcon(const std::shared_ptr<HTIcon>& icon) const;
    bool addIcon(const std::shared_ptr<HTIcon>& icon) { return addIconAsDirty(icon, true); }
    // Appends a slot; never fills a hole. NO when refused or full.
    bool addIconAsDirty(const std::shared_ptr<HTIcon>& icon, bool dirty);
    // Puts the icon at the position (appended past the end, within capacity); answers the icon it
    // displaced. The position becomes the icon's, or the not-found index when it did not fit.
    std::shared_ptr<HTIcon> placeIconAtIndex(const std::shared_ptr<HTIcon>& icon, std::size_t& index);
    // Inserts, shifting later icons towards the end up to the first hole; answers the icon left
    // over (pushed off a full page, or the icon itself past the capacity).
    std::shared_ptr<HTIcon> insertIconAtIndex(const std::shared_ptr<HTIcon>& icon, std::size_t& index);
    // Leaves a hole; the slot count stays.
    void removeIconAtIndex(std::size_t index);
    void removeIcon(const std::shared_ptr<HTIcon>& icon);
    std::size_t firstFreeSlotIndex() const { return firstFreeSlotIndexForType(0); }
    std::size_t firstFreeSlotIndexForType(int type) const;
    bool isEmpty() const;
    bool isFull() const;
    bool needsCompacting() const;
    // Removes every hole; answers the first hole's position, or the not-found index.
    std::size_t compactIcons();
    std::vector<std::shared_ptr<HTIcon>> iconsMatching(const std::function<bool(const HTIcon&)>& matches) const;
    template <typename T> std::vector<std::shared_ptr<HTIcon>> iconsOfClass() const
    {
        return iconsMatching([](const HTIcon& icon) { return HTIconObject(icon).template isKindOf<T>(); });
    }
    void sortUsingComparator(const std::function<bool(const std::shared_ptr<HTIcon>&, const std::shared_ptr<HTIcon>&)>& less);
    void warmUpIconImagesForLocation(int location);
    bool isIconStateDirty() const;
    void markIconStateClean();

    void addListObserver(const std::shared_ptr<HTIconListModelObserver>& observer);
    void removeListObserver(const HTIconListModelObserver* observer);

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

    std::string description() const override;

private:
    std::shared_ptr<HTIconListModel> sharedList() const;
    void _notifyListObservers(const std::function<void(HTIconListModelObserver&)>& block);
    void markIconStateDirty() { iconStateIsDirty_ = true; }

    const std::shared_ptr<HTIconIndexMutableList> icons_;
    const std::uint32_t maxIconCount_;
    // The first free slot as of the icons' last change: a layout asks every page for it for
    // every icon it places.
    mutable std::optional<std::uint64_t> freeSlotAtMutation_;
    mutable std::size_t freeSlot_ = 0;
    FNWeakCollection<HTIconIndexNodeObserver> nodeObservers_;
    FNWeakCollection<HTIconListModelObserver> listObservers_;
    bool iconStateIsDirty_ = false;
    const std::weak_ptr<HTFolder> folder_;
};
