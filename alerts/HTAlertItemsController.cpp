/*
 * Decides whether an alert item is refused, held back or shown, and on which side of the lock. An
 * activation passes the refusal checks, then pendsItem(), and ends in show(), which hands the item
 * to the lock screen or pops up its sheet. Deactivation takes the item off the lists, tells
 * observers and may replay held items through the same activation path. Activating and
 * deactivating both change the lists, so the loops that do either work on copies. Clients in other
 * processes hear of alerts through a distributed notification center.
 */
#include "alerts/HTAlertItemsController.h"

#include "alerts/HTMiniAlertController.h"
#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTSetupManager.h"
#include "core/HTVolumePressBandits.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "hearthservices/HTSAlertNotifications.h"
#include "postwall/POBulletin.h"
#include "support/SPDistributedNotificationCenter.h"
#include "core/HTNotifications.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTAlertItemsSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceHome.h"
#include "core/Hearth.h"
#include "graphicsevents/GRServices.h"
#include "homescreen/HTIconController.h"
#include "login/HTUserSessionController.h"

#include <algorithm>
#include <utility>

namespace {

using Items = std::vector<std::shared_ptr<HTAlertItem>>;

constexpr const char* kShellIdentifier = "com.varnel.hearth";
// Held while a full-screen alert that holds alert items back is up.
constexpr const char* kFullscreenAlertPendReason = "HTFullscreenAlertIsActive";

// Whether the reasons held make the item pend: every one does, but a full-screen alert's for an
// item ordered over full-screen alerts.
bool forcedToPend(const std::set<std::string>& reasons, const HTAlertItem& item)
{
    // With only the full-screen reason held, an item ordered over full-screen alerts gets false;
    // add "suppressionAssertions" and the same item gets true. An empty set gives false.
    return std::any_of(reasons.begin(), reasons.end(), [&item](const std::string& reason) {
        return !(item.orderOverHTAlert() && reason == kFullscreenAlertPendReason);
    });
}
constexpr const char* kSetupCompletedNotification = "HTSetupStewardCompletedNotification";

bool contains(const Items& items, const HTAlertItem* item)
{
    return std::any_of(items.begin(), items.end(), [item](const auto& each) { return each.get() == item; });
}

void remove(Items& items, const HTAlertItem* item)
{
    items.erase(std::remove_if(items.begin(), items.end(), [item](const auto& each) { return each.get() == item; }),
                items.end());
}

// Whether the user-session controller is logging the user out (no before the application object
// made it).
bool isLoggingOut()
{
    auto hearth = Hearth::sharedApplicationIfExists();
    auto sessions = hearth ? hearth->userSessionController() : nullptr;
    return sessions && sessions->isLoggingOut();
}

// No list holds an item twice: it is taken out before it goes to the end.
void append(Items& items, const std::shared_ptr<HTAlertItem>& item)
{
    remove(items, item.get());
    // An item shown again becomes the newest: appending A to [A, B] gives [B, A]. The queries read
    // back() as the alert on top, so this order matters.
    items.push_back(item);
}

std::string describe(const Items& items)
{
    std::string text = "(";
    // The text starts as one character, the bracket, so a size above 1 means an item has been
    // written and a comma is due. An empty list gives "()".
    for (const auto& item : items)
        text += (text.size() > 1 ? ", " : "") + item->description();
    return text + ")";
}

FNProcessWide<HTAlertItemsController>& sharedAlertItemsController()
{
    static FNProcessWide<HTAlertItemsController> controller;
    return controller;
}

} // namespace

HTAlertItemsController::HTAlertItemsController()
{
    auto center = FNNotificationCenter::defaultCenter();
    notificationCenter_ = SPDistributedNotificationCenter::centerNamed(kHTSAlertNotificationCenterName);
    notificationCenter_->runServer();
    observations_.push_back(center->addObserverForName(SPDistributedNotificationCenterClientDidStartListeningNotification,
                                                       notificationCenter_, nullptr,
                                                       [this](const auto&) { clientStartedListening(); }));
    observations_.push_back(center->addObserverForName(SPDistributedNotificationCenterClientDidStopListeningNotification,
                                                       notificationCenter_, nullptr,
                                                       [this](const auto&) { clientStoppedListening(); }));
    // Both the lock screen's readiness and the device lock's state feed the same recomputation,
    // which compares with the stored value, so a repeated notification does no harm.
    const auto lockedButNotReady = [this](const auto&) { _lockedButNotSetupYetChanged(); };
    observations_.push_back(center->addObserverForName(kSetupCompletedNotification, nullptr, nullptr,
                                                       [this](const auto&) { _stewardDidExit(); }));
    observations_.push_back(center->addObserverForName(HTLockScreenViewControllerCanHandleAlertsNotification, nullptr,
                                                       nullptr, lockedButNotReady));
    observations_.push_back(
        center->addObserverForName(HTDeviceLockStateChangedNotification, nullptr, nullptr, lockedButNotReady));
    settings_ = HTPrototypeController::sharedInstance()->rootSettings()->alertItemsSettings();
    // The notifications tell only of later changes, so the state at launch is worked out here.
    _lockedButNotSetupYetChanged();
    // The shell's alert views are published from the first one on.
    HTMiniAlertController::sharedInstance();
}

