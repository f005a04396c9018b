#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockOverlayContext.h"
#include "lockscreen/HTLockScreenView.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableViewRowAction.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWTableViewCellActionButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The demo phone locked without a passcode, one message on its lock screen whose reply takes text.
class HTLockScreenModalBannerShellTest : public HTLockScreenListTestCase {
protected:
    void SetUp() override
    {
        lock(withPasscode_);
        auto message = bulletin("1");
        auto reply = POAction::actionWithIdentifierTitle("reply", "Reply");
        reply->setActivationMode(POActionActivationModeBackground);
        reply->setBehavior(1);
        reply->setBlock([this](const std::shared_ptr<FNObject>&) {
            ++replies_;
            return true;
        });
        message->setSupplementaryActions({reply});
        publish(message);
        layOut();
        advance(0.5);
        runUntilIdle();
        ASSERT_EQ(list()->count(), 1u);
    }

    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    static std::shared_ptr<HTLockScreenNotificationCell> row()
    {
        return std::dynamic_pointer_cast<HTLockScreenNotificationCell>(
            listView()->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0)));
    }
    static bool modalBannerShows()
    {
        auto banners = HTBannerController::sharedInstance();
        return banners->isShowingBanner() && banners->isShowingModalBanner();
    }
    static bool overlayIsTheShownOne()
    {
        const auto& overlays = lockScreen()->prioritizedOverlays();
        return lockScreen()->modalBannerOverlayContext() && !overlays.empty() &&
               overlays.back() == lockScreen()->modalBannerOverlayContext();
    }

    // A finger swipes the row open onto its actions and taps the reply there.
    void chooseReplyOnTheRow()
    {
        auto cell = row();
        ASSERT_NE(cell, nullptr);
        const FNRect frame = cell->convertRectToView(cell->bounds(), nullptr);
        const FNPoint start{frame.maxX() - 30, frame.midY()};
        std::vector<PWTouchInjector::Step> swipe{{0, PWTouchInjector::Action::Down, start}};
        for (int frameIndex = 1; frameIndex <= 20; ++frameIndex)
            swipe.push_back({frameIndex / 60.0, PWTouchInjector::Action::Move, {start.x - 12.0 * frameIndex, start.y}});
        swipe.push_back({21 / 60.0, PWTouchInjector::Action::Up, {start.x - 240, start.y}});
        PWTouchInjector().perform(swipe);
        advance(0.5);
        runUntilIdle();
        ASSERT_TRUE(cell->isShowingRowActions());
        ASSERT_GE(cell->rowActions().size(), 2u);
        const auto& replyAction = cell->rowActions().front();
        const auto button = replyAction->button();
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->titleForState(PWControlStateNormal), std::optional<std::string>("Reply"));
        const FNRect buttonFrame = button->convertRectToView(button->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({buttonFrame.midX(), buttonFrame.midY()});
        runUntilIdle();
        advance(HTBannerController::kBannerAnimationDuration + 0.5);
        runTransitions();
    }

    // The quick reply takes the whole screen; a finger taps below the banner.
    void tapBesideTheBanner()
    {
        const FNSize screen = PWScreen::mainScreen()->bounds().size;
        PWTouchInjector().tapAtPoint({screen.width / 2, screen.height - 60});
        runUntilIdle();
        advance(HTBannerController::kBannerAnimationDuration + 0.5);
        runTransitions();
    }

    // A finger taps the banner's own face: its default action, which opens the application.
    void tapTheBanner()
    {
        auto banner = HTBannerController::sharedInstance()->bannerViewController();
        ASSERT_NE(banner, nullptr);
        auto chrome = banner->bannerContextView();
        ASSERT_NE(chrome, nullptr);
        const FNRect frame = chrome->convertRectToView(chrome->bounds(), nullptr);
        PWTouchInjector().tapAtPoint({frame.midX(), frame.minY() + 30});
        runUntilIdle();
        advance(HTBannerController::kBannerAnimationDuration + 0.5);
        runTransitions();
    }

    int replies_ = 0;
    bool withPasscode_ = false;
};

// The same phone with the passcode 1234.
class HTLockScreenModalBannerPasscodeShellTest : public HTLockScreenModalBannerShellTest {
protected:
    void SetUp() override
    {
        withPasscode_ = true;
        HTLockScreenModalBannerShellTest::SetUp();
    }
};

