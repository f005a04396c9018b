/*
 * Queues bulletins that arrive from the bulletin server and hands them over as banner items when
 * the banner target asks. An arrival replaces a queued bulletin with the same ID or joins the end
 * of queue_, and the target is then signalled for the new one; peeking and dequeuing first drop
 * suppressed bulletins from the front. queuedIDs_ mirrors the IDs in queue_ and must change with
 * it, which is why removals go through the two erase helpers. Contexts prepared for modal
 * presentation live apart from the queue, in contextCache_, by bulletin ID. _init must run, on an
 * object already owned by a shared_ptr, before the rest is used.
 */
#include "bulletins/HTBulletinBannerController.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "compositing/GXImage.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "bulletins/HTBulletinWindowController.h"
#include "bulletins/HTDefaultBannerView.h"
#include "core/HTDefaults.h"
#include "core/HTVolumePressBandits.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthui/HTUIBannerContext.h"
#include "foundation/FNBundle.h"
#include "postwall/POAccessoryIcon.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "postwall/POSound.h"
#include "toolkit/PWAccessibility.h"

#include <algorithm>

namespace {

FNProcessWide<HTBulletinBannerController>& sharedBulletinBannerController()
{
    static FNProcessWide<HTBulletinBannerController> controller([] {
        auto made = std::make_shared<HTBulletinBannerController>();
        // Kept out of the constructor because _init hands out shared and weak pointers to the
        // object, which need an owning shared_ptr to exist first.
        made->_init();
        return made;
    });
    return controller;
}

// The keys a bulletin shows on the lock screen under: its section with each subsection, or the
// section alone.
std::vector<std::string> htLockScreenKeys(const POBulletin& bulletin)
{
    // Section S with subsections a and b gives S-a and S-b, but not S itself.
    // observerUpdateSectionInfo builds keys of the same form, and the two must stay alike for the
    // lookups to match.
    std::vector<std::string> keys;
    for (const auto& subsection : bulletin.subsectionIDs())
        keys.push_back(bulletin.sectionID() + "-" + subsection);
    if (keys.empty())
        keys.push_back(bulletin.sectionID());
    return keys;
}

// Numbers the test banners of the volume buttons, from 1.
unsigned long& bulletinBannerTestCounter()
{
    static unsigned long counter = 1;
    return counter;
}

const FNProcessStateReset kResetBulletinBannerTestCounter([] { bulletinBannerTestCounter() = 1; });

} // namespace

std::shared_ptr<HTBulletinBannerController> HTBulletinBannerController::sharedInstance() { return sharedBulletinBannerController().get(); }

std::shared_ptr<HTBulletinBannerController> HTBulletinBannerController::sharedInstanceIfExists() { return sharedBulletinBannerController().getIfMade(); }

void HTBulletinBannerController::_init()
{
    observer_ = std::make_shared<POObserver>();
    observer_->setObserverFeed(HTBulletinFeedBanners | HTBulletinFeedSections);
    observer_->setDelegate(std::static_pointer_cast<POObserverDelegate>(self()));
    // The blocks hold the controller weakly: it stores the observations itself, and a strong
    // reference in them could keep it alive for good.
    std::weak_ptr<HTBulletinBannerController> weakSelf = self();
    markReadObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTMarkLockedBulletinsAsReadNotification, nullptr, FNQueue::main(), [weakSelf](const auto&) {
            if (auto strong = weakSelf.lock())
                strong->_markLockedBulletinsAsRead();
        });
    auto manager = HTUIBannerTargetManager::sharedInstance();
    manager->addObserver(std::static_pointer_cast<HTUIBannerTargetManagerObserver>(self()));
    // Targets that were there before this observer are put through the same method as later ones,
    // so the choice of target has one set of rules.
    for (const auto& target : manager->targets())
        bannerTargetManagerDidAddTarget(*manager, target);
    volumeBannerObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTVolumeButtonsDisplayBannerChangedNotification", nullptr, nullptr, [weakSelf](const auto&) {
            if (auto strong = weakSelf.lock())
                strong->_reloadVolumePressBanditPreference();
        });
    // The notification tells of changes only, so the value in force at the start is read here.
    _reloadVolumePressBanditPreference();
}

void HTBulletinBannerController::_reloadVolumePressBanditPreference()
{
    auto bandits = HTVolumePressBandits::sharedInstance();
    if (HTDefaults::localDefaults()->prototypingDefaults()->shouldVolumeButtonsDisplayBanner())
        bandits->addVolumePressBandit(self());
    else
        bandits->removeVolumePressBandit(self());
}