HTAlertItemsController::~HTAlertItemsController()
{
    // The blocks hold a bare this, so they must be cancelled before the object goes.
    for (const auto& observation : observations_)
        observation->cancel();
    for (const auto& [item, timer] : autoDismissTimers_)
        timer->invalidate();
    if (poObserver_)
        poObserver_->invalidate();
}

std::shared_ptr<HTAlertItemsController> HTAlertItemsController::sharedInstance()
{
    // Asked before get(), which makes the controller. The steps below need a shared pointer to it,
    // which shared_from_this() cannot give while the constructor is still running, so they run
    // here, on the call that made it.
    const bool made = sharedAlertItemsController().getIfMade() != nullptr;
    auto controller = sharedAlertItemsController().get();
    if (!made) {
        HTAlertItem::setPresenter(controller);
        controller->settings_->addKeyObserver(std::static_pointer_cast<_PWSettingsKeyObserver>(controller));
    }
    return controller;
}

std::shared_ptr<HTAlertItemsController> HTAlertItemsController::sharedInstanceIfExists()
{
    return sharedAlertItemsController().getIfMade();
}

std::shared_ptr<HTAlertItemsController> HTAlertItemsController::self()
{
    return std::static_pointer_cast<HTAlertItemsController>(shared_from_this());
}

std::string HTAlertItemsController::description() const
{
    return FNFormat("<%p>: Locked alert items: %@, unlocked alert items: %@, pending items: %@, super modal unlocked items: %@",
                    static_cast<const void*>(this), describe(lockedAlertItems_), describe(unlockedAlertItems_),
                    describe(pendingAlertItems_), describe(superModalAlertItems_));
}

std::shared_ptr<HTLockScreenViewController> HTAlertItemsController::lockScreen()
{
    // Null until the lock screen manager is made, so callers check the result before each use.
    // isUILocked() likewise counts a missing manager as unlocked.
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
}

bool HTAlertItemsController::isUILocked()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && manager->isUILocked();
}

// Queries.

std::shared_ptr<HTAlertItem> HTAlertItemsController::visibleAlertItem() const
{
    // Unlocked alerts take precedence over locked ones, and within a list the last entry is the
    // newest.
    if (!unlockedAlertItems_.empty())
        return unlockedAlertItems_.back();
    if (!lockedAlertItems_.empty())
        return lockedAlertItems_.back();
    return nullptr;
}

bool HTAlertItemsController::hasVisibleSuperModalAlert() const
{
    // While the UI is locked the lock screen decides what is in front, so its current item is
    // asked rather than this controller's own list.
    if (isUILocked()) {
        auto current = lockScreen() ? lockScreen()->currentAlertItem() : nullptr;
        return current && current->behavesSuperModally();
    }
    return !superModalAlertItems_.empty();
}

bool HTAlertItemsController::hasAlerts() const
{
    auto locked = lockScreen();
    return !unlockedAlertItems_.empty() || !lockedAlertItems_.empty() ||
           (locked && !locked->allPendingAlertItems().empty()) || !pendingAlertItems_.empty();
}

Items HTAlertItemsController::alertItemsMatching(const std::function<bool(const HTAlertItem&)>& test) const
{
    Items found;
    const auto gather = [&](const Items& items) {
        // An item can be in a list here and in the lock screen's pending items at once; it is
        // gathered once, at its first place. The result therefore runs from unlocked to locked to
        // pending.
        for (const auto& item : items)
            if (test(*item) && !contains(found, item.get()))
                found.push_back(item);
    };
    gather(unlockedAlertItems_);
    gather(lockedAlertItems_);
    if (auto locked = lockScreen())
        gather(locked->allPendingAlertItems());
    gather(pendingAlertItems_);
    return found;
}

bool HTAlertItemsController::canDeactivateAlertForMenuClickOrSystemGesture() const
{
    // With no unlocked alert there is nothing to object, so the answer is yes.
    // deactivateAlertForMenuClickOrSystemGestureWithAnimation() answers no in that case, because
    // it dismissed nothing.
    return unlockedAlertItems_.empty() || unlockedAlertItems_.back()->allowMenuButtonDismissal();
}

