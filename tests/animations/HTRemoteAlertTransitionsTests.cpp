#include "animations/HTAlertTransitionTestCase.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTUIAnimationFadeAlertToRemoteAlert.h"
#include "animations/HTUIAnimationFadeAppsToRemoteAlert.h"
#include "animations/HTUIAnimationFadeRemoteAlertToApps.h"
#include "animations/HTUIAnimationFadeRemoteAlertToHome.h"
#include "core/HTDeviceClass.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "support/HTDemoDevice.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include <algorithm>
#include <functional>

namespace {

constexpr const char* kRemoteService = "com.varnel.test.fade";
constexpr const char* kRemoteClass = "FadeViewController";

// A remote alert brought up through the workspace when a test asks, so it lives in the main
// alert manager.
class HTRemoteAlertTransitionsTest : public HTAlertTransitionTestCase {
protected:
    void SetUp() override
    {
        HTAlertTransitionTestCase::SetUp();
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(kRemoteService, kRemoteClass);
    }
    void bringUpRemote()
    {
        HTWorkspaceActivateRemoteAlert(kRemoteService, FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, kRemoteClass}}),
                                       nullptr, nullptr);
        runTransitions();
        remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        ASSERT_TRUE(remote);
        ASSERT_TRUE(std::dynamic_pointer_cast<HTMainAlertManager>(remote->alertManager()));
    }
    static bool alertHostRequested(const std::string& requester, const std::shared_ptr<HTRemoteAlertAdapter>& alert)
    {
        auto requesters = alert->alertManager()->contextHostManager()->requesters();
        return std::find(requesters.begin(), requesters.end(), requester) != requesters.end();
    }
    static bool sceneHostRequested(const std::string& requester)
    {
        auto scene = app(kNotes)->mainScene();
        if (!scene)
            return false;
        auto requesters = scene->contextHostManager()->requesters();
        return std::find(requesters.begin(), requesters.end(), requester) != requesters.end();
    }

    std::shared_ptr<HTRemoteAlertAdapter> remote;
};

} // namespace

// What each transition takes: 0.4 s on the phone, none when the remote content asks to come up
// without a fade, none over an alert while the screen is off.
TEST_F(HTRemoteAlertTransitionsTest, DurationsFollowTheDeviceTheContentAndTheScreen)
{
    bringUpRemote();
    ASSERT_FALSE(HTDeviceIsTablet());
    auto cover = makeAlert();
    struct Row {
        const char* name;
        bool fadeInDisabled;
        bool screenOff;
        std::function<std::shared_ptr<HTUIAnimationController>()> make;
        double duration;
    };
    const Row rows[] = {
        {"apps to remote", false, false, [&] { return std::make_shared<HTUIAnimationFadeAppsToRemoteAlert>(alertRequest(remote, nullptr)); }, 0.4},
        {"apps to remote, no fade", true, false, [&] { return std::make_shared<HTUIAnimationFadeAppsToRemoteAlert>(alertRequest(remote, nullptr)); }, 0},
        {"alert to remote", false, false, [&] { return std::make_shared<HTUIAnimationFadeAlertToRemoteAlert>(alertRequest(remote, cover)); }, 0.4},
        {"alert to remote, no fade", true, false, [&] { return std::make_shared<HTUIAnimationFadeAlertToRemoteAlert>(alertRequest(remote, cover)); }, 0},
        {"alert to remote, screen off", false, true, [&] { return std::make_shared<HTUIAnimationFadeAlertToRemoteAlert>(alertRequest(remote, cover)); }, 0},
        {"remote to apps", true, false, [&] { return std::make_shared<HTUIAnimationFadeRemoteAlertToApps>(alertRequest(nullptr, remote)); }, 0.4},
        {"remote to home", true, false, [&] { return std::make_shared<HTUIAnimationFadeRemoteAlertToHome>(alertRequest(nullptr, remote)); }, 0.4},
    };
    auto backlight = HTBacklightController::sharedInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        remote->remoteViewController()->setDisablesFadeInAnimation(row.fadeInDisabled);
        backlight->setBacklightFactorSource(row.screenOff ? 0 : 1, 0);
        ASSERT_EQ(backlight->screenIsOn(), !row.screenOff);
        auto controller = run(row.make());
        EXPECT_EQ(lastRecord().committedDuration, row.duration);
        step(row.duration + 0.05);
        EXPECT_TRUE(controller->isComplete());
        EXPECT_FALSE(statusBarHiddenFor(controller->className()));
    }
}

