/*
 * Holds pages of icons in an index list and finds icons through nested folders by index paths.
 * Pages enter through _addList and leave through _removeLists, which connect or disconnect the
 * folder as list observer, set the parents of nested folders and tell the folder observers. Icon
 * changes on a page come back through the iconList callbacks, which keep parents current and
 * report to the folder's own icon, at once or gathered while a coalescing request is open. Changes
 * of contained node identifiers travel separately, from the index list to the node observers.
 */
#include "iconmodel/HTFolder.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTPlaceholderIcon.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace {

constexpr const char* kCompactCoalesceID = "HTCompactIconsCoalesceID";

void insertOnce(HTIconSet& icons, const std::shared_ptr<HTIcon>& icon)
{
    if (std::find(icons.begin(), icons.end(), icon) == icons.end())
        icons.push_back(icon);
}

// The answer tells the caller whether a pending entry was cancelled. A set that was not created
// yet counts as not holding the icon.
bool eraseIfPresent(std::optional<HTIconSet>& icons, const std::shared_ptr<HTIcon>& icon)
{
    if (!icons)
        return false;
    auto found = std::find(icons->begin(), icons->end(), icon);
    if (found == icons->end())
        return false;
    icons->erase(found);
    return true;
}

std::shared_ptr<HTIconListModel> listOfNode(const std::shared_ptr<HTIconIndexNode>& node)
{
    return std::dynamic_pointer_cast<HTIconListModel>(node);
}

// The folders of the folder icons in the page's slots.
std::vector<std::shared_ptr<HTFolder>> foldersOnList(const HTIconListModel& list)
{
    std::vector<std::shared_ptr<HTFolder>> folders;
    list.enumerateFolderIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, std::size_t, bool&) {
        if (std::shared_ptr<HTFolder> folder = icon->folder())
            folders.push_back(std::move(folder));
    });
    return folders;
}

} // namespace

HTFolder::HTFolder(std::uint32_t maxListCount, std::uint32_t maxIconCountInLists)
    : maxListCount_(maxListCount), maxIconCountInLists_(maxIconCountInLists),
      lists_(std::make_shared<HTIconIndexMutableList>())
{
    lists_->setObserver(this);
}

HTFolder::~HTFolder()
{
    // The index list was given a plain pointer to this folder, and pages are shared and may be
    // held elsewhere for longer. Both are detached here so that neither calls into a destroyed
    // folder.
    lists_->setObserver(nullptr);
    for (const std::shared_ptr<HTIconIndexNode>& node : *lists_)
        if (auto list = listOfNode(node))
            list->removeListObserver(this);
}

// Works only while a shared pointer owns the folder, so neither the constructor nor the destructor
// may use it. That is why the destructor passes the plain pointer, and why a new folder starts
// without pages: making one needs this call.
std::shared_ptr<HTFolder> HTFolder::sharedFolder() const
{
    return std::static_pointer_cast<HTFolder>(std::const_pointer_cast<FNObject>(shared_from_this()));
}

// Counts characters, not bytes: a UTF-8 continuation byte starts none.
static std::size_t HTFolderDisplayNameCutOffset(const std::string& name)
{
    std::size_t characters = 0;
    for (std::size_t offset = 0; offset < name.size(); ++offset) {
        if ((static_cast<unsigned char>(name[offset]) & 0xC0) == 0x80)
            continue;
        // The test comes before the count, so the offset returned is where the first character
        // past the limit starts. A name of exactly kDisplayNameMaxLength characters runs to the
        // end and answers its full size, which isDisplayNameTooLong reads as fitting.
        if (characters == HTFolder::kDisplayNameMaxLength)
            return offset;
        ++characters;
    }
    return name.size();
}

bool HTFolder::isDisplayNameTooLong(const std::string& name) { return HTFolderDisplayNameCutOffset(name) < name.size(); }

std::string HTFolder::boundedDisplayName(const std::string& name) { return name.substr(0, HTFolderDisplayNameCutOffset(name)); }

void HTFolder::setDisplayName(const std::shared_ptr<const std::string>& given)
{
    // Pointers are compared, not texts: an equal name in another string object still marks the
    // folder dirty and updates the label. Null leaves the present name alone.
    if (!given || given == displayName_)
        return;
    const std::shared_ptr<const std::string> name =
        isDisplayNameTooLong(*given) ? std::make_shared<const std::string>(boundedDisplayName(*given)) : given;
    // A name that was set explicitly replaces the default one, so the default's key is dropped
    // with it.
    defaultDisplayName_.reset();
    displayName_ = name;
    displayNameDirty_ = true;
    if (std::shared_ptr<HTFolderIcon> icon = this->icon())
        icon->updateLabel();
}