bool HTAlertItemsController::ownsSheet(const PWModalView* view) const
{
    const auto owns = [view](const Items& items) {
        return std::any_of(items.begin(), items.end(), [view](const auto& item) { return item->alertSheet().get() == view; });
    };
    return owns(unlockedAlertItems_) || owns(lockedAlertItems_);
}

bool HTAlertItemsController::dontLockOverAlertItems() const
{
    // One such item anywhere in the list is enough, even when it is covered by a newer alert.
    return std::any_of(unlockedAlertItems_.begin(), unlockedAlertItems_.end(),
                       [](const auto& item) { return item->preventLockOver(); });
}

// Activation.

bool HTAlertItemsController::pendsItem(const std::shared_ptr<HTAlertItem>& item, bool setupBlocked) const
{
    const bool superModal = item->behavesSuperModally();
    bool notAllowedHere = false;
    if (!superModal) {
        if (const auto allowed = item->allowedBundleIDs()) {
            auto frontmost = HTWorkspaceFrontmostApplication();
            // With no application in front, the shell's own identifier stands for the home screen.
            // An item that allows only some other bundle is thus held back there, and one that
            // lists the shell may show. An item that gives no set is not restricted.
            notAllowedHere = !allowed->count(frontmost ? frontmost->bundleIdentifier() : std::string(kShellIdentifier));
        }
    }
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool keyBagPend = item->pendWhileKeyBagLocked() && deviceLock->isPasscodeLocked();
    auto locked = lockScreen();
    // Looks at the lock screen's super-modal items as well as the list here, so an ordinary alert
    // waits for either.
    const bool superModalShowing = (locked && locked->hasSuperModalAlertItems()) || !superModalAlertItems_.empty();
    const bool topPrevents = !unlockedAlertItems_.empty() && unlockedAlertItems_.back()->preventInterruption();
    const bool forced = forcedToPend(forceAlertsToPendReasons_, *item);
    // A super-modal item gets past an alert that prevents interruption, another super-modal alert
    // and the allowed bundles. It is still held back by a forced reason, by setup, by a lock
    // screen that is not ready and by a locked key bag.
    return (topPrevents && !superModal) || (superModalShowing && !superModal) || forced || setupBlocked ||
           notAllowedHere || lockedButNotSetupYet_ || keyBagPend;
}

void HTAlertItemsController::pend(const std::shared_ptr<HTAlertItem>& item)
{
    // A super-modal item goes on both lists. activatePendedAlertsIfNecessary() strips it from the
    // pending ones and leaves it to _activateSuperModalAlertsIfNecessary(), so that it is not
    // activated twice.
    if (item->behavesSuperModally())
        append(superModalAlertItems_, item);
    append(pendingAlertItems_, item);
}

void HTAlertItemsController::activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    if (!item)
        return;
    // The search covers pending items too, so a second item of the class is refused even while the
    // first only waits. An item still on a list would count as its own duplicate, which is why the
    // replaying methods take it off its list before they activate it.
    const auto sameClass = [&item](const HTAlertItem& other) { return FNTypeOf(other) == FNTypeOf(*item); };
    if (systemShuttingDown_ || isLoggingOut() ||
        (item->ignoreIfAlreadyDisplaying() && !alertItemsMatching(sameClass).empty())) {
        item->didFailToActivate();
        return;
    }
    auto setup = HTSetupManager::sharedInstance();
    const bool setupBlocked = setup->isInSetupMode() && !item->allowInSetup();
    // An item not allowed in setup either fails here or, if it agrees to wait, goes on with
    // setupBlocked true, which makes pendsItem() hold it. _stewardDidExit() replays it when setup
    // ends.
    if (setupBlocked && !item->pendInSetupIfNotAllowed()) {
        item->didFailToActivate();
        return;
    }
    if (pendsItem(item, setupBlocked)) {
        pend(item);
        return;
    }
    show(item, animated);
}

