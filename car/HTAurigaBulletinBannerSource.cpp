/*
 * Brings the bulletins of the car feed into the banner queue. _start() creates the observer whose
 * callbacks drive everything else: an added bulletin updates its existing banner or queues a new
 * one, a modified one only updates, and a removed or answered one takes its banners away. A quiet
 * mode flag, set from the alert override callback, is consulted only when a bulletin is added. The
 * source also joins or leaves the volume press bandits as a preference changes.
 */
#include "car/HTAurigaBulletinBannerSource.h"

#include "car/HTAurigaBulletinBannerItem.h"
#include "core/HTDefaults.h"
#include "core/HTVolumePressBandits.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POSound.h"

namespace {

// Numbers the test banners from 1. As a function static it is initialized on first use,
// independent of the order in which file-level objects are built.
long& aurigaBulletinBannerSourceTestCounter()
{
    static long counter = 1;
    return counter;
}

const FNProcessStateReset kResetAurigaBulletinBannerSourceTestCounter([] { aurigaBulletinBannerSourceTestCounter() = 1; });

} // namespace

std::shared_ptr<HTAurigaBulletinBannerSource> HTAurigaBulletinBannerSource::sourceWithConfigurationAllowedTargetIdentifier(
    std::shared_ptr<HTAurigaSessionConfiguring> configuration, const void* allowedTargetIdentifier)
{
    auto source = std::make_shared<HTAurigaBulletinBannerSource>(std::move(configuration), allowedTargetIdentifier);
    // Starting needs a shared pointer to the source, which doesn't exist yet inside the
    // constructor. A source built directly has no observer and receives no bulletins until it is
    // started.
    source->_start();
    return source;
}

HTAurigaBulletinBannerSource::HTAurigaBulletinBannerSource(std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                                                           const void* allowedTargetIdentifier)
    : HTAurigaBannerSource(std::move(configuration), allowedTargetIdentifier)
{
}

HTAurigaBulletinBannerSource::~HTAurigaBulletinBannerSource()
{
    // The observer is null if the source was never started.
    if (observer_)
        observer_->invalidate();
    // The bandits hold their members weakly: this source drops out of them as it goes.
}

void HTAurigaBulletinBannerSource::_start()
{
    HTAurigaBannerSource::_start();
    auto self = std::static_pointer_cast<HTAurigaBulletinBannerSource>(FNObject::shared_from_this());
    observer_ = std::make_shared<POObserver>();
    // The delegate is set before the feed is chosen, so whatever the feed delivers already has a
    // receiver.
    observer_->setDelegate(std::static_pointer_cast<POObserverDelegate>(self));
    observer_->setObserverFeed(kCarFeed);
    // The notification block captures the source weakly; a strong capture would let the
    // registration keep the source alive.
    std::weak_ptr<HTAurigaBulletinBannerSource> weakSelf = self;
    volumeBannerObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTVolumeButtonsDisplayBannerChangedNotification", nullptr, nullptr, [weakSelf](const auto&) {
            if (auto strong = weakSelf.lock())
                strong->_reloadVolumePressBanditPreference();
        });
    // The notification reports only later changes, so the present value is applied once here.
    _reloadVolumePressBanditPreference();
}

void HTAurigaBulletinBannerSource::_reloadVolumePressBanditPreference()
{
    auto self = std::static_pointer_cast<HTAurigaBulletinBannerSource>(FNObject::shared_from_this());
    auto bandits = HTVolumePressBandits::sharedInstance();
    if (HTDefaults::localDefaults()->prototypingDefaults()->shouldVolumeButtonsDisplayBanner())
        bandits->addVolumePressBandit(std::static_pointer_cast<HTVolumePressBandit>(self));
    else
        bandits->removeVolumePressBandit(std::static_pointer_cast<HTVolumePressBandit>(self));
}

void HTAurigaBulletinBannerSource::_showTestBanner(const std::string& title)
{
    auto bulletin = std::make_shared<POBulletin>();
    // Each test banner gets its own ID, first 1, then 2, because equal IDs would make the banners
    // match as one bulletin.
    bulletin->setBulletinID(FNFormat("%ld", aurigaBulletinBannerSourceTestCounter()++));
    bulletin->setTitle(title);
    bulletin->setSectionID("com.varnel.calendar");
    auto snooze = POAction::action();
    // The snooze block does no work and just returns true.
    snooze->setBlock([](const std::shared_ptr<FNObject>&) { return true; });
    bulletin->setSnoozeAction(std::move(snooze));
    if (HTDefaults::localDefaults()->notificationCenterDefaults()->shouldTestBannerPlayTextTone())
        bulletin->setSound(POSound::withToneAlert(2));
    auto item = HTAurigaBulletinBannerItem::itemWithBulletinFeedConfiguration(bulletin, kCarFeed, configuration());
    item->setObserver(observer_);
    // The test banner is queued directly, past the quiet mode check in _addBulletinForFeed.
    enqueueItem(item);
}

void HTAurigaBulletinBannerSource::observerAddBulletinForFeed(POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed)
{
    _addBulletinForFeed(bulletin, feed);
}

void HTAurigaBulletinBannerSource::_addBulletinForFeed(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed)
{
    // The quiet mode check comes before the search for existing banners, so a held back bulletin
    // neither queues a new banner nor updates one through this path. Bulletins that override quiet
    // mode continue as usual.
    if (!bulletin || (quietModeEnabled_ && !bulletin->bulletinAlertShouldOverrideQuietMode()))
        return;
    const std::size_t matched = enumerateAllItemsMatchingContextWithBlock(bulletin, [&](const auto& item) {
        if (auto bulletinItem = std::dynamic_pointer_cast<HTAurigaBulletinBannerItem>(item))
            bulletinItem->updateBulletinToInstance(bulletin);
    });
    // A bulletin added again refreshes its banner in place; queueing it as well would show it
    // twice.
    if (matched)
        return;
    auto item = HTAurigaBulletinBannerItem::itemWithBulletinFeedConfiguration(bulletin, feed, configuration());
    item->setObserver(observer_);
    enqueueItem(item);
}

void HTAurigaBulletinBannerSource::observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    // Unlike an add, a change to a bulletin with no banner queues nothing.
    enumerateAllItemsMatchingContextWithBlock(bulletin, [&](const auto& item) {
        if (auto bulletinItem = std::dynamic_pointer_cast<HTAurigaBulletinBannerItem>(item))
            bulletinItem->updateBulletinToInstance(bulletin);
    });
}

void HTAurigaBulletinBannerSource::observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    _removeBulletin(bulletin);
}

void HTAurigaBulletinBannerSource::observerNoteServerReceivedResponseForBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    // Once the server has received a response, the bulletin needs no banner here, so it is treated
    // like a removal.
    _removeBulletin(bulletin);
}

void HTAurigaBulletinBannerSource::_removeBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    // Queued matches go first, so none is left to follow the current banner once that is
    // dismissed. The current banner is dismissed only if it matches; one for another bulletin
    // stays.
    removeEnqueuedItemsAtIndexes(indexesOfEnqueuedItemsMatchingContext(bulletin));
    if (auto current = currentItemFromTarget(); current && current->matchesContext(bulletin))
        dismissCurrentItemFromTarget();
}

void HTAurigaBulletinBannerSource::observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t overrides)
{
    // Only the value 1 turns quiet mode on; 0 or 2 turns it off. The flag affects bulletins added
    // from now on, while banners already queued or showing are left alone.
    quietModeEnabled_ = overrides == 1;
}
