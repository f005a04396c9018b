#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FNRunLoop;
class FNTimer;

// A timer that the power service wakes the device for: it fires at its date even while the device
// sleeps. Each names the service it belongs to; the ones scheduled now can be listed.
class PXPersistentTimer : public FNObject {
public:
    using Action = std::function<void(PXPersistentTimer&)>;

    PXPersistentTimer(FNDate fireDate, std::string serviceIdentifier, FNValue userInfo, Action action);
    ~PXPersistentTimer() override;

    FNDate fireDate() const { return fireDate_; }
    const std::string& serviceIdentifier() const { return serviceIdentifier_; }
    const FNValue& userInfo() const { return userInfo_; }
    bool isUserVisible() const { return userVisible_; }
    void setUserVisible(bool visible) { userVisible_ = visible; }
    // How early (as a share of the interval) it may fire to save a wake: 1 never early.
    double minimumEarlyFireProportion() const { return minimumEarlyFireProportion_; }
    void setMinimumEarlyFireProportion(double proportion) { minimumEarlyFireProportion_ = proportion; }
    void scheduleInRunLoop(const std::shared_ptr<FNRunLoop>& runLoop);
    void invalidate();
    bool isValid() const { return valid_; }

    // The timers scheduled and not yet fired or invalidated.
    static std::vector<std::shared_ptr<PXPersistentTimer>> scheduledTimers();

private:
    const FNDate fireDate_;
    const std::string serviceIdentifier_;
    const FNValue userInfo_;
    Action action_;
    bool userVisible_ = false;
    double minimumEarlyFireProportion_ = 1;
    bool valid_ = true;
    std::shared_ptr<FNTimer> timer_;
};
