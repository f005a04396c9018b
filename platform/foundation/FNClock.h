#pragma once

#include "foundation/FNDate.h"

#include <atomic>
#include <memory>

// Posted (no object) when the device's wall clock was set; uptime goes on as it was.
inline constexpr const char* FNSystemClockDidChangeNotification = "FNSystemClockDidChangeNotification";

// The one source of time. Code never reads the system clock itself: in tests the installed
// clock is virtual and moves only when a test advances it.
class FNClock {
public:
    virtual ~FNClock();

    // Wall-clock time.
    virtual FNDate now() const = 0;
    // Seconds on a monotonic clock; timers and delays are measured on it.
    virtual double uptime() const = 0;
    virtual bool isVirtual() const { return false; }
    // Holds the calling thread for the seconds, running nothing meanwhile; a virtual clock moves
    // on by them instead, so a blocked main thread costs a test no real time.
    virtual void blockCallingThread(double seconds) = 0;
    // Moves wall time only, as a user changing the date would; the device reports the clock set.
    virtual void setNow(FNDate date) = 0;

    // The installed clock (the real one unless a test installed another).
    static FNClock& current();
    static void install(std::shared_ptr<FNClock> clock);
};

class FNRealClock final : public FNClock {
public:
    FNDate now() const override;
    double uptime() const override;
    void blockCallingThread(double seconds) override;
    void setNow(FNDate date) override;

private:
    // Where the device's wall clock stands from the host's.
    std::atomic<double> wallOffset_{0};
};

// A clock that stands still until advanced; wall time and uptime move together.
class FNVirtualClock final : public FNClock {
public:
    explicit FNVirtualClock(FNDate start = FNDate::withTimeIntervalSince1970(1798761600.0)); // 2027-01-01

    FNDate now() const override;
    double uptime() const override;
    bool isVirtual() const override { return true; }
    void blockCallingThread(double seconds) override { advance(seconds); }

    void advance(double seconds);
    void setNow(FNDate date) override;

private:
    std::atomic<double> wallOffset_;
    std::atomic<double> uptime_{1000.0};
};

// Installs a fresh virtual clock for the life of the guard (tests).
class FNVirtualClockScope {
public:
    FNVirtualClockScope();
    ~FNVirtualClockScope();
    FNVirtualClock& clock() { return *clock_; }

private:
    std::shared_ptr<FNVirtualClock> clock_;
};
