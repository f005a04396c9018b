/*
 * Opens and closes folders, creates them from two icons, and places icons dropped while a folder
 * is open or closing. An open or close runs as an event on the shared workspace queue, holding
 * locks until the root folder controller reports the end of the zoom; one finish block then tidies
 * the state and lets held-back work go on. closingFolder_ names the folder on its way out, and its
 * cleanup removes an emptied folder or swaps a cancelable one-icon folder for its icon. Creation
 * puts a folder icon in the recipient's slot and flies pictures of the icons into its mini grid.
 * Dropped icons wait in droppedIconsInToOrOutOfFolder_, beside a count of those in flight, and are
 * placed together when the last has landed and the folder animation is over.
 */
#include "homescreen/HTIconController.h"

#include "compositing/LYLayer.h"
#include "core/HTIconLogger.h"
#include "core/HTNotifications.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNBundle.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderIconView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTRootIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTPlaceholderIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceActivation.h"

#include <vector>

namespace {

// These two names serve both as event names and as reasons for the locks taken inside the events.
constexpr const char* kOpenFolderEventName = "Open Folder";
constexpr const char* kCloseFolderEventName = "Close Folder";
// Held from the start of a folder animation to its end, so no other display change (another
// open or close above all) runs while one folder zooms.
constexpr const char* kFolderOpenCloseLockReason = "FolderOpenClose";
// Suspending and resuming colour sampling must pass the same reason, so both use this constant.
constexpr const char* kFolderAnimationSamplingReason = "folder animation";
// A folder left with one icon dissolves into it; its label comes back at the end.
constexpr double kFolderDissolveDuration = 0.5;
// The label's delay and fade add up to the dissolve: 0.35 + 0.15 = 0.5 s.
constexpr double kFolderDissolveLabelDelay = 0.35;
constexpr double kFolderDissolveLabelDuration = 0.15;

// A holder has to call relinquish() itself when its animation ends. The blocks below capture the
// lock for that purpose and release it on the refused path as well.
std::shared_ptr<SHWorkspaceEventQueueLock> folderQueueLock(const std::string& reason)
{
    return SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason(reason);
}

// The folder's background shrinks away while the icon's cell of the mini grid grows into the icon's
// own picture. The background is a copy: the folder's own stays with its image view, which is
// recycled.
void folderDissolveIntoIconView(const std::shared_ptr<HTFolderIconView>& folderView, const std::shared_ptr<HTIconView>& view,
                                const std::shared_ptr<PWImage>& miniImage)
{
    const std::shared_ptr<HTFolderIconBackgroundView> background = HTFolderIconBackgroundView::withDefaultSize();
    // The copy takes over the folder's place relative to the wallpaper, so it matches the
    // background it stands in for.
    background->setWallpaperRelativeCenter(folderView->wallpaperRelativeImageCenter());
    background->setUserInteractionEnabled(false);
    // The remaining icon sits in the first cell, since the folder was compacted before this. The
    // frame comes from the folder view but is used inside the icon's view, which relies on both
    // laying out their picture in the same way.
    const FNRect slot = folderView->frameForMiniIconAtIndex(0);
    // The picture is taken before the view's own image is made invisible just below; the copy has
    // to show the icon as it normally looks.
    auto snapshot = std::make_shared<PWImageView>(view->iconImageSnapshot());
    auto mini = std::make_shared<PWImageView>(miniImage);
    view->setIconImageAndAccessoryAlpha(0);
    view->setIconLabelAlpha(0);
    // While its real picture is hidden, the view must not become the target of another drag. The
    // completion block lifts this again.
    view->setRefusesRecipientStatus(true);
    std::vector<std::shared_ptr<PWView>> added;
    // Added first so that it lies beneath the two pictures.
    background->setCenter(view->iconImageCenter());
    added.push_back(background);
    snapshot->setFrame(slot);
    snapshot->setAlpha(0);
    mini->setFrame(slot);
    added.push_back(snapshot);
    added.push_back(mini);
    for (const std::shared_ptr<PWView>& part : added)
        view->addSubview(part);
    const FNRect target = view->iconImageFrame();
    // The first block captures by reference and so must run before this function returns. The
    // completion runs half a second later and therefore holds the view and the added parts by
    // value.
    PWView::animateWithDurationAnimationsCompletion(
        kFolderDissolveDuration,
        [&] {
            snapshot->setFrame(target);
            mini->setFrame(target);
            mini->setAlpha(0);
            snapshot->setAlpha(1);
            background->setAlpha(0);
            background->setTransform(FNAffineTransform::scale(0.01, 0.01));
        },
        [view, added](bool) {
            view->setIconImageAndAccessoryAlpha(1);
            view->setRefusesRecipientStatus(false);
            for (const std::shared_ptr<PWView>& part : added)
                part->removeFromSuperview();
        });
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(kFolderDissolveLabelDuration, kFolderDissolveLabelDelay, 0,
                                                                [&] { view->setIconLabelAlpha(1); }, nullptr);
}

} // namespace

// May return a controller that isn't an open folder, the root's for one. Callers check: openFolder
// asks isOpen(), and closing asks hasOpenFolder() first.
std::shared_ptr<HTFolderController> HTIconController::_openFolderController() const
{
    return rootFolderController_ ? rootFolderController_->deepestFolderController() : nullptr;
}

std::shared_ptr<HTFolder> HTIconController::openFolder() const
{
    const std::shared_ptr<HTFolderController> open = _openFolderController();
    return open && open->isOpen() ? open->folder() : nullptr;
}