// Passing no value clears the key, while an overlong key leaves the present one in place. The
// display name and the dirty flag are not touched.
void HTFolder::setDefaultDisplayName(const std::optional<std::string>& key)
{
    // A key is a string-table key: one past the name's bound is no key of ours.
    if (key && isDisplayNameTooLong(*key))
        return;
    if (key != defaultDisplayName_)
        defaultDisplayName_ = key;
}

void HTFolder::didAddFolder(const std::shared_ptr<HTFolder>& folder)
{
    if (folder)
        folder->setParentFolder(sharedFolder());
}

void HTFolder::didRemoveFolder(const std::shared_ptr<HTFolder>& folder)
{
    if (folder)
        folder->setParentFolder(nullptr);
}

std::string HTFolder::description() const
{
    return FNFormat("<%@: %p, %@>", className(), this, *displayName_);
}

std::vector<std::shared_ptr<HTIconListModel>> HTFolder::lists() const
{
    std::vector<std::shared_ptr<HTIconListModel>> lists;
    for (const std::shared_ptr<HTIconIndexNode>& node : *lists_)
        lists.push_back(listOfNode(node));
    return lists;
}

std::shared_ptr<HTIconListModel> HTFolder::listAtIndex(std::size_t index) const
{
    // An index past the end answers null rather than failing. The placing methods rely on this to
    // notice that a path names a page that has yet to be made.
    return index < lists_->count() ? listOfNode(lists_->nodeAtIndex(index)) : nullptr;
}

std::size_t HTFolder::indexOfList(const std::shared_ptr<HTIconListModel>& list) const
{
    return list ? lists_->indexOfNode(list.get()) : kHTIconIndexNotFound;
}

std::shared_ptr<HTIconListModel> HTFolder::makeListModel()
{
    return HTIconListModel::withFolderMaxIconCount(sharedFolder(), maxIconCountInLists_);
}

std::shared_ptr<HTIconListModel> HTFolder::_createNewListWithIcon(const std::shared_ptr<HTIcon>& icon)
{
    std::shared_ptr<HTIconListModel> list = makeListModel();
    // The folder listens before the icon goes in, so that the addition reaches iconListDidAddIcon.
    // The other way round, the folder's icon would not hear of it.
    list->addListObserver(std::static_pointer_cast<HTFolder>(sharedFolder()));
    if (icon)
        list->addIcon(icon);
    return list;
}

void HTFolder::adoptList(const std::shared_ptr<HTIconListModel>& list)
{
    list->addListObserver(sharedFolder());
    // Folders that were on the page before it was observed caused no callback here, so their
    // parent is set by hand. releaseList undoes both steps when the page leaves.
    for (const std::shared_ptr<HTFolder>& folder : foldersOnList(*list))
        didAddFolder(folder);
}

void HTFolder::releaseList(const std::shared_ptr<HTIconListModel>& list)
{
    list->removeListObserver(this);
    for (const std::shared_ptr<HTFolder>& folder : foldersOnList(*list))
        didRemoveFolder(folder);
}

void HTFolder::_addList(const std::shared_ptr<HTIconListModel>& list)
{
    if (!list)
        return;
    lists_->addNode(list);
    adoptList(list);
    // Observers are told last, when the page already has its index and its folders have their
    // parent, so they can query the folder from the callback.
    const std::shared_ptr<HTFolder> self = sharedFolder();
    for (const std::shared_ptr<HTFolderObserver>& observer : folderObservers_.allObjects())
        observer->folderDidAddList(self, list);
}

void HTFolder::_removeLists(const std::vector<std::shared_ptr<HTIconListModel>>& lists)
{
    // Positions are gathered while the index list is still unchanged, and the nodes then go in one
    // step. Removing pages 1 and 3 one by one would shift page 3 to position 2 after the first
    // removal. Null entries, pages of other folders and duplicates are skipped.
    std::set<std::size_t> positions;
    std::vector<std::shared_ptr<HTIconListModel>> removed;
    for (const std::shared_ptr<HTIconListModel>& list : lists) {
        const std::size_t position = list ? lists_->indexOfNode(list.get()) : kHTIconIndexNotFound;
        if (position == kHTIconIndexNotFound || positions.count(position))
            continue;
        positions.insert(position);
        // This vector keeps the order of the argument while the set of positions is ascending, so
        // the two correspond entry by entry only if the caller named the pages in page order.
        removed.push_back(list);
        releaseList(list);
    }
    if (removed.empty())
        return;
    lists_->removeNodesAtIndexes(positions);
    const std::shared_ptr<HTFolder> self = sharedFolder();
    for (const std::shared_ptr<HTFolderObserver>& observer : folderObservers_.allObjects())
        observer->folderDidRemoveListsAtIndexes(self, removed, positions);
}

void HTFolder::_setLists(const std::vector<std::shared_ptr<HTIconListModel>>& lists)
{
    // lists() answers a copy, so the pages can be removed while it is walked. A page found in both
    // the old and the new lists is released and then adopted again. An empty argument leaves the
    // folder with no page at all.
    _removeLists(this->lists());
    for (const std::shared_ptr<HTIconListModel>& list : lists)
        _addList(list);
}

