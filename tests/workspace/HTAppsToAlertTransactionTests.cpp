/*
 * Drives changes from applications to an alert, and from one alert to another, and judges them by
 * which alert is active afterwards, the settings left on the application entities and the lines
 * each transaction narrated. Some cases let the workspace make and run the transaction; others
 * fill a request by hand and construct the transaction directly, so that its constructor or a
 * single run can be examined alone. The workspace carries state between steps: an alert brought up
 * by one step is the starting point of the next, so the order of the steps matters.
 */
#include "workspace/HTAlertTransactionTestCase.h"

#include "foundation/FNAssert.h"

namespace {

// Over the applications an alert comes at once without settings 42 and 51; with 51 the top
// applications get deactivation settings 14 and 1 from the alert's 55 and 2 before the animation
// is chosen, and a remote alert fades in over them.
TEST_F(HTAlertTransactionsTest, AppsToAlertActivationAndSettings)
{
    // Launched once for the whole table; each row ends by dismissing its alert, so the next row
    // again starts from this application with no alert up.
    launch(kAlertTransactionsApp);
    struct Case {
        const char* name;
        bool remote;
        bool animateOthers;
        const char* animation;
        bool copied;
    };
    // The copied column follows setting 51 alone, while an animation needs a remote alert as well.
    // Row two separates the two: its settings are copied although "(none)" is chosen.
    const Case cases[] = {
        {"plain, nothing asked", false, false, "(none)", false},
        {"plain, setting 51", false, true, "(none)", true},
        {"remote, nothing asked", true, false, "(none)", false},
        {"remote, setting 51", true, true, "HTUIAnimationFadeAppsToRemoteAlert", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<HTAlert> alert = c.remote ? std::shared_ptr<HTAlert>(std::make_shared<HTRemoteAlertAdapter>(
                                                        std::make_shared<HTSUIRemoteViewController>("com.example.service", "Alert")))
                                                  : std::make_shared<HTAlert>();
        ASSERT_TRUE(workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
                auto entity = HTWorkspaceAlert::entityForAlert(alert);
                if (c.animateOthers) {
                    // The two times differ on purpose: 0.25 must arrive as the start and 0.5 as
                    // the duration, so exchanging them would fail the checks below.
                    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
                    entity->setObjectForActivationSetting(FNValue(0.25), HTActivationSettingAnimationStartForOthersSuspension);
                    entity->setObjectForActivationSetting(FNValue(0.5), HTActivationSettingAnimationDurationForOthersSuspension);
                }
                context.setAlertToActivate(entity);
                context.setTransitionIsAlertActivation(true);
            });
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kAlertTransactionsApp)), HTLayoutRolePrimary);
            });
        }));
        // Taken before the transitions run. The shared pointer keeps the transaction alive, so its
        // narration and top applications can still be read once it has ended.
        auto transaction = std::dynamic_pointer_cast<HTAppsToAlertWorkspaceTransaction>(workspace->currentTransaction());
        ASSERT_TRUE(transaction);
        runTransitions();
        EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
        EXPECT_TRUE(narrated(transaction, FNFormat("Chose animation: %s", c.animation)));
        ASSERT_EQ(transaction->topApplications().size(), 1u);
        const auto& top = transaction->topApplications().front();
        // A row that copies nothing expects an empty FNValue, which tells an unset setting from
        // one set to zero.
        EXPECT_EQ(top->objectForDeactivationSetting(HTDeactivationSettingAppAnimationStart), c.copied ? FNValue(0.25) : FNValue());
        EXPECT_EQ(top->objectForDeactivationSetting(HTDeactivationSettingAppAnimationDuration), c.copied ? FNValue(0.5) : FNValue());
        alert->dismissAlert();
        runTransitions();
        EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    }
}

