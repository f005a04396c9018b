/*
 * Switches home-screen editing on and off and carries one icon through a drag, from lift to drop.
 * While an icon is held, a placeholder icon keeps a slot in the model; drag callbacks move that
 * placeholder, and the drop reads its target from the placeholder's index path. A pause over the
 * middle of an icon makes it the recipient instead, and after a delay and a blink the recipient
 * opens, or becomes, a folder. setGrabbedIcon joins both ends: a new icon starts the lift, and
 * clearing or replacing the held one runs _dropGrabbedIcon. The state shared between the callbacks
 * is grabbedIcon_, recipientIcon_, the last touch and the two fields that remember a drag out of a
 * folder.
 */
#include "homescreen/HTIconController.h"

#include "compositing/LYBasicAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalDemoDefaults.h"
#include "core/HTIconLogger.h"
#include "core/HTPolicyAggregator.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimer.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconIndex.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTPlaceholderIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAnimationDragCoefficient.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWView.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {

// A grabbed icon lifts, and a dropped one settles, over this long.
constexpr double kEditingGrabDuration = 0.225;
// The highlight is set at once and the lift follows this many seconds later, so a held icon first
// shows the press and then rises.
constexpr double kEditingGrabDelay = 0.06;
// Time over a new recipient before its glow blinks. The blink adds 0.4 s, so at a drag coefficient
// of 1 a folder opens about 1.2 s after the recipient was chosen.
constexpr double kEditingSpringloadDelay = 0.8;
constexpr const char* kEditingSpringloadBlinkKey = "springloadBlink";

// Fetched once and kept for the life of the process. Insertion, indexOfIcon, containsIcon and
// removal in the code below must all name the same icon object, which this reference provides.
const std::shared_ptr<HTIcon>& editingPlaceholder()
{
    static const std::shared_ptr<HTIcon> placeholder = HTPlaceholderIcon::grabbedIconPlaceholder();
    return placeholder;
}

} // namespace

// Editing.

bool HTIconController::_shouldLockItemsInStoreDemoMode() const
{
    // With no demo defaults to ask, the answer is false and the icons stay movable.
    const std::shared_ptr<HTExternalDemoDefaults> demo = HTDefaults::externalDefaults()->demoDefaults();
    return demo && demo->shouldLockIconsInStoreDemoMode();
}

// A restricted enforced layout wins over everything else. After that, only a policy that is
// present can forbid editing: a missing scene manager or aggregator counts as permission.
bool HTIconController::isEditingAllowed() const
{
    if (hasRestrictedEnforcedLayout_)
        return false;
    const std::shared_ptr<HTSceneManager> manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    const std::shared_ptr<HTPolicyAggregator> policy = manager ? manager->policyAggregator() : nullptr;
    return !policy || policy->allowsCapability(HTPolicyCapabilityHomeScreenEditing);
}

// A request to start that isn't permitted is turned into a request to stop, not ignored. If
// editing is on and the policy has since changed, setIsEditing(true) therefore ends editing.
// Asking for the state already in force does nothing, not even post the notification.
void HTIconController::setIsEditing(bool editing)
{
    if (editing && ((PWApplication::isRunningInStoreDemoMode() && _shouldLockItemsInStoreDemoMode()) || !isEditingAllowed()))
        editing = false;
    if (editing == editing_)
        return;
    // Stored before the drop below, because blocks that finish a drop read editing_ to decide
    // whether the settled view goes on jiggling.
    editing_ = editing;
    // Closing dissolves a one-icon folder only while it is cancelable. Clearing the mark here
    // means that once editing ends, the open folder is kept even if a single icon is left in it.
    if (auto open = openFolder(); !editing && open)
        open->setCancelable(false);
    // Down the chain to every page and icon view: they jiggle, and an application icon's lift
    // no longer taps.
    if (rootFolderController_)
        rootFolderController_->setEditingAnimated(editing, true);
    // The held view was moved out of its page into the content view, so it is told by itself. This
    // has to happen while grabbedIcon_ still names it, which the next call ends.
    if (!editing) {
        if (grabbedIcon_ && homescreenIconViewMap_)
            if (auto view = homescreenIconViewMap_->mappedIconViewForIcon(grabbedIcon_))
                view->setIsEditingAnimated(false, true);
        // Clearing the grab runs the whole drop. It comes before compacting and saving, because
        // the drop takes the placeholder out of the model and, for a plain settle, puts the real
        // icon back in at once.
        setGrabbedIcon(nullptr);
        // Icons still flying to a slot hang in the content view or in a clip view, not on a page,
        // so they also need telling one by one.
        if (droppedIconsInToOrOutOfFolder_ && homescreenIconViewMap_)
            for (const std::shared_ptr<HTIcon>& icon : *droppedIconsInToOrOutOfFolder_)
                if (auto view = homescreenIconViewMap_->mappedIconViewForIcon(icon))
                    view->setIsEditingAnimated(false, true);
        // With a folder open or closing, this step is left to
        // _compactRootListsAfterFolderCloseWithAnimation, which does the same once editing_ is
        // false.
        if (!hasOpenFolder() && !closingFolder_)
            compactRootIconLists();
        if (model_) {
            model_->saveIconStateIfNeeded();
            model_->clearDesiredIconState();
        }
    }
    // Posted last, for both directions, so that an observer asking the controller finds the new
    // state and, on leaving, the icon already dropped.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTIconEditingStateChangedNotification, nullptr, FNValue());
}

