#pragma once

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Bits of the aggregate lock state; any combination may be set.
using HTAggregateLockState = std::uint32_t;
inline constexpr HTAggregateLockState HTAggregateLockStateUILocked = 1;
inline constexpr HTAggregateLockState HTAggregateLockStatePasscodeLocked = 2;
inline constexpr HTAggregateLockState HTAggregateLockStateBlocked = 4;

// Posted on the default centre, no object, when the aggregate changes; the user information holds
// the whole new bit set under HTAggregateLockStateKey.
inline constexpr const char* HTAggregateLockStateDidChangeNotification = "HTAggregateLockStateDidChangeNotification";
inline constexpr const char* HTAggregateLockStateKey = "HTAggregateLockStateKey";

// The interface lock, the passcode lock and the block folded into one bit set, so that whoever needs
// all three reads one answer and hears one notification, posted only when the bits really change.
class HTLockStateAggregator : public FNObject {
public:
    HTLockStateAggregator();
    static std::shared_ptr<HTLockStateAggregator> sharedInstance();

    HTAggregateLockState lockState() const { return lockState_; }
    bool hasAnyLockState() const { return lockState_ != 0; }
    std::string description() const override;
    static std::string _descriptionForLockState(HTAggregateLockState state);
    void _updateLockState();

private:
    HTAggregateLockState lockState_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
