#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "applications/HTDisplayItem.h"
#include "assistant/HTVoiceControlAlert.h"
#include "callcontrol/TWCallCenter.h"
#include "compositing/LYLayer.h"
#include "core/HTWindow.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHProcessManager.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "incallservice/TWInCallService.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTCommandTabController.h"
#include "switcher/HTCommandTabViewController.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWRemoteKeyboards.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kCommandTabNotes = "com.varnel.notes";
constexpr const char* kCommandTabMaps = "com.varnel.Maps";
constexpr const char* kCommandTabMusic = "com.varnel.Music";

std::vector<std::string> commandTabRecentIdentifiers()
{
    std::vector<std::string> names;
    for (const auto& item : HTAppSwitcherModel::sharedInstance()->commandTabDisplayItems())
        names.push_back(item->displayIdentifier());
    return names;
}

} // namespace

// The keyboard switcher on the demo tablet, driven by a hardware keyboard: Command held, Tab
// pressed, Command let go.
class HTCommandTabShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTCommandTabShellTest(const std::string& device = "demo-tablet") : HTUnlockedShellTestCase(device) {}
    static std::shared_ptr<HTCommandTabController> commandTab() { return HTCommandTabController::sharedInstance(); }
    static std::shared_ptr<HTCommandTabViewController> bar() { return commandTab()->commandTabViewController(); }
    // Three applications launched, the last one most recent; then the home screen.
    void launchThreeAndGoHome()
    {
        launch(kCommandTabNotes);
        launch(kCommandTabMaps);
        launch(kCommandTabMusic);
        goHome();
        ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    }
    void goHome()
    {
        HTClickHomeButton();
        // A single press is known once no second one follows.
        advance(0.5);
        runTransitions();
        advance(1);
        runTransitions();
    }
    bool commandTabPress(bool shift = false)
    {
        if (!(keys.modifierFlags() & PWKeyModifierCommand))
            keys.pressModifier(PWKeyModifierCommand);
        if (shift && !(keys.modifierFlags() & PWKeyModifierShift))
            keys.pressModifier(PWKeyModifierShift);
        const bool consumed = keys.typeKey("\t");
        runUntilIdle();
        return consumed;
    }
    void releaseAll()
    {
        for (auto flag : {PWKeyModifierShift, PWKeyModifierControl, PWKeyModifierAlternate, PWKeyModifierCommand})
            if (keys.modifierFlags() & flag)
                keys.releaseModifier(flag);
        runUntilIdle();
        runTransitions();
    }
    double barOpacity() const { return bar()->view()->layer()->presentationOpacity(); }

    PWKeyboardInjector keys;
};

// From the home screen the most recent application is selected first, from inside an application
// the one before it; a release within the wait switches without the bar ever showing, and the
// chosen application moves to the front of the list.
TEST_F(HTCommandTabShellTest, FirstPressSelectsByWhereItStartsAndAQuickReleaseSwitchesUnseen)
{
    launchThreeAndGoHome();
    EXPECT_TRUE(commandTabPress());
    ASSERT_TRUE(commandTab()->isVisible());
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->selectedApplicationBundleID(), kCommandTabMusic);
    EXPECT_TRUE(commandTab()->isRevealPending());
    EXPECT_EQ(barOpacity(), 0);
    advance(0.05);
    runUntilIdle();
    EXPECT_EQ(barOpacity(), 0);
    releaseAll();
    EXPECT_FALSE(commandTab()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kCommandTabMusic));
    EXPECT_EQ(_PWRemoteKeyboards::sharedRemoteKeyboards()->lastSelectedApp(), kCommandTabMusic);

    // Inside the music application the first press takes the one before it.
    commandTabPress();
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->selectedApplicationBundleID(), kCommandTabMaps);
    releaseAll();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kCommandTabMaps));
    EXPECT_EQ(commandTabRecentIdentifiers(), (std::vector<std::string>{kCommandTabMaps, kCommandTabMusic, kCommandTabNotes}));
    EXPECT_TRUE(log_.contains("ActivateAppCommandTab"));
}

