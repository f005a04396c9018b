#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "compositing/GXImage.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTUIController.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTAppToAppWorkspaceTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(start); });
}

// The whole road on a demo device as its user walks it: the boot, a finger on an icon, the
// application zooming up and running, the home button, a second icon, a swap to a third
// application. Every state is written as a picture for a person to look at.
class HTMainRoadTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTMainRoadTest() : HTShellTestCase(GetParam()) {}

    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    std::string picture(const std::string& state) const { return std::string("main-road-") + GetParam() + "-" + state; }
    std::shared_ptr<GXImage> writePicture(const std::string& state)
    {
        auto image = HTRenderScreenToTestImage(picture(state), 1);
        EXPECT_TRUE(image) << state;
        return image;
    }
    static double distance(const GXColor& a, const GXColor& b)
    {
        return std::fabs(a.red - b.red) + std::fabs(a.green - b.green) + std::fabs(a.blue - b.blue);
    }
    // The first application icon of a list and its view, as the user sees them.
    static std::pair<std::shared_ptr<HTIcon>, std::shared_ptr<HTIconView>>
    firstApplicationIcon(const std::shared_ptr<HTIconListView>& list)
    {
        for (const auto& icon : list ? list->icons() : std::vector<std::shared_ptr<HTIcon>>{})
            if (icon->isApplicationIcon())
                return {icon, list->viewMap()->mappedIconViewForIcon(icon)};
        return {};
    }
    // The centre of the icon's image on the screen.
    static FNPoint screenPointOf(const std::shared_ptr<HTIconView>& view)
    {
        const FNPoint inView = view->iconImageCenter();
        const FNPoint inWindow = view->convertPointToView(inView, nullptr);
        const FNRect window = view->window()->frame();
        return {window.minX() + inWindow.x, window.minY() + inWindow.y};
    }
    static std::shared_ptr<SHScene> scene(const std::string& bundleIdentifier)
    {
        return SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
    }
    // Running in front: its process launched, its scene in the foreground over the display.
    static void expectRunningInFront(const std::string& bundleIdentifier)
    {
        EXPECT_EQ(HTWorkspaceCurrentApplication(), app(bundleIdentifier)) << bundleIdentifier;
        auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier);
        ASSERT_FALSE(processes.empty()) << bundleIdentifier;
        EXPECT_GT(processes.front()->pid(), 0);
        auto shown = scene(bundleIdentifier);
        ASSERT_TRUE(shown) << bundleIdentifier;
        EXPECT_FALSE(shown->settings()->isBackgrounded());
        EXPECT_EQ(shown->settings()->frame(), SHDisplayManager::mainDisplay()->referenceBounds());
    }
    // A real finger on the icon: it highlights while down, and its lift launches.
    std::shared_ptr<HTToAppsWorkspaceTransaction> tap(const std::shared_ptr<HTIconView>& view, const std::string& state)
    {
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint(screenPointOf(view));
        runUntilIdle();
        EXPECT_TRUE(view->isHighlighted()) << state;
        EXPECT_EQ(HTIconController::sharedInstance()->lastTouchedIcon(), view->icon());
        writePicture(state + "-finger-down");
        panel.liftTouch(finger);
        auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
        EXPECT_TRUE(transaction) << "the tap started no launch";
        runTransitions();
        return transaction;
    }
    static void expectLaunchedFromTheIcon(const std::shared_ptr<HTToAppsWorkspaceTransaction>& transaction)
    {
        ASSERT_TRUE(transaction);
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_FALSE(transaction->isFailed());
        EXPECT_TRUE(hasLineStartingWith(transaction->auditHistory(), "Subclass specified animation: <HTUIAnimationZoomUpAppFromHome"));
        // The activation's result, 0: sent once, by whichever transaction of the chain reached it first.
        ASSERT_TRUE(transaction->layoutTransaction());
        EXPECT_TRUE(hasLineStartingWith(transaction->auditHistory(), "Sent activation result; error = None") ||
                    hasLineStartingWith(transaction->layoutTransaction()->auditHistory(), "Sent activation result; error = None"));
    }
};

} // namespace