void HTBulletinBannerController::_showTestBanner(bool withActions)
{
    // The first banner is number 1. Odd ones have a two-line message and nothing else; even ones
    // have a single line, an accessory mark and, when asked for, two actions, so pressing
    // repeatedly alternates between the layouts.
    const unsigned long number = bulletinBannerTestCounter()++;
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("ID");
    bulletin->setTitle(FNFormat("Meeting #%lu", number));
    bulletin->setSectionID("com.varnel.calendar");
    bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock("com.varnel.trekker", nullptr));
    const bool odd = number % 2 == 1;
    bulletin->setMessage(odd ? "Invitation: quarterly planning review\nToday from 3 PM to 4 PM"
                             : "Invitation: quarterly planning review, today from 3 PM to 4 PM");
    if (!odd) {
        auto mark = std::make_shared<POAccessoryIcon>();
        POAccessoryIconImage star;
        star.name = "BannerVIPAccessory";
        star.bundlePath = FNBundle::mainBundle()->bundlePath();
        mark->setImageForContentSizeCategory(std::move(star), PWContentSizeCategoryLarge);
        bulletin->setAccessoryIconMask(std::move(mark));
    }
    if (HTDefaults::localDefaults()->notificationCenterDefaults()->shouldTestBannerPlayTextTone())
        bulletin->setSound(POSound::withToneAlert(2));
    if (withActions && !odd) {
        auto answer = [](const char* title, const char* identifier) {
            auto action = POAction::actionWithLaunchBundleIDCallblock("com.varnel.calendar", nullptr);
            action->setIdentifier(identifier);
            action->setAppearance(POActionAppearance::appearanceWithTitle(std::string(title)));
            return action;
        };
        bulletin->setSupplementaryActions({answer("Accept", "view"), answer("Decline", "accept")});
    }
    // Goes in by the same entry as a bulletin from the server, so suppression and quiet mode
    // apply. Since every test bulletin has the same ID, a second one replaces the first if that is
    // still queued.
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(*observer_, bulletin, HTBulletinFeedBanners, true, nullptr);
}

HTBulletinBannerController::~HTBulletinBannerController()
{
    // observer_ is null if _init was not run.
    if (observer_)
        observer_->invalidate();
}

void HTBulletinBannerController::bannerTargetManagerDidAddTarget(HTUIBannerTargetManager&,
                                                                 const std::shared_ptr<HTUIBannerTargetBase>& target)
{
    // The first target of idiom 0 is kept until it is removed; others added meanwhile are ignored,
    // not remembered.
    if (target_ || !target || target->bannerTargetIdiom() != 0)
        return;
    target_ = target;
    target_->registerSource(self());
    // Bulletins may have been queued while there was no target to signal, so the new one is told
    // of them now.
    if (!queue_.empty())
        target_->signalSource(self());
}

void HTBulletinBannerController::bannerTargetManagerDidRemoveTarget(HTUIBannerTargetManager&,
                                                                    const std::shared_ptr<HTUIBannerTargetBase>& target)
{
    // Removal of a target other than the one in use changes nothing. After a match the queue is
    // left as it is, to wait for the next target.
    if (!target || target != target_)
        return;
    target_->unregisterSource(self());
    target_ = nullptr;
}

void HTBulletinBannerController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t, bool playLightsAndSirens, const Reply& reply)
{
    // The order of the tests matters: _replaceBulletin reads the bulletin, so null is ruled out
    // first, and queuing happens only when no queued copy was replaced. A bulletin not meant to
    // alert is ignored, though its sender still gets a reply.
    if (playLightsAndSirens && bulletin && !_replaceBulletin(bulletin))
        _queueBulletin(bulletin);
    if (reply)
        reply(playLightsAndSirens);
}

void HTBulletinBannerController::observerAddBulletinForFeed(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin,
                                                            std::uint32_t feed)
{
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(observer, bulletin, feed, true, nullptr);
}

void HTBulletinBannerController::observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    // Updates a copy that is still waiting; a modified bulletin that is not queued is not added,
    // and no banner on show is touched.
    if (bulletin)
        _replaceBulletin(bulletin);
}

void HTBulletinBannerController::_queueBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    // Both filters come before any change, so a refused bulletin leaves no trace in the queue or
    // its IDs and gets no received time.
    if (HTBulletinWindowController::shouldSuppressAlertForBulletin(bulletin))
        return;
    if (quietMode_ && !bulletin->bulletinAlertShouldOverrideQuietMode())
        return;
    bulletin->_setReceivedTime(FNDate::now().timeIntervalSinceReferenceDate);
    queue_.push_back(bulletin);
    queuedIDs_.insert(bulletin->bulletinID());
    if (target_)
        target_->signalSource(self());
}

