#include "support/HTShellTestCase.h"

#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTProcessSettings.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "core/HTSetupManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "workspace/HTAlertToAppsWorkspaceTransaction.h"
#include "workspace/HTAppExitedWorkspaceTransaction.h"
#include "workspace/HTAppToAppWorkspaceTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTRelaunchAppWorkspaceTransaction.h"
#include "workspace/HTReturnToLockscreenWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include <gtest/gtest.h>

namespace {

struct InCallAlert : HTAlert {
    bool matchesInCallUIService() const override { return true; }
};

class HTTransactionSelectionTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        HTApplicationController::sharedInstance();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runUntilIdle();
        workspace = HTMainWorkspace::sharedInstance();
    }
    std::shared_ptr<HTWorkspaceApplication> entity(const std::string& identifier = "com.varnel.notes") const
    {
        return HTWorkspaceApplication::entityForApplication(
            HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier));
    }
    std::shared_ptr<HTMainWorkspaceTransitionRequest> activation(const std::shared_ptr<HTWorkspaceApplication>& app)
    {
        return std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(
            workspace->createRequestForApplicationActivationOptions(app, 0));
    }
    std::shared_ptr<HTMainWorkspace> workspace;
};

template <typename T> bool is(const std::shared_ptr<HTWorkspaceTransaction>& transaction)
{
    return transaction && transaction->isKindOf<T>() && transaction->className() == FNClassNameOfType(typeid(T));
}

// Without an alert an activation is app-to-app whether or not alerts may go; with one, only the
// caller that lets alerts go gets alert-to-apps, and an in-call alert animates the others back.
TEST_F(HTTransactionSelectionTest, ActivationDependsOnTheAlertAndWhetherItMayGo)
{
    EXPECT_TRUE(is<HTAppToAppWorkspaceTransaction>(
        workspace->_selectTransactionForAppActivationRequestCanDeactivateAlerts(activation(entity()), true)));
    auto alert = std::make_shared<InCallAlert>();
    HTWorkspaceActivateAlert(alert);
    EXPECT_TRUE(is<HTAppToAppWorkspaceTransaction>(
        workspace->_selectTransactionForAppActivationRequestCanDeactivateAlerts(activation(entity()), false)));
    auto request = activation(entity());
    EXPECT_TRUE(is<HTAlertToAppsWorkspaceTransaction>(
        workspace->_selectTransactionForAppActivationRequestCanDeactivateAlerts(request, true)));
    auto deactivated = request->alertContext()->alertToDeactivate();
    ASSERT_TRUE(deactivated);
    EXPECT_EQ(deactivated->alert(), alert);
    EXPECT_TRUE(deactivated->boolForDeactivationSetting(HTDeactivationSettingAlertAnimateOthersResumption));
    HTWorkspaceDeactivateAlert(alert);
}

// An application asked to run in front of the lock screen gets the under-lock transaction.
TEST_F(HTTransactionSelectionTest, ForegroundUnderTheLockScreen)
{
    auto app = entity();
    app->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingLaunchForegroundUnderLockScreen);
    EXPECT_TRUE(is<HTActivateAppUnderLockScreenWorkspaceTransaction>(
        workspace->_selectTransactionForAppActivationRequest(activation(app))));
}

// Returning to the lock screen during setup always puts the setup assistant in the primary role.
TEST_F(HTTransactionSelectionTest, ReturnToTheLockScreenDuringSetup)
{
    HTSetupManager::sharedInstance()->setInSetupModeForTesting(true);
    auto transaction = workspace->_selectTransactionForReturningToTheLockScreenFromAppForceToStewardWithResult(nullptr, false, nullptr);
    ASSERT_TRUE(is<HTReturnToLockscreenWorkspaceTransaction>(transaction));
    auto primary = transaction->transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->identifier(), std::optional<std::string>("com.varnel.mauvelsteward"));
    auto alert = transaction->transitionRequest()->alertContext()->alertToActivate();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alert(), HTLockScreenManager::sharedInstance()->lockScreenViewController());
}

// A relaunch while locked of an application not marked suspended runs in front of the lock;
// unlocked it is a relaunch under the activation label.
TEST_F(HTTransactionSelectionTest, RelaunchFollowsTheLock)
{
    // As the application's exit flags it.
    entity()->application()->setFlagForProcessSetting(GWSettingFlagYes, HTProcessSettingRelaunchAfterExiting);
    auto unlocked = workspace->_selectTransactionForAppRelaunch(entity());
    ASSERT_TRUE(is<HTRelaunchAppWorkspaceTransaction>(unlocked));
    EXPECT_EQ(unlocked->transitionRequest()->eventLabel(), std::optional<std::string>("ActivateApplication = com.varnel.notes"));
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    auto locked = workspace->_selectTransactionForAppRelaunch(entity());
    EXPECT_TRUE(is<HTActivateAppUnderLockScreenWorkspaceTransaction>(locked));
}

// An exit that leaves the layout valid selects nothing; the exit of the front application puts the
// home screen back without animation.
TEST_F(HTTransactionSelectionTest, ExitedApplication)
{
    EXPECT_EQ(workspace->_selectTransactionForAppExited(entity()), nullptr);
    ASSERT_TRUE(HTWorkspaceActivateApplication(entity()->application()));
    runUntilIdle();
    auto transaction = workspace->_selectTransactionForAppExited(entity());
    ASSERT_TRUE(is<HTAppExitedWorkspaceTransaction>(transaction));
    auto& context = *transaction->transitionRequest()->applicationContext();
    EXPECT_TRUE(context.animationDisabled());
    auto primary = context.entityForLayoutRole(HTLayoutRolePrimary);
    EXPECT_TRUE(primary && primary->isHomeScreenEntity());
}

} // namespace

namespace {

// A request that brings an alert up runs apps-to-alert, or alert-to-alert over an active alert,
// which stays stacked below the new one.
TEST_F(HTTransactionSelectionTest, AlertRequestsBringTheirAlertUp)
{
    auto first = std::make_shared<HTAlert>(), second = std::make_shared<HTAlert>();
    for (const auto& alert : {first, second}) {
        ASSERT_TRUE(workspace->requestTransitionWithBuilder([alert](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyAlertContext(
                [&](HTWorkspaceAlertTransitionContext& context) {
                    context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(alert));
                    context.setTransitionIsAlertActivation(true);
                });
        }));
        runUntilIdle();
        EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    }
    EXPECT_TRUE(HTWorkspaceIsAlertActiveOrPending(first));
    EXPECT_EQ(HTWorkspaceAlertCount(), 2u);
}

} // namespace
