#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POThumbnailSizeConstraints.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class POBulletin;
class POObserver;
class POServer;
class POSortDescriptor;

// What a section asks of the bulletins of one of its subtypes: the labels of their unlock and
// alternate actions (short and full), and how they alert.
struct POSectionSubtypeParameters {
    std::optional<std::string> unlockActionLabel;
    std::optional<std::string> fullUnlockActionLabel;
    std::optional<std::string> alternateActionLabel;
    std::optional<std::string> fullAlternateActionLabel;
    bool canBeSilencedByMenuButtonPress = true;
    bool preventLock = false;
    bool ignoresQuietMode = false;
};

// What a section asks of the lists that show it, and of its bulletins by subtype.
struct POSectionParameters {
    unsigned messageNumberOfLines = kPOSectionParametersDefaultMessageNumLines;
    std::map<int, POSectionSubtypeParameters> subtypes;

    // The subtype's parameters, made with the defaults when the section had none for it.
    POSectionSubtypeParameters& parametersForSubtype(int subtype) { return subtypes[subtype]; }
};

// Told by an observer of what the bulletin server announces; held weakly. Everything arrives on
// the thread that changed the server (the main thread in the shell).
class POObserverDelegate {
public:
    using Reply = std::function<void(bool playedLightsAndSirens)>;

    virtual ~POObserverDelegate() = default;
    virtual void observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>&) {}
    virtual void observerNoteServerConnectionStateChanged(POObserver&, bool /*connected*/) {}
    // A bulletin for one of the observer's feeds (the bits of the feed it came for). A delegate
    // that does not take the long form gets the short one.
    virtual void observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver& observer,
                                                                       const std::shared_ptr<POBulletin>& bulletin,
                                                                       std::uint32_t feed, bool playLightsAndSirens,
                                                                       const Reply& reply)
    {
        observerAddBulletinForFeed(observer, bulletin, feed);
        if (reply)
            reply(playLightsAndSirens);
    }
    virtual void observerAddBulletinForFeed(POObserver&, const std::shared_ptr<POBulletin>&, std::uint32_t) {}
    virtual void observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>&) {}
    virtual void observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>&) {}
    virtual void observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>&) {}
    virtual void observerNoteServerReceivedResponseForBulletin(POObserver&, const std::shared_ptr<POBulletin>&) {}
    virtual void observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t) {}
    // Quiet mode's state changed (POServer::alertBehaviorOverrideState).
    virtual void observerNoteAlertBehaviorOverrideStateChanged(POObserver&, unsigned) {}
    // Told to observers that opened a connection (connect), whatever their feed.
    virtual void observerUpdateSectionOrderRule(POObserver&, int) {}
    virtual void observerUpdateSectionOrder(POObserver&, const std::vector<std::string>&) {}
    virtual void observerNoteSectionParametersChangedForSectionID(POObserver&, const POSectionParameters&, const std::string&) {}
    // Whether the pictures of a bulletin's attachment are composed before the bulletin reaches the
    // delegate, and the thumbnail sizes it wants for an attachment type: several by key, else one.
    virtual bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(POObserver&) { return false; }
    virtual std::map<std::string, POThumbnailSizeConstraints> observerMultipleThumbnailSizeConstraintsForAttachmentType(POObserver&, int)
    {
        return {};
    }
    virtual std::optional<POThumbnailSizeConstraints> observerThumbnailSizeConstraintsForAttachmentType(POObserver&, int)
    {
        return std::nullopt;
    }
    // The picture it shows of a thumbnail (PNG data) made to the key's constraints; none for none.
    virtual std::shared_ptr<FNObject> observerComposedAttachmentImageForTypeThumbnailDataKey(POObserver&, int, const FNData&,
                                                                                           const std::string&)
    {
        return nullptr;
    }
    // Whether only the size of that picture is worked out before delivery (the picture itself
    // fetched later), and the size it gives a thumbnail of the width and height.
    virtual bool observerShouldFetchAttachmentSizeBeforeBulletinDelivery(POObserver&) { return false; }
    virtual FNSize observerComposedAttachmentSizeForTypeThumbnailWidthHeightKey(POObserver&, int, double, double, const std::string&)
    {
        return {0, 0};
    }
};

// A client of the bulletin server running in the process, taking the bulletins of its feed mask.
// Section changes go to observers whose feed asks for them (feed bit 256).
class POObserver : public FNObject {
public:
    static constexpr std::uint32_t kFeedSectionInfo = 256;

    POObserver();
    ~POObserver() override;

