#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "foundation/FNHoldRegistry.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestLockScreen.h"
#include "workspace/HTActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "workspace/HTReturnToLockscreenWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <algorithm>

namespace {

constexpr const char* kUnderLockApp = "com.varnel.notes";

// The unlocked demo phone, locked again where a test needs it; transactions are chosen by the
// workspace and run as its current one.
class HTLockScreenTransactionsTest : public HTUnlockedShellTestCase {
protected:
    static bool orientationFrozen()
    {
        return FNHoldRegistry::isHeld("active orientation change disabled", HTActivateAppUnderLockScreenWorkspaceTransaction::kOrientationAssertionReason);
    }
    void lockUI()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
    }
    static std::size_t indexOf(const std::shared_ptr<GWTransaction>& transaction, const std::string& prefix)
    {
        const auto& history = transaction->auditHistory();
        auto found = std::find_if(history.begin(), history.end(), [&](const auto& line) { return line.rfind(prefix, 0) == 0; });
        return static_cast<std::size_t>(found - history.begin());
    }
    std::shared_ptr<HTWorkspaceTransaction> launchUnderLock(std::vector<int>& codes)
    {
        auto transaction = workspace->_selectTransactionForAppActivationUnderMainScreenLockWithResult(
            HTWorkspaceApplication::entityForApplication(app(kUnderLockApp)), [&codes](int code) { codes.push_back(code); });
        EXPECT_TRUE(std::dynamic_pointer_cast<HTActivateAppUnderLockScreenWorkspaceTransaction>(transaction));
        workspace->setCurrentTransaction(transaction);
        return transaction;
    }
    std::shared_ptr<HTLockScreenViewController> lockScreen() const
    {
        return HTTestLockScreen();
    }
};

// Under a lock screen that is up already the applications launch at once: no alert change, no
// animation, and the active orientation frozen until the transaction ends.
TEST_F(HTLockScreenTransactionsTest, LaunchUnderAnActiveLockScreen)
{
    lockUI();
    std::vector<int> codes;
    auto transaction = launchUnderLock(codes);
    EXPECT_TRUE(orientationFrozen());
    runTransitions();
    EXPECT_FALSE(orientationFrozen());
    EXPECT_EQ(indexOf(transaction, "Added child transaction: <HTAlertChangeTransaction"), transaction->auditHistory().size());
    EXPECT_LT(indexOf(transaction, "Skipping animation."), transaction->auditHistory().size());
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(lockScreen()));
    EXPECT_NE(process(kUnderLockApp), nullptr);
}

// Without the lock screen up it comes first; the launch starts once it is active, and its coming
// up is held open until the layout transition has ended.
TEST_F(HTLockScreenTransactionsTest, LaunchUnderLockBringsTheLockScreenUpFirst)
{
    std::vector<int> codes;
    auto transaction = launchUnderLock(codes);
    runTransitions();
    EXPECT_LT(indexOf(transaction, "Added child transaction: <HTAlertChangeTransaction"),
              indexOf(transaction, "Added child transaction: <HTSceneLayoutWorkspaceTransaction"));
    EXPECT_LT(indexOf(transaction, "Performing layout transition now."),
              indexOf(transaction, "Child transaction completed: <HTAlertChangeTransaction"));
    EXPECT_FALSE(orientationFrozen());
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(lockScreen()));
}

// The lock screen coming back slides over an unlocked interface only.
TEST_F(HTLockScreenTransactionsTest, ReturningSlidesOnlyWhileUnlocked)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        if (locked)
            lockUI();
        auto transaction = workspace->_selectTransactionForReturningToTheLockScreenWithResult(nullptr);
        ASSERT_TRUE(std::dynamic_pointer_cast<HTReturnToLockscreenWorkspaceTransaction>(transaction));
        EXPECT_EQ(transaction->transitionRequest()->applicationContext()->animationDisabled(), locked);
    }
}

// Returning over an application with setting 51 on the lock screen gives the application the
// lock screen's start (55) and duration (2) as its deactivation settings 14 and 1; noAnimate on the
// lock screen copies nothing.
TEST_F(HTLockScreenTransactionsTest, ReturningCopiesTheSuspensionTiming)
{
    for (bool noAnimate : {false, true}) {
        SCOPED_TRACE(noAnimate ? "noAnimate" : "animated");
        launch(kUnderLockApp);
        auto controller = lockScreen();
        controller->setFlagForActivationSetting(GWSettingFlagIfYes(noAnimate), HTActivationSettingNoAnimate);
        controller->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
        controller->setObjectForActivationSetting(FNValue(0.1), HTActivationSettingAnimationStartForOthersSuspension);
        controller->setObjectForActivationSetting(FNValue(0.4), HTActivationSettingAnimationDurationForOthersSuspension);
        auto transaction = std::dynamic_pointer_cast<HTReturnToLockscreenWorkspaceTransaction>(
            workspace->_selectTransactionForReturningToTheLockScreenWithResult(nullptr));
        ASSERT_TRUE(transaction);
        ASSERT_TRUE(transaction->fromApp());
        EXPECT_EQ(transaction->fromApp()->bundleIdentifier(), kUnderLockApp);
        workspace->setCurrentTransaction(transaction);
        runTransitions();
        EXPECT_EQ(transaction->fromApp()->objectForDeactivationSetting(HTDeactivationSettingAppAnimationStart), noAnimate ? FNValue() : FNValue(0.1));
        EXPECT_EQ(transaction->fromApp()->objectForDeactivationSetting(HTDeactivationSettingAppAnimationDuration), noAnimate ? FNValue() : FNValue(0.4));
        EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(controller));
        controller->clearActivationSettings();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
}

} // namespace
