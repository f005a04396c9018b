#include "lockscreen-notifications/HTLockScreenNotificationListController.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "compositing/GXImage.h"

#include "alerts/HTAlertItemsController.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinSoundController.h"
#include "core/Hearth.h"
#include "core/HTAlarmLogger.h"
#include "core/HTDefaults.h"
#include "core/HTPolicyAggregator.h"
#include "core/HTVolumePressBandits.h"
#include "device/HTBacklightController.h"
#include "device/HTClockNotificationManager.h"
#include "device/HTMediaController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWSerialQueue.h"
#include "groundwork/GWSerializedRequestQueue.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "hearthservices/HTSCardItem.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen-notifications/HTAwayBulletinListItem.h"
#include "lockscreen-notifications/HTAwayCardListItem.h"
#include "lockscreen-notifications/HTAwaySystemAlertItem.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen-notifications/HTSnoozedAlarmListItem.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "postwall/POBulletin.h"
#include "power/PXPersistentTimer.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>

namespace {

std::set<std::string> identifiersOf(const HTAwayBulletinListItem& item)
{
    std::set<std::string> identifiers;
    for (const auto& bulletin : item.bulletins())
        identifiers.insert(bulletin->bulletinID());
    return identifiers;
}

} // namespace

HTLockScreenNotificationListController::HTLockScreenNotificationListController()
{
    observer_ = std::make_shared<POObserver>();
    observer_->setObserverFeed(8);
    bulletinRequestQueue_ = std::make_shared<GWSerializedRequestQueue>(
        GWSerialQueue::queueWithLabel("HTLockScreenNotificationListControllerBulletinQueue"), nullptr);
    powerAssertionID_ = 0;
}

std::shared_ptr<HTLockOverlayStylePropertiesFactory> HTLockScreenNotificationListController::underlayPropertiesFactory()
{
    return HTLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(0);
}

std::shared_ptr<HTLockScreenNotificationListController> HTLockScreenNotificationListController::make()
{
    auto made = std::make_shared<HTLockScreenNotificationListController>();
    made->observer_->setDelegate(made);
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = made;
    const auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTRingerChangedNotification, HTLockButtonPressedNotification, HTMenuButtonPressedNotification,
                             HTVolumeChangedNotification})
        made->observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (const auto self = weakSelf.lock())
                self->_hardwareButtonPressed();
        }));
    made->observations_.push_back(center->addObserverForName(
        "HTVolumeButtonsDisplayBannerChangedNotification", nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (const auto self = weakSelf.lock())
                self->_reloadVolumePressBanditPreference();
        }));
    made->observations_.push_back(center->addObserverForName(
        HTClockScheduledNotificationsDidChangeNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>& note) {
            std::vector<std::shared_ptr<UESLocalNotification>> notifications;
            if (const auto* list = note->userInfo()[HTClockLocalNotificationKey].asArray())
                for (const auto& entry : *list)
                    if (auto notification = entry.asObjectOf<UESLocalNotification>())
                        notifications.push_back(std::move(notification));
            FNQueue::main()->async([weakSelf, notifications] {
                if (const auto self = weakSelf.lock())
                    self->_scheduledClockLocalNotificationsDidChange(notifications);
            });
        }));
    made->_reloadVolumePressBanditPreference();
    // Quiet mode may have come on before this list: the server's changes tell only what follows.
    made->_fetchAlertBehaviorOverrides();
    HTClockNotificationManager::sharedInstance()->scheduledLocalNotificationsWithResult([weakSelf](const UESLocalNotifications& notifications) {
        FNQueue::main()->async([weakSelf, notifications] {
            if (const auto self = weakSelf.lock())
                self->_scheduledClockLocalNotificationsDidChange(notifications);
        });
    });
    return made;
}

HTLockScreenNotificationListController::~HTLockScreenNotificationListController()
{
    prepareForTeardown();
    killBulletinSounds();
    _releasePowerAssertion();
    // The application object holds its receivers weakly and drops this one now.
    if (const auto banners = HTBulletinBannerController::sharedInstanceIfExists())
        banners->removeAllCachedBanners();
    observations_.clear();
    observer_->invalidate();
}

std::shared_ptr<HTLockScreenNotificationListController> HTLockScreenNotificationListController::self() const
{
    return std::static_pointer_cast<HTLockScreenNotificationListController>(
        std::const_pointer_cast<FNObject>(PWViewController::shared_from_this()));
}

