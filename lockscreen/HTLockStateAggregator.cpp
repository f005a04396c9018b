/*
 * Rebuilds the lock bits from the lock screen manager and the device lock controller each time one
 * of three device notifications arrives. The result is compared with the stored bits; a difference
 * is logged, stored and then posted. The notifications serve only as a prompt, since their
 * contents are ignored and the controllers are asked again.
 */
#include "lockscreen/HTLockStateAggregator.h"

#include "core/HTNotifications.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"

HTLockStateAggregator::HTLockStateAggregator()
{
    auto center = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTDeviceLockStateChangedNotification, HTDevicePasscodeLockStateDidChangeNotification,
                             HTDeviceBlockStateDidChangeNotification}) {
        // The aggregator is process-wide and outlives its observations; they end with it.
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr,
                                                           [this](const auto&) { _updateLockState(); }));
    }
}

std::shared_ptr<HTLockStateAggregator> HTLockStateAggregator::sharedInstance()
{
    static FNProcessWide<HTLockStateAggregator> aggregator([] {
        auto made = std::make_shared<HTLockStateAggregator>();
        // Computed once before the instance is handed out, so a lock already in force shows
        // without waiting for the next notification.
        made->_updateLockState();
        return made;
    });
    return aggregator.get();
}

std::string HTLockStateAggregator::description() const
{
    return FNFormat("<%@: %p; lockState = 0x%X (%@)>", className(), static_cast<const void*>(this), lockState_,
                    _descriptionForLockState(lockState_));
}

std::string HTLockStateAggregator::_descriptionForLockState(HTAggregateLockState state)
{
    if (state == 0)
        return "none";
    std::string text;
    const std::pair<HTAggregateLockState, const char*> names[] = {
        {HTAggregateLockStateUILocked, "UILocked"},
        {HTAggregateLockStatePasscodeLocked, "PasscodeLocked"},
        {HTAggregateLockStateBlocked, "Blocked"},
    };
    // The names come in table order: state 5 has bits 1 and 4 and reads "UILocked, Blocked".
    for (const auto& [bit, name] : names) {
        if (state & bit)
            text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text;
}

void HTLockStateAggregator::_updateLockState()
{
    HTAggregateLockState state = 0;
    // Until the manager exists the interface counts as unlocked.
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isUILocked())
        state |= HTAggregateLockStateUILocked;
    auto deviceLock = HTDeviceLockController::sharedController();
    if (deviceLock->isPasscodeLockedCached())
        state |= HTAggregateLockStatePasscodeLocked;
    if (deviceLock->isBlocked())
        state |= HTAggregateLockStateBlocked;
    if (state == lockState_)
        return;

    std::string line = FNFormat("Aggregate lock state changed: %@", _descriptionForLockState(state));
    if (lockState_ == 0) {
        line += " (added)";
    } else {
        // Going from 1 to 6, added is 6 & ~1 = 6 and removed is 1 & ~6 = 1, so the line names
        // PasscodeLocked and Blocked as added and UILocked as removed.
        if (const HTAggregateLockState added = state & ~lockState_)
            line += FNFormat(" (%@ added)", _descriptionForLockState(added));
        if (const HTAggregateLockState removed = lockState_ & ~state)
            line += FNFormat(" (%@ removed)", _descriptionForLockState(removed));
    }
    FNLogDebug("%@", line);
    // Stored before posting, so an observer that reads lockState() gets the new bits, and an
    // update started from within the post finds nothing changed.
    lockState_ = state;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTAggregateLockStateDidChangeNotification, nullptr,
        FNValue::dictionary({{HTAggregateLockStateKey, static_cast<std::int64_t>(state)}}));
}
