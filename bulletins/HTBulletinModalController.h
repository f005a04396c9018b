#pragma once

#include "bulletins/HTBulletinAlertHandlerRegistry.h"
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNObject.h"
#include "postwall/POObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class GXImage;
class HTBulletinEvent;
class HTBulletinModalAlert;

// Turns bulletins on the modal-alert feed into modal alert items. Each event acts at once when
// the window is free and no lock screen stands over a locked interface (passcode-locked, only
// lock-screen feeds act), else waits in arrival order; handlers registered for a section may
// claim its bulletins, and the controller itself shows, replaces and withdraws the alert of the
// others. Main thread only.
class HTBulletinModalController : public FNObject,
                                  public POObserverDelegate,
                                  public HTBulletinAlertHandler,
                                  public HTBulletinBusyClient {
public:
    static constexpr std::uint32_t kObserverFeed = 12;
    static constexpr std::uint32_t kModalFeed = 4;
    static constexpr std::uint32_t kLockScreenFeed = 8;
    static constexpr std::uint32_t kRemoveFeed = 159;
    static constexpr double kUnlockRetryDelay = 1.0;
    static constexpr int kWithdrawnReason = 4;

    static std::shared_ptr<HTBulletinModalController> sharedInstance();
    static std::shared_ptr<HTBulletinModalController> sharedInstanceIfExists();

    bool isDeviceUILocked() const;
    bool isDevicePasscodeLocked() const;
    bool isLockScreenActive() const;
    bool isBulletinWindowBusy() const;
    bool canShowAlertForFeed(std::uint32_t feed) const;
    std::shared_ptr<GXImage> attachmentImageForBulletin(const std::shared_ptr<POBulletin>& bulletin) const;
    bool quietModeEnabled() const { return quietModeEnabled_; }
    std::size_t queuedEventCount() const { return queue_.size(); }
    const std::shared_ptr<POObserver>& observer() const { return observer_; }
    // The alert last made for the bulletin, while it lives.
    std::shared_ptr<HTBulletinModalAlert> alertForBulletinID(const std::string& identifier) const;

    // POObserverDelegate
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver& observer,
                                                               const std::shared_ptr<POBulletin>& bulletin,
                                                               std::uint32_t feed, bool playLightsAndSirens,
                                                               const Reply& reply) override;
    void observerModifyBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerRemoveBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteServerReceivedResponseForBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerNoteInvalidatedBulletinIDs(POObserver& observer, const std::set<std::string>& identifiers) override;
    void observerNoteAlertBehaviorOverridesChanged(POObserver& observer, std::uint32_t overrides) override;
    void observerNoteServerConnectionStateChanged(POObserver& observer, bool connected) override;
    void observerPurgeReferencesToBulletinID(POObserver& observer, const std::string& identifier);
    // The alert's picture is made before the bulletin arrives, to the modal height.
    bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(POObserver&) override { return true; }
    std::optional<POThumbnailSizeConstraints> observerThumbnailSizeConstraintsForAttachmentType(POObserver& observer, int type) override;
    std::shared_ptr<FNObject> observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver& observer, int type, const FNData& data,
                                                                                   const std::string& key) override;
    // HTBulletinAlertHandler: the fallback for every bulletin.
    bool bindBulletinForRegistry(const std::shared_ptr<POBulletin>&, const std::shared_ptr<HTBulletinAlertHandlerRegistry>&) override
    {
        return true;
    }
    void handleEventWithBulletinForRegistry(int event, const std::shared_ptr<POBulletin>& bulletin,
                                            const std::shared_ptr<HTBulletinAlertHandlerRegistry>& registry) override;
    // HTBulletinBusyClient
    void bulletinWindowStoppedBeingBusy() override { _dequeuePendedEventsIfPossible(); }

    // Told by an alert item going away.
    void destroyingAlertWithBulletin(const HTBulletinModalAlert* alert, const std::shared_ptr<POBulletin>& bulletin);
    // Posts a reminder with two more actions, as the modal-alert test recipe asks.
    void showTestBulletin();
    void _dequeuePendedEventsIfPossible();

    void _init();

private:
    struct PendedEvent {
        std::shared_ptr<HTBulletinEvent> event;
        bool isAdd;
    };
    std::shared_ptr<HTBulletinModalController> self();
    void _executeOrPendEventBlockForFeedBulletin(std::function<void()> block, std::uint32_t feed,
                                                 const std::shared_ptr<POBulletin>& bulletin, bool isAdd);
    void _runAddEventForBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void _sendEventToRecordedHandler(int event, const std::shared_ptr<POBulletin>& bulletin);
    void _executeOrPendHandlerEventForFeed(int event, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed);
    void _syncDismissalForBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void _lockStateChanged();

    std::shared_ptr<POObserver> observer_;
    std::vector<PendedEvent> queue_;
    // The handler bound to each bulletin; empty where the controller answers it itself.
    std::map<std::string, std::shared_ptr<HTBulletinAlertHandler>> handlersByBulletinID_;
    std::map<std::string, std::weak_ptr<HTBulletinModalAlert>> alertsByBulletinID_;
    bool quietModeEnabled_ = false;
    unsigned long testBulletinCount_ = 1;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