// Asks for an opening and may return before it has happened: the queue runs the event now or
// later. Code that needs the folder on screen belongs inside the event.
void HTIconController::openFolderAnimated(const std::shared_ptr<HTFolder>& folder, bool animated)
{
    if (!folder)
        return;
    // The pages come back up first, so the folder opens over them where they rest.
    _disableReachabilityImmediately(true);
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(kOpenFolderEventName, [weak, folder, animated] {
            auto controller = weak.lock();
            if (!controller)
                return;
            // Held from here until the completion passed below gives it back, which happens for a
            // refused opening too.
            auto lock = folderQueueLock(kOpenFolderEventName);
            controller->_animateFolderOpenAnimatedWithCompletion(folder, true, animated, [lock] { lock->relinquish(); });
            // An icon pulled out of one folder and held over another is no longer on its way out.
            // Without this reset its drop would aim at the home page and not at the folder now
            // opening. The placeholder follows into the folder only if there is space for it.
            if (controller->grabbedIcon_)
                controller->grabbedIconIsDraggedOutOfFolderView_ = false;
            if (!animated)
                controller->_setHasAnimatingFolder(false);
            // The icon in the finger now hovers over the open folder: its slot moves in there.
            if (!folder->isFull())
                if (auto opened = controller->rootFolderController_ ? controller->rootFolderController_->folderControllerForFolder(folder) : nullptr)
                    controller->_moveGrabbedIconPlaceholderToListView(opened->currentIconListView());
            FNNotificationCenter::defaultCenter()->postNotificationName(HTIconOpenFolderChangedNotification);
        }));
}

void HTIconController::closeFolderAnimated(bool animated) { closeFolderAnimatedWithCompletion(animated, nullptr); }

// The completion is called on every way out, also when the close is ignored or refused or the
// controller has gone. A caller can rely on being called, but not on the folder having closed.
void HTIconController::closeFolderAnimatedWithCompletion(bool animated, std::function<void()> completion)
{
    const std::shared_ptr<HTFolderController> controller = hasOpenFolder() ? _openFolderController() : nullptr;
    // While dropped icons are still waiting to be placed, a close is ignored, since their target
    // pages would go away under them.
    if (!controller || isDroppingIconsInOrOutOfFolder()) {
        HTIconLogger::sharedInstance()->log("IGNORING. Controller = %@; animating dropped icons = %d", controller,
                                            isDroppingIconsInOrOutOfFolder() ? 1 : 0);
        if (completion)
            completion();
        return;
    }
    // One folder animation at a time: a close asked for while a folder still opens or closes is
    // dropped, never run over it.
    if (animatingFolder_ || (animated && HTWorkspaceIsBusy())) {
        if (completion)
            completion();
        return;
    }
    // Set before the event is queued, because the drop code and setIsEditing test closingFolder_
    // to recognise a close in progress.
    closingFolder_ = controller->folder();
    // The placeholder moves from the closing folder to the home page now showing, so that a drop
    // during the close finds its slot there.
    if (closingFolder_->containsNodeIdentifier(HTPlaceholderIcon::grabbedIconPlaceholder()->nodeIdentifier()) && rootFolderController_)
        _moveGrabbedIconPlaceholderToListView(rootFolderController_->currentIconListView());
    _disableReachabilityImmediately(true);
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(kCloseFolderEventName, [weak, animated, completion] {
            auto controller = weak.lock();
            if (!controller) {
                if (completion)
                    completion();
                return;
            }
            auto lock = folderQueueLock(kCloseFolderEventName);
            controller->_animateFolderOpenAnimatedWithCompletion(controller->closingFolder_, false, animated,
                                                                 [lock, animated, completion] {
                                                                     lock->relinquish();
                                                                     // An animated close reports here. An unanimated one
                                                                     // reports further down, after its tidying, so the
                                                                     // completion runs once in either case.
                                                                     if (animated && completion)
                                                                         completion();
                                                                 });
            // Without an animation the tidying is done right here, before the completion. If the
            // finish block has already done the cleanup, closingFolder_ is null and the first call
            // returns at once.
            if (!animated) {
                controller->_cleanupForClosingFolderAnimated(false);
                controller->_compactRootListsAfterFolderCloseWithAnimation(false);
                lock->relinquish();
                if (completion)
                    completion();
            }
        }));
}

// Shared by opening and closing. The folder argument matters only for opening; a close pops
// whatever the root controller has open.
void HTIconController::_animateFolderOpenAnimatedWithCompletion(const std::shared_ptr<HTFolder>& folder, bool open,
                                                               bool animated, std::function<void()> completion)
{
    if (animated)
        _setHasAnimatingFolder(true);
    auto lock = folderQueueLock(kFolderOpenCloseLockReason);
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    // The order counts: the folder state is tidied first, then the lock goes, so the next queued
    // event starts from a finished state. The caller's completion comes last. Both the
    // controller's callback and the refused path below use this block.
    auto finish = [weak, open, lock, completion](bool finished) {
        if (auto controller = weak.lock())
            controller->_folderDidFinishOpenCloseAnimated(open, finished);
        lock->relinquish();
        if (completion)
            completion();
    };
    bool started = false;
    if (rootFolderController_)
        started = open ? rootFolderController_->pushFolderAnimatedCompletion(folder, animated, finish)
                       : rootFolderController_->popFolderAnimatedCompletion(animated, finish);
    // A refused open or close still ends the animation state and gives the queue back.
    if (!started)
        finish(false);
}

