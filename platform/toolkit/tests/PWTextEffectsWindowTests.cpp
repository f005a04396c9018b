#include "toolkit/PWTextEffectsWindow.h"

#include "compositing/GXImage.h"
#include "foundation/FNRunLoopTesting.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A full-screen application window under the keyboard, counting the fingers that reach it.
class PWTextEffectsWindowTest : public testing::Test {
protected:
    class CountingView : public PWView {
    public:
        using PWView::PWView;
        void touchesBegan(const Touches&, const std::shared_ptr<PWEvent>&) override { ++touches; }
        int touches = 0;
    };
    void SetUp() override
    {
        application_ = std::make_shared<PWWindow>();
        content_ = std::make_shared<CountingView>(application_->bounds());
        content_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.3, 0.6, 1));
        application_->addSubview(content_);
        application_->makeKeyAndVisible();
    }
    void TearDown() override
    {
        PWKeyboardOrderOutAutomaticSkippingAnimation();
        PWTextEffectsWindow::lowerTextEffectsWindowsForHideNotificationCenter();
    }
    static void run(double seconds)
    {
        FNRunLoopTesting::advanceTimeForTesting(seconds);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    static FNSize screen() { return PWScreen::mainScreen()->bounds().size; }

    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> application_;
    std::shared_ptr<CountingView> content_;
};

} // namespace

// Ordered in, the keyboard slides up into the text-effects window at the foot of the screen and is
// drawn there over the application; ordered out it slides away and the window hides at the end.
TEST_F(PWTextEffectsWindowTest, KeyboardSlidesInAndOutOfItsWindow)
{
    PWKeyboardOrderInAutomatic();
    auto window = PWTextEffectsWindow::sharedTextEffectsWindowIfExists();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(window->_isInternalWindow());
    ASSERT_TRUE(window->keyboardView());
    run(PWKeyboardOrderAnimationDuration + 0.05);
    const FNRect keyboard = window->keyboardView()->convertRectToView(window->keyboardView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(keyboard.maxY(), screen().height);
    EXPECT_DOUBLE_EQ(keyboard.width(), screen().width);
    EXPECT_GT(keyboard.height(), 100);
    auto picture = PWScreenRenderImage(1);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->writePNGToHostPath(TSBinaryDirectory() + "/keyboard-in-text-effects-window.png"));
    // Above, the application; below, the keyboard's plate.
    const GXColor top = picture->pixelAt(int(screen().width / 2), 20);
    const GXColor plate = picture->pixelAt(2, int(screen().height - 4));
    EXPECT_LT(top.red, 0.2);
    EXPECT_GT(plate.red, 0.7);

    PWKeyboardOrderOutAutomatic();
    EXPECT_FALSE(window->isHidden()) << "still sliding out";
    run(PWKeyboardOrderAnimationDuration + 0.05);
    EXPECT_TRUE(window->isHidden());
    const GXColor after = PWScreenRenderImage(1)->pixelAt(2, int(screen().height - 4));
    EXPECT_LT(after.red, 0.2);
}

// A finger on the keyboard stays with it; one above it reaches the application under the window.
TEST_F(PWTextEffectsWindowTest, OnlyTheKeyboardTakesFingers)
{
    PWKeyboardOrderInAutomaticSkippingAnimation();
    PWTouchInjector fingers;
    fingers.tapAtPoint({screen().width / 2, screen().height - 20});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(content_->touches, 0);
    fingers.tapAtPoint({screen().width / 2, 40});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(content_->touches, 1);
}

// The window lies over the lock screen's level; raised for the notification centre it goes over
// the notification window (lock screen + 8), and lowered back. A keyboard typing for a higher key
// window comes up over that window.
TEST_F(PWTextEffectsWindowTest, LevelFollowsTheNotificationCentreAndTheKeyWindow)
{
    PWKeyboardOrderInAutomaticSkippingAnimation();
    auto window = PWTextEffectsWindow::sharedTextEffectsWindow();
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 1);
    PWTextEffectsWindow::raiseTextEffectsWindowsForShowNotificationCenter();
    EXPECT_TRUE(window->isRaisedForNotificationCenter());
    EXPECT_GT(window->windowLevel(), PWHearthLockScreenWindowLevel + 8);
    PWTextEffectsWindow::lowerTextEffectsWindowsForHideNotificationCenter();
    EXPECT_FALSE(window->isRaisedForNotificationCenter());
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 1);
    PWKeyboardOrderOutAutomaticSkippingAnimation();

    auto alert = std::make_shared<PWWindow>();
    alert->setWindowLevel(PWWindowLevelAlert);
    alert->makeKeyAndVisible();
    PWKeyboardOrderInAutomaticSkippingAnimation();
    EXPECT_GT(window->windowLevel(), PWWindowLevelAlert);
}
