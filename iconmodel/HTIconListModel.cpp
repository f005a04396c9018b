/*
 * Keeps a page's slots in an index list whose nodes are icons. Placing, adding and removing edit
 * the list first, then tell the list observers, and mark the layout dirty last; inserting is a
 * chain of placings. The list in turn reports identifiers gained and lost to the model, which
 * passes them to its node observers under its own name. Queries read the same slots, where a hole
 * is the shared empty placeholder, and the free-slot answer is cached against the list's mutation
 * count. Calls that notify need the model to be owned by a shared pointer.
 */
#include "iconmodel/HTIconListModel.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTPlaceholderIcon.h"

#include <algorithm>

namespace {

constexpr const char* kInsertCoalesceID = "HTInsertIconCoalesceID";

// The list is private to the model and every node placed in it is an icon, so no runtime check is
// needed (each launch reads the page's icons several times).
std::shared_ptr<HTIcon> iconOfNode(const std::shared_ptr<HTIconIndexNode>& node)
{
    return std::static_pointer_cast<HTIcon>(node);
}

} // namespace

const FNObject& HTIconObject(const HTIcon& icon)
{
    return icon;
}

HTIconListModel::HTIconListModel(const std::shared_ptr<HTFolder>& folder, std::uint32_t maxIconCount)
    : icons_(std::make_shared<HTIconIndexMutableList>()), maxIconCount_(maxIconCount), folder_(folder)
{
    // The list gets a plain pointer, since shared_from_this() cannot be used before construction
    // ends.
    icons_->setObserver(this);
}

HTIconListModel::~HTIconListModel()
{
    // The list is shared and could outlive the model; without this it would call a destroyed
    // observer.
    icons_->setObserver(nullptr);
}

std::shared_ptr<HTIconListModel> HTIconListModel::withFolderMaxIconCount(const std::shared_ptr<HTFolder>& folder,
                                                                         std::uint32_t maxIconCount)
{
    return std::make_shared<HTIconListModel>(folder, maxIconCount);
}

std::shared_ptr<HTIconListModel> HTIconListModel::sharedList() const
{
    // Works only on a model held by a shared pointer, as withFolderMaxIconCount() makes it. The
    // const cast lets const methods hand out the page in the form that paths and observers take.
    return std::static_pointer_cast<HTIconListModel>(std::const_pointer_cast<FNObject>(shared_from_this()));
}

std::vector<std::shared_ptr<HTIcon>> HTIconListModel::icons() const
{
    std::vector<std::shared_ptr<HTIcon>> icons;
    icons.reserve(icons_->count());
    for (const std::shared_ptr<HTIconIndexNode>& node : *icons_)
        icons.push_back(iconOfNode(node));
    return icons;
}

std::shared_ptr<HTIcon> HTIconListModel::iconAtIndex(std::size_t index) const
{
    if (index >= icons_->count())
        return nullptr;
    std::shared_ptr<HTIcon> icon = iconOfNode(icons_->nodeAtIndex(index));
    // A hole reads as null here, which placeIconAtIndex() relies on to tell filling a hole from
    // displacing an icon.
    return icon && icon->isEmptyPlaceholder() ? nullptr : icon;
}

std::size_t HTIconListModel::indexForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return indexForIconFromIndex(icon.get(), 0);
}

// Compares addresses, after converting the icon to its node base so that both pointers refer to
// the same subobject. The result counts from the start of the list: with A, B, C and start 1, C is
// found at 2 and A is not found.
std::size_t HTIconListModel::indexForIconFromIndex(const HTIcon* icon, std::size_t start) const
{
    const HTIconIndexNode* sought = icon;
    for (auto node = icons_->begin() + std::ptrdiff_t(std::min(start, icons_->count())); node != icons_->end(); ++node)
        if (node->get() == sought)
            return std::size_t(node - icons_->begin());
    return kHTIconIndexNotFound;
}