// The second argument is whether the zoom ran to its end, so an interrupted animation is followed
// by unanimated tidying.
void HTIconController::_folderDidFinishOpenCloseAnimated(bool open, bool animated)
{
    // Icons that landed during the opening were kept waiting, because
    // _noteDroppedIconLandedAtLocation doesn't place them while a folder animates. If some still
    // fly, the last landing places them all.
    if (open && isDroppingIconsInOrOutOfFolder() && numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ == 0)
        _moveDroppedIconsToLocation(0);
    if (!open) {
        // Comes before any placing on the home pages, because an emptied or dissolved folder frees
        // or changes a slot there.
        _cleanupForClosingFolderAnimated(animated);
        // Icons still flying are placed by the last to land.
        if (!isDroppingIconsInOrOutOfFolder())
            _compactRootListsAfterFolderCloseWithAnimation(animated);
        else if (numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ == 0)
            _moveDroppedIconsToLocation(1);
        // The icon still in the finger is looked at again over the pages now shown.
        if (grabbedIcon_ && lastTouch_)
            noteGrabbedIconLocationChangedWithTouch(lastTouch_);
    }
    // Has to come before the flag is cleared, because the test asks whether a folder is animating.
    if (hasAnimatingFolder() && iconToReveal_)
        finishInstallingIconAnimated(true);
    _setHasAnimatingFolder(false);
    _endFolderOpenCloseTest(open);
}

// closingFolder_ is the guard: it is reset at the end, so a second call for the same close does
// nothing. The local copy keeps the folder alive until then.
void HTIconController::_cleanupForClosingFolderAnimated(bool animated)
{
    const std::shared_ptr<HTFolder> folder = closingFolder_;
    if (!folder)
        return;
    // First, so that the decisions below see the folder without gaps or leftover lists.
    folder->compactIconsAndLists();
    const std::shared_ptr<HTFolderIcon> folderIcon = folder->icon();
    std::shared_ptr<HTIcon> replacement;
    bool emptied = false;
    if (folder->shouldRemoveWhenEmpty()) {
        // No icon left means the folder goes. One icon left in a cancelable folder takes the
        // folder's place. One icon left in a folder that is no longer cancelable keeps its folder,
        // as do two or more.
        const HTIconSet left = folder->allIcons();
        emptied = left.empty();
        if (left.size() == 1 && folder->isCancelable())
            replacement = left.front();
    }
    // Cleared after it has been read. A newly created folder can thus dissolve at this close, but
    // one that survives it stays even with a single icon later on.
    folder->setCancelable(false);
    if (hasAnimatingFolder() && iconToReveal_)
        finishInstallingIconAnimated(true);
    _setHasAnimatingFolder(false);
    // No page shows the folder's icons any more, so their views are released. This precedes the
    // replacement, which asks for a view of the remaining icon at its new place.
    if (homescreenIconViewMap_)
        for (const std::shared_ptr<HTIcon>& icon : folder->allIcons())
            homescreenIconViewMap_->recycleViewForIcon(icon);
    // An emptied folder shrinks away as a deleted application does.
    if (emptied && folderIcon)
        uninstallIconAnimate(folderIcon, animated);
    if (replacement && folderIcon)
        replaceFolderIconByContainedIconAnimated(folderIcon, replacement, animated);
    closingFolder_.reset();
}

void HTIconController::replaceFolderIconByContainedIconAnimated(const std::shared_ptr<HTFolderIcon>& folderIcon,
                                                               const std::shared_ptr<HTIcon>& icon, bool animated)
{
    // A held folder icon is out of its list, with the placeholder in its slot, so it would have no
    // path below. Dropping it first puts it back.
    if (grabbedIcon_ == folderIcon)
        setGrabbedIcon(nullptr);
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    // The path is read while the folder icon is still in the model; it is the slot the remaining
    // icon will take. Without a path nothing has been changed yet and the folder stays.
    const FNIndexPathRef path = root ? root->indexPathForIcon(folderIcon) : nullptr;
    if (!path)
        return;
    // Taken while the icon still lies in the folder: its cell of the mini grid.
    const std::shared_ptr<PWImage> miniImage = animated ? folderIcon->miniGridCellImageForIcon(icon) : nullptr;
    const auto folderView = homescreenIconViewMap_ ? std::dynamic_pointer_cast<HTFolderIconView>(
                                                         homescreenIconViewMap_->mappedIconViewForIcon(folderIcon))
                                                   : nullptr;
    // Taken out of the folder before it is placed outside, so that the icon isn't in the tree
    // twice.
    if (const std::shared_ptr<HTFolder> folder = folderIcon->folder())
        if (const FNIndexPathRef inside = folder->indexPathForIcon(icon))
            folder->removeIconAtIndexPath(inside);
    placeIconAtIndexPath(icon, path);
    // Asks for iconViewForIcon and not for a mapped view, because the cleanup has just recycled
    // the one this icon had in the folder.
    if (animated && folderView && homescreenIconViewMap_)
        if (const std::shared_ptr<HTIconView> view = homescreenIconViewMap_->iconViewForIcon(icon))
            folderDissolveIntoIconView(folderView, view, miniImage);
    // Only now, since the dissolve reads the cell frame and wallpaper position from this view.
    // Purging the map comes last, when nothing needs the folder icon's view.
    if (folderView)
        folderView->removeFromSuperview();
    if (homescreenIconViewMap_)
        homescreenIconViewMap_->purgeIconFromMap(folderIcon);
}

// Closes up the home pages after a folder has gone. Animated, the icons aren't moved at once but
// by the 0.3 s relayout.
void HTIconController::_compactRootListsAfterFolderCloseWithAnimation(bool animated)
{
    compactIconsInIconListsInFolderMoveNowLimitToIconList(rootFolder(), !animated, nullptr);
    if (animated && rootFolderController_)
        rootFolderController_->layoutIconListsDominoForceRelayout(0.3, true, true);
    if (rootFolderController_)
        fixupBouncedIconsInFolderStartingWithIndex(rootFolder(), rootFolderController_->currentPageIndex());
    // While editing goes on, this last compaction waits; setIsEditing does it when editing ends
    // with no folder open.
    if (!editing_)
        compactRootIconLists();
}

