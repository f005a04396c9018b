#include "foundation/FNPropertyListSerialization.h"
#include "hearthuiservices/HTUIVibrantButton.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "login/HTLockScreenLogoutButtonViewController.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "stagehand/SHSystemService.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWLabel.h"
#include "usermanagement/UZUserManager.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

// The demo tablet at its lock screen, shared by several users or not.
class HTLockScreenLogoutTest : public HTShellTestCase, public testing::WithParamInterface<bool> {
protected:
    HTLockScreenLogoutTest() : HTShellTestCase("demo-tablet")
    {
        if (!GetParam())
            return;
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        plist->set("UserSessions", FNValue::dictionary({{"MultiUser", true}, {"User", "ava"}, {"GivenName", "Ava"}}));
        writePlist("/device.plist", *plist);
    }
    static std::shared_ptr<HTLockScreenLogoutButtonViewController> logoutButton()
    {
        auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists();
        return lockScreen ? lockScreen->logoutButtonViewController() : nullptr;
    }
};

} // namespace

// Only a shared device's lock screen offers to log out; pressing it locks nothing more but
// shows the goodbye, and once nothing runs the screen is frozen for the relaunch.
TEST_P(HTLockScreenLogoutTest, TheButtonLogsOut)
{
    bootLocked();
    auto controller = logoutButton();
    if (!GetParam()) {
        EXPECT_EQ(controller, nullptr);
        return;
    }
    ASSERT_NE(controller, nullptr);
    auto button = controller->button();
    EXPECT_EQ(button->title(), "Log Out");
    EXPECT_FALSE(button->isHidden());
    EXPECT_GT(button->frame().size.width, 0);
    HTRenderScreenToTestImage("lock-screen-logout-button-tablet", 0.5);

    button->sendActionsForControlEvents(PWControlEventTouchUpInside);
    runTransitions();
    auto alert = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(UZUserManager::sharedManager()->switchesForSimulation(), (std::vector<std::string>{"login"}));
    auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name(), "logout");
    EXPECT_TRUE(overlay->isFrozen());
    const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, SHSystemService::Request::PrepareForExitAndRelaunch);
}

INSTANTIATE_TEST_SUITE_P(Devices, HTLockScreenLogoutTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Shared" : "Own"); });
