#include "services/HTMachServicesTestCase.h"

#include "device/HTOrientationLockManager.h"
#include "device/HTResetManager.h"
#include "device/HTSyncController.h"
#include "foundation/FNNotificationCenter.h"
#include "location/LQLocationManager.h"
#include "services/HTMachServices.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTMainWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The booted phone asked by peers to erase its settings or to break off a keybag refetch.
class HTMachProcessControlTest : public HTMachServicesTestCase {
protected:
    int answer(std::int32_t message, MPMessage request, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, std::move(request), from);
        EXPECT_TRUE(reply) << message;
        return reply ? reply->result() : -1;
    }
    static std::size_t restarts()
    {
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        return std::count_if(requests.begin(), requests.end(),
                             [](const auto& request) { return request.kind == SHSystemService::Request::Shutdown; });
    }
};

} // namespace

// Only a peer with the wipe entitlement starts a reset; the reset of all settings then runs its
// steps on the main queue to its end and the device restarts.
TEST_F(HTMachProcessControlTest, AnEntitledPeerResetsTheSettings)
{
    EXPECT_EQ(answer(2000004, MPRequestBuilder(2000004).int32(1).build(), daemon("com.varnel.plain")), 5);
    EXPECT_TRUE(log_.contains("Entitlement com.varnel.hearth.wipedevice required to use _HTXXDataReset"));
    EXPECT_EQ(HTSyncController::sharedInstance()->resetState(), HTSyncController::NoReset);

    std::vector<std::string> posted;
    auto willEnd = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTResetWillEndNotification, nullptr, nullptr, [&](const auto&) { posted.push_back(HTResetWillEndNotification); });
    auto ended = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTResetEndedNotification, nullptr, nullptr, [&](const auto&) { posted.push_back(HTResetEndedNotification); });
    auto settings = daemon("com.varnel.settings-peer", {"com.varnel.hearth.wipedevice"});
    EXPECT_EQ(answer(2000004, MPRequestBuilder(2000004).int32(1).build(), settings), 0);
    EXPECT_EQ(HTSyncController::sharedInstance()->resetState(), HTSyncController::Resetting);
    for (int step = 0; step < 40 && posted.size() < 2; ++step) {
        advance(0.25);
        runUntilIdle();
    }
    EXPECT_EQ(posted, (std::vector<std::string>{HTResetWillEndNotification, HTResetEndedNotification}));
    EXPECT_EQ(log_.countContaining("_resetThread: beginning device reset."), 1u);
    EXPECT_EQ(LQLocationManager::recorder().callsNamed("resetApps").size(), 1u);
    EXPECT_NEAR(HTResetManager::sharedInstance()->progress(), 1.1, 0.001);
    runTransitions();
    advance(5);
    runUntilIdle();
    EXPECT_EQ(restarts(), 1u);
    willEnd->cancel();
    ended->cancel();
}

// Without a keybag refetch the request only says so; with one noted, a running transition that
// can be interrupted is broken off for the caller, and one that cannot is logged.
TEST_F(HTMachProcessControlTest, KeybagRefetchInterrupt)
{
    auto peer = daemon("com.varnel.keybag-peer");
    EXPECT_EQ(answer(2000007, MPRequestBuilder(2000007).build(), peer), 0);
    EXPECT_TRUE(log_.contains("_HTXXInterruptKeybagRefetch - no keybag refetch active (requested from "));

    hearth()->noteKeybagRefetchTransactionIsActive(true);
    EXPECT_TRUE(HTOrientationLockManager::sharedInstance()->lockOverrideEnabled()) << "the orientation holds meanwhile";
    SHWorkspaceLogger::sharedInstance()->_setLevel(3);
    EXPECT_EQ(answer(2000007, MPRequestBuilder(2000007).build(), peer), 0);
    EXPECT_TRUE(log_.contains("_HTXXInterruptKeybagRefetch - failed to interrupt keybag refetch (requested from "))
        << "nothing runs to interrupt";

    // An application coming up slowly: its transition is under way when the request comes.
    SHProcessManager::sharedInstance()->setLaunchDelay(2);
    requestApplication("com.varnel.notes");
    auto transaction = HTMainWorkspace::_instanceIfExists()->currentTransaction();
    ASSERT_TRUE(transaction && transaction->isRunning());
    EXPECT_EQ(answer(2000007, MPRequestBuilder(2000007).build(), peer), 0);
    EXPECT_TRUE(transaction->isInterrupted());
    EXPECT_EQ(transaction->endReason().rfind("interruptKeybagRefetch from ", 0), 0u) << transaction->endReason();
    EXPECT_EQ(log_.countContaining("failed to interrupt keybag refetch"), 1u);
    SHWorkspaceLogger::sharedInstance()->_setLevel(-1);

    hearth()->noteKeybagRefetchTransactionIsActive(false);
    EXPECT_FALSE(HTOrientationLockManager::sharedInstance()->lockOverrideEnabled());
    advance(3);
    runUntilIdle();
}