void HTIconController::_setHasAnimatingFolder(bool animating)
{
    // Only a real change goes further, so repeated calls from the several finish paths don't
    // trigger the follow-up work again.
    if (animating == animatingFolder_)
        return;
    animatingFolder_ = animating;
    _noteFolderAnimationStateDidChange();
}

void HTIconController::_noteFolderAnimationStateDidChange()
{
    // Zooming and creating count as one long animation. Creation starts the folder's opening
    // before it clears its own flag, so if the opening sets its flag at once, the combined value
    // stays true and there is one begin and one end, not two of each. The stored value also keeps
    // suspend and resume of the wallpaper sampling in pairs.
    if (const bool significant = animatingFolder_ || animatingFolderCreation_; significant != animatingSignificantly_) {
        animatingSignificantly_ = significant;
        auto wallpaper = HTWallpaperController::sharedInstance();
        if (animatingSignificantly_) {
            HTNoteSignificantAnimationWillBegin();
            wallpaper->suspendColorSamplingForReason(kFolderAnimationSamplingReason);
        } else {
            HTNoteSignificantAnimationDidEnd();
            wallpaper->resumeColorSamplingForReason(kFolderAnimationSamplingReason);
        }
    }
    // Relayout and rotation wait until no folder is animating; the call that clears the last flag
    // gets past this point.
    if (hasAnimatingFolder())
        return;
    // Someone asked for a relayout during the animation; it would have moved icons under the zoom,
    // so it is done now.
    if (needsRelayout_) {
        FNLogDebug("HTIconController: requesting delayed relayout because folder finished animating.");
        relayout();
    }
    // A turn held back while the folder moved takes place now.
    FNQueue::main()->async([] {
        // Looked up when the block runs, which is after this call has returned, so the block needs
        // to capture nothing.
        if (auto ui = HTUIController::sharedInstanceIfExists())
            if (auto window = ui->window())
                window->updateInterfaceOrientationFromDeviceOrientation(true);
    });
}

// Takes effect only while the placeholder is in the model, so opening or closing a folder with no
// icon held changes nothing. The free slot is asked for after the removal, because the placeholder
// may already lie on that very page.
void HTIconController::_moveGrabbedIconPlaceholderToListView(const std::shared_ptr<HTIconListView>& list)
{
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    if (!list || !root || !root->containsNodeIdentifier(HTPlaceholderIcon::grabbedIconPlaceholder()->nodeIdentifier()))
        return;
    removeGrabbedIconPlaceholder();
    insertIconIntoListViewIconIndexMoveNow(HTPlaceholderIcon::grabbedIconPlaceholder(), list,
                                           list->firstFreeSlotOrLastSlotIndexForType(1), false);
}

// Folder creation.

namespace {

// Whoever starts coalescing with this ID must also stop it: folder creation does so in its finish
// block, drops into an open folder in _moveDroppedIconsToLocation.
constexpr const char* kFolderCreationCoalesceID = "HTIconIntoFolderCoalesceID";
constexpr double kFolderCreationFlight = 0.5;
constexpr double kFolderCreationStagger = 0.2;
// An icon dropped into the open folder flies to its slot, longer while a folder animates; the
// folder's pages close up after it.
constexpr double kFolderDropSettleDuration = 0.225;
// Replaces the settle duration for icons that fly while a folder zooms, and sets the pace at which
// the home pages make room for them.
constexpr double kFolderDropFlightDuringAnimation = 0.4;
constexpr double kFolderDropCompactDuration = 0.3;

// The localized word comes from the naming table, with "Folder" as the value to fall back on, also
// when there is no main bundle.
std::string folderCreationDefaultName()
{
    const std::shared_ptr<FNBundle> bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable("Folder", "Folder", "FolderNaming") : "Folder";
}

} // namespace

std::string HTIconController::_proposedFolderNameForGrabbedIconRecipientIcon(const std::shared_ptr<HTIcon>& grabbed,
                                                                            const std::shared_ptr<HTIcon>& recipient)
{
    // Each list is read as best title first, and a missing one counts as empty. The search goes by
    // the sum of the two ranks. With {Games, Fun} for the grabbed icon and {Fun, Games} for the
    // recipient, both shared titles have sum 1; the grabbed icon's first, Games, is met first and
    // wins. The check for empty lists also keeps a.size() - 1 from wrapping around.
    const std::vector<std::string> a = grabbed ? grabbed->folderTitleOptions().value_or(std::vector<std::string>{})
                                               : std::vector<std::string>{};
    const std::vector<std::string> b = recipient ? recipient->folderTitleOptions().value_or(std::vector<std::string>{})
                                                 : std::vector<std::string>{};
    // The shared candidate ranked highest by both together wins; a tie goes to the grabbed icon's.
    if (!a.empty() && !b.empty())
        for (std::size_t sum = 0; sum + 2 <= a.size() + b.size(); ++sum)
            for (std::size_t j = 0; j <= std::min(sum, a.size() - 1); ++j)
                for (std::size_t k = 0; k < b.size() && j + k <= sum; ++k)
                    if (a[j] == b[k])
                        return a[j];
    // With no shared title, the grabbed icon's fallback is tried, then the recipient's, then the
    // default name.
    if (auto fallback = grabbed ? grabbed->folderFallbackTitle() : std::nullopt)
        return *fallback;
    if (auto fallback = recipient ? recipient->folderFallbackTitle() : std::nullopt)
        return *fallback;
    return folderCreationDefaultName();
}