// Read from the settings at each call, so a change applies to the next drag. It needs no instance:
// the finish block of folder creation calls it without a controller.
bool HTIconController::allowsNestedFolders()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->folderSettings()->allowNestedFolders();
}

// On the home screen itself an icon may receive another. Inside an open folder that would build a
// folder within a folder, so the nesting setting decides. Neither view is looked at.
bool HTIconController::iconCanReceiveGrabbedIcon(HTIconView&, HTIconView&)
{
    return hasOpenFolder() ? allowsNestedFolders() : true;
}

// Asks the root's dock first, then walks from the root controller into the folders opened inside
// it, and returns the first page that holds the icon. Null means that no shown controller has it,
// which setGrabbedIcon treats as a failed grab.
std::shared_ptr<HTIconListView> HTIconController::listViewShowingIcon(const std::shared_ptr<HTIcon>& icon) const
{
    if (!icon || !rootFolderController_)
        return nullptr;
    if (auto dock = rootFolderController_->dockListView(); dock && dock->containsIcon(icon))
        return dock;
    for (auto controller = rootFolderController_; controller; controller = controller->innerFolderController())
        if (auto list = controller->iconListViewContainingIcon(icon))
            return list;
    return nullptr;
}

// Grabbing and dropping.

void HTIconController::setGrabbedIcon(std::shared_ptr<HTIcon> icon)
{
    // Only an icon found in the root folder's tree can be held. Any other icon, or any icon at all
    // while there is no model, becomes null, and if something is held that null is a drop.
    const std::shared_ptr<HTRootFolder> root = model_ ? model_->rootFolder() : nullptr;
    if (icon && (!root || !root->containsNodeIdentifier(icon->nodeIdentifier())))
        icon = nullptr;
    if (icon == grabbedIcon_)
        return;
    // The new value is in place before the old icon is dropped. Blocks that finish the drop
    // compare grabbedIcon_ with their own icon, and a nested setGrabbedIcon(nullptr) during a
    // plain drop finds nothing to change.
    const std::shared_ptr<HTIcon> dropped = std::exchange(grabbedIcon_, icon);
    // When one icon directly replaces another, the first drop runs to its end before the second
    // grab is set up, because both use the same placeholder. For a plain drop, _dropGrabbedIcon
    // has already told everyone that nothing is held.
    if (dropped) {
        _dropGrabbedIcon(dropped);
        if (!grabbedIcon_)
            return;
    }
    HTPlaceholderIcon::setGrabbedIcon(grabbedIcon_);
    if (rootFolderController_)
        rootFolderController_->noteGrabbedIconDidChange(grabbedIcon_);
    // These two fields steer the drop, so a new drag must start without what an earlier one
    // recorded.
    grabbedIconIsDraggedOutOfFolderView_ = false;
    grabbedIconSourceFolder_.reset();
    const std::shared_ptr<HTIconView> view =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(grabbedIcon_) : nullptr;
    const std::shared_ptr<HTIconListView> list = listViewShowingIcon(grabbedIcon_);
    // With no view to lift or no page to keep a slot on, the grab is undone and the touches are
    // cancelled. The field is reset directly: going through setGrabbedIcon(nullptr) would run a
    // drop for an icon that never left its page.
    if (!view || !list) {
        HTIconLogger::sharedInstance()->logOperation("setGrabbedIcon", "Icon isn't in an icon list");
        FNLogWrite(FNLogLevel::Default, "Icon isn't in an icon list");
        if (auto application = PWApplication::sharedApplication())
            application->_cancelAllTouches();
        grabbedIcon_.reset();
        HTPlaceholderIcon::setGrabbedIcon(nullptr);
        if (rootFolderController_)
            rootFolderController_->noteGrabbedIconDidChange(nullptr);
        return;
    }
    // The icon must not jiggle in the finger. _iconDropDidFinish turns jitter on again at the end
    // of the drop.
    view->setAllowsJitter(false);
    view->setHighlighted(true);
    const std::weak_ptr<HTIconView> weak = view;
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(kEditingGrabDuration, kEditingGrabDelay, 0,
                                                                [weak] {
                                                                    if (auto lifted = weak.lock())
                                                                        lifted->setIsGrabbed(true);
                                                                },
                                                                nullptr);
    // The placeholder keeps the icon's slot while the icon is in the finger.
    const std::size_t index = list->indexOfIcon(grabbedIcon_);
    // The index is read before the removal, so the placeholder goes exactly where the icon was. An
    // icon lifted from slot 5 leaves the placeholder in slot 5, and its neighbours keep their
    // places.
    list->removeIconAtIndex(index);
    insertIconIntoListViewIconIndexMoveNow(editingPlaceholder(), list, index, false);
    _moveIconToContentView(view);
}