void HTLockScreenNotificationListController::loadView()
{
    if (!notificationView_) {
        notificationView_ = HTLockScreenNotificationListView::withFrame(FNRect::make(0, 0, 0, 0));
        notificationView_->setDelegate(self());
        notificationView_->setModel(self());
        _enablePocketDetection();
        _addBounceAnimator();
        _updateMotionGestureObservation();
    }
    setView(notificationView_);
    if (!listItems_.empty()) {
        if (!isUsingBanners())
            if (const auto owner = delegate())
                owner->notificationListBecomingVisible(true);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTMarkLockedBulletinsAsReadNotification);
    }
}

void HTLockScreenNotificationListController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    for (const auto& item : listItems_) {
        const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item);
        if (!group || !group->wantsFullscreenPresentation())
            continue;
        const auto owner = delegate();
        HTAlarmLogger::sharedInstance()->log("Present item if needed on %@: %@", owner ? "delegate" : "(null)", group->description());
        if (owner)
            owner->presentFullscreenBulletinAlertWithItem(group);
        break;
    }
}

void HTLockScreenNotificationListController::prepareForTeardown()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    setActivePlugin(nullptr);
    bounceAnimator_.reset();
    hintingCell_.reset();
    if (notificationView_) {
        notificationView_->setDelegate(nullptr);
        notificationView_->setModel(nullptr);
        notificationView_->prepareForRemoval();
        notificationView_->removeFromSuperview();
        notificationView_.reset();
        setView(nullptr);
    }
    deferredModelUpdateBlock_ = nullptr;
    _killRealerts(nullptr);
    _disablePocketDetection();
    actionContext_.reset();
    // From the destructor there is no owner left to name; the gesture controller drops dead observers.
    if (const auto me = PWViewController::weak_from_this().lock(); me && observingRaise_)
        HTMotionGestureController::sharedInstance()->removeGestureObserver(
            std::static_pointer_cast<HTLockScreenNotificationListController>(me));
    observingRaise_ = false;
}

void HTLockScreenNotificationListController::setIsOnscreen(bool onscreen)
{
    isOnscreen_ = onscreen;
    if (onscreen)
        hasMissedUnreadNotifications_ = false;
}

void HTLockScreenNotificationListController::setInScreenOffMode(bool screenOff)
{
    if (notificationView_)
        notificationView_->setInScreenOffMode(screenOff);
}

void HTLockScreenNotificationListController::lockScreenViewDidEndScrollingOnPage(long page)
{
    if (notificationView_)
        notificationView_->lockScreenDidEndScrollingOnPage(page);
}

bool HTLockScreenNotificationListController::_isSmartCoverClosed()
{
    const auto hearth = Hearth::sharedApplicationIfExists();
    return hearth && hearth->caseIsEnabledAndLatched();
}

void HTLockScreenNotificationListController::setLockScreenActionContext(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    actionContext_ = context && _isSmartCoverClosed() ? nullptr : context;
}

bool HTLockScreenNotificationListController::hasAnyContent() const
{
    return !hasDeferredUpdateToClearListItems_ && !listItems_.empty();
}

std::shared_ptr<HTAwayListItem> HTLockScreenNotificationListController::listItemAtIndexPath(const FNIndexPath& indexPath) const
{
    const std::size_t row = indexPath.length() > 1 ? indexPath.indexAtPosition(1) : 0;
    return row < listItems_.size() ? listItems_[row] : nullptr;
}

// Model changes --------------------------------------------------------------------------------

void HTLockScreenNotificationListController::noteListViewReadyForModelUpdate()
{
    if (auto change = std::move(deferredModelUpdateBlock_)) {
        deferredModelUpdateBlock_ = nullptr;
        change();
    }
}

void HTLockScreenNotificationListController::_sortItemList(std::vector<std::shared_ptr<HTAwayListItem>>& items) const
{
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        if (a->isCritical() != b->isCritical())
            return a->isCritical();
        const FNDate far = FNDate::distantPast();
        return a->sortDate().value_or(far) > b->sortDate().value_or(far);
    });
}