    std::shared_ptr<POObserverDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<POObserverDelegate>& delegate) { delegate_ = delegate; }
    std::uint32_t observerFeed() const { return feed_; }
    void setObserverFeed(std::uint32_t feed) { feed_ = feed; }
    // Every section's settings, in identifier order, to the completion (at once).
    void getSectionInfoWithCompletion(const std::function<void(std::vector<std::shared_ptr<POSectionInfo>>)>& completion) const;
    void getAlertBehaviorOverridesWithCompletion(const std::function<void(std::uint32_t)>& completion) const;
    void getAlertBehaviorOverrideStateWithCompletion(const std::function<void(unsigned)>& completion) const;
    // Takes these bulletins of the section off the feed's observers (the lock-screen list, say).
    void removeBulletinsInSectionFromFeed(const std::set<std::string>& bulletinIDs, const std::string& sectionID,
                                          std::uint32_t feed);
    // The user is done with these bulletins of the section: every feed lets them go.
    void clearBulletinsInSection(const std::set<std::string>& bulletinIDs, const std::string& sectionID);
    // The user answered the bulletin with this action (an acknowledgement when none).
    void sendResponseForBulletinAction(const std::shared_ptr<POBulletin>& bulletin, const std::string& actionID);
    // Opens the connection of an observer that follows the server's sections: once it is up (on
    // the main queue) the delegate hears that the server is connected, and from then on hears of
    // every section change, order and parameter whatever its feed.
    void connect();
    bool isConnected() const { return connected_; }
    void getSectionOrderRuleWithCompletion(const std::function<void(int)>& completion) const;
    // The enabled sections, in the server's order (identifier order when it has none).
    void getSectionInfoForActiveSectionsWithCompletion(
        const std::function<void(std::vector<std::shared_ptr<POSectionInfo>>)>& completion) const;
    void getParametersForSectionIDWithCompletion(const std::string& sectionID,
                                                 const std::function<void(POSectionParameters)>& completion) const;
    void getSortDescriptorsForSectionIDWithCompletion(
        const std::string& sectionID, const std::function<void(std::vector<std::shared_ptr<POSortDescriptor>>)>& completion) const;
    // The server adds every bulletin of the section it holds on that feed (0x1 list, 0x20 today,
    // 0x40 future) to this observer.
    void requestListBulletinsForSectionID(const std::string& sectionID) { _requestBulletins(sectionID, 0x1); }
    void requestTodayBulletinsForSectionID(const std::string& sectionID) { _requestBulletins(sectionID, 0x20); }
    void requestFutureBulletinsForSectionID(const std::string& sectionID) { _requestBulletins(sectionID, 0x40); }
    // The bulletins of the section whose publisher identifiers are among these, in the server's
    // order, to the completion on the main queue's next turn (none once invalidated).
    void getBulletinsForPublisherMatchIDsSectionIDWithCompletion(
        const std::set<std::string>& matchIDs, const std::string& sectionID,
        std::function<void(std::vector<std::shared_ptr<POBulletin>>)> completion) const;
    // The user cleared the section: every clearable bulletin of it goes.
    void clearSection(const std::string& sectionID);
    // The user cleared a stretch of time: every clearable bulletin of these sections whose recency
    // date (its date without one) falls in [from, to) goes.
    void clearBulletinsFromDateToDateInSections(double from, double to, const std::set<std::string>& sectionIDs);
    void invalidate() { invalidated_ = true; }
    bool isInvalidated() const { return invalidated_; }
    // A gateway's replies to deliveries tell the server whether the user attends this device.
    bool isGateway() const { return gateway_; }
    void setGateway(bool gateway) { gateway_ = gateway; }

    // The pictures of the bulletin's attachment composed now, for a delegate that had only their
    // size before delivery; the completion runs on the main queue once they are on the bulletin.
    void getAttachmentImageForBulletinWithCompletion(const std::shared_ptr<POBulletin>& bulletin,
                                                     const std::function<void()>& completion);

    // The server's side, before the bulletin is delivered: the thumbnails of its attachment made to
    // the delegate's sizes and composed by it (or only their sizes), kept on the bulletin for this
    // observer.
    void _composeAttachmentImagesForBulletin(const std::shared_ptr<POBulletin>& bulletin);

    // The simulated server's side.
    static void setSectionInfoForTesting(const std::shared_ptr<POSectionInfo>& info);
    static void noteServerConnectionStateChangedForTesting(bool connected);

private:
    void _requestBulletins(const std::string& sectionID, std::uint32_t feed);
    void _composeAttachmentForBulletinImagesSizes(const std::shared_ptr<POBulletin>& bulletin, bool images, bool sizes);

    std::weak_ptr<POObserverDelegate> delegate_;
    bool connected_ = false;
    std::uint32_t feed_ = 0;
    bool invalidated_ = false;
    bool gateway_ = false;
    std::weak_ptr<POServer> server_;
};
