/*
 * Runs the transitions that bring a remote alert in or take it away, and checks how long they
 * take, which host requests they hold and which alerts they refuse. The fixture offers a view
 * controller class under a service name, and bringUpRemote() then has the workspace activate it
 * and keeps the resulting alert in remote. The tests build controllers by hand around that alert,
 * with the incoming alert as the request's first argument and the leaving one as its second. They
 * then step the clock to just before and just after the expected end. Durations depend on the
 * device, so a derived fixture repeats the setup on a tablet.
 */
#include "animations/HTAlertTransitionTestCase.h"

#include "alerts/HTAlertManager.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTUIAnimationFadeAlertToRemoteAlert.h"
#include "animations/HTUIAnimationFadeAppsToRemoteAlert.h"
#include "animations/HTUIAnimationFadeRemoteAlertToApps.h"
#include "animations/HTUIAnimationFadeRemoteAlertToHome.h"
#include "animations/HTUIAnimationSwitcherDismissToRemoteAlert.h"
#include "core/HTDeviceClass.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNAssert.h"
#include "foundation/FNHoldRegistry.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "support/HTDemoDevice.h"
#include "switcher/HTMainSwitcherViewController.h"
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
    explicit HTRemoteAlertTransitionsTest(const std::string& device = "demo-phone") : HTAlertTransitionTestCase(device) {}
    void SetUp() override
    {
        HTAlertTransitionTestCase::SetUp();
        // The activation in bringUpRemote() names this same service and class, so the offer has to
        // be in place before a test calls it.
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(kRemoteService, kRemoteClass);
    }
    // Must run before a test uses remote. It returns void because gtest's fatal assertions can
    // only be used in functions that do.
    void bringUpRemote()
    {
        HTWorkspaceActivateRemoteAlert(kRemoteService, FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, kRemoteClass}}),
                                       nullptr, nullptr);
        // The activation is a transition of its own; it is run to its end before the active alert
        // is read.
        runTransitions();
        remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        ASSERT_TRUE(remote);
        // alertHostRequested() goes through this manager to find the host requests.
        ASSERT_TRUE(std::dynamic_pointer_cast<HTMainAlertManager>(remote->alertManager()));
    }
    // True while the requester is listed at the host manager of the alert's own manager, so the
    // alert must have one.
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

    // Null until bringUpRemote() has run.
    std::shared_ptr<HTRemoteAlertAdapter> remote;
};

class HTRemoteAlertTabletTransitionsTest : public HTRemoteAlertTransitionsTest {
protected:
    HTRemoteAlertTabletTransitionsTest() : HTRemoteAlertTransitionsTest("demo-tablet") {}
};

} // namespace

