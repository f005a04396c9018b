#include "workspace/HTUnlockedShellTestCase.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlert.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertView.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "applications/HTDisplayItem.h"
#include "assistant/HTAssistantController.h"
#include "callcontrol/TWCallCenter.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "core/HTWindow.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "foundation/FNValue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "incallservice/TWInCallService.h"
#include "layout/HTPIPContainerViewController.h"
#include "layout/HTPIPContentViewLayoutSettings.h"
#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTPIPController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "medialink/MQMediaLink.h"
#include "overlook/OLPictureInPictureApplication.h"
#include "overlook/OLPictureInPictureController.h"
#include "overlook/OLPictureInPictureSimulation.h"
#include "overlook/OLPictureInPictureViewController.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHUIApplicationSceneClientSettings.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestBannerSource.h"
#include "support/HTTestImages.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTAppToAppWorkspaceTransaction.h"
#include "workspace/HTAutoPiPWorkspaceTransaction.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTMainDisplaySceneManager.h"

#include "compositing/LYLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>

namespace {

constexpr double kLockScreenLevel = PWHearthLockScreenWindowLevel;

// A full-screen alert with a display of its own, so the alert window comes up for it.
class DrawnAlert : public HTAlert {
public:
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override
    {
        return std::make_shared<HTAlertView>(FNRect{{0, 0}, size});
    }
};

std::int64_t shownCount(const std::string& bundleIdentifier)
{
    return AGClientValueForScalarKey("com.varnel.hearth.show.pip-overlay." + bundleIdentifier);
}

// The demo tablet, unlocked on the home screen, where video floats: applications are told to play
// video through the simulated service, and leave the screen by the workspace.
class HTPictureInPictureTest : public HTUnlockedShellTestCase {
protected:
    HTPictureInPictureTest() : HTUnlockedShellTestCase("demo-tablet") {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        simulation = OLPictureInPictureSimulation::sharedInstance();
    }
    // Launches the application and has it play video of the natural size; answers its pid.
    int playVideoIn(const std::string& bundleIdentifier, FNSize naturalSize = {16, 9})
    {
        launch(bundleIdentifier);
        auto running = process(bundleIdentifier);
        EXPECT_NE(running, nullptr);
        if (!running)
            return 0;
        simulation->setProcessPlaysVideo(running->pid(), bundleIdentifier, naturalSize);
        return running->pid();
    }
    void goHome()
    {
        HTWorkspaceActivateHearthWithOptions(true, true, false, nullptr);
        runTransitions();
    }
    // Floats the application's video by going home from it.
    void floatVideoOf(const std::string& bundleIdentifier)
    {
        playVideoIn(bundleIdentifier);
        goHome();
    }
    // The user closes the floating video, if there is one.
    void closeFloatingVideo()
    {
        pip()->pictureInPictureController()->stopPictureInPicture();
        advance(1);
        runUntilIdle();
    }
    static std::shared_ptr<HTPIPController> pip() { return HTPIPController::sharedInstance(); }
    static std::shared_ptr<HTPIPContainerViewController> container()
    {
        auto containers = pip()->hostedContainers();
        return containers.empty() ? nullptr : containers.front();
    }
    static FNRect contentFrame()
    {
        auto hosted = container();
        return hosted ? hosted->contentView()->convertRectToView(hosted->contentView()->bounds(), nullptr) : FNRect();
    }
    std::shared_ptr<OLPictureInPictureSimulation> simulation;
};

} // namespace

// Whole shell: a video application goes home and its video floats over the home screen in the
// bottom-right corner at the tall tablet's default size, counted once; the lock hides the window
// and the unlock shows it again.
TEST_F(HTPictureInPictureTest, VideoGoesHomeIntoTheFloatingView)
{
    floatVideoOf(kMaps);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    auto window = pip()->_pipWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->debugName(), "PIPWindow");
    EXPECT_TRUE(pip()->isPictureInPictureWindowVisible());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 5);
    ASSERT_NE(container(), nullptr);
    EXPECT_EQ(container()->contentViewPosition(), HTPIPContentViewPositionBottomRight);
    EXPECT_EQ(container()->contentViewSize(), (FNSize{335, 188.5}));
    // 20 points from the right edge, and from the dock at the bottom.
    const double dock = pip()->pictureInPictureWindowMargin().bottom;
    EXPECT_GT(dock, 0);
    EXPECT_EQ(contentFrame(), FNRect::make(1024 - 20 - 335, 1366 - dock - 20 - 188.5, 335, 188.5));
    EXPECT_EQ(shownCount(kMaps), 1);
    EXPECT_TRUE(container()->displayLayoutElement()->isActive());
    EXPECT_EQ(container()->displayLayoutElement()->bundleIdentifier(), std::optional<std::string>(kMaps));
    EXPECT_EQ(container()->displayLayoutElement()->layoutRole(), 5);

    auto image = HTRenderScreenToTestImage("pip-floating-over-home", 1);
    ASSERT_TRUE(image);
    const auto frame = contentFrame();
    const auto inside = image->pixelAt(int(frame.origin.x + 10), int(frame.origin.y + 10));
    EXPECT_GT(inside.blue, inside.red + 0.2) << "the video's deep blue shows in its corner";

    const auto interruptions = simulation->callsNamed("interruptionBegan").size();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(pip()->isPictureInPictureWindowVisible());
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(simulation->callsNamed("interruptionBegan").size(), interruptions + 1);
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    // The home screen's icons fly back in with the unlock: the window shows once it has ended.
    runTransitions();
    EXPECT_TRUE(pip()->isPictureInPictureWindowVisible());
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->alpha(), 1);

    // Closing the video takes the window away with it.
    closeFloatingVideo();
    EXPECT_EQ(pip()->_pipWindow(), nullptr);
    EXPECT_FALSE(pip()->isPictureInPictureWindowVisible());
}

