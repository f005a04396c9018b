#include "support/HTShellTestCase.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"

#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeyboard.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "core/HTNotifications.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTDeviceLockController.h"
#include "managedconfig/MNProfileConnection.h"
#include "compositing/LYLayer.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTextField.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The lock screen of a booted demo device, swiped by a finger on the virtual clock.
class HTLockScreenSwipeTest : public HTShellTestCase {
protected:
    explicit HTLockScreenSwipeTest(const std::string& device) : HTShellTestCase(device) {}

    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenView> lockScreenView() { return HTTestLockScreen(manager())->lockScreenView(); }
    static double width() { return PWScreen::mainScreen()->bounds().size.width; }

    // A finger drawn across the middle of the screen towards the passcode page, then the
    // transitions it starts run out.
    void swipe(double distance)
    {
        const double y = PWScreen::mainScreen()->bounds().size.height / 2;
        HTDragFingerSideways(injector_, {width() / 2 - distance / 2, y}, distance);
        runTransitions();
    }

    PWTouchInjector injector_;
};

class HTLockScreenTabletSwipeTest : public HTLockScreenSwipeTest {
protected:
    HTLockScreenTabletSwipeTest() : HTLockScreenSwipeTest("demo-tablet") {}
};

class HTLockScreenPhoneSwipeTest : public HTLockScreenSwipeTest {
protected:
    HTLockScreenPhoneSwipeTest() : HTLockScreenSwipeTest("demo-phone") {}

    // Booted with the passcode "1234", locked, and swiped to the passcode page's keypad.
    std::shared_ptr<HTUIPasscodeLockViewWithKeypad> showTheKeypad()
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        boot();
        runTransitions();
        manager()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        auto view = lockScreenView();
        EXPECT_TRUE(view && view->window());
        if (!view)
            return nullptr;
        swipe(0.5 * width());
        EXPECT_EQ(view->currentPage(), HTLockScreenPagePasscode);
        return std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeView());
    }
};

} // namespace

// The lock page draws its slide-to-unlock text and chevron over the wallpaper on either device.
TEST_F(HTLockScreenPhoneSwipeTest, SlideToUnlockTextIsDrawn)
{
    allowAutoLock();
    boot();
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked() && lockScreenView());
    auto text = lockScreenView()->slideToUnlockView();
    ASSERT_TRUE(text && text->window());
    ASSERT_GT(text->alpha(), 0);
    const double scale = PWScreen::mainScreen()->scale();
    auto shown = HTRenderScreenToTestImage("lock-screen-phone-slide-to-unlock", scale);
    text->setHidden(true);
    auto without = PWScreenRenderImage(scale);
    text->setHidden(false);
    const FNRect rect = text->convertRectToView(text->bounds(), nullptr);
    ASSERT_GT(rect.size.width, 100);
    int changed = 0;
    for (int y = int(rect.minY() * scale); y < int(rect.maxY() * scale); ++y)
        for (int x = int(rect.minX() * scale); x < int(rect.maxX() * scale); ++x) {
            const auto a = shown->pixelAt(x, y), b = without->pixelAt(x, y);
            if (std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 0.3)
                ++changed;
        }
    EXPECT_GT(changed, 400);
}

// The demo tablet boots to its lock page; a swipe short of a fifth of the width falls back, one
// past it lands on the passcode page and, with no passcode, unlocks to the home screen.
TEST_F(HTLockScreenTabletSwipeTest, SwipePastTheShareUnlocks)
{
    boot();
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    auto view = lockScreenView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->window());
    EXPECT_EQ(view->currentPage(), HTLockScreenPageLock);
    HTRenderScreenToTestImage("lock-screen-tablet-lock-page", 1);

    swipe(0.2 * width() - 8);
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(view->currentPage(), HTLockScreenPageLock);

    swipe(0.2 * width() + 8);
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// Locked from the lock button's source, the phone with a passcode lands on its passcode page
// after a swipe, and the passcode typed on its keypad unlocks it.
TEST_F(HTLockScreenPhoneSwipeTest, SwipeThenPasscodeUnlocks)
{
    auto keypad = showTheKeypad();
    ASSERT_TRUE(keypad);
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_TRUE(HTTestLockScreen(manager())->isPasscodeLockVisible());
    HTRenderScreenToTestImage("lock-screen-phone-passcode-page", 1);

    const auto& keys = keypad->numberPad()->keyViews();
    for (int index : {0, 1, 2, 3}) {
        const FNRect frame = keys[index]->frame();
        injector_.tapAtPoint(keys[index]->superview()->convertPointToView(
            {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}, nullptr));
        advance(0.2);
    }
    runTransitions();
    EXPECT_FALSE(manager()->isUILocked());
}