void HTAlertItemsController::show(const std::shared_ptr<HTAlertItem>& item, bool animated)
{
    auto me = self();
    // Read before the activation is noted, so that it speaks of earlier activations. Auto-unlock
    // below is for an item's first one only.
    const bool everActivated = item->_didEverActivate();
    item->willActivate();
    item->_noteActivated();
    notifyObservers([&](auto& observer) { observer.alertItemsControllerWillActivateAlertItem(me, item); });
    // A controller not made yet holds no grabbed icon.
    if (auto icons = HTIconController::sharedInstanceIfExists())
        icons->noteViewCovered();
    auto deviceLock = HTDeviceLockController::sharedController();
    const bool locked = isUILocked();
    // The alert may open the lock by itself only when no passcode stands in the way, a hardware
    // keyboard is attached, the item allows it and it has not been activated before. Such an item
    // skips the lock screen branch and is shown as an unlocked alert.
    const bool autoUnlock = locked && !deviceLock->isPasscodeLockedOrBlocked() &&
                            GREventIsHardwareKeyboardAttached() && !everActivated && item->allowAutoUnlock();
    auto lockScreenController = lockScreen();
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    if (!autoUnlock && lockScreenController && lockScreenController->wantsToHandleAlert(item)) {
        // Listed before the lock screen is asked to show it, so that a query made during the call
        // finds the item. An answer of no takes it off again.
        append(lockedAlertItems_, item);
        if (!lockScreenController->activateAlertItemAnimated(item, animated))
            remove(lockedAlertItems_, item.get());
        if (item->undimsScreen() && backlight)
            backlight->resetIdleTimerAndUndim(true);
    } else {
        // Listed before the unlock below, which can dismiss unlocked alerts in its course. That is
        // why autoUnlockingAlertItem_ has to mark this item as one to spare.
        append(unlockedAlertItems_, item);
        auto sheet = item->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(
            false, deviceLock->isPasscodeLockedOrBlocked());
        bool popupAnimated = animated && !autoUnlock;
        if (item->undimsScreen() && autoUnlock) {
            // The unlock's zoom to the home screen dismisses and pends the sheets over the lock
            // screen, but not the one it is unlocking for.
            struct Unlocking {
                // Restores the former value when the block ends, however it is left. If showing
                // one item unlocks while another unlock is under way, the outer item is marked
                // again afterwards.
                const HTAlertItem*& slot;
                const HTAlertItem* before;
                ~Unlocking() { slot = before; }
            } unlocking{autoUnlockingAlertItem_, std::exchange(autoUnlockingAlertItem_, item.get())};
            HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(
                2, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
            popupAnimated = false;
        } else if (item->undimsScreen()) {
            if (backlight)
                backlight->resetIdleTimerAndUndimForBulletin();
            popupAnimated = animated;
        }
        if (sheet)
            sheet->popupAlertAnimated(popupAnimated);
        HTMiniAlertController::sharedInstance()->hideApplicationMiniAlerts();
        // Replaying clears the super-modal list first, so an item that shows again is put back
        // here. The check keeps out a second entry when it is still listed.
        if (item->behavesSuperModally() && !contains(superModalAlertItems_, item.get()))
            superModalAlertItems_.push_back(item);
    }
    // Zero or a negative interval means the alert stays until something else dismisses it.
    if (item->autoDismissInterval() > 0)
        scheduleAutoDismiss(item);
    // Observers hear first, then the item itself, then clients in other processes. Anything they
    // do in response finds the lists already up to date.
    notifyObservers([&](auto& observer) { observer.alertItemsControllerDidActivateAlertItem(me, item); });
    item->didActivate();
    notifySystemOfAlertItemActivation(item);
    if (item->preventLockOver() && backlight)
        backlight->resetIdleTimerAndUndim(false);
}

// Auto-dismissal.

void HTAlertItemsController::scheduleAutoDismiss(const std::shared_ptr<HTAlertItem>& item)
{
    // Assigning over the map entry would drop the old timer without invalidating it, so it is
    // stopped first. This also lets the method serve as a restart.
    cancelAutoDismiss(item.get());
    // Weak pointers keep a waiting timer from holding the controller or the item alive; if either
    // has gone when it fires, nothing happens.
    std::weak_ptr<HTAlertItemsController> weakSelf = self();
    std::weak_ptr<HTAlertItem> weakItem = item;
    autoDismissTimers_[item.get()] =
        FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(item->autoDismissInterval(), false, [weakSelf, weakItem](FNTimer&) {
            auto controller = weakSelf.lock();
            auto dismissed = weakItem.lock();
            if (controller && dismissed)
                controller->autoDismissAlertItem(dismissed);
        });
}

void HTAlertItemsController::cancelAutoDismiss(const HTAlertItem* item)
{
    const auto found = autoDismissTimers_.find(item);
    if (found == autoDismissTimers_.end())
        return;
    found->second->invalidate();
    autoDismissTimers_.erase(found);
}

void HTAlertItemsController::autoDismissAlertItem(const std::shared_ptr<HTAlertItem>& item)
{
    // The timer has fired and does not repeat, so its entry just goes. The cancelAutoDismiss()
    // inside the deactivation then finds nothing and returns.
    autoDismissTimers_.erase(item.get());
    deactivateAlertItemReason(item, HTAlertItemDeactivationReasonAutoDismiss);
}

void HTAlertItemsController::resetAutoDismissTimer()
{
    Items running;
    // Only items with a timer running are restarted, each with its full interval: an alert with an
    // interval of 10 seconds, reset after 7, goes at 17.
    for (const auto& item : alertItemsMatching([this](const HTAlertItem& each) { return autoDismissTimers_.count(&each) > 0; }))
        running.push_back(item);
    for (const auto& item : running)
        scheduleAutoDismiss(item);
}

// Deactivation.

void HTAlertItemsController::deactivateAlertItemReasonAnimated(const std::shared_ptr<HTAlertItem>& given,
                                                               HTAlertItemDeactivationReason reason, bool animated)
{
    // Callers may hand an entry of the lists this removes it from.
    const std::shared_ptr<HTAlertItem> item = given;
    if (!item)
        return;
    auto me = self();
    auto lockScreenController = lockScreen();
    // All three places are looked up before anything is removed, since the steps below change the
    // lists they are read from.
    const bool onLockScreen = lockScreenController && lockScreenController->hasAlertItem(item);
    const bool inLocked = contains(lockedAlertItems_, item.get());
    const bool inUnlocked = contains(unlockedAlertItems_, item.get());
    bool dismissSheet = false;
    // An item that is merely pending skips this block: its will and did calls are not made and it
    // has no sheet to dismiss. It is still reported to observers and taken off the pending list
    // below.
    if (inUnlocked || inLocked || onLockScreen) {
        item->willDeactivateForReason(reason);
        cancelAutoDismiss(item.get());
        if (onLockScreen || inLocked) {
            if (lockScreenController)
                lockScreenController->deactivateAlertItemAnimated(item, animated);
            // An ordinary locked item that is only pended keeps its place in this list. A
            // super-modal one leaves it, because its replay through show() adds it again.
            if (reason != HTAlertItemDeactivationReasonPend || item->behavesSuperModally())
                remove(lockedAlertItems_, item.get());
        }
        if (inUnlocked) {
            remove(unlockedAlertItems_, item.get());
            if (lockScreenController)
                lockScreenController->deactivateAlertItemAnimated(item, animated);
            // A deactivation that comes from a button leaves the sheet alone; for other reasons it
            // is dismissed at the end of this method.
            dismissSheet = reason != HTAlertItemDeactivationReasonButton;
        }
        if (!onLockScreen && item->preventLockOver())
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->resetIdleTimerAndUndim(false);
        item->_noteDidDeactivate();
        item->_noteDeactivated();
        item->didDeactivateForReason(reason);
    }
    notifyObservers([&](auto& observer) { observer.alertItemsControllerDidDeactivateAlertItemForReason(me, item, reason); });
    // Runs for a Pend deactivation too. A caller that wants the item held has to append it after
    // this call, as moveActiveAlertsToPendingWithAnimation() does.
    remove(pendingAlertItems_, item.get());
    // Both kinds keep other alerts waiting while they are up, so their going may let the pending
    // ones through.
    if (item->behavesSuperModally() || item->preventInterruption()) {
        remove(superModalAlertItems_, item.get());
        bool replay = true;
        // No replay after a lock if the item itself comes back, since
        // convertUnlockedAlertsToLockedAlerts() activates the rest in its own loop. For an item
        // with dismissOnLock() true and reappearsAfterLock() false, the replay runs.
        if (reason == HTAlertItemDeactivationReasonLock)
            replay = !item->reappearsAfterLock() && item->dismissOnLock();
        else if (reason == HTAlertItemDeactivationReasonPend)
            replay = false;
        else if (reason == HTAlertItemDeactivationReasonLockScreenDismissal)
            replay = !item->reappearsAfterUnlock();
        if (replay)
            activatePendedAlertsIfNecessary();
    }
    if (dismissSheet) {
        if (auto sheet = item->alertSheet()) {
            // Text fields give up the focus before their sheet goes.
            for (const auto& field : sheet->textFields())
                field->resignFirstResponder();
            sheet->dismissAnimated(animated);
        }
    }
    if (item == testItem_) {
        // Cleared before the token is set, because the change can come back through
        // settingsChangedValueForKey(), which would deactivate a test item still held here.
        testItem_ = nullptr;
        settings_->setTestItemToken(0);
    }
}

bool HTAlertItemsController::deactivateAll(const Items& items, HTAlertItemDeactivationReason reason, bool animated)
{
    // Each deactivation edits the member lists, so the caller must pass a separate list and not
    // one of those members.
    for (const auto& item : items)
        deactivateAlertItemReasonAnimated(item, reason, animated);
    return !items.empty();
}

bool HTAlertItemsController::deactivateAlertForMenuClickOrSystemGestureWithAnimation(bool animated)
{
    // What showed before an unlocking item came is still the top for the unlock's own dismissal.
    const auto top = std::find_if(unlockedAlertItems_.rbegin(), unlockedAlertItems_.rend(),
                                  [this](const auto& each) { return each.get() != autoUnlockingAlertItem_; });
    // With [A, B] up and B the unlocking item, A is tried. With B alone, the search reaches the
    // end and the answer is no.
    if (top == unlockedAlertItems_.rend() || !(*top)->allowMenuButtonDismissal())
        return false;
    deactivateAlertItemReasonAnimated(*top, HTAlertItemDeactivationReasonMenuButtonOrSystemGesture, animated);
    return true;
}

// Replay and the lock screen's hand-over.

void HTAlertItemsController::activatePendedAlertsIfNecessary()
{
    // The list is emptied before the loop, because an item whose obstacle remains is pended again
    // by activateAlertItem(). Appending to the list being walked would invalidate the iteration,
    // and emptying it afterwards would lose those items.
    Items pended = std::exchange(pendingAlertItems_, {});
    for (const auto& superModal : superModalAlertItems_)
        remove(pended, superModal.get());
    for (const auto& item : pended)
        activateAlertItem(item);
    _activateSuperModalAlertsIfNecessary();
}

void HTAlertItemsController::_activateSuperModalAlertsIfNecessary()
{
    // A super-modal alert already in front keeps its place and the others wait for its
    // deactivation, which calls for a replay.
    auto visible = visibleAlertItem();
    if (visible && visible->behavesSuperModally())
        return;
    auto lockScreenController = lockScreen();
    if (isUILocked() && lockScreenController) {
        auto current = lockScreenController->currentAlertItem();
        if (current && current->behavesSuperModally())
            return;
    }
    Items items = superModalAlertItems_;
    // Dequeuing hands the lock screen's waiting items over to this controller, so from here on the
    // local copy is what keeps them.
    if (lockScreenController)
        for (const auto& item : lockScreenController->dequeueAllPendingSuperModalAlertItems())
            items.push_back(item);
    // Cleared so that the loop can fill it again: pend() or show() puts back each item that
    // belongs there. The Pend reason in the loop also keeps the deactivation from starting another
    // replay within this one.
    superModalAlertItems_.clear();
    for (const auto& item : items) {
        deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonPend, true);
        activateAlertItem(item);
    }
}