// Hangs the held view in the content view, above the pages, without a visible jump. If either view
// is missing it stays where it is; the flying drops later test for the content view as superview
// and fall back to a plain settle.
void HTIconController::_moveIconToContentView(const std::shared_ptr<HTIconView>& view)
{
    const std::shared_ptr<PWView> content = contentView();
    const std::shared_ptr<PWView> from = view ? view->superview() : nullptr;
    if (!content || !from)
        return;
    // Must be worked out before addSubview changes the superview. For a page lying 20 points down
    // in the content view, an icon at (50, 100) on the page becomes (50, 120).
    const FNPoint position = from->convertPointToView(view->layer()->position(), content.get());
    content->addSubview(view);
    view->setIconPosition(position);
    content->bringSubviewToFront(view);
}

// The way back from the content view to a page. The centre is converted while the old superview is
// still known; a view with no superview keeps its centre as it is. The new position is set after
// the move, since it is in the page's coordinates.
void HTIconController::moveIconFromWindowToIconList(const std::shared_ptr<HTIconView>& view,
                                                   const std::shared_ptr<HTIconListView>& list)
{
    const std::shared_ptr<PWView> from = view ? view->superview() : nullptr;
    if (!list || !view)
        return;
    const FNPoint position = from ? from->convertPointToView(view->center(), list.get()) : view->center();
    list->addSubview(view);
    view->setIconPosition(position);
}

// Finds the placeholder anywhere in the tree, inside a folder too, and takes it out of the list
// that holds it. With no placeholder in the model the path is null and nothing happens, so a
// second call does no harm. Callers see to compacting.
void HTIconController::removeGrabbedIconPlaceholder()
{
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    if (!root)
        return;
    FNIndexPathRef path = root->indexPathForNodeIdentifier(editingPlaceholder()->nodeIdentifier());
    FNIndexPathRef relative;
    if (std::shared_ptr<HTFolder> folder = path ? folderContainingIndexPath(path, relative) : nullptr) {
        std::shared_ptr<HTIconListModel> model = folder->listAtIndex(HTIconIndexPathListIndex(relative));
        // The dock is marked by a reserved list index and is reached through dock(), which takes a
        // root folder; the cast lets other folders keep whatever listAtIndex gave.
        if (HTIconIndexPathListIndex(relative) == kHTIconListIndexDock)
            if (auto rooted = std::dynamic_pointer_cast<HTRootFolder>(folder))
                model = rooted->dock();
        if (model)
            model->removeIcon(editingPlaceholder());
    }
}

// Follows the finger between pauses. It can only take a recipient away; choosing one is left to
// the pause callback below.
void HTIconController::noteGrabbedIconLocationChangedWithTouch(const std::shared_ptr<PWTouch>& touch)
{
    if (!grabbedIcon_)
        return;
    // Kept because the end of a folder close replays the last touch, so that a still finger is
    // judged again against the pages now showing.
    setLastTouch(touch);
    const std::shared_ptr<HTFolderController> current = _currentFolderController();
    std::shared_ptr<HTIconListView> list = current && touch ? current->iconListViewForTouch(touch) : nullptr;
    if (!list && current)
        list = current->currentIconListView();
    // Nothing is tested while pages scroll or a folder animates, so icons sliding under a still
    // finger don't cost the recipient its status.
    if (list && !isScrolling() && !hasAnimatingFolder() && recipientIcon_ && touch) {
        std::size_t index = kHTIconIndexNotFound;
        HTIconOrder order = HTIconOrderUnchanged;
        const std::shared_ptr<HTIcon> under =
            list->iconAtPointIndexProposedOrderGrabbedIcon(touch->locationInView(list), &index, &order, grabbedIcon_);
        // The recipient is lost when another icon, or none, lies under the finger, and also when
        // the finger slides to the edge of the same icon, where the proposed order is before or
        // after instead of overlapping.
        if (under != recipientIcon_ || order != HTIconOrderOverlapping)
            setRecipientIconDuration(nullptr, kEditingGrabDuration);
    }
    if (rootFolderController_ && touch)
        rootFolderController_->noteGrabbedIconLocationDidChangeWithTouch(grabbedIcon_, touch);
}