std::shared_ptr<HTIconListModel> HTFolder::addEmptyList()
{
    std::shared_ptr<HTIconListModel> list = _createNewListWithIcon(nullptr);
    _addList(list);
    return list;
}

void HTFolder::removeEmptyList(const std::shared_ptr<HTIconListModel>& list)
{
    _removeLists({list});
}

void HTFolder::purgeLists()
{
    _removeLists(lists());
}

bool HTFolder::isEmpty() const
{
    // Having no pages counts as empty too, since the loop then finds nothing to object to.
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        if (!list->isEmpty())
            return false;
    return true;
}

bool HTFolder::isFull() const
{
    // Room for another page is room for icons: with a limit of 3 and two full pages the folder is
    // not full. Once the limit is reached, a single page with room is enough to answer false.
    if (listCount() < maxListCount())
        return false;
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        if (!list->isFull())
            return false;
    return true;
}

bool HTFolder::compactLists()
{
    const std::size_t before = listCount();
    std::vector<std::shared_ptr<HTIconListModel>> empty;
    // The candidates come from _listsForCompaction, so a page it leaves out stays even when it is
    // empty.
    for (const std::shared_ptr<HTIconListModel>& list : _listsForCompaction())
        if (list->isEmpty())
            empty.push_back(list);
    _removeLists(empty);
    if (listCount() == 0)
        addEmptyList();
    // The answer compares counts, not pages. If the only page was empty, it is removed and a new
    // one added, so the count is 1 before and after and the answer is false although the page
    // object is a different one.
    return listCount() != before;
}

void HTFolder::compactIconsAndLists()
{
    // The request spans both steps, so the folder's icon hears of the compaction at the end, and
    // an icon that is taken out and put back meanwhile cancels out. Icons are compacted first, so
    // that pages are tested for emptiness in their final state.
    startCoalescingContentChangesWithRequestID(kCompactCoalesceID);
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        list->compactIcons();
    compactLists();
    stopCoalescingContentChangesForRequestID(kCompactCoalesceID);
}

void HTFolder::addFolderObserver(const std::shared_ptr<HTFolderObserver>& observer)
{
    folderObservers_.add(observer);
}

void HTFolder::removeFolderObserver(const HTFolderObserver* observer)
{
    folderObservers_.remove(observer);
}

void HTFolder::assertNotOwnIcon(const std::shared_ptr<HTIcon>& icon) const
{
    const std::shared_ptr<HTFolderIcon> own = this->icon();
    if (own && icon && static_cast<const HTIcon*>(own.get()) == icon.get())
        FNRaiseInternalInconsistency("Paradoxes ensue if the folder contains its own icon.");
}

// Shared body of placing and inserting. A path holds a list index and an icon index for each
// folder level; this level uses the first pair and hands the rest to the folder in that slot. With
// path 0, 3, 1, 2 and a folder in slot 3 of page 0, the icon goes to page 1, slot 2 of that
// folder. The path is an in-out argument and is rewritten to describe the result.
template <bool Insert>
std::shared_ptr<HTIcon> HTFolder::putIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, FNIndexPathRef& path)
{
    assertNotOwnIcon(icon);
    std::size_t listIndex = HTIconIndexPathListIndex(path);
    std::size_t iconIndex = HTIconIndexPathIconIndex(path);
    std::shared_ptr<HTIconListModel> list = listAtIndex(listIndex);
    if (!list) {
        // The new page is appended, whatever index was asked for, so the index has to be looked up
        // again. A path naming list 7 in a folder of two pages ends up naming list 2.
        list = addEmptyList();
        listIndex = indexOfList(list);
    }
    const std::shared_ptr<HTIcon> target = list->iconAtIndex(iconIndex);
    FNIndexPathRef rest = path ? HTIconIndexPathRelativePath(path) : HTIconIndex::emptyPath();
    std::shared_ptr<HTIcon> answer;
    if (target && target->isFolderIcon() && rest->length() > 0 && target->folder()) {
        answer = Insert ? target->folder()->insertIconAtIndexPath(icon, rest) : target->folder()->placeIconAtIndexPath(icon, rest);
    } else {
        answer = Insert ? list->insertIconAtIndex(icon, iconIndex) : list->placeIconAtIndex(icon, iconIndex);
    }
    // The path is put together from the indexes as they stand after the call, with this level's
    // pair in front of what the nested folder left in rest.
    path = HTIconIndex::indexPathWithPrefixPath(rest ? rest : HTIconIndex::emptyPath(),
                                                HTIconIndex::indexPathWithIconIndexListIndex(iconIndex, listIndex));
    return answer;
}

std::shared_ptr<HTIcon> HTFolder::placeIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, FNIndexPathRef& path)
{
    return putIconAtIndexPath<false>(icon, path);
}