// Puts the icon of a new folder into the recipient's slot. The two icons don't go in here; callers
// pass them to addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete. Null is returned before
// anything has been changed, when the recipient has no place in the model.
std::shared_ptr<HTFolder> HTIconController::createNewFolderFromRecipientIconGrabbedIcon(const std::shared_ptr<HTIcon>& recipient,
                                                                                       const std::shared_ptr<HTIcon>& grabbed)
{
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    const FNIndexPathRef path = root && recipient ? root->indexPathForIcon(recipient) : nullptr;
    if (!path)
        return nullptr;
    auto folder = HTFolder::create<HTFolder>(maxListCountForFolders(), maxIconCountForListInFolderClass(false));
    folder->setDisplayName(_proposedFolderNameForGrabbedIconRecipientIcon(grabbed, recipient));
    // Lets the folder dissolve again if it closes with one icon in it, for instance when the drag
    // that made it ends elsewhere.
    folder->setCancelable(true);
    const std::shared_ptr<HTFolderIcon> icon = HTFolderIcon::withFolder(folder);
    // Looked up before the folder icon takes the slot, since the recipient's view is still wanted
    // afterwards.
    const std::shared_ptr<HTIconView> recipientView =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(recipient) : nullptr;
    placeIconAtIndexPath(icon, path);
    // The new folder icon becomes the recipient at once, with no fade, so the glow passes from the
    // old icon to the folder in the same place.
    setRecipientIconDuration(icon, 0);
    // The call above took the overlapping look off the old recipient. It is put back, so that the
    // picture copied for the flight matches what was on screen.
    if (recipientView)
        recipientView->setIsOverlapping(true);
    return folder;
}

void HTIconController::_setAnimatingFolderCreation(bool animating)
{
    if (animating == animatingFolderCreation_)
        return;
    animatingFolderCreation_ = animating;
    _noteFolderAnimationStateDidChange();
}

// Moves icons into a folder. The model changes at once; what flies is only a pair of pictures for
// each icon with a view on screen. The completion runs in every case, immediately if there is no
// folder or no icon, else when the flights end.
void HTIconController::addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete(
    const std::vector<std::shared_ptr<HTIcon>>& icons, const std::shared_ptr<HTFolderIcon>& folderIcon, bool animated,
    bool openFolderOnFinish, std::function<void()> complete)
{
    const std::shared_ptr<HTFolder> folder = folderIcon ? folderIcon->folder() : nullptr;
    if (!folder || icons.empty()) {
        if (complete)
            complete();
        return;
    }
    // The folder's content changes are gathered until the finish block forces one reload, so the
    // mini grid isn't redrawn while the pictures are still on their way.
    folder->startCoalescingContentChangesWithRequestID(kFolderCreationCoalesceID);
    const std::shared_ptr<HTIconView> folderView =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(folderIcon) : nullptr;
    // The flights are subviews of the folder's view, so raising it lets them pass above the
    // neighbouring icons. Its jitter stops because a jiggling target would shake them.
    if (folderView) {
        if (auto superview = folderView->superview())
            superview->bringSubviewToFront(folderView);
        folderView->setAllowsJitter(false);
    }
    // Where the first new icon shows in the mini grid: the folder's first free slot.
    const FNIndexPathRef firstFree = folder->indexPathForFirstFreeSlotAvoidingFirstList(false);
    // Counted before the new icons go in. If the first free slot is 4, two new icons fly to cells
    // 4 and 5.
    const std::size_t firstSlot = firstFree ? HTIconIndexPathIconIndex(firstFree) : 0;
    // Each icon's picture flies from where it is into its cell of the mini grid, turning into the
    // cell's small picture on the way.
    struct Flight {
        std::shared_ptr<PWImageView> snapshot;
        std::shared_ptr<PWImageView> mini;
    };
    std::vector<Flight> flights;
    for (const std::shared_ptr<HTIcon>& icon : icons) {
        const std::shared_ptr<HTIconView> view =
            homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(icon) : nullptr;
        // A flight needs a starting point on screen. An icon without a view in a window is moved
        // in the model only.
        if (animated && view && folderView && view->window()) {
            const FNPoint centre = view->convertPointToView(view->iconImageCenter(), folderView.get());
            Flight flight{std::make_shared<PWImageView>(folderView->iconImageFrame()),
                          std::make_shared<PWImageView>(folderView->iconImageFrame())};
            flight.snapshot->setImage(view->iconImageSnapshot());
            flight.mini->setImage(icon->gridCellImage());
            // Both pictures start at the icon's centre with its present transform, so a lifted
            // icon doesn't change size at the start. The large one goes on top and covers the
            // small one until they cross-fade.
            for (const auto& part : {flight.mini, flight.snapshot}) {
                part->setCenter(centre);
                part->setTransform(view->transform());
            }
            flight.snapshot->setAlpha(folderView->iconImageAlpha());
            flight.mini->setAlpha(0);
            folderView->addSubview(flight.mini);
            folderView->addSubview(flight.snapshot);
            flights.push_back(flight);
        }
        // The pictures were copied first, because this removal may take the icon's view off the
        // screen. The icon leaves its old list before it joins the folder.
        removeIconCompactFolder(icon, false);
        folder->addIcon(icon);
    }
    // The folder stops being the recipient now, and its glow fades for as long as one picture
    // flies.
    setRecipientIconDuration(nullptr, kFolderCreationFlight);
    if (openFolderOnFinish)
        _setAnimatingFolderCreation(true);
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    // Runs from the animation's completion or directly when nothing flies. It holds the folder
    // view and the pictures by value, since they must last beyond this call; the controller is
    // held weakly.
    auto finish = [weak, folderIcon, folderView, flights, openFolderOnFinish, complete] {
        auto controller = weak.lock();
        if (folderView)
            folderView->setAllowsJitter(true);
        for (const Flight& flight : flights) {
            flight.snapshot->removeFromSuperview();
            flight.mini->removeFromSuperview();
        }
        const std::shared_ptr<HTFolder> folder = folderIcon->folder();
        // The reload follows the removal of the pictures in the same block, so the real mini icons
        // take over without a gap.
        if (folder)
            folder->stopCoalescingContentChangesForRequestIDForceReload(kFolderCreationCoalesceID, true);
        if (controller) {
            controller->restoreScrollingAndRotationAfterUngrab();
            if (openFolderOnFinish && folder) {
                // A held folder icon can't go into a folder unless nesting is allowed, so it is
                // put down before the new folder opens around the finger.
                if (controller->grabbedIcon_ && controller->grabbedIcon_->isFolderIcon() && !allowsNestedFolders())
                    controller->setGrabbedIcon(nullptr);
                controller->openFolderAnimated(folder, true);
            } else if (auto view = std::dynamic_pointer_cast<HTFolderIconView>(folderView)) {
                view->scrollToFirstGapAnimated(true);
            }
        }
        if (complete)
            complete();
        // Cleared only after the opening has been requested, so that the two animations can join
        // into one significant animation.
        if (controller)
            controller->_setAnimatingFolderCreation(false);
    };
    const auto miniGrid = std::dynamic_pointer_cast<HTFolderIconView>(folderView);
    // With nothing to fly, the result is the same without animation. The early return also keeps
    // flights.size() - 1 below from wrapping around at zero.
    if (flights.empty() || !miniGrid) {
        finish();
        return;
    }
    // Each flight lasts the same time, each starting a stagger after the one before.
    const double total = kFolderCreationStagger * double(flights.size() - 1) + kFolderCreationFlight;
    // Keyframe times are fractions of the whole. Two flights take 0.2 + 0.5 = 0.7 s; the first
    // runs from 0 to about 0.71, the second from about 0.29 to 1.
    PWView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
        total, 0, 0,
        [&] {
            for (std::size_t i = 0; i < flights.size(); ++i) {
                const Flight& flight = flights[i];
                const FNRect slot = miniGrid->frameForMiniIconAtIndex(firstSlot + i);
                PWView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(
                    kFolderCreationStagger * double(i) / total, kFolderCreationFlight / total, [&] {
                        for (const auto& part : {flight.snapshot, flight.mini}) {
                            part->setFrame(slot);
                            part->setTransform(FNAffineTransform::identity());
                        }
                        // The large picture fades out as the small one fades in, both in the same
                        // frame, so they look like one picture changing.
                        flight.snapshot->setAlpha(0);
                        flight.mini->setAlpha(1);
                    });
            }
        },
        [finish](bool) { finish(); });
}