std::ptrdiff_t HTBulletinBannerController::_indexOfQueuedBulletinID(const std::string& bulletinID) const
{
    // Most bulletins asked about are not queued: a flood must not scan the queue for each.
    if (!queuedIDs_.contains(bulletinID))
        return -1;
    auto found = std::find_if(queue_.begin(), queue_.end(), [&](const auto& queued) { return queued->bulletinID() == bulletinID; });
    return found == queue_.end() ? -1 : found - queue_.begin();
}

bool HTBulletinBannerController::_replaceBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    const auto index = _indexOfQueuedBulletinID(bulletin->bulletinID());
    if (index < 0)
        return false;
    // The newer copy keeps the place, and the time, the first one was queued at.
    bulletin->_setReceivedTime(queue_[index]->_receivedTime());
    // The ID is the same as before, so queuedIDs_ needs no change, and the target was already
    // signalled when the first copy was queued.
    queue_[index] = bulletin;
    return true;
}

void HTBulletinBannerController::_removeBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    if (const auto index = _indexOfQueuedBulletinID(bulletin->bulletinID()); index >= 0)
        _eraseQueuedAt(std::size_t(index));
}

void HTBulletinBannerController::_eraseQueuedAt(std::size_t index)
{
    // The ID goes first because it is read from the queue entry that the next line removes.
    queuedIDs_.erase(queuedIDs_.find(queue_[index]->bulletinID()));
    queue_.erase(queue_.begin() + std::ptrdiff_t(index));
}

void HTBulletinBannerController::_eraseQueuedWhere(const std::function<bool(const std::shared_ptr<POBulletin>&)>& matches)
{
    std::erase_if(queue_, matches);
    // erase_if does not tell which entries went, so the IDs are built again from what remains.
    queuedIDs_.clear();
    for (const auto& queued : queue_)
        queuedIDs_.insert(queued->bulletinID());
}

void HTBulletinBannerController::_removeNextBulletinIfNecessary()
{
    // Suppression is tested again here because it can have begun after the bulletin was queued.
    // The loop stops at the first one that may show; suppressed ones behind it stay until they
    // reach the front.
    while (!queue_.empty() && HTBulletinWindowController::shouldSuppressAlertForBulletin(queue_.front()))
        _eraseQueuedAt(0);
}

std::shared_ptr<HTUIBannerItem> HTBulletinBannerController::peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&)
{
    _removeNextBulletinIfNecessary();
    if (queue_.empty())
        return nullptr;
    // The bulletin stays queued, and others like it are not gathered, so the item dequeued next
    // may stand for more bulletins than the one peeked at.
    return HTBulletinBannerItem::itemWithBulletinAndObserver(queue_.front(), observer_);
}

std::shared_ptr<HTUIBannerItem> HTBulletinBannerController::dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&)
{
    _removeNextBulletinIfNecessary();
    if (queue_.empty())
        return nullptr;
    // A copy of the pointer, not a reference into queue_: the group erase below moves the queue's
    // elements while sameKind is still reading the seed.
    const auto seed = queue_.front();
    auto sameKind = [&](const std::shared_ptr<POBulletin>& other) {
        return other->sectionID() == seed->sectionID() && other->sectionSubtype() == seed->sectionSubtype();
    };
    std::vector<std::shared_ptr<POBulletin>> additional;
    std::copy_if(queue_.begin() + 1, queue_.end(), std::back_inserter(additional), sameKind);
    // With A1 B1 A2 A3 A4 queued, A being one section and subtype, A1 has three others, so all
    // four share a banner and B1 is left. With only A1 A2 A3 there are two others, and A1 goes out
    // alone.
    if (additional.size() >= 3) {
        // One banner says they came; fewer keep banners of their own.
        _eraseQueuedWhere([&](const std::shared_ptr<POBulletin>& other) { return other != seed && sameKind(other); });
    } else {
        // The others stay queued, so they must not be named in the item or taken off the lock
        // screen with the seed.
        additional.clear();
    }
    if (!seed->allowsAddingToLockScreenWhenUnlocked())
        _syncLockScreenDismissalsForSeedBulletinAdditionalBulletins(seed, additional);
    auto item = HTBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(seed, additional, observer_);
    // The seed is still at index 0: the group erase spares it by comparing pointers, and nothing
    // was ahead of it.
    _eraseQueuedAt(0);
    return item;
}

