#include "keelson/KLSApplicationStateMonitor.h"
#include "keelson/tests/KLSServerTest.h"

#include <optional>

namespace {

using KLSApplicationStateMonitorTest = KLSServerTest;

FNValue stateInfo(const std::string& bundleIdentifier, std::uint32_t state)
{
    return FNValue::dictionary({{KLSApplicationStateDisplayIDKey, bundleIdentifier}, {KLSApplicationStateKey, state}});
}

} // namespace

// A posted change reaches every live monitor, in the order they were made, and is recorded;
// invalidated and dead monitors, and one without a handler, receive nothing.
TEST_F(KLSApplicationStateMonitorTest, ChangesReachTheLiveMonitors)
{
    std::vector<std::string> received;
    const auto recordAs = [&](std::string name) {
        return [&received, name](const FNValue& info) {
            received.push_back(name + " " + info[KLSApplicationStateDisplayIDKey].stringValue() + " " +
                               std::to_string(info[KLSApplicationStateKey].integerValue()));
        };
    };
    KLSApplicationStateMonitor first, silent, invalidated;
    first.setHandler(recordAs("first"));
    invalidated.setHandler(recordAs("invalidated"));
    invalidated.invalidate();
    invalidated.setHandler(recordAs("invalidated"));
    std::optional<KLSApplicationStateMonitor> dead(std::in_place);
    dead->setHandler(recordAs("dead"));
    KLSApplicationStateMonitor second;
    second.setHandler(recordAs("second"));
    dead.reset();

    server->applicationStates()->postApplicationStateChange("com.example.notes", 8);
    EXPECT_EQ(received, (std::vector<std::string>{"first com.example.notes 8", "second com.example.notes 8"}));
    EXPECT_FALSE(invalidated.isValid());
    EXPECT_EQ(server->applicationStates()->postedApplicationStatesForTesting(), std::vector<FNValue>{stateInfo("com.example.notes", 8)});
}

// A handler may end its own monitor while it is being called; later changes skip it.
TEST_F(KLSApplicationStateMonitorTest, HandlerMayInvalidateItsMonitor)
{
    auto monitor = std::make_shared<KLSApplicationStateMonitor>();
    int calls = 0;
    monitor->setHandler([&](const FNValue&) {
        ++calls;
        monitor->invalidate();
    });
    server->applicationStates()->postApplicationStateChange("com.example.notes", 4);
    server->applicationStates()->postApplicationStateChange("com.example.notes", 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server->applicationStates()->postedApplicationStatesForTesting().size(), 2u);
}
