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
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PluginEvents = std::vector<std::string>;

// A plug-in whose answers a test sets, writing down what the shell sends it.
class HTTestAwayViewPlugin : public HTAwayViewPluginController {
public:
    HTTestAwayViewPlugin(std::string name, std::int32_t priority, bool displayable, PluginEvents& events)
        : name_(std::move(name)), priority_(priority), displayable_(displayable), events_(events)
    {
    }
    std::int32_t pluginPriority() const override { return priority_; }
    bool viewCanBeDisplayed() const override { return displayable_; }
    bool shouldDisableOnUnlock() const override { return disableOnUnlock; }
    bool shouldDisableOnRelock() const override { return disableOnRelock; }
    int notificationBehavior() const override { return behavior; }
    bool allowsLockScreenCamera() const override { return allowsCamera; }
    bool allowsVesper() const override { return allowsAssistant; }
    bool animateResumingToApplicationWithIdentifier(const std::optional<std::string>& identifier) override
    {
        events_.push_back(name_ + " resume " + identifier.value_or("none"));
        return animatesResumption;
    }
    bool handleLockButtonPressed() override
    {
        events_.push_back(name_ + " lock");
        return takesLockButton;
    }
    void viewWillAppear(bool) override { events_.push_back(name_ + " will appear"); }
    void viewDidAppear(bool) override { events_.push_back(name_ + " did appear"); }
    void viewWillDisappear(bool) override { events_.push_back(name_ + " will disappear"); }
    void viewDidDisappear(bool) override { events_.push_back(name_ + " did disappear"); }

    bool takesLockButton = false;
    int behavior = 1;
    bool allowsCamera = true;
    bool allowsAssistant = true;
    bool animatesResumption = true;
    bool disableOnUnlock = true;
    bool disableOnRelock = false;

private:
    const std::string name_;
    const std::int32_t priority_;
    const bool displayable_;
    PluginEvents& events_;
};

// The plug-in controller of the booted demo phone's lock screen, locked, over compiled-in plug-ins
// the test registers.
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
    // Registers a plug-in bundle whose root view controller is made on each load.
    std::shared_ptr<HTTestAwayViewPlugin>& addPlugin(const std::string& name, std::int32_t priority, bool displayable = true,
                                                     const std::string& extension = "lockbundle",
                                                     std::function<void(HTTestAwayViewPlugin&)> configure = nullptr)
    {
        auto& slot = made_[name];
        auto principal = std::make_shared<HTPluginPrincipalClass>();
        principal->name = name;
        principal->rootViewController = [this, name, priority, displayable, &slot, configure = std::move(configure)] {
            slot = std::make_shared<HTTestAwayViewPlugin>(name, priority, displayable, events_);
            if (configure)
                configure(*slot);
            return slot;
        };
        HTInstallCompiledInPlugin(name + "." + extension, principal);
        return slot;
    }
    bool enable(const std::string& name, const FNValue& context = FNValue())
    {
        return controller_->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(name, context);
    }
    bool disable(const std::string& name)
    {
        return controller_->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock(name, FNValue());
    }

    PluginEvents events_;
    std::map<std::string, std::shared_ptr<HTTestAwayViewPlugin>> made_;
    std::shared_ptr<HTLockScreenViewController> lockScreen_;
    std::shared_ptr<HTLockScreenPluginController> controller_;
};

// Priorities 10 (not displayable) and 5: the first owns the lock screen and hears the buttons
// first, the second shows and gets the presses the first declines.
TEST_F(HTLockScreenPluginControllerTest, ActiveAndDisplayedPluginsShareTheButtons)
{
    auto& ten = addPlugin("Ten", 10, false);
    auto& five = addPlugin("Five", 5);
    ASSERT_TRUE(enable("Ten"));
    ASSERT_TRUE(enable("Five"));
    EXPECT_EQ(controller_->activePlugin(), ten);
    EXPECT_EQ(controller_->displayedPlugin(), five);
    EXPECT_EQ(controller_->activePluginBundleName(), "Ten");
    EXPECT_EQ(lockScreen_->lockScreenView()->pluginView(), five->view());

    events_.clear();
    EXPECT_FALSE(controller_->handleLockButtonPressed());
    EXPECT_EQ(events_, (PluginEvents{"Ten lock", "Five lock"}));
    five->takesLockButton = true;
    EXPECT_TRUE(controller_->handleLockButtonPressed());
    ten->takesLockButton = true;
    events_.clear();
    EXPECT_TRUE(controller_->handleLockButtonPressed());
    EXPECT_EQ(events_, PluginEvents{"Ten lock"});
}

