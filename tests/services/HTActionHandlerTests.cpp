#include "support/HTShellTestCase.h"

#include "hearthservices/HTSRelaunchAction.h"
#include "keelson/KLSInsecureDrawingAction.h"
#include "services/HTActionHandler.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemService.h"

#include <gtest/gtest.h>

namespace {

class HTActionHandlerTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::shared_ptr<SHApplicationProcess> origin(const std::string& bundleIdentifier,
                                                        const std::vector<std::string>& entitlements)
    {
        return HTStartEntitledDaemon(bundleIdentifier, entitlements);
    }
    std::vector<int> handle(const std::vector<std::shared_ptr<FNObject>>& actions, const std::shared_ptr<SHApplicationProcess>& from)
    {
        std::vector<int> results;
        HTActionHandler::sharedInstance()->handleActionsOriginWithResult(actions, from, [&](int result) { results.push_back(result); });
        return results;
    }
};

} // namespace

// A missing entitlement ends the list with 3, once, and the actions behind it are not carried out;
// an empty list or one of unknown actions is done.
TEST_F(HTActionHandlerTest, MissingEntitlementStopsTheList)
{
    auto victim = origin("com.varnel.victim", {});
    auto reporter = origin("com.varnel.reporter", {"com.varnel.keelsond"});
    auto relaunch = HTSRelaunchAction::actionWithReasonOptionsTargetURL("test", 0);
    auto report = std::make_shared<KLSInsecureDrawingAction>(std::set<std::int32_t>{victim->pid()});
    EXPECT_EQ(handle({relaunch, report}, reporter), std::vector<int>{3});
    EXPECT_TRUE(log_.contains("Entitlement com.varnel.stagehand.shutdown required for action: HTSRelaunchAction"));
    runTransitions();
    EXPECT_TRUE(SHSystemService::sharedInstance()->requestsForTesting().empty()) << "no relaunch";
    EXPECT_TRUE(victim->isRunning());
    EXPECT_EQ(handle({}, reporter), std::vector<int>{0});
    EXPECT_EQ(handle({std::make_shared<FNObject>()}, victim), std::vector<int>{0});
}

// A report of insecure drawing while nothing is locked ends nothing; an unknown pid, which may be
// any process of the machine, is never signalled.
TEST_F(HTActionHandlerTest, InsecureDrawingWhileUnlockedOrUnknownKillsNothing)
{
    auto victim = origin("com.varnel.victim", {});
    auto reporter = origin("com.varnel.reporter", {"com.varnel.keelsond"});
    const std::int32_t stranger = 999999;
    EXPECT_EQ(handle({std::make_shared<KLSInsecureDrawingAction>(std::set<std::int32_t>{victim->pid(), stranger})}, reporter),
              std::vector<int>{0});
    runUntilIdle();
    EXPECT_TRUE(victim->isRunning());
    for (const std::string& line : SHProcessManager::sharedInstance()->recordForTesting())
        EXPECT_EQ(line.find("kill"), std::string::npos) << line;
}
