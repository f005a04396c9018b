// The system search hosted over the demo phone's home screen, pulled down by a finger: its blur,
// what it tells the display layout and the status bar, its answers to the search interface, the
// reachability shift of its content, and a pull cut short by a launch.
#include "core/HTNotifications.h"
#include "aggregation/AGClient.h"
#include "core/HTUIController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "homescreen/HTHomeScreenAtRestTestCase.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "homescreen/root/HTSearchBackdropView.h"
#include "homescreen/root/HTSearchGesture.h"
#include "homescreen/root/HTSearchViewController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "searchui/LMUISearchHeader.h"
#include "searchui/LMUISearchViewController.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSSystemService.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTRequestingProcess.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class HTSearchHostTest : public HTHomeScreenAtRestTestCase {
protected:
    static std::shared_ptr<HTSearchViewController> host() { return HTSearchViewController::sharedInstance(); }
    static bool searchElementActive()
    {
        const auto elements = SHDisplayManager::sharedInstance()->activeLayoutElementsForDisplayType(0);
        return std::ranges::any_of(elements, [](const auto& element) {
            return element->identifier() == HTSDisplayLayoutElementLumenIdentifier;
        });
    }
    // Pulled all the way down and let go: search shows.
    void pullSearchDown()
    {
        fingers_.liftTouch(pullDown(120));
        settle();
        ASSERT_TRUE(HTSearchViewController::isVisible());
    }
    void tapView(const std::shared_ptr<PWView>& view)
    {
        const FNRect frame = view->convertRectToView(view->bounds(), nullptr);
        fingers_.tapAtPoint({frame.midX(), frame.midY()});
        runUntilIdle();
    }
};

// Part-way down the blur grows with the finger and search says it will go; all the way it says it
// will appear, holds the display layout's search element and the status bar's search layer, and
// lets both go when it is put away.
TEST_F(HTSearchHostTest, PullingDownGrowsTheBlurAndClaimsTheLayout)
{
    std::vector<std::string> posted;
    auto appear = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLumenWillAppearNotification, nullptr, nullptr, [&](const auto&) { posted.push_back("appear"); });
    auto dismiss = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLumenWillDismissNotification, nullptr, nullptr, [&](const auto&) { posted.push_back("dismiss"); });
    const int finger = pullDown(20);
    const float progress = host()->presentationProgress();
    ASSERT_GT(progress, 0);
    ASSERT_LT(progress, 0.5);
    EXPECT_FALSE(posted.empty());
    EXPECT_TRUE(std::ranges::all_of(posted, [](const auto& name) { return name == "dismiss"; }));
    auto backdrop = host()->searchBackdrop();
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(backdrop->backdropView()) << "the demo phone draws the platform blur";
    EXPECT_FALSE(backdrop->effectView());
    EXPECT_NEAR(backdrop->tintView()->alpha(), progress, 1e-6);
    EXPECT_NEAR(backdrop->backdropView()->transitionProgress(), progress, 1e-6);
    EXPECT_NEAR(backdrop->backdropView()->inputSettings()->blurRadius(), 20 * progress, 1e-3);
    EXPECT_EQ(backdrop->backdropView()->groupName(), "LumenBackdropGroup");
    EXPECT_FALSE(searchElementActive());
    fingers_.liftTouch(finger);
    settle();
    pullSearchDown();
    EXPECT_EQ(posted.back(), "appear");
    EXPECT_TRUE(searchElementActive());
    EXPECT_TRUE(host()->needsStatusBarLayoutLayer());
    EXPECT_EQ(backdrop->backdropView()->transitionProgress(), 0) << "the transition completed";
    HTRenderScreenToTestImage("search-host-pulled-down", PWScreen::mainScreen()->scale());

    icons->dismissLumenIfNecessary();
    settle();
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(searchElementActive());
    EXPECT_FALSE(host()->needsStatusBarLayoutLayer());
}