// A press the active plug-in declines, with no other plug-in displayed, is nobody's.
TEST_F(HTLockScreenPluginControllerTest, DeclinedPressWithoutAnotherDisplayedPluginIsNotTaken)
{
    addPlugin("Only", 3);
    EXPECT_FALSE(controller_->handleLockButtonPressed());
    ASSERT_TRUE(enable("Only"));
    events_.clear();
    EXPECT_FALSE(controller_->handleLockButtonPressed());
    EXPECT_EQ(events_, PluginEvents{"Only lock"});
}

// Bundle names are found as lock bundles, then service bundles, then plain bundles; anything
// the loader cannot turn into a plug-in controller is refused with its line.
TEST_F(HTLockScreenPluginControllerTest, LoadingTable)
{
    addPlugin("Service", 1, true, "serviceBundle");
    addPlugin("Plain", 2, true, "bundle");
    addPlugin("Odd", 1, true, "plugin");
    auto noRoot = std::make_shared<HTPluginPrincipalClass>();
    noRoot->name = "NoRoot";
    HTInstallCompiledInPlugin("NoRoot.lockbundle", noRoot);
    auto throwing = std::make_shared<HTPluginPrincipalClass>();
    throwing->name = "ThrowingRoot";
    throwing->rootViewController = []() -> std::shared_ptr<FNObject> { throw std::runtime_error("broken"); };
    HTInstallCompiledInPlugin("Throwing.lockbundle", throwing);
    auto foreign = std::make_shared<HTPluginPrincipalClass>();
    foreign->name = "ForeignRoot";
    foreign->rootViewController = [] { return std::make_shared<FNObject>(); };
    HTInstallCompiledInPlugin("Foreign.lockbundle", foreign);
    auto empty = std::make_shared<HTPluginPrincipalClass>();
    empty->name = "EmptyRoot";
    empty->rootViewController = [] { return std::shared_ptr<FNObject>(); };
    HTInstallCompiledInPlugin("Empty.lockbundle", empty);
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
        {"Throwing", false, "ThrowingRoot returned a nil or non-HTAwayViewPluginController +rootViewController"},
        {"Foreign", false, "ForeignRoot returned a nil or non-HTAwayViewPluginController +rootViewController"},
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
    EXPECT_EQ(made_["Music"]->deactivationContext()[HTAwayViewPluginDeactivationReasonKey].stringValue(),
              HTAwayViewPluginDeactivatingForApplicationExit);
    EXPECT_FALSE(disable("Music"));
    EXPECT_TRUE(disable("Maps"));
    EXPECT_TRUE(disable("Own"));
}

// Unlock takes away the plug-ins that ask for it and the displayed one for good; a relock only
// those that ask; a plug-in can ask to go itself.
TEST_F(HTLockScreenPluginControllerTest, AutomaticDisabling)
{
    auto& stays = addPlugin("Stays", 5);
    auto& goes = addPlugin("Goes", 1);
    auto& relock = addPlugin("Relock", 0);
    ASSERT_TRUE(enable("Stays"));
    ASSERT_TRUE(enable("Goes"));
    ASSERT_TRUE(enable("Relock"));
    stays->disableOnUnlock = false;
    relock->disableOnUnlock = false;
    relock->disableOnRelock = true;
    events_.clear();
    controller_->handleUIUnlock();
    EXPECT_EQ(events_, (PluginEvents{"Stays will disappear", "Stays did disappear"}));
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
    addPlugin("Hides", 4, true, "lockbundle", [](HTTestAwayViewPlugin& plugin) {
        plugin.behavior = 0;
        plugin.allowsCamera = false;
    });
    addPlugin("TakesTurns", 2, true, "lockbundle", [](HTTestAwayViewPlugin& plugin) { plugin.behavior = 2; });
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
    auto& shown = addPlugin("Shown", 1);
    ASSERT_TRUE(enable("Shown"));
    events_.clear();
    controller_->handleLockScreenTemporarilyDismissed();
    EXPECT_EQ(events_, (PluginEvents{"Shown will disappear", "Shown did disappear"}));
    events_.clear();
    controller_->reset();
    EXPECT_EQ(events_, (PluginEvents{"Shown will appear", "Shown did appear"}));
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
    events_.clear();
    view->removeFromSuperview();
    EXPECT_EQ(events_, (PluginEvents{"Shown will disappear", "Shown did disappear"}));
    events_.clear();
    superview->addSubview(view);
    EXPECT_EQ(events_, (PluginEvents{"Shown will appear", "Shown did appear"}));

    controller_->handleLockScreenTemporarilyDismissed();
    events_.clear();
    view->removeFromSuperview();
    EXPECT_EQ(events_, PluginEvents{});
    superview->addSubview(view);
}

