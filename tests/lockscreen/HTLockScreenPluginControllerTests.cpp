#include "support/HTTestLockState.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"
#include "support/HTShellTestCase.h"

#include "applications/HTApplication.h"
#include "callcontrol/IQCallChat.h"
#include "core/HTPluginManager.h"
#include "core/HTPolicyAggregator.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "settings/HTLockScreenTestPluginSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "telephony/HTConferenceManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using PluginEvents = std::vector<std::string>;

// The plug-in controller of the booted demo phone's lock screen, locked, over plug-in bundles the
// test installs.
class HTLockScreenPluginControllerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        bootLocked();
        lockScreen_ = HTTestLockScreen();
        ASSERT_NE(lockScreen_->lockScreenView(), nullptr);
        controller_ = lockScreen_->pluginController();
        ASSERT_NE(controller_, nullptr);
    }
    // Installs a lock-screen plug-in bundle of that name and extension, of that priority.
    void addPlugin(const std::string& name, std::int32_t priority, bool displayable = true, const std::string& extension = "lockbundle",
                   FNValue::Dictionary answers = {})
    {
        answers["pluginPriority"] = FNValue(priority);
        answers["viewCanBeDisplayed"] = FNValue(displayable);
        plugins_.install(name + "." + extension, std::move(answers));
    }
    // The plug-in last made of the bundle of that name.
    std::shared_ptr<HTAwayViewPluginController> made(const std::string& name) const { return plugins_.made(name); }
    PluginEvents events() const { return plugins_.events(); }
    void clearEvents() { plugins_.clearEvents(); }
    void answer(const std::string& name, const std::string& key, FNValue value) { plugins_.answer(name + ".lockbundle", key, std::move(value)); }
    bool enable(const std::string& name, const FNValue& context = FNValue())
    {
        return controller_->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(name, context);
    }
    bool disable(const std::string& name)
    {
        return controller_->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, FNValue());
    }

    HTTestPlugins plugins_;
    std::shared_ptr<HTLockScreenViewController> lockScreen_;
    std::shared_ptr<HTLockScreenPluginController> controller_;
};

// Priorities 10 (not displayable) and 5: the first owns the lock screen and hears the buttons
// first, the second shows and gets the presses the first declines.
TEST_F(HTLockScreenPluginControllerTest, ActiveAndDisplayedPluginsShareTheButtons)
{
    addPlugin("Ten", 10, false);
    addPlugin("Five", 5);
    ASSERT_TRUE(enable("Ten"));
    ASSERT_TRUE(enable("Five"));
    const auto ten = made("Ten");
    const auto five = made("Five");
    EXPECT_EQ(controller_->activePlugin(), ten);
    EXPECT_EQ(controller_->displayedPlugin(), five);
    EXPECT_EQ(controller_->activePluginBundleName(), "Ten");
    EXPECT_EQ(lockScreen_->lockScreenView()->pluginView(), five->view());

    clearEvents();
    EXPECT_FALSE(controller_->handleLockButtonPressed());
    EXPECT_EQ(events(), (PluginEvents{"Ten lock", "Five lock"}));
    answer("Five", "handleLockButtonPressed", true);
    EXPECT_TRUE(controller_->handleLockButtonPressed());
    answer("Ten", "handleLockButtonPressed", true);
    clearEvents();
    EXPECT_TRUE(controller_->handleLockButtonPressed());
    EXPECT_EQ(events(), PluginEvents{"Ten lock"});
}

// A press the active plug-in declines, with no other plug-in displayed, is nobody's.
TEST_F(HTLockScreenPluginControllerTest, DeclinedPressWithoutAnotherDisplayedPluginIsNotTaken)
{
    addPlugin("Only", 3);
    EXPECT_FALSE(controller_->handleLockButtonPressed());
    ASSERT_TRUE(enable("Only"));
    clearEvents();
    EXPECT_FALSE(controller_->handleLockButtonPressed());
    EXPECT_EQ(events(), PluginEvents{"Only lock"});
}