// The same phone, its lock button free to lock.
class HTLockScreenModalBannerLockButtonShellTest : public HTLockScreenModalBannerShellTest {
protected:
    void SetUp() override
    {
        allowAutoLock();
        HTLockScreenModalBannerShellTest::SetUp();
    }
};

} // namespace

// The reply chosen on a locked row comes in as a pulled-down banner: the lock screen dims under it,
// puts away its slide, grabbers, notifications and media and stops its slide's shimmer; a tap
// beside the banner sends it away and everything comes back, the phone still locked.
TEST_F(HTLockScreenModalBannerShellTest, TheLockScreenStandsBackWhileTheReplyBannerShows)
{
    const auto view = lockScreen()->lockScreenView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(lockScreen()->modalBannerOverlayContext());
    EXPECT_FALSE(view->notificationsViewHidden());
    EXPECT_TRUE(view->isAnimatingSlideToUnlockText());
    const bool mediaHiddenBefore = view->mediaControlsHidden();

    chooseReplyOnTheRow();
    ASSERT_TRUE(modalBannerShows()) << "the reply opens as a pulled-down banner";
    EXPECT_TRUE(overlayIsTheShownOne()) << "the lock screen dims under the banner";
    EXPECT_EQ(lockScreen()->modalBannerOverlayContext()->priority(), 5u);
    EXPECT_TRUE(view->notificationsViewHidden());
    EXPECT_TRUE(view->mediaControlsHidden());
    EXPECT_TRUE(view->pluginViewHidden());
    EXPECT_TRUE(view->modalAlertViewHidden());
    EXPECT_TRUE(view->isCameraGrabberHidden());
    EXPECT_TRUE(view->isTopGrabberHidden());
    EXPECT_FALSE(view->isAnimatingSlideToUnlockText()) << "the lock screen keeps still under the banner";
    EXPECT_TRUE(manager()->isUILocked());
    ASSERT_NE(HTRenderScreenToTestImage("lock-screen-under-reply-banner-phone", 1), nullptr);

    tapBesideTheBanner();
    EXPECT_FALSE(HTBannerController::sharedInstance()->isShowingBanner());
    EXPECT_FALSE(lockScreen()->modalBannerOverlayContext());
    EXPECT_TRUE(lockScreen()->prioritizedOverlays().empty()) << "the overlay goes with the banner";
    EXPECT_FALSE(view->notificationsViewHidden());
    EXPECT_EQ(view->mediaControlsHidden(), mediaHiddenBefore);
    EXPECT_FALSE(view->isTopGrabberHidden());
    EXPECT_TRUE(view->isAnimatingSlideToUnlockText()) << "the shimmer comes back";
    EXPECT_EQ(replies_, 0) << "tapped away, the reply is not sent";
    EXPECT_TRUE(manager()->isUILocked());
}

// Under a higher overlay the banner's overlay waits unseen and takes nothing away; when the banner
// goes the higher one is left as it was, never shown again.
TEST_F(HTLockScreenModalBannerShellTest, AHigherOverlayKeepsCoveringTheBannersOverlay)
{
    auto higher = std::make_shared<HTLockOverlayContext>(nullptr, 101);
    std::vector<std::string> journal;
    higher->setActivationBlock([&] { journal.push_back("on"); });
    higher->setDeactivationBlock([&] { journal.push_back("off"); });
    lockScreen()->addOverlayTransitionIfNecessaryAnimatedCompletion(higher, true, false, nullptr);
    runUntilIdle();
    chooseReplyOnTheRow();
    ASSERT_TRUE(modalBannerShows());
    ASSERT_TRUE(lockScreen()->modalBannerOverlayContext());
    EXPECT_EQ(lockScreen()->prioritizedOverlays().back(), higher) << "the higher overlay stays the shown one";
    EXPECT_EQ(journal, std::vector<std::string>{"on"});
    EXPECT_FALSE(lockScreen()->lockScreenView()->notificationsViewHidden()) << "the banner's overlay hides nothing from below";

    tapBesideTheBanner();
    EXPECT_FALSE(lockScreen()->modalBannerOverlayContext());
    EXPECT_EQ(lockScreen()->prioritizedOverlays(), std::vector<std::shared_ptr<HTLockOverlayContext>>{higher});
    EXPECT_EQ(journal, std::vector<std::string>{"on"});
}

