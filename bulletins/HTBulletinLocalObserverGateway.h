#pragma once

#include "foundation/FNObject.h"
#include "postwall/POObserver.h"

#include <memory>

// The bulletin server's local gateway: for every bulletin that alerts it answers whether the user
// is attending this device (the screen on and the interface unlocked, or a car display in use).
// It shows nothing itself. Main thread only.
class HTBulletinLocalObserverGateway : public FNObject, public POObserverDelegate {
public:
    static constexpr std::uint32_t kFeeds = 0x9F;

    static std::shared_ptr<HTBulletinLocalObserverGateway> sharedInstance();
    ~HTBulletinLocalObserverGateway() override;

    static bool isUserAttendingDevice();

    // POObserverDelegate
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver&, const std::shared_ptr<POBulletin>&, std::uint32_t,
                                                               bool, const Reply& reply) override;

    void _init();

private:
    std::shared_ptr<POObserver> observer_;
};
