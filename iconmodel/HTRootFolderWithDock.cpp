/*
 * Joins the pages, handled by HTRootFolder, and the dock into one container. Lookups and walks ask
 * both parts, and list index 10000 leads to the dock wherever a list index or an index path is
 * taken. Changes reach the node observers by two routes, the page storage through the list
 * callbacks and the dock through the node callbacks, and both pass one filter that asks the other
 * part first. The dock may be null at any time, which leaves the pages alone to answer.
 */
#include "iconmodel/HTRootFolderWithDock.h"

#include "foundation/FNAssert.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"

#include <algorithm>

HTRootFolderWithDock::~HTRootFolderWithDock()
{
    // The dock is shared and can outlive this folder, so the folder takes itself off the dock's
    // observers before it goes away.
    if (dock_) {
        dock_->removeNodeObserver(this);
        dock_->removeListObserver(this);
    }
}

void HTRootFolderWithDock::_setDock(const std::shared_ptr<HTIconListModel>& dock)
{
    if (dock == dock_)
        return;
    // The old dock is let go while dock_ still points to it; only then does the new one take its
    // place. Passing null stops after this step and leaves the folder without a dock.
    if (dock_) {
        releaseList(dock_);
        dock_->removeNodeObserver(this);
    }
    dock_ = dock;
    if (dock_) {
        adoptList(dock_);
        // The observer is handed over as a shared pointer, so the folder must already be owned by
        // one; this cannot run from a constructor.
        dock_->addNodeObserver(std::static_pointer_cast<HTRootFolderWithDock>(sharedFolder()));
    }
}

std::shared_ptr<HTIconListModel> HTRootFolderWithDock::listAtIndex(std::size_t index) const
{
    return index == kHTIconListIndexDock ? dock_ : HTRootFolder::listAtIndex(index);
}

std::size_t HTRootFolderWithDock::indexOfList(const std::shared_ptr<HTIconListModel>& list) const
{
    // Without the null check, a null list would match a missing dock and get index 10000.
    if (list && list == dock_)
        return kHTIconListIndexDock;
    return HTRootFolder::indexOfList(list);
}

std::shared_ptr<HTIconListModel> HTRootFolderWithDock::listContainingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    // The dock is asked first, so it wins when both parts hold the icon.
    if (dock_ && dock_->containsIcon(icon))
        return dock_;
    return HTRootFolder::listContainingIcon(icon);
}

std::shared_ptr<HTIconListModel> HTRootFolderWithDock::listContainingLeafIconWithIdentifier(const std::string& identifier) const
{
    if (dock_ && dock_->containsLeafIconWithIdentifier(identifier))
        return dock_;
    return HTRootFolder::listContainingLeafIconWithIdentifier(identifier);
}

void HTRootFolderWithDock::removeEmptyList(const std::shared_ptr<HTIconListModel>& list)
{
    // The dock stays in place even when its last icon leaves; only pages can be removed.
    if (list && list == dock_)
        return;
    HTRootFolder::removeEmptyList(list);
}

bool HTRootFolderWithDock::isIconStateDirty() const
{
    return HTRootFolder::isIconStateDirty() || (dock_ && dock_->isIconStateDirty());
}

void HTRootFolderWithDock::markIconStateClean()
{
    // Both parts must be cleaned, since either one alone keeps isIconStateDirty true.
    HTRootFolder::markIconStateClean();
    if (dock_)
        dock_->markIconStateClean();
}

HTIconSet HTRootFolderWithDock::iconsMatching(const std::function<bool(const HTIcon&)>& matches) const
{
    HTIconSet icons = HTRootFolder::iconsMatching(matches);
    if (dock_)
        for (const std::shared_ptr<HTIcon>& icon : dock_->iconsMatching(matches))
            if (std::find(icons.begin(), icons.end(), icon) == icons.end())
                icons.push_back(icon);
    return icons;
}

void HTRootFolderWithDock::sort()
{
    HTRootFolder::sort();
    // Each part is sorted on its own, so no icon moves between the pages and the dock.
    if (dock_)
        dock_->sortUsingComparator([](const std::shared_ptr<HTIcon>& a, const std::shared_ptr<HTIcon>& b) {
            // Equal names give false in both directions, as a sort comparator must.
            return a->localizedCompareDisplayNames(*b) == FNComparisonResult::Ascending;
        });
}

void HTRootFolderWithDock::enumerateAllIconsUsingBlock(
    const std::function<void(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path, bool& stop)>& block) const
{
    // The base walk returns nothing, so the block's stop request is remembered here; otherwise a
    // walk stopped in the pages would go on into the dock.
    bool stopped = false;
    HTRootFolder::enumerateAllIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path, bool& stop) {
        block(icon, path, stop);
        stopped = stop;
    });
    if (stopped || !dock_)
        return;
    // The walk runs over its own copy of the list, so a block that changes the dock does not
    // disturb the loop. The indexes are those from before the change.
    const std::vector<std::shared_ptr<HTIcon>> icons = dock_->icons();
    bool stop = false;
    for (std::size_t index = 0; index < icons.size() && !stop; ++index)
        block(icons[index], HTIconIndex::indexPathWithIconIndexListIndex(index, kHTIconListIndexDock), stop);
}

