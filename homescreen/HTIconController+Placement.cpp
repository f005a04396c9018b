#include "homescreen/HTIconController.h"

#include "homescreen/HTFolderController.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "foundation/FNIndexPath.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "workspace/HTWorkspaceHome.h"

// Folders hold no live page views of their own yet, so every change below goes through the
// folder models; the root pages are rebuilt around the next layout.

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
            placeIconAtIndexPath(icon, path);
        } else if (!replace) {
            insertIconAtIndexPath(icon, path);
        } else if (replace->isEqual(path.get())) {
            replaceIconAtPathWithIconSaveState(path, icon, false);
        } else {
            std::shared_ptr<HTIcon> old = model_->rootFolder()->iconAtIndexPath(replace);
            // The new icon takes over the old one's wait to be revealed.
            if (old && old == iconToReveal_)
                setIconToRevealRevealingPrevious(std::dynamic_pointer_cast<HTLeafIcon>(icon), false);
            if (old)
                removeIconCompactFolder(old, true);
            insertIconAtIndexPath(icon, path);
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
    std::shared_ptr<HTIcon> displaced = placeIconAtIndexPath(icon, path);
    if (displaced && displaced != icon)
        homescreenIconViewMap()->recycleViewForIcon(displaced);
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

// Placement changes the folder models; a page on screen shows the icon placed on it at once, as
// it would had it been turned to, rather than at the next rebuild of its views.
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

std::shared_ptr<HTIcon> HTIconController::placeIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path)
{
    FNIndexPathRef relative;
    std::shared_ptr<HTFolder> folder = folderContainingIndexPath(path, relative);
    std::shared_ptr<HTIcon> displaced = folder ? folder->placeIconAtIndexPath(icon, relative) : nullptr;
    if (folder)
        showPlacedIcon(*this, icon);
    return displaced;
}

std::shared_ptr<HTIcon> HTIconController::insertIconAtIndexPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path)
{
    FNIndexPathRef relative;
    std::shared_ptr<HTFolder> folder = folderContainingIndexPath(path, relative);
    if (!folder)
        return nullptr;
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

void HTIconController::removeIconAndCompactFolderFolderRef(const std::shared_ptr<HTIcon>& icon, bool compact,
                                                           std::shared_ptr<HTFolder>* folderRef)
{
    if (!icon)
        return;
    homescreenIconViewMap()->recycleViewForIcon(icon);
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    FNIndexPathRef relative;
    std::shared_ptr<HTFolder> folder = root ? folderContainingIndexPath(root->indexPathForIcon(icon), relative) : nullptr;
    if (folder) {
        folder->removeIconAtIndexPath(relative);
        if (compact)
            compactFolders({folder});
    }
    if (icon == lastTouchedIcon_)
        setLastTouchedIcon(nullptr);
    if (icon == iconToReveal_)
        setIconToRevealRevealingPrevious(nullptr, false);
    if (folderRef)
        *folderRef = folder;
}

void HTIconController::compactRootIconLists()
{
    if (std::shared_ptr<HTRootFolder> root = rootFolder()) {
        root->compactIconsAndLists();
        // The dock is no page of the folder; a hole left in it would be a slot with no view.
        if (const std::shared_ptr<HTIconListModel> dock = root->dock())
            dock->compactIcons();
    }
}

void HTIconController::compactFolders(const std::vector<std::shared_ptr<HTFolder>>& folders)
{
    for (const std::shared_ptr<HTFolder>& folder : folders) {
        if (!folder)
            continue;
        if (model_ && folder == model_->rootFolder())
            compactRootIconLists();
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
