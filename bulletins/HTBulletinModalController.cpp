/*
 * Decides which bulletins become modal alerts, when they may be shown and who shows them. Observer
 * callbacks are wrapped in blocks that run at once if canShowAlertForFeed() agrees, or else wait
 * in queue_ for a later pass, such as the one after an unlock. An add picks a handler, either one
 * registered for the section or this controller, and records it by bulletin identifier so that
 * later changes and removals reach the same one. As a handler, the controller makes the alert and
 * keeps a weak record of it, which the alert's destructor clears through
 * destroyingAlertWithBulletin().
 */
#include "bulletins/HTBulletinModalController.h"

#include "bulletins/HTBulletinAttachmentFactory.h"

#include "bulletins/HTBulletinModalAlert.h"
#include "compositing/GXImage.h"
#include "core/HTUserAgent.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTBulletinEvent.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "postwall/POBulletin.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <algorithm>

namespace {

// Both accessors share this one holder, so sharedInstanceIfExists() can tell whether
// sharedInstance() has made the controller yet. _init() runs after make_shared because self()
// needs an owning shared_ptr.
FNProcessWide<HTBulletinModalController>& bulletinModalController()
{
    static FNProcessWide<HTBulletinModalController> controller([] {
        auto made = std::make_shared<HTBulletinModalController>();
        made->_init();
        return made;
    });
    return controller;
}

} // namespace

std::shared_ptr<HTBulletinModalController> HTBulletinModalController::sharedInstance()
{
    return bulletinModalController().get();
}

std::shared_ptr<HTBulletinModalController> HTBulletinModalController::sharedInstanceIfExists()
{
    return bulletinModalController().getIfMade();
}

std::shared_ptr<HTBulletinModalController> HTBulletinModalController::self()
{
    return std::static_pointer_cast<HTBulletinModalController>(shared_from_this());
}

void HTBulletinModalController::_init()
{
    HTBulletinWindowController::sharedInstance()->addBusyClient(self());
    observer_ = std::make_shared<POObserver>();
    observer_->setDelegate(self());
    observer_->setObserverFeed(kObserverFeed);
    // Weak, so the blocks registered below do not keep the controller alive.
    std::weak_ptr<HTBulletinModalController> weakSelf = self();
    auto center = FNNotificationCenter::defaultCenter();
    observations_.push_back(center->addObserverForName(HTAggregateLockStateDidChangeNotification, nullptr, FNQueue::main(),
                                                       [weakSelf](const std::shared_ptr<FNNotification>&) {
                                                           if (auto strong = weakSelf.lock())
                                                               strong->_lockStateChanged();
                                                       }));
    observations_.push_back(center->addObserverForName(HTMarkLockedBulletinsAsReadNotification, nullptr, FNQueue::main(),
                                                       [weakSelf](const std::shared_ptr<FNNotification>&) {
                                                           // Only adds go: the bulletins were seen on
                                                           // the lock screen, but a withdrawal still
                                                           // has to take its alert away.
                                                           if (auto strong = weakSelf.lock())
                                                               std::erase_if(strong->queue_, [](const PendedEvent& pended) {
                                                                   return pended.isAdd;
                                                               });
                                                       }));
}

void HTBulletinModalController::_lockStateChanged()
{
    if (isDeviceUILocked())
        return;
    std::weak_ptr<HTBulletinModalController> weakSelf = self();
    // The state may change again during the delay, so the pass tests each event anew, and those
    // that may not be shown at that moment stay queued.
    FNQueue::main()->asyncAfter(kUnlockRetryDelay, [weakSelf] {
        if (auto strong = weakSelf.lock())
            strong->_dequeuePendedEventsIfPossible();
    });
}

bool HTBulletinModalController::isDeviceUILocked() const
{
    return HTLockStateAggregator::sharedInstance()->lockState() & (HTAggregateLockStateUILocked | HTAggregateLockStateBlocked);
}

bool HTBulletinModalController::isDevicePasscodeLocked() const
{
    return HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked;
}

bool HTBulletinModalController::isLockScreenActive() const
{
    return std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(HTWorkspaceActiveAlert()) != nullptr;
}

bool HTBulletinModalController::isBulletinWindowBusy() const { return HTBulletinWindowController::sharedInstance()->isBusy(); }