void HTLockScreenNotificationListController::_runWithViewUpdate(Change change, const std::function<void()>& viewUpdate, bool rejoinAfter)
{
    if (!notificationView_) {
        change();
        return;
    }
    // A new update replaces a change the view never asked for.
    deferredModelUpdateBlock_ = std::move(change);
    const auto owner = delegate();
    if (owner)
        owner->removeCoordinatedPresentingController(self());
    viewUpdate();
    // A view that did not ask still gets its model right.
    noteListViewReadyForModelUpdate();
    if (owner && rejoinAfter)
        owner->addCoordinatedPresentingController(self());
}

void HTLockScreenNotificationListController::_updateModelAndViewForAdditionOfItem(const std::shared_ptr<HTAwayListItem>& item)
{
    item->setIsNewItem(true);
    auto sorted = listItems_;
    sorted.push_back(item);
    _sortItemList(sorted);
    const std::size_t index = static_cast<std::size_t>(std::find(sorted.begin(), sorted.end(), item) - sorted.begin());
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    Change change = [weakSelf, item, index] {
        if (const auto self = weakSelf.lock()) {
            self->listItems_.insert(self->listItems_.begin() + static_cast<long>(std::min(index, self->listItems_.size())), item);
            self->_updateMotionGestureObservation();
        }
    };
    if (isOnscreen_)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTMarkLockedBulletinsAsReadNotification);
    else
        hasMissedUnreadNotifications_ = true;
    const bool banners = isUsingBanners();
    const std::size_t before = listItems_.size();
    const auto view = notificationView_;
    _runWithViewUpdate(std::move(change), [view, index] { view->updateForAdditionOfItemAtIndexAllowHighlightOnInsert(index, true); }, true);
    if (!banners && before == 0) {
        if (const auto owner = delegate())
            owner->notificationListBecomingVisible(true);
    }
    if (banners && HTLockScreenNotificationBannerItemFactorySupports(item)) {
        listItemsBannerQueue_.push_back(item);
        if (bannerTarget_)
            bannerTarget_->signalSource(self());
    }
}

void HTLockScreenNotificationListController::_updateModelAndViewForModificationOfItem(const std::shared_ptr<HTAwayListItem>& item)
{
    const auto present = std::find(listItems_.begin(), listItems_.end(), item);
    if (present == listItems_.end())
        return;
    const std::size_t oldIndex = static_cast<std::size_t>(present - listItems_.begin());
    auto sorted = listItems_;
    _sortItemList(sorted);
    const std::size_t newIndex = static_cast<std::size_t>(std::find(sorted.begin(), sorted.end(), item) - sorted.begin());
    if (oldIndex != newIndex)
        item->setIsNewItem(true);
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    Change change = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_sortItemList(self->listItems_);
            self->_updateMotionGestureObservation();
        }
    };
    const auto view = notificationView_;
    _runWithViewUpdate(std::move(change), [view, oldIndex, newIndex] { view->updateForModificationOfItemWithOldIndexAndNewIndex(oldIndex, newIndex); },
                       true);
}

void HTLockScreenNotificationListController::_updateModelForRemovalOfItemUpdateView(const std::shared_ptr<HTAwayListItem>& item,
                                                                                     bool updateView)
{
    const auto present = std::find(listItems_.begin(), listItems_.end(), item);
    if (present == listItems_.end())
        return;
    const std::size_t index = static_cast<std::size_t>(present - listItems_.begin());
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    Change change = [weakSelf, item] {
        if (const auto self = weakSelf.lock()) {
            std::erase(self->listItems_, item);
            self->_updateMotionGestureObservation();
            self->hasDeferredUpdateToClearListItems_ = false;
        }
    };
    const bool banners = isUsingBanners();
    if (!banners && listItems_.size() == 1) {
        hasDeferredUpdateToClearListItems_ = true;
        if (const auto owner = delegate())
            owner->notificationListBecomingVisible(false);
    }
    if (updateView && notificationView_) {
        const auto view = notificationView_;
        _runWithViewUpdate(std::move(change), [view, index, item] { view->updateForRemovalOfItemAtIndexRemovedItem(index, item); },
                           listItems_.size() > 1);
    } else {
        change();
    }
    if (banners)
        std::erase(listItemsBannerQueue_, item);
}

