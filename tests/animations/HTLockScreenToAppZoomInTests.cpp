#include "animations/HTAlertTransitionTestCase.h"

#include "animations/HTUIAnimationLockScreenToAppZoomIn.h"
#include "core/HTPlatformController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "foundation/FNUserDefaults.h"
#include "layout/HTAppView.h"
#include "layout/HTPIPController.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "overlook/OLPictureInPictureSimulation.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTWorkspaceRequests.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <functional>
#include <regex>
#include <string>

namespace {

constexpr const char* kLockToAppNotes = "com.varnel.notes";
constexpr const char* kLockToAppSteward = "com.varnel.mauvelsteward";

// How the unlock comes in: the picture's scale at the start, the lock screen's alpha at a sixth
// of a second and the picture's alpha at a quarter.
struct HTLockToAppZoomRow {
    const char* name;
    bool reduceMotion;
    double startScale;
    double lockAlphaMin, lockAlphaMax;
    double alphaMin, alphaMax;
};

// The phone locked over the home screen, and an application asked for: the unlock zooms into it.
class HTLockScreenToAppZoomInTest : public HTAlertTransitionTestCase, public testing::WithParamInterface<HTLockToAppZoomRow> {
protected:
    void TearDown() override { FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey); }
    // Asks for the application while locked and runs the clock until the zoom runs.
    std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> unlockIntoNotes()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        lockView = HTLockScreenManager::sharedInstance()->lockScreenViewController()->view();
        EXPECT_TRUE(HTWorkspaceActivateApplication(app(kLockToAppNotes)));
        runUntilIdle();
        std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> zoom;
        for (int tick = 0; tick < 200 && !(zoom && zoom->animating()); ++tick) {
            auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace->currentTransaction());
            zoom = std::dynamic_pointer_cast<HTUIAnimationLockScreenToAppZoomIn>(transaction ? transaction->animationController() : nullptr);
            if (!(zoom && zoom->animating()))
                step(0.005);
        }
        return zoom;
    }
    std::shared_ptr<PWView> lockView;
};

// The picture comes in from five times its size and transparent, and reaches the screen in 0.5 s
// while the lock screen fades in a third of a second; with reduced motion it only fades, the lock
// screen in the same fade. Either ends with the application in front and the status bar back.
TEST_P(HTLockScreenToAppZoomInTest, ZoomsOrFadesIn)
{
    const auto& row = GetParam();
    FNUserDefaults::globalDomain()->setBoolForKey(row.reduceMotion, kPWAccessibilityReduceMotionKey);
    auto zoom = unlockIntoNotes();
    ASSERT_TRUE(zoom);
    auto view = zoom->viewToAnimate();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), zoom->containerView());
    EXPECT_NEAR(view->presentationTransform().a, row.startScale, 0.05);
    EXPECT_NEAR(view->presentationAlpha(), 0, 0.05);
    EXPECT_TRUE(statusBarHiddenFor("HTUIAnimationLockScreenToAppZoomIn"));
    step(1.0 / 6.0);
    EXPECT_GT(lockView->presentationAlpha(), row.lockAlphaMin);
    EXPECT_LT(lockView->presentationAlpha(), row.lockAlphaMax);
    step(0.25 - 1.0 / 6.0);
    EXPECT_GT(view->presentationAlpha(), row.alphaMin);
    EXPECT_LT(view->presentationAlpha(), row.alphaMax);
    if (row.reduceMotion)
        EXPECT_TRUE(view->presentationTransform().isIdentity());
    else
        EXPECT_GT(view->presentationTransform().a, 1.01);
    // The wallpaper leaves its lock-screen look with the zoom, not once the lock screen has gone.
    EXPECT_EQ(HTWallpaperController::sharedInstance()->variant(), 1);
    HTRenderScreenToTestImage(std::string("lock-to-app-zoom-quarter-") + (row.reduceMotion ? "faded" : "zoomed"), 0.5);
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_TRUE(zoom->finishedZooming());
    EXPECT_TRUE(zoom->finishedCrossfadingToHostView());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kLockToAppNotes));
    EXPECT_FALSE(statusBarHiddenFor("HTUIAnimationLockScreenToAppZoomIn"));
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_TRUE(view->transform().isIdentity());
    HTRenderScreenToTestImage(std::string("lock-to-app-zoom-end-") + (row.reduceMotion ? "faded" : "zoomed"), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Motion, HTLockScreenToAppZoomInTest,
                         testing::Values(HTLockToAppZoomRow{"zoom", false, 5, 0.2, 0.8, 0.2, 0.9},
                                         HTLockToAppZoomRow{"fade", true, 1, 0.05, 0.95, 0.05, 0.95}),
                         [](const testing::TestParamInfo<HTLockToAppZoomRow>& info) { return std::string(info.param.name); });