// While a video floats, a launch gets twice the watchdog's time; once it is closed, the normal time.
TEST_F(HTPictureInPictureTest, AFloatingVideoWidensTheLaunchWatchdog)
{
    const auto scaleForNotes = [this] {
        auto request = workspace->createRequestWithOptions(0);
        auto notes = HTWorkspaceApplication::entityForApplication(app(kNotes));
        request->applicationContext()->setEntityForLayoutRole(notes, HTLayoutRolePrimary);
        return request->applicationContext()->executionContextForApplication(*notes)["watchdogScaleFactor"].doubleValue();
    };
    EXPECT_EQ(scaleForNotes(), 1.0);
    floatVideoOf(kMaps);
    ASSERT_TRUE(pip()->isPictureInPictureWindowVisible());
    EXPECT_EQ(scaleForNotes(), 2.0);
    closeFloatingVideo();
    EXPECT_EQ(scaleForNotes(), 1.0);
}

// The window is hidden while any reason holds it: the same reason twice needs one removal, two
// reasons need both, and removing a reason never added starts nothing.
TEST_F(HTPictureInPictureTest, HiddenReasonsHoldTheWindow)
{
    floatVideoOf(kMaps);
    auto controller = pip();
    auto window = controller->_pipWindow();
    ASSERT_NE(window, nullptr);
    struct Step {
        bool hide;
        const char* reason;
        bool visibleAfter;
    };
    const Step steps[] = {
        {false, "NeverAdded", true}, {true, "A", false}, {true, "A", false}, {false, "A", true},
        {true, "A", false},          {true, "B", false}, {false, "A", false}, {false, "B", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.hide ? "hide " : "show ") + step.reason);
        controller->setPictureInPictureWindowHiddenWithReason(step.hide, step.reason);
        if (!step.hide && std::string(step.reason) == "NeverAdded") {
            EXPECT_TRUE(window->animationKeys().empty());
        }
        advance(0.3);
        runUntilIdle();
        EXPECT_EQ(controller->isPictureInPictureWindowVisible(), step.visibleAfter);
        EXPECT_EQ(window->isHidden(), !step.visibleAfter);
        EXPECT_EQ(window->alpha(), step.visibleAfter ? 1 : 0);
    }
}

// The level follows what is up: the lock screen (a full-screen alert) puts the video just below
// it, an alert item 10 above alerts, the control centre at L + 8 (neither while the assistant's
// view shows), else L + 5.
TEST_F(HTPictureInPictureTest, LevelFollowsTheSurfacesAbove)
{
    floatVideoOf(kMaps);
    auto window = pip()->_pipWindow();
    ASSERT_NE(window, nullptr);
    auto controlCenter = HTControlCenterController::sharedInstance();
    controlCenter->presentAnimated(false);
    runUntilIdle();
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 8);
    // The assistant's view over the control centre keeps the video at its usual level; the
    // control centre goes away under it.
    auto assistant = HTAssistantController::sharedInstance();
    assistant->showAssistantView(1);
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 5);
    advance(0.5);
    runUntilIdle();
    assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 0);
    runUntilIdle();
    EXPECT_FALSE(controlCenter->isVisible());
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 5);

    auto item = std::make_shared<HTDismissOnlyAlertItem>("Title", "Body");
    HTAlertItemsController::sharedInstance()->activateAlertItemAnimated(item, false);
    runUntilIdle();
    EXPECT_EQ(window->windowLevel(), PWWindowLevelAlert + 10);
    EXPECT_EQ(container()->displayLayoutElementLevel(), float(PWWindowLevelAlert + 10));
    assistant->showAssistantView(1);
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 5);
    runUntilIdle();
    assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 0);
    runUntilIdle();
    EXPECT_EQ(window->windowLevel(), PWWindowLevelAlert + 10);
    HTAlertItemsController::sharedInstance()->deactivateAlertItem(item);
    runUntilIdle();
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 5);

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runUntilIdle();
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel - 1);
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 5);

    // Any full-screen alert takes the video under its window while the window exists.
    auto cover = std::make_shared<DrawnAlert>();
    ASSERT_TRUE(HTWorkspaceActivateAlert(cover));
    runTransitions();
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel - 1);
    HTWorkspaceDeactivateAlert(cover);
    runTransitions();
    EXPECT_EQ(window->windowLevel(), kLockScreenLevel + 5);
}