// The passcode typed on the keypad opens the device while the page stays: the interface unlocks
// from the passcode page. The device opened another way (another process that has the passcode)
// leaves nothing to type: the page goes back to the lock page, with the interface still locked.
TEST_F(HTLockScreenPhoneSwipeTest, ThePasscodePageGoesOnlyWhenTheDeviceOpensAnotherWay)
{
    auto keypad = showTheKeypad();
    ASSERT_TRUE(keypad);
    auto view = lockScreenView();
    std::vector<HTLockScreenPage> pagesAtTheUnlock;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTDeviceLockStateChangedNotification, nullptr, nullptr, [&](const std::shared_ptr<FNNotification>&) {
            if (!manager()->isUILocked())
                pagesAtTheUnlock.push_back(view->currentPage());
        });
    HTTapKeypadDigits(keypad, "1234");
    advance(0.3);
    runTransitions();
    observation->cancel();
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_EQ(pagesAtTheUnlock, std::vector<HTLockScreenPage>{HTLockScreenPagePasscode});

    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    view = lockScreenView();
    ASSERT_TRUE(view && view->window());
    swipe(0.5 * width());
    ASSERT_EQ(view->currentPage(), HTLockScreenPagePasscode);
    FNError error;
    ASSERT_TRUE(MNProfileConnection::sharedConnection()->unlockDeviceWithPasscodeOutError("1234", &error)) << error.description;
    runTransitions();
    EXPECT_FALSE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(view->currentPage(), HTLockScreenPageLock);
    EXPECT_FALSE(view->passcodeView());
    EXPECT_FALSE(HTTestLockScreen(manager())->isPasscodeLockVisible());
}

// A finger that slides a little on a key of the passcode keypad types its digit and leaves the
// page where it is: while a key is touched the page scroll waits for a longer slide, and once the
// finger is up a short slide takes the page again.
TEST_F(HTLockScreenPhoneSwipeTest, AFingerSlidingOnAKeyTypesAndKeepsThePage)
{
    auto keypad = showTheKeypad();
    ASSERT_TRUE(keypad);
    auto view = lockScreenView();
    const auto& key = keypad->numberPad()->keyViews().at(4);
    const FNRect frame = key->convertRectToView(key->bounds(), nullptr);
    const double offset = view->scrollView()->contentOffset().x;
    const int finger = injector_.touchDownAtPoint({frame.midX(), frame.midY()});
    for (double travel = 5; travel <= 30; travel += 5) {
        advance(1.0 / 60);
        injector_.moveTouchToPoint(finger, {frame.midX() - travel, frame.midY()});
    }
    EXPECT_EQ(view->scrollView()->contentOffset().x, offset) << "the page stays under a finger on a key";
    injector_.liftTouch(finger);
    runTransitions();
    EXPECT_EQ(keypad->passcode(), "5");
    EXPECT_EQ(view->currentPage(), HTLockScreenPagePasscode);

    // Off the keys, the same slide moves the page.
    const FNRect title = keypad->titleLabel()->convertRectToView(keypad->titleLabel()->bounds(), nullptr);
    const int other = injector_.touchDownAtPoint({title.midX(), title.maxY() + 10});
    for (double travel = 5; travel <= 30; travel += 5) {
        advance(1.0 / 60);
        injector_.moveTouchToPoint(other, {title.midX() - travel, title.maxY() + 10});
    }
    EXPECT_NE(view->scrollView()->contentOffset().x, offset);
    injector_.liftTouch(other);
    runTransitions();
}

// On the booted tablet a tap on the lock page below its text bounces the page towards the
// passcode page and lets it fall back; once it has settled a second tap bounces it again; it
// stays locked.
TEST_F(HTLockScreenTabletSwipeTest, ATapBouncesTheLockPage)
{
    boot();
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    auto view = lockScreenView();
    ASSERT_TRUE(view && view->window());
    const double rest = view->horizontalOffsetForLockScreenPage(HTLockScreenPageLock);
    const FNPoint point{width() / 3, PWScreen::mainScreen()->bounds().size.height - 30};
    injector_.tapAtPoint(point);
    double farthest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        advance(1.0 / 60);
        farthest = std::max(farthest, rest - view->scrollView()->contentOffset().x);
    }
    EXPECT_NEAR(farthest, 22.5, 1) << "half of a 45-point jump";
    for (int frame = 0; frame < 120; ++frame)
        advance(1.0 / 60);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(view->scrollView()->contentOffset().x, rest);
    injector_.tapAtPoint(point);
    advance(0.1);
    EXPECT_GT(rest - view->scrollView()->contentOffset().x, 0);
    for (int frame = 0; frame < 120; ++frame)
        advance(1.0 / 60);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(view->scrollView()->contentOffset().x, rest);
    EXPECT_EQ(view->currentPage(), HTLockScreenPageLock);
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(HTTestLockScreen(manager())->hintManager()->gestureState(), HTLockScreenHintGestureStateNone);
}

