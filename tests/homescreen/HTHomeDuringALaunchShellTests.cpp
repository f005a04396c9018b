// The home button pressed at moments of a launch from the home screen: the way home begins at
// once, whatever the launch waits for, and the picture goes back into its icon from where it stood.
// A lock that comes before the launch has begun holds.
#include "homescreen/HTHomeScreenAtRestTestCase.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"

#include "animations/HTIconAnimator.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "keelson/KLSOrientationSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTMainWorkspace.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHProcessManager.h"
#include "testsupport/TSParamName.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60;
// How long the finger holds the button down.
constexpr double kPressHeld = 0.05;
// Every single press waits this long after its release for a second one, launch or not.
constexpr double kDoublePressWindow = 0.3;
// The promise: a launch adds no more than this to the way home of a press.
constexpr double kHomeBeginsWithin = 0.1;

struct HTHomeDuringALaunchMoment {
    const char* name;
    // How long the application's process takes to start.
    double launchDelay;
    // When the button goes down, after the finger lifted from the icon.
    double pressAfter;
    // Whether the picture has come out of the icon by then.
    bool zoomShows;
};

std::ostream& operator<<(std::ostream& out, const HTHomeDuringALaunchMoment& moment) { return out << moment.name; }

// A finger's tap on the home screen's icon of the application.
void tapHomeScreenIcon(const std::string& bundleIdentifier)
{
    auto icons = HTIconController::sharedInstance();
    auto icon = icons->model()->leafIconForIdentifier(bundleIdentifier);
    auto view = icon ? icons->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    ASSERT_TRUE(view) << bundleIdentifier;
    const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
    PWTouchInjector fingers;
    const int finger = fingers.touchDownAtPoint(view->window()->convertPointToView(inWindow, nullptr));
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(0.05);
    FNRunLoopTesting::runUntilIdleForTesting();
    fingers.liftTouch(finger);
    FNRunLoopTesting::runUntilIdleForTesting();
}

class HTHomeDuringALaunchTest : public HTHomeScreenAtRestTestCase, public testing::WithParamInterface<HTHomeDuringALaunchMoment> {
protected:
    void TearDown() override
    {
        SHProcessManager::sharedInstance()->setLaunchDelay(0);
        HTHomeScreenAtRestTestCase::TearDown();
    }
    template <typename T> std::shared_ptr<T> currentAnimation() const
    {
        auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace->currentTransaction());
        return transaction ? std::dynamic_pointer_cast<T>(transaction->animationController()) : nullptr;
    }
    // The launch's picture between its icon (0) and the full screen (1); none before it shows.
    std::optional<float> launchPose() const
    {
        auto zoom = currentAnimation<HTUIAnimationZoomUpAppFromHome>();
        return zoom && zoom->iconAnimator() ? std::optional(zoom->iconAnimator()->presentationFraction()) : std::nullopt;
    }
    std::optional<float> homePose() const
    {
        auto zoom = currentAnimation<HTUIAnimationZoomDownAppToHome>();
        return zoom && zoom->iconAnimator() ? std::optional(zoom->iconAnimator()->presentationFraction()) : std::nullopt;
    }
    bool homeBegan() const { return log_.contains("Executing workspace event ActivateHearth"); }
};

TEST_P(HTHomeDuringALaunchTest, HomeBeginsAtOnceAndTheZoomGoesBackFromWhereItStood)
{
    const auto& moment = GetParam();
    SHProcessManager::sharedInstance()->setLaunchDelay(moment.launchDelay);
    tapHomeScreenIcon(kNotes);
    for (double t = 0; t < moment.pressAfter; t += kFrame) {
        advance(kFrame);
        runUntilIdle();
    }
    ASSERT_TRUE(workspace->currentTransaction()) << "the launch ended before the press";
    ASSERT_FALSE(homeBegan());
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(0x0C, 0x40, "main");
    runUntilIdle();
    // The pose the launch had when the way home took over, frame by frame until it does.
    std::optional<float> cut = launchPose();
    double waited = 0;
    bool released = false;
    while (!homeBegan() && waited < 2) {
        advance(kFrame);
        waited += kFrame;
        if (!released && waited >= kPressHeld) {
            input.injectButtonUp(0x0C, 0x40, "main");
            released = true;
        }
        runUntilIdle();
        if (!homeBegan())
            cut = launchPose();
    }
    if (!released)
        input.injectButtonUp(0x0C, 0x40, "main");
    runUntilIdle();
    EXPECT_LE(waited, kPressHeld + kDoublePressWindow + kHomeBeginsWithin);
    EXPECT_EQ(cut.has_value(), moment.zoomShows);

    if (moment.zoomShows && cut) {
        // The way home starts from the launch's pose, not from the full screen, and goes down.
        auto start = homePose();
        ASSERT_TRUE(start);
        EXPECT_NEAR(*start, *cut, 0.1f);
        HTRenderScreenToTestImage(std::string("home-during-launch-") + moment.name, 1);
        advance(kFrame * 3);
        runUntilIdle();
        if (auto later = homePose()) {
            EXPECT_LT(*later, *start);
        }
    }
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(workspace->currentTransaction());
    EXPECT_FALSE(HTWorkspaceFrontmostApplication());
}