// Decides what a pause of the finger means. Over the middle of an icon it picks the recipient and
// returns false; beside an icon it moves the placeholder there. True is returned only when the
// placeholder was really moved.
bool HTIconController::folderControllerDraggedIconDidPauseAtLocationInListView(const std::shared_ptr<HTFolderController>& controller,
                                                                               FNPoint location,
                                                                               const std::shared_ptr<HTIconListView>& listView)
{
    const std::shared_ptr<HTIconLogger> log = HTIconLogger::sharedInstance();
    if (!grabbedIcon_) {
        log->logOperation("folderController:draggedIconDidPauseAtLocation:inListView:", "ERROR: We have no grabbed icon!");
        return false;
    }
    if (!listView)
        return false;
    std::size_t index = kHTIconIndexNotFound;
    HTIconOrder order = HTIconOrderUnchanged;
    const std::shared_ptr<HTIcon> under = listView->iconAtPointIndexProposedOrderGrabbedIcon(location, &index, &order, grabbedIcon_);
    if (index == kHTIconIndexNotFound)
        return false;
    if (under && !under->isPlaceholder())
        log->logOperation("folderController:draggedIconDidPauseAtLocation:inListView:",
                          "Paused over icon index = %lu; order = %@ (%d); icon = %@", static_cast<unsigned long>(index),
                          HTIconOrderName(order), int(order), under);
    if (order == HTIconOrderUnchanged)
        return false;
    if (order == HTIconOrderOverlapping) {
        // A second pause over the same icon leaves the running timer alone, so small movements
        // don't put off the opening. The timer is started after the recipient is set, because
        // setting it cancels any timer.
        if (under != recipientIcon_) {
            log->logOperation("folderController:draggedIconDidPauseAtLocation:inListView:", "Updating recipient icon");
            setRecipientIconDuration(under, kEditingGrabDuration);
            _resetFolderSpringloadTimer();
        }
        return false;
    }
    std::size_t target = index;
    const std::size_t placeholder = listView->indexOfIcon(editingPlaceholder());
    // At least one column, so that the remainder below can't divide by zero.
    const std::size_t columns = std::size_t(std::max(1, listView->iconColumnsForCurrentOrientation()));
    // The hit index counts the placeholder, but insertion happens after it is removed. With 4
    // columns and the placeholder at 6, a pause after icon 1 gives 2. With the placeholder at 1, a
    // pause before icon 6 gives 5, because that icon moves down to 5 first. At a row's edge the
    // index is kept, so the slot doesn't jump to the neighbouring row.
    if (placeholder != kHTIconIndexNotFound) {
        const std::size_t column = target % columns;
        if (order == HTIconOrderAfter && column + 1 != columns && target < placeholder)
            ++target;
        else if (order == HTIconOrderBefore && placeholder < target && column != 0)
            --target;
    }
    // The placeholder is already there. Returning now avoids taking it out and putting it back for
    // nothing.
    if (target == placeholder)
        return false;
    log->logOperation("folderController:draggedIconDidPauseAtLocation:inListView:", "Removing placeholder icon");
    // Removal, compaction, insertion: the target was computed for a page on which the
    // placeholder's gap has already closed, so any other order would land one slot off.
    removeGrabbedIconPlaceholder();
    compactIconsInIconListsInFolderMoveNowLimitToIconList(controller ? controller->folder() : nullptr, false, nullptr);
    insertIconIntoListViewIconIndexMoveNow(editingPlaceholder(), listView, target, false);
    return true;
}

// Carries the placeholder along when the finger crosses to another page. If the new page already
// has it, compacting is enough. True is returned even when there was nothing to carry.
bool HTIconController::folderControllerDraggedIconDidMoveFromListViewToListView(const std::shared_ptr<HTFolderController>& controller,
                                                                                const std::shared_ptr<HTIconListView>& from,
                                                                                const std::shared_ptr<HTIconListView>& to)
{
    if (to && to->containsIcon(editingPlaceholder())) {
        compactIconsInIconListsInFolderMoveNowLimitToIconList(controller ? controller->folder() : nullptr, false, nullptr);
        return true;
    }
    const std::shared_ptr<HTFolder> folder = controller ? controller->folder() : nullptr;
    const bool holdsPlaceholder = folder && folder->containsNodeIdentifier(editingPlaceholder()->nodeIdentifier());
    std::size_t slot = kHTIconIndexNotFound;
    // The slot is chosen only when this folder holds the placeholder and there is a page to go to.
    // It is read before the removal and compaction; the insertion waits until both are done.
    if (holdsPlaceholder && to) {
        slot = to->firstFreeSlotOrLastSlotIndexForType(1);
        removeGrabbedIconPlaceholder();
    }
    compactIconsInIconListsInFolderMoveNowLimitToIconList(folder, false, from);
    // A folder can only have come from a controller, so testing the folder also covers the
    // controller used here.
    if (folder)
        fixupBouncedIconsInFolderStartingWithIndex(folder, controller->currentPageIndex());
    if (slot != kHTIconIndexNotFound)
        insertIconIntoListViewIconIndexMoveNow(editingPlaceholder(), to, slot, false);
    return true;
}