// The sizes a video may take, by aspect ratio, on the tall tablet: the longer side is the base
// length, rounded to the screen's scale; a ratio with no side gives squares.
TEST_F(HTPictureInPictureTest, SizesForAnAspectRatio)
{
    using Settings = HTPIPContentViewLayoutSettings;
    struct Case {
        FNSize ratio;
        FNSize current, minimum, maximum;
    };
    const Case cases[] = {
        {{16, 9}, {335, 188.5}, {220, 124}, {638.5, 359}},
        {{9, 16}, {188.5, 335}, {124, 220}, {359, 638.5}},
        {{4, 3}, {335, 251.5}, {220, 165}, {638.5, 479}},
        {{0, 0}, {335, 335}, {220, 220}, {638.5, 638.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio.width << "x" << c.ratio.height);
        EXPECT_EQ(Settings::currentContentViewSizeForAspectRatio(c.ratio), c.current);
        EXPECT_EQ(Settings::defaultContentViewSizeForAspectRatio(c.ratio), c.current);
        EXPECT_EQ(Settings::minimumContentViewSizeForAspectRatio(c.ratio), c.minimum);
        EXPECT_EQ(Settings::maximumContentViewSizeForAspectRatio(c.ratio), c.maximum);
    }
}

// Margins reach the floating view with 20 more points on every side, zero margins included; the
// padding moves the view over the duration asked for.
TEST_F(HTPictureInPictureTest, MarginsPadTheFloatingView)
{
    floatVideoOf(kMaps);
    ASSERT_NE(container(), nullptr);
    auto controller = pip();
    controller->setPictureInPictureWindowMarginAnimationDurationAnimationOptions({}, 0, 0);
    runUntilIdle();
    EXPECT_EQ(container()->contentViewPadding(), (FNEdgeInsets{20, 20, 20, 20}));
    EXPECT_EQ(contentFrame(), FNRect::make(1024 - 20 - 335, 1366 - 20 - 188.5, 335, 188.5));
    controller->setPictureInPictureWindowMarginAnimationDurationAnimationOptions({80, 0, 300, 0}, 0.3, 0);
    EXPECT_EQ(container()->contentViewPadding(), (FNEdgeInsets{100, 20, 320, 20}));
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(contentFrame().origin.y, 1366 - 320 - 188.5);
}

// Every floating view follows the shared corner and size; a double tap returns to the default
// size, and at the default size it is left to the service.
TEST_F(HTPictureInPictureTest, FloatingViewsShareCornerAndSize)
{
    floatVideoOf(kMaps);
    ASSERT_NE(container(), nullptr);
    HTPIPContentViewLayoutSettings::setContentViewPosition(HTPIPContentViewPositionTopLeft);
    runUntilIdle();
    EXPECT_EQ(container()->contentViewPosition(), HTPIPContentViewPositionTopLeft);
    EXPECT_EQ(contentFrame().origin, (FNPoint{20, 20}));
    HTPIPContentViewLayoutSettings::setContentViewSize({280, 157.5});
    runUntilIdle();
    EXPECT_EQ(container()->contentViewSize(), (FNSize{280, 157.5}));
    EXPECT_EQ(container()->pictureInPictureViewController()->hostedWindowSize(), (FNSize{280, 157.5}));
    HTRenderScreenToTestImage("pip-floating-top-left", 1);
    EXPECT_TRUE(container()->handleDoubleTapGesture());
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(container()->contentViewSize(), (FNSize{335, 188.5}));
    EXPECT_FALSE(container()->handleDoubleTapGesture());
    EXPECT_EQ(HTPIPContentViewLayoutSettings::sharedInstance()->size(), 335);
}

namespace {

// How an application leaves the screen, and what the automatic start then does.
struct AutoStartCase {
    const char* name;
    // Fills the request that takes the video application (in front) away.
    std::function<void(HTWorkspaceApplicationTransitionContext&, const std::shared_ptr<HTApplication>& video)> build;
    OLPictureInPictureSimulation::StartAnswer answer;
    double answerDelay;
    bool entity;
    HTAutoPiPTransitionStyle style;
    // "none" (nothing to float), "floats", or the failure reason.
    std::string outcome;
};

} // namespace

// The automatic start, case by case: force-quit or the same application staying starts nothing; a
// request without animation fades in; an answer later than 5 s, no answer and a refusal fail
// "startingPiPFailed"; a start counts once; the window is never left hidden by the transaction.
TEST_F(HTPictureInPictureTest, AutomaticStartCases)
{
    using Answer = OLPictureInPictureSimulation::StartAnswer;
    auto goHomeFrom = [](HTWorkspaceApplicationTransitionContext& context, const std::shared_ptr<HTApplication>&) {
        context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
    };
    const AutoStartCase cases[] = {
        {"home", goHomeFrom, Answer::Success, 0, true, HTAutoPiPTransitionStyleZoomDown, "floats"},
        {"force quit",
         [](HTWorkspaceApplicationTransitionContext& context, const std::shared_ptr<HTApplication>& video) {
             auto leaving = HTWorkspaceApplication::entityForApplication(video);
             leaving->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAppForceQuitFromSwitcher);
             context.setPreviousEntityForLayoutRole(leaving, HTLayoutRolePrimary);
             context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
         },
         Answer::Success, 0, false, HTAutoPiPTransitionStyleAutomatic, "none"},
        {"same application",
         [](HTWorkspaceApplicationTransitionContext& context, const std::shared_ptr<HTApplication>& video) {
             context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(video), HTLayoutRolePrimary);
         },
         Answer::Success, 0, false, HTAutoPiPTransitionStyleAutomatic, "none"},
        {"no animation",
         [](HTWorkspaceApplicationTransitionContext& context, const std::shared_ptr<HTApplication>&) {
             context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
             context.setAnimationDisabled(true);
         },
         Answer::Success, 0, true, HTAutoPiPTransitionStyleFadeIn, "floats"},
        {"answered after the timeout", goHomeFrom, Answer::Success, 6, true, HTAutoPiPTransitionStyleZoomDown,
         "startingPiPFailed"},
        {"never answered", goHomeFrom, Answer::Never, 0, true, HTAutoPiPTransitionStyleZoomDown, "startingPiPFailed"},
        {"refused", goHomeFrom, Answer::Refusal, 1, true, HTAutoPiPTransitionStyleZoomDown, "startingPiPFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playVideoIn(kMaps);
        simulation->setStartAnswer(c.answer, c.answerDelay);
        const auto starts = simulation->callsNamed("start").size();
        const auto counted = shownCount(kMaps);
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) { c.build(context, app(kMaps)); });
        });
        auto transaction = std::dynamic_pointer_cast<HTAppToAppWorkspaceTransaction>(workspace->currentTransaction());
        ASSERT_NE(transaction, nullptr);
        auto automatic = transaction->autoPiPTransaction();
        ASSERT_NE(automatic, nullptr);
        EXPECT_EQ(automatic->entityToPiP() != nullptr, c.entity);
        EXPECT_EQ(automatic->transitionStyle(), c.style);
        runUntilIdle();
        for (int step = 0; step < 40 && c.entity && !automatic->isComplete(); ++step) {
            advance(0.25);
            runUntilIdle();
        }
        runTransitions();
        // With nothing to float the transition never runs it.
        EXPECT_EQ(automatic->isComplete(), c.entity) << automatic->debugDescription();
        EXPECT_TRUE(transaction->isComplete());
        if (c.outcome == "none") {
            EXPECT_EQ(pip()->_pipWindow(), nullptr);
            EXPECT_EQ(simulation->callsNamed("start").size(), starts);
        } else if (c.outcome == "floats") {
            EXPECT_TRUE(pip()->isPictureInPictureWindowVisible());
            EXPECT_EQ(shownCount(kMaps), counted + 1);
        } else {
            EXPECT_EQ(automatic->endReason(), c.outcome);
            EXPECT_EQ(shownCount(kMaps), counted);
            EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen()) << "the failed start leaves going home alone";
        }
        EXPECT_FALSE(pip()->pictureInPictureWindowHiddenReasons().contains(automatic->reason()));
        // Home, and a late answer floating the video after all: it goes too, before the next case.
        simulation->setStartAnswer(Answer::Success, 0);
        if (!HTWorkspaceIsShowingHomeScreen())
            goHome();
        advance(6);
        runUntilIdle();
        closeFloatingVideo();
    }
}

