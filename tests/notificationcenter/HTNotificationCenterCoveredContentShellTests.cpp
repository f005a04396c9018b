#include "bulletins/HTBulletinRootViewController.h"
#include "bulletins/HTBulletinWindow.h"
#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "launchstats/LaunchStatsClient.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "support/HTTestImages.h"
#include "support/HTTestNotificationCenter.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A client of the notification window that types there (a reply field, say): it wants the window key.
class HTTypingBulletinWindowClient : public FNObject, public HTBulletinWindowClient {
public:
    bool requiresKeyWindow() const override { return true; }
};

// The unlocked demo phone; a finger pulls the centre down over whatever shows and pushes it away.
class HTNotificationCenterCoveredContentShellTest : public HTUnlockedShellTestCase {
protected:
    ~HTNotificationCenterCoveredContentShellTest() override
    {
        HTUIServicesDefaults()->removeObjectForKey(kHTUIGraphicsQualityKey);
        FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey);
    }
    static std::shared_ptr<HTNotificationCenterController> centre() { return HTNotificationCenterController::sharedInstance(); }
    static void settle() { HTSettleNotificationCenter(); }
    // The finger moves down the middle of the screen between the fractions of its height, a frame a step.
    void drag(PWTouchInjector& panel, int finger, double from, double to)
    {
        const FNSize screen = PWScreen::mainScreen()->bounds().size;
        for (double y = screen.height * from; y <= screen.height * to; y += 30) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {screen.width / 2, y});
            runUntilIdle();
        }
    }
    int touchTopEdge(PWTouchInjector& panel)
    {
        const int finger = panel.touchDownAtPoint({PWScreen::mainScreen()->bounds().size.width / 2, 2});
        runUntilIdle();
        return finger;
    }
    void letGo(PWTouchInjector& panel, int finger)
    {
        panel.liftTouch(finger);
        runUntilIdle();
        settle();
    }
    // A finger from the top edge down to two thirds of the screen, let go moving down.
    void pullOpen()
    {
        PWTouchInjector panel;
        const int finger = touchTopEdge(panel);
        drag(panel, finger, 0.05, 0.66);
        letGo(panel, finger);
        ASSERT_EQ(centre()->presentedState(), HTNotificationCenterController::Presented);
    }
    // A pan from the sheet's bottom edge pushes it away.
    void pushAway()
    {
        const FNSize screen = PWScreen::mainScreen()->bounds().size;
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({screen.width / 2, screen.height - 3});
        runUntilIdle();
        for (double y = screen.height - 30; y >= screen.height * 0.3; y -= 30) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {screen.width / 2, y});
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
        settle();
        ASSERT_FALSE(centre()->isVisible());
    }
    static std::size_t recorded(const std::string& line)
    {
        const auto record = LaunchStatsSimulation::record();
        return std::count(record.begin(), record.end(), line);
    }
};

} // namespace

// Only where the graphics are cut down and nothing may sway does the sheet cover a still picture of
// the home screen; it lies at the foot of the notification window while shown and goes with the sheet.
TEST_F(HTNotificationCenterCoveredContentShellTest, StillPictureUnderTheSheetOnlyWhereMotionCannotRun)
{
    struct Case {
        const char* name;
        int quality;
        bool reduceMotion;
        bool snapshot;
    };
    for (const Case& c : {Case{"full quality", 100, true, false}, Case{"motion runs", 10, false, false},
                          Case{"cut down and still", 10, true, true}}) {
        SCOPED_TRACE(c.name);
        HTUIServicesDefaults()->setIntegerForKey(c.quality, kHTUIGraphicsQualityKey);
        FNUserDefaults::globalDomain()->setBoolForKey(c.reduceMotion, kPWAccessibilityReduceMotionKey);
        pullOpen();
        const auto snapshot = centre()->coveredContentSnapshot();
        ASSERT_EQ(snapshot != nullptr, c.snapshot);
        if (snapshot) {
            const auto root = HTBulletinWindowController::sharedInstance()->rootViewController()->view();
            ASSERT_EQ(snapshot->superview(), root);
            EXPECT_EQ(root->subviews().front(), snapshot);
            EXPECT_TRUE(snapshot->isOpaque());
            ASSERT_TRUE(snapshot->image());
            EXPECT_EQ(snapshot->bounds().size, PWScreen::mainScreen()->bounds().size);
            // The picture shows the home screen as it was: drawn alone it is the screen without the sheet.
            EXPECT_TRUE(HTRenderViewToTestImage(snapshot, "notification-centre-covered-content-phone", 1));
            EXPECT_TRUE(HTRenderScreenToTestImage("notification-centre-over-covered-content-phone", 1));
        }
        pushAway();
        EXPECT_FALSE(centre()->coveredContentSnapshot());
        if (snapshot) {
            EXPECT_FALSE(snapshot->superview());
        }
    }
}