// Icons dropped into the open folder fly to their slots inside it, clipped by the folder, and are
// placed once every one has landed and no folder animates.

void HTIconController::_dropIconIntoOpenFolderWithInsertionPath(const std::shared_ptr<HTIcon>& icon,
                                                                const FNIndexPathRef& path)
{
    // Sends one dropped icon on its way inside the open folder. The real icon isn't inserted here:
    // a placeholder of its own holds the place until _moveDroppedIconsToLocation(0) swaps the icon
    // in.
    const std::shared_ptr<HTFolder> open = openFolder();
    const std::shared_ptr<HTFolderController> controller = _openFolderController();
    const std::shared_ptr<HTIconView> view =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(icon) : nullptr;
    const std::shared_ptr<PWView> content = contentView();
    const std::shared_ptr<HTIconListView> list = controller ? controller->currentIconListView() : nullptr;
    const std::shared_ptr<PWView> folderView = controller ? controller->contentView() : nullptr;
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    // The conversions below start from the content view, so a view hanging elsewhere, or any
    // missing part, gets the plain settle instead.
    if (!open || !view || !content || !list || !folderView || !root || view->superview() != content) {
        _dropIconWithInsertionPath(icon, path);
        return;
    }
    // The first drop of a batch opens it: the count starts at zero and coalescing starts once.
    // Later drops join the same batch, and placing them ends both.
    if (!droppedIconsInToOrOutOfFolder_) {
        droppedIconsInToOrOutOfFolder_.emplace();
        numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ = 0;
        open->startCoalescingContentChangesWithRequestID(kFolderCreationCoalesceID);
    }
    PWView::animateWithDurationAnimations(kFolderDropSettleDuration, [&] {
        view->setIsGrabbed(false);
        view->setIsOverlapping(false);
    });
    // The folder clips the flight, but not an icon coming from above or below its panel.
    FNRect clip = folderView->convertRectToView(folderView->bounds(), content.get());
    const FNRect clipInWindow = content->convertRectToView(clip, nullptr);
    // Stretches the clip to the edge of the screen on the side the icon comes from. A panel from
    // 100 to 400 in the window becomes 0 to 400 for an icon above it. For one below, on a screen
    // 800 high, 400 is added and the clip reaches 800.
    if (view->frame().minY() < clip.minY()) {
        clip.origin.y -= clipInWindow.minY();
        clip.size.height += clipInWindow.minY();
    } else if (view->frame().maxY() > clip.maxY()) {
        clip.size.height += PWScreen::mainScreen()->bounds().size.height - clipInWindow.maxY();
    }
    auto clipView = std::make_shared<PWView>(clip);
    clipView->setClipsToBounds(true);
    content->addSubview(clipView);
    // The icon flies to its own slot when it was dropped on this page, else after the page's icons
    // and those already flying there.
    std::size_t slot = list->firstFreeSlotIndexForType(1) + droppedIconsInToOrOutOfFolder_->size();
    FNIndexPathRef relative;
    if (path && folderContainingIndexPath(path, relative) == open &&
        long(HTIconIndexPathListIndex(relative)) == controller->currentPageIndex())
        slot = HTIconIndexPathIconIndex(relative);
    // Both points are put into the clip view's coordinates. The present position must be converted
    // before addSubview, while the view still hangs in the content view.
    const FNPoint target = list->convertPointToView(list->originForIconAtIndex(slot), clipView.get());
    const FNPoint position = content->convertPointToView(view->layer()->position(), clipView.get());
    clipView->addSubview(view);
    view->setIconPosition(position);
    // The slot stays taken while the icon flies.
    if (FNIndexPathRef at = path)
        root->insertIconAtIndexPath(HTPlaceholderIcon::placeholderForIcon(icon), at);
    // The list keeps an icon until the whole batch is placed, while the counter covers only those
    // in the air. A landing lowers the counter and leaves the list alone.
    droppedIconsInToOrOutOfFolder_->push_back(icon);
    ++numberOfDroppedIconsAnimatingIntoOrOutOfFolder_;
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    const std::weak_ptr<HTIconView> weakView = view;
    // The flight takes 0.4 s while a folder is zooming and 0.225 s otherwise.
    PWView::animateWithDurationAnimationsCompletion(
        hasAnimatingFolder() ? kFolderDropFlightDuringAnimation : kFolderDropSettleDuration,
        [&] {
            FNRect frame = view->frame();
            frame.origin = target;
            view->setFrame(frame);
        },
        [weak, weakView, clipView, content](bool) {
            // The view is handled only if it still hangs in this clip view; something else may
            // have taken it meanwhile. It returns to the content view at the same spot, so that
            // removing the clip doesn't take the icon away with it.
            if (auto landed = weakView.lock(); landed && landed->superview() == clipView) {
                const FNPoint at = clipView->convertPointToView(landed->layer()->position(), content.get());
                content->addSubview(landed);
                landed->setIconPosition(at);
            }
            clipView->removeFromSuperview();
            if (auto controller = weak.lock())
                controller->_noteDroppedIconLandedAtLocation(0);
        });
}

