#include "core/HTCommon.h"
#include "core/HTNotifications.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthuiservices/HTUIVibrantButton.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "login/HTLockScreenLogoutButtonViewController.h"
#include "login/HTLockScreenUserPictureViewController.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenUserPictureView.h"
#include "foundation/FNNotificationCenter.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "login/HTUserSessionController.h"
#include "stagehand/SHSystemService.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "contacts/CQMonogrammer.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"
#include "usermanagement/UZUserManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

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
        auto lockScreen = HTTestLockScreenIfExists();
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
    // At full graphics quality its backing is the vibrant tint of the wallpaper under it.
    if (HTGraphicsQuality() == 100) {
        ASSERT_TRUE(button->vibrantSettings());
        EXPECT_TRUE(button->tintView() && !button->tintView()->isHidden());
        EXPECT_TRUE(button->backgroundColor()->isEqual(PWColor::clearColor().get()));
    }
    HTRenderScreenToTestImage("lock-screen-logout-button-tablet", 0.5);

    button->sendActionsForControlEvents(PWControlEventTouchUpInside);
    runUntilIdle();
    auto alert = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_NE(alert, nullptr);
    // It fades in over the lock screen.
    advance(0.15);
    ASSERT_NE(alert->display(), nullptr);
    EXPECT_NEAR(alert->display()->presentationAlpha(), 0.5, 0.2);
    runTransitions();
    EXPECT_EQ(UZUserManager::sharedManager()->switchesForSimulation(), (std::vector<std::string>{"login"}));
    auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name(), "logout");
    EXPECT_TRUE(overlay->isFrozen());
    // The shell prepared for its relaunch, then the switch ended the session, to start it again.
    const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].kind, SHSystemService::Request::PrepareForExitAndRelaunch);
    EXPECT_EQ(requests.back().kind, SHSystemService::Request::SessionEnd);
    EXPECT_TRUE(SHSystemService::sharedInstance()->relaunchIsDue());
}

// A shared device's lock screen shows whose it is, under every other overlay (priority 1); the
// picture goes while the notification list shows and comes back fully opaque after it.
TEST_P(HTLockScreenLogoutTest, TheUserPictureGivesWayToTheList)
{
    bootLocked();
    auto lockScreen = HTTestLockScreenIfExists();
    ASSERT_NE(lockScreen, nullptr);
    auto picture = lockScreen->userPictureOverlayController();
    if (!GetParam()) {
        EXPECT_EQ(picture, nullptr);
        return;
    }
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(lockScreen->prioritizedOverlays().empty());
    EXPECT_EQ(lockScreen->prioritizedOverlays().front()->viewController(), std::static_pointer_cast<HTLockOverlayViewController>(picture));
    EXPECT_EQ(lockScreen->prioritizedOverlays().front()->priority(), 1u);
    ASSERT_NE(picture->user(), nullptr);
    auto view = picture->userPictureView();
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->diameter(), 256);
    // The monogram, drawn at the diameter, a little above the overlay's middle.
    auto monogram = view->monogramLegibilityView();
    ASSERT_NE(monogram->image(), nullptr);
    EXPECT_EQ(monogram->image()->size(), (FNSize{256, 256}));
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(monogram->frame().origin.y, std::round((view->bounds().size.height - 256) / 2) - 20);
    EXPECT_DOUBLE_EQ(monogram->frame().origin.x, std::round((view->bounds().size.width - 256) / 2));
    auto screen = HTRenderScreenToTestImage("lock-screen-user-picture-tablet", 0.5);
    ASSERT_TRUE(screen);
    // The initials stand out light from the dark wallpaper.
    const FNRect initials = view->convertRectToView(monogram->frame(), nullptr);
    EXPECT_GT(HTLightestLightnessInRect(*screen, initials), 0.7);

    auto center = FNNotificationCenter::defaultCenter();
    center->postNotificationName(HTLockScreenNotificationListDidAppearNotification, lockScreen);
    EXPECT_TRUE(picture->shouldBeHidden());
    EXPECT_DOUBLE_EQ(view->alpha(), 0);
    center->postNotificationName(HTLockScreenNotificationListDidDisappearNotification, lockScreen);
    EXPECT_FALSE(picture->shouldBeHidden());
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
}

// The session may end while the goodbye still fades in: the shell ended then frees itself whole,
// the workspace and the transaction still under way (each holding the other) among the rest, and
// the next shell's count of significant animations owes nothing to the ended one's.
TEST_P(HTLockScreenLogoutTest, AShellEndedDuringTheGoodbyesTransitionIsFreed)
{
    if (!GetParam())
        GTEST_SKIP() << "only a shared device logs out";
    bootLocked();
    auto controller = logoutButton();
    ASSERT_NE(controller, nullptr);
    controller->button()->sendActionsForControlEvents(PWControlEventTouchUpInside);
    runUntilIdle();
    advance(0.05);
    runUntilIdle();
    auto workspace = HTMainWorkspace::sharedInstance();
    auto transaction = workspace->currentTransaction();
    ASSERT_NE(transaction, nullptr) << "the goodbye came in at once";
    ASSERT_TRUE(HTIsSignificantAnimationInProgress());
    auto alert = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_NE(alert, nullptr);
    struct Kept {
        const char* what;
        std::weak_ptr<FNObject> object;
    };
    const std::vector<Kept> kept = {{"workspace", workspace},
                                    {"transaction", transaction},
                                    {"goodbye", alert},
                                    {"lock screen", HTLockScreenManager::sharedInstance()->lockScreenViewControllerIfExists()},
                                    {"session controller", hearth()->userSessionController()},
                                    {"user manager", UZUserManager::sharedManager()}};
    workspace.reset();
    transaction.reset();
    alert.reset();
    controller.reset();
    // The system ends the shell as it stands and starts it again.
    endShell();
    boot();
    for (const Kept& each : kept)
        EXPECT_TRUE(each.object.expired()) << each.what << " outlived its shell";
    runTransitions();
    EXPECT_FALSE(HTIsSignificantAnimationInProgress());
}

INSTANTIATE_TEST_SUITE_P(Devices, HTLockScreenLogoutTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Shared" : "Own"); });

namespace {

// The monogram is drawn again for each new contact, not for a new diameter; dark initials where
// the settings draw dark text (style 1), light ones otherwise.
TEST(HTLockScreenUserPictureViewTest, MonogramFollowsTheContact)
{
    auto view = HTLockScreenUserPictureView::withFrameStyle(FNRect::make(0, 0, 320, 480), 0);
    auto monogram = view->monogramLegibilityView();
    EXPECT_EQ(monogram->image(), nullptr);
    view->setContact(CTContact{"Ada", "Lovelace", ""});
    auto first = monogram->image();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), (FNSize{256, 256}));
    view->setDiameter(100);
    EXPECT_EQ(monogram->image(), first);
    view->setContact(CTContact{"Grace", "Hopper", ""});
    ASSERT_NE(monogram->image(), first);
    EXPECT_EQ(monogram->image()->size(), (FNSize{100, 100}));

    struct Case {
        long legibility;
        int monogram;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 3}, Case{2, 2}, Case{7, 2}}) {
        auto settings = std::make_shared<_PWLegibilitySettings>(c.legibility, nullptr);
        EXPECT_EQ(HTLockScreenUserPictureView::_monogrammerForLegibilitySettingsDiameter(settings, 64)->style(), c.monogram) << c.legibility;
    }
    EXPECT_EQ(HTLockScreenUserPictureView::_monogrammerForLegibilitySettingsDiameter(nullptr, 64)->style(), 2);
}

} // namespace

