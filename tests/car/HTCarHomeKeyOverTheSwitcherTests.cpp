#include "support/HTCarShellTestCase.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestCarScreen.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTUIController.h"
#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSServerSimulation.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceActivation.h"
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
    ASSERT_TRUE(HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Preferences")));
    runTransitions();
    HTDoublePressHomeButton();
    expectTheCarsHomeKeyGoesHome();
}

// The same with the classic switcher's cards coming in.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, TheCarsHomeKeyAsTheClassicSwitcherComesInGoesHome)
{
    bootUnlockedWithCarMaps();
    HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(0);
    HTPlugInCarDisplay();
    runTransitions();
    ASSERT_TRUE(HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Preferences")));
    runTransitions();
    HTDoublePressHomeButton();
    expectTheCarsHomeKeyGoesHome();
}

// Whole shell: the car plugged in, Settings in front on a phone whose panel feels force, a hard
// press at the edge slid in and lifted, and the car's home key while the switcher still springs
// into place: the spring's end finds the switcher's coming in already cut short by the way home,
// which it leaves alone, and the shell goes home on the phone.
TEST_F(HTCarHomeKeyOverTheSwitcherTest, TheCarsHomeKeyAsAHardPressedSwitcherSpringsInGoesHome)
{
    FNValue description = HTDeviceDescriptionWithDemoCarAccessory();
    FNValue answers = description["Answers"];
    answers.set("touch-force", true);
    description.set("Answers", answers);
    bootUnlockedWithCarMaps(description);
    ASSERT_TRUE(HTUIController::sharedInstance()->switcherForcePressRecognizer());
    HTPlugInCarDisplay();
    runTransitions();
    // Cards enough that the way home scrolls the deck before its dismissal begins.
    for (const char* identifier : {"com.example.newsreader", "com.varnel.Music", "com.varnel.Preferences"}) {
        ASSERT_TRUE(HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier)));
        runTransitions();
    }
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint({7, 150});
    advance(0.05);
    panel.pressTouchWithForce(finger, 0.65 * PWTouch::maximumPossibleForce());
    for (int step = 1; step <= 6; ++step) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(finger, {7 + 24.0 * step, 150});
    }
    panel.liftTouch(finger);
    advance(1.0 / 60);
    ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing()) << "the hard press brings the switcher in";
    expectTheCarsHomeKeyGoesHome();
    HTRenderScreenToTestImage("car-home-key-over-a-hard-pressed-switcher", 0.5);
}
