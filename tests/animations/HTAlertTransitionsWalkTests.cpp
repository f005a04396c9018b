/*
 * Walks a phone and a tablet through a table of steps, in which the state left by one step is the
 * start of the next. For a step with an animation, the loop acts, checks the class of the
 * animation the workspace picked, moves the clock part of the way and measures the fading view. It
 * then lets the transition end, checks the resting state and takes a picture. The alert brought up
 * by one step is kept in a shared local, through which the following step dismisses it.
 */
#include "support/HTShellTestCase.h"

#include "alerts/HTAlertView.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTUIAnimationController.h"
#include "animations/HTUIAnimationFadeAppsToRemoteAlert.h"
#include "animations/HTUIAnimationFadeRemoteAlertToApps.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"
#include "workspace/HTAlertWorkspaceTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr const char* kAlertWalkApp = "com.varnel.notes";

// The demo device locked and walked as its user would: the call screen (a remote alert) over the
// lock screen that comes and goes, the unlock, an application opened and the call screen over it
// that comes and goes.
// Each transition is the one the workspace chooses; a picture is taken half-way through its fade
// and another at rest.
class HTAlertTransitionsWalkTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    // GetParam() is static in GoogleTest, so it can be called here although the WithParamInterface
    // base is constructed after HTShellTestCase.
    HTAlertTransitionsWalkTest() : HTShellTestCase(GetParam()) {}

    // Looks into the two kinds of transaction that carry an animation in this walk. With no
    // current transaction both casts give null, and so does this; it must be called while the
    // transition is still under way.
    static std::shared_ptr<HTUIAnimationController> runningAnimation()
    {
        auto transaction = HTMainWorkspace::sharedInstance()->currentTransaction();
        if (auto alerts = std::dynamic_pointer_cast<HTAlertWorkspaceTransaction>(transaction))
            return alerts->animation();
        if (auto apps = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(transaction))
            return apps->animationController();
        return nullptr;
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    static std::shared_ptr<HTRemoteAlertAdapter> remote()
    {
        // The cast gives null when nothing is active or when the active alert is of another type,
        // such as the lock screen.
        return std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    }
    // The call screen: the remote alert the workspace animates over applications.
    static void bringUpRemote()
    {
        HTWorkspaceActivateRemoteAlert(HTInCallServiceName,
                                       FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, TWInCallRemoteAlertViewControllerClassName}}),
                                       nullptr, nullptr);
    }
    // The device is part of the name, so the two runs don't overwrite each other's pictures:
    // "alert-walk-demo-phone-3-unlock-halfway". A picture that can't be made fails the test
    // without stopping the walk.
    std::string picture(const std::string& state) const
    {
        const std::string name = std::string("alert-walk-") + GetParam() + "-" + state;
        EXPECT_TRUE(HTRenderScreenToTestImage(name, 0.5)) << name;
        return name;
    }
    // The shell's own status bar, over the lock screen and alerts.
    static bool statusBarShows()
    {
        auto window = PWStatusBarWindow::sharedStatusBarWindow();
        return !window->isHidden() && window->statusBar()->alpha() > 0.99;
    }
    static bool lockScreenShows()
    {
        auto view = lockScreen()->view();
        // Compares identity, so an alert lying over the lock screen makes this false even while
        // the lock screen's view is opaque.
        return HTWorkspaceActiveAlert() == lockScreen() && view->alpha() == 1 && !view->isHidden();
    }
};

