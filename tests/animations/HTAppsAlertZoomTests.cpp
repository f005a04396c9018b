#include "animations/HTAlertTransitionTestCase.h"

#include "animations/HTUIAnimationZoomDownAppsToAlert.h"
#include "animations/HTUIAnimationZoomUpAppsFromAlert.h"
#include "assistant/HTAssistantController.h"
#include "controlcenter/HTControlCenterController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The phone with an application open (or on the home screen), and a plug-in alert the
// applications zoom away behind or back from.
class HTAppsAlertZoomTest : public HTAlertTransitionTestCase {
protected:
    // Notes in front afterwards when the alert goes, nothing in front when it comes.
    std::shared_ptr<HTWorkspaceTransitionRequest> zoomRequest(const std::shared_ptr<HTAlert>& in, const std::shared_ptr<HTAlert>& out)
    {
        auto request = alertRequest(in, out);
        auto front = out ? HTWorkspaceApplication::entityForApplication(app(kNotes)) : nullptr;
        request->modifyApplicationContext(
            [&front](HTWorkspaceApplicationTransitionContext& context) { context.setEntityForLayoutRole(front, HTLayoutRolePrimary); });
        return request;
    }
    static std::shared_ptr<HTTransitionTestAlert> pluginAlert()
    {
        auto alert = makeAlert();
        alert->plugin = true;
        return alert;
    }
};

} // namespace

// Up: nothing moves for 0.75 s, then the applications reach full size and opacity 0.3 s later.
// Down: half size and transparent in 0.4 s. The real status bar hides behind a fake one only when
// applications leave; both succeed.
TEST_F(HTAppsAlertZoomTest, ZoomsByTheClock)
{
    struct Sample {
        double at;
        double scale;
        double alpha;
    };
    struct Row {
        const char* name;
        bool withApps;
        std::function<std::shared_ptr<HTUIAnimationAppsAlertZoom>()> make;
        double committed;
        std::vector<Sample> samples;
    };
    auto alert = pluginAlert();
    const Row rows[] = {
        {"up to home", false,
         [&] { return std::make_shared<HTUIAnimationZoomUpAppsFromAlert>(zoomRequest(nullptr, alert)); },
         static_cast<double>(0.3f), {{0.7, 0.5, 0}, {0.9, 0.75, 0.5}}},
        {"up into an application", true,
         [&] { return std::make_shared<HTUIAnimationZoomUpAppsFromAlert>(zoomRequest(nullptr, alert)); },
         static_cast<double>(0.3f), {{0.7, 0.5, 0}, {0.9, 0.75, 0.5}}},
        {"down", true,
         [&] { return std::make_shared<HTUIAnimationZoomDownAppsToAlert>(zoomRequest(alert, nullptr)); },
         0.4, {{0.2, 0.75, 0.5}, {0.35, 0.55, 0.1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.withApps)
            launch(kNotes);
        auto controller = run(row.make());
        EXPECT_EQ(lastRecord().committedDuration, row.committed);
        const bool appsLeave = !controller->deactivatingApps().empty();
        EXPECT_EQ(statusBarHiddenFor(controller->className()), appsLeave);
        EXPECT_EQ(fakeBar() != nullptr && fakeBar()->superview() != nullptr, appsLeave);
        auto view = controller->appContextHostView();
        double now = 0;
        for (const auto& sample : row.samples) {
            step(sample.at - now);
            now = sample.at;
            EXPECT_FALSE(controller->isComplete()) << sample.at;
            if (!view)
                continue;
            EXPECT_NEAR(view->presentationTransform().a, sample.scale, 0.15) << sample.at;
            EXPECT_NEAR(view->presentationAlpha(), sample.alpha, 0.2) << sample.at;
        }
        step(0.25);
        EXPECT_TRUE(controller->isComplete());
        EXPECT_FALSE(controller->isFailed());
        EXPECT_FALSE(statusBarHiddenFor(controller->className()));
        EXPECT_FALSE(view && view->superview());
    }
}

// The zoom down puts the centres away at its end, even when they were up.
TEST_F(HTAppsAlertZoomTest, ZoomDownPutsTheControlCentreAway)
{
    launch(kNotes);
    auto controls = HTControlCenterController::sharedInstance();
    controls->presentAnimated(false);
    runUntilIdle();
    ASSERT_TRUE(controls->isVisible());
    auto controller = run(std::make_shared<HTUIAnimationZoomDownAppsToAlert>(zoomRequest(pluginAlert(), nullptr)));
    step(0.2);
    HTRenderScreenToTestImage("apps-to-alert-zoom-halfway", 0.5);
    step(0.3);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_FALSE(controls->isVisible());
}

// The zoom down puts the notification centre away at its end too.
TEST_F(HTAppsAlertZoomTest, ZoomDownPutsTheNotificationCentreAway)
{
    launch(kNotes);
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    runUntilIdle();
    ASSERT_TRUE(centre->isVisible());
    auto controller = run(std::make_shared<HTUIAnimationZoomDownAppsToAlert>(zoomRequest(pluginAlert(), nullptr)));
    step(0.5);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_FALSE(controller->isFailed());
    // Put away at the zoom's end, the sheet then settles out of sight.
    advance(1);
    runTransitions();
    EXPECT_FALSE(centre->isVisible());
}

// And the voice assistant, raised over the application by holding the home button.
TEST_F(HTAppsAlertZoomTest, ZoomDownPutsTheAssistantAway)
{
    launch(kNotes);
    HTHoldHomeButtonForAssistant();
    runTransitions();
    ASSERT_TRUE(HTAssistantController::isAssistantVisible());
    auto controller = run(std::make_shared<HTUIAnimationZoomDownAppsToAlert>(zoomRequest(pluginAlert(), nullptr)));
    step(0.5);
    EXPECT_TRUE(controller->isComplete());
    runUntilIdle();
    EXPECT_FALSE(HTAssistantController::isAssistantVisible());
}

namespace {

// The tablet with an application open, and a plug-in alert the application zooms away behind.
class HTAppsAlertZoomTabletTest : public HTAlertTransitionTestCase {
protected:
    HTAppsAlertZoomTabletTest() : HTAlertTransitionTestCase("demo-tablet") {}
};

} // namespace

// On the tablet the zoom down takes 0.5 s: still running at 0.45 s, ended by 0.55 s.
TEST_F(HTAppsAlertZoomTabletTest, ZoomDownTakesHalfASecond)
{
    launch(kNotes);
    auto alert = makeAlert();
    alert->plugin = true;
    auto controller = run(std::make_shared<HTUIAnimationZoomDownAppsToAlert>(alertRequest(alert, nullptr)));
    EXPECT_EQ(lastRecord().committedDuration, 0.5);
    step(0.45);
    EXPECT_FALSE(controller->isComplete());
    step(0.1);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_FALSE(controller->isFailed());
}
