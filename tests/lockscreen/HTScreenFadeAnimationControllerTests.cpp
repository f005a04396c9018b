#include "support/HTShellTestCase.h"
#include "assistant/HTAssistantController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "support/HTHomeButtonPresses.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"

#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTScreenFadeAnimationController.h"
#include "core/HTSecureWindow.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "toolkit/PWStatusBarWindow.h"
#include "statusbar/HTStatusBarAlphaChangeAssertion.h"
#include "support/HTTestImages.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "wallpaper/HTWallpaperController.h"

#include <gtest/gtest.h>

namespace {

// The booted tablet, locked, with a lock-screen view of its own and its date view.
class HTScreenFadeAnimationControllerTest : public HTShellTestCase {
protected:
    HTScreenFadeAnimationControllerTest() : HTShellTestCase("demo-tablet") {}

    void SetUp() override
    {
        boot();
        runTransitions();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        // Awake: the screen shows the lock screen.
        HTBacklightController::sharedInstance()->turnOnScreenFullyWithBacklightSource(0);
        runUntilIdle();
        ASSERT_FALSE(HTIsScreenBlanked());
        // The lock-screen picture is the one shown.
        HTWallpaperController::sharedInstance()->setVariant(0);
        runUntilIdle();
        view_ = HTLockScreenView::withFrame(PWScreen::mainScreen()->bounds());
        date_ = HTFLockScreenDateView::withFrame(FNRect::make(0, 0, 0, 0));
        view_->setDateView(date_);
        view_->layoutIfNeeded();
    }

    static std::shared_ptr<HTScreenFadeAnimationController> fade() { return HTScreenFadeAnimationController::sharedInstance(); }
    void fadeIn(std::function<void()> completion)
    {
        fade()->prepareToFadeInWithTimeAlphaDateAlphaStatusBarAlphaLockScreenViewExistingDateViewCompletion(
            1, 1, 1, view_, date_, std::move(completion));
    }
    // The lock-screen picture as shown: its own view, or the shared one while that shows it.
    static FNRect wallpaperContents()
    {
        auto view = HTWallpaperController::sharedInstance()->_activeWallpaperView();
        return view ? view->contentsRect() : FNRect::make(0, 0, 0, 0);
    }

    std::shared_ptr<HTLockScreenView> view_;
    std::shared_ptr<HTFLockScreenDateView> date_;
};

} // namespace

// A fade-in: the fade window sits at the lock-screen level + 4; the status bar is held at alpha 0
// until the content comes in; the wallpaper settles to its plain size;
// the lock screen's own date view is hidden until the two swap; the completion runs once.
TEST_F(HTScreenFadeAnimationControllerTest, FadeInRisesFromBlack)
{
    int done = 0;
    fadeIn([&done] { ++done; });
    ASSERT_TRUE(fade()->fadeWindow());
    EXPECT_EQ(fade()->fadeWindow()->windowLevel(), PWHearthLockScreenWindowLevel + 4);
    EXPECT_TRUE(fade()->isFadeInAnimationInProgress());
    // The fade holds the status bar's alpha at level 6 until its content is in.
    auto* held = HTAppStatusBarManager::sharedInstance()->_activeAssertion();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->level(), 6u);
    EXPECT_TRUE(date_->isHidden());
    EXPECT_EQ(fade()->overlayView()->alpha(), 0) << "the overlay's model value is its target";
    EXPECT_GT(fade()->overlayView()->presentationAlpha(), 0.9);
    advance(0.05);
    // Mid-fade, as a picture.
    EXPECT_TRUE(HTRenderScreenToTestImage("lockscreen-mid-fade-tablet", 0.5));
    advance(fade()->fadeInAnimationDuration() + 0.5);
    runUntilIdle();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade()->isFadeInAnimationInProgress());
    EXPECT_EQ(fade()->fadeWindow(), nullptr);
    EXPECT_EQ(wallpaperContents(), FNRect::make(0, 0, 1, 1));
    EXPECT_FALSE(date_->isHidden());
    EXPECT_NE(HTAppStatusBarManager::sharedInstance()->_activeAssertion(), held);
    EXPECT_EQ(HTAppStatusBarManager::sharedInstance()->statusBarAlpha(), 1);
}

