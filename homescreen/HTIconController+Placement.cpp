#include "homescreen/HTIconController.h"

#include "homescreen/HTFolderController.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "foundation/FNIndexPath.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <vector>

// An open folder (the root folder always) changes through its live pages, which move their views
// and keep their models; a closed folder changes in its model alone.

void HTIconController::addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(
    const std::shared_ptr<HTIcon>& icon, bool animate, bool scrollToList, bool save)
{
    if (!icon || !model_)
        return;
    if (!model_->isIconVisible(icon) || model_->hasDesiredIconState()) {
        relayout();
        return;
    }
    bool designated = false;
    FNIndexPathRef replace;
    FNIndexPathRef path = model_->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(icon, &designated, &replace);
    if (path) {
        if (!designated) {
            placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, false, animate);
        } else if (!replace) {
            insertIconAtIndexPathMoveNowPop(icon, path, true, animate);
        } else if (replace->isEqual(path.get())) {
            replaceIconAtPathWithIconSaveState(path, icon, false);
        } else {
            std::shared_ptr<HTIcon> old = model_->rootFolder()->iconAtIndexPath(replace);
            // The new icon takes over the old one's wait to be revealed.
            if (old && old == iconToReveal_)
                setIconToRevealRevealingPrevious(std::dynamic_pointer_cast<HTLeafIcon>(icon), false);
            if (old)
                removeIconCompactFolder(old, true);
            insertIconAtIndexPathMoveNowPop(icon, path, true, animate);
        }
        if (scrollToList)
            scrollToIconListAtIndexAnimate(long(path->indexAtPosition(0)), animate);
    }
    if (save)
        model_->saveIconStateIfNeeded();
}

void HTIconController::addNewIconsToDesignatedLocationsSaveIconState(const std::vector<std::shared_ptr<HTIcon>>& icons,
                                                                     bool save)
{
    if (!model_)
        return;
    if (model_->hasDesiredIconState()) {
        relayout();
        return;
    }
    for (const std::shared_ptr<HTIcon>& icon : icons)
        if (icon && icon->isLeafIcon())
            addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, false, false);
    if (save)
        model_->saveIconStateIfNeeded();
}

void HTIconController::setIconToRevealRevealingPrevious(const std::shared_ptr<HTLeafIcon>& icon, bool revealingPrevious)
{
    if (icon == iconToReveal_)
        return;
    std::shared_ptr<HTLeafIcon> previous = iconToReveal_;
    if (revealingPrevious && previous)
        addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(previous, false, false, true);
    iconToReveal_ = icon;
}

void HTIconController::scrollToIconToRevealAnimated(bool animated)
{
    const std::shared_ptr<HTLeafIcon> icon = iconToReveal_;
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    if (!icon || !root)
        return;
    FNIndexPathRef path = root->indexPathForIcon(icon);
    if (!path)
        path = model_->indexPathForNewIconIsDesignatedLocationReplaceExistingIconAtIndexPath(icon, nullptr, nullptr);
    if (!path)
        return;
    iconToReveal_.reset();
    closeFolderAnimated(false);
    iconToReveal_ = icon;
    const std::size_t listIndex = path->indexAtPosition(0);
    if (listIndex == kHTIconListIndexDock || !_iconListIndexIsValid(long(listIndex)) || long(listIndex) == currentIconListIndex()) {
        finishInstallingIconAnimated(animated);
        return;
    }
    // A scroll still moving waits for its end (folderControllerDidEndScrolling) to place the icon;
    // one that ended at once (nothing on screen to animate) places it now.
    if (animated && rootFolderController_ && rootFolderController_->setCurrentPageIndexAnimated(long(listIndex), true) &&
        rootFolderController_->contentView() && rootFolderController_->contentView()->scrollView()->isScrollAnimating())
        return;
    scrollToIconListAtIndexAnimate(long(listIndex), false);
    finishInstallingIconAnimated(false);
}