// While the bar waits unseen to be revealed, its window already keeps the touches: a finger put
// down anywhere on the screen lands in it, not on the home screen beneath.
TEST_F(HTCommandTabShellTest, TheUnseenBarKeepsTouchesFromWhatLiesBeneath)
{
    launchThreeAndGoHome();
    commandTabPress();
    ASSERT_TRUE(commandTab()->isRevealPending());
    ASSERT_EQ(barOpacity(), 0);
    PWTouchInjector panel;
    for (FNPoint point : {FNPoint{100, 200}, FNPoint{512, 700}, FNPoint{1000, 1300}}) {
        const int finger = panel.touchDownAtPoint(point);
        auto touch = panel.touchForFinger(finger);
        ASSERT_TRUE(touch);
        EXPECT_EQ(touch->window(), commandTab()->window()) << point.x << "," << point.y;
        panel.cancelTouch(finger);
        runUntilIdle();
    }
    releaseAll();
}

// The switcher clears the way of a voice-control alert made but not shown, unless it was asked
// to show once it listens.
TEST_F(HTCommandTabShellTest, ClearsAVoiceControlAlertNotShownYet)
{
    launchThreeAndGoHome();
    auto waiting = HTVoiceControlAlert::alertFromMenuButton();
    waiting->activateWhenReady();
    EXPECT_TRUE(commandTabPress());
    releaseAll();
    EXPECT_EQ(HTVoiceControlAlert::pendingOrActiveAlert(), waiting);

    // A new alert replaces the waiting one.
    auto pending = HTVoiceControlAlert::alertFromMenuButton();
    auto session = pending->_session();
    EXPECT_TRUE(commandTabPress());
    releaseAll();
    EXPECT_FALSE(HTVoiceControlAlert::pendingOrActiveAlert());
    EXPECT_FALSE(session->isValid());
}

// Shift-Tab on a fresh bar takes the last icon, Tab on the last wraps to the first; the bar fades
// in over a quarter second once the wait after the last press has passed.
TEST_F(HTCommandTabShellTest, ShiftTabTakesTheLastTabWrapsAndTheBarFadesIn)
{
    launchThreeAndGoHome();
    commandTabPress(true);
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->selectedIndex(), 2u);
    EXPECT_EQ(bar()->selectedApplicationBundleID(), kCommandTabNotes);
    keys.releaseModifier(PWKeyModifierShift);
    commandTabPress();
    EXPECT_EQ(bar()->selectedIndex(), 0u);
    EXPECT_TRUE(commandTab()->isVisible());

    advance(0.1);
    runUntilIdle();
    EXPECT_FALSE(commandTab()->isRevealPending());
    advance(0.125);
    runUntilIdle();
    EXPECT_GT(barOpacity(), 0.2);
    EXPECT_LT(barOpacity(), 0.8);
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(barOpacity(), 1);
    // Only the selected icon carries its label.
    for (const auto& icon : bar()->iconViews())
        EXPECT_EQ(icon->labelView()->imageParameters() == nullptr, icon != bar()->selectedIconView());
    releaseAll();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kCommandTabMusic));
}

// Escape closes the bar and is consumed; nothing is activated and the list keeps its order.
TEST_F(HTCommandTabShellTest, EscapeClosesWithoutActivating)
{
    launchThreeAndGoHome();
    commandTabPress();
    commandTabPress();
    ASSERT_TRUE(commandTab()->isVisible());
    EXPECT_TRUE(keys.typeKey(PWKeyInputEscape));
    runUntilIdle();
    EXPECT_FALSE(commandTab()->isVisible());
    releaseAll();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_EQ(commandTabRecentIdentifiers(), (std::vector<std::string>{kCommandTabMusic, kCommandTabMaps, kCommandTabNotes}));
}