// Bringing up an alert that is already up, or asking for the apps-to-alert transaction without an
// alert, are programming errors.
TEST_F(HTAlertTransactionsTest, AppsToAlertRefusesWhatIsNoActivation)
{
    auto alert = std::make_shared<HTAlert>();
    activate<HTAppsToAlertWorkspaceTransaction>(alert);
    auto request = workspace->createRequestWithOptions(0);
    request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) { context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(alert)); });
    // The constructor itself must throw; the request is never handed to the workspace to run, so
    // the first alert's activation is not disturbed.
    EXPECT_THROW(std::make_shared<HTAppsToAlertWorkspaceTransaction>(request), FNInternalInconsistencyException);
    auto empty = workspace->createRequestWithOptions(0);
    empty->modifyAlertContext([](HTWorkspaceAlertTransitionContext&) {});
    EXPECT_THROW(std::make_shared<HTAppsToAlertWorkspaceTransaction>(empty), FNInternalInconsistencyException);
}

// Between two entities of the same alert nothing changes hands: no alert change runs.
TEST_F(HTAlertTransactionsTest, AnalogousAlertsRunNoAlertChange)
{
    auto alert = std::make_shared<HTAlert>();
    activate<HTAppsToAlertWorkspaceTransaction>(alert);
    auto request = workspace->createRequestWithOptions(0);
    request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
        // Both sides wrap the same alert, so the alert to bring up and the one to take down are
        // equal even though an activation is requested.
        context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(alert));
        context.setAlertToDeactivate(HTWorkspaceAlert::entityForAlert(alert));
        context.setTransitionIsAlertActivation(true);
    });
    auto transaction = std::make_shared<HTAlertToAlertWorkspaceTransaction>(request);
    // This transaction was built by hand rather than requested from the workspace, so the test has
    // to begin it itself.
    transaction->begin();
    runUntilIdle();
    EXPECT_TRUE(transaction->isComplete());
    // A line that was never narrated is reported as the size of the history, so equality here
    // means that no alert change was added as a child.
    EXPECT_EQ(indexOf(transaction, "Added child transaction: <HTAlertChangeTransaction"), transaction->auditHistory().size());
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
}

// A remote alert over another alert fades in while the alerts change.
TEST_F(HTAlertTransactionsTest, AlertToAlertFadesInARemoteAlert)
{
    // The plain alert has to be up first, so that the remote one replaces an alert instead of
    // covering applications.
    activate<HTAppsToAlertWorkspaceTransaction>(std::make_shared<HTAlert>());
    auto remote = std::make_shared<HTRemoteAlertAdapter>(std::make_shared<HTSUIRemoteViewController>("com.example.service", "Alert"));
    auto over = activate<HTAlertToAlertWorkspaceTransaction>(remote);
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->isActivation());
    EXPECT_TRUE(narrated(over, "Chose animation: HTUIAnimationFadeAlertToRemoteAlert"));
    EXPECT_EQ(HTWorkspaceActiveAlert(), remote);
}

// An alert with its own animation taken down over a stacked one animates first; the alert below
// comes back once that animation has ended.
TEST_F(HTAlertTransactionsTest, AlertToAlertDeactivationWaitsForTheAnimation)
{
    auto below = std::make_shared<HTTestStackingAlert>();
    activate<HTAppsToAlertWorkspaceTransaction>(below);
    auto top = std::make_shared<HTTestSelfAnimatingStackingAlert>();
    activate<HTAlertToAlertWorkspaceTransaction>(top);
    // Both alerts must be stacked before the top one is taken down; otherwise there would be no
    // alert below to come back.
    ASSERT_EQ(HTWorkspaceAlertCount(), 2u);
    ASSERT_TRUE(HTWorkspaceDeactivateAlert(top));
    auto back = std::dynamic_pointer_cast<HTAlertToAlertWorkspaceTransaction>(workspace->currentTransaction());
    ASSERT_TRUE(back);
    runTransitions();
    EXPECT_FALSE(back->isActivation());
    EXPECT_TRUE(narrated(back, "Chose animation: HTUIAnimationForAlertAnimationProvider"));
    // If the animation were missing, its index would be the history's size, which is not less than
    // any other index, so this fails for a missing animation as well as for a late one.
    EXPECT_LT(indexOf(back, "Added child transaction: <HTUIAnimationForAlertAnimationProvider"),
              indexOf(back, "Added child transaction: <HTAlertChangeTransaction"));
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(below));
    EXPECT_FALSE(HTWorkspaceAlertManager()->containsAlert(top));
}

} // namespace