// Applications to a remote alert and back: both host views are asked under the transition's
// requester while it runs and given back at its clean-up.
TEST_F(HTRemoteAlertTransitionsTest, HostViewsAreGivenBack)
{
    launch(kNotes);
    bringUpRemote();
    auto in = run(std::make_shared<HTUIAnimationFadeAppsToRemoteAlert>(alertRequest(remote, nullptr)));
    EXPECT_TRUE(alertHostRequested(HTFadeAppToRemoteAlertRequester, remote));
    ASSERT_TRUE(in->alertContextHostView());
    EXPECT_EQ(in->alertContextHostView()->superview(), in->containerView());
    step(0.2);
    EXPECT_NEAR(in->alertContextHostView()->presentationAlpha(), 0.5, 0.2);
    step(0.3);
    EXPECT_TRUE(in->isComplete());
    EXPECT_FALSE(alertHostRequested(HTFadeAppToRemoteAlertRequester, remote));
    EXPECT_FALSE(sceneHostRequested(HTFadeAppToRemoteAlertRequester));

    auto out = run(std::make_shared<HTUIAnimationFadeRemoteAlertToApps>(alertRequest(nullptr, remote)));
    EXPECT_TRUE(alertHostRequested(HTFadeRemoteAlertToAppsRequester, remote));
    EXPECT_TRUE(fakeBarShown());
    step(0.2);
    EXPECT_NEAR(fakeBar()->presentationAlpha(), 0.5, 0.2);
    step(0.3);
    EXPECT_TRUE(out->isComplete());
    EXPECT_FALSE(alertHostRequested(HTFadeRemoteAlertToAppsRequester, remote));
    EXPECT_FALSE(sceneHostRequested(HTFadeRemoteAlertToAppsRequester));
    EXPECT_FALSE(fakeBar()->superview());
}

// Over another alert the remote alert may not manage the status bar while the shell's bar shows;
// the clean-up gives its rights back.
TEST_F(HTRemoteAlertTransitionsTest, AlertToRemoteAlertLendsTheStatusBarBack)
{
    bringUpRemote();
    auto controller = run(std::make_shared<HTUIAnimationFadeAlertToRemoteAlert>(alertRequest(remote, makeAlert())));
    EXPECT_EQ(remote->canManageStatusBarVisibility(), !controller->initialFakeStatusBarNeeded());
    EXPECT_EQ(remote->wantsToManageStatusBarAtActivation(), !controller->initialFakeStatusBarNeeded());
    step(0.5);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_TRUE(remote->canManageStatusBarVisibility());
    EXPECT_FALSE(remote->wantsToManageStatusBarAtActivation());
    EXPECT_EQ(remote->view()->alpha(), 1);
}

// Wrong inputs are refused with the checks' own texts.
TEST_F(HTRemoteAlertTransitionsTest, WrongKindsAreRefused)
{
    auto plain = makeAlert();
    const HTRefusalRow rows[] = {
        {[&] { HTUIAnimationFadeRemoteAlertToApps made(alertRequest(nullptr, plain)); },
         "[workspaceAlert representsAlertOfClass:[HTRemoteAlertAdapter class]]"},
        {[&] { HTUIAnimationFadeRemoteAlertToHome made(alertRequest(nullptr, plain)); },
         "[remoteAlert isKindOfClass:[HTRemoteAlertAdapter class]]"},
        {[&] { HTUIAnimationFadeAppsToRemoteAlert made(alertRequest(plain, nullptr)); },
         "[alertManager isKindOfClass:[HTMainAlertManager class]]"},
    };
    HTExpectRefusals(rows);
}
