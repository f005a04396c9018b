#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTUIFullscreenAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIFullscreenAlertController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWColor.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

struct PluginStackingController : HTUISlidingFullscreenAlertController {
    bool stacks = false;
    int frontmost = 0;
    bool allowStackingOfAlert(const std::shared_ptr<HTUIFullscreenAlertController>&) const override { return stacks; }
    void didFinishLaunchingFrontmost() override { ++frontmost; }
    int autoLocks = 0;
    void handleAutoLock() override { ++autoLocks; }
};

class HTUIFullscreenAlertAdapterTest : public HTUnlockedShellTestCase {
protected:
    using Adapter = HTUIFullscreenAlertAdapter;
    std::shared_ptr<PluginStackingController> show(bool stacks = false)
    {
        auto controller = std::make_shared<PluginStackingController>();
        controller->stacks = stacks;
        Adapter::activateAlertForControllerAnimatedAnimateCurrentDisplayOutWithDelayIsSlidingDisplay(controller, true, true,
                                                                                                      false, true);
        return controller;
    }
};

// A controller's alert comes up through the workspace, is found from its controller, hears that
// it is frontmost and keeps matching off; deactivating it takes it down and forgets it.
TEST_F(HTUIFullscreenAlertAdapterTest, ComesUpAndGoes)
{
    auto controller = show();
    auto adapter = Adapter::_adapterForController(controller);
    ASSERT_TRUE(adapter);
    EXPECT_GT(controller->animationStartTime(), 0);
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), adapter);
    EXPECT_EQ(controller->frontmost, 1);
    EXPECT_TRUE(HTUIBiometricEventMonitor::sharedInstance()->isMatchingDisabled());
    EXPECT_TRUE(adapter->isFullscreenPluginAlert());
    EXPECT_FALSE(adapter->allowsStackingOfAlert(std::make_shared<HTAlert>()));
    Adapter::deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(controller, true, 0, false);
    EXPECT_EQ(Adapter::_adapterForController(controller), nullptr);
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_FALSE(HTUIBiometricEventMonitor::sharedInstance()->isMatchingDisabled());
    // A controller without an alert asks for nothing.
    Adapter::deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(controller, true, 0, false);
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
}

// A deactivation before the alert is frontmost comes back to the controller with its four
// arguments and leaves the alert known; replayed later it takes the alert down.
TEST_F(HTUIFullscreenAlertAdapterTest, AnEarlyDeactivationIsHandedBack)
{
    // The workspace is busy, so the alert waits to come up.
    auto busy = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("busy");
    auto controller = show();
    Adapter::deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(controller, true, 1, true);
    const auto& pending = controller->pendingDeactivationInvocation();
    ASSERT_TRUE(pending);
    EXPECT_TRUE(pending->animated);
    EXPECT_EQ(pending->style, 1);
    EXPECT_TRUE(pending->slidingDisplay);
    auto adapter = Adapter::_adapterForController(controller);
    EXPECT_TRUE(adapter);
    busy->relinquish();
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), adapter);
    controller->invokePendingDeactivation();
    EXPECT_FALSE(controller->pendingDeactivationInvocation());
    runTransitions();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
}

// With two alerts up a deactivation is never animated and uses no style, and the alert comes
// back after the next launch.
TEST_F(HTUIFullscreenAlertAdapterTest, TwoAlertsDeactivateUnanimated)
{
    auto below = show(true);
    runTransitions();
    auto above = show(true);
    runTransitions();
    ASSERT_EQ(HTWorkspaceAlertCount(), 2u);
    auto adapter = Adapter::_adapterForController(above);
    ASSERT_TRUE(adapter);
    EXPECT_TRUE(adapter->allowsStackingOfAlert(Adapter::_adapterForController(below)));
    // Held back for a moment, so the settings it was given can be read before it runs.
    auto busy = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("busy");
    Adapter::deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(above, true, 1, true);
    EXPECT_TRUE(adapter->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch));
    EXPECT_FALSE(adapter->boolForDeactivationSetting(HTDeactivationSettingAlertAnimateOthersResumption));
    busy->relinquish();
    runTransitions();
    EXPECT_EQ(HTWorkspaceAlertCount(), 1u);
}