// The demo tablet with a passcode boots locked; a swipe brings the passcode page, a wrong
// passcode typed on its keypad is refused, counted and shown, and empties the keypad; the right one
// reaches home.
TEST_F(HTLockScreenTabletSwipeTest, BootsLockedThenWrongAndRightPasscode)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    boot();
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    auto view = lockScreenView();
    ASSERT_TRUE(view && view->window());
    HTRenderScreenToTestImage("lock-screen-tablet-passcode-boot", 1);

    swipe(0.5 * width());
    EXPECT_EQ(view->currentPage(), HTLockScreenPagePasscode);
    EXPECT_TRUE(manager()->isUILocked());
    HTRenderScreenToTestImage("lock-screen-tablet-passcode-page", 1);

    auto keypad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeView());
    ASSERT_TRUE(keypad);
    const auto type = [&](const std::vector<int>& digits) {
        const auto& keys = keypad->numberPad()->keyViews();
        for (int index : digits) {
            const FNRect frame = keys[index]->frame();
            injector_.tapAtPoint(keys[index]->superview()->convertPointToView(
                {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}, nullptr));
            advance(0.05);
        }
        advance(0.3);
        runTransitions();
    };
    // Keys 0 to 8 are the digits 1 to 9.
    type({8, 8, 8, 8});
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_EQ(keypad->passcode(), "") << "a wrong passcode empties the keypad";
    EXPECT_TRUE(keypad->showsFailure()) << "the keypad says the passcode was wrong";
    EXPECT_EQ(HTDeviceLockController::sharedController()->failedUnlockAttempts(), 1);
    EXPECT_EQ(view->currentPage(), HTLockScreenPagePasscode);

    type({0, 1, 2, 3});
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    // The home screen's icons and dock come in after the unlock: the picture is of the settled one.
    advance(2);
    runTransitions();
    HTRenderScreenToTestImage("lock-screen-tablet-passcode-home", 1);
}

// The demo phone as it ships boots to its lock page; a swipe across half its width unlocks it to
// the home screen.
TEST_F(HTLockScreenPhoneSwipeTest, PhoneBootsLockedAndUnlocksBySwiping)
{
    allowAutoLock();
    boot();
    runTransitions();
    ASSERT_TRUE(manager()->isUILocked());
    auto view = lockScreenView();
    ASSERT_TRUE(view && view->window());
    EXPECT_EQ(view->currentPage(), HTLockScreenPageLock);
    HTRenderScreenToTestImage("lock-screen-phone-boot", 1);

    swipe(0.5 * width());
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    HTRenderScreenToTestImage("lock-screen-phone-swiped-home", 1);
}

namespace {

struct HTKeyboardPasscodeCase {
    const char* name;
    const char* passcode;
    int style;
    const char* wrong;
};

class HTLockScreenKeyboardPasscodeTest : public HTLockScreenPhoneSwipeTest,
                                         public testing::WithParamInterface<HTKeyboardPasscodeCase> {};

} // namespace