// Locks the shell, has it asked for an application and runs the clock until the unlock's zoom
// animates; the zoom as first seen, before its start, is kept in waiting.
std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> HTLockToAppUnlockInto(const std::function<void()>& ask,
                                                                          std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn>* waiting = nullptr)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    FNRunLoopTesting::runUntilIdleForTesting();
    for (int tick = 0; tick < 400 && HTMainWorkspace::sharedInstance()->currentTransaction(); ++tick) {
        FNRunLoopTesting::advanceTimeForTesting(0.25);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    ask();
    FNRunLoopTesting::runUntilIdleForTesting();
    std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> zoom;
    for (int tick = 0; tick < 400 && !(zoom && zoom->animating()); ++tick) {
        auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
        zoom = std::dynamic_pointer_cast<HTUIAnimationLockScreenToAppZoomIn>(transaction ? transaction->animationController() : nullptr);
        if (zoom && waiting && !*waiting)
            *waiting = zoom;
        if (!(zoom && zoom->animating())) {
            FNRunLoopTesting::advanceTimeForTesting(0.005);
            FNRunLoopTesting::runUntilIdleForTesting();
        }
    }
    return zoom && zoom->animating() ? zoom : nullptr;
}

// The application views the zoom carries, one per element of the layout it goes to.
std::vector<std::shared_ptr<HTAppView>> HTLockToAppZoomedViews(const std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn>& zoom)
{
    std::vector<std::shared_ptr<HTAppView>> views;
    if (zoom && zoom->animationWrapperView())
        for (const auto& wrapper : zoom->animationWrapperView()->elementWrapperViews())
            if (wrapper->appView())
                views.push_back(wrapper->appView());
    return views;
}

// How an application asked back from the lock screen needs its live view: which picture the zoom
// shows on a device with the newer chip or without, and whether the keyboard is held off.
struct HTLockToAppLiveRow {
    const char* name;
    bool q9;
    int displayMode;
    bool suppressesKeyboard;
};

// The demo phone, with or without the newer chip, locked over its home screen; the notes
// application is asked back to the front (as a tap on the in-call bar asks), which wants its
// live content rather than a launch picture.
class HTLockScreenToLiveAppZoomTest : public HTAlertTransitionTestCase, public testing::WithParamInterface<HTLockToAppLiveRow> {
protected:
    void SetUp() override
    {
        if (GetParam().q9) {
            const std::string plist = device_.read("/device.plist");
            const std::string chip = std::regex_replace(plist, std::regex("(<key>q9-chip</key>\\s*)<false/>"), "$1<true/>");
            ASSERT_NE(chip, plist);
            device_.write("/device.plist", chip);
        }
        HTAlertTransitionTestCase::SetUp();
    }
};

// The zoom waits for the application to be up before it starts, over the lock screen at its level
// + 1; it shows the application's live content (a live picture on the newer chip, with the
// keyboard held off), and ends once zoomed and switched to the application's own views.
TEST_P(HTLockScreenToLiveAppZoomTest, WaitsForTheApplicationAndShowsItLive)
{
    const auto& row = GetParam();
    EXPECT_EQ(HTPlatformController::sharedInstance()->isQ9Device(), row.q9);
    std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> waiting;
    auto zoom = HTLockToAppUnlockInto([] { HTWorkspaceReturnToApplication(kLockToAppNotes); }, &waiting);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(waiting, zoom);
    EXPECT_EQ(zoom->appsRequiringHostView(), std::vector<std::string>{kLockToAppNotes});
    EXPECT_EQ(app(kLockToAppNotes)->activationState(), HTActivationStateActivated);
    EXPECT_TRUE(zoom->finishedActivating());
    auto window = zoom->containerView()->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 1);
    const auto views = HTLockToAppZoomedViews(zoom);
    ASSERT_FALSE(views.empty());
    for (const auto& view : views)
        EXPECT_EQ(view->displayMode(), row.displayMode);
    EXPECT_EQ(HTKeyboardSuppressionManager::sharedInstance()->isSuppressingKeyboardForReason(HTLockScreenToAppZoomInReason),
              row.suppressesKeyboard);
    step(0.25);
    HTRenderScreenToTestImage(std::string("lock-to-live-app-zoom-quarter-") + row.name, 0.5);
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_TRUE(zoom->finishedCrossfadingToHostView());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kLockToAppNotes));
    EXPECT_FALSE(HTKeyboardSuppressionManager::sharedInstance()->isSuppressingKeyboardForReason(HTLockScreenToAppZoomInReason));
}

