#include "workspace/HTSwitchAppSwipeTestCase.h"

#include "animations/HTTransitionHolds.h"
#include "animations/HTUIAnimationDosidoTransitionController.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTIconController.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTTestImages.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

enum class Kind { LaunchZoom, ZoomDown, Swap, Swipe };
enum class End { Finish, Cancel, Interrupt, ForcedHome, ApplicationExits, Relayout };

const char* transitionKindName(Kind kind)
{
    switch (kind) {
    case Kind::LaunchZoom:
        return "launch zoom";
    case Kind::ZoomDown:
        return "zoom down";
    case Kind::Swap:
        return "swap";
    case Kind::Swipe:
        return "swipe";
    }
    return "";
}

const char* transitionEndName(End end)
{
    switch (end) {
    case End::Finish:
        return "finish";
    case End::Cancel:
        return "cancel";
    case End::Interrupt:
        return "interrupt";
    case End::ForcedHome:
        return "forced home";
    case End::ApplicationExits:
        return "application exits";
    case End::Relayout:
        return "relayout";
    }
    return "";
}

// The unlocked demo phone with the puzzler, maps and notes applications launched (notes in
// front). Each kind of transition is started as a user starts it, caught part-way and ended in
// each way a transition can end; afterwards nothing it held may still be held, the workspace has
// no transaction and the screen shows the home screen or the application in front, at rest.
class HTTransitionEndingsTest : public HTSwitchAppSwipeTestCase {
protected:
    void SetUp() override
    {
        HTSwitchAppSwipeTestCase::SetUp();
        HTWorkspaceForceActivateHearth();
        runTransitions();
        homeAtRest_ = HTRenderScreenToTestImage("transition-endings-home-at-rest", 0.25);
    }

    // Starts the kind of transition and answers its controller, begun and part-way.
    std::shared_ptr<HTUIAnimationController> start(Kind kind)
    {
        switch (kind) {
        case Kind::LaunchZoom:
            requestApplication(kNotes);
            return findInCurrentTransaction<HTUIAnimationZoomUpAppFromHome>();
        case Kind::ZoomDown:
            launch(kNotes);
            HTUIController::sharedInstance()->clickedMenuButton();
            runUntilIdle();
            return findInCurrentTransaction<HTUIAnimationZoomDownAppToHome>();
        case Kind::Swap:
            launch(kMaps);
            requestApplication(kNotes);
            return findInCurrentTransaction<HTUIAnimationDosidoTransitionController>();
        case Kind::Swipe: {
            launch(kNotes);
            auto swipe = beginSwipe(kNotes, kPuzzler, kMaps);
            move(0.3);
            return swipe ? swipe->animationController() : nullptr;
        }
        }
        return nullptr;
    }
    void end(Kind kind, End how, const std::shared_ptr<HTUIAnimationController>& controller)
    {
        switch (how) {
        case End::Finish:
            if (kind == Kind::Swipe)
                lift(1);
            break;
        case End::Cancel:
            if (kind == Kind::Swipe) {
                recognizer->setState(PWGestureRecognizerState::Cancelled);
                settle();
            } else {
                controller->failWithReason("Cancelled");
            }
            break;
        case End::Interrupt:
            controller->interruptWithReason("Interrupted");
            break;
        case End::ForcedHome:
            HTWorkspaceForceActivateHearth();
            break;
        case End::ApplicationExits:
            process(kNotes)->killForReasonAndReportWithDescriptionCompletion(1, false, "Ended by the test");
            break;
        case End::Relayout:
            HTIconController::sharedInstance()->relayout();
            break;
        }
        // A swipe goes on under the finger whatever else happens; then the finger lets go.
        if (kind == Kind::Swipe && current && current->isTrackingGesture())
            lift(1);
        runTransitions();
        advance(5);
        runTransitions();
    }

    // The mean difference of the two pictures' channels, 0 to 1.
    static double difference(const std::shared_ptr<GXImage>& a, const std::shared_ptr<GXImage>& b)
    {
        if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight())
            return 1;
        double sum = 0;
        for (int y = 0; y < a->pixelHeight(); ++y)
            for (int x = 0; x < a->pixelWidth(); ++x) {
                const GXColor p = a->pixelAt(x, y), q = b->pixelAt(x, y);
                sum += std::fabs(p.red - q.red) + std::fabs(p.green - q.green) + std::fabs(p.blue - q.blue);
            }
        return sum / (3.0 * a->pixelWidth() * a->pixelHeight());
    }
    // The screen shows what the workspace says is in front: the home screen as it was at rest, or
    // the application's scene live in the foreground over the layout.
    void expectShowsWhatIsInFront(const std::string& picture)
    {
        auto shown = HTRenderScreenToTestImage(picture, 0.25);
        if (HTWorkspaceIsShowingHomeScreen()) {
            EXPECT_FALSE(HTUIController::sharedInstance()->window()->isHidden());
            EXPECT_LT(difference(shown, homeAtRest_), 0.02) << "the home screen is not at rest";
            EXPECT_TRUE(foreground().empty());
            return;
        }
        auto application = HTWorkspacePrimaryApplication();
        ASSERT_TRUE(application);
        EXPECT_EQ(foreground(), std::set<std::string>{application->bundleIdentifier()});
        auto layout = HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(SHDisplayManager::mainDisplay());
        ASSERT_TRUE(layout);
        EXPECT_FALSE(layout->view()->isHidden());
        auto element = layout->_layoutElementControllerForLayoutRole(HTLayoutRolePrimary);
        ASSERT_TRUE(element);
        EXPECT_FALSE(element->view()->isHidden());
        EXPECT_GT(difference(shown, homeAtRest_), 0.05) << "the application does not show";
    }

    std::shared_ptr<GXImage> homeAtRest_;
};

} // namespace

// Every kind of transition ended every way: every hold given back, no transaction left, the screen
// showing what is in front.
TEST_F(HTTransitionEndingsTest, EveryEndGivesEveryHoldBack)
{
    for (Kind kind : {Kind::LaunchZoom, Kind::ZoomDown, Kind::Swap, Kind::Swipe})
        for (End how : {End::Finish, End::Cancel, End::Interrupt, End::ForcedHome, End::ApplicationExits, End::Relayout}) {
            const std::string row = std::string(transitionKindName(kind)) + ", " + transitionEndName(how);
            SCOPED_TRACE(row);
            auto controller = start(kind);
            ASSERT_TRUE(controller);
            ASSERT_LT(controller->_animationState(), HTUIAnimationStateFinished);
            advance(0.1);
            runUntilIdle();
            EXPECT_NO_THROW(end(kind, how, controller));
            EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
            EXPECT_EQ(HTTransitionHoldsStillTaken(), std::vector<std::string>{});
            EXPECT_FALSE(workspace->currentTransaction());
            if (how == End::ForcedHome) {
                EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
            }
            std::string picture = "transition-endings-" + row;
            std::replace(picture.begin(), picture.end(), ' ', '-');
            picture.erase(std::remove(picture.begin(), picture.end(), ','), picture.end());
            expectShowsWhatIsInFront(picture);
            // The next row starts at the home screen with every application running.
            HTWorkspaceForceActivateHearth();
            runTransitions();
            for (const char* bundleIdentifier : {kPuzzler, kMaps, kNotes})
                if (!app(bundleIdentifier)->isRunning()) {
                    launch(bundleIdentifier);
                    HTWorkspaceForceActivateHearth();
                    runTransitions();
                }
        }
}