// Typing finds the installed applications by name; a finger on a result tells the home screen of
// the launch and asks the system to open it; Cancel puts search away as the gesture would.
TEST_F(HTSearchHostTest, AResultTappedOpensItsApplicationAndCancelPutsSearchAway)
{
    pullSearchDown();
    auto search = LMUISearchViewController::sharedInstance();
    search->setQueryText("NOTES");
    ASSERT_FALSE(search->resultIdentifiers().empty());
    EXPECT_TRUE(search->_hasResults());
    EXPECT_EQ(host()->displayNameForApplicationWithBundleIdentifier(search->resultIdentifiers().front()), "Notes");
    EXPECT_EQ(host()->displayNameForApplicationWithBundleIdentifier("com.example.not-installed"), std::nullopt);
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    HTRenderScreenToTestImage("search-host-results", PWScreen::mainScreen()->scale());
    const std::size_t before = SHSSystemService::recordedOpenRequests().size();
    tapView(search->resultRowViews().front());
    const auto requests = SHSSystemService::recordedOpenRequests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().bundleIdentifier, search->resultIdentifiers().front());
    EXPECT_FALSE(host()->needsStatusBarLayoutLayer()) << "a launch gives the status bar's layer back";

    search->setQueryText("no application is called this");
    EXPECT_FALSE(search->_hasResults());
    tapView(search->cancelButton());
    settle();
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(icons->isShowingSearch());
}

// A result tapped while search shows: the system hands the request on to the shell, and the
// activation is marked as coming from search, so it does not zoom up from a home-screen icon.
TEST_F(HTSearchHostTest, AnApplicationOpenedWhileSearchShowsIsMarkedAsFromSearch)
{
    pullSearchDown();
    auto search = LMUISearchViewController::sharedInstance();
    search->setQueryText("MAPS");
    ASSERT_FALSE(search->resultRowViews().empty());
    tapView(search->resultRowViews().front());
    const auto request = SHSSystemService::recordedOpenRequests().back();
    ASSERT_EQ(request.bundleIdentifier, "com.varnel.Maps");

    // The system hands the search's request to the shell, which opens the application.
    std::shared_ptr<HTWorkspaceTransaction> transaction;
    for (int turn = 0; turn < 10 && !transaction; ++turn) {
        runUntilIdle();
        transaction = workspace->currentTransaction();
    }
    ASSERT_TRUE(transaction);
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app("com.varnel.Maps"));
    const auto& history = transaction->auditHistory();
    EXPECT_TRUE(std::ranges::any_of(history, [](const std::string& line) {
        return line.starts_with("Subclass specified animation:") && line.find("ZoomUpAppFromHome") == std::string::npos;
    }));
}

// Reachability over search with results slides the content down by the settings' share of the
// window; a tap above the content ends it. Over search without results it ends at once.
TEST_F(HTSearchHostTest, ReachabilityShiftsSearchWithResultsOnly)
{
    if (!HTReachabilityManager::reachabilitySupported())
        GTEST_SKIP() << "this device has no reachability";
    HTReachabilityManager::sharedInstance()->setReachabilityEnabled(true);
    pullSearchDown();
    auto view = std::dynamic_pointer_cast<_HTSearchControllerView>(host()->view());
    ASSERT_TRUE(view);
    auto content = view->searchContentView.lock();
    ASSERT_TRUE(content);

    touchHomeTwice();
    settle();
    EXPECT_FALSE(HTReachabilityManager::sharedInstance()->reachabilityModeActive()) << "no results: given back";
    EXPECT_TRUE(content->transform().isIdentity());

    LMUISearchViewController::sharedInstance()->setQueryText("a");
    ASSERT_TRUE(host()->_hasResults());
    touchHomeTwice();
    settle();
    ASSERT_TRUE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_GT(content->transform().ty, 100);
    EXPECT_TRUE(host()->dismissReachabilityGesture()->isEnabled());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTSearchViewController"), 1);
    HTRenderScreenToTestImage("search-host-reachability", PWScreen::mainScreen()->scale());

    // A tap on the shifted content (its search field) is the content's; one above it ends
    // reachability.
    const FNRect shifted = content->convertRectToView(content->bounds(), nullptr);
    auto header = LMUISearchViewController::sharedInstance()->searchHeader();
    ASSERT_TRUE(header);
    const FNRect headerFrame = header->convertRectToView(header->bounds(), nullptr);
    const FNPoint onTheField{headerFrame.minX() + 40, headerFrame.midY()};
    ASSERT_TRUE(shifted.containsPoint(onTheField));
    fingers_.tapAtPoint(onTheField);
    settle();
    EXPECT_TRUE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    fingers_.tapAtPoint({shifted.midX(), shifted.minY() / 2});
    settle();
    EXPECT_FALSE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch"), 1);
    EXPECT_TRUE(content->transform().isIdentity());
}