bool HTLockScreenNotificationListController::removeLockScreenNotificationsPassingTest(
    const std::function<bool(const std::shared_ptr<HTAwayListItem>&)>& test)
{
    bool removed = false;
    const auto items = listItems_;
    for (const auto& item : items) {
        if (!test(item))
            continue;
        if (const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item)) {
            if (const auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
                for (const auto& bulletin : group->bulletins())
                    sounds->killSoundForBulletin(bulletin);
            if (!group->bulletins().empty())
                observer_->removeBulletinsInSectionFromFeed(identifiersOf(*group), group->bulletins().back()->sectionID(),
                                                            observer_->observerFeed());
        }
        _updateModelForRemovalOfItemUpdateView(item, false);
        removed = true;
    }
    if (notificationView_)
        notificationView_->updateForRemovalOfItems();
    if (const auto banners = HTBulletinBannerController::sharedInstanceIfExists())
        banners->removeAllCachedBanners();
    return removed;
}

bool HTLockScreenNotificationListController::removeItemsForUnlock()
{
    return removeLockScreenNotificationsPassingTest([](const auto& item) { return item->canBeRemovedByUnlock(); });
}

bool HTLockScreenNotificationListController::removeItemsForNotificationCenterPresentation()
{
    return removeLockScreenNotificationsPassingTest([](const auto& item) { return item->canBeRemovedByNotificationCenterPresentation(); });
}

void HTLockScreenNotificationListController::_addItem(const std::shared_ptr<HTAwayListItem>& item)
{
    _updateModelAndViewForAdditionOfItem(item);
}

// Bulletins -------------------------------------------------------------------------------------

std::shared_ptr<HTAwayBulletinListItem> HTLockScreenNotificationListController::_itemForBulletinID(const std::string& bulletinID) const
{
    for (const auto& item : listItems_)
        if (auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item))
            if (group->containsBulletinWithID(bulletinID))
                return group;
    return nullptr;
}

bool HTLockScreenNotificationListController::_shouldCacheBannerForBulletin(const POBulletin& bulletin)
{
    if (bulletin.raiseAction() && bulletin.raiseAction()->hasRemoteViewAction())
        return true;
    const auto& actions = bulletin.supplementaryActionsForLayout(1);
    return std::any_of(actions.begin(), actions.end(), [](const auto& action) { return action && action->hasInteractiveAction(); });
}

void HTLockScreenNotificationListController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t, bool playLightsAndSirens, const Reply& reply)
{
    const auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = scenes ? scenes->policyAggregator() : nullptr;
    if (!bulletin || !policy || !policy->allowsCapability(2)) {
        if (reply)
            reply(false);
        return;
    }
    if (HTLockStateAggregator::sharedInstance()->lockState() == 0 && !bulletin->allowsAddingToLockScreenWhenUnlocked()) {
        if (reply)
            reply(false);
        return;
    }
    if (bulletin->wantsFullscreenPresentation())
        HTAlarmLogger::sharedInstance()->log("Add bulletin to Lock Screen: %@", bulletin->description());
    auto item = std::make_shared<HTAwayBulletinListItem>(bulletin, observer_);
    item->setShouldPlayLightsAndSirens(playLightsAndSirens);
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    // Another process's content may never come: the item waits for it only so long.
    bulletinRequestQueue_->addAsyncRequest([item](const GWSerializedRequestQueue::Completion& completion) {
        auto done = std::make_shared<bool>(false);
        const auto finish = [done, completion] {
            if (!std::exchange(*done, true))
                completion();
        };
        const auto timeout = FNQueue::main()->asyncAfter(kPreparationTimeout, [finish, bulletinID = item->activeBulletin()->bulletinID()] {
            FNLogDebug("HTLockScreenNotificationListController: listing %@ without its custom content, which did not come in time",
                  bulletinID);
            finish();
        });
        item->prepareWithCompletion([finish, timeout] {
            timeout->cancel();
            finish();
        });
    });
    bulletinRequestQueue_->addAsyncRequest([bulletin](const GWSerializedRequestQueue::Completion& completion) {
        const auto banners = HTBulletinBannerController::sharedInstanceIfExists();
        if (banners && _shouldCacheBannerForBulletin(*bulletin)) {
            banners->removeAllCachedBanners();
            banners->cacheBannerForBulletinCompletion(bulletin, completion);
        } else {
            completion();
        }
    });
    bulletinRequestQueue_->addRequest([weakSelf, item, bulletin, playLightsAndSirens, reply] {
        if (const auto self = weakSelf.lock())
            self->_addItemForBulletinPlayLightsAndSirensWithReply(item, bulletin, playLightsAndSirens, reply);
    });
}