// The in animation is announced once, however it starts, and its end when the controller says.
TEST_F(HTUIFullscreenAlertAdapterTest, AnimationsAreAnnounced)
{
    auto controller = std::make_shared<PluginStackingController>();
    auto adapter = std::make_shared<Adapter>(controller);
    std::vector<std::string> heard;
    auto centre = FNNotificationCenter::defaultCenter();
    std::vector<std::shared_ptr<FNNotificationObservation>> observations;
    for (const char* name : {HTAlertAnimationInBeganNotification, HTAlertAnimationInEndedNotification,
                             HTAlertAnimationOutBegan, HTAlertAnimationOutEnded})
        observations.push_back(centre->addObserverForName(name, adapter, nullptr,
                                                          [&heard, name](const auto&) { heard.push_back(name); }));
    adapter->prepareViewToAnimateIn();
    EXPECT_TRUE(adapter->isCurrentlyAnimatingActivation());
    adapter->animateViewIn();
    EXPECT_FALSE(adapter->isCurrentlyAnimatingActivation());
    adapter->animateViewOut();
    EXPECT_EQ(heard, (std::vector<std::string>{HTAlertAnimationInBeganNotification, HTAlertAnimationInEndedNotification,
                                               HTAlertAnimationOutBegan, HTAlertAnimationOutEnded}));
    auto view = std::make_shared<HTUIFullscreenAlertViewAdapter>(FNRect{});
    EXPECT_TRUE(view->isReadyToBeRemovedFromView());
}

} // namespace

// The lock manager tells the alert's controller of an automatic lock (source 5) once; a lock
// from the lock button (source 1) is no auto-lock and tells it nothing.
TEST_F(HTUIFullscreenAlertAdapterTest, ControllerHearsTheAutoLock)
{
    auto manager = HTLockScreenManager::sharedInstance();
    for (const int source : {1, 5}) {
        SCOPED_TRACE(source);
        auto controller = show();
        runTransitions();
        ASSERT_EQ(HTWorkspaceActiveAlert(), Adapter::_adapterForController(controller));
        manager->lockUIFromSourceWithOptions(source, FNValue());
        runTransitions();
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_EQ(controller->autoLocks, source == 5 ? 1 : 0);
        Adapter::deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(controller, false, 0, false);
        manager->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        ASSERT_FALSE(manager->isUILocked());
    }
}

// Readied for a transparent dismissal over an application that only handed its events to it, the
// alert puts the application's own content under it, into the home screen's window, once; the
// home screen's icons stay away while the application is current.
TEST_F(HTUIFullscreenAlertAdapterTest, ATransparentDismissShowsTheApplicationUnderneath)
{
    launch("com.varnel.notes");
    auto application = app("com.varnel.notes");
    auto controller = show();
    runTransitions();
    ASSERT_EQ(HTWorkspaceActiveAlert(), Adapter::_adapterForController(controller));
    ASSERT_EQ(application->activationState(), HTActivationStateDeactivatedEventsOnly);
    auto host = application->mainScene()->contextHostManager();

    FNNotificationCenter::defaultCenter()->postNotificationName(HTPluginFullscreenAlertUpdateForTransparentDismissNotification,
                                                                controller);
    auto hostView = host->hostViewForRequester("LaunchSuspend");
    ASSERT_TRUE(hostView);
    EXPECT_EQ(hostView->superview(), std::static_pointer_cast<PWView>(HTUIController::sharedInstance()->window()));
    EXPECT_FALSE(hostView->isHidden());
    auto display = Adapter::_adapterForController(controller)->display();
    ASSERT_TRUE(display && display->window());
    ASSERT_TRUE(display->window()->backgroundColor());
    EXPECT_TRUE(display->window()->backgroundColor()->isEqual(PWColor::clearColor().get()));

    // Asked again, nothing moves.
    hostView->removeFromSuperview();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTPluginFullscreenAlertUpdateForTransparentDismissNotification,
                                                                controller);
    EXPECT_FALSE(hostView->superview());
}