// With inverted colours the overlay is drawn white, which the display shows as black, and black
// again when they are turned off; the whole fade-in picture is then inverted too.
TEST_F(HTScreenFadeAnimationControllerTest, InvertedColoursWhitenTheOverlay)
{
    auto overlayWhite = [] {
        double white = -1, alpha = -1;
        EXPECT_TRUE(fade()->overlayView()->backgroundColor()->getWhiteAlpha(&white, &alpha));
        EXPECT_EQ(alpha, 1);
        return white;
    };
    EXPECT_EQ(overlayWhite(), 0);
    for (const bool inverted : {true, false}) {
        SCOPED_TRACE(inverted);
        FNUserDefaults::globalDomain()->setBoolForKey(inverted, kPWAccessibilityInvertColorsKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityInvertColorsStatusDidChangeNotification);
        EXPECT_EQ(overlayWhite(), inverted ? 1 : 0);
    }
}

// The assistant coming up on the main screen takes the fading date away over 0.3 s.
TEST_F(HTScreenFadeAnimationControllerTest, TheAssistantHidesTheFadingDate)
{
    // Made before the lock, the fade follows it with a date view of its own.
    fade();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    HTBacklightController::sharedInstance()->turnOnScreenFullyWithBacklightSource(0);
    runUntilIdle();
    auto date = fade()->dateView();
    ASSERT_TRUE(date) << "locked, the fade keeps a date view";
    fade()->setDateViewAlpha(1);
    HTHoldHomeButtonForAssistant();
    ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen));
    EXPECT_EQ(date->alpha(), 0);
    EXPECT_EQ(date->presentationAlpha(), 0) << "gone after the 0.3 s fade";
}

// A fade-out sits at the HUD level + 2 and enlarges the wallpaper again; a fade-out requested
// during a fade-in ends the fade-in at once, its completion included, each completion once.
TEST_F(HTScreenFadeAnimationControllerTest, FadeOutEndsAFadeIn)
{
    std::vector<std::string> done;
    fadeIn([&done] { done.push_back("in"); });
    advance(0.05);
    fade()->fadeOutWithCompletion([&done] { done.push_back("out"); });
    EXPECT_EQ(done, (std::vector<std::string>{"in"}));
    ASSERT_TRUE(fade()->fadeWindow());
    EXPECT_EQ(fade()->fadeWindow()->windowLevel(), PWHUDWindowLevel + 2);
    EXPECT_TRUE(fade()->isFadeOutAnimationInProgress());
    EXPECT_FALSE(fade()->isFadeInAnimationInProgress());
    advance(fade()->fadeOutAnimationDuration() + 0.5);
    runUntilIdle();
    EXPECT_EQ(done, (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(wallpaperContents(), FNRect::make(-0.025, -0.025, 1.05, 1.05));
    EXPECT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
}

// A fade-in asked for while the screen is blanked waits for the backlight's pre-fade activation;
// a fade-out meanwhile runs the fade-in's completion and its animations never start.
TEST_F(HTScreenFadeAnimationControllerTest, ABlankedScreenHoldsTheFadeIn)
{
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    runUntilIdle();
    int done = 0;
    fadeIn([&done] { ++done; });
    // The wallpaper waits 5 % enlarged.
    EXPECT_EQ(wallpaperContents(), FNRect::make(-0.025, -0.025, 1.05, 1.05));
    advance(2);
    runUntilIdle();
    EXPECT_TRUE(fade()->isFadeInAnimationInProgress()) << "still waiting for the screen";
    EXPECT_EQ(done, 0);
    fade()->fadeOutWithCompletion(nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(fade()->isFadeInAnimationInProgress());
    advance(fade()->fadeOutAnimationDuration() + 0.5);
    runUntilIdle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(fade()->fadeWindow(), nullptr);
}

// The shell's status bar comes in with the lock screen's content: dark at first, part way up
// mid-fade, whole at the end.
TEST_F(HTScreenFadeAnimationControllerTest, TheStatusBarFadesInWithTheContent)
{
    fadeIn(nullptr);
    auto bar = PWStatusBarWindow::sharedStatusBarWindow()->statusBar();
    EXPECT_EQ(bar->presentationAlpha(), 0);
    advance(0.5);
    runUntilIdle();
    EXPECT_GT(bar->presentationAlpha(), 0.1);
    EXPECT_LT(bar->presentationAlpha(), 0.9);
    advance(fade()->fadeInAnimationDuration() + 2);
    runUntilIdle();
    EXPECT_EQ(bar->presentationAlpha(), 1);
}
