#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTSwitcherForcePressSystemGestureRecognizer.h"
#include "gestures/HTSystemGestureManager.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWTouchInjector.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

namespace {

using State = PWGestureRecognizerState;

// The unlocked demo tablet on a panel that feels force, with notes in front.
class HTSwitcherForcePressTest : public HTUnlockedShellTestCase {
protected:
    HTSwitcherForcePressTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        DQSetAnswerForTesting("touch-force", FNValue(true));
        HTUnlockedShellTestCase::SetUp();
        launch(kNotes);
    }
    static std::shared_ptr<HTAppSwitcherSettings> settings()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
    }
    // One finger pressed hard at the point and lifted; the recognizer's state while it pressed.
    static State pressAt(FNPoint point)
    {
        auto recognizer = HTUIController::sharedInstance()->switcherForcePressRecognizer();
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint(point);
        panel.pressTouchWithForce(finger, PWTouch::maximumPossibleForce());
        const State pressed = recognizer->state();
        panel.liftTouch(finger);
        return pressed;
    }
};

// A firm press at the left-hand edge brings up the switcher in portrait; turned to landscape the
// press is refused; outside the edge region (a third of the width) it never begins.
TEST_F(HTSwitcherForcePressTest, ForcePressBringsUpTheSwitcherInPortraitOnly)
{
    auto ui = HTUIController::sharedInstance();
    auto recognizer = ui->switcherForcePressRecognizer();
    ASSERT_TRUE(recognizer);
    EXPECT_TRUE(HTSystemGestureManager::mainDisplayManager()->isTypeEnabled(13));
    EXPECT_EQ(recognizer->edges(), PWRectEdgeLeft);
    EXPECT_NEAR(recognizer->_edgeRegionSize(), 1024 * 0.33, 0.01) << "a third of the 1024-point width";
    EXPECT_EQ(ui->viewForSystemGestureRecognizer(recognizer), ui->window());

    EXPECT_EQ(pressAt({400, 500}), State::Failed) << "outside the region";
    EXPECT_FALSE(ui->isAppSwitcherShowing());

    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runTransitions();
    ASSERT_EQ(Hearth::sharedApplicationIfExists()->activeInterfaceOrientation(), 3);
    EXPECT_EQ(pressAt({20, 500}), State::Failed) << "refused in landscape";
    runTransitions();
    EXPECT_FALSE(ui->isAppSwitcherShowing());
    HTRenderScreenToTestImage("switcher-force-press-1-landscape-refused", 0.25);

    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(1);
    runTransitions();
    ASSERT_EQ(Hearth::sharedApplicationIfExists()->activeInterfaceOrientation(), 1);
    EXPECT_EQ(pressAt({20, 500}), State::Began);
    runTransitions();
    EXPECT_TRUE(ui->isAppSwitcherShowing());
    HTRenderScreenToTestImage("switcher-force-press-2-portrait-switcher", 0.25);
}

// The recognizer follows the settings and the accessibility switch: a new region share resizes
// its region; force touch switched off, or the gesture turned off, takes it away.
TEST_F(HTSwitcherForcePressTest, FollowsSettingsAndAccessibility)
{
    auto ui = HTUIController::sharedInstance();
    ASSERT_TRUE(ui->switcherForcePressRecognizer());
    settings()->setValueForKey(FNValue(0.25), "knollGestureRegionMax");
    EXPECT_NEAR(ui->switcherForcePressRecognizer()->_edgeRegionSize(), 256, 0.01);

    auto global = FNUserDefaults::globalDomain();
    global->setObjectForKey(FNValue(false), kPWAccessibilityForceTouchEnabledKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityForceTouchStatusDidChangeNotification, nullptr);
    EXPECT_FALSE(ui->switcherForcePressRecognizer());
    EXPECT_FALSE(HTSystemGestureManager::mainDisplayManager()->isTypeEnabled(13));
    global->setObjectForKey(FNValue(true), kPWAccessibilityForceTouchEnabledKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityForceTouchStatusDidChangeNotification, nullptr);
    EXPECT_TRUE(ui->switcherForcePressRecognizer());

    settings()->setValueForKey(FNValue(false), "useKnollGesture");
    EXPECT_FALSE(ui->switcherForcePressRecognizer());
    settings()->setValueForKey(FNValue(true), "useKnollGesture");
    EXPECT_TRUE(ui->switcherForcePressRecognizer());
}

} // namespace