// An icon let go over the pages while its folder closes flies to its slot there, a placeholder
// keeping the slot, and is placed once the folder has closed and every flying icon has landed.
void HTIconController::_dropIconOutOfClosingFolderWithInsertionPath(const std::shared_ptr<HTIcon>& icon,
                                                                    const FNIndexPathRef& path)
{
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    const std::shared_ptr<HTIconView> view =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(icon) : nullptr;
    const std::shared_ptr<PWView> content = contentView();
    const std::shared_ptr<HTIconListView> list = rootFolderController_ ? rootFolderController_->currentIconListView() : nullptr;
    FNIndexPathRef relative;
    // Only a slot on one of the root's pages qualifies. The relative path is kept for the page and
    // slot used below.
    const bool onPages = path && closingFolder_ && root && folderContainingIndexPath(path, relative) == root &&
                         HTIconIndexPathListIndex(relative) != kHTIconListIndexDock;
    // The dock and anything not in the content view settle straight into place.
    if (!onPages || !view || !content || !list || view->superview() != content) {
        _dropIconWithInsertionPath(icon, path);
        return;
    }
    // No coalescing is started here, unlike for a drop into a folder, because the target is the
    // root's pages.
    if (!droppedIconsInToOrOutOfFolder_) {
        droppedIconsInToOrOutOfFolder_.emplace();
        numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ = 0;
    }
    content->bringSubviewToFront(view);
    const std::size_t droppedPage = HTIconIndexPathListIndex(relative);
    std::size_t page = droppedPage;
    std::size_t slot = HTIconIndexPathIconIndex(relative);
    // The folder closes back into its own slot: the icon takes the one after it.
    const std::shared_ptr<HTFolderIcon> folderIcon = closingFolder_->icon();
    const FNIndexPathRef folderPath = folderIcon ? root->indexPathForIcon(folderIcon) : nullptr;
    // The slot is raised only if it is the folder's own. With 24 icons to a page, a drop on a
    // folder at {1, 5} goes to {1, 6}, and one at {1, 23} reaches 24 and moves to {2, 0}.
    if (folderPath && folderPath->compare(*relative) == FNComparisonResult::Same && ++slot >= HTRootIconListView::maxIcons()) {
        ++page;
        slot = 0;
    }
    // The slot is kept while the icon flies, where the pages have room for it; a placeholder never
    // pushes a real icon out of the last page.
    const bool room = root->listCount() < root->maxListCount() || root->indexPathForFirstFreeSlotAvoidingFirstList(false);
    // Without room no placeholder is set and the icon flies all the same; the placing step then
    // finds no reserved path and uses a free slot of the current page.
    if (page < root->maxListCount() && room) {
        root->performCascadingIconInsertionListIndexIconIndex(HTPlaceholderIcon::placeholderForIcon(icon), page, slot);
        // Takes as long as the flight, so the neighbours have made way when the icon arrives.
        rootFolderController_->layoutIconListsDominoForceRelayout(kFolderDropFlightDuringAnimation, true, true);
    }
    // Measured on the page now showing, also for a slot on the next one, where a screen width is
    // added: with a width of 320, an origin at x 20 becomes 340.
    FNPoint target = list->convertPointToView(list->originForIconAtIndex(slot), content.get());
    // Bound for the next page, it flies off the side.
    if (page > droppedPage)
        target.x += PWScreen::mainScreen()->bounds().size.width;
    droppedIconsInToOrOutOfFolder_->push_back(icon);
    ++numberOfDroppedIconsAnimatingIntoOrOutOfFolder_;
    PWView::animateWithDurationAnimations(kFolderDropSettleDuration, [&] {
        view->setIsGrabbed(false);
        view->setIsOverlapping(false);
    });
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        kFolderDropFlightDuringAnimation,
        [&] {
            FNRect frame = view->frame();
            frame.origin = target;
            view->setFrame(frame);
        },
        [weak](bool) {
            // The argument 1 stands for the home pages and 0, in the other flight, for the open
            // folder; it decides where the batch is placed.
            if (auto controller = weak.lock())
                controller->_noteDroppedIconLandedAtLocation(1);
        });
}

