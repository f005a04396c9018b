/*
 * Holds one observer on the bulletin server and answers each added bulletin with whether the user
 * is attending the device, leaving the bulletin itself unread. The answer is worked out afresh
 * from the backlight, the lock screen and the car display at each call, so nothing here has to
 * follow their changes.
 */
#include "bulletins/HTBulletinLocalObserverGateway.h"

#include "car/HTAurigaScreenManager.h"

#include "device/HTBacklightController.h"
#include "foundation/FNProcessState.h"
#include "lockscreen/HTLockScreenManager.h"

std::shared_ptr<HTBulletinLocalObserverGateway> HTBulletinLocalObserverGateway::sharedInstance()
{
    static FNProcessWide<HTBulletinLocalObserverGateway> gateway([] {
        // Setting the delegate takes shared_from_this(), which needs an owning shared_ptr, so
        // _init() runs after make_shared and not in the constructor.
        auto made = std::make_shared<HTBulletinLocalObserverGateway>();
        made->_init();
        return made;
    });
    return gateway.get();
}

void HTBulletinLocalObserverGateway::_init()
{
    observer_ = std::make_shared<POObserver>();
    observer_->setObserverFeed(kFeeds);
    observer_->setGateway(true);
    observer_->setDelegate(std::static_pointer_cast<POObserverDelegate>(
        std::static_pointer_cast<HTBulletinLocalObserverGateway>(shared_from_this())));
}

HTBulletinLocalObserverGateway::~HTBulletinLocalObserverGateway()
{
    if (observer_)
        observer_->invalidate();
}

bool HTBulletinLocalObserverGateway::isUserAttendingDevice()
{
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    const bool screenOn = backlight && backlight->screenIsOn();
    // Without a lock screen manager the device counts as locked, so a lit screen alone then
    // answers false; an attached car display still gives true.
    const bool locked = !lockScreen || lockScreen->isUILocked();
    return (screenOn && !locked) || HTAurigaScreenManager::aurigaScreenIsAttached();
}

void HTBulletinLocalObserverGateway::observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver&,
                                                                                           const std::shared_ptr<POBulletin>&,
                                                                                           std::uint32_t, bool,
                                                                                           const Reply& reply)
{
    if (reply)
        reply(isUserAttendingDevice());
}
