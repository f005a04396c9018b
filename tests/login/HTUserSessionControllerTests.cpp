#include "alerts/HTAlertTestItem.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTLogoutProgressAlertView.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "login/HTUserSessionController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemService.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "toolkit/PWLabel.h"
#include "usermanagement/UZUser.h"
#include "usermanagement/UZUserManager.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kUserSessionNotes = kNotes;
constexpr const char* kUserSessionMaps = kMaps;

FNValue userSessionsOfSharedDevice(std::int64_t userType = 1)
{
    return FNValue::dictionary({{"MultiUser", true},
                                {"User", "ava"},
                                {"UserType", userType},
                                {"GivenName", "Ava"},
                                {"FamilyName", "Lund"},
                                {"Users", FNValue::array({FNValue::dictionary({{"User", "ben"}, {"GivenName", "Ben"}})})}});
}

// A demo device, unlocked at its home screen, whose device file describes the user sessions.
class HTUserSessionShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTUserSessionShellTest(FNValue sessions = userSessionsOfSharedDevice(), const std::string& device = "demo-phone")
        : HTUnlockedShellTestCase(device)
    {
        if (sessions.isNull())
            return;
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        plist->set("UserSessions", sessions);
        writePlist("/device.plist", *plist);
    }
    static std::shared_ptr<HTUserSessionController> sessions() { return Hearth::sharedApplicationIfExists()->userSessionController(); }
    static std::shared_ptr<HTLogoutProgressAlertViewController> logoutAlert()
    {
        return std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
    }
    static int prepareForRelaunchCount()
    {
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        return static_cast<int>(std::ranges::count_if(requests, [](const SHSystemService::Request& request) {
            return request.kind == SHSystemService::Request::PrepareForExitAndRelaunch && request.value == 1;
        }));
    }
    // The kills the process manager recorded, "reason report description" each.
    static std::vector<std::string> kills()
    {
        std::vector<std::string> found;
        for (const std::string& line : SHProcessManager::sharedInstance()->recordForTesting())
            if (line.starts_with("kill "))
                found.push_back(line.substr(line.find(" reason ") + 1));
        return found;
    }
    std::optional<FNError> logoutResult()
    {
        std::optional<FNError> result = FNError{"none", -1, ""};
        sessions()->logoutWithCompletion([&result](std::optional<FNError> error) { result = std::move(error); });
        runTransitions();
        return result;
    }
};

class HTNotSharedSessionTest : public HTUserSessionShellTest {
protected:
    HTNotSharedSessionTest() : HTUserSessionShellTest(FNValue()) {}
};

} // namespace

// A device that is not shared has session type 0 and refuses a logout at once with code 1.
TEST_F(HTNotSharedSessionTest, LogoutIsRefused)
{
    EXPECT_EQ(sessions()->sessionType(), 0);
    EXPECT_FALSE(sessions()->canLogout());
    const auto error = logoutResult();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "HTUserSessionControllerDomain");
    EXPECT_EQ(error->code, 1);
    EXPECT_EQ(logoutAlert(), nullptr);
}

namespace {

class HTSessionTypeTest : public HTUserSessionShellTest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    HTSessionTypeTest() : HTUserSessionShellTest(userSessionsOfSharedDevice(GetParam().first)) {}
};

} // namespace

// A permanent account (user type 0) is session type 1, an ephemeral one (1) is type 2.
TEST_P(HTSessionTypeTest, FollowsTheUserType)
{
    EXPECT_TRUE(sessions()->isMultiUserSupported());
    EXPECT_FALSE(sessions()->isLoginSession());
    EXPECT_EQ(sessions()->sessionType(), GetParam().second);
    EXPECT_TRUE(sessions()->canLogout());
}

INSTANTIATE_TEST_SUITE_P(UserTypes, HTSessionTypeTest, testing::Values(std::pair{0, 1}, std::pair{1, 2}, std::pair{5, 0}), TSParamName());

