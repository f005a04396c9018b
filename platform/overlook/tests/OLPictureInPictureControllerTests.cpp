/*
 * Runs one scripted picture in picture start for each row of a table and checks what comes of it.
 * The delegate and the completion handler write to the same list of strings, so comparing that
 * list with the row checks both what was reported and in which order. Virtual time is moved by
 * hand, first to just short of the delay and then past it. Each turn ends by stopping the
 * controller and withdrawing the process from the simulation, which the rows share.
 */
#include "overlook/OLPictureInPictureController.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "overlook/OLPictureInPictureApplication.h"
#include "overlook/OLPictureInPictureSimulation.h"
#include "overlook/OLPictureInPictureViewController.h"

#include <gtest/gtest.h>

namespace {

struct Delegate : OLPictureInPictureControllerDelegate {
    std::vector<std::string> events;
    void pictureInPictureControllerDidCreatePictureInPictureViewController(
        OLPictureInPictureController&, const std::shared_ptr<OLPictureInPictureViewController>& vc) override
    {
        events.push_back("create " + vc->application()->bundleIdentifier());
    }
    void pictureInPictureControllerWillDestroyPictureInPictureViewController(
        OLPictureInPictureController&, const std::shared_ptr<OLPictureInPictureViewController>& vc) override
    {
        events.push_back("destroy " + vc->application()->bundleIdentifier());
    }
};

struct StartCase {
    const char* name;
    OLPictureInPictureSimulation::StartAnswer answer;
    double delay;
    // What was heard by the delay's end (and never before it).
    std::vector<std::string> heard;
};

} // namespace

// A start is answered as the simulation says, no sooner than its delay: success makes the view
// controller first; a refusal carries an error; never is silence. Only playing processes may start.
TEST(OLPictureInPictureController, StartsAreAnsweredAsScripted)
{
    using Answer = OLPictureInPictureSimulation::StartAnswer;
    const StartCase cases[] = {
        {"at once", Answer::Success, 0, {"create com.example.video", "success"}},
        {"late", Answer::Success, 3, {"create com.example.video", "success"}},
        {"refused", Answer::Refusal, 1, {"failure OLPictureInPictureErrorDomain"}},
        {"never", Answer::Never, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FNVirtualClockScope clock;
        auto shared = OLPictureInPictureSimulation::sharedInstance();
        shared->setProcessPlaysVideo(42, "com.example.video", {16, 9});
        shared->setStartAnswer(c.answer, c.delay);
        auto controller = OLPictureInPictureController::make();
        auto delegate = std::make_shared<Delegate>();
        controller->setDelegate(delegate);
        auto apps = controller->pictureInPictureApplications();
        // Asserted rather than expected, because the lines below index apps[0] and an empty list
        // has to end the test here.
        ASSERT_EQ(apps.size(), 1u);
        EXPECT_TRUE(controller->shouldStartPictureInPictureForApplicationEnteringBackground(apps[0]));
        EXPECT_FALSE(controller->shouldStartPictureInPictureForApplicationEnteringBackground(nullptr));
        controller->startPictureInPictureForApplicationEnteringBackgroundAnimatedCompletionHandler(
            apps[0], true, [&](bool success, std::optional<FNError> error) {
                delegate->events.push_back(success ? "success" : "failure " + (error ? error->domain : std::string()));
            });
        // With a delay of 3 the clock stops at 2.99, where nothing may have been heard yet; the
        // further second below takes it to 3.99, past the delay. Rows with no delay skip this
        // step, as they have no time before the answer to look at.
        if (c.delay > 0) {
            FNRunLoopTesting::advanceTimeForTesting(c.delay - 0.01);
            EXPECT_TRUE(delegate->events.empty());
        }
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(delegate->events, c.heard);
        // Two entries are heard only when the start succeeds, the creation and then the success,
        // so a size of 2 stands for an active controller. The refused row has 1 entry and the
        // silent row 0.
        EXPECT_EQ(controller->isPictureInPictureActive(), c.heard.size() == 2);
        // The second start of a floating application is not wanted.
        EXPECT_EQ(controller->shouldStartPictureInPictureForApplicationEnteringBackground(apps[0]), c.heard.size() != 2);
        EXPECT_EQ(shared->callsNamed("start").at(0).arguments, (std::vector<FNValue>{42, true}));
        controller->stopPictureInPicture();
        FNRunLoopTesting::runUntilIdleForTesting();
        // Only a successful row has a view controller to destroy. The others are stopped as well,
        // and must simply remain inactive.
        if (c.heard.size() == 2) {
            EXPECT_EQ(delegate->events.back(), "destroy com.example.video");
        }
        EXPECT_FALSE(controller->isPictureInPictureActive());
        shared->stopPlayingVideo(42);
    }
}