void HTLockScreenNotificationListController::_addItemForBulletinPlayLightsAndSirensWithReply(
    const std::shared_ptr<HTAwayBulletinListItem>& newItem, const std::shared_ptr<POBulletin>& bulletin, bool playLightsAndSirens,
    const Reply& reply)
{
    std::shared_ptr<HTAwayBulletinListItem> item = _itemForBulletinID(bulletin->bulletinID());
    bool existing = item != nullptr;
    if (item) {
        item->modifyBulletin(bulletin);
    } else {
        for (const auto& candidate : listItems_) {
            const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(candidate);
            if (group && group->canCoalesceWithBulletin(*bulletin)) {
                item = group;
                break;
            }
        }
        if (item) {
            item->addBulletin(bulletin);
            existing = true;
        } else {
            item = newItem;
        }
        if (playLightsAndSirens)
            _scheduleRealerts(bulletin);
    }
    item->setTimestamp(FNDate::now());
    const auto owner = delegate();
    if (!existing) {
        if (item->wantsFullscreenPresentation()) {
            HTAlarmLogger::sharedInstance()->log("Present item on %@: %@", owner ? "delegate" : "(null)", item->description());
            if (owner)
                owner->presentFullscreenBulletinAlertWithItem(item);
        }
        _updateModelAndViewForAdditionOfItem(item);
    } else {
        _updateModelAndViewForModificationOfItem(item);
        if (bulletin->wantsFullscreenPresentation()) {
            HTAlarmLogger::sharedInstance()->log("Modify item on %@: %@", owner ? "delegate" : "(null)", item->description());
            if (owner)
                owner->modifyFullscreenBulletinAlertWithItem(item);
        }
    }
    if (playLightsAndSirens && HTLockScreenManager::sharedInstance()->isUILocked())
        _playSoundForBulletinIfPossible(bulletin);
    if (reply)
        reply(false);
}

void HTLockScreenNotificationListController::observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    bulletinRequestQueue_->addRequest([weakSelf, bulletin] {
        if (const auto self = weakSelf.lock())
            self->_modifyBulletin(bulletin);
    });
}

void HTLockScreenNotificationListController::_modifyBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    const auto item = bulletin ? _itemForBulletinID(bulletin->bulletinID()) : nullptr;
    if (!item) {
        FNLogDebug("HTLockScreenNotificationListController: Attempting to modify a bulletin I don't have");
        return;
    }
    item->modifyBulletin(bulletin);
    _updateModelAndViewForModificationOfItem(item);
    if (bulletin->wantsFullscreenPresentation())
        if (const auto owner = delegate())
            owner->modifyFullscreenBulletinAlertWithItem(item);
}

void HTLockScreenNotificationListController::observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    bulletinRequestQueue_->addRequest([weakSelf, bulletin] {
        if (const auto self = weakSelf.lock())
            self->_removeBulletin(bulletin);
    });
}

void HTLockScreenNotificationListController::_removeBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    if (const auto banners = HTBulletinBannerController::sharedInstanceIfExists())
        banners->removeCachedBannerForBulletinID(bulletin->bulletinID());
    const auto item = _itemForBulletinID(bulletin->bulletinID());
    if (!item) {
        FNLogDebug("HTLockScreenNotificationListController: Attempting to remove a bulletin I don't have");
        return;
    }
    const auto held = item->bulletinWithID(bulletin->bulletinID());
    item->removeBulletin(bulletin);
    _killRealerts(bulletin);
    if (const auto sounds = HTBulletinSoundController::sharedInstanceIfExists())
        sounds->killSoundForBulletin(held ? held : bulletin);
    if (actionContext_ && actionContext_->bulletin() && actionContext_->bulletin()->bulletinID() == bulletin->bulletinID())
        setLockScreenActionContext(nullptr);
    const auto owner = delegate();
    if (!item->bulletins().empty()) {
        _updateModelAndViewForModificationOfItem(item);
        if (bulletin->wantsFullscreenPresentation() && owner)
            owner->modifyFullscreenBulletinAlertWithItem(item);
    } else {
        _updateModelAndViewForRemovalOfItem(item);
        if (bulletin->wantsFullscreenPresentation() && owner)
            owner->dismissFullscreenBulletinAlertWithItem(item);
    }
}