std::size_t HTIconListModel::indexForLeafIconWithIdentifier(const std::string& leafIdentifier) const
{
    for (std::size_t index = 0; index < icons_->count(); ++index) {
        std::shared_ptr<HTIcon> icon = iconOfNode(icons_->nodeAtIndex(index));
        // An icon without a leaf identifier does not match, because an empty optional is unequal
        // to every string, the empty one included.
        if (icon && icon->isLeafIcon() && icon->leafIdentifier() == leafIdentifier)
            return index;
    }
    return kHTIconIndexNotFound;
}

bool HTIconListModel::containsIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return indexForIcon(icon) != kHTIconIndexNotFound;
}

bool HTIconListModel::containsLeafIconWithIdentifier(const std::string& leafIdentifier) const
{
    return indexForLeafIconWithIdentifier(leafIdentifier) != kHTIconIndexNotFound;
}

void HTIconListModel::enumerateIconsUsingBlock(
    const std::function<void(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool& stop)>& block) const
{
    icons_->enumerateNodesUsingBlock([&](const std::shared_ptr<HTIconIndexNode>& node, std::size_t index, bool& stop) {
        block(iconOfNode(node), index, stop);
    });
}

void HTIconListModel::enumerateFolderIconsUsingBlock(
    const std::function<void(const std::shared_ptr<HTIcon>& icon, std::size_t index, bool& stop)>& block) const
{
    enumerateIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, std::size_t index, bool& stop) {
        if (icon && icon->isFolderIcon())
            block(icon, index, stop);
    });
}

// Accepts everything here; a subclass can override it to refuse icons, and addIconAsDirty() then
// logs and returns false. placeIconAtIndex() does not ask it.
bool HTIconListModel::allowsAddingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    (void)icon;
    return true;
}

bool HTIconListModel::addIconAsDirty(const std::shared_ptr<HTIcon>& icon, bool dirty)
{
    FN_PARAMETER_ASSERT(icon != nullptr);
    if (!allowsAddingIcon(icon)) {
        FNLog("%s ERROR: icon of class %@ cannot be added to this model: %@", "-[HTIconListModel addIcon:asDirty:]",
              icon->className(), description());
        return false;
    }
    // Capacity is counted in slots, so with capacity 4 and slots A, hole, B, C the call fails
    // although a hole is free. A capacity of 0, the constructor's default, takes no icon.
    if (icons_->count() >= maxIconCount_)
        return false;
    icons_->addNode(icon);
    const std::shared_ptr<HTIconListModel> self = sharedList();
    _notifyListObservers([&](HTIconListModelObserver& observer) { observer.iconListDidAddIcon(self, icon); });
    if (dirty)
        markIconStateDirty();
    return true;
}

std::shared_ptr<HTIcon> HTIconListModel::placeIconAtIndex(const std::shared_ptr<HTIcon>& icon, std::size_t& index)
{
    FN_PARAMETER_ASSERT(icon != nullptr);
    const std::shared_ptr<HTIcon> previous = iconAtIndex(index);
    const std::shared_ptr<HTIconListModel> self = sharedList();
    // Filling a hole is reported as an addition, displacing another icon as a replacement, and
    // placing an equal icon over the old one is not reported. The slot count stays in all three
    // cases.
    if (index < icons_->count()) {
        icons_->replaceNodeAtIndexWithNode(index, icon);
        if (!previous)
            _notifyListObservers([&](HTIconListModelObserver& observer) { observer.iconListDidAddIcon(self, icon); });
        else if (!previous->isEqual(icon.get()))
            _notifyListObservers(
                [&](HTIconListModelObserver& observer) { observer.iconListDidReplaceIconWithIcon(self, previous, icon); });
    } else if (index < maxIconCount_) {
        // Appending leaves no gap: with 2 slots, capacity 9 and index 5, the icon lands in slot 2
        // and the caller's index becomes 2.
        index = icons_->count();
        icons_->addNode(icon);
        _notifyListObservers([&](HTIconListModelObserver& observer) { observer.iconListDidAddIcon(self, icon); });
    } else {
        index = kHTIconIndexNotFound;
    }
    markIconStateDirty();
    return previous;
}