// Bundle names are found as lock bundles, then service bundles, then plain bundles; anything
// the loader cannot turn into a plug-in controller is refused with its line.
TEST_F(HTLockScreenPluginControllerTest, LoadingTable)
{
    addPlugin("Service", 1, true, "serviceBundle");
    addPlugin("Plain", 2, true, "bundle");
    addPlugin("Odd", 1, true, "plugin");
    plugins_.install("NoRoot.lockbundle", {}, kHTTestPluginNoRootClass);
    plugins_.install("Throwing.lockbundle", {}, kHTTestPluginThrowingRootClass);
    plugins_.install("Foreign.lockbundle", {}, kHTTestPluginForeignRootClass);
    plugins_.install("Empty.lockbundle", {}, kHTTestPluginEmptyRootClass);
    // A name with a separator would otherwise reach "ab" once the separator is dropped.
    addPlugin("ab", 1);

    struct Case {
        const char* name;
        bool loads;
        const char* line;
    };
    const Case cases[] = {
        {"Service", true, nullptr},
        {"Plain", true, nullptr},
        {"Odd", false, "Unable to load principal class from bundle with name Odd"},
        {"a/b", false, "Unable to load principal class from bundle with name a/b"},
        {"Missing", false, "Unable to load principal class from bundle with name Missing"},
        {"NoRoot", false, "Principal class does not implement +rootViewController in bundle named 'NoRoot'"},
        {"Throwing", false, "HTTestThrowingRootClass returned a nil or non-HTAwayViewPluginController +rootViewController"},
        {"Foreign", false, "HTTestForeignRootClass returned a nil or non-HTAwayViewPluginController +rootViewController"},
        {"Empty", false, nullptr},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(enable(c.name), c.loads) << c.name;
        if (c.line)
            EXPECT_TRUE(log_.contains(c.line)) << c.name;
        else
            EXPECT_FALSE(log_.contains("Unable to load principal class") || log_.contains("rootViewController")) << c.name;
    }
    EXPECT_EQ(controller_->activePluginBundleName(), "Plain");

    // A service bundle is taken before a plain bundle of the same name.
    addPlugin("Both", 7, true, "bundle");
    addPlugin("Both", 8, true, "serviceBundle");
    ASSERT_TRUE(enable("Both"));
    EXPECT_EQ(controller_->activePlugin()->pluginPriority(), 8);
}

// Enabling an enabled name answers NO and keeps the first request's controller and context;
// disabling tells the plug-in and answers NO a second time.
TEST_F(HTLockScreenPluginControllerTest, EnablingTwiceKeepsTheFirstRequest)
{
    addPlugin("Test", 1);
    ASSERT_TRUE(enable("Test", FNValue::dictionary({{"first", FNValue(true)}})));
    auto first = controller_->activePlugin();
    EXPECT_FALSE(enable("Test", FNValue::dictionary({{"second", FNValue(true)}})));
    EXPECT_EQ(controller_->activePlugin(), first);
    EXPECT_TRUE(first->activationContext()["first"].boolValue());
    EXPECT_TRUE(controller_->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(
        "Test", FNValue::dictionary({{"why", FNValue("done")}})));
    EXPECT_EQ(first->deactivationContext()["why"].stringValue(), "done");
    EXPECT_EQ(controller_->activePlugin(), nullptr);
    EXPECT_FALSE(disable("Test"));
}

// An application that exits disables exactly the plug-ins it asked for.
TEST_F(HTLockScreenPluginControllerTest, ExitingApplicationDisablesExactlyItsPlugins)
{
    addPlugin("Music", 2);
    addPlugin("Maps", 3);
    addPlugin("Own", 1);
    ASSERT_TRUE(enable("Music", FNValue::dictionary({{HTApplicationBundleIdentifierKey, FNValue("com.example.music")}})));
    ASSERT_TRUE(enable("Maps", FNValue::dictionary({{HTApplicationBundleIdentifierKey, FNValue("com.example.maps")}})));
    ASSERT_TRUE(enable("Own"));
    auto music = std::make_shared<HTApplication>("com.example.music", "");
    FNNotificationCenter::defaultCenter()->postNotificationName(HTApplicationDidExitNotification, music);
    EXPECT_EQ(made("Music")->deactivationContext()[HTAwayViewPluginDeactivationReasonKey].stringValue(),
              HTAwayViewPluginDeactivatingForApplicationExit);
    EXPECT_FALSE(disable("Music"));
    EXPECT_TRUE(disable("Maps"));
    EXPECT_TRUE(disable("Own"));
}