// Prepares for the finger leaving the folder: the page closes up where the placeholder was, and
// the placeholder goes back to a free slot of the same page. Here the slot is asked for after
// compacting, when the page no longer counts the old position. False means that this page didn't
// hold the placeholder.
bool HTIconController::folderControllerDraggedIconMightDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                                        const std::shared_ptr<HTIconListView>& listView)
{
    if (!listView || !listView->containsIcon(editingPlaceholder()))
        return false;
    removeGrabbedIconPlaceholder();
    compactIconsInIconListsInFolderMoveNowLimitToIconList(controller ? controller->folder() : nullptr, false, listView);
    insertIconIntoListViewIconIndexMoveNow(editingPlaceholder(), listView, listView->firstFreeSlotOrLastSlotIndexForType(0), false);
    return true;
}

void HTIconController::folderControllerDraggedIconShouldDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                                         const std::shared_ptr<HTIconListView>&)
{
    // Both fields are set before the close starts. _dropGrabbedIcon reads them to aim at the
    // current home page while the folder is still open, and to know where the icon can return if
    // its slot has gone.
    grabbedIconIsDraggedOutOfFolderView_ = true;
    grabbedIconSourceFolder_ = controller ? controller->folder() : nullptr;
    closeFolderAnimated(true);
}

// Recipient and spring-loading.

void HTIconController::setRecipientIconDuration(std::shared_ptr<HTIcon> icon, double duration)
{
    // An icon that has left the model counts as no recipient. The same recipient again returns
    // early, so neither its glow nor its timer starts over.
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    if (icon && (!root || !root->containsNodeIdentifier(icon->nodeIdentifier())))
        icon = nullptr;
    if (icon == recipientIcon_)
        return;
    // Any change of recipient cancels the pending spring-load, so the timer can't fire for an icon
    // the finger has just left.
    _cancelFolderSpringloadTimer();
    const std::shared_ptr<HTIcon> previous = std::exchange(recipientIcon_, icon);
    const auto viewOf = [this](const std::shared_ptr<HTIcon>& of) {
        return of && homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(of) : nullptr;
    };
    const std::shared_ptr<HTIconView> previousView = viewOf(previous);
    const std::shared_ptr<HTIconView> newView = viewOf(recipientIcon_);
    const std::shared_ptr<HTIconView> grabbedView = viewOf(grabbedIcon_);
    // Done outside the animation, so that the glow is ready before the block below starts to fade
    // it in.
    if (newView)
        newView->prepareDropGlow();
    const bool overlapping = recipientIcon_ != nullptr;
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, 2,
        [previousView, newView, grabbedView, overlapping] {
            if (previousView) {
                previousView->setIsOverlapping(false);
                previousView->showDropGlow(false);
            }
            if (newView) {
                newView->setIsOverlapping(true);
                newView->showDropGlow(true);
            }
            if (grabbedView)
                grabbedView->setIsOverlapping(overlapping);
        },
        [weakSelf = std::weak_ptr<HTIconController>(std::static_pointer_cast<HTIconController>(shared_from_this())), previous,
         previousView](bool) {
            auto controller = weakSelf.lock();
            // The finger may return during the fade. If it leaves an icon and comes back 0.1 s
            // later, the first fade ends while that icon is the recipient again, and its glow must
            // stay. With the controller gone, the glow is removed.
            if (previousView && (!controller || controller->recipientIcon_ != previous))
                previousView->removeDropGlow();
        });
}

void HTIconController::_resetFolderSpringloadTimer()
{
    _cancelFolderSpringloadTimer();
    // A full folder can't take the icon, so it gets no timer and won't spring open, though it
    // stays the recipient until the finger moves on or the icon is dropped.
    if (const auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(recipientIcon_))
        if (const auto folder = folderIcon->folder(); folder && folder->isFull())
            return;
    // Scaled like the animations, so slowed animations keep the same rhythm: a coefficient of 10
    // turns 0.8 s into 8 s.
    performAfterDelay(folderSpringloadTimer_, kEditingSpringloadDelay * PWAnimationDragCoefficient(),
                      &HTIconController::folderSpringloadTimerFired);
}

