#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "iconmodel/HTApplicationIcon.h"
#include "foundation/FNAssert.h"
#include "gestures/HTReachabilityManager.h"
#include "gestures/HTReachabilityTrigger.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "iconmodel/HTApplicationIcon.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/root/HTHomeScreenView.h"
#include "homescreen/root/HTHomeScreenViewController.h"
#include "homescreen/root/HTHomeScreenWindow.h"
#include "homescreen/root/HTIconContentView.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTLeafIcon.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconListView.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "compositing/GXImage.h"
#include "iconmodel/HTIconModel.h"
#include "workspace/HTWorkspace.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWGeometryValue.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTextEffectsWindow.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWWindow.h"
#include "applications/HTApplication.h"
#include "wallpaper/HTWallpaperController.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Remembers how each rotation it is told of runs.
class HTRotationRecordingController : public PWViewController {
public:
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override
    {
        sizes.push_back(size);
        animated.push_back(coordinator->isAnimated());
        auto trigger = HTReachabilityManager::sharedInstance()->trigger();
        reachabilityTriggerOn.push_back(trigger && trigger->isEnabled());
    }
    std::vector<FNSize> sizes;
    std::vector<bool> animated;
    // Whether a double touch on the home button could shift the screen down while it turns.
    std::vector<bool> reachabilityTriggerOn;
};

// The demo tablet (rotation style 1) unlocked on its home screen.
class HTHomeScreenWindowTest : public HTUnlockedShellTestCase {
protected:
    explicit HTHomeScreenWindowTest(const std::string& device = "demo-tablet") : HTUnlockedShellTestCase(device) {}
    static std::shared_ptr<HTHomeScreenWindow> window()
    {
        return std::dynamic_pointer_cast<HTHomeScreenWindow>(HTUIController::sharedInstance()->window());
    }
    // The first folder opened while editing, its name field typing with the keyboard up; none
    // when any of that fails.
    std::shared_ptr<PWTextField> startNamingAFolder()
    {
        auto icons = HTIconController::sharedInstance();
        std::shared_ptr<HTFolder> folder;
        for (std::size_t index = 0; !folder && index < icons->model()->rootFolder()->lists().size(); ++index)
            for (const auto& icon : icons->model()->rootFolder()->lists()[index]->icons())
                if (icon->isFolderIcon())
                    folder = icon->folder();
        if (!folder)
            return nullptr;
        icons->setIsEditing(true);
        icons->openFolderAnimated(folder, false);
        runTransitions();
        auto controller = icons->_openFolderController();
        auto title = controller ? controller->contentView()->titleTextField() : nullptr;
        if (!title || !title->becomeFirstResponder())
            return nullptr;
        runUntilIdle();
        return PWKeyboardIsOrderedIn() ? title : nullptr;
    }
    static std::shared_ptr<HTHomeScreenViewController> controller() { return window()->homeScreenViewController(); }
    std::shared_ptr<HTRotationRecordingController> recordRotations()
    {
        auto recorder = std::make_shared<HTRotationRecordingController>();
        controller()->addChildViewController(recorder);
        return recorder;
    }
};

class HTHomeScreenWindowPhoneTest : public HTHomeScreenWindowTest {
protected:
    HTHomeScreenWindowPhoneTest() : HTHomeScreenWindowTest("demo-phone") {}
};

// The demo tablet with reachability offered and switched on by the user.
class HTHomeScreenWindowReachabilityTest : public HTHomeScreenWindowTest {
protected:
    void SetUp() override
    {
        setDeviceAnswer("PWReachability", true);
        HTHomeScreenWindowTest::SetUp();
        HTReachabilityManager::sharedInstance()->setReachabilityEnabled(true);
    }
};

// The shell's home-screen window sits just below the normal level, makes its own root view
// controller (refusing one given to it) and keeps its root view window-sized.
TEST_F(HTHomeScreenWindowTest, WindowAtItsLevelWithItsOwnController)
{
    auto home = window();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->windowLevel(), PWWindowLevelNormal - 2);
    EXPECT_FALSE(home->isOpaque());
    EXPECT_EQ(home->debugName(), "Hearth");
    ASSERT_NE(controller(), nullptr);
    auto view = std::dynamic_pointer_cast<HTHomeScreenView>(controller()->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame(), home->bounds());
    view->setFrame(FNRect::make(10, 10, 50, 50));
    EXPECT_EQ(view->frame(), home->bounds());
    EXPECT_EQ(std::dynamic_pointer_cast<HTIconContentView>(view->subviews().front()),
              HTIconController::sharedInstance()->contentView());

    EXPECT_THROW(HTHomeScreenWindow(PWScreen::mainScreen(), HTWindow::defaultLayoutStrategy(), "Other",
                                    std::make_shared<PWViewController>(), nullptr),
                 FNInternalInconsistencyException);
    HTHomeScreenView loose(FNRect::make(1, 2, 3, 4));
    EXPECT_EQ(loose.frame(), FNRect::make(1, 2, 3, 4));
}