namespace {

// The settings application switched automatic picture in picture off before the boot.
class HTPictureInPictureAutoOffTest : public HTPictureInPictureTest {
protected:
    void SetUp() override
    {
        auto settings = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
        settings->setObjectForKey(FNValue(false), "AllowAutoPIP");
        ASSERT_TRUE(settings->synchronize());
        HTPictureInPictureTest::SetUp();
    }
};

} // namespace

// Switched off, going home from a playing video floats nothing and asks nothing of the video
// service; switched back on by the settings application, the next time home floats it.
TEST_F(HTPictureInPictureAutoOffTest, GoingHomeFloatsNothingUntilSwitchedOn)
{
    EXPECT_TRUE(HTPIPController::isPictureInPictureSupported());
    EXPECT_FALSE(HTPIPController::isAutoPictureInPictureSupported());
    const auto starts = simulation->callsNamed("start").size();
    floatVideoOf(kMaps);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_EQ(pip()->_pipWindow(), nullptr);
    EXPECT_EQ(simulation->callsNamed("start").size(), starts);
    EXPECT_EQ(shownCount(kMaps), 0);

    auto settings = FNUserDefaults::withDomain(kHTLocalDefaultsDomain);
    settings->setObjectForKey(FNValue(true), "AllowAutoPIP");
    ASSERT_TRUE(settings->synchronize());
    HTDefaults::localDefaults()->synchronizeDefaults();
    EXPECT_TRUE(HTPIPController::isAutoPictureInPictureSupported());
    floatVideoOf(kMaps);
    EXPECT_TRUE(pip()->isPictureInPictureWindowVisible());
    EXPECT_EQ(shownCount(kMaps), 1);
}

namespace {

// One report reaching the main display, and the floating video's margin after it.
struct MarginStep {
    const char* name;
    std::function<void()> report;
    // Top and bottom; a negative bottom stands for the dock's height.
    double top, bottom;
};

void postKeyboard(const char* name, FNRect frame, bool fromRotation = false)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        name, nullptr,
        FNValue::dictionary({{PWKeyboardFrameEndUserInfoKey, PWValueWithRect(frame)},
                             {PWKeyboardAnimationDurationUserInfoKey, 0.25},
                             {PWKeyboardOriginatedFromRotationUserInfoKey, fromRotation}}));
}

void postBanner(const char* name, double height)
{
    FNNotificationCenter::defaultCenter()->postNotificationName(
        name, nullptr, FNValue::dictionary({{"HTBulletinPresentationFrame", PWValueWithRect(FNRect::make(0, 0, 1024, height))}}));
}

} // namespace

// The margin, report by report: on the home screen the dock counts, a docked keyboard the larger
// of the two, a floating one nothing; a banner holds the top until it goes; with an application in
// front that reports nothing the dock no longer counts.
TEST_F(HTPictureInPictureTest, MarginFollowsWhatCoversTheEdges)
{
    floatVideoOf(kMaps);
    auto manager = HTMainDisplaySceneManager::sharedInstance();
    const double dock = manager->windowOverlayInsetsForSource(HTWindowOverlayInsetsSourceHomeScreen).value_or(FNEdgeInsets{}).bottom;
    ASSERT_GT(dock, 0);
    ASSERT_LT(dock, 300);
    auto apply = [manager](FNEdgeInsets insets, HTWindowOverlayInsetsSource source) {
        return [manager, insets, source] { manager->applyWindowOverlayInsetsFromSourceDuration(insets, source, 0); };
    };
    const MarginStep steps[] = {
        {"dock only", [] {}, 0, -1},
        {"keyboard 300", [] { postKeyboard(PWKeyboardPrivateWillShowNotification, FNRect::make(0, 1066, 1024, 300)); }, 0, 300},
        {"keyboard moved by a rotation",
         [] { postKeyboard(PWKeyboardPrivateWillChangeFrameNotification, FNRect::make(0, 966, 1024, 400), true); }, 0, 300},
        {"floating keyboard", [] { postKeyboard(PWKeyboardPrivateDidChangeFrameNotification, FNRect::make(100, 400, 500, 300)); },
         0, -1},
        {"keyboard rotates", [] { postKeyboard(_PWKeyboardInternalWillRotateNotification, FNRect::make(0, 1016, 1024, 350), true); },
         0, 350},
        {"keyboard hides", [] { postKeyboard(PWKeyboardPrivateWillHideNotification, FNRect()); }, 0, -1},
        {"banner 80", [] { postBanner("HTBulletinWindowWillPresentBulletinNotification", 80); }, 80, -1},
        {"banner dismissed", [] { postBanner("HTBulletinWindowWillDismissBulletinNotification", 80); }, 0, -1},
        {"search pulled 120", apply({120, 0, 0, 0}, HTWindowOverlayInsetsSourceSearch), 120, -1},
        {"search put away", apply({}, HTWindowOverlayInsetsSourceSearch), 0, -1},
        {"control centre 400", apply({0, 0, 400, 0}, HTWindowOverlayInsetsSourceControlCenter), 0, 400},
        {"control centre away", apply({}, HTWindowOverlayInsetsSourceControlCenter), 0, -1},
        {"stale side insets", apply({60, 0, 60, 0}, HTWindowOverlayInsetsSourceSideApplication), 0, -1},
        {"an application in front", [this] { launch(kNotes); }, 0, 0},
        {"its keyboard", [] { postKeyboard(PWKeyboardPrivateWillShowNotification, FNRect::make(0, 1066, 1024, 300)); }, 0, 300},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.report();
        runUntilIdle();
        const auto margin = pip()->pictureInPictureWindowMargin();
        EXPECT_EQ(margin.top, step.top);
        EXPECT_EQ(margin.bottom, step.bottom < 0 ? float(dock) : step.bottom);
        EXPECT_EQ(margin.left, 0);
        EXPECT_EQ(margin.right, 0);
    }
}