// The field is emptied before the timer is invalidated, so nothing called from there finds a dead
// timer. Without a timer this does nothing.
void HTIconController::_cancelFolderSpringloadTimer()
{
    if (folderSpringloadTimer_)
        std::exchange(folderSpringloadTimer_, nullptr)->invalidate();
}

// Doesn't open anything itself. It blinks the recipient's glow and leaves the opening to
// animationDidStop, which the blink calls as its delegate. With no mapped view or no glow, the
// spring-load ends here.
void HTIconController::folderSpringloadTimerFired()
{
    _cancelFolderSpringloadTimer();
    const std::shared_ptr<HTIconView> view =
        recipientIcon_ && homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(recipientIcon_) : nullptr;
    const std::shared_ptr<HTFolderIconBackgroundView> glow = view ? view->dropGlow() : nullptr;
    if (!glow)
        return;
    // Full to half opacity in 0.1 s, back in another 0.1 s, twice over: 0.4 s in all.
    auto blink = LYBasicAnimation::animationWithKeyPath(kLYLayerOpacityKeyPath);
    blink->setFromValue(1.0);
    blink->setToValue(0.5);
    blink->setDuration(0.1);
    blink->setTimingFunction(LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionEaseInEaseOut));
    blink->setBeginTime(0);
    blink->setRepeatCount(2);
    blink->setAutoreverses(true);
    blink->setDelegate(std::static_pointer_cast<HTIconController>(shared_from_this()));
    glow->layer()->addAnimationForKey(blink, kEditingSpringloadBlinkKey);
}

// Completes the spring-load once the blink has run to its end. A blink cut short is ignored, and
// the held icon and recipient are checked again, because the finger may have lifted or moved
// during the blink.
void HTIconController::animationDidStop(const std::shared_ptr<LYAnimation>&, bool finished)
{
    if (!finished || !grabbedIcon_ || !recipientIcon_)
        return;
    if (const auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(recipientIcon_)) {
        openFolderAnimated(folderIcon->folder(), true);
        return;
    }
    // Held in a local because creating the folder makes the new folder icon the recipient.
    const std::shared_ptr<HTIcon> recipient = recipientIcon_;
    const std::shared_ptr<HTFolder> folder = createNewFolderFromRecipientIconGrabbedIcon(recipient, grabbedIcon_);
    const std::shared_ptr<HTFolderIcon> folderIcon = folder ? folder->icon() : nullptr;
    if (!folderIcon)
        return;
    // Only the recipient goes in now. The held icon stays in the finger, and its placeholder
    // follows into the folder once that opens.
    addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete({recipient}, folderIcon, false, true, nullptr);
    if (homescreenIconViewMap_)
        if (auto grabbed = homescreenIconViewMap_->mappedIconViewForIcon(grabbedIcon_))
            if (auto content = grabbed->superview())
                content->bringSubviewToFront(grabbed);
}

// Dropping.

