#include "services/HTMachServicesTestCase.h"

#include "services/HTMachServices.h"
#include "stagehand/SHApplicationProcess.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "toolkit/PWStatusBarData.h"

#include <gtest/gtest.h>

namespace {

class HTMachStatusBarRequestsTest : public HTMachServicesTestCase {
protected:
    int setSync(const std::shared_ptr<GWAuditToken>& from, bool flag)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000025).int32(flag).build(), from);
        EXPECT_TRUE(reply);
        runUntilIdle();
        runUntilIdle();
        return reply ? reply->result() : -1;
    }
    static bool syncing()
    {
        return (HTStatusBarStateAggregator::sharedInstance()->_statusBarData().bitsA & kPWStatusBarBitSyncActivity) != 0;
    }
};

// Two daemons hold the sync indicator apart: it stays while either holds it, a process's exit
// gives its hold up, and a caller without a process is refused.
TEST_F(HTMachStatusBarRequestsTest, TwoDaemonsHoldTheSyncIndicatorApart)
{
    auto first = HTStartEntitledDaemon("com.varnel.sync.first");
    auto second = HTStartEntitledDaemon("com.varnel.sync.second");
    ASSERT_FALSE(syncing());
    EXPECT_EQ(setSync(first->auditToken(), true), 0);
    EXPECT_EQ(setSync(second->auditToken(), true), 0);
    EXPECT_TRUE(syncing());
    EXPECT_EQ(setSync(first->auditToken(), false), 0);
    EXPECT_TRUE(syncing()) << "the second still holds it";
    EXPECT_EQ(setSync(first->auditToken(), true), 0);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(second, SHApplicationProcessExitContext::kExitReasonVoluntary);
    runUntilIdle();
    runUntilIdle();
    EXPECT_TRUE(syncing());
    EXPECT_EQ(setSync(first->auditToken(), false), 0);
    EXPECT_FALSE(syncing());
    EXPECT_EQ(setSync(stranger_, true), 5);
    EXPECT_FALSE(syncing());
}

} // namespace
