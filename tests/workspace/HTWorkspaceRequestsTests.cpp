#include "HTUnlockedShellTestCase.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "core/HTPlatformController.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIVarnelLogoView.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "iconmodel/HTIconModel.h"
#include "homescreen/HTIconController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "stagehand/SHSystemService.h"
#include "support/HTRequestingProcess.h"
#include "support/HTTestImages.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceRequests.h"
#include "testsupport/TSParamName.h"
#include "audio/AQSystemController.h"

namespace {

class HTWorkspaceRequestsTest : public HTUnlockedShellTestCase {
protected:
    std::string frontmost() const
    {
        auto application = HTWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
    // Counts the in-process posts of the name while the test runs.
    std::shared_ptr<int> count(const std::string& name)
    {
        auto posts = std::make_shared<int>(0);
        observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [posts](const std::shared_ptr<FNNotification>&) { ++*posts; }));
        return posts;
    }
    // The call screen a tap brought up, taken down again; nullptr when none came.
    std::shared_ptr<HTRemoteAlertAdapter> takeCallScreen()
    {
        auto manager = HTInCallAlertManager::sharedInstance();
        auto shown = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(manager->currentActiveInCallAlert());
        if (!shown)
            return nullptr;
        shown->dismissAlert();
        runTransitions();
        manager->setCurrentActiveInCallAlert(nullptr);
        return shown;
    }
    static void offerCallScreen()
    {
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(HTInCallServiceName,
                                                                          TWInCallRemoteAlertViewControllerClassName);
    }
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

// A tap on the shell's own double-height status bar, on the home screen, acts by its style.
TEST_F(HTWorkspaceRequestsTest, DoubleHeightTapTable)
{
    auto hearingAid = count(HTStatusBarReturnToHearingAidNotification);
    launch("com.varnel.notes");
    // The audio service reports the application recording.
    AQSystemController::sharedAQSystemController()->setAttributeForKey(FNValue(app("com.varnel.notes")->pid()),
                                                                       AQSystemController_IsSomeoneRecordingAttribute);
    runUntilIdle();
    HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr);
    runTransitions();
    offerCallScreen();
    struct Case {
        int style;
        const char* front; // after the tap; "" the home screen
        bool callScreen;
        int hearingAidPosts;
    };
    const Case cases[] = {
        {200, "", true, 0},  {201, "com.varnel.pacewell", false, 0},
        {202, "com.varnel.notes", false, 0}, {204, "", true, 0},
        {205, "com.varnel.Maps", false, 0},  {206, "com.varnel.Maps", false, 0},
        {207, "", false, 1},                 {208, "", false, 0},
        {209, "", false, 0}, // a customer install opens no fault log
        {210, "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        *hearingAid = 0;
        HTWorkspaceHandleDoubleHeightStatusBarTap(nullptr, c.style);
        runTransitions();
        EXPECT_EQ(frontmost(), c.front);
        // The in-call bar's tap brings the call screen to the front.
        auto callScreen = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
        EXPECT_EQ(callScreen && callScreen->matchesInCallUIService(), c.callScreen);
        EXPECT_EQ(takeCallScreen() != nullptr, c.callScreen);
        EXPECT_EQ(*hearingAid, c.hearingAidPosts);
        HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr);
        runTransitions();
    }
}

// No tap acts while an application fills the display (for the shell's bar), while locked, or
// while a transaction runs; the recording application's own bar does not return to itself.
TEST_F(HTWorkspaceRequestsTest, DoubleHeightTapsThatDoNothing)
{
    launch("com.varnel.notes");
    HTWorkspaceHandleDoubleHeightStatusBarTap(nullptr, 205);
    runTransitions();
    EXPECT_EQ(frontmost(), "com.varnel.notes");

    HTWorkspaceSetApplicationRecordingAudio(app("com.varnel.notes"), true);
    HTWorkspaceHandleDoubleHeightStatusBarTap(app("com.varnel.notes"), 202);
    EXPECT_EQ(workspace->currentTransaction(), nullptr);

    offerCallScreen();
    requestApplication("com.varnel.calculator");
    ASSERT_NE(workspace->currentTransaction(), nullptr);
    HTWorkspaceHandleDoubleHeightStatusBarTap(app("com.varnel.calculator"), 200);
    runTransitions();
    EXPECT_EQ(takeCallScreen(), nullptr);

    HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr);
    runTransitions();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    HTWorkspaceHandleDoubleHeightStatusBarTap(nullptr, 200);
    runUntilIdle();
    EXPECT_EQ(takeCallScreen(), nullptr);
}

// Returning to the frontmost application itself sets no panel or animation flags.
TEST_F(HTWorkspaceRequestsTest, ReturnToApplicationFlags)
{
    launch("com.varnel.notes");
    HTWorkspaceReturnToApplication("com.varnel.notes");
    EXPECT_FALSE(app("com.varnel.notes")->boolForActivationSetting(HTActivationSettingAsPanel));
    EXPECT_FALSE(app("com.varnel.notes")->boolForActivationSetting(HTActivationSettingAnimateWithoutPNG));
    runTransitions();
    HTWorkspaceReturnToApplication("com.varnel.calculator");
    EXPECT_TRUE(app("com.varnel.calculator")->boolForActivationSetting(HTActivationSettingAsPanel));
    runTransitions();
    EXPECT_EQ(frontmost(), "com.varnel.calculator");
}

