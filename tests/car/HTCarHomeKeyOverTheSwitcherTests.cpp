#include "support/HTCarShellTestCase.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestCarScreen.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTUIController.h"
#include "foundation/FNRunLoopTesting.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemServiceClient.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCarKeysConsumerPage = 0x0C;
constexpr int kCarHomeKey = 0x223;

class HTCarHomeKeyOverTheSwitcherTest : public HTCarShellTestCase {
protected:
    static void pressCarHomeKey()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(kCarKeysConsumerPage, kCarHomeKey, "car");
        FNRunLoopTesting::advanceTimeForTesting(0.1);
        input.injectButtonUp(kCarKeysConsumerPage, kCarHomeKey, "car");
    }
    // Settings brought to the front, the phone's home button pressed twice, and the car's home key
    // as the switcher comes in.
    void pressHomeTwiceOverSettingsThenTheCarsHomeKey()
    {
        ASSERT_TRUE(HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Preferences")));
        runTransitions();
        HTDoublePressHomeButton();
        expectTheCarsHomeKeyGoesHome();
    }
    // The car's home key pressed with the switcher on its way in: the shell goes home on the phone
    // and nothing throws; the switcher then comes and goes again.
    void expectTheCarsHomeKeyGoesHome()
    {
        pressCarHomeKey();
        EXPECT_NO_THROW(runTransitions());
        advance(2);
        EXPECT_NO_THROW(runTransitions());
        EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
        EXPECT_FALSE(HTUIController::sharedInstance()->isAppSwitcherShowing());
        for (const auto& reason : PWView::_motionEffectSuspensionReasons())
            EXPECT_EQ(reason.find("Switcher"), std::string::npos) << "the switcher's suspension goes with it: " << reason;
        HTDoublePressHomeButton();
        runTransitions();
        EXPECT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
        HTClickHomeButton();
        advance(1);
        runTransitions();
        EXPECT_FALSE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    }
    void hardPressTheEdgeAfterOpening(double slide, const std::vector<const char*>& opened);
};

} // namespace

// Whole shell: the car plugged in, Settings in front on the phone, the phone's home button pressed
// twice and the car's home key at once, the switcher still coming in: the shell goes home on the
// phone, the switcher's coming in cut short, and nothing is left half shown.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, TheCarsHomeKeyAsTheSwitcherComesInGoesHome)
{
    bootUnlockedWithCarMaps();
    HTPlugInCarDisplay();
    runTransitions();
    pressHomeTwiceOverSettingsThenTheCarsHomeKey();
}

// The same with the classic switcher's cards coming in.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, TheCarsHomeKeyAsTheClassicSwitcherComesInGoesHome)
{
    bootUnlockedWithCarMaps();
    HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(0);
    HTPlugInCarDisplay();
    runTransitions();
    pressHomeTwiceOverSettingsThenTheCarsHomeKey();
}

// Whole shell: the car plugged in, the applications opened one after the other on a phone whose
// panel feels force, and a hard press at the edge, slid in by `slide` points in six frames and lifted.
void HTCarHomeKeyOverTheSwitcherTest::hardPressTheEdgeAfterOpening(double slide, const std::vector<const char*>& opened)
{
    FNValue description = HTDeviceDescriptionWithDemoCarAccessory();
    FNValue answers = description["Answers"];
    answers.set("touch-force", true);
    description.set("Answers", answers);
    bootUnlockedWithCarMaps(description);
    ASSERT_TRUE(HTUIController::sharedInstance()->switcherForcePressRecognizer());
    HTPlugInCarDisplay();
    runTransitions();
    for (const char* identifier : opened) {
        ASSERT_TRUE(HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier)));
        runTransitions();
    }
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({7, 150});
    advance(0.05);
    panel.pressTouchWithForce(finger, 0.65 * PWTouch::maximumPossibleForce());
    for (int step = 1; step <= 6; ++step) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {7 + slide * step / 6, 150});
    }
    panel.liftTouch(finger);
    advance(1.0 / 60);
}