// The arrows move the selection while the bar shows, and Command-Return chooses.
TEST_F(HTCommandTabShellTest, ArrowsStepAndCommandReturnChooses)
{
    launchThreeAndGoHome();
    commandTabPress();
    EXPECT_TRUE(keys.typeKey(PWKeyInputRightArrow));
    EXPECT_EQ(bar()->selectedApplicationBundleID(), kCommandTabMaps);
    EXPECT_TRUE(keys.typeKey(PWKeyInputLeftArrow));
    EXPECT_TRUE(keys.typeKey(PWKeyInputLeftArrow));
    EXPECT_EQ(bar()->selectedApplicationBundleID(), kCommandTabNotes);
    EXPECT_TRUE(keys.typeKey("\r"));
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kCommandTabNotes));
    // The release that follows asks nothing more.
    releaseAll();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kCommandTabNotes));
    EXPECT_FALSE(commandTab()->isVisible());
}

// The list changes only once the chosen application's transition has succeeded: while its
// launch has not finished, the order is the old one.
TEST_F(HTCommandTabShellTest, OrderChangesOnlyOnSuccess)
{
    launchThreeAndGoHome();
    ASSERT_TRUE(process(kCommandTabNotes));
    process(kCommandTabNotes)->killForReasonAndReportWithDescriptionCompletion(1, false, "test", nullptr);
    runTransitions();
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kCommandTabNotes, SHSimulatedLaunchBehavior::Hang);
    const auto before = commandTabRecentIdentifiers();
    ASSERT_EQ(before.back(), kCommandTabNotes);
    commandTabPress(true);
    EXPECT_EQ(bar()->selectedApplicationBundleID(), kCommandTabNotes);
    keys.releaseModifier(PWKeyModifierShift);
    keys.releaseModifier(PWKeyModifierCommand);
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(commandTabRecentIdentifiers(), before);
    EXPECT_NE(_PWRemoteKeyboards::sharedRemoteKeyboards()->lastSelectedApp(), kCommandTabNotes);
}

// A choice the workspace refuses (a profile restricts the application since it was listed) opens
// nothing, and the bar goes all the same once Command is let go. It once stayed over the screen.
TEST_F(HTCommandTabShellTest, ARefusedChoiceStillClosesTheBar)
{
    launchThreeAndGoHome();
    commandTabPress(true);
    ASSERT_EQ(bar()->selectedApplicationBundleID(), kCommandTabNotes);
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue::array({kCommandTabNotes}),
                                                                         MNSettingRestrictedAppBundleIDs);
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    ASSERT_TRUE(commandTab()->isVisible());
    releaseAll();
    EXPECT_TRUE(log_.contains("restrictions forbid it"));
    EXPECT_FALSE(commandTab()->isVisible());
    EXPECT_FALSE(commandTab()->window());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(HTWorkspaceCurrentApplication());
}

// While locked the activation is refused, with the reason in the log, and nothing shows.
TEST_F(HTCommandTabShellTest, RefusedWhileLocked)
{
    launchThreeAndGoHome();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary());
    runTransitions();
    commandTabPress();
    EXPECT_FALSE(commandTab()->isVisible());
    EXPECT_FALSE(commandTab()->window());
    EXPECT_TRUE(log_.contains("Can't use command-tab while locked."));
    releaseAll();
}