void HTLockScreenNotificationListController::observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& bulletinIDs)
{
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    bulletinRequestQueue_->addRequest([weakSelf, bulletinIDs] {
        if (const auto self = weakSelf.lock())
            self->_invalidateBulletinIDs(bulletinIDs);
    });
}

void HTLockScreenNotificationListController::_invalidateBulletinIDs(const std::set<std::string>& bulletinIDs)
{
    for (const auto& bulletinID : bulletinIDs) {
        if (const auto banners = HTBulletinBannerController::sharedInstanceIfExists())
            banners->removeCachedBannerForBulletinID(bulletinID);
        const auto item = _itemForBulletinID(bulletinID);
        if (!item)
            continue;
        const auto sounds = HTBulletinSoundController::sharedInstanceIfExists();
        for (const auto& bulletin : item->bulletins()) {
            _killRealerts(bulletin);
            if (sounds)
                sounds->killSoundForBulletin(bulletin);
        }
        item->removeAllBulletins();
        _updateModelAndViewForRemovalOfItem(item);
    }
    if (actionContext_ && actionContext_->bulletin() && bulletinIDs.count(actionContext_->bulletin()->bulletinID()))
        setLockScreenActionContext(nullptr);
}

void HTLockScreenNotificationListController::observerNoteServerConnectionStateChanged(POObserver&, bool connected)
{
    if (connected)
        _fetchAlertBehaviorOverrides();
}

void HTLockScreenNotificationListController::_fetchAlertBehaviorOverrides()
{
    std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
    observer_->getAlertBehaviorOverridesWithCompletion([weakSelf](std::uint32_t overrides) {
        if (const auto self = weakSelf.lock())
            self->observerNoteAlertBehaviorOverridesChanged(*self->observer_, overrides);
    });
}

std::map<std::string, POThumbnailSizeConstraints>
HTLockScreenNotificationListController::observerMultipleThumbnailSizeConstraintsForAttachmentType(POObserver&, int type)
{
    std::map<std::string, POThumbnailSizeConstraints> constraints;
    if (auto list = HTBulletinAttachmentFactory::listThumbnailConstraintsForAttachmentType(type))
        constraints.emplace(HTAwayBulletinListAttachmentKey, *list);
    if (auto floating = HTBulletinAttachmentFactory::lockScreenFloatingThumbnailContraintsForAttachmentType(type))
        constraints.emplace(HTAwayBulletinFloatingAttachmentKey, *floating);
    return constraints;
}

std::shared_ptr<FNObject> HTLockScreenNotificationListController::observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver&, int type,
                                                                                                                       const FNData& data,
                                                                                                                       const std::string& key)
{
    return key == HTAwayBulletinListAttachmentKey ? HTBulletinAttachmentFactory::listImageForAttachmentTypeThumbnailData(type, data) : nullptr;
}

void HTLockScreenNotificationListController::observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t overrides)
{
    quietModeEnabled_ = overrides == 1;
}

void HTLockScreenNotificationListController::killBulletinSounds()
{
    const auto sounds = HTBulletinSoundController::sharedInstanceIfExists();
    if (!sounds)
        return;
    for (const auto& item : listItems_)
        if (const auto group = std::dynamic_pointer_cast<HTAwayBulletinListItem>(item))
            for (const auto& bulletin : group->bulletins())
                sounds->killSoundForBulletin(bulletin);
}

// Alert items, cards and snoozed alarms ------------------------------------------------------------

std::shared_ptr<HTAwaySystemAlertItem> HTLockScreenNotificationListController::_systemAlertItemFor(const std::shared_ptr<HTAlertItem>& alertItem) const
{
    for (const auto& item : listItems_)
        if (auto alert = std::dynamic_pointer_cast<HTAwaySystemAlertItem>(item))
            if (alertItem && alert->currentAlert() == alertItem)
                return alert;
    return nullptr;
}

bool HTLockScreenNotificationListController::activateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& alertItem, bool animated)
{
    if (!alertItem || _systemAlertItemFor(alertItem))
        return true;
    const auto item = HTAwaySystemAlertItem::withSystemAlert(alertItem);
    if (animated)
        _addItem(item);
    else
        PWView::performWithoutAnimation([&] { _addItem(item); });
    return true;
}

bool HTLockScreenNotificationListController::hasAlertItem(const std::shared_ptr<HTAlertItem>& alertItem) const
{
    return _systemAlertItemFor(alertItem) != nullptr;
}

