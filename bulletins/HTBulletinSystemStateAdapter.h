#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <vector>

class FNNotificationObservation;
class POSystemStateProvider;

// Tells the bulletin server what only the shell knows: whether the user interface is locked
// (state 1), whether the device is in lost mode (state 2), when the lock screen dims (event 1),
// and which applications were removed (their sections go). Main thread only.
class HTBulletinSystemStateAdapter : public FNObject {
public:
    static constexpr int kStateUILocked = 1;
    static constexpr int kStateLostMode = 2;
    static constexpr int kEventScreenDimmed = 1;

    static std::shared_ptr<HTBulletinSystemStateAdapter> sharedInstance();
    static std::shared_ptr<HTBulletinSystemStateAdapter> sharedInstanceIfExists();
    ~HTBulletinSystemStateAdapter() override;

    void _init();
    void _lostModeStateChanged();

private:
    std::shared_ptr<POSystemStateProvider> provider_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::optional<int> lostModeToken_;
};