void HTAlertItemsController::convertUnlockedAlertsToLockedAlerts()
{
    Items items = unlockedAlertItems_;
    items.insert(items.end(), pendingAlertItems_.begin(), pendingAlertItems_.end());
    // Super-modal items can be on the other lists as well. Taking them out and adding them at the
    // end handles each once, and activates them last so that they end on top.
    for (const auto& superModal : superModalAlertItems_)
        remove(items, superModal.get());
    items.insert(items.end(), superModalAlertItems_.begin(), superModalAlertItems_.end());
    for (const auto& item : items) {
        auto sheet = item->alertSheet();
        const bool animating = sheet && sheet->isAnimating();
        // Only an item that is dismissed on lock, does not reappear and is not in mid-animation
        // goes for good. The others are deactivated and activated again, which sends them through
        // the lock screen's choice in show().
        if (item->dismissOnLock() && !animating && !item->reappearsAfterLock()) {
            deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonLock, false);
            continue;
        }
        // A sheet caught in mid-animation has its window made transparent, so that the rest of the
        // animation is not seen over the lock screen.
        if (animating && sheet->window())
            sheet->window()->setAlpha(0);
        deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonLock, false);
        activateAlertItem(item);
    }
}

void HTAlertItemsController::noteVolumeOrLockPressedOverLockedAlerts()
{
    // Walks a copy, as an item may dismiss itself in answer to the press.
    for (const auto& item : Items(lockedAlertItems_))
        item->noteVolumeOrLockPressed();
}