std::shared_ptr<HTIcon> HTFolder::insertIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, FNIndexPathRef& path)
{
    return putIconAtIndexPath<true>(icon, path);
}

// Finds the folder that directly holds the slot named by the path, together with the last part of
// the path as seen from it. For 0, 3, 1, 2 that is the folder in slot 3 of page 0, with 1, 2 as
// relative path. An empty path sets the relative path to null, but a descent that meets no folder
// leaves it unwritten, so callers should check the returned folder first.
std::shared_ptr<HTFolder> HTFolder::folderContainingIndexPathRelativeIndexPath(const FNIndexPathRef& path,
                                                                              FNIndexPathRef* relativePath)
{
    if (!path || path->length() == 0) {
        if (relativePath)
            *relativePath = nullptr;
        return nullptr;
    }
    if (path->length() > 2) {
        const std::shared_ptr<HTIconListModel> list = listAtIndex(path->indexAtPosition(0));
        const std::shared_ptr<HTIcon> icon = list ? list->iconAtIndex(path->indexAtPosition(1)) : nullptr;
        if (!icon || !icon->isFolderIcon() || !icon->folder())
            return nullptr;
        return icon->folder()->folderContainingIndexPathRelativeIndexPath(HTIconIndexPathRelativePath(path), relativePath);
    }
    if (relativePath)
        *relativePath = path;
    return sharedFolder();
}

void HTFolder::removeIconAtIndexPath(const FNIndexPathRef& path)
{
    FNIndexPathRef relative;
    const std::shared_ptr<HTFolder> folder = folderContainingIndexPathRelativeIndexPath(path, &relative);
    if (!folder || !relative)
        return;
    if (const std::shared_ptr<HTIconListModel> list = folder->listAtIndex(HTIconIndexPathListIndex(relative)))
        list->removeIconAtIndex(HTIconIndexPathIconIndex(relative));
}

FNIndexPathRef HTFolder::indexPathForFirstFreeSlotAvoidingFirstList(bool avoidFirstList) const
{
    // Asked for every icon a boot places, full pages and all: the pages are looked at where they
    // are held, not copied out first.
    const std::size_t count = lists_->count();
    // The folder's list holds nothing but its pages (only addEmptyList adds to it).
    const auto page = [this](std::size_t index) { return static_cast<const HTIconListModel*>(lists_->nodeAtIndex(index).get()); };
    // Pages are searched in order and the first free slot wins, so a hole on an early page is
    // preferred to room on a later one. When the first page is avoided, the search starts at index
    // 1.
    for (std::size_t index = avoidFirstList ? 1 : 0; index < count; ++index) {
        const std::size_t slot = page(index)->firstFreeSlotIndex();
        if (slot != kHTIconIndexNotFound)
            return HTIconIndex::indexPathWithIconIndexListIndex(slot, index);
    }
    // This path names a page that does not exist yet: with two full pages and a limit of 3 it is
    // slot 0 of list 2. The caller has to create that page, as addIcon does when listAtIndex
    // answers null.
    if (count < maxListCount())
        return HTIconIndex::indexPathWithIconIndexListIndex(0, count);
    // The avoided first page is the last resort, used when the other pages are full and no further
    // page is allowed.
    if (avoidFirstList && count > 0)
        return HTIconIndex::indexPathWithIconIndexListIndex(page(0)->firstFreeSlotIndex(), 0);
    return nullptr;
}

FNIndexPathRef HTFolder::addIcon(const std::shared_ptr<HTIcon>& icon)
{
    assertNotOwnIcon(icon);
    FNIndexPathRef path = indexPathForFirstFreeSlotAvoidingFirstList(false);
    if (!path)
        return nullptr;
    std::shared_ptr<HTIconListModel> list = listAtIndex(HTIconIndexPathListIndex(path));
    if (!list)
        list = addEmptyList();
    // The page appends the icon, so its position is the last one and not necessarily the free slot
    // found above. The path is therefore computed from the page after the addition.
    if (list->addIcon(icon))
        return HTIconIndex::indexPathWithIconIndexListIndex(list->numberOfIcons() - 1, indexOfList(list));
    // A page that refuses the icon does not get it through its hole either.
    if (!list->allowsAddingIcon(icon))
        return nullptr;
    // The free slot is a hole of a page at its capacity: the icon goes into the hole, so no path is
    // answered for an icon that no page holds.
    std::size_t slot = HTIconIndexPathIconIndex(path);
    list->placeIconAtIndex(icon, slot);
    if (slot == kHTIconIndexNotFound)
        return nullptr;
    return HTIconIndex::indexPathWithIconIndexListIndex(slot, indexOfList(list));
}

std::shared_ptr<HTIcon> HTFolder::performCascadingIconInsertionIndexPath(const std::shared_ptr<HTIcon>& icon,
                                                                        const FNIndexPathRef& path)
{
    return performCascadingIconInsertionListIndexIconIndex(icon, HTIconIndexPathListIndex(path), HTIconIndexPathIconIndex(path));
}

