#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSRelaunchAction.h"
#include "stagehand/SHSystemService.h"
#include "support/HTShellProcess.h"
#include "support/HTShellTestCase.h"
#include "testsupport/TSChildProcess.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <csignal>
#include <filesystem>
#include <sys/wait.h>

namespace {

constexpr const char* kCookie = "/home/Library/Caches/HTShutdownCookie";
constexpr const char* kBootedCleanly = "Notification posted: com.varnel.hearth.bootedcleanly";

// Runs of the real binary on the test's device directory, one process each, ended as the test
// says: in order by a signal, or by SIGKILL as a crash would end it.
class HTShutdownCookieTest : public HTShellTestCase {
protected:
    std::unique_ptr<TSChildProcess> start()
    {
        auto process = HTStartShellProcess(device_.root());
        EXPECT_NE(process->output().find(kHearthIsRunning), std::string::npos) << process->output();
        return process;
    }
    // Ends the run with the signal; answers what it wrote and whether the cookie was there while
    // it ran.
    std::string run(int signal, bool* cookieWhileRunning = nullptr)
    {
        auto process = start();
        // The deferred launch work writes the cookie once the launch has settled.
        EXPECT_TRUE(process->waitForLine("Wrote the shutdown cookie")) << process->output();
        if (cookieWhileRunning)
            *cookieWhileRunning = cookieExists();
        process->sendSignal(signal);
        const auto status = process->waitForExit();
        if (signal == SIGKILL)
            EXPECT_TRUE(status && WIFSIGNALED(*status)) << process->output();
        else
            EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << process->output();
        return process->output();
    }
    bool cookieExists() const { return std::filesystem::exists(device_.host(kCookie)); }
};

// The cookie lives exactly while the shell runs; every orderly end takes it away, so the next
// run says it booted cleanly, and a run that was killed leaves it, so the next run does not.
TEST_F(HTShutdownCookieTest, CookieFollowsEveryOrderlyEndAndSurvivesACrash)
{
    bool cookie = false;
    EXPECT_NE(run(SIGTERM, &cookie).find(kBootedCleanly), std::string::npos);
    EXPECT_TRUE(cookie);
    EXPECT_FALSE(cookieExists());

    EXPECT_NE(run(SIGINT, &cookie).find(kBootedCleanly), std::string::npos);
    EXPECT_TRUE(cookie);
    EXPECT_FALSE(cookieExists());

    run(SIGKILL, &cookie);
    EXPECT_TRUE(cookie);
    EXPECT_TRUE(cookieExists());

    const std::string afterCrash = run(SIGTERM);
    EXPECT_EQ(afterCrash.find(kBootedCleanly), std::string::npos) << afterCrash;
    EXPECT_FALSE(cookieExists());
}

// A relaunch to a URL stores its reason and URL and takes the cookie away; the real binary then
// boots cleanly to that URL and opens its application in front.
TEST_F(HTShutdownCookieTest, RelaunchToURLOpensItsApplicationInTheNextRun)
{
    boot();
    runUntilIdle();
    ASSERT_TRUE(HTWorkspaceShutdownCookieExists());
    HTWorkspaceRelaunchWithAction(HTSRelaunchAction::actionWithReasonOptionsTargetURL("Testing", 0, "maps://pin"), nullptr, 0);
    const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, SHSystemService::Request::ExitAndRelaunch);
    EXPECT_EQ(requests.back().value, 1);
    EXPECT_FALSE(cookieExists());
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    EXPECT_EQ(boot->relaunchReason(), "Testing");
    EXPECT_EQ(boot->urlToRelaunchToAfterBoot(), "maps://pin");

    const std::string output = run(SIGTERM);
    EXPECT_NE(output.find("Boot destination: relaunch URL"), std::string::npos) << output;
    EXPECT_NE(output.find(kBootedCleanly), std::string::npos) << output;
    EXPECT_NE(output.find("Notification posted: com.varnel.Maps-launched"), std::string::npos) << output;
}

} // namespace