void HTAlertItemsController::_lockedButNotSetupYetChanged()
{
    auto lockScreenController = lockScreen();
    // True while the UI is locked with no lock screen controller ready for alerts, including when
    // there is none yet. pendsItem() then holds back every item, super-modal ones too.
    const bool value = isUILocked() && !(lockScreenController && lockScreenController->canHandleAlerts());
    if (value == lockedButNotSetupYet_)
        return;
    lockedButNotSetupYet_ = value;
    // Replays only when the lock screen has become ready. If the value turned false because the UI
    // was unlocked, nothing is replayed here.
    if (!value && isUILocked() && lockScreenController && lockScreenController->canHandleAlerts())
        activatePendedAlertsIfNecessary();
}

void HTAlertItemsController::_stewardDidExit()
{
    // With a reason still held, a replay would pend most items again;
    // setForceAlertsToPendForReason() runs it when the last reason goes.
    if (forceAlertsToPendReasons_.empty())
        activatePendedAlertsIfNecessary();
}

// Forced pending.

void HTAlertItemsController::setForceAlertsToPendForReason(bool flag, const std::string& reason)
{
    FN_ASSERT(!reason.empty(), "a valid reason must be given for changing the pending state");
    if (flag) {
        // The reasons are a set, not a count: setting one twice is undone by one removal. This
        // affects later activations only; alerts already up stay until
        // moveActiveAlertsToPendingWithAnimation() is called.
        forceAlertsToPendReasons_.insert(reason);
        return;
    }
    const bool wasForced = !forceAlertsToPendReasons_.empty();
    forceAlertsToPendReasons_.erase(reason);
    // Replays on the step from some reasons to none. With two held, dropping the first does
    // nothing and dropping the second replays; dropping one that was not held, with the set empty,
    // does nothing either.
    if (wasForced && forceAlertsToPendReasons_.empty())
        activatePendedAlertsIfNecessary();
}