INSTANTIATE_TEST_SUITE_P(Moments, HTHomeDuringALaunchTest,
                         testing::Values(HTHomeDuringALaunchMoment{"WhileTheProcessStarts", 0.6, 0.2, false},
                                         HTHomeDuringALaunchMoment{"AsTheZoomBegins", 0, 0.02, true},
                                         HTHomeDuringALaunchMoment{"MidZoom", 0, 0.15, true},
                                         HTHomeDuringALaunchMoment{"LateInTheZoom", 0, 0.3, true},
                                         HTHomeDuringALaunchMoment{"AsItCrossfades", 0, 0.5, true}),
                         TSParamName());

// A device with no passcode that locks when told, booted to its lock screen; its volume keys
// run the fake restore.
class HTLockBeforeALaunchTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        allowAutoLock();
        setDeviceAnswer("InternalBuild", true);
        HTDefaults::localDefaults()->prototypingDefaults()->setAllowPrototypeSettings(true);
        bootLocked();
        HTPrototypeController::sharedInstance()->rootSettings()->setTestRecipeClassName("HTFakeMelodeonRestoreTestRecipe");
    }
    static constexpr int kVolumeUp = 0xE9;
    static constexpr int kVolumeDown = 0xEA;
    static void pressVolumeKey(int usage)
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(0x0C, usage, "main");
        FNRunLoopTesting::runUntilIdleForTesting();
        input.injectButtonUp(0x0C, usage, "main");
        FNRunLoopTesting::runUntilIdleForTesting();
    }
};

// An icon tapped as the unlock still settles: its launch waits in the workspace's queue, and a
// lock that comes before it runs (a restore's, at once) stays up; the launch gives way.
TEST_F(HTLockBeforeALaunchTest, ALaunchThatWaitedForTheLockLeavesItUp)
{
    auto manager = HTLockScreenManager::sharedInstance();
    // A restore begun and cancelled ends every application, so the next one locks at once.
    pressVolumeKey(kVolumeUp);
    runTransitions();
    pressVolumeKey(kVolumeDown);
    runTransitions();
    HTClickHomeButton();
    advance(1);
    runTransitions();
    const FNRect screen = PWScreen::mainScreen()->bounds();
    PWTouchInjector fingers;
    HTDragFingerSideways(fingers, {screen.width() / 4, screen.height() / 2}, screen.width() / 2);
    for (int frame = 0; frame < 120 && manager->isUILocked(); ++frame) {
        advance(kFrame);
        runUntilIdle();
    }
    ASSERT_FALSE(manager->isUILocked());
    // The finger lands as soon as the icon is back on the home screen, the unlock not yet done.
    auto icons = HTIconController::sharedInstance();
    auto notes = icons->homescreenIconViewMap()->mappedIconViewForIcon(icons->model()->leafIconForIdentifier(kNotes));
    ASSERT_TRUE(notes);
    for (int frame = 0; frame < 120 && !notes->window(); ++frame) {
        advance(kFrame);
        runUntilIdle();
    }
    ASSERT_TRUE(notes->window());
    ASSERT_TRUE(HTMainWorkspace::sharedInstance()->currentTransaction()) << "the unlock settled before the tap";
    tapHomeScreenIcon(kNotes);
    // A restore begins, which locks the interface in the dark.
    pressVolumeKey(kVolumeUp);
    runTransitions();
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), manager->lockScreenViewController());
    EXPECT_FALSE(HTWorkspaceFrontmostApplication());
    EXPECT_TRUE(log_.contains("Not launching from the home screen: the interface locked before the launch ran"));
}

} // namespace