// A logout locks the interface from source 7, shows the progress alert, ends every application
// with reason 9 "logout" and holds the switch until the last one has exited; then the frozen
// "logout" overlay is left on screen and the shell asks to be relaunched.
TEST_F(HTUserSessionShellTest, LogoutWaitsForTheLastApplicationAndFreezesTheScreen)
{
    launch(kUserSessionNotes);
    launch(kUserSessionMaps);
    SHProcessManager::sharedInstance()->setExitDelay(2);
    ASSERT_FALSE(logoutResult());
    auto alert = logoutAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->user()->username(), "ava");
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    // Source 7 is none of the ordinary lock sources: the lock only happens because it is forced.
    EXPECT_TRUE(log_.contains("-[HTLockScreenManager lockUIFromSource:withOptions:] UNKNOWN (7)"));
    EXPECT_FALSE(log_.contains("unknown lock source 7"));
    EXPECT_FALSE(sessions()->canLogout());
    // The two launched and the mailer the boot started in the background.
    EXPECT_EQ(kills(), std::vector<std::string>(3, "reason 9 report 0 logout"));
    // The applications take their time to exit: the switch waits for them.
    EXPECT_TRUE(UZUserManager::sharedManager()->switchesForSimulation().empty());
    EXPECT_EQ(prepareForRelaunchCount(), 0);
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);

    advance(2.5);
    runUntilIdle();
    EXPECT_EQ(UZUserManager::sharedManager()->switchesForSimulation(), (std::vector<std::string>{"login"}));
    EXPECT_EQ(prepareForRelaunchCount(), 1);
    auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name(), "logout");
    EXPECT_TRUE(overlay->isFrozen());
    ASSERT_TRUE(overlay->descriptor());
    EXPECT_EQ(overlay->descriptor()->progressIndicatorStyle(), 1);
    EXPECT_DOUBLE_EQ(overlay->descriptor()->progressIndicatorPosition().x, 187.5);
    EXPECT_DOUBLE_EQ(overlay->descriptor()->progressIndicatorPosition().y, 0.85 * 667);
    // The lock screen the applications' exits asked for again stays under the alert.
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    EXPECT_FALSE(alert->progressView()->isProgressVisible());

    // A second request while the first is under way is refused.
    const auto second = logoutResult();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, 1);
}

// Lost mode on a shared device logs the user out instead of holding the session under a lost-mode
// lock: the applications end for the logout and the login user comes.
TEST_F(HTUserSessionShellTest, LostModeLogsTheUserOut)
{
    launch(kUserSessionNotes);
    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(true);
    FCNotifyCenter::sharedInstance()->post(kLostModeChangedNotification);
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isInLostMode());
    EXPECT_TRUE(sessions()->isLoggingOut());
    for (const std::string& kill : kills())
        EXPECT_EQ(kill, "reason 9 report 0 logout");
    EXPECT_EQ(UZUserManager::sharedManager()->switchesForSimulation(), (std::vector<std::string>{"login"}));
    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(false);
}

// While a logout waits for its applications to exit, an alert item that arrives is refused: it
// hears only its didFailToActivate and no sheet comes up.
TEST_F(HTUserSessionShellTest, AlertItemsAreRefusedWhileLoggingOut)
{
    launch(kUserSessionNotes);
    SHProcessManager::sharedInstance()->setExitDelay(2);
    ASSERT_FALSE(logoutResult());
    ASSERT_TRUE(sessions()->isLoggingOut());
    auto journal = std::make_shared<std::vector<std::string>>();
    auto late = std::make_shared<HTFlagAlertItem>("late", journal, HTFlagAlertItem::Flags());
    HTAlertItemsController::sharedInstance()->activateAlertItem(late);
    runUntilIdle();
    EXPECT_EQ(*journal, std::vector<std::string>{"late didFailToActivate"});
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasAlerts());
    EXPECT_FALSE(late->alertSheet());
}

// With nothing running the blocking task ends in the turn that began the termination.
TEST_F(HTUserSessionShellTest, NoRunningApplicationSwitchesAtOnce)
{
    HTWorkspaceTerminateAllApplications(5, false, "test");
    runTransitions();
    ASSERT_FALSE(logoutResult());
    EXPECT_EQ(UZUserManager::sharedManager()->switchesForSimulation(), (std::vector<std::string>{"login"}));
    EXPECT_EQ(prepareForRelaunchCount(), 1);
}

// A failed switch takes the alert away and lets the user try again.
TEST_F(HTUserSessionShellTest, FailedSwitchEndsTheLogout)
{
    UZUserManager::sharedManager()->setNextSwitchErrorForSimulation(FNError{"UZ", 7, "busy"});
    const auto error = logoutResult();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 7);
    EXPECT_EQ(logoutAlert(), nullptr);
    EXPECT_FALSE(sessions()->isLoggingOut());
    EXPECT_TRUE(sessions()->canLogout());
}

// A switch between two real users leaves no overlay but still relaunches the shell.
TEST_F(HTUserSessionShellTest, SwitchBetweenRealUsersLeavesNoOverlay)
{
    auto manager = UZUserManager::sharedManager();
    manager->switchToUserWithCompletionHandler(manager->userNamed("ben"), nullptr);
    runTransitions();
    advance(1);
    EXPECT_EQ(manager->switchesForSimulation(), (std::vector<std::string>{"ben"}));
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);
    EXPECT_EQ(prepareForRelaunchCount(), 1);
}

// The progress point lies centred at 85 % of the height as the user sees the screen.
TEST(HTUserSessionProgressPointTest, CentredLowOnTheScreen)
{
    EXPECT_EQ(HTUserSessionController::progressIndicatorPositionForOrientation(3, FNSize{320, 568}), (FNPoint{284, 272}));
    EXPECT_DOUBLE_EQ(HTUserSessionController::progressIndicatorPositionForOrientation(1, FNSize{320, 568}).y, 0.85 * 568);
}