// Rotation is refused while anything on the home screen moves or is held, in every one of its
// gates, each reached as the user reaches it; with none of them it is allowed.
TEST_F(HTHomeScreenWindowTest, RotationGates)
{
    auto icons = HTIconController::sharedInstance();
    auto root = icons->_rootFolderController();
    // The user stays at the screen, so the idle timer never locks the tablet meanwhile.
    const auto settle = [this] {
        runUntilIdle();
        for (int step = 0; step < 16; ++step) {
            HTBacklightController::sharedInstance()->resetIdleTimerAndUndim(false);
            advance(0.25);
            runUntilIdle();
        }
    };
    const auto pointOf = [](const std::shared_ptr<HTIconView>& view) {
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        return FNPoint{view->window()->frame().minX() + inWindow.x, view->window()->frame().minY() + inWindow.y};
    };
    const auto viewOf = [&](const std::shared_ptr<HTIcon>& icon) {
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        return icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    };
    std::shared_ptr<HTIcon> application, folder;
    long folderPage = 0;
    for (long page = 0; page < long(root->iconListViewCount()); ++page)
        for (const auto& icon : root->iconListViewAtIndex(page)->icons()) {
            if (!application && page == 0 && icon->isApplicationIcon())
                application = icon;
            if (!folder && icon->isFolderIcon()) {
                folder = icon;
                folderPage = page;
            }
        }
    ASSERT_TRUE(application && folder);
    PWTouchInjector panel;
    int finger = 0;
    struct Gate {
        const char* name;
        std::function<void(bool)> set;
    };
    // Picking an icon up starts editing, which gives the pages an empty one to scroll to.
    const Gate gates[] = {
        {"grabbed icon",
         [&](bool on) {
             if (on) {
                 finger = panel.touchDownAtPoint(pointOf(viewOf(application)));
                 advance(0.8);
                 runUntilIdle();
                 EXPECT_TRUE(icons->grabbedIcon());
             } else {
                 panel.liftTouch(finger);
                 settle();
             }
         }},
        {"scrolling",
         [&](bool on) {
             // A finger swiping the pages across, still down.
             const FNRect screen = PWScreen::mainScreen()->bounds();
             if (on) {
                 finger = panel.touchDownAtPoint({screen.size.width * 0.8, screen.size.height * 0.6});
                 for (double x : {0.75, 0.7, 0.6, 0.5}) {
                     advance(0.02);
                     panel.moveTouchToPoint(finger, {screen.size.width * x, screen.size.height * 0.6});
                 }
                 runUntilIdle();
             } else {
                 panel.liftTouch(finger);
                 settle();
                 icons->scrollToIconListAtIndexAnimate(0, false);
             }
         }},
        {"animating folder",
         [&](bool on) {
             if (on) {
                 icons->scrollToIconListAtIndexAnimate(folderPage, false);
                 panel.tapAtPoint(pointOf(viewOf(folder)));
                 runUntilIdle();
                 advance(0.1);
                 runUntilIdle();
             } else {
                 settle();
                 EXPECT_TRUE(icons->hasOpenFolder());
                 icons->closeFolderAnimated(false);
                 icons->scrollToIconListAtIndexAnimate(0, false);
                 runUntilIdle();
             }
         }},
        {"touched down",
         [&](bool on) {
             if (on) {
                 finger = panel.touchDownAtPoint(pointOf(viewOf(application)));
                 runUntilIdle();
             } else {
                 panel.cancelTouch(finger);
                 runUntilIdle();
             }
         }},
        {"prevention reason", [&](bool on) { controller()->setAllowIconRotationForReason(!on, "Test"); }},
    };
    EXPECT_TRUE(controller()->shouldAutorotate());
    EXPECT_EQ(controller()->supportedInterfaceOrientations(), PWViewController().supportedInterfaceOrientations());
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.name);
        gate.set(true);
        EXPECT_FALSE(controller()->shouldAutorotate());
        gate.set(false);
        EXPECT_TRUE(controller()->shouldAutorotate());
    }
}