// The lock button over the reply banner on the locked phone sends the banner away and turns the
// screen off, the lock screen left dark and still under no overlay; the next wake starts it moving.
TEST_F(HTLockScreenModalBannerLockButtonShellTest, TheLockButtonSendsTheReplyBannerAwayAndTurnsTheScreenOff)
{
    chooseReplyOnTheRow();
    ASSERT_TRUE(modalBannerShows());
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());

    HTPressLockButton();
    runUntilIdle();
    advance(HTBannerController::kBannerAnimationDuration + 0.5);
    runTransitions();
    EXPECT_FALSE(HTBannerController::sharedInstance()->isShowingBanner()) << "the banner goes with the press";
    EXPECT_FALSE(lockScreen()->modalBannerOverlayContext());
    EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn()) << "the press turns the screen off";
    EXPECT_TRUE(lockScreen()->isInScreenOffMode());
    EXPECT_FALSE(lockScreen()->lockScreenView()->isAnimatingSlideToUnlockText()) << "nothing moves on the dark screen";
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(replies_, 0);

    HTClickHomeButton();
    advance(0.5);
    runTransitions();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(lockScreen()->lockScreenView()->isAnimatingSlideToUnlockText()) << "the wake starts the shimmer";
}

// A cover closed over the reply banner darkens the locked phone at once: the banner goes and its
// going leaves the dark lock screen still.
TEST_F(HTLockScreenModalBannerLockButtonShellTest, ACoverClosedOverTheReplyBannerLeavesTheDarkLockScreenStill)
{
    chooseReplyOnTheRow();
    ASSERT_TRUE(modalBannerShows());

    KLSServerSimulation::sharedInstance()->input()->injectSmartCoverChange(true);
    runUntilIdle();
    advance(HTBannerController::kBannerAnimationDuration + 1);
    runTransitions();
    EXPECT_FALSE(HTBannerController::sharedInstance()->isShowingBanner());
    EXPECT_FALSE(lockScreen()->modalBannerOverlayContext());
    EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(lockScreen()->isInScreenOffMode());
    EXPECT_FALSE(lockScreen()->lockScreenView()->isAnimatingSlideToUnlockText()) << "nothing moves on the dark screen";
}

// Opening the message from the reply banner over the locked phone leaves the opening to the
// unlock, which opens it once: at once without a passcode; with one, the lock screen turns to the
// passcode holding the banner's action as the one in force, and the passcode opens it.
TEST_F(HTLockScreenModalBannerShellTest, OpeningFromTheReplyBannerWaitsForTheUnlock)
{
    chooseReplyOnTheRow();
    ASSERT_TRUE(modalBannerShows());
    tapTheBanner();
    EXPECT_FALSE(HTBannerController::sharedInstance()->isShowingBanner()) << "the chosen action takes the banner away";
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(actionRuns_, 1) << "the application opens once";
    EXPECT_EQ(HTBannerController::sharedInstance()->lockScreenActionContext(), nullptr);
}

TEST_F(HTLockScreenModalBannerPasscodeShellTest, OpeningFromTheReplyBannerWaitsForThePasscode)
{
    chooseReplyOnTheRow();
    ASSERT_TRUE(modalBannerShows());
    tapTheBanner();
    const auto banners = HTBannerController::sharedInstance();
    EXPECT_FALSE(banners->isShowingBanner());
    ASSERT_TRUE(manager()->isUILocked());
    EXPECT_EQ(actionRuns_, 0) << "nothing opens before the passcode";
    ASSERT_NE(banners->lockScreenActionContext(), nullptr);
    EXPECT_EQ(lockScreen()->currentLockScreenActionContext(), banners->lockScreenActionContext());
    ASSERT_TRUE(lockScreen()->isPasscodeLockVisible()) << "the lock screen asks for the passcode";

    auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockScreen()->lockScreenView()->passcodeView());
    ASSERT_TRUE(pad);
    HTTapKeypadDigits(pad, "1234");
    runUntilIdle();
    advance(1);
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(actionRuns_, 1) << "the passcode opens the application once";
    EXPECT_EQ(banners->lockScreenActionContext(), nullptr) << "nothing is left for a later unlock";
}