INSTANTIATE_TEST_SUITE_P(Chip, HTLockScreenToLiveAppZoomTest,
                         testing::Values(HTLockToAppLiveRow{"live", false, HTAppViewDisplayModeLiveContent, false},
                                         HTLockToAppLiveRow{"q9", true, HTAppViewDisplayModeLiveSnapshot, true}),
                         [](const testing::TestParamInfo<HTLockToAppLiveRow>& info) { return std::string(info.param.name); });

using HTLockScreenToSetupZoomTest = HTAlertTransitionTestCase;

// The setup application comes in over white, where any other comes in over the lock screen only.
TEST_F(HTLockScreenToSetupZoomTest, TheSetupApplicationZoomsInOverWhite)
{
    auto zoom = HTLockToAppUnlockInto([] { EXPECT_TRUE(HTWorkspaceActivateApplication(app(kLockToAppSteward))); });
    ASSERT_TRUE(zoom);
    auto background = zoom->containerView()->backgroundColor();
    ASSERT_TRUE(background);
    double white = 0, alpha = 0;
    ASSERT_TRUE(background->getWhiteAlpha(&white, &alpha));
    EXPECT_EQ(white, 1);
    EXPECT_EQ(alpha, 1);
    // At the start the picture is still all but transparent: the white covers the lock screen.
    step(0.02);
    auto image = HTRenderScreenToTestImage("lock-to-setup-zoom-start", 0.5);
    ASSERT_TRUE(image);
    const auto corner = image->pixelAt(2, image->pixelHeight() - 3);
    EXPECT_GT(corner.red, 0.9);
    EXPECT_GT(corner.green, 0.9);
    EXPECT_GT(corner.blue, 0.9);
    step(0.2);
    HTRenderScreenToTestImage("lock-to-setup-zoom-part-way", 0.5);
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kLockToAppSteward));

    auto notes = HTLockToAppUnlockInto([] { EXPECT_TRUE(HTWorkspaceActivateApplication(app(kLockToAppNotes))); });
    ASSERT_TRUE(notes);
    auto plain = notes->containerView()->backgroundColor();
    double notesWhite = 0, notesAlpha = 0;
    EXPECT_TRUE(!plain || !plain->getWhiteAlpha(&notesWhite, &notesAlpha) || notesAlpha == 0 || notesWhite < 1);
    runTransitions();
}

// The demo tablet unlocked with a video floating over its home screen, then locked, which hides
// the floating window.
class HTLockScreenToAppWithPiPTest : public HTAlertTransitionTestCase {
protected:
    HTLockScreenToAppWithPiPTest() : HTAlertTransitionTestCase("demo-tablet") {}
    void SetUp() override
    {
        HTAlertTransitionTestCase::SetUp();
        floatAVideoOverTheHomeScreen();
    }
    void floatAVideoOverTheHomeScreen()
    {
        launch(kMaps);
        auto running = process(kMaps);
        ASSERT_NE(running, nullptr);
        OLPictureInPictureSimulation::sharedInstance()->setProcessPlaysVideo(running->pid(), kMaps, {16, 9});
        HTWorkspaceActivateHearthWithOptions(true, true, false, nullptr);
        runTransitions();
        ASSERT_TRUE(HTPIPController::sharedInstance()->isPictureInPictureWindowVisible());
    }
};

// The same with a passcode, typed once on the keypad before the video floats.
class HTPasscodeLockScreenToAppWithPiPTest : public HTLockScreenToAppWithPiPTest {
protected:
    void SetUp() override
    {
        bootLockedWithPasscode("1234");
        unlockWithPasscodeOnKeypad("1234");
        workspace = HTMainWorkspace::sharedInstance();
        floatAVideoOverTheHomeScreen();
    }
};