// A passcode the keypad cannot take, set as the user or a policy would: on the passcode page the
// entry field edits, with the keyboard up for letters and the view's own number pad for a long
// number; a wrong passcode typed on a keyboard is refused and empties the field, and the right one
// (a long number tapped on its pad and its "OK") unlocks to the home screen with the keyboard gone.
TEST_P(HTLockScreenKeyboardPasscodeTest, PasscodeTypedOnTheKeyboardUnlocks)
{
    const HTKeyboardPasscodeCase& c = GetParam();
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    boot();
    runTransitions();
    FNError error;
    ASSERT_TRUE(MNProfileConnection::sharedConnection()->changePasscodeFromToOutError("1234", c.passcode, &error))
        << error.description;
    EXPECT_EQ(HTDeviceLockController::sharedController()->currentPasscodeStyle(), c.style);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    auto view = lockScreenView();
    ASSERT_TRUE(view && view->window());
    EXPECT_FALSE(PWKeyboardIsOrderedIn());

    swipe(0.5 * width());
    ASSERT_EQ(view->currentPage(), HTLockScreenPagePasscode);
    auto field = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeyboard>(view->passcodeView());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->style(), c.style);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(PWTextField::_editingTextField(), field->passcodeField());
    const bool ownPad = c.style == HTUIPasscodeStyleLongNumeric;
    EXPECT_EQ(bool(field->numberPad()), ownPad);
    EXPECT_EQ(PWKeyboardIsOrderedIn(), !ownPad);

    PWKeyboardInjector keyboard;
    const auto type = [&](const std::string& text, bool submit) {
        for (char key : text) {
            EXPECT_TRUE(keyboard.typeKey(std::string(1, key))) << key;
        }
        if (submit) {
            EXPECT_TRUE(keyboard.typeKey("\r"));
        }
        // A submission is checked a moment after it is made.
        advance(0.3);
        runTransitions();
    };
    type(c.wrong, true);
    EXPECT_TRUE(manager()->isUILocked());
    EXPECT_TRUE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_EQ(field->passcode(), "") << "a wrong passcode empties the field";
    EXPECT_EQ(field->titleLabel()->text(), "Wrong Passcode");
    EXPECT_TRUE(field->isFirstResponder());

    if (ownPad) {
        HTTapNumberPadKeys(field, field->numberPad(), c.passcode);
    } else {
        // Each typed letter holds the page scroll back for a moment.
        const auto& pan = view->scrollView()->panGestureRecognizer();
        EXPECT_TRUE(keyboard.typeKey(std::string(1, c.passcode[0])));
        EXPECT_GT(pan->hysteresis(), PWPanGestureRecognizer::kHysteresis);
        advance(0.3);
        runUntilIdle();
        EXPECT_EQ(pan->hysteresis(), PWPanGestureRecognizer::kHysteresis);
        type(c.passcode + 1, false);
    }
    EXPECT_EQ(field->passcode(), c.passcode);
    advance(0.5);
    runTransitions();
    HTRenderScreenToTestImage(std::string("lock-screen-phone-keyboard-passcode-") + c.name, 1);

    if (ownPad) {
        const auto& ok = field->okButton();
        const FNRect frame = ok->convertRectToView(ok->bounds(), nullptr);
        injector_.tapAtPoint({frame.midX(), frame.midY()});
        advance(0.3);
        runTransitions();
    } else {
        type("", true);
    }
    EXPECT_FALSE(manager()->isUILocked());
    EXPECT_FALSE(HTDeviceLockController::sharedController()->isPasscodeLocked());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
    EXPECT_FALSE(PWTextField::_editingTextField());
}

INSTANTIATE_TEST_SUITE_P(Styles, HTLockScreenKeyboardPasscodeTest,
                         testing::Values(HTKeyboardPasscodeCase{"letters", "hearth7", 3, "hearth8"},
                                         HTKeyboardPasscodeCase{"long-number", "24681357", 2, "24681358"}),
                         [](const testing::TestParamInfo<HTKeyboardPasscodeCase>& info) {
                             return std::string(info.param.name == std::string("letters") ? "Letters" : "LongNumber");
                         });

// Dragged towards its passcode page, the tablet's lock screen fades in its own bar with the time
// alone, fed by a provider of its own, while the main bar hides its time.
TEST_F(HTLockScreenTabletSwipeTest, TheFakeBarWithTheTimeKeepsTheTimeWhileThePageMoves)
{
    writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
    boot();
    runTransitions();
    auto view = lockScreenView();
    ASSERT_TRUE(view && view->window());
    auto bar = view->fakeStatusBarWithTimeView();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->showsOnlyCenterItems());
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);

    const double y = PWScreen::mainScreen()->bounds().size.height / 2;
    const int finger = injector_.touchDownAtPoint({width() / 4, y});
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        injector_.moveTouchToPoint(finger, {width() / 4 + 0.4 * width() * step / 10, y});
        runUntilIdle();
    }
    EXPECT_GT(bar->alpha(), 0.2);
    EXPECT_TRUE(bar->showsTime());
    EXPECT_NE(std::string(bar->effectiveData().timeString), "");
    EXPECT_FALSE(PWApplication::sharedApplication()->statusBar()->showsTime()) << "the main bar leaves the time to the fake one";
    EXPECT_FALSE(bar->layer()->contents()) << "nothing at the sides";
    EXPECT_TRUE(bar->timeView()->layer()->contents());
    HTRenderScreenToTestImage("lock-screen-tablet-fake-bar-with-time", 1);
    injector_.liftTouch(finger);
    runTransitions();
}