// Works as a chain: each placing displaces an icon that is carried to the next slot, until a hole
// swallows one. With capacity 4 and slots A, B, hole, C, inserting X at 1 gives A, X, B, C and
// returns null. With A, B, C, D it gives A, X, B, C and returns D.
std::shared_ptr<HTIcon> HTIconListModel::insertIconAtIndex(const std::shared_ptr<HTIcon>& icon, std::size_t& index)
{
    const std::shared_ptr<HTFolder> folder = this->folder();
    // One insertion can change many slots, each with its own notification, so the folder is told
    // to treat them as one content change.
    if (folder)
        folder->startCoalescingContentChangesWithRequestID(kInsertCoalesceID);
    std::shared_ptr<HTIcon> left;
    if (icon) {
        const std::size_t count = icons_->count();
        std::shared_ptr<HTIcon> toPlace = icon;
        std::size_t position = index;
        while (position < count && toPlace) {
            std::size_t placed = position;
            toPlace = placeIconAtIndex(toPlace, placed);
            ++position;
        }
        // Still holding an icon means that no hole was met up to the last slot: it is appended
        // while there is capacity, otherwise handed back.
        if (toPlace) {
            if (position < maxIconCount_) {
                std::size_t placed = position;
                placeIconAtIndex(toPlace, placed);
                // Only when the inserted icon itself was appended can its position differ from the
                // one asked for; an icon carried along must not alter the caller's index.
                if (toPlace == icon)
                    index = placed;
            } else {
                left = toPlace;
            }
        }
    }
    if (folder)
        folder->stopCoalescingContentChangesForRequestID(kInsertCoalesceID);
    markIconStateDirty();
    return left;
}

void HTIconListModel::removeIconAtIndex(std::size_t index)
{
    if (index < icons_->count()) {
        const std::shared_ptr<HTIcon> removed = iconOfNode(icons_->nodeAtIndex(index));
        icons_->replaceNodeAtIndexWithNode(index, HTPlaceholderIcon::emptyPlaceholder());
        const std::shared_ptr<HTIconListModel> self = sharedList();
        _notifyListObservers([&](HTIconListModelObserver& observer) { observer.iconListDidRemoveIcon(self, removed); });
    }
    markIconStateDirty();
}

void HTIconListModel::removeIcon(const std::shared_ptr<HTIcon>& icon)
{
    // For an icon not on the page the not-found index lies past the end, so no slot changes and no
    // observer is told.
    removeIconAtIndex(indexForIcon(icon));
}

std::size_t HTIconListModel::firstFreeSlotIndexForType(int type) const
{
    (void)type;
    // Scans only when the list has changed since the last answer, so the cache holds as long as
    // each change alters mutationCount(). With capacity 4, slots A, hole, B give 1; A, B give 2,
    // the slot to append; A, B, C, D give the not-found index.
    if (freeSlotAtMutation_ == icons_->mutationCount())
        return freeSlot_;
    freeSlotAtMutation_ = icons_->mutationCount();
    // A placeholder past the capacity frees no slot, so the scan stops there.
    const std::size_t scanned = std::min<std::size_t>(icons_->count(), maxIconCount_);
    for (std::size_t index = 0; index < scanned; ++index) {
        const auto* icon = static_cast<const HTIcon*>(icons_->nodeAtIndex(index).get());
        // Asks isPlaceholder(), not isEmptyPlaceholder() as iconAtIndex() does, so a slot can be
        // free for placing and yet not read as a hole.
        if (icon && icon->isPlaceholder())
            return freeSlot_ = index;
    }
    return freeSlot_ = icons_->count() < maxIconCount_ ? icons_->count() : kHTIconIndexNotFound;
}