// A busy window, or an active lock screen over a locked interface, holds back every feed. With a
// passcode lock but no active lock screen, only feeds that include kLockScreenFeed pass. An
// interface lock alone, with neither an active lock screen nor a passcode lock, lets any feed
// through.
bool HTBulletinModalController::canShowAlertForFeed(std::uint32_t feed) const
{
    if (isBulletinWindowBusy())
        return false;
    if (isDeviceUILocked() && isLockScreenActive())
        return false;
    if (isDevicePasscodeLocked())
        return (feed & kLockScreenFeed) != 0;
    return true;
}

std::shared_ptr<GXImage> HTBulletinModalController::attachmentImageForBulletin(const std::shared_ptr<POBulletin>& bulletin) const
{
    if (!bulletin || !observer_)
        return nullptr;
    // The cast gives null when the composed object is not a GXImage, which the alert treats as
    // having no picture.
    return std::dynamic_pointer_cast<GXImage>(bulletin->composedAttachmentImageWithObserver(*observer_));
}

std::optional<POThumbnailSizeConstraints> HTBulletinModalController::observerThumbnailSizeConstraintsForAttachmentType(POObserver&, int type)
{
    return HTBulletinAttachmentFactory::modalThumbnailConstraintsForAttachmentType(type);
}

std::shared_ptr<FNObject> HTBulletinModalController::observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver&, int type,
                                                                                                          const FNData& data,
                                                                                                          const std::string&)
{
    return HTBulletinAttachmentFactory::modalImageForAttachmentTypeThumbnailData(type, data);
}

// Null both when nothing was recorded and when the recorded alert has since been destroyed, as the
// map does not keep alerts alive.
std::shared_ptr<HTBulletinModalAlert> HTBulletinModalController::alertForBulletinID(const std::string& identifier) const
{
    const auto found = alertsByBulletinID_.find(identifier);
    return found == alertsByBulletinID_.end() ? nullptr : found->second.lock();
}

// The feed is stored with a waiting event because the same test has to be made again later. isAdd
// lets the mark-as-read notification drop waiting adds while modifications and removals stay.
void HTBulletinModalController::_executeOrPendEventBlockForFeedBulletin(std::function<void()> block, std::uint32_t feed,
                                                                        const std::shared_ptr<POBulletin>& bulletin,
                                                                        bool isAdd)
{
    if (canShowAlertForFeed(feed)) {
        block();
        return;
    }
    queue_.push_back({HTBulletinEvent::eventForBulletinFeedBlock(bulletin, feed, std::move(block)), isAdd});
}

void HTBulletinModalController::_dequeuePendedEventsIfPossible()
{
    // Holds the controller until the pass is over, even if an event's block lets go of the last
    // other reference.
    auto keep = self();
    std::vector<std::shared_ptr<HTBulletinEvent>> executed;
    // Walks a copy: an event may change the queue; each is tested at its own turn.
    const auto walk = queue_;
    for (const auto& pended : walk) {
        if (!canShowAlertForFeed(pended.event->feed()))
            continue;
        pended.event->execute();
        executed.push_back(pended.event);
    }
    // Events are removed by identity and the queue is not simply cleared, so those held back and
    // those queued during the walk remain. If A runs and makes the window busy, B is refused and
    // only A is erased.
    std::erase_if(queue_, [&](const PendedEvent& pended) {
        return std::find(executed.begin(), executed.end(), pended.event) != executed.end();
    });
}

void HTBulletinModalController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed, bool playLightsAndSirens,
    const Reply& reply)
{
    // All three conditions are needed: a bulletin on the modal feed that comes without
    // playLightsAndSirens is answered false and goes no further. The reply is given now, even if
    // the alert then has to wait in the queue.
    const bool acts = bulletin && (feed & kModalFeed) && playLightsAndSirens;
    if (reply)
        reply(acts);
    if (!acts)
        return;
    // The block may be stored in queue_, which belongs to this controller, so a strong capture
    // would form a reference cycle.
    std::weak_ptr<HTBulletinModalController> weakSelf = self();
    _executeOrPendEventBlockForFeedBulletin(
        [weakSelf, bulletin] {
            if (auto strong = weakSelf.lock())
                strong->_runAddEventForBulletin(bulletin);
        },
        feed, bulletin, true);
}