void HTAlertItemsController::moveActiveAlertsToPendingWithAnimation(bool animated)
{
    // Items are moved only while a reason is held, as it is the end of that reason that brings
    // them back.
    if (forceAlertsToPendReasons_.empty())
        return;
    for (const auto& item : Items(unlockedAlertItems_)) {
        // The item an unlock is for comes with the unlock, not with what it takes away.
        if (item.get() == autoUnlockingAlertItem_ || !forcedToPend(forceAlertsToPendReasons_, *item))
            continue;
        deactivateAlertItemReasonAnimated(item, HTAlertItemDeactivationReasonPend, animated);
        // Has to follow the deactivation, which removes the item from this same list.
        append(pendingAlertItems_, item);
    }
}

void HTAlertItemsController::deactivateAlertItemsForFullscreenAlertActivationAndPendMiniAlerts(bool pendMiniAlerts)
{
    const auto dismissesForModal = [](const Items& items) {
        Items found;
        std::copy_if(items.begin(), items.end(), std::back_inserter(found),
                     [](const auto& item) { return item->dismissOnModalDisplayActivation(); });
        return found;
    };
    if (!unlockedAlertItems_.empty()) {
        // Items that give way to a modal display are dismissed outright first, so that only the
        // remaining ones are moved to the pending list and return later.
        deactivateAll(dismissesForModal(unlockedAlertItems_), HTAlertItemDeactivationReasonProgrammatic, true);
        if (pendMiniAlerts) {
            setForceAlertsToPendForReason(true, kFullscreenAlertPendReason);
            moveActiveAlertsToPendingWithAnimation(true);
        }
    }
    if (!lockedAlertItems_.empty())
        deactivateAll(dismissesForModal(lockedAlertItems_), HTAlertItemDeactivationReasonProgrammatic, true);
}

void HTAlertItemsController::stopPendingAlertItemsForFullscreenAlert()
{
    // The held alerts come back now only if no other reason remains, such as a suppression
    // assertion.
    setForceAlertsToPendForReason(false, kFullscreenAlertPendReason);
}

void HTAlertItemsController::notifyObservers(const std::function<void(HTAlertItemsControllerObserver&)>& block)
{
    observers_->forEach([&](const auto& observer) { block(*observer); });
}

// Suppression assertions.

bool HTAlertItemsController::captureSuppressionAssertionWithPortReason(const std::shared_ptr<MPSendRight>& port,
                                                                     const std::string& reason)
{
    FN_ASSERT(FNIsMainThread(), "this call must be made on the main thread");
    auto assertion = HTAssertion::withClientPortReason(port, reason);
    if (!assertion) {
        FNLog("Failed to create alertItemsSuppression assertion for reason %@", reason);
        return false;
    }
    FNLog("Adding alertItemsSuppression assertion : %@", assertion);
    // The assertion reports its end to assertionExpired(), which finds it in the list kept here.
    assertion->setDelegate(std::static_pointer_cast<HTAssertionDelegate>(self()));
    suppressionAssertions_.push_back(assertion);
    // All assertions share this one reason, and the list tells when it may go: with two captured,
    // the first to expire leaves the reason in place and the second lifts it.
    setForceAlertsToPendForReason(true, "suppressionAssertions");
    moveActiveAlertsToPendingWithAnimation(true);
    return true;
}