// The car's key while the switcher still springs into place after a hard press slid in: the
// spring's end finds the switcher's coming in already cut short by the way home, which it leaves
// alone, and the shell goes home on the phone.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, TheCarsHomeKeyAsAHardPressedSwitcherSpringsInGoesHome)
{
    // Cards enough that the way home scrolls the deck before its dismissal begins.
    hardPressTheEdgeAfterOpening(144, {"com.example.newsreader", "com.varnel.Music", "com.varnel.Preferences"});
    ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing()) << "the hard press brings the switcher in";
    expectTheCarsHomeKeyGoesHome();
    HTRenderScreenToTestImage("car-home-key-over-a-hard-pressed-switcher", 0.5);
}

// The car's key while the switcher springs away again after a hard press let go where it was
// pressed: the gesture's way back to Settings, cut short by the way home, is the switcher's
// transition no longer, and the spring's end leaves the way home alone.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, TheCarsHomeKeyAsAHardPressLetGoSpringsBackGoesHome)
{
    // The home screen's card beside Settings', so the way home begins its dismissal at once.
    hardPressTheEdgeAfterOpening(0, {"com.varnel.Preferences"});
    ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing()) << "the switcher is still springing away";
    expectTheCarsHomeKeyGoesHome();
}

// Whole shell: the car plugged in, the phone on its side over the upright home screen, Waymark's
// icon tapped, and while Waymark comes in the device reports its side again (the turn waits behind
// the launch), the home button goes down twice, Waymark asking for Messages between the presses,
// and the car's home key comes as the switcher does. The turn, asked for once the launch ended,
// runs after the car's key cut the switcher's coming in short, the switcher staying over Waymark:
// it turns the scenes without zooming Waymark up from its icon, so once Messages has come and the
// shell has gone home no home-screen style of Waymark's is left.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, ATurnWaitingBehindTheSwitcherLeavesNoHomeScreenStyle)
{
    constexpr const char* kWaymark = "com.varnel.Waymark";
    bootUnlockedWithCarMaps();
    HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(0);
    HTPlugInCarDisplay();
    runTransitions();
    // The home button puts the car's relock prompt away.
    HTClickHomeButton();
    for (int frame = 0; frame < 60; ++frame)
        advance(1.0 / 60);
    runTransitions();
    ASSERT_FALSE(HTWorkspaceActiveAlert());
    auto& orientation = *KLSServerSimulation::sharedInstance()->orientation();
    orientation.injectDeviceOrientationChange(3);
    runTransitions();

    auto icons = HTIconController::sharedInstance();
    auto icon = icons->model()->leafIconForIdentifier(kWaymark);
    auto view = icon ? icons->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    ASSERT_TRUE(view);
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint(view->convertPointToView(view->iconImageCenter(), nullptr));
    runUntilIdle();
    advance(0.05);
    panel.liftTouch(finger);
    runUntilIdle();
    advance(0.05);
    auto workspace = HTMainWorkspace::sharedInstance();
    const auto launch = workspace->currentTransaction();
    ASSERT_TRUE(launch) << "the launch is still under way";
    orientation.injectDeviceOrientationChange(3);
    runUntilIdle();
    HTClickHomeButton();
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kWaymark);
    ASSERT_FALSE(processes.empty());
    SHSystemServiceClient(processes.back()).openApplication("com.varnel.Messages", FNValue::dictionary(), [](int) {});
    advance(0.03);
    HTClickHomeButton();
    // The launch ends and the switcher begins to come in; the car's key cuts it short.
    for (int frame = 0; frame < 120 && workspace->currentTransaction() == launch; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    advance(1.0 / 60);
    pressCarHomeKey();
    runTransitions();
    advance(2);
    runTransitions();

    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    auto coordinator = HTWallpaperController::sharedInstance()->coordinator();
    EXPECT_FALSE(coordinator->hasHomescreenStyleForBundleIDPriority(kWaymark, 1)) << coordinator->description();
    EXPECT_FALSE(coordinator->hasHomescreenStyleForBundleIDPriority(kWaymark, 2)) << coordinator->description();
    HTRenderScreenToTestImage("car-home-key-with-a-turn-waiting", 0.5);
}
