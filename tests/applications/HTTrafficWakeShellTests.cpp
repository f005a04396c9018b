#include "workspace/HTUnlockedShellTestCase.h"

#include "foundation/FNHoldRegistry.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceActivation.h"
#include "wifi/SPDClient.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kHTTrafficReader = "com.example.newsreader";
constexpr const char* kHTTrafficWakeReason = "SPD resume for incoming traffic";

class HTTrafficWakeShellTest : public HTUnlockedShellTestCase {};

} // namespace

// Traffic the daemon reports for a suspended application's process keeps it running for ten
// seconds; traffic for a process the shell does not know is logged and wakes nothing.
TEST_F(HTTrafficWakeShellTest, TrafficWakesTheApplicationOfItsProcess)
{
    auto reader = app(kHTTrafficReader);
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(reader);
    runUntilIdle();
    ASSERT_TRUE(reader->isRunning());
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(FNHoldRegistry::isHeld("process assertion", kHTTrafficWakeReason));

    SPDClientSession::simulateTrafficForProcess(reader->pid());
    runUntilIdle();
    EXPECT_TRUE(FNHoldRegistry::isHeld("process assertion", kHTTrafficWakeReason));
    advance(10.5);
    runUntilIdle();
    EXPECT_FALSE(FNHoldRegistry::isHeld("process assertion", kHTTrafficWakeReason));

    SPDClientSession::simulateTrafficForProcess(99999);
    SPDClientSession::simulateError(7);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("spd wakeup for nonexistent app: 99999"));
    EXPECT_TRUE(log_.contains("spd error: 7"));
    EXPECT_FALSE(FNHoldRegistry::isHeld("process assertion", kHTTrafficWakeReason));
}

namespace {

class HTTrafficDaemonRefusingShellTest : public HTShellTestCase {
protected:
    HTTrafficDaemonRefusingShellTest() : HTShellTestCase("demo-phone") {}
};

} // namespace

// A daemon that takes no session leaves the shell booting without traffic wakes, with a log line.
TEST_F(HTTrafficDaemonRefusingShellTest, BootsWithoutASession)
{
    SPDClientSession::simulateAcceptsSessions(false);
    boot();
    EXPECT_TRUE(log_.contains("Could not create spd client session: Connection refused"));
}
