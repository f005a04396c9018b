#include "animations/HTAlertTransitionTestCase.h"

#include "animations/HTUIAnimationFadeAlertToHostedApp.h"
#include "applications/HTStateSettings.h"
#include "core/HTSecureWindow.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

namespace {

constexpr const char* kHostedRequester = "HTUIAnimationFadeAlertToHostedApp";

// The notes application running behind an alert whose wallpaper tunnel is on (as the lock
// screen's is), the wallpaper on its lock variant.
class HTAlertToHostedAppTest : public HTAlertTransitionTestCase {
protected:
    void SetUp() override
    {
        HTAlertTransitionTestCase::SetUp();
        launch(kNotes);
        alert = makeAlert();
        alert->setWallpaperTunnelActive(true);
        HTWallpaperController::sharedInstance()->setVariant(0);
    }
    std::shared_ptr<HTUIAnimationFadeAlertToHostedApp> start()
    {
        auto request = alertRequest(nullptr, alert);
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
        });
        return run(std::make_shared<HTUIAnimationFadeAlertToHostedApp>(request));
    }
    static void makeTranslucent()
    {
        auto settings = std::make_shared<HTStateSettings>();
        settings->setObjectForStateSetting(FNValue(0), HTStateSettingWallpaperStyle);
        app(kNotes)->_setStateSettings(settings);
        ASSERT_TRUE(app(kNotes)->isTranslucent());
    }
    static std::shared_ptr<SHSceneContextHostManager> hostManager() { return app(kNotes)->mainScene()->contextHostManager(); }

    std::shared_ptr<HTTransitionTestAlert> alert;
};

} // namespace

// An opaque application fades in over 0.35 s after 0.15 s, in a secure window just above the
// lock screen, on the curve (0.25, 0.1)-(0.25, 1.0); the end turns the wallpaper to the home
// variant and the clean-up gives back everything it took.
TEST_F(HTAlertToHostedAppTest, OpaqueApplicationFadesIn)
{
    auto controller = start();
    auto window = std::dynamic_pointer_cast<HTSecureWindow>(controller->containerView()->window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->debugName(), "AlertToPhone");
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 1);
    EXPECT_EQ(lastRecord().committedDuration, 0.35);
    EXPECT_EQ(lastRecord().committedDelay, 0.15);
    auto view = controller->viewToAnimate();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), controller->containerView());
    EXPECT_TRUE(hostManager()->isHostingForRequester(kHostedRequester));
    struct Row {
        double time;
        double low, high; // the application's alpha
    };
    const Row rows[] = {{0.1, 0, 0.01}, {0.325, 0.3, 0.95}, {0.49, 0.95, 1}};
    double now = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.time);
        step(row.time - now);
        now = row.time;
        EXPECT_GE(view->presentationAlpha(), row.low);
        EXPECT_LE(view->presentationAlpha(), row.high);
        if (row.time == 0.325) {
            // The whole screen mid-fade: the application coming in over what was there, not black.
            auto screen = HTRenderScreenToTestImage("mid-fade-alert-to-hosted-app", 1);
            ASSERT_TRUE(screen);
            EXPECT_GT(HTLightestLightnessInRect(*screen, {{0, 100}, {screen->size().width, 1}}), 0.3);
        }
    }
    EXPECT_TRUE(statusBarHiddenFor(kHostedRequester));
    EXPECT_EQ(controller->fakeStatusBarViewContainer()->alpha(), 1);
    step(1);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_EQ(HTWallpaperController::sharedInstance()->variant(), 1);
    EXPECT_EQ(HTWallpaperController::sharedInstance()->windowLevel(), PWWindowLevelNormal - 3);
    EXPECT_FALSE(statusBarHiddenFor(kHostedRequester));
    EXPECT_FALSE(controller->fakeStatusBarViewContainer()->superview());
    EXPECT_FALSE(hostManager()->isHostingForRequester(kHostedRequester));
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(std::count(lastRecord().events.begin(), lastRecord().events.end(), "didFinish"), 1);
}

// A translucent application: the alert fades out over 0.175 s after 0.15 s, then the application
// in over another 0.175 s after another 0.15 s.
TEST_F(HTAlertToHostedAppTest, TranslucentApplicationTakesTurns)
{
    makeTranslucent();
    auto controller = start();
    EXPECT_TRUE(controller->appIsTranslucent());
    auto view = controller->viewToAnimate();
    struct Row {
        double time;
        double alertLow, alertHigh, appLow, appHigh;
    };
    const Row rows[] = {
        {0.14, 0.99, 1, 0, 0.01}, {0.24, 0.05, 0.9, 0, 0.01}, {0.4, 0, 0.01, 0, 0.01}, {0.56, 0, 0.01, 0.1, 0.95}, {0.7, 0, 0.01, 0.99, 1},
    };
    double now = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.time);
        step(row.time - now);
        now = row.time;
        EXPECT_GE(alert->view()->presentationAlpha(), row.alertLow);
        EXPECT_LE(alert->view()->presentationAlpha(), row.alertHigh);
        EXPECT_GE(view->presentationAlpha(), row.appLow);
        EXPECT_LE(view->presentationAlpha(), row.appHigh);
    }
    step(1);
    EXPECT_TRUE(controller->isComplete());
}

// With the home variant already showing the end is reported at once, with no switch.
TEST_F(HTAlertToHostedAppTest, HomeVariantAlreadyShowing)
{
    HTWallpaperController::sharedInstance()->setVariant(1);
    const double level = HTWallpaperController::sharedInstance()->windowLevel();
    auto controller = start();
    step(0.51);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_EQ(HTWallpaperController::sharedInstance()->windowLevel(), level);
}