void HTIconController::finishInstallingIconAnimated(bool animated)
{
    const std::shared_ptr<HTLeafIcon> icon = iconToReveal_;
    if (!icon || !model_)
        return;
    if (!model_->rootFolder()->listContainingLeafIconWithIdentifier(icon->leafIdentifier().value_or("")))
        addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, animated, false, true);
    if (HTWorkspaceIsShowingHomeScreen())
        showInfoAlertIfNeeded(true);
    iconToReveal_.reset();
    model_->saveIconStateIfNeeded();
}

void HTIconController::replaceIconAtPathWithIconSaveState(const FNIndexPathRef& path, const std::shared_ptr<HTIcon>& icon,
                                                          bool save)
{
    if (!path || !icon || !model_)
        return;
    std::shared_ptr<HTIcon> displaced = placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, false, false);
    if (displaced && displaced != icon) {
        placeIconAtIndexPathMoveNowLayoutNowPop(icon, path, true, true, false);
        homescreenIconViewMap()->recycleViewForIcon(displaced);
        homescreenIconViewMap()->purgeIconFromMap(displaced);
    }
    if (save)
        model_->saveIconStateIfNeeded();
}

std::shared_ptr<HTFolder> HTIconController::folderContainingIndexPath(const FNIndexPathRef& path, FNIndexPathRef& relative)
{
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    std::shared_ptr<HTFolder> folder = root && path ? root->folderContainingIndexPathRelativeIndexPath(path, &relative) : nullptr;
    return relative ? folder : nullptr;
}

namespace {

// A closed folder's placement changes its model; a page on screen that holds the icon (the folder's
// own icon among them) shows it at once rather than at the next rebuild of its views.
void showPlacedIconOnItsPage(HTIconController& controller, const std::shared_ptr<HTIcon>& icon)
{
    const std::shared_ptr<HTFolderController> current = controller._currentFolderController();
    std::shared_ptr<HTIconListView> list = current ? current->iconListViewContainingIcon(icon) : nullptr;
    if (const auto root = controller._rootFolderController(); !list && root)
        if (auto dock = root->dockListView(); dock && dock->containsIcon(icon))
            list = dock;
    if (!list || !list->window())
        return;
    if (controller.homescreenIconViewMap()->iconViewForIcon(icon))
        list->layoutIconsNow();
}

// An icon placed inside a folder shows through the folder's icon on its page, which may itself
// have just come back (a folder whose every icon was hidden is off its page until one returns).
void showPlacedIcon(HTIconController& controller, const std::shared_ptr<HTIcon>& icon)
{
    showPlacedIconOnItsPage(controller, icon);
    const std::shared_ptr<HTRootFolder> root = controller.rootFolder();
    const FNIndexPathRef path = root ? root->indexPathForIcon(icon) : nullptr;
    if (!path || path->length() <= 2)
        return;
    const FNIndexPathRef onPage = FNIndexPath::indexPathWithIndexes({path->indexAtPosition(0), path->indexAtPosition(1)});
    if (const std::shared_ptr<HTIcon> holder = root->iconAtIndexPath(onPage); holder && holder != icon)
        showPlacedIconOnItsPage(controller, holder);
}

} // namespace

std::shared_ptr<HTIconListView> HTIconController::_liveIconListViewAtIndexInFolderCreateIfNecessary(
    const std::shared_ptr<HTFolder>& folder, std::size_t listIndex, bool create)
{
    const std::shared_ptr<HTFolderController> controller =
        folder && rootFolderController_ ? rootFolderController_->folderControllerForFolder(folder) : nullptr;
    if (!controller)
        return nullptr;
    std::shared_ptr<HTIconListView> list;
    std::shared_ptr<HTIconListModel> shown;
    if (listIndex == kHTIconListIndexDock) {
        list = controller->dockListView();
        if (const auto root = std::dynamic_pointer_cast<HTRootFolder>(folder))
            shown = root->dock();
    } else {
        if (listIndex >= folder->maxListCount() && listIndex >= controller->iconListViewCount())
            return nullptr;
        list = controller->iconListViewAtIndex(long(listIndex));
        while (!list && create && controller->iconListViewCount() <= listIndex && controller->addEmptyListView())
            list = controller->iconListViewAtIndex(long(listIndex));
        shown = listIndex < folder->listCount() ? folder->listAtIndex(listIndex) : nullptr;
    }
    // A page still showing a list of a model laid out again since is no live page of this folder:
    // placing there would change a list the folder no longer has.
    return list && list->model() == shown ? list : nullptr;
}