void HTIconController::_dropGrabbedIcon(const std::shared_ptr<HTIcon>& dropped)
{
    // Picks one outcome: into the recipient folder, into a new folder with the recipient, a flight
    // into the open or out of the closing folder, a plain settle, or back to the source folder.
    // While the controller lives, each leads to _iconDropDidFinish, at once or after an animation,
    // which answers this call.
    noteDroppedIconWillSettle(dropped);
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    const auto complete = [weak, dropped] {
        if (auto controller = weak.lock())
            controller->_iconDropDidFinish(dropped);
    };
    const std::shared_ptr<HTRootFolder> root = rootFolder();
    // The placeholder's place is the drop target, so its path has to be read before the
    // placeholder is removed.
    const FNIndexPathRef insertionPath = root ? root->indexPathForNodeIdentifier(editingPlaceholder()->nodeIdentifier()) : nullptr;
    removeGrabbedIconPlaceholder();
    HTPlaceholderIcon::setGrabbedIcon(nullptr);
    // A full folder is dropped as recipient, which sends the icon down the slot branch as if it
    // had been let go beside the folder.
    if (const auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(recipientIcon_))
        if (const auto folder = folderIcon->folder(); folder && folder->isFull())
            setRecipientIconDuration(nullptr, kEditingGrabDuration);
    _cancelFolderSpringloadTimer();
    // Says whether the page that held the placeholder is tidied at the end. The new-folder branch
    // and the two flights turn it off, since their own later steps close up the lists.
    bool cleanUp = true;
    if (recipientIcon_) {
        const std::shared_ptr<HTIcon> recipient = recipientIcon_;
        if (const auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(recipient)) {
            // The lift ends first, because the flight into the folder copies this view's picture,
            // centre and transform as its starting point.
            if (homescreenIconViewMap_)
                if (auto view = homescreenIconViewMap_->mappedIconViewForIcon(dropped))
                    view->setIsGrabbed(false);
            addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete({dropped}, folderIcon, true, false, complete);
        } else if (recipient->isLeafIcon()) {
            const std::shared_ptr<HTFolder> folder = createNewFolderFromRecipientIconGrabbedIcon(recipient, dropped);
            if (const std::shared_ptr<HTFolderIcon> made = folder ? folder->icon() : nullptr) {
                // The recipient comes before the dropped icon, so it takes the first cell of the
                // new folder and the dropped icon the second.
                addIconsIntoFolderIconAnimatedOpenFolderOnFinishComplete({recipient, dropped}, made, true, true, complete);
                cleanUp = false;
            } else {
                complete();
                cleanUp = false;
            }
        } else {
            complete();
        }
    } else {
        FNIndexPathRef target = insertionPath;
        const std::shared_ptr<HTFolder> open = openFolder();
        // The icon left the folder but the folder is still open, so the placeholder's slot isn't
        // the right target. A free slot on the current home page is used: page 2 with slot 7 gives
        // the path {2, 7}.
        if (open && grabbedIconIsDraggedOutOfFolderView_ && rootFolderController_) {
            const long page = rootFolderController_->currentPageIndex();
            if (auto list = rootFolderController_->iconListViewAtIndex(page))
                target = FNIndexPath::indexPathWithIndexes({std::size_t(page), list->firstFreeSlotOrLastSlotIndexForType(1)});
        }
        FNIndexPathRef relative;
        const std::shared_ptr<HTFolder> targetFolder = target ? folderContainingIndexPath(target, relative) : nullptr;
        if (open && targetFolder != open && !hasAnimatingFolder())
            closeFolderAnimated(true);
        // Whether a folder is open is asked again, because the close just above may have changed
        // it.
        if (target && open && targetFolder == open && hasOpenFolder()) {
            _dropIconIntoOpenFolderWithInsertionPath(dropped, target);
            cleanUp = false;
        } else if (target && !hasOpenFolder() && hasAnimatingFolder() && closingFolder_) {
            _dropIconOutOfClosingFolderWithInsertionPath(dropped, target);
            cleanUp = false;
        } else if (target) {
            _dropIconWithInsertionPath(dropped, target);
        } else if (grabbedIconSourceFolder_ && !grabbedIconSourceFolder_->isEmpty() &&
                   grabbedIconSourceFolder_->shouldRemoveWhenEmpty()) {
            // Its slot vanished: the icon goes back where it came from.
            if (homescreenIconViewMap_)
                homescreenIconViewMap_->recycleViewForIcon(dropped);
            // Used only for a folder that still holds icons. An emptied one of this kind is
            // removed when it closes and would take the icon with it.
            grabbedIconSourceFolder_->addIcon(dropped);
            complete();
        } else {
            // Last resort: the slot of the source folder's own icon. If that is unknown too, the
            // null path makes _dropIconWithInsertionPath add the icon to the root folder.
            const auto sourceIcon = grabbedIconSourceFolder_ ? grabbedIconSourceFolder_->icon() : nullptr;
            _dropIconWithInsertionPath(dropped, root && sourceIcon ? root->indexPathForIcon(sourceIcon) : nullptr);
        }
    }
    if (cleanUp)
        _cleanUpPageAfterDrop(insertionPath);
    // Cleared last, since the branches above read these fields. If a new icon is being grabbed in
    // the same call, setGrabbedIcon announces it after this null.
    lastTouch_.reset();
    grabbedIconIsDraggedOutOfFolderView_ = false;
    grabbedIconSourceFolder_.reset();
    if (rootFolderController_)
        rootFolderController_->noteGrabbedIconDidChange(nullptr);
}

// Closes the gap on the page the placeholder left. Only the list index of the path is used, so it
// doesn't matter that the icons there have shifted since. A folder that no controller shows needs
// no tidying.
void HTIconController::_cleanUpPageAfterDrop(const FNIndexPathRef& insertionPath)
{
    FNIndexPathRef relative;
    const std::shared_ptr<HTFolder> folder = insertionPath ? folderContainingIndexPath(insertionPath, relative) : nullptr;
    const std::shared_ptr<HTFolderController> controller =
        folder && rootFolderController_ ? rootFolderController_->folderControllerForFolder(folder) : nullptr;
    if (!controller)
        return;
    const std::size_t listIndex = HTIconIndexPathListIndex(relative);
    std::shared_ptr<HTIconListView> list = listIndex == kHTIconListIndexDock ? controller->dockListView()
                                                                            : controller->iconListViewAtIndex(long(listIndex));
    if (list)
        list->compactIcons(false);
    controller->layoutIconListsDominoForceRelayout(kEditingGrabDuration, true, true);
    // The dock has no page number, so after a drop there the check starts at page 0.
    fixupBouncedIconsInFolderStartingWithIndex(folder, listIndex == kHTIconListIndexDock ? 0 : long(listIndex));
}