// A banner over the turned tablet holds only its own height at the top of the interface, in each
// orientation, and a video pushed off the side beside it stays on the screen.
TEST_F(HTPictureInPictureTest, ABannerOverTheTurnedTabletHoldsItsOwnHeight)
{
    floatVideoOf(kMaps);
    launch(kNotes);
    for (int orientation : {3, 4, 2, 1}) {
        SCOPED_TRACE(orientation);
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        runTransitions();
        advance(1);
        const auto source = HTTestShowBanner();
        runUntilIdle();
        const auto margin = pip()->pictureInPictureWindowMargin();
        EXPECT_GT(margin.top, 0);
        EXPECT_LT(margin.top, 200) << "the banner's height in the interface's terms, not its length";
        const FNRect screen = PWScreen::mainScreen()->bounds();
        const FNRect video = contentFrame();
        const double across = std::min(video.maxX(), screen.maxX()) - std::max(video.minX(), screen.minX());
        const double down = std::min(video.maxY(), screen.maxY()) - std::max(video.minY(), screen.minY());
        EXPECT_GE(std::min(across, down), 49) << FNStringFromRect(video);
        HTBannerController::sharedInstance()->unregisterSource(source);
        advance(1);
        runUntilIdle();
    }
}

namespace {

// The demo tablet before its boot.
class HTWindowOverlayInsetsBeforeBootTest : public HTShellTestCase {
protected:
    HTWindowOverlayInsetsBeforeBootTest() : HTShellTestCase("demo-tablet") {}
};

} // namespace

// A scene manager asked before the system has booted drops the report; nothing is kept for later.
TEST_F(HTWindowOverlayInsetsBeforeBootTest, ReportsAreDropped)
{
    ASSERT_FALSE(HTWorkspaceIsSystemBootComplete());
    HTMainDisplaySceneManager manager;
    manager.applyWindowOverlayInsetsFromSourceDuration({0, 0, 300, 0}, HTWindowOverlayInsetsSourceKeyboard, 0);
    EXPECT_EQ(manager.windowOverlayInsetsForSource(HTWindowOverlayInsetsSourceKeyboard), std::nullopt);
    EXPECT_TRUE(manager.windowOverlayInsetsForSource(HTWindowOverlayInsetsSourceHomeScreen));
}

// Whole shell: an application's own bars keep the floating video clear while it is in front,
// whether it reports them while shown or had reported them before it came back; insets that are
// not distances count as none.
TEST_F(HTPictureInPictureTest, AnApplicationsOwnBarsKeepTheVideoClear)
{
    floatVideoOf(kMaps);
    launch(kNotes);
    auto notes = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_NE(notes, nullptr);
    auto publish = [&notes](FNEdgeInsets insets) {
        auto client = std::make_shared<SHUIApplicationSceneClientSettings>();
        client->setPrimaryWindowOverlayInsets(insets);
        return SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(notes, client, nullptr);
    };
    auto margin = [this] {
        runUntilIdle();
        return pip()->pictureInPictureWindowMargin();
    };
    EXPECT_EQ(margin(), (FNEdgeInsets{0, 0, 0, 0}));
    ASSERT_TRUE(publish({64, 10, 50, 10}));
    EXPECT_EQ(margin(), (FNEdgeInsets{64, 0, 50, 0}));

    goHome();
    const double dock = margin().bottom;
    EXPECT_GT(dock, 0);
    launch(kNotes);
    EXPECT_EQ(margin(), (FNEdgeInsets{64, 0, 50, 0})) << "the bars it reported before count again as it comes back";

    ASSERT_TRUE(publish({std::nan(""), 0, 50, 0}));
    EXPECT_EQ(margin(), (FNEdgeInsets{0, 0, 0, 0}));
    EXPECT_TRUE(log_.contains("Ignoring window overlay insets that are not a distance"));
}

namespace {

// A drag on the floating view by one finger: from the video's centre by the offset, over the
// time, resting before the lift or not; where the video settles.
struct DragCase {
    const char* name;
    FNPoint offset;
    double duration;
    bool restsBeforeLift;
    HTPIPContentViewPosition corner;
    bool stashed;
};

} // namespace

