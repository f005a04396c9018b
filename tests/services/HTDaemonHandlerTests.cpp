#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "services/HTDaemonHandler.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"

#include <gtest/gtest.h>

namespace {

class HTDaemonHandlerTest : public testing::Test {
protected:
    std::shared_ptr<SHApplicationProcess> start(const std::string& bundleIdentifier)
    {
        auto process = SHProcessManager::sharedInstance()->startDaemonProcessForBundleIdentifier(bundleIdentifier);
        FNRunLoopTesting::runUntilIdleForTesting();
        return process;
    }
    // A request that notes its turns as "+name" and "-name", each on the main thread.
    std::shared_ptr<HTDaemonRequest> request(const std::string& name)
    {
        return HTDaemonRequest::requestWithEnablerDisabler(
            [this, name] { turns.push_back((FNQueue::main()->isCurrent() ? "+" : "?+") + name); },
            [this, name] { turns.push_back((FNQueue::main()->isCurrent() ? "-" : "?-") + name); });
    }
    std::vector<std::string> turns;
};

} // namespace

// A taken key keeps its first request; removing it runs that request's disabler; keys of different
// processes are independent.
TEST_F(HTDaemonHandlerTest, KeysArePerProcessAndKeepTheirFirstRequest)
{
    auto first = start("com.varnel.first");
    auto second = start("com.varnel.second");
    EXPECT_TRUE(HTDaemonHandler::addRequestForKeyForDaemonPid(request("a"), "indicator", first->pid()));
    EXPECT_TRUE(HTDaemonHandler::addRequestForKeyForDaemonPid(request("b"), "indicator", first->pid()));
    EXPECT_TRUE(HTDaemonHandler::addRequestForKeyForDaemonPid(request("c"), "indicator", second->pid()));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(turns, (std::vector<std::string>{"+a", "+c"}));
    HTDaemonHandler::removeRequestForKeyForDaemonPid("indicator", first->pid());
    HTDaemonHandler::removeRequestForKeyForDaemonPid("nothing", second->pid());
    HTDaemonHandler::removeRequestForKeyForDaemonPid("indicator", 4242);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(turns, (std::vector<std::string>{"+a", "+c", "-a"}));
    EXPECT_EQ(HTDaemonHandler::stateDescription(),
              "HTDaemonHandler state -> (HTDaemonContext[" + std::to_string(second->pid()) + "]: indicator)");
}

// A process that exits with two requests has both disablers run on the main queue, once, and
// leaves the table.
TEST_F(HTDaemonHandlerTest, ExitRunsEveryDisablerOnMain)
{
    auto process = start("com.varnel.daemon");
    EXPECT_TRUE(HTDaemonHandler::addRequestForKeyForDaemonPid(request("a"), "one", process->pid()));
    EXPECT_TRUE(HTDaemonHandler::addRequestForKeyForDaemonPid(request("b"), "two", process->pid()));
    FNRunLoopTesting::runUntilIdleForTesting();
    SHProcessManager::sharedInstance()->simulateExitOfProcess(process, SHApplicationProcessExitContext::kExitReasonGraceful);
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(turns, (std::vector<std::string>{"+a", "+b", "-a", "-b"}));
    EXPECT_EQ(HTDaemonHandler::stateDescription(), "HTDaemonHandler state -> ()");
    HTDaemonHandler::removeRequestForKeyForDaemonPid("one", process->pid());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(turns.size(), 4u) << "no disabler runs twice";
}

// No context is made for pid 0 or a pid that runs no process, so the request is refused.
TEST_F(HTDaemonHandlerTest, RefusesPidsWithoutAProcess)
{
    EXPECT_FALSE(HTDaemonHandler::addRequestForKeyForDaemonPid(request("a"), "key", 0));
    EXPECT_FALSE(HTDaemonHandler::addRequestForKeyForDaemonPid(request("b"), "key", 4242));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(HTDaemonHandler::stateDescription(), "HTDaemonHandler state -> ()");
}
