/*
 * Listens for lock, dimming, lost-mode and application changes in the shell and passes them on to
 * the bulletin server. Lock, lost mode and dimming go through one POSystemStateProvider, while a
 * removed application goes directly to POServer. _init subscribes first and then queues the
 * starting values, so later changes arrive by callback. The destructor ends the lost-mode
 * registration and invalidates the provider.
 */
#include "bulletins/HTBulletinSystemStateAdapter.h"

#include "applications/HTApplicationController.h"
#include "core/HTNotifications.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lostdevice/LFDLFTXManager.h"
#include "postwall/POServer.h"
#include "postwall/POSystemStateProvider.h"

namespace {

FNProcessWide<HTBulletinSystemStateAdapter>& sharedBulletinSystemStateAdapter()
{
    // The instance must be owned by a shared_ptr before _init runs, because _init calls
    // shared_from_this, which throws inside a constructor. That is why construction and set-up are
    // two steps.
    static FNProcessWide<HTBulletinSystemStateAdapter> adapter([] {
        auto made = std::make_shared<HTBulletinSystemStateAdapter>();
        made->_init();
        return made;
    });
    return adapter;
}

} // namespace

std::shared_ptr<HTBulletinSystemStateAdapter> HTBulletinSystemStateAdapter::sharedInstance() { return sharedBulletinSystemStateAdapter().get(); }

std::shared_ptr<HTBulletinSystemStateAdapter> HTBulletinSystemStateAdapter::sharedInstanceIfExists() { return sharedBulletinSystemStateAdapter().getIfMade(); }

void HTBulletinSystemStateAdapter::_init()
{
    provider_ = std::make_shared<POSystemStateProvider>();
    auto center = FNNotificationCenter::defaultCenter();
    // The callbacks hold the provider weakly, so a subscription or a queued block does not keep it
    // alive once the adapter has gone.
    std::weak_ptr<POSystemStateProvider> provider = provider_;
    observations_.push_back(center->addObserverForName(
        HTDeviceLockStateChangedNotification, nullptr, nullptr, [provider](const std::shared_ptr<FNNotification>& note) {
            if (auto strong = provider.lock())
                strong->noteChangeOfStateNewValue(kStateUILocked, note->userInfo()[kHTNotificationKeyDeviceLockState].boolValue());
        }));
    observations_.push_back(center->addObserverForName("HTAwayViewDimmedNotification", nullptr, nullptr, [provider](const auto&) {
        if (auto strong = provider.lock())
            strong->noteOccurrenceOfEvent(kEventScreenDimmed);
    }));
    // An application that goes takes its notifications and its section with it, everywhere.
    observations_.push_back(center->addObserverForName(
        HTInstalledApplicationsDidChangeNotification, nullptr, nullptr, [](const std::shared_ptr<FNNotification>& note) {
            const FNValue removed = note->userInfo()[HTInstalledApplicationsRemovedBundleIDs];
            // A value that is not an array ends the loop before its count is read, and entries
            // that are not strings are skipped.
            for (std::size_t index = 0; removed.isArray() && index < removed.count(); ++index)
                if (removed[index].isString())
                    POServer::sharedInstance()->removeSectionWithID(removed[index].stringValue());
        }));
    std::weak_ptr<HTBulletinSystemStateAdapter> weakSelf =
        std::static_pointer_cast<HTBulletinSystemStateAdapter>(shared_from_this());
    lostModeToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(kLostModeChangedNotification, FNQueue::main(), [weakSelf](int) {
        if (auto strong = weakSelf.lock())
            strong->_lostModeStateChanged();
    });
    // The starting values, once the launch has settled the lock.
    FNQueue::main()->async([provider] {
        auto strong = provider.lock();
        if (!strong)
            return;
        auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
        // With no lock screen manager yet, the interface is reported as unlocked; asking here does
        // not create one.
        strong->noteChangeOfStateNewValue(kStateUILocked, lockScreen && lockScreen->isUILocked());
        strong->noteChangeOfStateNewValue(kStateLostMode, LFDLFTXManager::sharedInstance()->lostModeIsActive());
    });
}

HTBulletinSystemStateAdapter::~HTBulletinSystemStateAdapter()
{
    // The token is empty if _init never ran, and the provider is null then too, so both are
    // tested.
    if (lostModeToken_)
        FCNotifyCenter::sharedInstance()->cancel(*lostModeToken_);
    if (provider_)
        provider_->invalidate();
}

void HTBulletinSystemStateAdapter::_lostModeStateChanged()
{
    // The notification's integer argument is ignored and the state is read afresh, so the value
    // sent is the one in force when the callback runs.
    provider_->noteChangeOfStateNewValue(kStateLostMode, LFDLFTXManager::sharedInstance()->lostModeIsActive());
}