void HTBulletinBannerController::_syncLockScreenDismissalsForSeedBulletinAdditionalBulletins(
    const std::shared_ptr<POBulletin>& seed, const std::vector<std::shared_ptr<POBulletin>>& additional)
{
    // One call with the seed's section covers them all, because the additional bulletins were
    // picked for having that same section.
    std::set<std::string> identifiers{seed->bulletinID()};
    for (const auto& bulletin : additional)
        identifiers.insert(bulletin->bulletinID());
    observer_->removeBulletinsInSectionFromFeed(identifiers, seed->sectionID(), HTBulletinFeedLockScreen);
}

std::shared_ptr<PWView> HTBulletinBannerController::newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context)
{
    // The cast matters: with several base classes, the address of the source part can differ from
    // that of the controller, and the context holds the former.
    FN_ASSERT(context && context->source().get() == static_cast<HTUIBannerSource*>(this),
              "%s sent to incorrect source(%p) -> %@", "newBannerViewForContext", static_cast<const void*>(this),
              context ? context->description() : std::string("(null)"));
    return HTDefaultBannerView::withContext(context);
}

std::shared_ptr<HTUIBannerContext> HTBulletinBannerController::_bannerContextForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    return std::make_shared<HTUIBannerContext>(HTBulletinBannerItem::itemWithBulletinAndObserver(bulletin, observer_), self(), target_);
}

void HTBulletinBannerController::modallyPresentBannerForBulletinAction(const std::shared_ptr<POBulletin>& bulletin,
                                                                       const std::shared_ptr<POAction>& action)
{
    if (!bulletin || !target_)
        return;
    std::shared_ptr<HTUIBannerContext> context;
    // A prepared context is taken out of the cache when used, so a second presentation of the same
    // bulletin builds a new one.
    if (auto cached = contextCache_.find(bulletin->bulletinID()); cached != contextCache_.end()) {
        context = cached->second;
        contextCache_.erase(cached);
    } else {
        context = _bannerContextForBulletin(bulletin);
    }
    // Set on cached contexts too, as they were prepared before any action was known; no action
    // leaves the identifier empty.
    context->setPresentingActionIdentifier(action ? std::optional<std::string>(action->identifier()) : std::nullopt);
    context->setRequestsModalPresentation(true);
    target_->modallyPresentBannerWithContext(context);
}

void HTBulletinBannerController::cacheBannerForBulletinCompletion(const std::shared_ptr<POBulletin>& bulletin,
                                                                  std::function<void()> completion)
{
    // With nothing to prepare, the completion still runs, at once, so a caller waiting on it is
    // not left hanging.
    if (!bulletin || !target_) {
        if (completion)
            completion();
        return;
    }
    auto context = _bannerContextForBulletin(bulletin);
    std::weak_ptr<HTBulletinBannerController> weakSelf = self();
    // The context is captured strongly to live until the target is done, and enters the cache only
    // then. The caller's completion runs after that, and runs even if the controller is gone by
    // then.
    target_->cacheBannerForContextWithCompletion(context, [weakSelf, context, identifier = bulletin->bulletinID(),
                                                           completion = std::move(completion)] {
        if (auto strong = weakSelf.lock())
            strong->contextCache_[identifier] = context;
        if (completion)
            completion();
    });
}

void HTBulletinBannerController::removeCachedBannerForBulletinID(const std::string& bulletinID)
{
    auto cached = contextCache_.find(bulletinID);
    if (cached == contextCache_.end())
        return;
    // Copied before the erase, which drops the map's own reference. bulletinID may itself be the
    // key inside the map, as when removeAllCachedBanners calls, so it must not be read after the
    // erase.
    auto context = cached->second;
    contextCache_.erase(cached);
    if (target_)
        target_->removeCachedBannerForContext(context);
}

void HTBulletinBannerController::removeAllCachedBanners()
{
    // Each call erases the entry it is given, which is what brings the loop to an end.
    while (!contextCache_.empty())
        removeCachedBannerForBulletinID(contextCache_.begin()->first);
}