// Resuming an application over the lock screen animates unless the displayed plug-in says not.
TEST_F(HTLockScreenPluginControllerTest, ResumptionAnimationIsTheDisplayedPluginsCall)
{
    EXPECT_TRUE(controller_->pluginControllerShouldAnimateOthersResumption());
    auto& shown = addPlugin("Shown", 1);
    ASSERT_TRUE(enable("Shown"));
    shown->animatesResumption = false;
    events_.clear();
    EXPECT_FALSE(controller_->pluginControllerShouldAnimateOthersResumption());
    EXPECT_EQ(events_, PluginEvents{"Shown resume none"});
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
    addPlugin("NoCamera", 1, true, "lockbundle", [](HTTestAwayViewPlugin& plugin) {
        plugin.allowsCamera = false;
        plugin.allowsAssistant = false;
    });
    lockScreen_->enableLockScreenBundleWithNameActivationContext("NoCamera", FNValue());
    std::string explanation;
    EXPECT_FALSE(policy->allowsCapabilityExplanation(HTPolicyCapabilityLockScreenCamera, &explanation));
    EXPECT_NE(explanation.find("currentPlugin: plugin, currentPluginAllowsCamera: 0"), std::string::npos) << explanation;
    EXPECT_FALSE(policy->allowsCapability(HTPolicyCapabilityAssistant));
    made_["NoCamera"]->allowsCamera = true;
    made_["NoCamera"]->allowsAssistant = true;
    EXPECT_EQ(policy->allowsCapability(HTPolicyCapabilityLockScreenCamera), cameraWithoutPlugin);
    EXPECT_EQ(policy->allowsCapability(HTPolicyCapabilityAssistant), assistantWithoutPlugin);
}

// The camera's corner is asked again whenever the active plug-in changes: a plug-in refusing the
// camera takes the grabber out of the lock screen, and its going gives it back.
TEST_F(HTLockScreenPluginControllerTest, ActivePluginChangeRechecksTheCameraGrabber)
{
    auto view = lockScreen_->lockScreenView();
    ASSERT_TRUE(view->cameraGrabberView()) << "the demo phone's lock screen has the camera";
    addPlugin("NoCamera", 1, true, "lockbundle", [](HTTestAwayViewPlugin& plugin) { plugin.allowsCamera = false; });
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
    auto plugin = made_["InCallLockScreen"];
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
    EXPECT_EQ(made_["InCallLockScreen"]->effectivePresentationStyle(), 1);
}

} // namespace

namespace {

// Unlocking the lock screen takes the displayed plug-in down for good, and away with it the
// plug-ins that ask to go; the next lock shows the plug-in that stayed enabled again.
TEST_F(HTLockScreenPluginControllerTest, UnlockAndRelockOfTheLockScreen)
{
    auto& stays = addPlugin("Stays", 5, true, "lockbundle", [](HTTestAwayViewPlugin& plugin) { plugin.disableOnUnlock = false; });
    addPlugin("Goes", 1);
    lockScreen_->enableLockScreenBundleWithNameActivationContext("Stays", FNValue());
    lockScreen_->enableLockScreenBundleWithNameActivationContext("Goes", FNValue());
    ASSERT_EQ(controller_->displayedPlugin(), stays);
    auto manager = HTLockScreenManager::sharedInstance();
    events_.clear();
    manager->unlockUIFromSourceWithOptions(4, FNValue());
    runTransitions();
    advance(1);
    runTransitions();
    ASSERT_FALSE(manager->isUILocked());
    EXPECT_EQ(events_, (PluginEvents{"Stays will disappear", "Stays did disappear"}));
    EXPECT_EQ(controller_->displayedPlugin(), nullptr);
    EXPECT_EQ(controller_->activePlugin(), stays);
    EXPECT_FALSE(stays->isViewLoaded()) << "the plug-in lets its view go with the lock screen's";
    EXPECT_EQ(made_["Goes"]->deactivationContext()[HTAwayViewPluginDeactivationReasonKey].stringValue(),
              HTAwayViewPluginDeactivatingForUnlock);

    events_.clear();
    manager->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    advance(1);
    runTransitions();
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_EQ(controller_->displayedPlugin(), stays);
    EXPECT_EQ(events_, (PluginEvents{"Stays will appear", "Stays did appear"}));
    ASSERT_TRUE(stays->isViewLoaded());
    EXPECT_EQ(lockScreen_->lockScreenView()->pluginView(), stays->view());
}

} // namespace