// Dragging by touch: a slow drag released in a quarter goes to that quarter's corner, a quick
// flick to the corner it is thrown towards, a drag past a side edge pushes the video off with 50
// points showing, and a tap on what shows brings it back.
TEST_F(HTPictureInPictureTest, DragsSettleInACorner)
{
    floatVideoOf(kMaps);
    ASSERT_NE(container(), nullptr);
    const DragCase cases[] = {
        {"slow drag into the upper left quarter", {-500, -700}, 1.0, true, HTPIPContentViewPositionTopLeft, false},
        {"slow drag into the lower left quarter", {-500, -100}, 1.0, true, HTPIPContentViewPositionBottomLeft, false},
        {"quick flick upwards", {0, -200}, 0.05, false, HTPIPContentViewPositionTopRight, false},
        {"past the right edge", {200, -20}, 1.0, true, HTPIPContentViewPositionBottomRight, true},
    };
    PWTouchInjector touches;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = contentFrame();
        const FNPoint from{start.origin.x + start.size.width / 2, start.origin.y + start.size.height / 2};
        std::vector<PWTouchInjector::Step> steps{{0, PWTouchInjector::Action::Down, from}};
        const int moves = 5;
        for (int move = 1; move <= moves; ++move)
            steps.push_back({c.duration * move / moves, PWTouchInjector::Action::Move,
                             {from.x + c.offset.x * move / moves, from.y + c.offset.y * move / moves}});
        steps.push_back({c.duration + (c.restsBeforeLift ? 0.3 : 0.01), PWTouchInjector::Action::Up, steps.back().point});
        touches.perform(steps);
        runUntilIdle();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(container()->contentViewPosition(), c.corner);
        EXPECT_EQ(HTPIPContentViewLayoutSettings::currentContentViewPosition(), c.corner);
        EXPECT_EQ(container()->isContentViewStashed(), c.stashed);
        EXPECT_EQ(container()->pictureInPictureViewController()->isStashed(), c.stashed);
        const auto frame = contentFrame();
        const bool left = c.corner == HTPIPContentViewPositionTopLeft || c.corner == HTPIPContentViewPositionBottomLeft;
        if (c.stashed)
            EXPECT_EQ(frame.origin.x, 1024 - HTPIPContainerViewController::kStashedVisibleWidth);
        else
            EXPECT_EQ(frame.origin.x, left ? 20 : 1024 - 20 - frame.size.width);
        if (c.stashed) {
            HTRenderScreenToTestImage("pip-floating-stashed", 1);
            touches.tapAtPoint({1024 - 25, frame.origin.y + frame.size.height / 2});
            advance(1);
            runUntilIdle();
            EXPECT_FALSE(container()->isContentViewStashed());
            EXPECT_EQ(contentFrame().origin.x, 1024 - 20 - frame.size.width);
        }
        // Back to the bottom right for the next drag.
        HTPIPContentViewLayoutSettings::setContentViewPosition(HTPIPContentViewPositionBottomRight);
        runUntilIdle();
    }
    // A tap on a video that is not pushed off is left to the service.
    const auto frame = contentFrame();
    touches.tapAtPoint({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    advance(1);
    runUntilIdle();
    EXPECT_EQ(container()->pictureInPictureViewController()->callsNamed("showControls").size(), 1u);
}

namespace {

// Two fingers on the floating view, each at the offset from the video's middle, moved in steps to
// their end offsets and resting before they lift: where the video is while they are down, and
// how it settles.
struct TwoFingerCase {
    const char* name;
    FNPoint from, to;
    // Turned about the middle by this angle on the way, in radians.
    double turn;
    FNSize settledSize;
    bool elasticWhileDown;
};

FNPoint pipTestOffsetPoint(FNPoint middle, FNPoint offset, double turn, double sign)
{
    const double x = sign * offset.x, y = sign * offset.y;
    return {middle.x + x * std::cos(turn) - y * std::sin(turn), middle.y + x * std::sin(turn) + y * std::cos(turn)};
}

} // namespace

// Pinching and twisting by touch: a pinch past the largest size is elastic while the fingers are
// down and settles at the largest, one past the smallest at the smallest, both written to the
// shared size; a twist turns the video by less than a quarter turn and it comes back upright, at
// its size, in its corner.
TEST_F(HTPictureInPictureTest, PinchesSettleClampedAndTwistsComeBackUpright)
{
    floatVideoOf(kMaps);
    ASSERT_NE(container(), nullptr);
    const FNSize initial{335, 188.5}, largest{638.5, 359}, smallest{220, 124};
    const TwoFingerCase cases[] = {
        {"spread past the largest", {40, 0}, {150, 0}, 0, largest, true},
        {"closed past the smallest", {80, 0}, {10, 0}, 0, smallest, false},
        {"twisted", {60, 0}, {60, 0}, 1.0, initial, false},
    };
    PWTouchInjector touches;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto video = container()->pictureInPictureViewController();
        const auto start = contentFrame();
        const FNPoint middle{start.origin.x + start.size.width / 2, start.origin.y + start.size.height / 2};
        const int first = touches.touchDownAtPoint(pipTestOffsetPoint(middle, c.from, 0, -1));
        const int second = touches.touchDownAtPoint(pipTestOffsetPoint(middle, c.from, 0, 1));
        const int steps = 8;
        for (int step = 1; step <= steps; ++step) {
            advance(0.03);
            const double t = double(step) / steps;
            const FNPoint offset{c.from.x + (c.to.x - c.from.x) * t, c.from.y + (c.to.y - c.from.y) * t};
            touches.moveTouchesToPoints({{first, pipTestOffsetPoint(middle, offset, c.turn * t, -1)},
                                         {second, pipTestOffsetPoint(middle, offset, c.turn * t, 1)}});
        }
        advance(0.3);
        const auto down = container()->contentView()->bounds().size;
        if (c.elasticWhileDown) {
            EXPECT_GT(down.width, largest.width);
            EXPECT_LT(down.width, largest.width + (largest.width - smallest.width));
            EXPECT_FALSE(video->layerHostTransform().isIdentity());
        }
        if (c.turn != 0) {
            const auto transform = container()->contentView()->transform();
            const double angle = std::atan2(transform.b, transform.a);
            EXPECT_GT(angle, 0.2);
            EXPECT_LT(angle, std::numbers::pi / 2);
            HTRenderScreenToTestImage("pip-floating-twisted", 1);
        }
        touches.liftTouches({first, second});
        runUntilIdle();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(container()->contentViewSize(), c.settledSize);
        EXPECT_EQ(HTPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio({16, 9}), c.settledSize);
        EXPECT_TRUE(container()->contentView()->transform().isIdentity());
        EXPECT_EQ(container()->contentView()->layer()->anchorPoint(), (FNPoint{0.5, 0.5}));
        EXPECT_TRUE(video->layerHostTransform().isIdentity());
        EXPECT_EQ(video->hostedWindowSize(), c.settledSize);
        EXPECT_EQ(container()->contentViewPosition(), HTPIPContentViewPositionBottomRight);
        const double dock = pip()->pictureInPictureWindowMargin().bottom;
        EXPECT_EQ(contentFrame(), FNRect::make(1024 - 20 - c.settledSize.width, 1366 - dock - 20 - c.settledSize.height,
                                               c.settledSize.width, c.settledSize.height));
        if (c.settledSize != initial) {
            EXPECT_FALSE(video->callsNamed("hostedWindowSizeChangeBegan").empty());
            EXPECT_FALSE(video->callsNamed("hostedWindowSizeChangeEnded").empty());
            HTPIPContentViewLayoutSettings::setContentViewSize(initial);
            runUntilIdle();
            advance(1);
            runUntilIdle();
        }
    }
}