// Where the rotation style leaves rotation to nobody, the home screen is portrait only and never
// turns, whatever else holds.
TEST_F(HTHomeScreenWindowPhoneTest, PortraitOnlyWithoutToolkitRotation)
{
    EXPECT_EQ(controller()->supportedInterfaceOrientations(), PWInterfaceOrientationMaskPortrait);
    EXPECT_FALSE(controller()->shouldAutorotate());
}

// Reasons are a set: one added twice and removed once leaves rotation allowed; only removing the
// last reason re-reads the device orientation, without animation when asked before.
TEST_F(HTHomeScreenWindowTest, PreventionReasonsAreASetAndTheLastOneReReadsTheDevice)
{
    auto recorder = recordRotations();
    controller()->setAllowIconRotationForReason(true, "Never added");
    EXPECT_TRUE(recorder->sizes.empty());

    controller()->setAllowIconRotationForReason(false, "A");
    controller()->setAllowIconRotationForReason(false, "A");
    controller()->setAllowIconRotationForReason(false, "B");
    // The device turns while the reasons hold the home screen still.
    PWDevice::currentDevice()->setOrientationAnimated(3, false);
    EXPECT_TRUE(recorder->sizes.empty());
    controller()->setAllowIconRotationForReason(true, "A");
    EXPECT_TRUE(recorder->sizes.empty());
    EXPECT_FALSE(controller()->shouldAutorotate());

    controller()->disableAnimationForNextIconRotation();
    controller()->setAllowIconRotationForReason(true, "B");
    EXPECT_TRUE(controller()->shouldAutorotate());
    ASSERT_EQ(recorder->sizes.size(), 1u);
    EXPECT_FALSE(recorder->animated[0]);
    EXPECT_EQ(window()->interfaceOrientation(), 3);
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    EXPECT_EQ(recorder->sizes[0], (FNSize{screen.height, screen.width}));

    // The next one animates again.
    controller()->setAllowIconRotationForReason(false, "C");
    PWDevice::currentDevice()->setOrientationAnimated(1, false);
    controller()->setAllowIconRotationForReason(true, "C");
    ASSERT_EQ(recorder->animated.size(), 2u);
    EXPECT_TRUE(recorder->animated[1]);

    EXPECT_THROW(controller()->setAllowIconRotationForReason(false, ""), FNInternalInconsistencyException);
}

// A turn tells the application the new orientation, holds reachability off for its length and
// passes the change on to the child controllers; a shifted screen comes back up.
TEST_F(HTHomeScreenWindowReachabilityTest, RotationTransitionHoldsReachabilityOff)
{
    auto manager = HTReachabilityManager::sharedInstance();
    ASSERT_TRUE(manager->trigger());
    ASSERT_TRUE(manager->trigger()->isEnabled());
    for (int touch = 0; touch < 2; ++touch) {
        HTUIBiometricEventMonitor::sharedInstance()->injectBiometricEvent(HTUIBiometricEventFingerOff);
        runUntilIdle();
        advance(0.2);
    }
    runTransitions();
    ASSERT_TRUE(manager->reachabilityModeActive());

    auto recorder = recordRotations();
    HTUIController::sharedInstance()->forceIconInterfaceOrientationDuration(4, 0.3);
    runTransitions();
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 4);
    EXPECT_EQ(recorder->sizes.size(), 1u);
    EXPECT_EQ(recorder->reachabilityTriggerOn, std::vector<bool>{false});
    EXPECT_FALSE(manager->reachabilityModeActive());
    EXPECT_TRUE(manager->trigger()->isEnabled()) << "on again once the turn is over";
}

