#pragma once

#include "foundation/FNObject.h"
#include "postwall/POSectionInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class POBulletin;
class POObserver;
class POServer;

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
    // Takes these bulletins of the section off the feed's observers (the lock-screen list, say).
    void removeBulletinsInSectionFromFeed(const std::set<std::string>& bulletinIDs, const std::string& sectionID,
                                          std::uint32_t feed);
    // The user is done with these bulletins of the section: every feed lets them go.
    void clearBulletinsInSection(const std::set<std::string>& bulletinIDs, const std::string& sectionID);
    // The user answered the bulletin with this action (an acknowledgement when none).
    void sendResponseForBulletinAction(const std::shared_ptr<POBulletin>& bulletin, const std::string& actionID);
    void invalidate() { invalidated_ = true; }
    bool isInvalidated() const { return invalidated_; }
    // A gateway's replies to deliveries tell the server whether the user attends this device.
    bool isGateway() const { return gateway_; }
    void setGateway(bool gateway) { gateway_ = gateway; }

    // The simulated server's side.
    static void setSectionInfoForTesting(const std::shared_ptr<POSectionInfo>& info);
    static void noteServerConnectionStateChangedForTesting(bool connected);

private:
    std::weak_ptr<POObserverDelegate> delegate_;
    std::uint32_t feed_ = 0;
    bool invalidated_ = false;
    bool gateway_ = false;
    std::weak_ptr<POServer> server_;
};