// The service's rotation: a quarter turn pivots where the turned video stays in its corner and
// swaps the video's width and height; a half turn pivots about the middle and keeps them; either
// ends upright, pivoting about the middle again.
TEST_F(HTPictureInPictureTest, RotationsPivotInTheCorner)
{
    floatVideoOf(kMaps);
    ASSERT_NE(container(), nullptr);
    struct Case {
        int rotation;
        HTPIPContentViewPosition corner;
        FNPoint pivot;
        FNSize after;
    };
    const double w = 335, h = 188.5;
    const Case cases[] = {
        {1, HTPIPContentViewPositionBottomRight, {(w - h / 2) / w, 0.5}, {h, w}},
        {0, HTPIPContentViewPositionBottomRight, {0.5, (w - h / 2) / w}, {w, h}},
        {1, HTPIPContentViewPositionTopLeft, {h / (2 * w), 0.5}, {h, w}},
        {2, HTPIPContentViewPositionTopLeft, {0.5, 0.5}, {h, w}},
        {3, HTPIPContentViewPositionTopLeft, {0.5, 0.5}, {h, w}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " in corner " << c.corner);
        HTPIPContentViewLayoutSettings::setContentViewPosition(c.corner);
        runUntilIdle();
        const auto before = contentFrame();
        bool completed = false;
        container()->performRotateAnimationWithRotationCompletionHandler(c.rotation, [&completed] { completed = true; });
        const auto pivot = container()->contentView()->layer()->anchorPoint();
        EXPECT_NEAR(pivot.x, c.pivot.x, 1e-9);
        EXPECT_NEAR(pivot.y, c.pivot.y, 1e-9);
        // Turned, the video still touches its corner's two edges.
        const auto turned = contentFrame();
        if (c.corner == HTPIPContentViewPositionBottomRight) {
            EXPECT_NEAR(turned.maxX(), before.maxX(), 1e-6);
            EXPECT_NEAR(turned.maxY(), before.maxY(), 1e-6);
        } else {
            EXPECT_NEAR(turned.minX(), before.minX(), 1e-6);
            EXPECT_NEAR(turned.minY(), before.minY(), 1e-6);
        }
        advance(1);
        runUntilIdle();
        EXPECT_TRUE(completed);
        EXPECT_TRUE(container()->contentView()->transform().isIdentity());
        EXPECT_EQ(container()->contentView()->layer()->anchorPoint(), (FNPoint{0.5, 0.5}));
        EXPECT_EQ(container()->contentViewSize(), c.after);
    }
}