// The count is kept from going below zero, because placing the batch resets it and a late landing
// may still arrive. While a folder animates the batch waits, and _folderDidFinishOpenCloseAnimated
// places it.
void HTIconController::_noteDroppedIconLandedAtLocation(int location)
{
    if (numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ > 0)
        --numberOfDroppedIconsAnimatingIntoOrOutOfFolder_;
    if (numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ == 0 && !hasAnimatingFolder())
        _moveDroppedIconsToLocation(location);
}

void HTIconController::_moveDroppedIconsToLocation(int location)
{
    if (!droppedIconsInToOrOutOfFolder_)
        return;
    // The batch is taken out and the state cleared before any icon is placed. A nested call then
    // finds nothing to do, and a new drop starts a fresh batch.
    const std::vector<std::shared_ptr<HTIcon>> pending = std::move(*droppedIconsInToOrOutOfFolder_);
    droppedIconsInToOrOutOfFolder_.reset();
    numberOfDroppedIconsAnimatingIntoOrOutOfFolder_ = 0;
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    const std::shared_ptr<HTFolderController> open = hasOpenFolder() ? _openFolderController() : rootFolderController_;
    bool placedInModelOnly = false;
    for (const std::shared_ptr<HTIcon>& icon : pending) {
        const std::shared_ptr<HTIconView> view =
            homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(icon) : nullptr;
        if (view)
            view->setAllowsJitter(true);
        // Each flying icon has a placeholder of its own, found by an identifier made from the
        // icon. Its path is noted first, then it is removed, so the path names the place it has
        // just left.
        const FNIndexPathRef placeholderPath =
            root ? root->indexPathForNodeIdentifier(HTPlaceholderIcon::placeholderNodeIdentifierForIcon(icon)) : nullptr;
        if (placeholderPath)
            if (const std::shared_ptr<HTIcon> placeholder = root->iconAtIndexPath(placeholderPath))
                removeIconCompactFolder(placeholder, false);
        std::shared_ptr<HTIconListView> list;
        if (location == 1 && rootFolderController_) {
            // On the home pages the first number of the path is the page: {2, 7} means page 2.
            // With no path, or no such page, the current page is used.
            if (placeholderPath && placeholderPath->length() > 0)
                list = rootFolderController_->iconListViewAtIndex(long(placeholderPath->indexAtPosition(0)));
            if (!list)
                list = rootFolderController_->currentIconListView();
        } else if (open) {
            list = open->currentIconListView();
        }
        std::size_t index = list ? list->firstFreeSlotIndexForType(1) : 0;
        // Checks that the placeholder was on this very page. A page at {2} and a placeholder at
        // {2, 7} share the beginning, so the slot is 7. A placeholder at {3, 7} doesn't match, and
        // the first free slot found above is kept.
        const FNIndexPathRef listPath =
            list && list->model() && root ? root->indexPathForNodeIdentifier(list->model()->nodeIdentifier()) : nullptr;
        if (listPath && placeholderPath && placeholderPath->length() > listPath->length()) {
            bool inside = true;
            for (std::size_t position = 0; position < listPath->length(); ++position)
                inside = inside && listPath->indexAtPosition(position) == placeholderPath->indexAtPosition(position);
            if (inside)
                index = placeholderPath->indexAtPosition(listPath->length());
        }
        if (list && view) {
            moveIconFromWindowToIconList(view, list);
            // Moved at once, unlike in a plain settle, because the flight has already brought the
            // view to its slot.
            insertIconIntoListViewIconIndexMoveNow(icon, list, index, true);
            view->setIsEditing(editing_);
        } else {
            // No page shows it: the icon still goes into the model where it was dropped, and is saved.
            if (view && homescreenIconViewMap_)
                homescreenIconViewMap_->recycleViewForIcon(icon);
            FNIndexPathRef relative;
            // The noted path is used if it still leads to a folder; otherwise the icon is added to
            // the root folder, so it isn't lost.
            if (placeholderPath && folderContainingIndexPath(placeholderPath, relative))
                insertIconAtIndexPath(icon, placeholderPath);
            else if (root)
                root->addIcon(icon);
            placedInModelOnly = true;
        }
        // Called for each icon of the batch, on the page or in the model only, to close the drop
        // that _dropGrabbedIcon began for it.
        _iconDropDidFinish(icon);
    }
    if (location == 0) {
        // Ends the coalescing that the first drop of the batch started. The pages are compacted
        // afterwards inside an animation, so the icons slide together over 0.3 s.
        if (const std::shared_ptr<HTFolder> folder = open ? open->folder() : nullptr)
            folder->stopCoalescingContentChangesForRequestIDForceReload(kFolderCreationCoalesceID, false);
        PWView::animateWithDurationAnimations(kFolderDropCompactDuration,
                                              [&] { compactIconsInIconListsInFolderMoveNowLimitToIconList(open ? open->folder() : nullptr, true, nullptr); });
    } else {
        _compactRootListsAfterFolderCloseWithAnimation(true);
    }
    // One save after the loop covers all icons that went into the model without a page.
    if (placedInModelOnly && model_)
        model_->saveIconStateIfNeeded();
    restoreScrollingAndRotationAfterUngrab();
}
