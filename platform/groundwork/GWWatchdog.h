#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <mutex>

class FNCancellable;
class FNQueue;
class GWWatchdogDelegate;
class GWWatchdogProvider;

// Watches an operation that should end within its provider's time-out: once started, it tells its
// delegate, on its queue, when the time-out (on the foundation clock) passes before it is
// invalidated. It fires at most once per start and never after `invalidate`; starting again
// re-arms it with the provider's current time-out. What to do on firing (asking the provider's
// `shouldWatchdog`, for one) is the delegate's call. Provider and delegate are held weakly.
class GWWatchdog : public FNObject {
public:
    GWWatchdog(const std::shared_ptr<GWWatchdogProvider>& provider, std::shared_ptr<FNQueue> queue);
    ~GWWatchdog() override;

    std::shared_ptr<GWWatchdogProvider> provider() const;
    const std::shared_ptr<FNQueue>& queue() const { return queue_; }
    std::shared_ptr<GWWatchdogDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<GWWatchdogDelegate>& delegate);

    // Arms the watchdog and tells the delegate `watchdogStarted` before returning. A time-out that
    // is not above 0 fires on the queue's next turn. Ignored once invalidated, or without a provider.
    void start();
    // For good.
    void invalidate();
    bool isValid() const;
    // Started, not fired and not invalidated.
    bool isRunning() const;

    std::string description() const override;

private:
    void fire(std::uint64_t start);

    mutable std::mutex mutex_;
    const std::weak_ptr<GWWatchdogProvider> provider_;
    const std::shared_ptr<FNQueue> queue_;
    std::shared_ptr<FNCancellable> pendingFire_;
    std::uint64_t starts_ = 0;
    bool valid_ = true;
    std::weak_ptr<GWWatchdogDelegate> delegate_;
};
