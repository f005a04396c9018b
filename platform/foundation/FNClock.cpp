#include "foundation/FNClock.h"

#include "foundation/FNNotificationCenter.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Never destroyed: threads still read the clock while the process exits (a signal's watchdog,
// a queue finishing its work), after the main thread has run the static destructors.
struct InstalledClock {
    std::mutex mutex;
    std::shared_ptr<FNClock> clock = std::make_shared<FNRealClock>();
    // Read on every timer and date without the lock; set under it, after the clock it points to.
    std::atomic<FNClock*> current{clock.get()};
};

InstalledClock& installed()
{
    static auto* installed = new InstalledClock; // for the life of the process
    return *installed;
}

} // namespace

FNClock::~FNClock() = default;

FNClock& FNClock::current()
{
    return *installed().current.load(std::memory_order_acquire);
}

void FNClock::install(std::shared_ptr<FNClock> clock)
{
    InstalledClock& state = installed();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<FNClock> next = clock ? std::move(clock) : std::make_shared<FNRealClock>();
    state.current.store(next.get(), std::memory_order_release);
    state.clock = std::move(next);
}

FNDate FNRealClock::now() const
{
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return FNDate::withTimeIntervalSince1970(seconds + wallOffset_.load());
}

void FNRealClock::setNow(FNDate date)
{
    using namespace std::chrono;
    const double host = duration<double>(system_clock::now().time_since_epoch()).count();
    wallOffset_.store(date.timeIntervalSince1970() - host);
    FNNotificationCenter::defaultCenter()->postNotificationName(FNSystemClockDidChangeNotification);
}

double FNRealClock::uptime() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FNRealClock::blockCallingThread(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

FNVirtualClock::FNVirtualClock(FNDate start) : wallOffset_(start.timeIntervalSinceReferenceDate - 1000.0) {}

FNDate FNVirtualClock::now() const
{
    return {wallOffset_.load() + uptime_.load()};
}

double FNVirtualClock::uptime() const
{
    return uptime_.load();
}

void FNVirtualClock::advance(double seconds)
{
    if (seconds > 0)
        uptime_.store(uptime_.load() + seconds);
}

void FNVirtualClock::setNow(FNDate date)
{
    wallOffset_.store(date.timeIntervalSinceReferenceDate - uptime_.load());
    FNNotificationCenter::defaultCenter()->postNotificationName(FNSystemClockDidChangeNotification);
}

FNVirtualClockScope::FNVirtualClockScope() : clock_(std::make_shared<FNVirtualClock>())
{
    FNClock::install(clock_);
}

FNVirtualClockScope::~FNVirtualClockScope()
{
    FNClock::install(nullptr);
}