TEST_P(HTAlertTransitionsWalkTest, AnAlertComesAndGoesOverAnApplicationAndOverTheLockScreen)
{
    boot();
    runTransitions();
    // Offered before the steps begin, because steps 1 and 5 ask for this same service and class.
    HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName);
    // Filled by comingView and by the resting checks of steps 1 and 5, and used by steps 2 and 6
    // to dismiss the alert. Those pairs must stay in this order.
    std::shared_ptr<HTRemoteAlertAdapter> shown;
    auto lock = HTLockScreenManager::sharedInstance();
    // What fades half-way through each transition.
    auto lockView = [] { return lockScreen()->view(); };
    // The call screen that comes is a new alert, on top as soon as the change runs.
    auto comingView = [&shown] {
        shown = remote();
        return shown ? shown->view() : nullptr;
    };
    // These two need the named animation to be the running one, so the loop calls them part-way,
    // before runTransitions() ends the transaction.
    auto hostIn = [] { return std::dynamic_pointer_cast<HTUIAnimationFadeAppsToRemoteAlert>(runningAnimation())->alertContextHostView(); };
    auto hostOut = [] { return std::dynamic_pointer_cast<HTUIAnimationFadeRemoteAlertToApps>(runningAnimation())->alertContextHostView(); };
    struct Step {
        const char* name;
        std::function<void()> act;
        // Null skips the whole part-way check, and the step is judged at rest alone.
        const char* animation;
        double halfway;
        // Called part-way and not when the table is built, since the view may not exist before
        // then. Null makes an empty function, which skips the opacity check but still takes the
        // picture.
        std::function<std::shared_ptr<PWView>()> fading;
        double alphaHalfway;
        std::function<bool()> atRest;
    };
    // A remote alert's fade is measured at 0.2 s on the phone and 0.25 s on the tablet. The
    // std::string makes this a comparison of text; two const char pointers would be compared by
    // address.
    const double remoteHalfway = std::string(GetParam()) == "demo-tablet" ? 0.25 : 0.2;
    const Step steps[] = {
        {"0-locked", [&] { lock->lockUIFromSourceWithOptions(1, FNValue()); }, nullptr, 0, nullptr, 0, [] { return lockScreenShows(); }},
        {"1-alert-over-the-lock-screen", [&] { bringUpRemote(); }, "HTUIAnimationFadeAlertToRemoteAlert", remoteHalfway, comingView, 0.5,
         [&shown] { return (shown = remote()) != nullptr && shown->view()->alpha() == 1; }},
        {"2-alert-gone-to-the-lock-screen", [&] { shown->dismissAlert(); }, "HTUIAnimationFadeAlertToLockscreen", 0.15, nullptr, 0,
         [] { return lockScreenShows() && statusBarShows(); }},
        {"3-unlock", [&] { lock->unlockUIFromSourceWithOptions(0, FNValue()); }, "HTUIAnimationFadeAlertToHearth", 0.125, lockView, 0.5,
         [] { return !HTWorkspaceActiveAlert(); }},
        {"4-app", [] { HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kAlertWalkApp)); },
         nullptr, 0, nullptr, 0, [] { return !HTWorkspaceActiveAlert(); }},
        {"5-alert-over-the-app", [&] { bringUpRemote(); }, "HTUIAnimationFadeAppsToRemoteAlert", remoteHalfway, hostIn, 0.5,
         [&shown] { return (shown = remote()) != nullptr; }},
        {"6-alert-gone-into-the-app", [&] { shown->dismissAlert(); }, "HTUIAnimationFadeRemoteAlertToApps", remoteHalfway, hostOut, 0.5,
         [] { return !HTWorkspaceActiveAlert(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Lets the workspace start the transition without moving the clock, so the animation is
        // still at its beginning when it is fetched.
        runUntilIdle();
        if (step.animation) {
            auto animation = runningAnimation();
            // Fatal, because the lines below dereference the animation and the later steps build
            // on this one.
            ASSERT_TRUE(animation);
            EXPECT_EQ(animation->className(), step.animation);
            advance(step.halfway);
            runUntilIdle();
            // A remote alert has no display of its own to fade out.
            if (step.fading) {
                auto fading = step.fading();
                ASSERT_TRUE(fading);
                // Reads the opacity on screen at this moment, where alpha() would give the value
                // set on the view. With 0.5 expected, 0.3 to 0.7 passes, while a fade that has not
                // begun or has already ended fails.
                EXPECT_NEAR(fading->presentationAlpha(), step.alphaHalfway, 0.2);
            }
            picture(std::string(step.name) + "-halfway");
        }
        runTransitions();
        // The transaction must be gone before the resting state is judged; a check made during the
        // transition could pass on a passing state.
        EXPECT_EQ(HTMainWorkspace::sharedInstance()->currentTransaction(), nullptr);
        EXPECT_TRUE(step.atRest());
        picture(step.name);
    }
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTAlertTransitionsWalkTest, testing::Values("demo-phone", "demo-tablet"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows no hyphen in a test name, so the device names are
                             // mapped. Everything but the tablet becomes "Phone", and names must
                             // be unique, so a third device needs a case of its own.
                             return std::string(info.param) == "demo-tablet" ? std::string("Tablet") : std::string("Phone");
                         });

} // namespace