// The flags go to every process of the application; without processes the queries answer NO.
TEST_F(HTWorkspaceRequestsTest, ProcessAudioAndAccessoryFlags)
{
    auto notes = app("com.varnel.notes");
    HTWorkspaceSetApplicationRecordingAudio(notes, true);
    EXPECT_FALSE(HTWorkspaceIsApplicationRecordingAudio(notes));
    launch("com.varnel.notes");
    EXPECT_FALSE(HTWorkspaceIsApplicationRecordingAudio(notes));
    HTWorkspaceSetApplicationRecordingAudio(notes, true);
    HTWorkspaceSetApplicationNowPlayingWithAudio(notes, true);
    EXPECT_TRUE(HTWorkspaceIsApplicationRecordingAudio(notes));
    EXPECT_TRUE(process("com.varnel.notes")->isNowPlayingWithAudio());
    EXPECT_FALSE(HTWorkspaceIsApplicationConnectedToWiredAccessory(notes));
    process("com.varnel.notes")->setConnectedToWiredAccessory(true);
    EXPECT_TRUE(HTWorkspaceIsApplicationConnectedToWiredAccessory(notes));
}

// A suspended launch runs in the background; one already running is left alone.
TEST_F(HTWorkspaceRequestsTest, BackgroundLaunches)
{
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app("com.varnel.notes"));
    runTransitions();
    auto first = process("com.varnel.notes");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frontmost(), "");
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(app("com.varnel.notes"));
    runTransitions();
    EXPECT_EQ(SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier("com.varnel.notes").size(), 1u);
}

// The logo window: one window however often it is shown; each hide ends the language change.
TEST_F(HTWorkspaceRequestsTest, SetupLogoWindowShowsOnceAndHides)
{
    auto shows = count(HTWorkspaceDidShowSetupLogoNotification);
    auto hides = count(HTWorkspaceDidHideSetupLogoNotification);
    auto finished = count(HTWorkspaceDidFinishLaunchingForSetupLanguageChangeNotification);
    HTWorkspaceShowSetupLogoWindow();
    auto window = HTWorkspaceSetupLogoWindow();
    HTWorkspaceShowSetupLogoWindow();
    EXPECT_EQ(HTWorkspaceSetupLogoWindow(), window);
    EXPECT_EQ(*shows, 1);
    EXPECT_TRUE(HTWorkspaceIsSetupLogoWindowVisible());
    EXPECT_EQ(window->windowLevel(), PWHUDWindowLevel + 1);
    EXPECT_TRUE(window->_isSecure());
    HTWorkspaceHideSetupLogoWindow();
    HTWorkspaceHideSetupLogoWindow();
    EXPECT_FALSE(HTWorkspaceIsSetupLogoWindowVisible());
    EXPECT_EQ(*hides, 1);
    EXPECT_EQ(*finished, 2);
}

// What the system service asks besides opening: may it activate (never launching anything), and
// is the device locked.
TEST_F(HTWorkspaceRequestsTest, CanActivateAndPasscodeQueries)
{
    auto requester = HTRequestingProcess::daemon("com.example.asker");
    struct Case {
        std::optional<std::string> identifier;
        int code;
    };
    const Case cases[] = {
        {std::nullopt, 2},
        {"com.example.nothing", 4},
        {"com.varnel.mauvelsteward", 5}, // installed, its icon hidden
        {"com.varnel.notes", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier.value_or("nil"));
        auto result = requester.canActivateApplication(c.identifier);
        runUntilIdle();
        EXPECT_EQ(*result, std::optional<int>(c.code));
    }
    EXPECT_EQ(process("com.varnel.notes"), nullptr);

    std::optional<bool> locked;
    requester.client()->isPasscodeLockedOrBlocked([&](bool answer) { locked = answer; });
    runUntilIdle();
    EXPECT_EQ(locked, std::optional<bool>(false));

    std::optional<bool> handled;
    requester.client()->handleActions({std::make_shared<PWOpenURLAction>("maps://")}, [&](bool answer) { handled = answer; });
    runTransitions();
    // An action of no kind the shell carries out is skipped, and the list counts as handled.
    EXPECT_EQ(handled, std::optional<bool>(true));
}

// Exit preparation removes the shutdown cookie, also when asked twice.
TEST_F(HTWorkspaceRequestsTest, ExitPreparationRemovesTheCookieEachTime)
{
    HTWorkspaceWriteShutdownCookie();
    ASSERT_TRUE(HTWorkspaceShutdownCookieExists());
    workspace->systemServicePrepareForExitAndRelaunch(SHSystemService::sharedInstance(), true);
    EXPECT_FALSE(HTWorkspaceShutdownCookieExists());
    workspace->systemServicePrepareForShutdownAndReboot(SHSystemService::sharedInstance(), false);
    EXPECT_FALSE(HTWorkspaceShutdownCookieExists());
}

// The logo window as it covers the screen, on both demo devices.
class HTSetupLogoPictureTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTSetupLogoPictureTest() : HTShellTestCase(GetParam()) {}
};

TEST_P(HTSetupLogoPictureTest, LogoCoversTheScreen)
{
    boot();
    HTWorkspaceShowSetupLogoWindow();
    runUntilIdle();
    auto image = HTRenderScreenToTestImage(FNFormat("setup-logo-%@", GetParam()), 1.0);
    ASSERT_NE(image, nullptr);
    // The ground is plain at the corner and the logo's ink sits at the centre.
    const GXColor corner = image->pixelAt(2, 2);
    const GXColor ring = image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2 -
                                                                         std::min(image->pixelWidth(), image->pixelHeight()) / 10);
    EXPECT_NEAR(std::abs(corner.red - ring.red), 1.0, 0.35);
    HTWorkspaceHideSetupLogoWindow();
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTSetupLogoPictureTest, testing::Values("demo-phone", "demo-tablet"), TSParamName());

} // namespace
