#include "support/HTShellTestCase.h"

#include "alerts/HTMainAlertManager.h"
#include "applications/HTApplicationController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

// A passcode-locked device whose lock screen was taken away (as a broken transition would).
class HTDeviceCoherencyTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}}));
        boot();
        // Straight off the alert manager: a workspace transition would check coherency itself.
        HTWorkspaceAlertManager()->deactivate(HTLockScreenManager::sharedInstance()->lockScreenViewController());
        ASSERT_EQ(HTWorkspaceActiveAlert(), nullptr);
    }
    bool lockScreenIsUp() const
    {
        return HTWorkspaceActiveAlert() == HTLockScreenManager::sharedInstance()->lockScreenViewController();
    }
};

// Ending a transaction with nothing allowed in front locks the device again. Going home, the
// restored home-screen content locks it already, before the coherency check would.
TEST_F(HTDeviceCoherencyTest, NothingInFrontLocksAgain)
{
    // A plain request for the home screen, past the lock-screen check going home makes.
    auto workspace = HTMainWorkspace::sharedInstance();
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(workspace->createRequestWithOptions(0));
    request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
    });
    request->setTransactionProvider([workspace](const auto& request) {
        return workspace->_selectTransactionForAppActivationRequest(request);
    });
    workspace->executeTransitionRequest(request);
    runUntilIdle();
    EXPECT_TRUE(lockScreenIsUp());
}

// The camera may stay in front of a passcode-locked device.
TEST_F(HTDeviceCoherencyTest, LockExemptApplicationStays)
{
    auto camera = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.camera");
    ASSERT_TRUE(HTWorkspaceActivateApplication(camera));
    runUntilIdle();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), camera);
    EXPECT_FALSE(lockScreenIsUp());
    EXPECT_FALSE(log_.contains("Re-locking device"));
}

} // namespace