// With transparency reduced the blur is the wallpaper's, and only its own alpha follows the finger.
TEST_F(HTSearchHostTest, ReducedTransparencyFadesTheWallpaperBlur)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceTransparencyKey);
    const int finger = pullDown(20);
    auto backdrop = host()->searchBackdrop();
    ASSERT_TRUE(backdrop);
    EXPECT_FALSE(backdrop->backdropView());
    ASSERT_TRUE(backdrop->effectView());
    EXPECT_NEAR(backdrop->alpha(), host()->presentationProgress(), 1e-6);
    EXPECT_EQ(backdrop->tintView()->alpha(), 1);
    fingers_.liftTouch(finger);
    settle();
    FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceTransparencyKey);
}

// A drag that starts upward never begins the pull-down; one that starts downward does.
TEST_F(HTSearchHostTest, AnUpwardDragNeverBeginsThePullDown)
{
    auto gesture = HTSearchGesture::sharedInstance();
    auto pan = gesture->panGestureRecognizer();
    ASSERT_TRUE(pan);
    const int finger = fingers_.touchDownAtPoint({187, 400});
    bool began = false;
    for (int step = 1; step <= 10; ++step) {
        advance(0.02);
        fingers_.moveTouchToPoint(finger, {187, 400 - 8.0 * step});
        runUntilIdle();
        began = began || pan->state() == PWGestureRecognizerState::Began || pan->state() == PWGestureRecognizerState::Changed;
    }
    EXPECT_FALSE(began);
    EXPECT_FALSE(gesture->isActivated());
    fingers_.liftTouch(finger);
    settle();
    const int second = pullDown(30);
    EXPECT_GT(gesture->progress(), 0) << "a downward drag still pulls";
    EXPECT_TRUE(gesture->isActivated());
    fingers_.liftTouch(second);
    settle();
}

// A finger that pulls the pages down as a launch from an icon zooms pulls nothing: search stays off
// the pages while the zoom runs, and the finger going on down after the application has come in
// front brings no search and no keyboard up behind it.
TEST_F(HTSearchHostTest, APullUnderWayEndsWhenALaunchTakesThePagesAway)
{
    auto icon = icons->model()->leafIconForIdentifier(kNotes);
    auto view = icon ? icons->homescreenIconViewMap()->mappedIconViewForIcon(icon) : nullptr;
    ASSERT_TRUE(view);
    const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
    const int tap = fingers_.touchDownAtPoint(view->window()->convertPointToView(inWindow, nullptr));
    advance(0.05);
    runUntilIdle();
    fingers_.liftTouch(tap);
    runUntilIdle();
    ASSERT_TRUE(workspace->currentTransaction()) << "the launch is under way";

    auto gesture = HTSearchGesture::sharedInstance();
    const int finger = fingers_.touchDownAtPoint({300, 420});
    bool pulled = false;
    for (int step = 1; step <= 240; ++step) {
        advance(1.0 / 60);
        runUntilIdle();
        fingers_.moveTouchToPoint(finger, {300, 420 + 1.0 * step});
        runUntilIdle();
        pulled = pulled || gesture->isActivated();
    }
    fingers_.liftTouch(finger);
    settle();
    EXPECT_FALSE(pulled) << "no pull while the launch zooms";
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), app(kNotes));
    EXPECT_FALSE(gesture->isActivated());
    EXPECT_EQ(gesture->progress(), 0);
    EXPECT_FALSE(HTSearchViewController::isVisible());
    EXPECT_FALSE(PWTextField::_editingTextField());
    EXPECT_FALSE(PWKeyboardIsOrderedIn());

    // Home again, the pages pull search down as before.
    HTClickHomeButton();
    advance(0.5);
    settle();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    pullSearchDown();
}

// Locking puts search away; the view's frame never leaves the left edge; the fake status bar of a
// modal presentation fades in on the phone.
TEST_F(HTSearchHostTest, LockingDismissesAndTheViewKeepsToTheLeftEdge)
{
    pullSearchDown();
    auto view = host()->view();
    view->setFrame(FNRect::make(40, 10, 200, 300));
    EXPECT_EQ(view->frame().minX(), 0);
    EXPECT_EQ(view->frame().minY(), 10);
    EXPECT_EQ(view->frame().width(), 200);

    host()->setNeedsFakeStatusBarForModalPresentation(true);
    const auto& bar = HTUIController::sharedInstance()->_fakeHearthStatusBar();
    ASSERT_TRUE(bar);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(bar->alpha(), 1);
    host()->setNeedsFakeStatusBarForModalPresentation(false);
    EXPECT_EQ(bar->alpha(), 0);

    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    EXPECT_FALSE(HTSearchViewController::isVisible());
}

} // namespace