std::shared_ptr<HTIcon> HTIconController::placeIconAtIndexPathMoveNowLayoutNowPop(const std::shared_ptr<HTIcon>& icon,
                                                                                  const FNIndexPathRef& path, bool moveNow,
                                                                                  bool layoutNow, bool pop)
{
    FNIndexPathRef relative;
    std::shared_ptr<HTFolder> folder = icon ? folderContainingIndexPath(path, relative) : nullptr;
    if (!folder)
        return nullptr;
    if (auto list = _liveIconListViewAtIndexInFolderCreateIfNecessary(folder, HTIconIndexPathListIndex(relative), true)) {
        std::shared_ptr<HTIcon> displaced = list->placeIconAtIndexMoveNowPop(icon, HTIconIndexPathIconIndex(relative), moveNow, pop);
        if (layoutNow)
            list->layoutIconsNow();
        return displaced;
    }
    std::shared_ptr<HTIcon> displaced = folder->placeIconAtIndexPath(icon, relative);
    showPlacedIcon(*this, icon);
    return displaced;
}

std::shared_ptr<HTIcon> HTIconController::insertIconAtIndexPathMoveNowPop(const std::shared_ptr<HTIcon>& icon,
                                                                         const FNIndexPathRef& path, bool moveNow, bool pop)
{
    FNIndexPathRef relative;
    std::shared_ptr<HTFolder> folder = icon ? folderContainingIndexPath(path, relative) : nullptr;
    if (!folder)
        return nullptr;
    if (auto list = _liveIconListViewAtIndexInFolderCreateIfNecessary(folder, HTIconIndexPathListIndex(relative), true))
        return insertIconIntoListViewIconIndexMoveNowPop(icon, list, HTIconIndexPathIconIndex(relative), moveNow, pop);
    std::shared_ptr<HTIcon> overflow = folder->performCascadingIconInsertionIndexPath(icon, relative);
    // An icon with no room anywhere leaves the views.
    if (overflow) {
        homescreenIconViewMap()->recycleViewForIcon(overflow);
        overflow->purgeCachedImages();
    }
    if (overflow != icon)
        showPlacedIcon(*this, icon);
    return overflow;
}

