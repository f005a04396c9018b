#include "gestures/HTButtonsTestCase.h"
#include "aggregation/AGClient.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "compositing/GXImage.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "hearthui/HTUIPluginController.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "core/HTSecureWindow.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "workspace/HTMainWorkspace.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWKeyboardInjector.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "toolkit/PWColor.h"
#include "layout/HTSceneLayoutWindow.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// Reachability on the demo phone: light touches on the home button's sensor, the refusals, the
// keep-alive and the application sliding down.
class HTReachabilityTest : public HTButtonsTestCase {
protected:
    static std::shared_ptr<HTReachabilityManager> manager() { return HTReachabilityManager::sharedInstance(); }
    void fingerOff()
    {
        HTUIBiometricEventMonitor::sharedInstance()->injectBiometricEvent(HTUIBiometricEventFingerOff);
        runUntilIdle();
    }
    bool logged(const std::string& line) const { return std::ranges::count(log_.lines(), line) > 0; }
    void openNotes()
    {
        auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
        ASSERT_TRUE(notes);
        ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
        runTransitions();
    }
};

// Two touches 0.2 s apart trigger; 0.4 s apart the first expires as a single tap; a second lift
// within the finger-off debounce counts once and is too quick.
TEST_F(HTReachabilityTest, TouchTimingTable)
{
    ASSERT_TRUE(HTReachabilityManager::reachabilitySupported());
    struct Case {
        double apart;
        bool triggers;
        const char* counter;
    };
    const Case cases[] = {
        {0.2, true, nullptr},
        {0.4, false, "com.varnel.hearth.reachability.singleTaps"},
        {0.05, false, "com.varnel.hearth.reachability.tapsTooQuick"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.apart);
        log_.clear();
        const auto before = test.counter ? AGClientValueForScalarKey(test.counter) : 0;
        fingerOff();
        advance(test.apart);
        fingerOff();
        EXPECT_EQ(logged("HTReachabilityTapTrigger: TRIGGERED"), test.triggers);
        if (test.counter) {
            EXPECT_EQ(AGClientValueForScalarKey(test.counter), before + 1);
        }
        if (manager()->reachabilityModeActive())
            manager()->deactivateReachabilityModeForObserver(nullptr);
        advance(1.0);
        runTransitions();
    }
}

// A home press between the touches resets the count, and touches just after it do not count.
TEST_F(HTReachabilityTest, HomePressResetsTheCount)
{
    fingerOff();
    advance(0.1);
    input().injectButtonDown(0x0C, 0x40, "main");
    runUntilIdle();
    EXPECT_TRUE(logged("HTReachabilityTapTrigger: RESET FROM HOME"));
    advance(0.1);
    fingerOff();
    EXPECT_FALSE(logged("HTReachabilityTapTrigger: TRIGGERED"));
    input().injectButtonUp(0x0C, 0x40, "main");
    runUntilIdle();
}

// Untouched, reachability ends 8 s after it began, by the full timeout.
TEST_F(HTReachabilityTest, UntouchedEndsAfterTheDefaultKeepAlive)
{
    fingerOff();
    advance(0.2);
    fingerOff();
    ASSERT_TRUE(manager()->reachabilityModeActive());
    advance(7.9);
    EXPECT_TRUE(manager()->reachabilityModeActive());
    advance(0.2);
    EXPECT_FALSE(manager()->reachabilityModeActive());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByFullTimeout"), 1);
}

// A touch during reachability keeps it up for the interactive keep-alive after it.
TEST_F(HTReachabilityTest, ATouchExtendsItThenItTimesOut)
{
    fingerOff();
    advance(0.2);
    fingerOff();
    advance(5.0);
    input().injectUserEvent();
    advance(2.0);
    EXPECT_TRUE(manager()->reachabilityModeActive());
    advance(2.0);
    EXPECT_FALSE(manager()->reachabilityModeActive());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByTimeoutAfterInteraction"), 1);
}