bool HTIconListModel::isEmpty() const
{
    // A page of holes alone is empty even though its slot count is not 0; a page with no slots is
    // empty too.
    for (const std::shared_ptr<HTIconIndexNode>& node : *icons_)
        if (node.get() != static_cast<const HTIconIndexNode*>(HTPlaceholderIcon::emptyPlaceholder().get()))
            return false;
    return true;
}

bool HTIconListModel::isFull() const
{
    return firstFreeSlotIndex() == kHTIconIndexNotFound;
}

bool HTIconListModel::needsCompacting() const
{
    return icons_->containsNodeIdentifier(HTPlaceholderIcon::emptyPlaceholder()->nodeIdentifier());
}

std::size_t HTIconListModel::compactIcons()
{
    const std::shared_ptr<HTPlaceholderIcon>& hole = HTPlaceholderIcon::emptyPlaceholder();
    const std::size_t first = icons_->indexOfNode(hole.get());
    if (first == kHTIconIndexNotFound)
        return kHTIconIndexNotFound;
    // Each hole is the same shared object, so one removal by node clears them all; observers are
    // told once, with the hole as the removed icon.
    icons_->removeNode(hole.get());
    const std::shared_ptr<HTIconListModel> self = sharedList();
    _notifyListObservers([&](HTIconListModelObserver& observer) { observer.iconListDidRemoveIcon(self, hole); });
    return first;
}

std::vector<std::shared_ptr<HTIcon>> HTIconListModel::iconsMatching(const std::function<bool(const HTIcon&)>& matches) const
{
    std::vector<std::shared_ptr<HTIcon>> found;
    // Keeps the order of first finding and lists an object once, even when it sits in several
    // slots or folders.
    const auto add = [&](const std::shared_ptr<HTIcon>& icon) {
        if (std::find(found.begin(), found.end(), icon) == found.end())
            found.push_back(icon);
    };
    for (const std::shared_ptr<HTIconIndexNode>& node : *icons_) {
        const std::shared_ptr<HTIcon> icon = iconOfNode(node);
        if (!icon)
            continue;
        if (matches(*icon))
            add(icon);
        if (icon->isFolderIcon())
            if (const std::shared_ptr<HTFolder> folder = icon->folder())
                for (const std::shared_ptr<HTIcon>& inner : folder->iconsMatching(matches))
                    add(inner);
    }
    return found;
}

void HTIconListModel::sortUsingComparator(
    const std::function<bool(const std::shared_ptr<HTIcon>&, const std::shared_ptr<HTIcon>&)>& less)
{
    icons_->sortUsingComparator([&](const std::shared_ptr<HTIconIndexNode>& a, const std::shared_ptr<HTIconIndexNode>& b) {
        return less(iconOfNode(a), iconOfNode(b));
    });
}

void HTIconListModel::warmUpIconImagesForLocation(int location)
{
    for (const std::shared_ptr<HTIcon>& icon : icons()) {
        if (!icon)
            continue;
        const int format = icon->iconFormatForLocation(location);
        if (icon->shouldCacheImageForFormat(format))
            icon->getIconImage(format);
    }
}

bool HTIconListModel::isIconStateDirty() const
{
    // The page's own flag answers without a walk. Otherwise the folders on the page are asked,
    // since each keeps its own dirty state, and the first dirty one ends the walk.
    if (iconStateIsDirty_)
        return true;
    bool dirty = false;
    enumerateFolderIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, std::size_t, bool& stop) {
        const std::shared_ptr<HTFolder> folder = icon->folder();
        if (folder && folder->isIconStateDirty()) {
            dirty = true;
            stop = true;
        }
    });
    return dirty;
}

void HTIconListModel::markIconStateClean()
{
    // The folders are cleared too; otherwise isIconStateDirty() would still answer true through
    // them after a save.
    iconStateIsDirty_ = false;
    enumerateFolderIconsUsingBlock([](const std::shared_ptr<HTIcon>& icon, std::size_t, bool&) {
        if (const std::shared_ptr<HTFolder> folder = icon->folder())
            folder->markIconStateClean();
    });
}