// The stack of folder views: the first at the very bottom, each next one just above the last,
// icon views always on top; a double push or an out-of-order pop is refused.
TEST(HTIconContentViewTest, PushAndPopKeepTheStackInOrder)
{
    auto content = std::make_shared<HTIconContentView>(1, 20);
    auto other = std::make_shared<PWView>();
    content->addSubview(other);
    auto root = std::make_shared<HTFolderView>(nullptr, 1, nullptr);
    auto folder = std::make_shared<HTFolderView>(nullptr, 1, nullptr);
    content->pushFolderContentView(root);
    EXPECT_EQ(content->subviews().front(), root);
    EXPECT_EQ(root->frame(), content->bounds());
    EXPECT_DOUBLE_EQ(root->statusBarHeight(), 20);
    content->pushFolderContentView(folder);
    EXPECT_EQ(content->subviews()[1], folder);
    EXPECT_EQ(content->subviews()[2], other);
    EXPECT_THROW(content->pushFolderContentView(root), FNInternalInconsistencyException);

    auto icon = std::make_shared<HTIconView>();
    icon->setIcon(HTLeafIcon::withLeafIdentifierApplicationBundleID("a", "a"));
    content->addSubview(icon);
    content->addSubview(std::make_shared<PWView>());
    content->insertSubviewAtIndex(std::make_shared<PWView>(), 0);
    content->addSubview(icon);
    EXPECT_EQ(content->subviews().back(), icon);

    EXPECT_THROW(content->popFolderContentView(root), FNInternalInconsistencyException);
    content->popFolderContentView(std::make_shared<PWView>());
    EXPECT_EQ(content->_folderViews().size(), 2u);
    content->popFolderContentView(folder);
    EXPECT_EQ(folder->superview(), nullptr);
    EXPECT_EQ(content->_folderViews(), std::vector<std::shared_ptr<PWView>>{root});
    content->clearAllFolderContentViews();
    EXPECT_TRUE(content->_folderViews().empty());
    EXPECT_EQ(root->superview(), nullptr);
}

// A turn within one axis waits for the next layout pass; a turn to the other axis lays out at once,
// as does a push; a new status-bar height asks for layout.
TEST(HTIconContentViewTest, OrthogonalTurnsLayOutAtOnce)
{
    auto content = std::make_shared<HTIconContentView>(1, 20);
    auto root = std::make_shared<HTFolderView>(nullptr, 1, nullptr);
    content->pushFolderContentView(root);
    content->setStatusBarHeight(40);
    EXPECT_TRUE(content->needsLayout());
    content->setOrientation(2);
    EXPECT_TRUE(content->needsLayout());
    EXPECT_DOUBLE_EQ(root->statusBarHeight(), 20);
    content->setOrientation(3);
    EXPECT_FALSE(content->needsLayout());
    EXPECT_DOUBLE_EQ(root->statusBarHeight(), 40);
}

} // namespace

// Turning the tablet turns its home screen: the window's root view takes the landscape
// interface, the pages and the dock lay out for it, the wallpaper and the dock's blurred platter
// fill the turned screen (PNG),
// and a finger on an icon where it is drawn opens its application. Turned back, it is portrait
// again. The home screen once stayed portrait under a turned status bar.
TEST_F(HTHomeScreenWindowTest, TurningTheTabletTurnsTheHomeScreen)
{
    const auto turn = [this](int orientation) {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        runUntilIdle();
        advance(1.0);
        runUntilIdle();
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
    };
    auto icons = HTIconController::sharedInstance();
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    turn(3);
    ASSERT_EQ(window()->interfaceOrientation(), 3);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    EXPECT_EQ(controller()->view()->bounds().size, (FNSize{screen.height, screen.width}));
    EXPECT_EQ(std::dynamic_pointer_cast<HTIconContentView>(HTIconController::sharedInstance()->contentView())->orientation(), 3);
    EXPECT_EQ(icons->_rootFolderController()->iconListViewAtIndex(0)->orientation(), 3);

    auto image = HTRenderScreenToTestImage("home-screen-landscape-tablet", 0.5);
    ASSERT_TRUE(image);
    // The wallpaper reaches every corner of the screen.
    for (const auto& corner : {FNPoint{2, 2}, FNPoint{image->size().width - 3, image->size().height - 3}}) {
        const auto pixel = image->pixelAt(int(corner.x * 0.5), int(corner.y * 0.5));
        EXPECT_GT(pixel.red + pixel.green + pixel.blue, 0.05) << corner.x << ", " << corner.y;
    }
    // The dock's light platter runs the whole length of the interface's bottom, the screen's left.
    for (const double y : {12.0, screen.height - 12})
        EXPECT_GT(image->pixelAt(int(8 * 0.5), int(y * 0.5)).green, 0.4) << y;

    auto notes = icons->homescreenIconViewMap()->mappedIconViewForIcon(icons->model()->applicationIconForBundleIdentifier(kNotes));
    ASSERT_NE(notes, nullptr);
    const FNPoint inWindow = notes->convertPointToView(notes->iconImageCenter(), nullptr);
    ASSERT_TRUE((FNRect{{}, screen}).containsPoint(inWindow));
    PWTouchInjector hand;
    hand.tapAtPoint(inWindow);
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));

    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    advance(1.0);
    runUntilIdle();
    turn(1);
    EXPECT_EQ(window()->interfaceOrientation(), 1);
    EXPECT_EQ(controller()->view()->bounds().size, screen);
    EXPECT_EQ(icons->_rootFolderController()->iconListViewAtIndex(0)->orientation(), 1);
}