// The refusals, each with its reason, in their order; a temporary reason set while active does
// not end it.
TEST_F(HTReachabilityTest, Refusals)
{
    auto controlCenter = HTControlCenterController::sharedInstance();
    controlCenter->presentAnimated(false);
    hearth()->noteInterfaceOrientationChangedForce(3, true);
    manager()->setReachabilityTemporarilyDisabledForReason(true, "test");
    // The assistant's plug-in tells the shell it runs, and later that it stopped.
    auto assistant = HTAssistantController::sharedInstance();
    assistant->uiPluginIsNowRunning(*assistant->pluginController(), true);
    manager()->_handleReachabilityActivated();
    EXPECT_TRUE(logged("Can't enter reachability mode with Vesper active"));
    EXPECT_FALSE(logged("Can't enter reachability mode while control center is visible"));
    assistant->uiPluginIsNowRunning(*assistant->pluginController(), false);
    manager()->_handleReachabilityActivated();
    EXPECT_TRUE(logged("Can't enter reachability mode while control center is visible"));
    controlCenter->dismissAnimated(false);
    runTransitions();
    manager()->_handleReachabilityActivated();
    EXPECT_TRUE(logged("Can't enter reachability mode in a non-portrait orientation"));
    hearth()->noteInterfaceOrientationChangedForce(1, true);
    manager()->_handleReachabilityActivated();
    EXPECT_TRUE(logged("Can't enter reachability mode temporarily for these reasons: test"));
    EXPECT_FALSE(manager()->reachabilityModeActive());
    manager()->setReachabilityTemporarilyDisabledForReason(false, "test");
    manager()->_handleReachabilityActivated();
    EXPECT_TRUE(manager()->reachabilityModeActive());
    manager()->setReachabilityTemporarilyDisabledForReason(true, "later");
    EXPECT_TRUE(manager()->reachabilityModeActive());
}

// Over an application the content slides down by the phone's offset factor, the freed area
// shows the wallpaper, and a tap there slides it back.
TEST_F(HTReachabilityTest, ApplicationSlidesDown)
{
    openNotes();
    fingerOff();
    advance(0.2);
    fingerOff();
    // The spring settles.
    advance(4.0);
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    auto workspace = HTMainWorkspace::sharedInstance();
    ASSERT_TRUE(workspace->reachabilityWindow());
    const FNRect frame = workspace->reachabilityWindow()->frame();
    EXPECT_NEAR(frame.origin.x, 0, 1e-3);
    EXPECT_NEAR(frame.origin.y, 238.5, 0.01);
    EXPECT_NEAR(frame.size.width, 375, 1e-3);
    EXPECT_NEAR(frame.size.height, 428.5, 0.01);
    EXPECT_NEAR(workspace->reachabilityEffectWindow()->frame().size.height, 238.5, 0.01);
    // The freed area shows the wallpaper, not the application's yellow page still below it.
    const auto slid = HTRenderScreenToTestImage("reachability-application", 1);
    const auto freed = slid->pixelAt(187, 100);
    const auto page = slid->pixelAt(187, 400);
    EXPECT_GT(std::fabs(freed.blue - page.blue) + std::fabs(freed.red - page.red), 0.3);
    // The scene window slides live, out of its own place: what it draws now shows slid down.
    auto sceneWindow = HTSceneManagerCoordinator::mainDisplaySceneManager()->window();
    EXPECT_EQ(sceneWindow->alpha(), 0) << "shown only where it is hosted";
    auto mark = std::make_shared<PWView>(FNRect::make(0, 0, 60, 60));
    mark->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    sceneWindow->addSubview(mark);
    const auto marked = HTRenderScreenToTestImage("reachability-application-live", 1);
    const auto atMark = marked->pixelAt(30, 238 + 30);
    EXPECT_GT(atMark.red, 0.9);
    EXPECT_LT(atMark.green, 0.1);
    EXPECT_LT(marked->pixelAt(30, 30).red - marked->pixelAt(30, 30).green, 0.5) << "nothing left at its own place";
    mark->removeFromSuperview();

    // The freed area's tap recognizer recognizes.
    workspace->handleCancelReachabilityRecognizer(nullptr);
    advance(4.0);
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_FALSE(workspace->reachabilityWindow());
    EXPECT_FALSE(manager()->reachabilityModeActive());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch"), 1);
    EXPECT_EQ(sceneWindow->alpha(), 1) << "back in its own place";
    HTRenderScreenToTestImage("reachability-back", 1);
}

