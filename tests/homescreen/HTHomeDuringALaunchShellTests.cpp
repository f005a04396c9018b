// The home button pressed at moments of a launch from the home screen: the way home begins at
// once, whatever the launch waits for, and the picture goes back into its icon from where it stood.
#include "homescreen/HTHomeScreenAtRestTestCase.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "animations/HTIconAnimator.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "stagehand/SHProcessManager.h"
#include "testsupport/TSParamName.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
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

class HTHomeDuringALaunchTest : public HTHomeScreenAtRestTestCase, public testing::WithParamInterface<HTHomeDuringALaunchMoment> {
protected:
    void TearDown() override
    {
        SHProcessManager::sharedInstance()->setLaunchDelay(0);
        HTHomeScreenAtRestTestCase::TearDown();
    }
    void tapIcon(const std::string& bundleIdentifier)
    {
        auto icon = icons->model()->leafIconForIdentifier(bundleIdentifier);
        auto view = icon ? icons->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
        ASSERT_TRUE(view) << bundleIdentifier;
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint(view->window()->convertPointToView(inWindow, nullptr));
        runUntilIdle();
        advance(0.05);
        runUntilIdle();
        fingers.liftTouch(finger);
        runUntilIdle();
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
    tapIcon(kNotes);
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

} // namespace