TEST_P(HTMainRoadTest, BootTapHomeTapAndSwap)
{
    boot();
    runTransitions();
    // The phone boots to its home screen; the tablet to its lock screen, which draws nothing yet,
    // so there the user's unlock is the lock screen's own call.
    const bool tablet = std::string(GetParam()) == "demo-tablet";
    EXPECT_EQ(HTLockScreenManager::sharedInstance()->isUILocked(), tablet);
    if (tablet) {
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    EXPECT_TRUE(log_.contains(tablet ? "Boot destination: lock screen" : "Boot destination: home screen"));
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());
    auto icons = HTIconController::sharedInstance();
    ASSERT_TRUE(icons);
    ASSERT_TRUE(icons->_rootFolderController());
    auto homePicture = writePicture("1-home");
    EXPECT_TRUE(log_.contains("Home screen laid out: "));

    // A finger on the first icon of the page shown.
    auto [first, firstView] = firstApplicationIcon(icons->_rootFolderController()->currentIconListView());
    ASSERT_TRUE(first && firstView);
    ASSERT_TRUE(firstView->window());
    // Its label takes the dark wallpaper's light text.
    ASSERT_TRUE(homePicture && firstView->labelView());
    EXPECT_GT(HTLightestLightnessInRect(*homePicture, firstView->labelView()->convertRectToView(firstView->labelView()->bounds(), nullptr)),
              0.8);
    const std::string firstIdentifier = first->application()->bundleIdentifier();
    // A point of the wallpaper just beside the icon (above it the status bar's texts may stand):
    // the application's picture covers it.
    const FNPoint centre = screenPointOf(firstView);
    const FNPoint iconPoint{centre.x + firstView->iconImageVisibleSize().width * 0.75, centre.y};
    auto launch = tap(firstView, "2");
    expectLaunchedFromTheIcon(launch);
    EXPECT_TRUE(log_.contains("Launching " + FNLogQuoted(firstIdentifier) + " from its home-screen icon"));
    expectRunningInFront(firstIdentifier);
    EXPECT_FALSE(firstView->isHighlighted());
    // The application covers the icon it came from; back home the icon shows as before.
    const auto at = [&](const std::shared_ptr<GXImage>& image) { return image->pixelAt(int(iconPoint.x), int(iconPoint.y)); };
    auto applicationPicture = writePicture("3-first-application");
    ASSERT_TRUE(homePicture && applicationPicture);
    EXPECT_GT(distance(at(homePicture), at(applicationPicture)), 0.3);
    // The application fills its scene with a picture of its own, the same all around, not black.
    EXPECT_LT(distance(at(applicationPicture), applicationPicture->pixelAt(8, 40)), 0.05);
    EXPECT_GT(distance(at(applicationPicture), GXColor{0, 0, 0, 1}), 0.3);

    // The home button zooms it back into its icon.
    EXPECT_FALSE(HTUIController::sharedInstance()->clickedMenuButton());
    auto home = std::dynamic_pointer_cast<HTAppToAppWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
    runTransitions();
    ASSERT_TRUE(home);
    EXPECT_TRUE(hasLineStartingWith(home->auditHistory(), "Subclass specified animation: <HTUIAnimationZoomDownAppToHome"));
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_TRUE(scene(firstIdentifier)->settings()->isBackgrounded());
    auto homeAgainPicture = writePicture("4-home-again");
    ASSERT_TRUE(homeAgainPicture);
    EXPECT_LT(distance(at(homePicture), at(homeAgainPicture)), 0.05);

    // Another icon, from the dock.
    auto [second, secondView] = firstApplicationIcon(icons->_rootFolderController()->dockListView());
    ASSERT_TRUE(second && secondView);
    const std::string secondIdentifier = second->application()->bundleIdentifier();
    ASSERT_NE(secondIdentifier, firstIdentifier);
    expectLaunchedFromTheIcon(tap(secondView, "5"));
    expectRunningInFront(secondIdentifier);
    writePicture("6-second-application");

    // The second application opens the first: the two swap places.
    int result = -1;
    ASSERT_TRUE(HTWorkspaceActivateApplicationWithActions(app(firstIdentifier), {}, [&result](int code) { result = code; }));
    auto swap = std::dynamic_pointer_cast<HTAppToAppWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
    runTransitions();
    ASSERT_TRUE(swap);
    EXPECT_TRUE(hasLineStartingWith(swap->auditHistory(), "Subclass specified animation: <HTUIAnimationDosidoTransitionController"));
    EXPECT_EQ(result, 0);
    expectRunningInFront(firstIdentifier);
    EXPECT_TRUE(app(secondIdentifier)->isRunning());
    writePicture("7-swapped");
}

// A finger held on the home screen while an application launches is cancelled by the launch: the
// icon under it loses its highlight, and its lift, with the application in front, launches nothing.
TEST_P(HTMainRoadTest, FingerHeldAcrossALaunchIsCancelled)
{
    boot();
    runTransitions();
    if (HTLockScreenManager::sharedInstance()->isUILocked()) {
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    auto icons = HTIconController::sharedInstance();
    auto [held, heldView] = firstApplicationIcon(icons->_rootFolderController()->currentIconListView());
    auto [launched, launchedView] = firstApplicationIcon(icons->_rootFolderController()->dockListView());
    ASSERT_TRUE(heldView && launched);
    const std::string launchedIdentifier = launched->application()->bundleIdentifier();
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint(screenPointOf(heldView));
    runUntilIdle();
    ASSERT_TRUE(heldView->isHighlighted());
    auto touch = panel.touchForFinger(finger);
    ASSERT_TRUE(touch);

    ASSERT_TRUE(HTWorkspaceActivateApplication(app(launchedIdentifier)));
    runTransitions();
    expectRunningInFront(launchedIdentifier);
    EXPECT_EQ(touch->phase(), PWTouchPhase::Cancelled);
    EXPECT_FALSE(heldView->isHighlighted());

    panel.liftTouch(finger);
    runUntilIdle();
    EXPECT_FALSE(HTMainWorkspace::sharedInstance()->currentTransaction());
    expectRunningInFront(launchedIdentifier);
}

// The home button on the home screen cancels a finger held on an icon: the icon loses its
// highlight and the finger's lift launches nothing.
TEST_P(HTMainRoadTest, HomeButtonCancelsAFingerHeldOnTheHomeScreen)
{
    boot();
    runTransitions();
    if (HTLockScreenManager::sharedInstance()->isUILocked()) {
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
    }
    auto icons = HTIconController::sharedInstance();
    auto [held, heldView] = firstApplicationIcon(icons->_rootFolderController()->currentIconListView());
    ASSERT_TRUE(heldView);
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint(screenPointOf(heldView));
    runUntilIdle();
    ASSERT_TRUE(heldView->isHighlighted());
    HTUIController::sharedInstance()->clickedMenuButton();
    runUntilIdle();
    EXPECT_EQ(panel.touchForFinger(finger)->phase(), PWTouchPhase::Cancelled);
    EXPECT_FALSE(heldView->isHighlighted());
    panel.liftTouch(finger);
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(held->application()->isRunning());
}

INSTANTIATE_TEST_SUITE_P(DemoDevices, HTMainRoadTest, testing::Values("demo-phone", "demo-tablet"),
                         [](const auto& info) { return std::string(info.param) == "demo-phone" ? "Phone" : "Tablet"; });
