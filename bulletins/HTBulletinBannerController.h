#pragma once

#include "core/HTVolumePressBandit.h"
#include "foundation/FNObject.h"
#include "hearthui/HTUIBannerTargetManager.h"
#include "postwall/POObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class FNNotificationObservation;
class HTBulletinBannerItem;
class HTUIBannerContext;
class POAction;
class POBulletin;

// Posted by the lock screen when the user has seen its bulletins, so they get no banner after
// the unlock.
inline constexpr const char* HTMarkLockedBulletinsAsReadNotification = "HTMarkLockedBulletinsAsReadNotification";

// Observer feed bits of the bulletin server, by the parts of the shell that take them.
inline constexpr std::uint32_t HTBulletinFeedList = 0x1;
inline constexpr std::uint32_t HTBulletinFeedBanners = 0x2;
inline constexpr std::uint32_t HTBulletinFeedModalAlerts = 0x4;
inline constexpr std::uint32_t HTBulletinFeedLockScreen = 0x8;
inline constexpr std::uint32_t HTBulletinFeedSounds = 0x10;
inline constexpr std::uint32_t HTBulletinFeedCarBanners = 0x80;
inline constexpr std::uint32_t HTBulletinFeedSections = 0x100;

// Turns the bulletins of the banner feed into banners of the main screen: queues those that ask
// to alert (unless the front application or quiet mode keeps them quiet), hands them to the
// main-screen target one by one (folding three or more of a seed's section and subtype into its
// banner), withdraws banners whose bulletins went, prepares banners ahead for the lock screen and
// presents a banner pulled down for an action chosen elsewhere. Main thread only.
class HTBulletinBannerController : public FNObject,
                                   public POObserverDelegate,
                                   public HTUIBannerSource,
                                   public HTUIBannerTargetManagerObserver,
                                   public HTVolumePressBandit {
public:
    // The time a badge clear keeps a plain banner of its application from being withdrawn.
    static constexpr double kBadgeClearGrace = 6.0;

    static std::shared_ptr<HTBulletinBannerController> sharedInstance();
    static std::shared_ptr<HTBulletinBannerController> sharedInstanceIfExists();
    ~HTBulletinBannerController() override;

    void modallyPresentBannerForBulletinAction(const std::shared_ptr<POBulletin>& bulletin,
                                               const std::shared_ptr<POAction>& action);
    void cacheBannerForBulletinCompletion(const std::shared_ptr<POBulletin>& bulletin, std::function<void()> completion);
    void removeCachedBannerForBulletinID(const std::string& bulletinID);
    void removeAllCachedBanners();
    void _removeBulletin(const std::shared_ptr<POBulletin>& bulletin);
    // A numbered sample meeting bulletin delivered to itself; every second one offers its
    // answers when asked for actions.
    void _showTestBanner(bool withActions);
    // The volume buttons show test banners while the prototyping defaults ask for it.
    void _reloadVolumePressBanditPreference();

    const std::vector<std::shared_ptr<POBulletin>>& queuedBulletins() const { return queue_; }
    bool isQuietModeEnabled() const { return quietMode_; }
    const std::shared_ptr<POObserver>& observer() const { return observer_; }
    std::shared_ptr<HTUIBannerTargetBase> bannerTarget() const { return target_; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override { _showTestBanner(true); }
    void handleVolumeDecrease() override { _showTestBanner(true); }

    // HTUIBannerSource
    std::shared_ptr<HTUIBannerItem> peekNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override;
    std::shared_ptr<HTUIBannerItem> dequeueNextBannerItemForTarget(const std::shared_ptr<HTUIBannerTargetBase>&) override;
    std::shared_ptr<PWView> newBannerViewForContext(const std::shared_ptr<HTUIBannerContext>& context) override;
    // HTUIBannerTargetManagerObserver
    void bannerTargetManagerDidAddTarget(HTUIBannerTargetManager&, const std::shared_ptr<HTUIBannerTargetBase>& target) override;
    void bannerTargetManagerDidRemoveTarget(HTUIBannerTargetManager&, const std::shared_ptr<HTUIBannerTargetBase>& target) override;
    // POObserverDelegate
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin,
                                                               std::uint32_t feed, bool playLightsAndSirens,
                                                               const Reply& reply) override;
    void observerAddBulletinForFeed(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed) override;
    void observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& bulletinIDs) override;
    void observerNoteServerReceivedResponseForBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>& info) override;
    void observerNoteServerConnectionStateChanged(POObserver& observer, bool connected) override;
    void observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t overrides) override;
    bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(POObserver&) override { return true; }
    std::optional<POThumbnailSizeConstraints> observerThumbnailSizeConstraintsForAttachmentType(POObserver& observer, int type) override;
    std::shared_ptr<FNObject> observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver& observer, int type, const FNData& data,
                                                                                   const std::string& key) override;

    void _init();

private:
    std::shared_ptr<HTBulletinBannerController> self()
    {
        return std::static_pointer_cast<HTBulletinBannerController>(FNObject::shared_from_this());
    }
    void _queueBulletin(const std::shared_ptr<POBulletin>& bulletin);
    bool _replaceBulletin(const std::shared_ptr<POBulletin>& bulletin);
    std::ptrdiff_t _indexOfQueuedBulletinID(const std::string& bulletinID) const;
    void _removeNextBulletinIfNecessary();
    void _eraseQueuedAt(std::size_t index);
    void _eraseQueuedWhere(const std::function<bool(const std::shared_ptr<POBulletin>&)>& matches);
    void _syncLockScreenDismissalsForSeedBulletinAdditionalBulletins(const std::shared_ptr<POBulletin>& seed,
                                                                      const std::vector<std::shared_ptr<POBulletin>>& additional);
    std::shared_ptr<HTUIBannerContext> _bannerContextForBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void _dismissWithdrawnBannerIfNecessaryFromBulletinIDs(const std::set<std::string>& bulletinIDs);
    void _markLockedBulletinsAsRead();

    std::vector<std::shared_ptr<POBulletin>> queue_;
    // The identifiers in the queue, so most questions about it need no scan.
    std::unordered_multiset<std::string> queuedIDs_;
    std::set<std::string> sectionIDsToPend_;
    std::shared_ptr<POObserver> observer_;
    bool quietMode_ = false;
    std::shared_ptr<HTUIBannerTargetBase> target_;
    std::map<std::string, std::shared_ptr<HTUIBannerContext>> contextCache_;
    std::shared_ptr<FNNotificationObservation> markReadObservation_;
    std::shared_ptr<FNNotificationObservation> volumeBannerObservation_;
};
