/*
 * Keeps the pressure level as the state of one notification name, so setting, reading and
 * describing it go through the shared notify centre and no copy is held here. The event log is
 * separate: a deque behind a mutex, trimmed on recording, copied out on reading and emptied by a
 * process state reset.
 */
#include "thermal/THThermal.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"

#include <deque>
#include <limits>
#include <mutex>

int THThermalNotificationCurrentLevel()
{
    return static_cast<int>(FCNotifyCenter::sharedInstance()->stateForName(kTHThermalNotificationName));
}

int _THThermalNotificationLevelForBehavior(int behavior)
{
    switch (behavior) {
    case 2: return 10;
    case 4: return 20;
    case 8: return 30;
    case 9: return 40;
    // The largest int, so a test such as level >= threshold stays false for every smaller level.
    default: return std::numeric_limits<int>::max();
    }
}

void THThermalSimulateLevel(int level)
{
    auto center = FCNotifyCenter::sharedInstance();
    // The state is set before the post, so an observer that reads the level when notified finds
    // the new one.
    center->setStateForName(kTHThermalNotificationName, static_cast<std::uint64_t>(level));
    center->post(kTHThermalNotificationName);
}

namespace {

constexpr std::size_t kServiceEventLogLimit = 100;

struct ServiceEventLog {
    std::mutex mutex;
    std::deque<std::vector<std::string>> entries;
};

ServiceEventLog& serviceEventLog()
{
    static ServiceEventLog log;
    return log;
}

const FNProcessStateReset kResetServiceEventLog([] {
    auto& log = serviceEventLog();
    std::lock_guard lock(log.mutex);
    log.entries.clear();
});

} // namespace

std::vector<std::string> THCopyThermalStateDescription()
{
    const int level = THThermalNotificationCurrentLevel();
    return {FNFormat("Thermal pressure level: %d", level),
            FNFormat("Urgent level: %d", _THThermalNotificationLevelForBehavior(8))};
}

void THServiceEventLogRecord(std::vector<std::string> lines)
{
    auto& log = serviceEventLog();
    std::lock_guard lock(log.mutex);
    log.entries.push_back(std::move(lines));
    // A 101st entry pushes out the oldest, leaving 100.
    while (log.entries.size() > kServiceEventLogLimit)
        log.entries.pop_front();
}

std::vector<std::vector<std::string>> THServiceEventLogEntries()
{
    auto& log = serviceEventLog();
    std::lock_guard lock(log.mutex);
    return {log.entries.begin(), log.entries.end()};
}
