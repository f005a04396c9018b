#include "foundation/FNClock.h"

#include "foundation/FNNotificationCenter.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Never destroyed: threads still read the clock while the process exits (a signal's watchdog,
// a queue finishing its work), after the main thread has run the static destructors.
struct InstalledClock {
    std::mutex mutex; // serialises installs
    std::shared_ptr<FNClock> owner;
    // Read on every timer, date and animation step from any thread: a plain load, no lock.
    std::atomic<FNClock*> clock{nullptr};
};

InstalledClock& installed()
{
    static auto* state = [] {
        auto* made = new InstalledClock; // for the life of the process
        made->owner = std::make_shared<FNRealClock>();
        made->clock.store(made->owner.get(), std::memory_order_release);
        return made;
    }();
    return *state;
}

} // namespace

FNClock::~FNClock() = default;

FNClock& FNClock::current()
{
    return *installed().clock.load(std::memory_order_acquire);
}

void FNClock::install(std::shared_ptr<FNClock> clock)
{
    InstalledClock& state = installed();
    std::lock_guard lock(state.mutex);
    std::shared_ptr<FNClock> next = clock ? std::move(clock) : std::make_shared<FNRealClock>();
    state.clock.store(next.get(), std::memory_order_release);
    state.owner = std::move(next);
}

FNDate FNRealClock::now() const
{
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return FNDate::withTimeIntervalSince1970(seconds);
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