// Unlock takes away the plug-ins that ask for it and the displayed one for good; a relock only
// those that ask; a plug-in can ask to go itself.
TEST_F(HTLockScreenPluginControllerTest, AutomaticDisabling)
{
    addPlugin("Stays", 5);
    addPlugin("Goes", 1);
    addPlugin("Relock", 0);
    ASSERT_TRUE(enable("Stays"));
    ASSERT_TRUE(enable("Goes"));
    ASSERT_TRUE(enable("Relock"));
    const auto stays = made("Stays");
    const auto goes = made("Goes");
    answer("Stays", "shouldDisableOnUnlock", false);
    answer("Relock", "shouldDisableOnUnlock", false);
    answer("Relock", "shouldDisableOnRelock", true);
    clearEvents();
    controller_->handleUIUnlock();
    EXPECT_EQ(events(), (PluginEvents{"Stays will disappear", "Stays did disappear"}));
    EXPECT_EQ(controller_->displayedPlugin(), nullptr);
    EXPECT_EQ(controller_->activePlugin(), stays);
    EXPECT_FALSE(disable("Goes"));
    EXPECT_EQ(goes->deactivationContext()[HTAwayViewPluginDeactivationReasonKey].stringValue(), HTAwayViewPluginDeactivatingForUnlock);

    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockScreenUIRelockedNotification);
    EXPECT_FALSE(disable("Relock"));
    FNNotificationCenter::defaultCenter()->postNotificationName(HTAwayViewPluginWantsToDisableNotification, stays);
    EXPECT_EQ(controller_->activePlugin(), nullptr);
    EXPECT_FALSE(disable("Stays"));
}

// The active plug-in's camera and notification-list rules reach the lock-screen view, and go
// with it; an exclusionary plug-in and the list take turns.
TEST_F(HTLockScreenPluginControllerTest, ActivePluginRulesReachTheLockScreenView)
{
    auto view = lockScreen_->lockScreenView();
    const bool cameraHiddenBefore = view->isCameraGrabberHidden();
    addPlugin("Hides", 4, true, "lockbundle", {{"notificationBehavior", 0}, {"allowsLockScreenCamera", false}});
    addPlugin("TakesTurns", 2, true, "lockbundle", {{"notificationBehavior", 2}});
    ASSERT_TRUE(enable("Hides"));
    EXPECT_TRUE(view->isCameraGrabberHidden());
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_TRUE(controller_->activePluginHidesNotificationList());

    ASSERT_TRUE(enable("TakesTurns"));
    ASSERT_TRUE(disable("Hides"));
    EXPECT_EQ(view->isCameraGrabberHidden(), cameraHiddenBefore);
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_FALSE(view->pluginViewHidden());
    controller_->setLockScreenHasNotifications(true);
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(view->notificationsViewHidden());
    EXPECT_TRUE(view->pluginViewHidden());
    ASSERT_TRUE(disable("TakesTurns"));
    EXPECT_FALSE(view->pluginViewHidden());
    EXPECT_EQ(view->pluginView(), nullptr);
}

// A temporary dismissal says the plug-in went once; the next refresh brings it back.
TEST_F(HTLockScreenPluginControllerTest, TemporaryDismissalReshowsTheSamePlugin)
{
    addPlugin("Shown", 1);
    ASSERT_TRUE(enable("Shown"));
    const auto shown = made("Shown");
    clearEvents();
    controller_->handleLockScreenTemporarilyDismissed();
    EXPECT_EQ(events(), (PluginEvents{"Shown will disappear", "Shown did disappear"}));
    clearEvents();
    controller_->reset();
    EXPECT_EQ(events(), (PluginEvents{"Shown will appear", "Shown did appear"}));
    EXPECT_EQ(controller_->displayedPlugin(), shown);
}

// The displayed plug-in hears the lock-screen view leave its window and come back, once each way;
// after a temporary dismissal it is not told again.
TEST_F(HTLockScreenPluginControllerTest, DisplayedPluginFollowsTheLockScreenWindow)
{
    addPlugin("Shown", 1);
    ASSERT_TRUE(enable("Shown"));
    auto view = lockScreen_->lockScreenView();
    auto superview = view->superview();
    ASSERT_TRUE(superview && view->window());
    clearEvents();
    view->removeFromSuperview();
    EXPECT_EQ(events(), (PluginEvents{"Shown will disappear", "Shown did disappear"}));
    clearEvents();
    superview->addSubview(view);
    EXPECT_EQ(events(), (PluginEvents{"Shown will appear", "Shown did appear"}));

    controller_->handleLockScreenTemporarilyDismissed();
    clearEvents();
    view->removeFromSuperview();
    EXPECT_EQ(events(), PluginEvents{});
    superview->addSubview(view);
}