std::shared_ptr<HTIcon> HTIconController::insertIconIntoListViewIconIndexMoveNowPop(const std::shared_ptr<HTIcon>& icon,
                                                                                    const std::shared_ptr<HTIconListView>& list,
                                                                                    std::size_t index, bool moveNow, bool pop)
{
    if (!icon || !list)
        return nullptr;
    // An icon pushed off a page is shown afresh by the page that takes it.
    const auto letGoOfView = [this](const std::shared_ptr<HTIcon>& pushed) {
        if (homescreenIconViewMap_)
            homescreenIconViewMap_->recycleViewForIcon(pushed);
    };
    // The dock takes the icon after its last one at most, and answers what it pushes out.
    if (rootFolderController_ && list == rootFolderController_->dockListView()) {
        const std::size_t count = list->model() ? list->model()->numberOfIcons() : 0;
        std::shared_ptr<HTIcon> pushed = list->insertIconAtIndexMoveNowPop(icon, std::min(index, count), false, pop);
        if (pushed && !pushed->isEmptyPlaceholder())
            letGoOfView(pushed);
        return pushed;
    }
    const std::shared_ptr<HTFolder> folder = list->model() ? list->model()->folder() : nullptr;
    const std::shared_ptr<HTFolderController> controller =
        folder && rootFolderController_ ? rootFolderController_->folderControllerForFolder(folder) : nullptr;
    const std::vector<std::shared_ptr<HTIconListView>> pages =
        controller ? controller->iconListViews() : std::vector<std::shared_ptr<HTIconListView>>{};
    const auto found = std::ranges::find(pages, list);
    if (found == pages.end()) {
        // A page no open folder shows: what it pushes off cascades in the model.
        std::shared_ptr<HTIcon> pushed = list->insertIconAtIndexMoveNowPop(icon, index, moveNow, pop);
        if (!pushed || pushed->isEmptyPlaceholder())
            return nullptr;
        letGoOfView(pushed);
        const std::size_t listIndex = folder ? folder->indexOfList(list->model()) : kHTIconIndexNotFound;
        return listIndex == kHTIconIndexNotFound ? pushed
                                                 : folder->performCascadingIconInsertionListIndexIconIndex(pushed, listIndex + 1, 0);
    }
    std::shared_ptr<HTIcon> carried = icon;
    for (auto page = found; carried && page != pages.end(); ++page) {
        std::shared_ptr<HTIcon> pushed =
            (*page)->insertIconAtIndexMoveNowPop(carried, page == found ? index : 0, moveNow, pop);
        // A hole pushed off the end is no icon to carry.
        if (pushed && pushed->isEmptyPlaceholder())
            pushed = nullptr;
        if (pushed) {
            (*page)->setBouncedIcon(pushed);
            letGoOfView(pushed);
        }
        carried = pushed;
    }
    if (!carried)
        return nullptr;
    if (auto added = controller->addEmptyListView())
        return added->insertIconAtIndexMoveNowPop(carried, 0, moveNow, pop);
    // No page can take it: it leaves the views.
    if (homescreenIconViewMap_)
        homescreenIconViewMap_->purgeIconFromMap(carried);
    carried->purgeCachedImages();
    return carried;
}

void HTIconController::fixupBouncedIconsInFolderStartingWithIndex(const std::shared_ptr<HTFolder>& folder, long startIndex)
{
    const std::shared_ptr<HTFolderController> controller =
        folder && rootFolderController_ ? rootFolderController_->folderControllerForFolder(folder) : nullptr;
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    if (!controller || !root)
        return;
    const FNIndexPathRef folderPath = folder == root ? nullptr : root->indexPathForNodeIdentifier(folder->nodeIdentifier());
    const std::vector<std::shared_ptr<HTIconListView>> pages = controller->iconListViews();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const std::shared_ptr<HTIconListView>& page = pages[index];
        const std::shared_ptr<HTIcon> bounced = page->bouncedIcon();
        page->setBouncedIcon(nullptr);
        if (long(index) < startIndex || !bounced || bounced->isUninstalled() || !page->model())
            continue;
        // A slot free for it: past the page's icons or a hole, never the carried icon's place.
        const std::size_t slot = page->model()->firstFreeSlotIndex();
        const std::shared_ptr<HTIcon> there = slot == kHTIconIndexNotFound ? nullptr : page->model()->iconAtIndex(slot);
        if (slot == kHTIconIndexNotFound || (there && !there->isEmptyPlaceholder()))
            continue;
        std::vector<std::size_t> indexes;
        if (folderPath)
            for (std::size_t position = 0; position < folderPath->length(); ++position)
                indexes.push_back(folderPath->indexAtPosition(position));
        indexes.push_back(index);
        indexes.push_back(slot);
        for (const std::shared_ptr<HTIconListView>& holder : pages)
            if (holder != page && holder->containsIcon(bounced))
                holder->removeIcon(bounced);
        placeIconAtIndexPathMoveNowLayoutNowPop(bounced, FNIndexPath::indexPathWithIndexes(indexes), true, false, false);
        page->compactIcons(true);
    }
}