// On the tablet every remote-alert transition takes 0.5 s; the switcher's commits 0.5 s too.
TEST_F(HTRemoteAlertTabletTransitionsTest, TransitionsTakeHalfASecond)
{
    bringUpRemote();
    ASSERT_TRUE(HTDeviceIsTablet());
    auto cover = makeAlert();
    struct Row {
        const char* name;
        // A function rather than a finished controller, so each transition is built only when its
        // row's turn comes, after the previous one has completed.
        std::function<std::shared_ptr<HTUIAnimationController>()> make;
        std::function<double(const std::shared_ptr<HTUIAnimationController>&)> duration;
    };
    // The argument is a null pointer that only carries a type: element_type names the controller
    // class, and the pointer is never followed. The returned function casts the base pointer back
    // to that class to reach its animationDuration(), which lets four classes share one table.
    auto durationOf = [](auto typed) {
        return [](const std::shared_ptr<HTUIAnimationController>& controller) {
            return std::dynamic_pointer_cast<typename decltype(typed)::element_type>(controller)->animationDuration();
        };
    };
    const Row rows[] = {
        {"apps to remote", [&] { return std::make_shared<HTUIAnimationFadeAppsToRemoteAlert>(alertRequest(remote, nullptr)); },
         durationOf(std::shared_ptr<HTUIAnimationFadeAppsToRemoteAlert>())},
        {"alert to remote", [&] { return std::make_shared<HTUIAnimationFadeAlertToRemoteAlert>(alertRequest(remote, cover)); },
         durationOf(std::shared_ptr<HTUIAnimationFadeAlertToRemoteAlert>())},
        {"remote to apps", [&] { return std::make_shared<HTUIAnimationFadeRemoteAlertToApps>(alertRequest(nullptr, remote)); },
         durationOf(std::shared_ptr<HTUIAnimationFadeRemoteAlertToApps>())},
        {"remote to home", [&] { return std::make_shared<HTUIAnimationFadeRemoteAlertToHome>(alertRequest(nullptr, remote)); },
         durationOf(std::shared_ptr<HTUIAnimationFadeRemoteAlertToHome>())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto controller = run(row.make());
        EXPECT_EQ(row.duration(controller), 0.5);
        EXPECT_EQ(lastRecord().committedDuration, 0.5);
        // The two steps bracket the end: at 0.45 s the 0.5 s fade is still running, at 0.55 s it
        // is done.
        step(0.45);
        EXPECT_FALSE(controller->isComplete());
        step(0.1);
        EXPECT_TRUE(controller->isComplete());
    }
    // Only asked for its duration, not run, as no switcher is open in this test.
    EXPECT_EQ(HTUIAnimationSwitcherDismissToRemoteAlert(alertRequest(remote, nullptr)).animationDuration(), 0.5);
}

// On the phone the fades between applications and a remote alert take 0.4 s and host the alert
// only until their clean-up; content that asks for no fade comes up at once, as does a remote
// alert over another alert while the screen is off.
TEST_F(HTRemoteAlertTransitionsTest, PhoneTimesAndHostsReleasedAtCleanUp)
{
    launch(kNotes);
    bringUpRemote();
    ASSERT_FALSE(HTDeviceIsTablet());
    struct Row {
        const char* name;
        std::function<std::shared_ptr<HTUIAnimationController>()> make;
        // The name under which the fade asks for the alert's host, and by which the test looks the
        // request up.
        const char* requester;
    };
    const Row rows[] = {
        {"apps to remote", [&] { return std::make_shared<HTUIAnimationFadeAppsToRemoteAlert>(alertRequest(remote, nullptr)); },
         HTFadeAppToRemoteAlertRequester},
        {"remote to apps", [&] { return std::make_shared<HTUIAnimationFadeRemoteAlertToApps>(alertRequest(nullptr, remote)); },
         HTFadeRemoteAlertToAppsRequester},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto controller = run(row.make());
        EXPECT_EQ(lastRecord().committedDuration, 0.4);
        // Checked before the clock is stepped: the request is there from the start of the fade.
        EXPECT_TRUE(alertHostRequested(row.requester, remote));
        // 0.35 s falls short of the 0.4 s fade, and 0.45 s is past it.
        step(0.35);
        EXPECT_FALSE(controller->isComplete());
        step(0.1);
        EXPECT_TRUE(controller->isComplete());
        EXPECT_FALSE(alertHostRequested(row.requester, remote));
        // Both rows and the checks after them share this alert, so its opacity is put back to 1
        // whatever the fade left.
        remote->view()->setAlpha(1);
    }
    auto cover = makeAlert();
    remote->remoteViewController()->setDisablesFadeInAnimation(true);
    // From here on the controllers are temporaries, built to be asked for their duration and
    // dropped without running.
    EXPECT_EQ(HTUIAnimationFadeAppsToRemoteAlert(alertRequest(remote, nullptr)).animationDuration(), 0);
    EXPECT_EQ(HTUIAnimationFadeAlertToRemoteAlert(alertRequest(remote, cover)).animationDuration(), 0);
    // With the flag cleared the duration is 0.4 s again, so the 0 expected at the end can only
    // come from the dark screen.
    remote->remoteViewController()->setDisablesFadeInAnimation(false);
    EXPECT_EQ(HTUIAnimationFadeAlertToRemoteAlert(alertRequest(remote, cover)).animationDuration(), 0.4);
    HTSetBacklightFactorImmediately(0, 1);
    runUntilIdle();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_EQ(HTUIAnimationFadeAlertToRemoteAlert(alertRequest(remote, cover)).animationDuration(), 0);
}

// From the main switcher the switcher runs its own dismissal; the clean-up lets the screen turn
// again and gives the alert on top its wallpaper tunnel.
TEST_F(HTRemoteAlertTransitionsTest, SwitcherDismissalHoldsTheRotationUntilCleanUp)
{
    bringUpRemote();
    ASSERT_TRUE(HTMainSwitcherViewController::sharedInstance()->activateSwitcherNoninteractively());
    runTransitions();
    // The tunnel starts off while the remote controller wants it, so finding it on at the end
    // shows that the transition turned it on.
    remote->setWallpaperTunnelActive(false);
    remote->remoteViewController()->setWantsWallpaperTunnel(true);
    auto controller = run(std::make_shared<HTUIAnimationSwitcherDismissToRemoteAlert>(alertRequest(remote, nullptr)));
    // Well past the 0.5 s commit, which leaves time for the switcher's own dismissal and the
    // clean-up.
    step(2.0);
    EXPECT_EQ(lastRecord().committedDuration, 0.5);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_FALSE(FNHoldRegistry::isHeld("orientation lock override", HTDisableSwitcherRotationForAlertActivation));
    EXPECT_TRUE(remote->isWallpaperTunnelActive());
}

// Wrong inputs are refused with the checks' own texts.
TEST_F(HTRemoteAlertTransitionsTest, WrongKindsAreRefused)
{
    auto plain = makeAlert();
    // The plain alert is not a remote one, and it stands on the side each class checks: second for
    // the two that leave a remote alert, first for the three that bring one in. The refusal comes
    // from the constructor, so nothing is run and no remote alert is brought up. The expected text
    // differs with what is asked, the workspace's entity or the alert itself.
    const HTRefusalRow rows[] = {
        {[&] { HTUIAnimationFadeRemoteAlertToApps made(alertRequest(nullptr, plain)); },
         "[workspaceAlert representsAlertOfClass:[HTRemoteAlertAdapter class]]"},
        {[&] { HTUIAnimationFadeRemoteAlertToHome made(alertRequest(nullptr, plain)); },
         "[remoteAlert isKindOfClass:[HTRemoteAlertAdapter class]]"},
        {[&] { HTUIAnimationFadeAppsToRemoteAlert made(alertRequest(plain, nullptr)); },
         "[workspaceAlert representsAlertOfClass:[HTRemoteAlertAdapter class]]"},
        {[&] { HTUIAnimationFadeAlertToRemoteAlert made(alertRequest(plain, makeAlert())); },
         "[remoteAlert isKindOfClass:[HTRemoteAlertAdapter class]]"},
        {[&] { HTUIAnimationSwitcherDismissToRemoteAlert made(alertRequest(plain, nullptr)); },
         "[workspaceAlert representsAlertOfClass:[HTRemoteAlertAdapter class]]"},
    };
    HTExpectRefusals(rows);
}
