#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

class FNTimer;
class HTFDeviceLockController;

// Says that the device is blocked and for how long yet: the title and the remaining time, and
// while started it calls its handler each second so a view can follow the time. Main thread.
class HTFDeviceBlockTimer : public FNObject {
public:
    explicit HTFDeviceBlockTimer(const std::shared_ptr<HTFDeviceLockController>& deviceLockController);
    ~HTFDeviceBlockTimer() override;

    std::string titleText() const;
    // The whole minutes left, rounded up, or that the device must be synced when the block has no end.
    std::string subtitleText() const;

    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    // Calls the handler now and then each second until invalidated.
    void start();
    void invalidate();
    bool isRunning() const { return timer_ != nullptr; }

private:
    std::shared_ptr<FNTimer> timer_;
    std::function<void()> handler_;
    std::weak_ptr<HTFDeviceLockController> deviceLockController_;
};
