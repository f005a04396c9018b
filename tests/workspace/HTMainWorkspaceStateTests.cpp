#include "support/HTShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "core/HTDefaults.h"
#include "keelson/KLSEventFocusManager.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHProcessManager.h"
#include "workspace/HTExtensionPointHandler.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"

#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include <gtest/gtest.h>

namespace {

// The tablet supports split screen.
class HTMainWorkspaceStateTest : public HTShellTestCase {
protected:
    HTMainWorkspaceStateTest() : HTShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        boot();
        workspace = HTMainWorkspace::sharedInstance();
    }
    int mosaicPosts() const { return *posts; }
    std::shared_ptr<HTMainWorkspace> workspace;
    std::shared_ptr<int> posts = std::make_shared<int>(0);
    std::shared_ptr<FNNotificationObservation> observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTMosaicEnabledStateChangedNotification", nullptr, nullptr, [posts = posts](const auto&) { ++*posts; });
};

// The user's preference switches split screen; switching off also asks for the side role to empty.
TEST_F(HTMainWorkspaceStateTest, SplitScreenFollowsThePreference)
{
    EXPECT_TRUE(workspace->isMosaicEnabled());
    auto defaults = HTDefaults::localDefaults()->workspaceDefaults();
    defaults->setMosaicEnabled(false);
    runTransitions();
    EXPECT_FALSE(workspace->isMosaicEnabled());
    EXPECT_EQ(mosaicPosts(), 1);
    defaults->setMosaicEnabled(true);
    runTransitions();
    EXPECT_TRUE(workspace->isMosaicEnabled());
    EXPECT_EQ(mosaicPosts(), 2);
}

// A profile that forbids multitasking disables split screen whatever the preference says.
TEST_F(HTMainWorkspaceStateTest, ProfileForbidsSplitScreen)
{
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue(2), "MNFeatureMultitaskingAllowed");
    runTransitions();
    EXPECT_FALSE(workspace->isMosaicEnabled());
    EXPECT_EQ(mosaicPosts(), 1);
}

struct Handler : HTExtensionPointHandler {
    void launchExtensionWithBundleIDOptionsCompletion(const std::string&, const FNValue&, std::function<void(bool)>) override {}
};

// One handler per extension point; unregistering with any handler removes the registered one.
TEST_F(HTMainWorkspaceStateTest, ExtensionPointHandlers)
{
    auto first = std::make_shared<Handler>(), second = std::make_shared<Handler>();
    workspace->_registerHandlerForExtensionPoint(first, "com.example.point");
    workspace->_registerHandlerForExtensionPoint(second, "com.example.point");
    workspace->_registerHandlerForExtensionPoint(second, "");
    EXPECT_EQ(workspace->_handlerForExtensionPoint("com.example.point"), first);
    EXPECT_EQ(workspace->_handlerForExtensionPoint(""), nullptr);
    workspace->_unregisterHandlerForExtensionPoint(second, "com.example.point");
    EXPECT_EQ(workspace->_handlerForExtensionPoint("com.example.point"), nullptr);
}

// Secure mode records the foreground application's pid; its first move out of the foreground drops it.
TEST_F(HTMainWorkspaceStateTest, SecureModeForegroundPids)
{
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
    runTransitions();
    FNNotificationCenter::defaultCenter()->postNotificationName("HTDeviceWillEnableDisplaySecureModeNotification");
    ASSERT_TRUE(workspace->foregroundAppPidsWhenDisplaySecureModeWasEnabled());
    EXPECT_EQ(*workspace->foregroundAppPidsWhenDisplaySecureModeWasEnabled(), std::set<std::int32_t>{notes->pid()});
    HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr);
    runTransitions();
    EXPECT_FALSE(workspace->foregroundAppPidsWhenDisplaySecureModeWasEnabled());
}

} // namespace

namespace {

// With two applications pending and no memory pressure, the first relaunches 15 seconds after the
// pressure is relieved and the second 15 seconds later; then the timer stops.
TEST_F(HTMainWorkspaceStateTest, PendingRelaunchesWaitForMemoryPressureToPass)
{
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    auto registry = HTApplicationController::sharedInstance();
    auto notes = registry->applicationWithBundleIdentifier("com.varnel.notes");
    auto maps = registry->applicationWithBundleIdentifier("com.varnel.Maps");
    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName("HTMemoryPressureUnderPressureNotification");
    workspace->_addApplicationToRelaunch(notes);
    workspace->_addApplicationToRelaunch(maps);
    workspace->_addApplicationToRelaunch(notes);
    advance(30);
    EXPECT_FALSE(notes->hasStartedLaunching());
    center->postNotificationName("HTMemoryPressureReturnedToNormalNotification");
    advance(14.9);
    EXPECT_FALSE(notes->hasStartedLaunching());
    advance(0.2);
    EXPECT_TRUE(notes->hasStartedLaunching());
    EXPECT_FALSE(maps->hasStartedLaunching());
    advance(15);
    EXPECT_TRUE(maps->hasStartedLaunching());
    EXPECT_TRUE(workspace->applicationsToRelaunch().empty());
    // Relaunched in the background, and the one-shot flag is spent with the launch.
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.notes");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->settings()->isBackgrounded());
    EXPECT_FALSE(notes->boolForActivationSetting(HTActivationSettingSuspended));
}

// The shell keeps the main display's events while an alert is up and gives them back after.
TEST_F(HTMainWorkspaceStateTest, EventFocusFollowsTheAlerts)
{
    auto focus = KLSEventFocusManager::sharedInstance();
    EXPECT_TRUE(focus->systemAppControlsFocusOnMainDisplay()); // the lock screen is up
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_FALSE(focus->systemAppControlsFocusOnMainDisplay());
    EXPECT_EQ(HTWorkspaceStatusBarStyleOverridesToCancel(), 0u);
}

} // namespace