void HTAlertItemsController::assertionExpired(const std::shared_ptr<HTAssertion>& assertion)
{
    const bool hadAny = !suppressionAssertions_.empty();
    std::erase(suppressionAssertions_, assertion);
    if (hadAny && suppressionAssertions_.empty()) {
        FNLog("Removing alertItemsSuppression assertion : %@", assertion);
        setForceAlertsToPendForReason(false, "suppressionAssertions");
    }
}

// Clients of other processes.

void HTAlertItemsController::notifySystemOfAlertItemActivation(const std::shared_ptr<HTAlertItem>& item)
{
    // Nothing is posted without a listening client, and type 0 marks an item that is not to be
    // announced.
    if (notificationClientCount_ == 0 || !item || item->alertItemNotificationType() == 0)
        return;
    _postAlertPresentedNotificationForTypeSenderDate(item->alertItemNotificationType(), item->alertItemNotificationSender(),
                                                     item->alertItemNotificationDate());
}

void HTAlertItemsController::observerAddBulletinForFeed(POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t)
{
    if (notificationClientCount_ == 0 || !bulletin || bulletin->TunixOutAlertType() == 0)
        return;
    // An empty title is a bulletin without one: no sender.
    std::optional<std::string> sender;
    if (!bulletin->title().empty())
        sender = bulletin->title();
    std::optional<FNDate> date;
    if (bulletin->date())
        date = FNDate{*bulletin->date()};
    _postAlertPresentedNotificationForTypeSenderDate(bulletin->TunixOutAlertType(), sender, date);
}

void HTAlertItemsController::_postAlertPresentedNotificationForTypeSenderDate(std::int64_t type,
                                                                             const std::optional<std::string>& sender,
                                                                             const std::optional<FNDate>& date)
{
    if (type == 0)
        return;
    // Only the type is certain to be in the dictionary; sender and date are left out when there is
    // none, so a client must allow for their absence.
    FNValue info = FNValue::dictionary({{kHTSAlertNotificationType, type}});
    if (sender)
        info.set(kHTSAlertNotificationSender, *sender);
    if (date)
        info.set(kHTSAlertNotificationDate, *date);
    notificationCenter_->postNotificationNameUserInfo(kHTSAlertPresentedNotificationName, info);
    FNLog("Notifying client of alert presentation: %@", info);
}

void HTAlertItemsController::clientStartedListening()
{
    ++notificationClientCount_;
    // One observer serves all clients. It is made for the first and kept until the last one stops.
    if (poObserver_)
        return;
    poObserver_ = std::make_shared<POObserver>();
    poObserver_->setObserverFeed(kBulletinObserverFeed);
    poObserver_->setDelegate(std::static_pointer_cast<POObserverDelegate>(self()));
}

void HTAlertItemsController::clientStoppedListening()
{
    // The count is unsigned, so it is lowered only above zero and cannot wrap. From 2 it goes to 1
    // and the observer stays; from 1 it goes to 0 and the observer is invalidated.
    const std::uint32_t before = notificationClientCount_;
    if (before > 0)
        --notificationClientCount_;
    if (before <= 1 && poObserver_) {
        poObserver_->invalidate();
        poObserver_ = nullptr;
    }
}

// The tunable test item.

void HTAlertItemsController::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    // Emptying testItem_ first matters: the deactivation resets the token to 0 if the item is
    // still the test item, and the new token read below would be lost.
    if (auto previous = std::exchange(testItem_, nullptr))
        deactivateAlertItemReason(previous, HTAlertItemDeactivationReasonProgrammatic);
    // Null when the token yields no alert item; the volume buttons are then given up.
    testItem_ = std::dynamic_pointer_cast<HTAlertItem>(HTAlertItemsSettings::newTestItemForToken(settings_->testItemToken()));
    auto bandits = HTVolumePressBandits::sharedInstance();
    auto me = std::static_pointer_cast<HTVolumePressBandit>(self());
    if (testItem_) {
        activateAlertItem(testItem_);
        bandits->addVolumePressBandit(me);
    } else {
        bandits->removeVolumePressBandit(me);
    }
}

void HTAlertItemsController::handleVolumeIncrease()
{
    // Shows the test item again after it was pended or refused; once it has been deactivated,
    // testItem_ is empty and the press does nothing.
    if (testItem_)
        activateAlertItem(testItem_);
}

void HTAlertItemsController::handleVolumeDecrease()
{
    if (testItem_)
        settings_->setTestItemToken(0);
}