// The floating window is shown again for the zoom and drawn inside the zooming view above the
// applications, so the video comes in with them; the host goes at the end and the window shows
// over the application. The lock interrupts the video once, and the way into the application
// ends that interruption once.
TEST_F(HTLockScreenToAppWithPiPTest, TheFloatingVideoZoomsInWithTheApplication)
{
    auto pip = HTPIPController::sharedInstance();
    const auto simulation = OLPictureInPictureSimulation::sharedInstance();
    const auto began = simulation->callsNamed("interruptionBegan").size();
    const auto ended = simulation->callsNamed("interruptionEnded").size();
    auto zoom = HTLockToAppUnlockInto([&] {
        EXPECT_FALSE(HTPIPController::sharedInstance()->isPictureInPictureWindowVisible());
        EXPECT_EQ(simulation->callsNamed("interruptionBegan").size(), began + 1);
        EXPECT_TRUE(HTWorkspaceActivateApplication(app(kLockToAppNotes)));
    });
    ASSERT_TRUE(zoom);
    auto wrapper = zoom->pipWindowWrapper();
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(wrapper->contextHostView());
    auto view = zoom->viewToAnimate();
    ASSERT_TRUE(view);
    EXPECT_NE(view, std::static_pointer_cast<PWView>(zoom->animationWrapperView()));
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0], std::static_pointer_cast<PWView>(zoom->animationWrapperView()));
    EXPECT_EQ(view->subviews()[1], wrapper->contextHostView());
    EXPECT_FALSE(pip->pictureInPictureWindowHiddenReasons().contains(HTLockScreenPictureInPictureHiddenReason));
    EXPECT_TRUE(pip->isPictureInPictureWindowVisible());
    step(0.25);
    HTRenderScreenToTestImage("lock-to-app-zoom-with-floating-video", 0.5);
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->pipWindowWrapper());
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kLockToAppNotes));
    EXPECT_TRUE(pip->isPictureInPictureWindowVisible());
    EXPECT_FALSE(pip->_pipWindow()->isHidden());
    EXPECT_EQ(simulation->callsNamed("interruptionBegan").size(), began + 1);
    EXPECT_EQ(simulation->callsNamed("interruptionEnded").size(), ended + 1);
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// Unlocked by the person, the lock screen's way out shows the floating video again and ends its
// interruption, once, when the transition out of the lock screen completes.
TEST_F(HTLockScreenToAppWithPiPTest, AnUnlockEndsTheVideosInterruptionOnce)
{
    auto pip = HTPIPController::sharedInstance();
    const auto simulation = OLPictureInPictureSimulation::sharedInstance();
    const auto ended = simulation->callsNamed("interruptionEnded").size();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(pip->isPictureInPictureWindowVisible());
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    EXPECT_EQ(simulation->callsNamed("interruptionEnded").size(), ended) << "not before the transition";
    runTransitions();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(pip->isPictureInPictureWindowVisible());
    EXPECT_EQ(simulation->callsNamed("interruptionEnded").size(), ended + 1);
}

// Into the clock, which opens over the passcode lock, the zoom leaves the floating video hidden and
// interrupted: the passcode lock stays. The passcode typed later shows it and ends the interruption.
TEST_F(HTPasscodeLockScreenToAppWithPiPTest, TheFloatingVideoStaysHiddenIntoAnApplicationOverThePasscodeLock)
{
    constexpr const char* kClock = "com.varnel.clockapp";
    auto pip = HTPIPController::sharedInstance();
    const auto simulation = OLPictureInPictureSimulation::sharedInstance();
    const auto ended = simulation->callsNamed("interruptionEnded").size();
    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    auto zoom = HTLockToAppUnlockInto([&] { EXPECT_TRUE(HTWorkspaceActivateApplication(app(kClock))); });
    ASSERT_TRUE(zoom);
    EXPECT_FALSE(zoom->pipWindowWrapper());
    EXPECT_FALSE(pip->isPictureInPictureWindowVisible());
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kClock));
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(pip->pictureInPictureWindowHiddenReasons().contains(HTLockScreenPictureInPictureHiddenReason));
    EXPECT_FALSE(pip->isPictureInPictureWindowVisible());
    EXPECT_EQ(simulation->callsNamed("interruptionEnded").size(), ended);

    HTPressLockButton();
    runTransitions();
    unlockWithPasscodeOnKeypad("1234");
    EXPECT_FALSE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(pip->isPictureInPictureWindowVisible());
    EXPECT_EQ(simulation->callsNamed("interruptionEnded").size(), ended + 1);
}

} // namespace