// A turn of the tablet while a finger rests on an icon waits for the finger: the home screen turns
// as it lifts.
TEST_F(HTHomeScreenWindowTest, ATurnWaitsForTheFingerOnAnIcon)
{
    auto icons = HTIconController::sharedInstance();
    auto notes = icons->homescreenIconViewMap()->mappedIconViewForIcon(icons->model()->applicationIconForBundleIdentifier(kNotes));
    ASSERT_NE(notes, nullptr);
    PWTouchInjector hand;
    const int finger = hand.touchDownAtPoint(notes->convertPointToView(notes->iconImageCenter(), nullptr));
    runUntilIdle();
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(0.1);
    runUntilIdle();
    EXPECT_EQ(window()->interfaceOrientation(), 1) << "held while the finger is down";
    hand.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(window()->interfaceOrientation(), 3);
    runTransitions();
}

// A keyboard up for a folder's name turns with the tablet's home screen: it is laid out for the
// landscape interface once the turn is done, and the turn tells the search gesture. With no
// keyboard up nothing brings one.
TEST_F(HTHomeScreenWindowTest, TheFolderNameKeyboardTurnsWithTheHomeScreen)
{
    auto title = startNamingAFolder();
    ASSERT_TRUE(title);
    auto keyboard = PWTextEffectsWindow::sharedTextEffectsWindow()->keyboardView();
    ASSERT_TRUE(keyboard);
    const FNSize screen = PWScreen::mainScreen()->bounds().size;
    EXPECT_DOUBLE_EQ(keyboard->frame().size.width, screen.width);

    std::optional<FNRect> announced;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        _PWKeyboardInternalWillRotateNotification, nullptr, nullptr,
        [&](const auto& notification) { announced = PWRectFromValue(notification->userInfo()[PWKeyboardFrameEndUserInfoKey]); });
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    ASSERT_EQ(window()->interfaceOrientation(), 3);
    ASSERT_TRUE(announced);
    EXPECT_DOUBLE_EQ(announced->size.width, screen.height);
    EXPECT_EQ(PWKeyboardInterfaceOrientation(), 3);
    EXPECT_FALSE(PWKeyboardIsRotating());
    keyboard = PWTextEffectsWindow::sharedTextEffectsWindow()->keyboardView();
    EXPECT_DOUBLE_EQ(keyboard->frame().size.width, screen.height) << "laid out along the landscape interface";
    EXPECT_LT(keyboard->frame().size.height, 216);
    EXPECT_TRUE(HTRenderScreenToTestImage("home-screen-folder-keyboard-landscape", 0.5));

    title->resignFirstResponder();
    runUntilIdle();
    announced.reset();
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(1);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    EXPECT_FALSE(announced) << "no keyboard up, none turned";
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
}

// The lock button pressed while a folder's name is being typed ends the naming, and the keyboard
// goes with it rather than standing over the lock screen with no field to type into.
TEST_F(HTHomeScreenWindowTest, LockingWhileNamingAFolderTakesTheKeyboardAway)
{
    ASSERT_TRUE(startNamingAFolder());
    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(PWTextField::_editingTextField(), nullptr);
    EXPECT_FALSE(PWKeyboardIsOrderedIn());
}

// The small phone's home screen never turns, so neither does its wallpaper, not even behind an
// application that turns with the device.
TEST_F(HTHomeScreenWindowPhoneTest, TheSmallPhonesWallpaperStaysPortrait)
{
    launch(kNotes);
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    advance(1.0);
    runUntilIdle();
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 3);
    EXPECT_EQ(HTWallpaperController::sharedInstance()->orientation(), 1);
    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(HTWallpaperController::sharedInstance()->orientation(), 1);
}