// The assistive scale: 0 is the smallest size, 1 the largest, in between in proportion, written to
// the shared size; a scale out of range is logged and changes nothing.
TEST_F(HTPictureInPictureTest, AccessibilityScaleSpansTheSizes)
{
    floatVideoOf(kMaps);
    ASSERT_NE(container(), nullptr);
    struct Case {
        double scale;
        FNSize size;
    };
    // The middle's longer side is 429.25, and the sides are rounded to the tablet's half points.
    const FNSize smallest{220, 124}, largest{638.5, 359}, middle{429.5, 241.5};
    const Case cases[] = {
        {0, smallest}, {1, largest}, {0.5, middle}, {-0.1, middle}, {1.5, middle}, {std::nan(""), middle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        log_.clear();
        container()->HT_accessibilitySetContentViewScale(c.scale);
        advance(1);
        runUntilIdle();
        EXPECT_NEAR(container()->contentViewSize().width, c.size.width, 1e-6);
        EXPECT_NEAR(container()->contentViewSize().height, c.size.height, 1e-6);
        EXPECT_NEAR(HTPIPContentViewLayoutSettings::sharedInstance()->size(), std::max(c.size.width, c.size.height), 1e-3);
        EXPECT_EQ(log_.countContaining("expects scale in range [0..1]!"), std::isfinite(c.scale) && c.scale >= 0 && c.scale <= 1 ? 0u : 1u);
        if (c.scale >= 0 && c.scale <= 1) {
            EXPECT_NEAR(container()->HT_accessibilityContentViewScale(), c.scale, 0.01);
        }
    }
}

namespace {

// A finger flicks the card of the application up in the switcher, which quits it.
void quitFromTheSwitcher(const std::string& bundleIdentifier)
{
    auto deck = std::dynamic_pointer_cast<HTDeckSwitcherViewController>(
        HTMainSwitcherViewController::sharedInstance()->_contentViewController());
    ASSERT_TRUE(deck);
    auto card = deck->itemContainerForDisplayItem(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, bundleIdentifier));
    ASSERT_TRUE(card);
    const FNRect bounds = card->bounds();
    const FNPoint inWindow = card->convertPointToView({bounds.minX() + bounds.width() * 0.2, bounds.minY() + bounds.height() * 0.6}, nullptr);
    const FNPoint start{card->window()->frame().minX() + inWindow.x, card->window()->frame().minY() + inWindow.y};
    PWTouchInjector fingers;
    const int finger = fingers.touchDownAtPoint(start);
    FNRunLoopTesting::runUntilIdleForTesting();
    for (int step = 1; step <= 4; ++step) {
        FNRunLoopTesting::advanceTimeForTesting(0.016);
        fingers.moveTouchToPoint(finger, {start.x, start.y - 100.0 * step});
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    fingers.liftTouch(finger);
    for (int frame = 0; frame < 90; ++frame) {
        FNRunLoopTesting::advanceTimeForTesting(1.0 / 60);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
}

} // namespace

// Whole shell: a floating video ends with its process however the process ends (its card flicked
// away in the switcher, a crash, an exit of its own): the window goes with its hidden reasons, and
// the next application's video floats in view.
TEST_F(HTPictureInPictureTest, AFloatingVideoEndsWithItsProcess)
{
    enum class Ending { QuitFromSwitcher, Crash, Exit };
    for (const Ending ending : {Ending::QuitFromSwitcher, Ending::Crash, Ending::Exit}) {
        SCOPED_TRACE(int(ending));
        floatVideoOf(kMaps);
        ASSERT_TRUE(pip()->isPictureInPictureWindowVisible());
        auto maps = process(kMaps);
        ASSERT_TRUE(maps);
        const int pid = maps->pid();
        switch (ending) {
        case Ending::QuitFromSwitcher:
            HTDoublePressHomeButton();
            runTransitions();
            advance(1);
            runTransitions();
            ASSERT_TRUE(HTMainSwitcherViewController::sharedInstance()->isVisible());
            ASSERT_NO_FATAL_FAILURE(quitFromTheSwitcher(kMaps));
            runTransitions();
            HTClickHomeButton();
            break;
        case Ending::Crash:
            SHProcessManager::sharedInstance()->simulateCrashOfProcess(maps);
            break;
        case Ending::Exit:
            SHProcessManager::sharedInstance()->simulateExitOfProcess(maps, 0x1);
            break;
        }
        runTransitions();
        advance(1);
        runTransitions();
        EXPECT_FALSE(app(kMaps)->isRunning());
        EXPECT_EQ(pip()->_pipWindow(), nullptr);
        EXPECT_FALSE(pip()->pictureInPictureController()->isPictureInPictureActive());
        for (const auto& video : simulation->playingVideos())
            EXPECT_NE(video.processIdentifier, pid);
        ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());

        floatVideoOf(kNotes);
        ASSERT_NE(pip()->_pipWindow(), nullptr);
        EXPECT_TRUE(pip()->isPictureInPictureWindowVisible());
        EXPECT_FALSE(pip()->_pipWindow()->isHidden());
        closeFloatingVideo();
    }
}

// Locked with a video floating, a call came in over the lock screen and the unlock came under
// the call's screen: the video stays hidden and interrupted while that screen is up, and once the
// caller hangs up it shows again and plays on.
TEST_F(HTPictureInPictureTest, AnUnlockUnderACallShowsTheVideoOnceTheCallGoes)
{
    // The in-call service runs beside the shell, asking for its call screen.
    auto service = TWInCallService::start();
    ASSERT_TRUE(service);
    runUntilIdle();
    floatVideoOf(kMaps);
    ASSERT_TRUE(pip()->isPictureInPictureWindowVisible());
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    auto call = TWCallCenter::sharedInstance()->receiveCall("555-0100");
    runTransitions();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(HTWorkspaceActiveAlert()) << "the call's screen is up";
    EXPECT_FALSE(pip()->isPictureInPictureWindowVisible());

    TWCallCenter::sharedInstance()->setCallStatus(call, TWCallStatusDisconnected);
    runTransitions();
    ASSERT_FALSE(HTWorkspaceActiveAlert());
    EXPECT_TRUE(pip()->isPictureInPictureWindowVisible());
    EXPECT_FALSE(pip()->_pipWindow()->isHidden());
    EXPECT_EQ(simulation->callsNamed("interruptionEnded").size(), simulation->callsNamed("interruptionBegan").size());
}

// The floating window is the main thread's: a turn told from another thread is logged with its
// operation and goes on; told on the main thread it is not.
TEST_F(HTPictureInPictureTest, ACallOffTheMainThreadIsLogged)
{
    const char* line = "activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation needs to be "
                       "invoked on the main thread!";
    auto controller = pip();
    controller->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(3, 0, 1);
    EXPECT_FALSE(log_.contains(line));
    std::thread elsewhere([controller] {
        controller->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(1, 0, 3);
    });
    elsewhere.join();
    EXPECT_TRUE(log_.contains(line));
}

namespace {

// The demo tablet offering side-by-side applications but no pinning: only part of split screen.
class HTPictureInPicturePartialSplitTest : public HTPictureInPictureTest {
protected:
    void SetUp() override
    {
        setDeviceAnswer("split-screen-pinning", false);
        // The puzzler plays its video's sound on in the background.
        const std::string path = "/Applications/Puzzler.app/Info.plist";
        FNValue info = *FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        info.set("PWBackgroundModes", FNValue::array({"audio"}));
        writePlist(path, info);
        HTPictureInPictureTest::SetUp();
    }
    void showBeside(const std::string& primary, const std::string& side)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(primary)), HTLayoutRolePrimary);
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(side)), HTLayoutRoleSide);
            });
        });
        runUntilIdle();
        advance(1);
        runTransitions();
    }
    static bool hasSideApplication()
    {
        auto state = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
        return state && state->layoutContainsRole(HTLayoutRoleSide);
    }
    static void nowPlaying(int pid)
    {
        MQMediaLinkSimulation::sharedInstance()->setNowPlayingApplicationPID(pid);
        MQMediaLinkSimulation::sharedInstance()->setNowPlayingApplicationIsPlaying(true);
    }
};

} // namespace

// Whole shell: where only part of split screen is offered, the side application closes once the
// floating video's application plays; another application playing leaves it.
TEST_F(HTPictureInPicturePartialSplitTest, PlayingFloatingVideoClosesTheSideApplication)
{
    const int floating = playVideoIn(kPuzzler);
    goHome();
    ASSERT_TRUE(pip()->isPictureInPictureWindowVisible());
    showBeside(kNotes, kMaps);
    ASSERT_TRUE(hasSideApplication());
    nowPlaying(process(kNotes)->pid());
    runUntilIdle();
    advance(1);
    runTransitions();
    EXPECT_TRUE(hasSideApplication());
    // Its sound keeps it running in the background.
    KLSServerSimulation::sharedInstance()->applicationStates()->postApplicationStateChange(kPuzzler, 4);
    nowPlaying(floating);
    runUntilIdle();
    advance(1);
    runTransitions();
    EXPECT_FALSE(hasSideApplication());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kNotes));
}