// The icon settles into the target's page; with no page to show it (a closed folder, a page past
// the last), it still goes into the model at the target and is saved, so no drop loses an icon.
void HTIconController::_dropIconWithInsertionPath(const std::shared_ptr<HTIcon>& icon, const FNIndexPathRef& path)
{
    const std::shared_ptr<HTIconView> view =
        homescreenIconViewMap_ ? homescreenIconViewMap_->mappedIconViewForIcon(icon) : nullptr;
    FNIndexPathRef relative;
    const std::shared_ptr<HTFolder> folder = path ? folderContainingIndexPath(path, relative) : nullptr;
    const std::shared_ptr<HTFolderController> controller =
        folder && rootFolderController_ ? rootFolderController_->folderControllerForFolder(folder) : nullptr;
    const std::size_t listIndex = HTIconIndexPathListIndex(relative);
    std::shared_ptr<HTIconListView> list;
    if (controller)
        list = listIndex == kHTIconListIndexDock ? controller->dockListView() : controller->iconListViewAtIndex(long(listIndex));
    if (!list || !view) {
        if (view && homescreenIconViewMap_)
            homescreenIconViewMap_->recycleViewForIcon(icon);
        // Inserting into a page's list needs no page on screen, only the folder and the list
        // index.
        if (folder && listIndex != kHTIconListIndexDock) {
            folder->performCascadingIconInsertionListIndexIconIndex(icon, listIndex, HTIconIndexPathIconIndex(relative));
        } else if (const std::shared_ptr<HTRootFolder> root = rootFolder(); folder && root && folder == root && root->dock()) {
            std::size_t at = HTIconIndexPathIconIndex(relative);
            if (root->dock()->insertIconAtIndex(icon, at))
                root->addIcon(icon);
        } else if (const std::shared_ptr<HTRootFolder> home = rootFolder()) {
            home->addIcon(icon);
        }
        // Nothing will animate, so no completion block follows: the save and the end of the drop
        // both happen here.
        if (model_)
            model_->saveIconStateIfNeeded();
        _iconDropDidFinish(icon);
        return;
    }
    view->setHighlighted(false);
    // The view joins the page before the model learns of the icon, so that the page lays out this
    // view from where the finger left it.
    moveIconFromWindowToIconList(view, list);
    insertIconIntoListViewIconIndexMoveNow(icon, list, HTIconIndexPathIconIndex(relative), false);
    const std::weak_ptr<HTIconView> weakView = view;
    const std::weak_ptr<HTIconListView> weakList = list;
    const std::weak_ptr<HTIconController> weakSelf = std::static_pointer_cast<HTIconController>(shared_from_this());
    PWView::animateWithDurationDelayOptionsAnimationsCompletion(
        kEditingGrabDuration, 0, 0,
        [weakView, weakList] {
            if (auto settling = weakView.lock()) {
                settling->setIsGrabbed(false);
                settling->setIsOverlapping(false);
            }
            if (auto home = weakList.lock()) {
                home->setIconsNeedLayout();
                home->layoutIconsIfNeededDomino(0, false);
            }
        },
        [weakSelf, weakView, icon](bool) {
            auto controller = weakSelf.lock();
            if (!controller)
                return;
            // The icon can be picked up again before the settle ends. Its view then belongs to the
            // new drag and must not be reset here. editing_ is read now, not when the drop began,
            // because editing may have ended in between.
            if (auto settled = weakView.lock(); settled && controller->grabbedIcon_ != icon) {
                settled->setIcon(icon);
                settled->setAllowsJitter(true);
                settled->setIsEditing(controller->editing_);
            }
            controller->restoreScrollingAndRotationAfterUngrab();
            controller->_iconDropDidFinish(icon);
        });
}

// Lets a device turn made during the drag take effect, by having the window follow the device
// orientation again. Without a UI controller or window it does nothing.
void HTIconController::restoreScrollingAndRotationAfterUngrab()
{
    if (auto ui = HTUIController::sharedInstanceIfExists())
        if (auto window = ui->window())
            window->updateInterfaceOrientationFromDeviceOrientation(true);
}

// Common end of the drops. It gives back the jitter that setGrabbedIcon took away, where a view is
// still mapped, and reports the icon as settled to match noteDroppedIconWillSettle.
void HTIconController::_iconDropDidFinish(const std::shared_ptr<HTIcon>& icon)
{
    if (homescreenIconViewMap_)
        if (auto view = homescreenIconViewMap_->mappedIconViewForIcon(icon))
            view->setAllowsJitter(true);
    noteDroppedIconDidSettle(icon);
}