void HTLockScreenNotificationListController::deactivateAlertItemAnimated(const std::shared_ptr<HTAlertItem>& alertItem, bool animated)
{
    const auto item = _systemAlertItemFor(alertItem);
    if (!item) {
        FNLog("not deactivating system alert for alert %@", alertItem ? alertItem->description() : std::string("(null)"));
        return;
    }
    if (animated)
        _updateModelAndViewForRemovalOfItem(item);
    else
        PWView::performWithoutAnimation([&] { _updateModelAndViewForRemovalOfItem(item); });
}

std::vector<std::shared_ptr<HTAlertItem>> HTLockScreenNotificationListController::pendOrDeactivateAlertItems()
{
    std::vector<std::shared_ptr<HTAlertItem>> collected, reappearing;
    for (const auto& item : listItems_)
        if (const auto alert = std::dynamic_pointer_cast<HTAwaySystemAlertItem>(item)) {
            collected.push_back(alert->currentAlert());
            if (alert->currentAlert()->reappearsAfterUnlock())
                reappearing.push_back(alert->currentAlert());
        }
    if (const auto alerts = HTAlertItemsController::sharedInstanceIfExists())
        for (const auto& alertItem : collected)
            alerts->deactivateAlertItemReason(alertItem, 6);
    return reappearing;
}

void HTLockScreenNotificationListController::activateCardItemAnimated(const std::shared_ptr<HTSCardItem>& cardItem, bool animated)
{
    if (!cardItem)
        return;
    for (const auto& item : listItems_)
        if (const auto card = std::dynamic_pointer_cast<HTAwayCardListItem>(item))
            if (card->cardItem() && card->cardItem()->isEqual(cardItem.get())) {
                card->setCardItem(cardItem);
                _updateModelAndViewForModificationOfItem(card);
                return;
            }
    auto card = std::make_shared<HTAwayCardListItem>();
    card->setCardItem(cardItem);
    if (animated)
        _addItem(card);
    else
        PWView::performWithoutAnimation([&] { _addItem(card); });
}

void HTLockScreenNotificationListController::deactivateCardItem(const std::shared_ptr<HTSCardItem>& cardItem)
{
    for (const auto& item : listItems_)
        if (const auto card = std::dynamic_pointer_cast<HTAwayCardListItem>(item))
            if (cardItem && card->cardItem() && card->cardItem()->isEqual(cardItem.get())) {
                _updateModelAndViewForRemovalOfItem(card);
                return;
            }
}

void HTLockScreenNotificationListController::_scheduledClockLocalNotificationsDidChange(
    const std::vector<std::shared_ptr<UESLocalNotification>>& notifications)
{
    std::vector<std::shared_ptr<UESLocalNotification>> snoozed;
    std::copy_if(notifications.begin(), notifications.end(), std::back_inserter(snoozed), [](const auto& n) { return n && n->isFromSnooze(); });
    const auto same = [](const std::shared_ptr<UESLocalNotification>& a, const std::shared_ptr<UESLocalNotification>& b) {
        return a && b && a->identifier() == b->identifier() && a->fireDate() == b->fireDate();
    };
    const auto items = listItems_;
    for (const auto& item : items)
        if (const auto alarm = std::dynamic_pointer_cast<HTSnoozedAlarmListItem>(item))
            if (std::none_of(snoozed.begin(), snoozed.end(), [&](const auto& n) { return same(n, alarm->localNotification()); }))
                _updateModelAndViewForRemovalOfItem(alarm);
    for (const auto& notification : snoozed) {
        const bool held = std::any_of(listItems_.begin(), listItems_.end(), [&](const auto& item) {
            const auto alarm = std::dynamic_pointer_cast<HTSnoozedAlarmListItem>(item);
            return alarm && same(alarm->localNotification(), notification);
        });
        if (held)
            continue;
        auto alarm = std::make_shared<HTSnoozedAlarmListItem>();
        alarm->setLocalNotification(notification);
        _addItem(alarm);
    }
}

// Actions ---------------------------------------------------------------------------------------

void HTLockScreenNotificationListController::noteUnlockActionChanged(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    setLockScreenActionContext(context);
}

std::shared_ptr<PWScrollView> HTLockScreenNotificationListController::lockScreenScrollView()
{
    const auto owner = delegate();
    return owner ? owner->lockScreenScrollView() : nullptr;
}