// Over an application at the front the live content stays under the sheet, however cut down.
TEST_F(HTNotificationCenterCoveredContentShellTest, NoStillPictureOverAnApplication)
{
    HTUIServicesDefaults()->setIntegerForKey(10, kHTUIGraphicsQualityKey);
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    launch("com.varnel.Maps");
    pullOpen();
    EXPECT_FALSE(centre()->coveredContentSnapshot());
    pushAway();
}

// A keyboard brought up while the centre shows and the notification window types comes up over the
// sheet; once the centre has gone the keyboard window lies below the notification window again, and
// later keyboards leave it there.
TEST_F(HTNotificationCenterCoveredContentShellTest, KeyboardOverTheShownCentreComesUpAboveTheSheet)
{
    pullOpen();
    auto windows = HTBulletinWindowController::sharedInstance();
    // The notification window is not key: the keyboard stays where it is.
    ASSERT_FALSE(windows->window()->isKeyWindow());
    PWKeyboardOrderInAutomatic();
    runUntilIdle();
    auto keyboardWindow = PWTextEffectsWindow::sharedTextEffectsWindowIfExists();
    ASSERT_TRUE(keyboardWindow);
    EXPECT_FALSE(keyboardWindow->isRaisedForNotificationCenter());
    PWKeyboardOrderOutAutomatic();
    advance(0.5);
    runUntilIdle();

    auto typing = std::make_shared<HTTypingBulletinWindowClient>();
    windows->addWindowClient(typing);
    runUntilIdle();
    ASSERT_TRUE(windows->window()->isKeyWindow());
    PWKeyboardOrderInAutomatic();
    runUntilIdle();
    EXPECT_TRUE(keyboardWindow->isRaisedForNotificationCenter());
    EXPECT_GT(keyboardWindow->windowLevel(), windows->window()->windowLevel());
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(keyboardWindow->isHidden());
    EXPECT_TRUE(HTRenderScreenToTestImage("notification-centre-keyboard-over-sheet-phone", 1));
    PWKeyboardOrderOutAutomatic();
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(keyboardWindow->isHidden());
    windows->removeWindowClient(typing);
    runUntilIdle();

    pushAway();
    EXPECT_FALSE(keyboardWindow->isRaisedForNotificationCenter());
    EXPECT_EQ(keyboardWindow->windowLevel(), PWTextEffectsWindowLevel);
    // The observation has ended with the centre.
    windows->addWindowClient(typing);
    runUntilIdle();
    PWKeyboardOrderInAutomatic();
    runUntilIdle();
    EXPECT_FALSE(keyboardWindow->isRaisedForNotificationCenter());
    PWKeyboardOrderOutAutomatic();
    advance(0.5);
    runUntilIdle();
    windows->removeWindowClient(typing);
}

// The full sheet's time on screen is one usage-prediction event, begun when the sheet is set up to
// cover the screen and ended when it has gone.
TEST_F(HTNotificationCenterCoveredContentShellTest, PresentationIsOneUsagePredictionEvent)
{
    ASSERT_TRUE(centre()->launchStats());
    LaunchStatsSimulation::reset();
    PWTouchInjector panel;
    const int finger = touchTopEdge(panel);
    drag(panel, finger, 0.05, 0.4);
    EXPECT_EQ(recorded("start event HTNotificationCenterPresented"), 1u);
    EXPECT_EQ(recorded("end event HTNotificationCenterPresented"), 0u);
    drag(panel, finger, 0.45, 0.7);
    letGo(panel, finger);
    EXPECT_EQ(recorded("end event HTNotificationCenterPresented"), 0u);
    pushAway();
    EXPECT_EQ(recorded("start event HTNotificationCenterPresented"), 1u);
    EXPECT_EQ(recorded("end event HTNotificationCenterPresented"), 1u);
    const auto record = LaunchStatsSimulation::record();
    EXPECT_LT(std::find(record.begin(), record.end(), "start event HTNotificationCenterPresented"),
              std::find(record.begin(), record.end(), "end event HTNotificationCenterPresented"));
}
