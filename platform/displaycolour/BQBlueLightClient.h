#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <optional>

// A wall-clock time of the night-colour schedule.
struct BQScheduleTime {
    std::int32_t hour = 0;
    std::int32_t minute = 0;
};

// What the display-colour service reports of night colour.
struct BQBlueLightStatus {
    bool active = false;
    // The feature is on.
    bool enabled = false;
    bool sunSchedulePermitted = false;
    // 1 from sunset to sunrise, 2 a custom schedule, other values no schedule.
    std::int32_t mode = 0;
    struct {
        BQScheduleTime fromTime;
        BQScheduleTime toTime;
    } schedule;
    // Non-zero while something keeps the feature from working.
    std::uint32_t disableFlags = 0;
};

// A client of the display-colour service's night colour: asks its status, switches it, and hears
// of every change through its block (on the service's thread). The simulated service is one per
// process (BQBlueLightSimulation).
class BQBlueLightClient : public FNObject {
public:
    using StatusBlock = std::function<void(const BQBlueLightStatus& status)>;

    BQBlueLightClient();
    ~BQBlueLightClient() override;

    // Nothing when the service does not answer.
    std::optional<BQBlueLightStatus> getBlueLightStatus() const;
    // Option 3 makes the change the user's own (it ends the schedule's period).
    bool setEnabledWithOption(bool enabled, int option);
    void setStatusNotificationBlock(StatusBlock block);
};

// The simulated service, for tests and the scenario runner.
class BQBlueLightSimulation {
public:
    // A change made elsewhere (the schedule, the settings), told to every client.
    static void setStatus(const BQBlueLightStatus& status);
    static BQBlueLightStatus status();
    static void setAnswers(bool answers);
    // The option of the last switch.
    static std::optional<int> lastOption();
};