// Over an application, the home button takes the application away and ends reachability, counted
// as a dismissal by home; Command-H going home the same way counts nothing.
TEST_F(HTReachabilityTest, GoingHomeOverAnApplication)
{
    struct Case {
        const char* name;
        bool byHomeButton;
        int counted;
    };
    const Case cases[] = {{"home button", true, 1}, {"Command-H", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByHome");
        openNotes();
        fingerOff();
        advance(0.2);
        fingerOff();
        advance(4.0);
        ASSERT_TRUE(manager()->reachabilityModeActive());
        if (c.byHomeButton) {
            HTClickHomeButton();
        } else {
            PWKeyboardInjector keys;
            keys.pressModifier(PWKeyModifierCommand);
            keys.typeKey("h");
            keys.releaseModifier(PWKeyModifierCommand);
        }
        runTransitions();
        advance(4.0);
        EXPECT_FALSE(manager()->reachabilityModeActive());
        EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
        EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByHome") - before, c.counted);
    }
}

// The accessibility settings another process stored before the boot: the user's switch off, or
// reachability taken away.
struct StoredSetting {
    const char* key;
    bool value;
    bool supported;
    bool enabled;
};

void PrintTo(const StoredSetting& setting, std::ostream* out)
{
    *out << setting.key << " = " << (setting.value ? "true" : "false");
}

class HTReachabilityStoredSettingTest : public HTReachabilityTest, public testing::WithParamInterface<StoredSetting> {
protected:
    void SetUp() override
    {
        auto other = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
        other->setObjectForKey(FNValue(GetParam().value), GetParam().key);
        ASSERT_TRUE(other->synchronize());
        HTReachabilityTest::SetUp();
    }
};

// Two touches trigger only when reachability is supported and switched on; switching it on is
// refused without support, and otherwise stored where the other process reads it.
TEST_P(HTReachabilityStoredSettingTest, BootFollowsTheStoredSetting)
{
    EXPECT_EQ(HTReachabilityManager::reachabilitySupported(), GetParam().supported);
    EXPECT_EQ(manager()->reachabilityEnabled(), GetParam().enabled);
    fingerOff();
    advance(0.2);
    fingerOff();
    EXPECT_EQ(manager()->reachabilityModeActive(), GetParam().supported && GetParam().enabled);
    manager()->deactivateReachabilityModeForObserver(nullptr);
    advance(1.0);
    runTransitions();

    manager()->setReachabilityEnabled(true);
    EXPECT_EQ(logged("Can't enable reachability on an unsupported device!"), !GetParam().supported);
    if (!GetParam().supported)
        return;
    HTDefaults::localDefaults()->synchronizeDefaults();
    EXPECT_TRUE(HTAccessibilityDefaults(FNUserDefaults::withDomain(kHTLocalDefaultsDomain)).allowReachability());
    fingerOff();
    advance(0.2);
    fingerOff();
    EXPECT_TRUE(manager()->reachabilityModeActive());
}

INSTANTIATE_TEST_SUITE_P(Settings, HTReachabilityStoredSettingTest,
                         testing::Values(StoredSetting{"ReachabilityEnabled", false, true, false},
                                         StoredSetting{"ReallyDisableReachability", true, false, false},
                                         StoredSetting{"ReallyDisableReachability", false, true, true}), TSParamName());

// Reachability taken away by another process while the shell runs: once the shell has read the
// change, the switch can no longer be changed.
TEST_F(HTReachabilityTest, TakenAwayWhileRunning)
{
    ASSERT_TRUE(HTReachabilityManager::reachabilitySupported());
    auto other = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    other->setObjectForKey(FNValue(true), "ReallyDisableReachability");
    ASSERT_TRUE(other->synchronize());
    HTDefaults::localDefaults()->synchronizeDefaults();
    runUntilIdle();
    EXPECT_FALSE(HTReachabilityManager::reachabilitySupported());
    manager()->setReachabilityEnabled(false);
    EXPECT_TRUE(logged("Can't disable reachability on an unsupported device!"));
    EXPECT_TRUE(manager()->reachabilityEnabled());
}

} // namespace