std::shared_ptr<HTIcon> HTFolder::performCascadingIconInsertionListIndexIconIndex(const std::shared_ptr<HTIcon>& icon,
                                                                                std::size_t listIndex, std::size_t iconIndex)
{
    const std::size_t count = listCount();
    std::size_t position = iconIndex;
    // The index is limited to the last slot of the first page touched. With a capacity of 9, an
    // index of 12 becomes 8, so the insertion stays within the page. A capacity of 0 gives 0
    // instead of wrapping around.
    if (const std::shared_ptr<HTIconListModel> first = listAtIndex(listIndex); first && listIndex < count) {
        const std::size_t capacity = first->maxNumberOfIcons();
        position = std::min(capacity > 0 ? capacity - 1 : 0, iconIndex);
    }
    std::shared_ptr<HTIcon> toPlace = icon;
    std::size_t list = listIndex;
    // The icon a page pushes out becomes the next one to place, at the front of the following
    // page. Inserting into the first of three full pages thus moves one icon from page 0 to page 1
    // and one from page 1 to page 2. The loop ends at the first page that pushes nothing out.
    while (toPlace && list < count) {
        // The page gets a variable of its own for the index, so position stays under the control
        // of this loop.
        std::size_t at = position;
        toPlace = listAtIndex(list)->insertIconAtIndex(toPlace, at);
        position = 0;
        ++list;
    }
    // Reached with an icon when the last page overflowed or when listIndex was past the last page,
    // in which case the loop did not run. Below the page limit the icon opens a new page; at the
    // limit it ends up on no page and its cached images are released.
    if (toPlace) {
        if (count < maxListCount())
            _addList(_createNewListWithIcon(toPlace));
        else
            toPlace->purgeCachedImages();
    }
    // A non-null answer does not by itself mean that the icon was dropped: it is also returned
    // when it has just been put on a new page. Null means that the existing pages took everything.
    return toPlace;
}

void HTFolder::sort()
{
    // The icons are copied out first because purgeLists below removes the pages that hold them.
    // The sort is stable, so icons whose names compare equal keep their relative order.
    HTIconSet icons = orderedIcons();
    std::stable_sort(icons.begin(), icons.end(), [](const std::shared_ptr<HTIcon>& a, const std::shared_ptr<HTIcon>& b) {
        return a->localizedCompareDisplayNames(*b) == FNComparisonResult::Ascending;
    });
    // Releasing the pages also clears the parent of the nested folders. They get it back when
    // addIcon puts their icons on a page and the list callback runs.
    purgeLists();
    for (const std::shared_ptr<HTIcon>& icon : icons) {
        // Holes are not icons to keep: sorting closes them.
        if (icon->isEmptyPlaceholder())
            continue;
        // Sorting only reorders: an icon past the page limit (a limit lowered since) gets a page of
        // its own rather than being dropped.
        if (!addIcon(icon) && !addEmptyList()->addIcon(icon))
            continue;
        if (icon->isFolderIcon())
            if (const std::shared_ptr<HTFolder> folder = icon->folder())
                folder->sort();
    }
    // If there were no icons, or nothing but holes, no page was made above; the folder is still
    // left with one.
    if (listCount() == 0)
        addEmptyList();
}