// Resuming an application over the lock screen animates unless the displayed plug-in says not.
TEST_F(HTLockScreenPluginControllerTest, ResumptionAnimationIsTheDisplayedPluginsCall)
{
    EXPECT_TRUE(controller_->pluginControllerShouldAnimateOthersResumption());
    addPlugin("Shown", 1);
    ASSERT_TRUE(enable("Shown"));
    const auto shown = made("Shown");
    answer("Shown", "animateResumingToApplicationWithIdentifier", false);
    clearEvents();
    EXPECT_FALSE(controller_->pluginControllerShouldAnimateOthersResumption());
    EXPECT_EQ(events(), PluginEvents{"Shown resume none"});
    EXPECT_EQ(controller_->defaultContentRegionForPluginControllerWithOrientation(shown, 1), lockScreen_->lockScreenView()->bounds());
    EXPECT_TRUE(controller_->isPluginVisible());
}

// The tunable test settings switch the test and lost-mode plug-ins of the lock screen on and off;
// asking again changes nothing.
TEST_F(HTLockScreenPluginControllerTest, TestSettingsSwitchTheTestPlugins)
{
    addPlugin("LockScreenTestPlugin", 3);
    addPlugin("LostfindTalyxLockScreen", 4);
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenTestPluginSettings();
    const auto& plugins = lockScreen_->pluginController();
    settings->setEnablePlugin(true);
    EXPECT_EQ(plugins->activePluginBundleName(), "LockScreenTestPlugin");
    auto first = plugins->activePlugin();
    settings->setShowCamera(!settings->showCamera());
    EXPECT_EQ(plugins->activePlugin(), first);
    settings->setEnableLostModePlugin(true);
    EXPECT_EQ(plugins->activePluginBundleName(), "LostfindTalyxLockScreen");
    settings->setEnableLostModePlugin(false);
    settings->setEnablePlugin(false);
    EXPECT_EQ(plugins->activePlugin(), nullptr);
}

// The lock screen's active plug-in answers for the camera and the assistant in the shell's
// capability rules.
TEST_F(HTLockScreenPluginControllerTest, ActivePluginPermissionsReachTheCapabilityRules)
{
    auto policy = HTSceneManagerCoordinator::mainDisplaySceneManager()->policyAggregator();
    const bool cameraWithoutPlugin = policy->allowsCapability(HTPolicyCapabilityLockScreenCamera);
    const bool assistantWithoutPlugin = policy->allowsCapability(HTPolicyCapabilityAssistant);
    addPlugin("NoCamera", 1, true, "lockbundle", {{"allowsLockScreenCamera", false}, {"allowsVesper", false}});
    lockScreen_->enableLockScreenBundleWithNameActivationContext("NoCamera", FNValue());
    std::string explanation;
    EXPECT_FALSE(policy->allowsCapabilityExplanation(HTPolicyCapabilityLockScreenCamera, &explanation));
    EXPECT_NE(explanation.find("currentPlugin: plugin, currentPluginAllowsCamera: 0"), std::string::npos) << explanation;
    EXPECT_FALSE(policy->allowsCapability(HTPolicyCapabilityAssistant));
    answer("NoCamera", "allowsLockScreenCamera", true);
    answer("NoCamera", "allowsVesper", true);
    EXPECT_EQ(policy->allowsCapability(HTPolicyCapabilityLockScreenCamera), cameraWithoutPlugin);
    EXPECT_EQ(policy->allowsCapability(HTPolicyCapabilityAssistant), assistantWithoutPlugin);
}