std::vector<std::shared_ptr<HTIcon>> HTRootFolderWithDock::topLevelFolderIcons() const
{
    std::vector<std::shared_ptr<HTIcon>> icons;
    // This call is virtual and so covers the dock too, unlike the base version, which is tied to
    // the walk of HTFolder.
    enumerateAllIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef&, bool&) {
        if (icon && icon->isFolderIcon())
            icons.push_back(icon);
    });
    return icons;
}

bool HTRootFolderWithDock::containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const
{
    return pagesContain(identifier) || (dock_ && dock_->containsNodeIdentifier(identifier));
}

HTIconNodeIdentifierSet HTRootFolderWithDock::containedNodeIdentifiers() const
{
    HTIconNodeIdentifierSet identifiers = HTRootFolder::containedNodeIdentifiers();
    if (dock_)
        for (const HTIconNodeIdentifier& identifier : dock_->containedNodeIdentifiers())
            identifiers.insert(identifier);
    return identifiers;
}

std::optional<HTIconIndexPathSet> HTRootFolderWithDock::indexPathsForContainedNodeIdentifierPrefixPath(
    const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const
{
    if (!prefixPath)
        FNRaiseInternalInconsistency("prefixPath must be specified");
    // Page paths come first, and the dock's are merged in. The dock gets the prefix with 10000
    // added, so a prefix of [3] becomes [3, 10000] and its paths lead back through this folder.
    std::optional<HTIconIndexPathSet> paths = HTRootFolder::indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
    if (dock_ && dock_->containsNodeIdentifier(identifier)) {
        if (std::optional<HTIconIndexPathSet> dockPaths = dock_->indexPathsForContainedNodeIdentifierPrefixPath(
                identifier, prefixPath->indexPathByAddingIndex(kHTIconListIndexDock))) {
            // The pages may have found nothing, in which case there is no set yet to insert into.
            if (!paths)
                paths.emplace();
            paths->insert(dockPaths->begin(), dockPaths->end());
        }
    }
    return paths;
}

HTIconIndexNodes HTRootFolderWithDock::nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path,
                                                                          std::size_t consumedIndexes) const
{
    if (!path)
        FNRaiseInternalInconsistency("path must be specified");
    // The length is checked before the index is read, as a path may end at this folder. For path
    // [10000, 2] with nothing consumed, the dock goes on from position 1, and this folder is then
    // put in front of the nodes it returns.
    if (dock_ && consumedIndexes < path->length() && path->indexAtPosition(consumedIndexes) == kHTIconListIndexDock) {
        HTIconIndexNodes nodes = dock_->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes + 1);
        nodes.insert(nodes.begin(), std::const_pointer_cast<HTFolder>(sharedFolder()));
        return nodes;
    }
    return HTRootFolder::nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
}

void HTRootFolderWithDock::_notifyIndexChangeIdentifiersWithValidationBlock(
    bool added, const HTIconNodeIdentifierSet& identifiers, const std::function<bool(const HTIconNodeIdentifier&)>& keep)
{
    // With nobody listening, the lookups in the other part are spared.
    if (!hasNodeObservers())
        return;
    HTIconNodeIdentifierSet kept;
    for (const HTIconNodeIdentifier& identifier : identifiers)
        if (keep(identifier))
            kept.insert(identifier);
    // Observers do not hear of a change that the filter emptied.
    if (!kept.empty())
        notifyNodeObservers(added, kept);
}

void HTRootFolderWithDock::listDidAddContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                                              const HTIconNodeIdentifierSet& identifiers)
{
    if (list != listsStorage().get())
        return;
    // An identifier the dock already holds is not new to the folder. An icon put in the dock
    // before it leaves its page therefore causes no report at all: the pages hide the addition,
    // then the dock hides the removal.
    _notifyIndexChangeIdentifiersWithValidationBlock(true, identifiers, [&](const HTIconNodeIdentifier& identifier) {
        return !dock_ || !dock_->containsNodeIdentifier(identifier);
    });
}

void HTRootFolderWithDock::listDidRemoveContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                                                 const HTIconNodeIdentifierSet& identifiers)
{
    if (list != listsStorage().get())
        return;
    _notifyIndexChangeIdentifiersWithValidationBlock(false, identifiers, [&](const HTIconNodeIdentifier& identifier) {
        return !dock_ || !dock_->containsNodeIdentifier(identifier);
    });
}

void HTRootFolderWithDock::nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                              const HTIconNodeIdentifierSet& identifiers)
{
    // Only the current dock counts; a report from any other node is ignored.
    if (!dock_ || node.get() != static_cast<const HTIconIndexNode*>(dock_.get()))
        return;
    _notifyIndexChangeIdentifiersWithValidationBlock(true, identifiers, [&](const HTIconNodeIdentifier& identifier) {
        return !pagesContain(identifier);
    });
}

void HTRootFolderWithDock::nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<HTIconIndexNode>& node,
                                                                 const HTIconNodeIdentifierSet& identifiers)
{
    if (!dock_ || node.get() != static_cast<const HTIconIndexNode*>(dock_.get()))
        return;
    // An identifier still on a page has not left the folder, so its loss from the dock is kept
    // quiet.
    _notifyIndexChangeIdentifiersWithValidationBlock(false, identifiers, [&](const HTIconNodeIdentifier& identifier) {
        return !pagesContain(identifier);
    });
}