// The lock comes with Command held over an incoming call, from the cover or the lock button: the
// call's alert leaves the bar in place, but the lock closes it at once, and letting Command go then
// opens nothing and keeps the lock. The bar once stayed up over the lock screen until Command was
// let go, and its choice's transition took the lock screen away.
TEST_F(HTCommandTabShellTest, CommandLetGoUnderTheClosedCoverKeepsTheLock)
{
    struct Case {
        const char* lock;
        void (*apply)();
    };
    const Case cases[] = {
        {"cover",
         [] {
             auto& simulation = *KLSServerSimulation::sharedInstance();
             simulation.switches()->setSmartCoverClosed(true);
             simulation.input()->injectSmartCoverChange(true);
         }},
        {"lock button", [] { HTPressLockButton(); }},
    };
    launch(kCommandTabNotes);
    launch(kCommandTabMaps);
    auto service = TWInCallService::start();
    ASSERT_TRUE(service);
    runUntilIdle();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.lock);
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        TWCallCenter::sharedInstance()->receiveCall("555-0142");
        runTransitions();
        ASSERT_TRUE(HTWorkspaceActiveAlert());
        commandTabPress();
        ASSERT_TRUE(commandTab()->isVisible());
        each.apply();
        runUntilIdle();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_FALSE(commandTab()->isVisible());
        releaseAll();
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_FALSE(commandTab()->isVisible());
        EXPECT_TRUE(HTWorkspaceCurrentApplication() != app(kCommandTabNotes));
        EXPECT_EQ(commandTabRecentIdentifiers().front(), kCommandTabMaps);
        TWCallCenter::sharedInstance()->disconnectAllCalls();
        auto& simulation = *KLSServerSimulation::sharedInstance();
        simulation.switches()->setSmartCoverClosed(false);
        simulation.input()->injectSmartCoverChange(false);
        runUntilIdle();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
}

// Seven icons in portrait and ten in landscape on the large tablet, from the most recent on. Both
// bars are drawn.
TEST_F(HTCommandTabShellTest, IconCountFollowsTheOrientation)
{
    // One more than the landscape bar holds.
    const std::vector<std::string> launched = {"com.varnel.Mailer", "com.varnel.Waymark", "com.varnel.calendar",
                                               "com.example.newsreader", "com.example.trailmap", "com.varnel.reminders",
                                               kCommandTabNotes, kCommandTabMaps, "com.varnel.calculator",
                                               "com.varnel.Preferences", kCommandTabMusic};
    for (const auto& identifier : launched) {
        SCOPED_TRACE(identifier);
        launch(identifier);
    }
    goHome();
    for (int orientation : {1, 3}) {
        SCOPED_TRACE(orientation);
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        runTransitions();
        advance(1);
        runTransitions();
        ASSERT_EQ(hearth()->activeInterfaceOrientation(), orientation);
        commandTabPress();
        ASSERT_TRUE(bar());
        const std::size_t expected = orientation == 1 ? 7 : 10;
        EXPECT_EQ(bar()->iconViews().size(), expected);
        advance(0.5);
        runUntilIdle();
        HTRenderScreenToTestImage(orientation == 1 ? "command-tab-portrait" : "command-tab-landscape", 1);
        keys.typeKey(PWKeyInputEscape);
        releaseAll();
    }
}

// With one icon Shift-Tab changes nothing and Tab keeps it selected; a press of the home button
// closes the bar without choosing.
TEST_F(HTCommandTabShellTest, OneIconStaysSelectedAndHomeCloses)
{
    launch(kCommandTabNotes);
    goHome();
    commandTabPress(true);
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->iconViews().size(), 1u);
    EXPECT_EQ(bar()->selectedIndex(), 0u);
    keys.releaseModifier(PWKeyModifierShift);
    commandTabPress();
    EXPECT_EQ(bar()->selectedIndex(), 0u);
    HTClickHomeButton();
    // A single press is known once no second one follows.
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(commandTab()->isVisible());
    releaseAll();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// A phone has no keyboard switcher: no key commands, and Command-Tab shows nothing.
class HTCommandTabPhoneTest : public HTCommandTabShellTest {
protected:
    HTCommandTabPhoneTest() : HTCommandTabShellTest("demo-phone") {}
};

TEST_F(HTCommandTabPhoneTest, NoKeyCommandsOnThePhone)
{
    EXPECT_TRUE(HTCommandTabController::keyCommands().empty());
    for (const auto& command : hearth()->keyCommands())
        EXPECT_NE(command->input(), "\t");
    launchThreeAndGoHome();
    EXPECT_FALSE(commandTabPress());
    EXPECT_FALSE(commandTab()->isVisible());
    releaseAll();
}