// The camera's corner is asked again whenever the active plug-in changes: a plug-in refusing the
// camera takes the grabber out of the lock screen, and its going gives it back.
TEST_F(HTLockScreenPluginControllerTest, ActivePluginChangeRechecksTheCameraGrabber)
{
    auto view = lockScreen_->lockScreenView();
    ASSERT_TRUE(view->cameraGrabberView()) << "the demo phone's lock screen has the camera";
    addPlugin("NoCamera", 1, true, "lockbundle", {{"allowsLockScreenCamera", false}});
    addPlugin("Camera", 0);
    ASSERT_TRUE(enable("Camera"));
    EXPECT_TRUE(view->cameraGrabberView());
    ASSERT_TRUE(enable("NoCamera"));
    EXPECT_FALSE(view->cameraGrabberView());
    EXPECT_TRUE(view->bottomLeftGrabberView() == nullptr || view->bottomLeftGrabberView()->superview());
    ASSERT_TRUE(disable("NoCamera"));
    ASSERT_TRUE(view->cameraGrabberView());
    EXPECT_TRUE(view->cameraGrabberView()->superview());
}

// The in-call plug-in takes the full screen (1) during a video call and otherwise its place (2);
// the lock-screen view follows when the call changes.
TEST_F(HTLockScreenPluginControllerTest, CallPluginStyleFollowsTheCall)
{
    addPlugin("InCallLockScreen", 20);
    auto video = IQCallChat::receiveInvitation("friend@example.com", true);
    video->setState(3);
    runUntilIdle();
    ASSERT_TRUE(HTConferenceManager::sharedInstance()->activeVistelCallExists());
    ASSERT_TRUE(enable("InCallLockScreen"));
    auto plugin = made("InCallLockScreen");
    EXPECT_TRUE(controller_->isPhonePluginVisible());
    EXPECT_EQ(plugin->effectivePresentationStyle(), 1);
    EXPECT_EQ(lockScreen_->lockScreenView()->pluginPresentationStyle(), 1u);
    video->endChat();
    runUntilIdle();
    EXPECT_EQ(plugin->effectivePresentationStyle(), 2);
    EXPECT_EQ(lockScreen_->lockScreenView()->pluginPresentationStyle(), 2u);
}

// Over a passcode lock the in-call plug-in gives way to the passcode (1) unless the lock screen
// hides the passcode for the call.
class HTLockScreenPasscodeLockedPluginControllerTest : public HTLockScreenPluginControllerTest {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        HTLockScreenPluginControllerTest::SetUp();
    }
};

TEST_F(HTLockScreenPasscodeLockedPluginControllerTest, CallPluginGivesWayToThePasscode)
{
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    addPlugin("InCallLockScreen", 20);
    ASSERT_TRUE(enable("InCallLockScreen"));
    ASSERT_FALSE(lockScreen_->isHidingPasscodeViewDuringCall());
    EXPECT_EQ(made("InCallLockScreen")->effectivePresentationStyle(), 1);
}

} // namespace

namespace {

// Unlocking the lock screen takes the displayed plug-in down for good, and away with it the
// plug-ins that ask to go; the next lock shows the plug-in that stayed enabled again.
TEST_F(HTLockScreenPluginControllerTest, UnlockAndRelockOfTheLockScreen)
{
    addPlugin("Stays", 5, true, "lockbundle", {{"shouldDisableOnUnlock", false}});
    addPlugin("Goes", 1);
    lockScreen_->enableLockScreenBundleWithNameActivationContext("Stays", FNValue());
    lockScreen_->enableLockScreenBundleWithNameActivationContext("Goes", FNValue());
    const auto stays = made("Stays");
    ASSERT_EQ(controller_->displayedPlugin(), stays);
    auto manager = HTLockScreenManager::sharedInstance();
    clearEvents();
    manager->unlockUIFromSourceWithOptions(4, FNValue());
    runTransitions();
    advance(1);
    runTransitions();
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_EQ(events(), (PluginEvents{"Stays will disappear", "Stays did disappear"}));
    EXPECT_EQ(controller_->displayedPlugin(), nullptr);
    EXPECT_EQ(controller_->activePlugin(), stays);
    EXPECT_FALSE(stays->isViewLoaded()) << "the plug-in lets its view go with the lock screen's";
    EXPECT_EQ(made("Goes")->deactivationContext()[HTAwayViewPluginDeactivationReasonKey].stringValue(),
              HTAwayViewPluginDeactivatingForUnlock);

    clearEvents();
    manager->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    advance(1);
    runTransitions();
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_EQ(controller_->displayedPlugin(), stays);
    EXPECT_EQ(events(), (PluginEvents{"Stays will appear", "Stays did appear"}));
    ASSERT_TRUE(stays->isViewLoaded());
    EXPECT_EQ(lockScreen_->lockScreenView()->pluginView(), stays->view());
}

} // namespace