void HTIconController::removeIconAndCompactFolderFolderRef(const std::shared_ptr<HTIcon>& icon, bool compact,
                                                           std::shared_ptr<HTFolder>* folderRef)
{
    if (!icon)
        return;
    homescreenIconViewMap()->recycleViewForIcon(icon);
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    FNIndexPathRef relative;
    std::shared_ptr<HTFolder> folder = root ? folderContainingIndexPath(root->indexPathForIcon(icon), relative) : nullptr;
    // A page on screen removes the icon itself, so its views never show a slot its model lost.
    const std::shared_ptr<HTIconListView> list =
        folder ? _liveIconListViewAtIndexInFolderCreateIfNecessary(folder, HTIconIndexPathListIndex(relative), false) : nullptr;
    if (list) {
        list->removeIconAtIndex(HTIconIndexPathIconIndex(relative));
        if (compact)
            compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, true, list);
    } else if (folder) {
        folder->removeIconAtIndexPath(relative);
        if (compact)
            folder->compactIconsAndLists();
    }
    if (icon == lastTouchedIcon_)
        setLastTouchedIcon(nullptr);
    if (icon == iconToReveal_)
        setIconToRevealRevealingPrevious(nullptr, false);
    if (folderRef)
        *folderRef = folder;
}

void HTIconController::compactIconsInIconListsInFolderMoveNowLimitToIconList(const std::shared_ptr<HTFolder>& folder, bool moveNow,
                                                                            const std::shared_ptr<HTIconListView>& limit)
{
    if (limit) {
        limit->compactIcons(moveNow);
        return;
    }
    const std::shared_ptr<HTFolderController> controller =
        folder && rootFolderController_ ? rootFolderController_->folderControllerForFolder(folder) : nullptr;
    if (!controller)
        return;
    for (const std::shared_ptr<HTIconListView>& list : controller->iconListViews())
        list->compactIcons(moveNow);
    if (controller == rootFolderController_)
        if (const std::shared_ptr<HTIconListView> dock = rootFolderController_->dockListView())
            dock->compactIcons(moveNow);
}

void HTIconController::compactRootIconLists()
{
    std::shared_ptr<HTRootFolder> root = rootFolder();
    if (!root)
        return;
    compactIconsInIconListsInFolderMoveNowLimitToIconList(root, true, nullptr);
    // The pages closed up their own icons; what is left for the model is its empty lists (and
    // a dock no view shows).
    root->compactIconsAndLists();
    if (const std::shared_ptr<HTIconListModel> dock = root->dock())
        dock->compactIcons();
}

void HTIconController::compactFolders(const std::vector<std::shared_ptr<HTFolder>>& folders)
{
    for (const std::shared_ptr<HTFolder>& folder : folders) {
        if (!folder)
            continue;
        if (model_ && folder == model_->rootFolder())
            compactRootIconLists();
        else if (rootFolderController_ && rootFolderController_->folderControllerForFolder(folder))
            compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, true, nullptr);
        else
            folder->compactIconsAndLists();
    }
}

bool HTIconController::isIconVisiblyRepresented(const std::shared_ptr<HTIcon>& icon)
{
    if (!icon)
        return false;
    auto holds = [&icon](const std::shared_ptr<HTIcon>& candidate) {
        if (candidate == icon)
            return true;
        std::shared_ptr<HTFolder> folder = candidate ? candidate->folder() : nullptr;
        return folder && folder->indexPathForIcon(icon) != nullptr;
    };
    if (holds(grabbedIcon_))
        return true;
    for (const std::shared_ptr<HTIcon>& dropped : droppedIconsAnimatingIntoPlace_)
        if (holds(dropped))
            return true;
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    return root && root->indexPathForIcon(icon) != nullptr;
}