void HTIconListModel::addListObserver(const std::shared_ptr<HTIconListModelObserver>& observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    listObservers_.add(observer);
}

void HTIconListModel::removeListObserver(const HTIconListModelObserver* observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    listObservers_.remove(observer);
}

void HTIconListModel::_notifyListObservers(const std::function<void(HTIconListModelObserver&)>& block)
{
    for (const std::shared_ptr<HTIconListModelObserver>& observer : listObservers_.allObjects())
        block(*observer);
}

HTIconNodeIdentifier HTIconListModel::nodeIdentifier() const
{
    return HTIconNodeIdentifier(std::const_pointer_cast<FNObject>(shared_from_this()));
}

bool HTIconListModel::containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const
{
    // The page counts as containing itself, and containedNodeIdentifiers() and the index path
    // search keep to the same rule.
    return identifier == nodeIdentifier() || icons_->containsNodeIdentifier(identifier);
}

HTIconNodeIdentifierSet HTIconListModel::containedNodeIdentifiers() const
{
    HTIconNodeIdentifierSet identifiers = icons_->containedNodeIdentifiers();
    identifiers.insert(nodeIdentifier());
    return identifiers;
}

std::optional<HTIconIndexPathSet> HTIconListModel::indexPathsForContainedNodeIdentifierPrefixPath(
    const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const
{
    if (!prefixPath)
        FNRaiseInternalInconsistency("prefixPath must be specified");
    // The prefix path leads to this page, so the page's own path is the prefix unchanged; anything
    // deeper is looked up by the list.
    if (identifier == nodeIdentifier())
        return HTIconIndexPathSet{prefixPath};
    return icons_->indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
}

HTIconIndexNodes HTIconListModel::nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path,
                                                                     std::size_t consumedIndexes) const
{
    if (!path)
        FNRaiseInternalInconsistency("path must be specified");
    HTIconIndexNodes nodes = icons_->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
    nodes.insert(nodes.begin(), std::static_pointer_cast<HTIconIndexNode>(sharedList()));
    return nodes;
}

void HTIconListModel::addNodeObserver(const std::shared_ptr<HTIconIndexNodeObserver>& observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    nodeObservers_.add(observer);
}

void HTIconListModel::removeNodeObserver(const HTIconIndexNodeObserver* observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    nodeObservers_.remove(observer);
}

void HTIconListModel::listDidAddContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                                         const HTIconNodeIdentifierSet& identifiers)
{
    // Reports from another list or without identifiers are not passed on. Observers get the page
    // as the changed node, not its inner list.
    if (list != icons_.get() || identifiers.empty())
        return;
    const std::shared_ptr<HTIconIndexNode> self = sharedList();
    for (const std::shared_ptr<HTIconIndexNodeObserver>& observer : nodeObservers_.allObjects())
        observer->nodeDidAddContainedNodeIdentifiers(self, identifiers);
}

void HTIconListModel::listDidRemoveContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                                            const HTIconNodeIdentifierSet& identifiers)
{
    if (list != icons_.get() || identifiers.empty())
        return;
    const std::shared_ptr<HTIconIndexNode> self = sharedList();
    for (const std::shared_ptr<HTIconIndexNodeObserver>& observer : nodeObservers_.allObjects())
        observer->nodeDidRemoveContainedNodeIdentifiers(self, identifiers);
}

std::string HTIconListModel::description() const
{
    const std::shared_ptr<HTFolder> folder = this->folder();
    return FNFormat("<%@: %p; %ld icons; folder = %@>", className(), this, icons_->count(), folder);
}

std::string HTIconListModel::nodeDescriptionWithPrefix(const std::string& prefix) const
{
    std::string text = prefix + HTIconNodeIdentifierDescription(nodeIdentifier()) + "\n" +
                       icons_->indexDescriptionWithPrefix(prefix + " ");
    for (const std::shared_ptr<HTIconIndexNode>& node : *icons_)
        text += "\n" + node->nodeDescriptionWithPrefix(prefix + "   L ");
    return text;
}
