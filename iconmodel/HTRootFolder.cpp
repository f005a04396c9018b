/*
 * Supplies what a root folder does beyond an ordinary folder: it refuses a dock, keeps its first
 * page out of compaction, passes delegate changes to its folder icons and places a batch of icons
 * on page one. setDelegate finds its icons through the virtual topLevelFolderIcons, so a subclass
 * with more slots widens the reach. Placement works out a run of slots first and then inserts one
 * icon at a time by cascading insertion.
 */
#include "iconmodel/HTRootFolder.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"

void HTRootFolder::_setDock(const std::shared_ptr<HTIconListModel>& dock)
{
    // Clearing a dock that cannot exist is accepted; only a real list raises.
    if (!dock)
        return;
    FNRaiseInternalInconsistency(FNFormat("you can't set the dock on a rootFolder that doesn't support it : %@ : %@",
                                          description(), dock->description()));
}

std::vector<std::shared_ptr<HTIconListModel>> HTRootFolder::_listsForCompaction() const
{
    std::vector<std::shared_ptr<HTIconListModel>> pages = lists();
    if (!pages.empty())
        pages.erase(pages.begin());
    return pages;
}

std::vector<std::shared_ptr<HTIcon>> HTRootFolder::topLevelFolderIcons() const
{
    std::vector<std::shared_ptr<HTIcon>> icons;
    // The qualified call bypasses any override, so this version walks just what HTFolder
    // enumerates.
    HTFolder::enumerateAllIconsUsingBlock([&](const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef&, bool&) {
        if (icon && icon->isFolderIcon())
            icons.push_back(icon);
    });
    return icons;
}

void HTRootFolder::setDelegate(const std::shared_ptr<HTRootFolderDelegate>& delegate)
{
    // The folder holds its delegate weakly, so an expired one counts as null here and setting null
    // after that tells nobody.
    const std::shared_ptr<HTRootFolderDelegate> previous = delegate_.lock();
    if (previous == delegate)
        return;
    // Stored before the icons are told, so an icon that asks for the delegate during the call gets
    // the new one.
    delegate_ = delegate;
    for (const std::shared_ptr<HTIcon>& icon : topLevelFolderIcons())
        if (auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(icon))
            folderIcon->rootFolderDelegateDidChange(previous);
}

void HTRootFolder::placeIconsOnFirstPage(const std::vector<std::shared_ptr<HTIcon>>& icons)
{
    if (listCount() == 0)
        addEmptyList();
    const std::shared_ptr<HTIconListModel> first = listAtIndex(0);
    const long long count = static_cast<long long>(icons.size());
    const long long capacity = first->maxNumberOfIcons();
    long long free = first->firstFreeSlotIndex() == kHTIconIndexNotFound ? -1 : (long long)first->firstFreeSlotIndex();
    // With a capacity of 24 and the first free slot at 22, three icons need 25 slots and do not
    // fit; two would.
    if (free < 0 || count + free > capacity) {
        if (listCount() < maxListCount()) {
            // Straight into the page list, behind the first page, without telling folder observers.
            std::shared_ptr<HTIconListModel> page = makeListModel();
            listsStorage()->insertNodeAtIndex(page, 1);
            adoptList(page);
        }
        // The batch takes the last slots of the page, whether or not a page could be added: three
        // icons on a page of 24 go to 21, 22 and 23.
        free = capacity - count;
    }
    for (long long index = 0; index < count; ++index) {
        // A batch larger than the page makes this negative: 26 icons for 24 slots start at -2, so
        // the first two are inserted without a fixed position and the third goes to slot 0.
        const long long position = free + index;
        performCascadingIconInsertionListIndexIconIndex(icons[std::size_t(index)], 0,
                                                        position < 0 ? kHTIconIndexNotFound : std::size_t(position));
    }
}

std::string HTRootFolder::nodeDescriptionWithPrefix(const std::string& prefix) const
{
    // The root folder's own node identifier is none, so the text is made from the object itself.
    std::string text = HTIconNodeIdentifierDescription(HTIconNodeIdentifier(std::const_pointer_cast<FNObject>(shared_from_this())));
    if (supportsDock()) {
        text += "\n" + prefix + "   R Dock:\n";
        text += dock() ? dock()->nodeDescriptionWithPrefix(prefix + "   R ") : std::string();
    }
    text += "\n" + prefix + "   R Pages:\n" + pagesDescriptionWithPrefix(prefix + "   R ");
    return text;
}