void HTLockScreenNotificationListController::handleLockScreenActionWithContext(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    if (!context)
        return;
    if (context->requiresUIUnlock()) {
        setLockScreenActionContext(context);
        if (const auto owner = delegate())
            owner->attemptToUnlockUIFromNotification();
        return;
    }
    if (context->requiresAuthentication() && HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked()) {
        std::weak_ptr<HTLockScreenNotificationListController> weakSelf = self();
        if (const auto owner = delegate())
            owner->authenticateForNotificationActionWithCompletion([weakSelf, context](bool authenticated) {
                if (const auto self = weakSelf.lock(); self && authenticated)
                    self->_performActionForContext(context);
            });
        return;
    }
    _performActionForContext(context);
}

void HTLockScreenNotificationListController::_performActionForContext(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    _dismissBulletinsForActionContext(*context);
    const auto bulletin = context->bulletin();
    const auto action = bulletin ? bulletin->actionWithIdentifier(context->identifier()) : nullptr;
    if (bulletin && action && action->hasInteractiveAction()) {
        HTBacklightController::sharedInstance()->resetLockScreenIdleTimerWithDuration(
            HTBacklightController::defaultLockScreenDimIntervalWhenNotificationsPresent());
        HTBulletinBannerController::sharedInstance()->modallyPresentBannerForBulletinAction(bulletin, action);
        return;
    }
    if (context->action())
        context->action()();
}

void HTLockScreenNotificationListController::_dismissBulletinsForActionContext(const HTLockScreenActionContext& context)
{
    const auto bulletin = context.bulletin();
    if (!bulletin)
        return;
    const auto action = bulletin->actionWithIdentifier(context.identifier());
    const bool dismiss = action ? action->shouldDismissBulletin() : bulletin->clearable();
    if (!dismiss)
        return;
    const auto item = _itemForBulletinID(bulletin->bulletinID());
    observer_->clearBulletinsInSection(item ? identifiersOf(*item) : std::set<std::string>{bulletin->bulletinID()}, bulletin->sectionID());
}

// Volume-button test bulletins --------------------------------------------------------------------

void HTLockScreenNotificationListController::_reloadVolumePressBanditPreference()
{
    const auto bandits = HTVolumePressBandits::sharedInstance();
    if (!bandits)
        return;
    if (HTDefaults::localDefaults()->prototypingDefaults()->shouldVolumeButtonsDisplayBanner())
        bandits->addVolumePressBandit(self());
    else
        bandits->removeVolumePressBandit(self());
}

void HTLockScreenNotificationListController::_showTestBulletin()
{
    static long counter = 1;
    const long number = counter++;
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setTitle(FNFormat("Fake Melodeon notification #%ld", number));
    bulletin->setBulletinID(FNFormat("FakeBulletin%ld", number));
    bulletin->setMessage("Hello.");
    bulletin->setSectionID("com.varnel.Store");
    auto open = POAction::action();
    open->setLaunchURL("vmss://?action=music");
    bulletin->setDefaultAction(open);
    const double now = FNDate::now().timeIntervalSinceReferenceDate;
    bulletin->setDate(now);
    bulletin->setLastInterruptDate(now);
    bulletin->setRecencyDate(now);
    bulletin->setEndDate(now + 3600);
    bulletin->setDateFormatStyle(0);
    bulletin->setHasEventDate(true);
    auto raise = POAction::action();
    raise->setLaunchBundleID("com.varnel.calendar");
    bulletin->setRaiseAction(raise);
    if (HTDefaults::localDefaults()->notificationCenterDefaults()->shouldTestBannerPlayTextTone())
        bulletin->setSound(POSound::withToneAlert(2));
    const auto make = [](const std::string& identifier, const std::string& title) {
        auto action = POAction::action();
        action->setIdentifier(identifier);
        action->setLaunchBundleID("com.varnel.calendar");
        action->setAppearance(POActionAppearance::appearanceWithTitle(title));
        return action;
    };
    const auto decline = make("Decline", "Decline");
    const auto maybe = make("Maybe", "Maybe");
    const auto accept = make("accept", "Accept");
    accept->setAuthenticationRequired(true);
    accept->setActivationMode(1);
    bulletin->setSupplementaryActions({accept, maybe, decline});
    bulletin->setSupplementaryActionsForLayout({accept, decline}, 1);
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(*observer_, bulletin, 0, true, nullptr);
}
