/*
 * Sends sync and progress requests to the main service under chosen audit tokens, then reads the
 * outcome from the status bar aggregator's record as well as from the reply code. Each sending
 * helper lets pending work run before it returns, so the record may be read straight afterwards.
 * The aggregator is shared, so both tests assert that their indicator starts dark before they
 * touch it.
 */
#include "services/HTMachServicesTestCase.h"

#include "services/HTMachServices.h"
#include "stagehand/SHApplicationProcess.h"
#include "telephony/TYRegistration.h"
#include "statusbar/HTStatusBarData.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "toolkit/PWStatusBarData.h"

#include <gtest/gtest.h>

namespace {

class HTMachStatusBarRequestsTest : public HTMachServicesTestCase {
protected:
    // A missing reply gives -1, which cannot be mistaken for the 0 or 5 the tests compare with.
    int setSync(const std::shared_ptr<GWAuditToken>& from, bool flag)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000025).int32(flag).build(), from);
        EXPECT_TRUE(reply);
        runUntilIdle();
        runUntilIdle();
        return reply ? reply->result() : -1;
    }
    static const PWStatusBarData& record() { return HTStatusBarStateAggregator::sharedInstance()->_statusBarData(); }
    static bool activityShows() { return record().itemIsEnabled[kHTStatusBarItemActivity] != 0; }
    // Takes the unfinished builder, so one helper serves both 2000022, which carries a number
    // alone, and 2000023, which puts an application identifier before it.
    int setProgress(MPRequestBuilder request, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, request.build(), from);
        EXPECT_TRUE(reply);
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
    // The first takes its hold again so that it alone keeps the indicator lit after the second
    // exits. The holders go from both, to second, to both, to first, to none.
    EXPECT_EQ(setSync(first->auditToken(), true), 0);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(second, SHApplicationProcessExitContext::kExitReasonGraceful);
    runUntilIdle();
    runUntilIdle();
    EXPECT_TRUE(syncing());
    EXPECT_EQ(setSync(first->auditToken(), false), 0);
    EXPECT_FALSE(syncing());
    EXPECT_EQ(setSync(stranger_, true), 5);
    // The state is read again because a refusal must leave no hold behind, not just answer 5.
    EXPECT_FALSE(syncing());
}

// The application in front shows its progress in the status bar, named there, counted by its own
// requests; a daemon holds another application's progress while it runs, an unknown identifier is
// refused; the application's exit ends its progress.
TEST_F(HTMachStatusBarRequestsTest, ProgressOfTheApplicationInFront)
{
    constexpr const char* kFront = "com.varnel.notes";
    // Progress shows only where the network can be used.
    TYSimulatedRadio::sharedInstance()->reportDataStatus(FNValue::dictionary(
        {{kTYRegistrationDataIndicator, kTYRegistrationDataIndicator4G}, {kTYRegistrationRadioAccessTechnology, kTYRegistrationRadioAccessTechnologyLTE}}));
    runUntilIdle();
    launch(kFront);
    auto front = process(kFront)->auditToken();
    ASSERT_FALSE(activityShows());
    // The requests add up to 1, 2, 1, 0, so a plain on/off flag would go dark one release too
    // early.
    EXPECT_EQ(setProgress(MPRequestBuilder(2000022).int32(1), front), 0);
    EXPECT_EQ(setProgress(MPRequestBuilder(2000022).int32(1), front), 0);
    EXPECT_TRUE(activityShows());
    EXPECT_STREQ(record().activityDisplayId, kFront);
    EXPECT_EQ(setProgress(MPRequestBuilder(2000022).int32(0), front), 0);
    EXPECT_TRUE(activityShows()) << "one request still stands";
    EXPECT_EQ(setProgress(MPRequestBuilder(2000022).int32(0), front), 0);
    EXPECT_FALSE(activityShows());

    auto syncer = HTStartEntitledDaemon("com.varnel.notes.sync");
    EXPECT_EQ(setProgress(MPRequestBuilder(2000023).string(kFront).int32(1), syncer->auditToken()), 0);
    EXPECT_TRUE(activityShows());
    // The refused request adds nothing, so the daemon still has exactly one hold for its exit to
    // end.
    EXPECT_EQ(setProgress(MPRequestBuilder(2000023).string("com.varnel.unknown").int32(1), syncer->auditToken()), 5);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(syncer, SHApplicationProcessExitContext::kExitReasonGraceful);
    runUntilIdle();
    runUntilIdle();
    EXPECT_FALSE(activityShows()) << "the daemon's hold ends with it";

    EXPECT_EQ(setProgress(MPRequestBuilder(2000022).int32(1), front), 0);
    SHProcessManager::sharedInstance()->simulateExitOfProcess(process(kFront), SHApplicationProcessExitContext::kExitReasonGraceful);
    runTransitions();
    // Asks the application itself, which tells progress that has ended from progress that is
    // merely not shown.
    EXPECT_FALSE(app(kFront)->showsProgress());
}

} // namespace