// Suppression and quiet mode are tested when the block runs, not when the bulletin arrives, so a
// bulletin that waited meets the settings of the later moment. One stopped here on its first add
// gets no handler record, and its later changes and removal then do nothing.
void HTBulletinModalController::_runAddEventForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (HTBulletinWindowController::shouldSuppressAlertForBulletin(bulletin))
        return;
    if (quietModeEnabled_ && !bulletin->bulletinAlertShouldOverrideQuietMode())
        return;
    auto registry = HTUserAgent::sharedUserAgent()->modalBulletinAlertHandlerRegistry();
    std::shared_ptr<HTBulletinAlertHandler> handler;
    // A repeated add goes back to the recorded handler without binding again, so one bulletin is
    // not split between two handlers.
    const auto recorded = handlersByBulletinID_.find(bulletin->bulletinID());
    if (recorded != handlersByBulletinID_.end())
        handler = recorded->second;
    else {
        for (const auto& candidate : registry ? registry->alertHandlersForSection(bulletin->sectionID())
                                              : std::vector<std::shared_ptr<HTBulletinAlertHandler>>{}) {
            // The first candidate to bind takes the bulletin and the rest are not asked. Without a
            // registry the list is empty and the controller handles the bulletin itself.
            if (candidate->bindBulletinForRegistry(bulletin, registry)) {
                handler = candidate;
                auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
                // The controller's own alerts sync the dismissal when they are destroyed; for a
                // bulletin bound to another handler it is done here, unless the interface is
                // locked.
                if (!lockScreen || !lockScreen->isUILocked())
                    _syncDismissalForBulletin(bulletin);
                break;
            }
        }
    }
    // The controller records itself as an empty handler: it would otherwise hold itself.
    handlersByBulletinID_[bulletin->bulletinID()] = handler;
    if (!handler)
        handler = self();
    handler->handleEventWithBulletinForRegistry(HTBulletinAlertHandler::Add, bulletin, registry);
}

void HTBulletinModalController::_sendEventToRecordedHandler(int event, const std::shared_ptr<POBulletin>& bulletin)
{
    const auto recorded = handlersByBulletinID_.find(bulletin->bulletinID());
    // A missing record and an empty one differ: with no record the event is dropped, while an
    // empty handler stands for the controller itself.
    if (recorded == handlersByBulletinID_.end())
        return;
    auto handler = recorded->second ? recorded->second : self();
    handler->handleEventWithBulletinForRegistry(event, bulletin, HTUserAgent::sharedUserAgent()->modalBulletinAlertHandlerRegistry());
}

void HTBulletinModalController::_executeOrPendHandlerEventForFeed(int event, const std::shared_ptr<POBulletin>& bulletin,
                                                                  std::uint32_t feed)
{
    if (!bulletin)
        return;
    std::weak_ptr<HTBulletinModalController> weakSelf = self();
    _executeOrPendEventBlockForFeedBulletin(
        [weakSelf, event, bulletin] {
            if (auto strong = weakSelf.lock())
                strong->_sendEventToRecordedHandler(event, bulletin);
        },
        feed, bulletin, false);
}

void HTBulletinModalController::observerModifyBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin)
{
    _executeOrPendHandlerEventForFeed(HTBulletinAlertHandler::Modify, bulletin, observer.observerFeed());
}

void HTBulletinModalController::observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    _executeOrPendHandlerEventForFeed(HTBulletinAlertHandler::Remove, bulletin, kRemoveFeed);
}

// An answered bulletin is treated as removed, so an alert still showing it is taken away too.
void HTBulletinModalController::observerNoteServerReceivedResponseForBulletin(POObserver& observer,
                                                                             const std::shared_ptr<POBulletin>& bulletin)
{
    observerRemoveBulletin(observer, bulletin);
}

// Later changes and removals for the identifier find no handler and are dropped; the record of an
// alert already made is left as it is.
void HTBulletinModalController::observerPurgeReferencesToBulletinID(POObserver&, const std::string& identifier)
{
    handlersByBulletinID_.erase(identifier);
}

void HTBulletinModalController::observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& identifiers)
{
    // Waiting events have to go too, or a later pass could bring up an alert for a bulletin that
    // is no longer valid.
    std::erase_if(queue_, [&](const PendedEvent& pended) { return identifiers.contains(pended.event->bulletinID()); });
    // Walks the identifiers and not the alert records, because a dismissal may destroy the alert,
    // whose destructor erases its record from that map.
    for (const auto& identifier : identifiers) {
        handlersByBulletinID_.erase(identifier);
        if (auto alert = alertForBulletinID(identifier))
            alert->dismissWithReason(kWithdrawnReason);
    }
}