HTIconSet HTFolder::iconsMatching(const std::function<bool(const HTIcon&)>& matches) const
{
    HTIconSet icons;
    for (const std::shared_ptr<HTIconListModel>& list : lists()) {
        HTIconSet found = list->iconsMatching(matches);
        icons.insert(icons.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    // In order, each once. An icon on two pages is rare: one sorted pass over the addresses tells
    // whether there is one, and only then is each icon looked up among those kept before it.
    std::vector<const HTIcon*> addresses;
    addresses.reserve(icons.size());
    for (const std::shared_ptr<HTIcon>& icon : icons)
        addresses.push_back(icon.get());
    std::sort(addresses.begin(), addresses.end());
    if (std::adjacent_find(addresses.begin(), addresses.end()) == addresses.end())
        return icons;
    std::unordered_set<const HTIcon*> present;
    // The second insertion of an address fails, so the first occurrence stays: A, B, A becomes A,
    // B. The set is captured by reference because the algorithm may copy the predicate, and the
    // copies must share what has been seen.
    std::erase_if(icons, [&present](const std::shared_ptr<HTIcon>& icon) { return !present.insert(icon.get()).second; });
    return icons;
}

HTIconSet HTFolder::allIcons() const
{
    return iconsOfClass<HTIcon>();
}

HTIconSet HTFolder::leafIcons() const
{
    return iconsOfClass<HTLeafIcon>();
}

// The icon's own answer rather than a cast: a failed cast across the icon's bases costs more than
// the rest of the walk, and a layout asks this of every icon.
HTIconSet HTFolder::folderIcons() const
{
    return iconsMatching([](const HTIcon& icon) { return icon.isFolderIcon(); });
}

HTIconSet HTFolder::orderedIcons() const
{
    // Unlike iconsMatching, this keeps an icon that occurs twice, and it can contain empty
    // placeholders, which sort filters out itself.
    HTIconSet icons;
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        for (const std::shared_ptr<HTIcon>& icon : list->icons())
            icons.push_back(icon);
    return icons;
}

void HTFolder::enumerateAllIconsUsingBlock(
    const std::function<void(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path, bool& stop)>& block) const
{
    // The walk runs over copies of the page list and of the current page's icons, so the block may
    // change the folder without upsetting the loops. The paths then describe positions in those
    // copies. Folders are reported as icons and not entered.
    const std::vector<std::shared_ptr<HTIconListModel>> pages = lists();
    bool stop = false;
    for (std::size_t listIndex = 0; listIndex < pages.size() && !stop; ++listIndex) {
        const std::vector<std::shared_ptr<HTIcon>> icons = pages[listIndex]->icons();
        for (std::size_t iconIndex = 0; iconIndex < icons.size() && !stop; ++iconIndex)
            block(icons[iconIndex], HTIconIndex::indexPathWithIconIndexListIndex(iconIndex, listIndex), stop);
    }
}

std::shared_ptr<HTIconListModel> HTFolder::listContainingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    // The pages are walked where they are held: a launch asks this a few times, and copying every
    // page's pointer each time cost more than the search on a folder of many pages.
    for (const std::shared_ptr<HTIconIndexNode>& node : *lists_)
        if (const auto* list = dynamic_cast<const HTIconListModel*>(node.get()); list && list->containsIcon(icon))
            return listOfNode(node);
    return nullptr;
}

std::shared_ptr<HTIconListModel> HTFolder::listContainingLeafIconWithIdentifier(const std::string& identifier) const
{
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        if (list->containsLeafIconWithIdentifier(identifier))
            return list;
    return nullptr;
}

FNIndexPathRef HTFolder::indexPathForNodeIdentifier(const HTIconNodeIdentifier& identifier) const
{
    // The search starts from an empty prefix, so the paths are relative to this folder. Asking for
    // the folder's own identifier answers an empty path, which is not the same as null for not
    // found. With several matches, the first in the set's order is taken.
    const std::optional<HTIconIndexPathSet> paths =
        indexPathsForContainedNodeIdentifierPrefixPath(identifier, HTIconIndex::emptyPath());
    if (!paths || paths->empty())
        return nullptr;
    return *paths->begin();
}

FNIndexPathRef HTFolder::indexPathForIcon(const std::shared_ptr<HTIcon>& icon) const
{
    return icon ? indexPathForNodeIdentifier(icon->nodeIdentifier()) : nullptr;
}

FNIndexPathRef HTFolder::indexPathForIconWithIdentifier(const std::string& identifier) const
{
    return indexPathForNodeIdentifier(HTIconNodeIdentifier(identifier));
}

FNIndexPathRef HTFolder::indexPathForIconIncludingPlaceholders(const std::shared_ptr<HTIcon>& icon,
                                                              bool includingPlaceholders) const
{
    FNIndexPathRef path = indexPathForIcon(icon);
    if (path || !includingPlaceholders || !icon)
        return path;
    const std::shared_ptr<HTPlaceholderIcon>& grabbed = HTPlaceholderIcon::grabbedIconPlaceholder();
    if (grabbed->referencedIcon() == icon)
        if (FNIndexPathRef grabbedPath = indexPathForIcon(grabbed))
            return grabbedPath;
    if (icon->nodeIdentifier().isNone())
        return nullptr;
    return indexPathForNodeIdentifier(HTIconNodeIdentifier(HTPlaceholderIcon::placeholderNodeIdentifierForIcon(icon)));
}

std::shared_ptr<HTIcon> HTFolder::iconAtIndexPath(const FNIndexPathRef& path) const
{
    const std::optional<HTIconIndexNodes> nodes =
        HTIconNodesAlongIndexPath(std::const_pointer_cast<HTFolder>(sharedFolder()), path);
    if (!nodes || nodes->empty())
        return nullptr;
    // The last node is the one the path ends at. The cast answers null when that is not an icon,
    // for instance when the path stops at a page.
    return std::dynamic_pointer_cast<HTIcon>(nodes->back());
}

void HTFolder::startCoalescingContentChangesWithRequestID(const std::string& requestID)
{
    // Requests are counted per identifier, so the same one may be opened repeatedly. Two starts
    // with one identifier need two stops before it is gone from the map.
    ++coalesceChangesRequests_[requestID];
}

void HTFolder::stopCoalescingContentChangesForRequestIDForceReload(const std::string& requestID, bool forceReload)
{
    bool taken = false;
    if (auto found = coalesceChangesRequests_.find(requestID); found != coalesceChangesRequests_.end()) {
        taken = true;
        if (--found->second == 0)
            coalesceChangesRequests_.erase(found);
    }
    // Pending changes go out when this stop ended the last open request. A stop with an unknown
    // identifier ends nothing and so sends nothing. Forcing sends them even while other requests
    // are open.
    if (!forceReload && !(taken && coalesceChangesRequests_.empty()))
        return;
    // With nothing pending the icon is left alone, unless the reload is forced; then it is called
    // with both sets unset.
    if (!forceReload && !addedIcons_ && !removedIcons_)
        return;
    // The sets are taken out before the icon is told, so changes noted during that call start new
    // sets. The resets are needed because an optional that was moved from still counts as holding
    // a value, and later checks would take it for pending changes.
    std::optional<HTIconSet> added = std::move(addedIcons_);
    std::optional<HTIconSet> removed = std::move(removedIcons_);
    addedIcons_.reset();
    removedIcons_.reset();
    if (const std::shared_ptr<HTFolderIcon> icon = this->icon())
        icon->noteContainedIconsAddedRemoved(added, removed);
}

void HTFolder::noteAdded(const std::shared_ptr<HTIcon>& icon)
{
    if (_isCoalescingContentChanges()) {
        // An addition first cancels a pending removal of the same icon. Removing and re-adding an
        // icon within one request leaves it in neither set, so a mere move is not reported.
        if (!eraseIfPresent(removedIcons_, icon)) {
            if (!addedIcons_)
                addedIcons_.emplace();
            insertOnce(*addedIcons_, icon);
        }
        return;
    }
    if (const std::shared_ptr<HTFolderIcon> folderIcon = this->icon())
        folderIcon->noteContainedIconsAddedRemoved(HTIconSet{icon}, std::nullopt);
}

void HTFolder::noteRemoved(const std::shared_ptr<HTIcon>& icon)
{
    if (_isCoalescingContentChanges()) {
        // The mirror of noteAdded: an icon that was added and removed again within one request is
        // not reported at all.
        if (!eraseIfPresent(addedIcons_, icon)) {
            if (!removedIcons_)
                removedIcons_.emplace();
            insertOnce(*removedIcons_, icon);
        }
        return;
    }
    if (const std::shared_ptr<HTFolderIcon> folderIcon = this->icon())
        folderIcon->noteContainedIconsAddedRemoved(std::nullopt, HTIconSet{icon});
}

void HTFolder::iconListDidAddIcon(const std::shared_ptr<HTIconListModel>&, const std::shared_ptr<HTIcon>& icon)
{
    if (!icon)
        return;
    // The parent is set whether or not changes are being coalesced; only the report to the
    // folder's icon can be delayed.
    if (icon->isFolderIcon())
        didAddFolder(icon->folder());
    noteAdded(icon);
}

void HTFolder::iconListDidRemoveIcon(const std::shared_ptr<HTIconListModel>&, const std::shared_ptr<HTIcon>& icon)
{
    if (!icon)
        return;
    if (icon->isFolderIcon())
        didRemoveFolder(icon->folder());
    noteRemoved(icon);
}

void HTFolder::iconListDidReplaceIconWithIcon(const std::shared_ptr<HTIconListModel>&, const std::shared_ptr<HTIcon>& oldIcon,
                                              const std::shared_ptr<HTIcon>& newIcon)
{
    if (!oldIcon || !newIcon)
        return;
    if (newIcon->isFolderIcon())
        didAddFolder(newIcon->folder());
    if (oldIcon->isFolderIcon())
        didRemoveFolder(oldIcon->folder());
    // While coalescing there is no set for replacements, so one is recorded as a removal and an
    // addition, each of which can cancel an earlier opposite change. Otherwise the icon gets a
    // single replacement call.
    if (_isCoalescingContentChanges()) {
        noteRemoved(oldIcon);
        noteAdded(newIcon);
        return;
    }
    if (const std::shared_ptr<HTFolderIcon> folderIcon = this->icon())
        folderIcon->noteContainedIconReplacedIcon(newIcon, oldIcon);
}

bool HTFolder::isIconStateDirty() const
{
    if (displayNameDirty_)
        return true;
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        if (list->isIconStateDirty())
            return true;
    return false;
}

// Clears exactly what isIconStateDirty looks at, the name flag and the state of the pages, so that
// it can answer false afterwards.
void HTFolder::markIconStateClean()
{
    displayNameDirty_ = false;
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        list->markIconStateClean();
}

// A folder with an icon goes by the icon's identity, so that both count as one node in searches
// and sets. Without an icon the folder object itself is used, which means that the identifier
// changes once an icon is attached.
HTIconNodeIdentifier HTFolder::nodeIdentifier() const
{
    if (const std::shared_ptr<HTFolderIcon> icon = this->icon())
        return HTIconNodeIdentifier(std::static_pointer_cast<FNObject>(std::static_pointer_cast<HTIcon>(icon)));
    return HTIconNodeIdentifier(std::const_pointer_cast<FNObject>(shared_from_this()));
}

bool HTFolder::containsNodeIdentifier(const HTIconNodeIdentifier& identifier) const
{
    const HTIconNodeIdentifier own = nodeIdentifier();
    return (!own.isNone() && identifier == own) || lists_->containsNodeIdentifier(identifier);
}

HTIconNodeIdentifierSet HTFolder::containedNodeIdentifiers() const
{
    HTIconNodeIdentifierSet identifiers = lists_->containedNodeIdentifiers();
    if (const HTIconNodeIdentifier own = nodeIdentifier(); !own.isNone())
        identifiers.insert(own);
    return identifiers;
}

std::optional<HTIconIndexPathSet> HTFolder::indexPathsForContainedNodeIdentifierPrefixPath(
    const HTIconNodeIdentifier& identifier, const FNIndexPathRef& prefixPath) const
{
    if (!prefixPath)
        FNRaiseInternalInconsistency("prefixPath must be specified");
    const HTIconNodeIdentifier own = nodeIdentifier();
    // The folder itself uses up no index, so a match on its own identifier is the prefix path as
    // given. The pages are not searched in that case.
    if (!own.isNone() && identifier == own)
        return HTIconIndexPathSet{prefixPath};
    return lists_->indexPathsForContainedNodeIdentifierPrefixPath(identifier, prefixPath);
}

HTIconIndexNodes HTFolder::nodesAlongIndexPathConsumedIndexes(const FNIndexPathRef& path, std::size_t consumedIndexes) const
{
    if (!path)
        FNRaiseInternalInconsistency("path must be specified");
    // The consumed count is passed on unchanged because the step from the folder to its list takes
    // no index. The folder is put in front afterwards, represented by its icon if it has one, in
    // line with nodeIdentifier.
    HTIconIndexNodes nodes = lists_->nodesAlongIndexPathConsumedIndexes(path, consumedIndexes);
    std::shared_ptr<HTIconIndexNode> first;
    if (const std::shared_ptr<HTFolderIcon> icon = this->icon())
        first = std::static_pointer_cast<HTIcon>(icon);
    else
        first = std::const_pointer_cast<HTFolder>(sharedFolder());
    nodes.insert(nodes.begin(), first);
    return nodes;
}

void HTFolder::addNodeObserver(const std::shared_ptr<HTIconIndexNodeObserver>& observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    nodeObservers_.add(observer);
}

void HTFolder::removeNodeObserver(const HTIconIndexNodeObserver* observer)
{
    if (!observer)
        FNRaiseInternalInconsistency("cannot be observed by a nil object");
    nodeObservers_.remove(observer);
}

void HTFolder::notifyNodeObservers(bool added, const HTIconNodeIdentifierSet& identifiers)
{
    // Observers are given this folder as the source, not the internal index list the change came
    // from.
    const std::shared_ptr<HTIconIndexNode> self = sharedFolder();
    for (const std::shared_ptr<HTIconIndexNodeObserver>& observer : nodeObservers_.allObjects()) {
        if (added)
            observer->nodeDidAddContainedNodeIdentifiers(self, identifiers);
        else
            observer->nodeDidRemoveContainedNodeIdentifiers(self, identifiers);
    }
}

void HTFolder::listDidAddContainedNodeIdentifiers(HTIconIndexMutableList* list, const HTIconNodeIdentifierSet& identifiers)
{
    // Reports from any list but the folder's own are ignored, and an empty set is not passed on,
    // so node observers are not called without a change.
    if (list == lists_.get() && !identifiers.empty())
        notifyNodeObservers(true, identifiers);
}

void HTFolder::listDidRemoveContainedNodeIdentifiers(HTIconIndexMutableList* list,
                                                     const HTIconNodeIdentifierSet& identifiers)
{
    if (list == lists_.get() && !identifiers.empty())
        notifyNodeObservers(false, identifiers);
}

std::string HTFolder::pagesDescriptionWithPrefix(const std::string& prefix) const
{
    std::string text = lists_->indexDescriptionWithPrefix(prefix + " ");
    for (const std::shared_ptr<HTIconListModel>& list : lists())
        text += "\n" + list->nodeDescriptionWithPrefix(prefix + "   F ");
    return text;
}

std::string HTFolder::nodeDescriptionWithPrefix(const std::string& prefix) const
{
    std::string text;
    // The heading line is left out when the folder has no identifier; the description then
    // consists of the pages alone.
    if (const HTIconNodeIdentifier own = nodeIdentifier(); !own.isNone())
        text = prefix + HTIconNodeIdentifierDescription(own) + "\n";
    return text + pagesDescriptionWithPrefix(prefix);
}
