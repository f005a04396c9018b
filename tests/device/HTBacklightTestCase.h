#pragma once

#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNNotificationCenter.h"
#include "keelson/KLSBacklight.h"
#include "keelson/KLSHIDServices.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSUserEventTimer.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "power/PMSPowerSimulation.h"
#include "support/HTShellTestCase.h"

#include <optional>
#include <string>
#include <vector>

// The shell booted on a demo device with the backlight controller made as the launch makes it
// (created, boot completion noted, auto-lock settings read, the backlight turned on), then
// unlocked by the user. Records every backlight level change with the time it came.
class HTBacklightTestCase : public HTShellTestCase {
public:
    // When an idle period dimmed the screen and when it began to turn it off, from its start.
    struct IdlePeriod {
        std::optional<double> dim;
        std::optional<double> off;
        bool operator==(const IdlePeriod&) const = default;
    };

protected:
    struct LevelChange {
        double time;
        float factor;
        unsigned source;
    };
    explicit HTBacklightTestCase(const std::string& device = "demo-phone") : HTShellTestCase(device) {}

    void SetUp() override
    {
        server()->resetForTesting();
        PMSPowerSimulation::sharedInstance()->resetForTesting();
        allowAutoLock();
        prepareDevice();
        // The launch makes the controller, notes the boot complete, applies the auto-lock settings
        // and lights the screen.
        boot();
        controller = HTBacklightController::sharedInstance();
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTBacklightLevelChangedNotification, nullptr, nullptr, [this](const auto& notification) {
                const FNValue& info = notification->userInfo();
                changes.push_back({now(), static_cast<float>(info[HTBacklightNewFactorKey].doubleValue()),
                                   static_cast<unsigned>(info[HTBacklightChangeSourceKey].integerValue())});
            });
        unlock();
    }

    // Writes into the device before it boots.
    virtual void prepareDevice() {}
    // What the user enters on a device whose passcode locks it.
    virtual std::optional<std::string> passcode() const { return std::nullopt; }

    static std::shared_ptr<KLSServerSimulation> server() { return KLSServerSimulation::sharedInstance(); }
    static double now() { return FNClock::current().uptime(); }
    static bool isUILocked() { return HTLockScreenManager::sharedInstance()->isUILocked(); }

    // The user unlocks (entering the passcode first where one locks the device), which turns the
    // screen on and restarts the idle period.
    void unlock()
    {
        // The user's finger on the screen: the unlock counts from it, as the idle clock does.
        server()->input()->injectUserEvent();
        auto device = HTDeviceLockController::sharedController();
        if (device->isPasscodeLocked())
            device->attemptDeviceUnlockWithPasswordAppRequested(passcode(), false);
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(1, FNValue());
        // The lock screen fades away first.
        runTransitions();
        controller->resetIdleTimerAndUndim(true);
        runUntilIdle();
    }

    // Starts an idle period now (a user event) and lets it run for the given time.
    IdlePeriod idlePeriod(double seconds = 2000)
    {
        if (isUILocked())
            unlock();
        changes.clear();
        const double start = now();
        controller->resetIdleTimerAndUndim(true);
        advance(seconds);
        return periodSince(start);
    }
    IdlePeriod periodSince(double start) const
    {
        IdlePeriod period;
        for (const LevelChange& change : changes) {
            if (change.source != kHTBacklightChangeSourceIdleTimer)
                continue;
            if (change.factor == 0.05f && !period.dim)
                period.dim = change.time - start;
            if (change.factor == 0 && !period.off)
                period.off = change.time - start;
        }
        return period;
    }
    // The last arming of the server's idle clock: duration and mode.
    std::pair<double, int> lastTimerReset() const
    {
        auto calls = server()->callsNamedForTesting("KLSHIDServicesResetUserEventTimer");
        if (calls.empty())
            return {0, -1};
        const std::vector<FNValue>& arguments = calls.back().arguments;
        return {arguments.at(0).doubleValue(), static_cast<int>(arguments.at(1).integerValue())};
    }

    std::shared_ptr<HTBacklightController> controller;
    std::vector<LevelChange> changes;

private:
    std::shared_ptr<FNNotificationObservation> observation_;
};

inline void PrintTo(const HTBacklightTestCase::IdlePeriod& period, std::ostream* stream)
{
    *stream << "{dim " << (period.dim ? std::to_string(*period.dim) : "never") << ", off "
            << (period.off ? std::to_string(*period.off) : "never") << "}";
}