void HTBulletinModalController::observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t overrides)
{
    quietModeEnabled_ = overrides == 1;
}

void HTBulletinModalController::observerNoteServerConnectionStateChanged(POObserver& observer, bool connected)
{
    // While the connection is down the last known quiet mode stays in force; each new connection
    // asks for the current overrides and passes the answer on as if it were a change.
    if (!connected)
        return;
    std::weak_ptr<HTBulletinModalController> weakSelf = self();
    observer.getAlertBehaviorOverridesWithCompletion([weakSelf](std::uint32_t overrides) {
        if (auto strong = weakSelf.lock())
            strong->observerNoteAlertBehaviorOverridesChanged(*strong->observer_, overrides);
    });
}

void HTBulletinModalController::handleEventWithBulletinForRegistry(int event, const std::shared_ptr<POBulletin>& bulletin,
                                                                   const std::shared_ptr<HTBulletinAlertHandlerRegistry>&)
{
    switch (event) {
    case HTBulletinAlertHandler::Add: {
        // The earlier alert must be looked up before the next line overwrites its record. The new
        // alert holds it and dismisses it in didActivate(), so the old one stays until its
        // successor is active.
        auto alert = std::make_shared<HTBulletinModalAlert>(bulletin, alertForBulletinID(bulletin->bulletinID()));
        alertsByBulletinID_[bulletin->bulletinID()] = alert;
        HTUserAgent::sharedUserAgent()->activateModalBulletinAlert(alert);
        break;
    }
    case HTBulletinAlertHandler::Remove:
        if (auto alert = alertForBulletinID(bulletin->bulletinID()))
            alert->dismissWithReason(kWithdrawnReason);
        break;
    // A modification ends here without effect: the alert on screen keeps the bulletin it was made
    // with.
    default:
        break;
    }
}

// With alert B recorded over A for the same identifier, A's destructor finds B and leaves both the
// record and the feed alone. When B goes, its weak record is already empty, which passes the test,
// so the dismissal is synced and the record erased.
void HTBulletinModalController::destroyingAlertWithBulletin(const HTBulletinModalAlert* alert,
                                                            const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    const auto found = alertsByBulletinID_.find(bulletin->bulletinID());
    if (found == alertsByBulletinID_.end())
        return;
    // The weak record is already empty while its alert is being destroyed.
    auto recorded = found->second.lock();
    if (recorded && recorded.get() != alert)
        return;
    _syncDismissalForBulletin(bulletin);
    alertsByBulletinID_.erase(found);
}

void HTBulletinModalController::_syncDismissalForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    // A bulletin dealt with as a modal alert does not wait again on the lock screen.
    if (!bulletin->allowsAddingToLockScreenWhenUnlocked())
        observer_->removeBulletinsInSectionFromFeed({bulletin->bulletinID()}, bulletin->sectionID(), kLockScreenFeed);
}

// Enters by the same callback as a bulletin from the server, so queueing, quiet mode and the
// choice of handler apply to it as well. The counter gives each call a new identifier; a repeated
// one would make the new alert supersede the previous test alert.
void HTBulletinModalController::showTestBulletin()
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("TestBulletin-" + std::to_string(testBulletinCount_));
    bulletin->setTitle("Reminder #" + std::to_string(testBulletinCount_));
    ++testBulletinCount_;
    bulletin->setMessage("Buy Groceries\nthe grocery on 24th");
    bulletin->setSectionID("TestSectionID");
    auto view = POAction::actionWithIdentifierTitle("view", "View Reminder");
    view->setLaunchBundleID("com.varnel.reminders");
    bulletin->setDefaultAction(view);
    auto remind = POAction::actionWithIdentifierTitle("remind", "Remind me in 15 minutes");
    remind->setLaunchBundleID("com.varnel.reminders");
    auto complete = POAction::actionWithIdentifierTitle("complete", "Mark As Completed");
    complete->setLaunchBundleID("com.varnel.reminders");
    bulletin->setSupplementaryActions({remind, complete});
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(*observer_, bulletin, kModalFeed, true, nullptr);
}