void HTBulletinBannerController::_dismissWithdrawnBannerIfNecessaryFromBulletinIDs(const std::set<std::string>& bulletinIDs)
{
    if (!target_)
        return;
    auto context = target_->currentBannerContextForSource(self());
    auto item = context ? std::dynamic_pointer_cast<HTBulletinBannerItem>(context->item()) : nullptr;
    auto seed = item ? item->seedBulletin() : nullptr;
    // Only the seed counts. A banner that stands for four bulletins stays when one of the other
    // three is withdrawn.
    if (!seed || !bulletinIDs.contains(seed->bulletinID()))
        return;
    if (target_->isShowingModalBanner())
        return;
    if (!item->isSticky()) {
        auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(seed->sectionID());
        // Zero stands for no application or no recorded clear, and the banner is then dismissed.
        // Sticky banners skip this whole test and get no grace.
        const double cleared = application ? application->lastBadgeClearTime() : 0;
        // A banner whose application has just cleared its badge stays: the clear, not the user,
        // took the bulletin away.
        if (cleared > 0 && FNDate::now().timeIntervalSinceReferenceDate - cleared < kBadgeClearGrace)
            return;
    }
    target_->dismissCurrentBannerContextForSource(self());
}

void HTBulletinBannerController::observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    // The bulletin may be waiting or on show, so both places are dealt with.
    _removeBulletin(bulletin);
    _dismissWithdrawnBannerIfNecessaryFromBulletinIDs({bulletin->bulletinID()});
}

void HTBulletinBannerController::observerNoteServerReceivedResponseForBulletin(POObserver& observer,
                                                                               const std::shared_ptr<POBulletin>& bulletin)
{
    // A bulletin that was answered elsewhere is treated as withdrawn, both in the queue and on
    // screen.
    observerRemoveBulletin(observer, bulletin);
}

void HTBulletinBannerController::observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& bulletinIDs)
{
    _dismissWithdrawnBannerIfNecessaryFromBulletinIDs(bulletinIDs);
    _eraseQueuedWhere([&](const auto& queued) { return bulletinIDs.contains(queued->bulletinID()); });
}

void HTBulletinBannerController::observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>& info)
{
    if (!info)
        return;
    // Handles both directions, so a section that is shown on the lock screen again leaves the set.
    auto pendUnlessShown = [this](const std::string& key, bool shows) {
        if (shows)
            sectionIDsToPend_.erase(key);
        else
            sectionIDsToPend_.insert(key);
    };
    pendUnlessShown(info->sectionID(), info->showsInLockScreen());
    for (const auto& subsection : info->subsections())
        pendUnlessShown(info->sectionID() + "-" + subsection.subsectionID, subsection.showsInLockScreen);
}

void HTBulletinBannerController::_markLockedBulletinsAsRead()
{
    _eraseQueuedWhere([this](const auto& queued) {
        const auto keys = htLockScreenKeys(*queued);
        // A bulletin stays queued only if every one of its keys is in the set. With keys S-a and
        // S-b and only S-a in it, the bulletin shows on the lock screen through b and is dropped
        // here. A section for which no information has come is in neither, so its bulletins are
        // dropped too.
        return !std::all_of(keys.begin(), keys.end(), [this](const auto& key) { return sectionIDsToPend_.contains(key); });
    });
}

void HTBulletinBannerController::observerNoteServerConnectionStateChanged(POObserver& observer, bool connected)
{
    // Losing the connection changes nothing. On each new connection the section settings and
    // overrides are asked for again and go through the same methods as live updates.
    if (!connected)
        return;
    std::weak_ptr<HTBulletinBannerController> weakSelf = self();
    observer.getSectionInfoWithCompletion([&observer, weakSelf](std::vector<std::shared_ptr<POSectionInfo>> infos) {
        if (auto strong = weakSelf.lock())
            for (const auto& info : infos)
                strong->observerUpdateSectionInfo(observer, info);
    });
    observer.getAlertBehaviorOverridesWithCompletion([&observer, weakSelf](std::uint32_t overrides) {
        if (auto strong = weakSelf.lock())
            strong->observerNoteAlertBehaviorOverridesChanged(observer, overrides);
    });
}

std::optional<POThumbnailSizeConstraints> HTBulletinBannerController::observerThumbnailSizeConstraintsForAttachmentType(POObserver&, int type)
{
    return HTBulletinAttachmentFactory::bannerThumbnailConstraintsForAttachmentType(type);
}

std::shared_ptr<FNObject> HTBulletinBannerController::observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver&, int type,
                                                                                                           const FNData& data,
                                                                                                           const std::string&)
{
    // The data is composed into the finished banner picture here, with the edge strip and, for a
    // video, the play mark. The key is not used.
    return HTBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(type, data);
}

void HTBulletinBannerController::observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t overrides)
{
    // Only the value 1 turns quiet mode on; any other turns it off. It is read when a bulletin is
    // queued, so those already waiting are not affected by a change.
    quietMode_ = overrides == 1;
}
