#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "car/HTAurigaAlertToAppWorkspaceTransaction.h"
#include "car/HTAurigaFolderController.h"
#include "car/HTAurigaIconContentView.h"
#include "car/HTAurigaIconViews.h"
#include "car/HTAurigaAppExitedWorkspaceTransaction.h"
#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaLayoutState.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "car/HTCarDosidoAnimator.h"
#include "car/HTUIAurigaDosidoAnimation.h"
#include "car/HTUIAurigaZoomDownAppToHomeAnimation.h"
#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "caraccessory/VHDiagnostics.h"
#include "compositing/GXImage.h"
#include "foundation/FNQueue.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "groundwork/GWAnimationSettings.h"
#include "core/HTUIController.h"
#include "foundation/FNAssert.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "assistant/HTAssistantController.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "layout/HTLayoutRole.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTHomeButtonPresses.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewRendering.h"
#include "testrecipes/HTTestAurigaAlert.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "testsupport/TSParamName.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kHTAurigaAppTransactionsMaps = "com.varnel.Maps";
constexpr int kHTAurigaAppTransactionsHomeButton = 0x223;

// The unlocked demo phone with Maps running full screen in the car and the demo car plugged in;
// the car shows its launcher.
class HTAurigaAppTransactionsTest : public HTCarShellTestCase {
protected:
    void TearDown() override { FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey); }

    void bootWithCar()
    {
        bootUnlockedWithCarMaps();
        HTPlugInCarDisplay();
        runTransitions();
    }
    // Maps draws under the car's status bar.
    void bootWithCarAndMapsUnderTheBar()
    {
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Maps.app/Info.plist");
        ASSERT_TRUE(info);
        info->set("PWApplicationShouldDisableScreenJail", true);
        writePlist("/Applications/Maps.app/Info.plist", *info);
        bootWithCar();
    }
    static std::shared_ptr<HTApplication> maps()
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kHTAurigaAppTransactionsMaps);
    }
    static FNRect iconFrameOnCar(const std::string& identifier)
    {
        auto home = car()->iconController();
        auto view = home->iconViewMap()->mappedIconViewForIcon(home->leafIconForIdentifier(identifier));
        return view ? view->convertRectToView(view->bounds(), nullptr) : FNRect{};
    }
    void writeCarScreen(const std::string& name)
    {
        auto image = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), name);
        ASSERT_TRUE(image);
    }
};

} // namespace

// A finger on a car icon launches the application and the car follows: its car scene grows out of
// the icon through the car icons' crossfade zoom on the virtual clock (the page's icons zooming
// past the viewer), and the car then shows it in front of hidden icons; the car's home key zooms
// it back down into its icon and the car launcher. Maps stays inside the car's bar, so no
// override strategy spreads the icons.
TEST_F(HTAurigaAppTransactionsTest, TapZoomsUpAndHomeKeyZoomsDown)
{
    bootWithCar();
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    auto home = car()->iconController();
    ASSERT_GT(iconFrameOnCar(kHTAurigaAppTransactionsMaps).size.width, 0);

    tapCarIcon(kHTAurigaAppTransactionsMaps);
    auto zoomUp = waitForCarAnimation<HTUIAurigaZoomUpAppFromHomeAnimation>();
    ASSERT_TRUE(zoomUp) << "the car's launch zooms up";
    ASSERT_TRUE(zoomUp->viewToAnimate()) << "the application's car scene is hosted for the zoom";
    auto view = zoomUp->viewToAnimate();
    auto animator = std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoomUp->iconAnimator());
    ASSERT_TRUE(animator) << "the icon shows on the car's page: the scene comes out of it";
    EXPECT_EQ(animator->folderController(), home->currentFolderController());
    EXPECT_EQ(animator->targetIcon(), home->leafIconForIdentifier(kHTAurigaAppTransactionsMaps));
    EXPECT_EQ(animator->crossfadeView(), view);
    EXPECT_TRUE(animator->masksCorners());
    EXPECT_FALSE(home->iconLayoutOverrideStrategy());
    auto scaling = animator->folderController()->contentView()->scalingView();
    ASSERT_TRUE(scaling);
    const double zoomX = animator->zoomScaleDimension().x;
    EXPECT_GT(zoomX, 1.5) << "the icon grows to the car screen";
    const double first = scaling->presentationTransform().a;
    EXPECT_LT(first, zoomX - 0.05) << "it starts near rest";
    EXPECT_TRUE(carTransaction()->isWaitingForMilestone(HTAurigaToAppWorkspaceTransaction::kAnimationFinishedMilestone));

    advance(0.1);
    const double midwayScale = scaling->presentationTransform().a;
    EXPECT_GT(midwayScale, first + 0.05) << "growing";
    EXPECT_LT(midwayScale, zoomX - 0.05) << "not yet the whole screen";
    writeCarScreen("car-zoom-up-midway");

    runTransitions();
    EXPECT_TRUE(maps()->isRunning());
    ASSERT_TRUE(maps()->carScene()) << "the application's car scene is on the car screen";
    EXPECT_EQ(car()->effectiveTopDisplay(), maps());
    EXPECT_TRUE(car()->areIconsHidden());
    EXPECT_FALSE(zoomUp->iconAnimator()) << "the icon animator was cleaned up";
    EXPECT_TRUE(animator->isCleanedUp());
    EXPECT_TRUE(scaling->transform().isIdentity()) << "the car icons are back at rest";
    EXPECT_FALSE(view->superview()) << "the zoom gave its picture back";
    writeCarScreen("car-zoom-up-end");

    // The car's home key: the main display goes home and the car zooms down to its launcher.
    HTPressCarButton(kHTAurigaAppTransactionsHomeButton);
    auto zoomDown = waitForCarAnimation<HTUIAurigaZoomDownAppToHomeAnimation>();
    ASSERT_TRUE(zoomDown) << "the car's home key zooms down";
    EXPECT_FALSE(car()->iconController()->isHidden()) << "the icons come back under the zoom";
    auto down = std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoomDown->iconAnimator());
    ASSERT_TRUE(down) << "the scene shrinks into its icon";
    EXPECT_EQ(down->crossfadeView(), zoomDown->viewToAnimate());
    EXPECT_EQ(down->targetIcon(), home->leafIconForIdentifier(kHTAurigaAppTransactionsMaps));
    auto downScaling = down->folderController()->contentView()->scalingView();
    ASSERT_TRUE(downScaling);
    const double downFirst = downScaling->presentationTransform().a;
    EXPECT_GT(downFirst, 1.05) << "it starts zoomed";
    advance(0.1);
    const double shrinking = downScaling->presentationTransform().a;
    EXPECT_LT(shrinking, downFirst - 0.05) << "shrinking";
    EXPECT_GT(shrinking, 1.05) << "not yet back at rest";
    writeCarScreen("car-zoom-down-midway");
    runTransitions();
    EXPECT_FALSE(car()->effectiveTopDisplay());
    EXPECT_FALSE(car()->areIconsHidden());
    EXPECT_TRUE(down->isCleanedUp());
    EXPECT_TRUE(downScaling->transform().isIdentity());
    writeCarScreen("car-zoom-down-end");
}

// The car unplugged while the car's home key zooms Maps down takes Maps' car scene away; the zoom
// gives the hosting it asked of that scene back all the same, holding nothing once it has ended.
TEST_F(HTAurigaAppTransactionsTest, CarUnpluggedDuringTheZoomDownGivesTheHostingBack)
{
    bootUnlockedWithCarMaps();
    auto display = HTPlugInCarDisplay();
    runTransitions();
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    runTransitions();
    ASSERT_TRUE(maps()->carScene());
    const auto hosting = maps()->carScene()->contextHostManager();
    HTPressCarButton(kHTAurigaAppTransactionsHomeButton);
    auto zoomDown = waitForCarAnimation<HTUIAurigaZoomDownAppToHomeAnimation>();
    ASSERT_TRUE(zoomDown);
    const std::string requester = zoomDown->_animationIdentifier();
    ASSERT_TRUE(std::ranges::count(hosting->requesters(), requester)) << "the zoom hosts the scene it shrinks";
    SHDisplayManager::sharedInstance()->disconnectDisplay(display);
    runTransitions();
    EXPECT_FALSE(maps()->carScene());
    EXPECT_FALSE(std::ranges::count(hosting->requesters(), requester));
}

// With reduce motion on the car's launch fades the application in where it will stand through the
// icons' fade animator, without growing it out of the icon and without spreading the icons (even
// for an application that draws under the car's bar); the way home fades it out the same way.
TEST_F(HTAurigaAppTransactionsTest, ReduceMotionFadesTheLaunch)
{
    bootWithCarAndMapsUnderTheBar();
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    auto zoomUp = waitForCarAnimation<HTUIAurigaZoomUpAppFromHomeAnimation>();
    ASSERT_TRUE(zoomUp && zoomUp->viewToAnimate());
    auto fade = std::dynamic_pointer_cast<HTIconFadeAnimator>(zoomUp->iconAnimator());
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->crossfadeView(), zoomUp->viewToAnimate());
    EXPECT_FALSE(car()->iconController()->iconLayoutOverrideStrategy());
    auto view = zoomUp->viewToAnimate();
    advance(0.1);
    EXPECT_TRUE(view->presentationTransform().isIdentity());
    EXPECT_GT(view->presentationAlpha(), 0);
    EXPECT_LT(view->presentationAlpha(), 1);
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), maps());

    HTPressCarButton(kHTAurigaAppTransactionsHomeButton);
    auto zoomDown = waitForCarAnimation<HTUIAurigaZoomDownAppToHomeAnimation>();
    ASSERT_TRUE(zoomDown);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTIconFadeAnimator>(zoomDown->iconAnimator()));
    EXPECT_FALSE(car()->iconController()->iconLayoutOverrideStrategy());
    runTransitions();
    EXPECT_FALSE(car()->effectiveTopDisplay());
}

// An application that draws under the car's bar zooms over icons spread under the bar as well:
// the zoom installs the full-screen override strategy on the car icons (the folder view grows by
// the bar's width), both ways, and the end of each car change takes it away, the folder view back
// exactly where it was.
TEST_F(HTAurigaAppTransactionsTest, AnApplicationOutOfTheJailZoomsOverSpreadIcons)
{
    bootWithCarAndMapsUnderTheBar();
    auto home = car()->iconController();
    auto folderView = home->rootFolderView();
    ASSERT_TRUE(folderView);
    const FNRect atRest = folderView->frame();

    const auto checkSpread = [&](const char* when) {
        auto strategy = home->iconLayoutOverrideStrategy();
        ASSERT_TRUE(strategy) << when;
        EXPECT_EQ(folderView->iconLayoutOverrideStrategy(), strategy) << when;
        const FNEdgeInsets insets = strategy->layoutInsets();
        EXPECT_LT(insets.left + insets.top + insets.right + insets.bottom, 0) << "the strategy grows the icon area: " << when;
        EXPECT_EQ(folderView->frame(), FNRect::make(atRest.minX() + insets.left, atRest.minY() + insets.top,
                                                    atRest.width() - insets.left - insets.right,
                                                    atRest.height() - insets.top - insets.bottom))
            << when;
    };
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    ASSERT_TRUE(waitForCarAnimation<HTUIAurigaZoomUpAppFromHomeAnimation>());
    checkSpread("zooming up");
    runTransitions();
    EXPECT_FALSE(home->iconLayoutOverrideStrategy());
    EXPECT_FALSE(folderView->iconLayoutOverrideStrategy());
    EXPECT_EQ(folderView->frame(), atRest);

    HTPressCarButton(kHTAurigaAppTransactionsHomeButton);
    ASSERT_TRUE(waitForCarAnimation<HTUIAurigaZoomDownAppToHomeAnimation>());
    checkSpread("zooming down");
    advance(0.1);
    writeCarScreen("car-zoom-down-spread-icons-midway");
    runTransitions();
    EXPECT_FALSE(home->iconLayoutOverrideStrategy());
    EXPECT_EQ(folderView->frame(), atRest);
}

// An application the car can neither run nor play, opened on the phone, leaves the car on its
// launcher; the car follows without animation.
TEST_F(HTAurigaAppTransactionsTest, AppWithoutCarSupportLeavesTheLauncher)
{
    bootWithCar();
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(notes);
    HTUIController::sharedInstance()->activateApplication(notes);
    bool followed = false;
    for (int step = 0; step < 200 && HTMainWorkspace::sharedInstance()->currentTransaction(); ++step) {
        if (auto transaction = carTransaction()) {
            followed = true;
            EXPECT_FALSE(transaction->_animation());
        }
        advance(0.05);
        runUntilIdle();
    }
    runTransitions();
    EXPECT_TRUE(followed) << "the car transaction joins the main one";
    EXPECT_TRUE(notes->isRunning());
    EXPECT_FALSE(car()->effectiveTopDisplay());
    EXPECT_FALSE(car()->areIconsHidden());
}

// The car's transaction for a main request: made for the car display with the car's rule for its
// primary role; an unfinished main request or no car screen is a programming error.
TEST_F(HTAurigaAppTransactionsTest, FactoryMakesTheCarTransaction)
{
    bootWithCar();
    auto workspace = HTMainWorkspace::sharedInstance();
    auto request = [&workspace](const char* bundleIdentifier) {
        return workspace->createRequestForApplicationActivationOptions(
            HTWorkspaceApplication::entityForApplication(
                HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier)),
            0);
    };
    for (const char* bundleIdentifier : {kHTAurigaAppTransactionsMaps, "com.varnel.notes"}) {
        SCOPED_TRACE(bundleIdentifier);
        auto main = request(bundleIdentifier);
        main->finalize();
        auto transaction = HTAurigaAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerUnderLock(
            main, car(), false);
        ASSERT_TRUE(transaction);
        EXPECT_EQ(transaction->aurigaScreenController(), car());
        EXPECT_EQ(transaction->display(), car()->shsDisplay());
        auto primary = transaction->transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
        if (std::string(bundleIdentifier) == kHTAurigaAppTransactionsMaps) {
            auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(primary);
            ASSERT_TRUE(application) << "Maps runs full screen on the car";
            EXPECT_EQ(application->application(), maps());
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<HTWorkspaceHomeScreenEntity>(primary)) << "the car keeps its launcher";
        }
    }
    EXPECT_THROW(HTAurigaAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerUnderLock(
                     request(kHTAurigaAppTransactionsMaps), car(), false),
                 FNInternalInconsistencyException);
    auto finished = request(kHTAurigaAppTransactionsMaps);
    finished->finalize();
    EXPECT_THROW(HTAurigaAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerUnderLock(
                     finished, nullptr, false),
                 FNInternalInconsistencyException);
}

// The car's layout states: portrait from the start, landscape refused, and every next state of
// the car's kind.
TEST(HTAurigaLayoutStateTest, PortraitOnly)
{
    auto initial = HTAurigaLayoutState::initialLayoutState();
    EXPECT_EQ(initial->interfaceOrientation(), 1);
    EXPECT_TRUE(initial->elements().empty());
    EXPECT_EQ(HTAurigaLayoutState::_withElementsInterfaceOrientation({}, 0)->interfaceOrientation(), 1) << "no orientation reads as portrait";
    for (int landscape : {2, 3, 4}) {
        SCOPED_TRACE(landscape);
        EXPECT_THROW(HTAurigaLayoutState::_withElementsInterfaceOrientation({}, landscape), FNInternalInconsistencyException);
        EXPECT_THROW(initial->_stateWithElementsInterfaceOrientation({}, landscape), FNInternalInconsistencyException);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<HTAurigaLayoutState>(initial->_stateWithElementsInterfaceOrientation({}, 1)));
}

namespace {

// Whether the phone is locked (without a passcode) while the car is in use.
class HTAurigaAppExitedTest : public HTAurigaAppTransactionsTest, public testing::WithParamInterface<bool> {};

} // namespace

// The application in front on the car exits: the car's layout falls back to the launcher, its
// icons come back and the car shows nothing in front. So too with the phone locked, where Maps
// opened from the car's icon runs on the car under the phone's lock screen.
TEST_P(HTAurigaAppExitedTest, ExitedAppLeavesTheCarOnItsLauncher)
{
    const bool phoneLocked = GetParam();
    bootWithCar();
    if (phoneLocked) {
        HTPressLockButton();
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    }
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    runTransitions();
    ASSERT_EQ(car()->effectiveTopDisplay(), maps());
    ASSERT_TRUE(car()->areIconsHidden());
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kHTAurigaAppTransactionsMaps);
    ASSERT_EQ(processes.size(), 1u);
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(processes.front());
    runTransitions();
    EXPECT_FALSE(maps()->isRunning());
    EXPECT_FALSE(car()->effectiveTopDisplay());
    EXPECT_FALSE(car()->actualTopDisplay());
    EXPECT_FALSE(car()->areIconsHidden());
    EXPECT_FALSE(car()->iconController()->isHidden());
    EXPECT_EQ(HTLockScreenManager::sharedInstance()->isUILocked(), phoneLocked);
    writeCarScreen(phoneLocked ? "car-app-exited-under-the-lock" : "car-app-exited");
}

INSTANTIATE_TEST_SUITE_P(PhoneLocked, HTAurigaAppExitedTest, testing::Bool(), TSParamName());

// The car's road on the virtual clock: a car application zooms up out of its icon; a second car
// application opened on the phone swaps in side by side, 25 points apart, holding the car
// transaction until the swap has finished and giving both car scenes back; the car's home key
// zooms it down into the launcher; a car alert comes over the launcher and goes.
TEST_F(HTAurigaAppTransactionsTest, CarRoadZoomUpSwapZoomDownAndAlert)
{
    writePlist("/Applications/Waymark.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    bootWithCar();
    ASSERT_TRUE(car());
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    ASSERT_TRUE(waitForCarAnimation<HTUIAurigaZoomUpAppFromHomeAnimation>()) << "the car's launch zooms up";
    runTransitions();
    ASSERT_EQ(car()->effectiveTopDisplay(), maps());

    auto waymark = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Waymark");
    ASSERT_TRUE(waymark);
    ASSERT_TRUE(waymark->supportsAurigaFullScreenForConfiguration(car()->sessionConfiguration().get()));
    ASSERT_TRUE(HTWorkspaceActivateApplication(waymark));
    auto swap = waitForCarAnimation<HTUIAurigaDosidoAnimation>();
    ASSERT_TRUE(swap) << "the car swaps the two applications";
    ASSERT_TRUE(swap->dosidoAnimator());
    EXPECT_FLOAT_EQ(swap->dosidoAnimator()->spacingBetweenViews(), 25);
    ASSERT_TRUE(swap->fromView());
    ASSERT_TRUE(swap->toView());
    const std::string requester = swap->_animationIdentifier();
    ASSERT_TRUE(maps()->carScene()) << "the leaving application's car scene stays for the swap";
    ASSERT_TRUE(waymark->carScene());
    auto mapsHost = maps()->carScene()->contextHostManager();
    auto waymarkHost = waymark->carScene()->contextHostManager();
    EXPECT_TRUE(mapsHost->isHostingForRequester(requester));
    EXPECT_TRUE(waymarkHost->isHostingForRequester(requester));
    EXPECT_EQ(swap->toView()->bounds().size, swap->fromView()->bounds().size) << "both fill the car screen";
    EXPECT_GT(swap->fromView()->bounds().size.width, 0);
    advance(HTDosidoAnimator::defaultDuration() / 2);
    EXPECT_TRUE(carTransaction()->isWaitingForMilestone(HTAurigaToAppWorkspaceTransaction::kAnimationFinishedMilestone));
    writeCarScreen("car-dosido-midway");
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), waymark);
    EXPECT_FALSE(swap->dosidoAnimator()) << "the swap is cleaned up";
    EXPECT_FALSE(mapsHost->isHostingForRequester(requester));
    EXPECT_FALSE(waymarkHost->isHostingForRequester(requester));
    writeCarScreen("car-dosido-end");

    HTPressCarButton(kHTAurigaAppTransactionsHomeButton);
    ASSERT_TRUE(waitForCarAnimation<HTUIAurigaZoomDownAppToHomeAnimation>()) << "the car's home key zooms down";
    runTransitions();
    EXPECT_FALSE(car()->effectiveTopDisplay());
    EXPECT_FALSE(car()->areIconsHidden());

    auto alert = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), alert);
    runTransitions();
    ASSERT_TRUE(car()->alertManager());
    EXPECT_EQ(car()->alertManager()->activeAlert(), alert);
    EXPECT_EQ(car()->effectiveTopDisplay(), alert);
    writeCarScreen("car-road-alert");
    alert->dismissAlert();
    runTransitions();
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_FALSE(car()->effectiveTopDisplay());
    writeCarScreen("car-road-end");
}

// The car's launch of an application that fails to come up: the car lays itself out again without
// it, unanimated, and shows its launcher; nothing of the application stays on the car.
TEST_F(HTAurigaAppTransactionsTest, FailedCarLaunchIsLaidOutAgainWithoutTheApp)
{
    bootWithCar();
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(kHTAurigaAppTransactionsMaps,
                                                                             SHSimulatedLaunchBehavior::FailLaunch);
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    const auto mapsIconView = [] {
        auto home = car()->iconController();
        return home->iconViewMap()->mappedIconViewForIcon(home->leafIconForIdentifier(kHTAurigaAppTransactionsMaps));
    };
    ASSERT_TRUE(mapsIconView());
    EXPECT_TRUE(mapsIconView()->isHighlighted()) << "the tapped icon looks pressed while it launches";
    std::shared_ptr<HTAurigaAppToAppWorkspaceTransaction> transaction;
    waitFor([&transaction] { return (transaction = carTransaction()) != nullptr; });
    ASSERT_TRUE(transaction) << "the car follows the launch";
    runTransitions();
    EXPECT_TRUE(transaction->isComplete());
    ASSERT_TRUE(mapsIconView());
    EXPECT_FALSE(mapsIconView()->isHighlighted()) << "the failed launch leaves the icon its normal look at once";
    EXPECT_FALSE(maps()->isRunning());
    EXPECT_FALSE(car()->effectiveTopDisplay()) << "the car shows its launcher";
    EXPECT_FALSE(car()->areIconsHidden());
    const auto& history = transaction->layoutTransaction()->auditHistory();
    EXPECT_NE(std::find(history.begin(), history.end(), "Transition continuation called with follow-up transition: YES."), history.end())
        << "the car laid itself out again";
    EXPECT_FALSE(transaction->_animation()) << "unanimated";
    EXPECT_FALSE(maps()->carScene() && maps()->carScene()->isValid());
    writeCarScreen("car-failed-launch-launcher");
}

// A car alert over a car application, dismissed: the workspace takes it down through the main
// display's activation of what the phone has in front, the car leaving the alert for the
// application again.
TEST_F(HTAurigaAppTransactionsTest, DismissedCarAlertLeavesForTheAppInFront)
{
    bootWithCar();
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    runTransitions();
    ASSERT_EQ(car()->effectiveTopDisplay(), maps());
    auto alert = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), alert);
    runTransitions();
    ASSERT_EQ(car()->effectiveTopDisplay(), alert);

    alert->dismissAlert();
    std::shared_ptr<HTAurigaAlertToAppWorkspaceTransaction> transaction;
    waitFor([&transaction] { return (transaction = carTransaction<HTAurigaAlertToAppWorkspaceTransaction>()) != nullptr; });
    ASSERT_TRUE(transaction) << "the dismissal runs the car's alert-to-app transaction";
    EXPECT_EQ(transaction->alert(), alert);
    EXPECT_FALSE(transaction->_hasAnimation());
    runTransitions();
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_EQ(car()->effectiveTopDisplay(), maps());
    EXPECT_TRUE(car()->areIconsHidden());
    writeCarScreen("car-alert-dismissed-back-to-the-app");

    // Without an alert there is nothing to take down.
    EXPECT_FALSE(HTWorkspaceDeactivateAurigaAlert(car(), nullptr));
}

// An application opened on the phone while a car alert is up: the car follows it, and the alert
// stays until the application's launch is in.
TEST_F(HTAurigaAppTransactionsTest, CarAlertWaitsForTheNextLaunch)
{
    writePlist("/Applications/Waymark.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    bootWithCar();
    auto alert = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), alert);
    runTransitions();
    ASSERT_EQ(car()->effectiveTopDisplay(), alert);
    auto waymark = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Waymark");
    ASSERT_TRUE(waymark);
    SHProcessManager::sharedInstance()->setLaunchDelay(2.0);
    ASSERT_TRUE(HTWorkspaceActivateApplication(waymark));
    std::shared_ptr<HTAurigaAlertToAppWorkspaceTransaction> transaction;
    waitFor([&transaction] { return (transaction = carTransaction<HTAurigaAlertToAppWorkspaceTransaction>()) != nullptr; });
    ASSERT_TRUE(transaction);
    advance(1.0);
    EXPECT_EQ(car()->alertManager()->activeAlert(), alert) << "the alert waits for the launch";
    EXPECT_FALSE(waymark->isRunning() && waymark->activationState() == HTActivationStateActivated);
    runTransitions();
    EXPECT_TRUE(waymark->isRunning());
    EXPECT_FALSE(car()->alertManager()->activeAlert()) << "the launch took the alert down";
    EXPECT_EQ(car()->effectiveTopDisplay(), waymark);
}

// A failed launch does not keep the car alert up.
TEST_F(HTAurigaAppTransactionsTest, CarAlertGoesWhenTheLaunchFails)
{
    writePlist("/Applications/Waymark.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    bootWithCar();
    auto alert = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), alert);
    runTransitions();
    SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier("com.varnel.Waymark", SHSimulatedLaunchBehavior::FailLaunch);
    ASSERT_TRUE(HTWorkspaceActivateApplication(HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Waymark")));
    runTransitions();
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_NE(car()->effectiveTopDisplay(), alert);
}

// An alert on the phone while the driver opens a car application: the change came from the car,
// so the phone's alert waits for the launch too and goes once the application is in; opened on the
// phone instead, the phone's alert is not held for the launch.
namespace {
class HTAurigaPhoneAlertLaunchTest : public HTAurigaAppTransactionsTest, public testing::WithParamInterface<bool> {};
} // namespace

TEST_P(HTAurigaPhoneAlertLaunchTest, PhoneAlertWaitsForALaunchFromTheCar)
{
    const bool fromCar = GetParam();
    bootWithCar();
    auto alert = std::make_shared<HTTestAurigaAlert>();
    ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
    runTransitions();
    ASSERT_EQ(HTWorkspaceActiveAlert(), alert);
    SHProcessManager::sharedInstance()->setLaunchDelay(2.0);
    if (fromCar)
        tapCarIcon(kHTAurigaAppTransactionsMaps);
    else
        ASSERT_TRUE(HTWorkspaceActivateApplication(maps()));
    advance(1.0);
    EXPECT_NE(maps()->activationState(), HTActivationStateActivated) << "Maps is still launching";
    if (fromCar)
        EXPECT_EQ(HTWorkspaceActiveAlert(), alert) << "the phone's alert waits for the launch";
    else
        EXPECT_NE(HTWorkspaceActiveAlert(), alert) << "the phone's alert goes at once";
    runTransitions();
    EXPECT_TRUE(maps()->isRunning());
    EXPECT_NE(HTWorkspaceActiveAlert(), alert) << "the launch took the phone's alert down";
    EXPECT_EQ(car()->effectiveTopDisplay(), maps());
    if (fromCar)
        writeCarScreen("car-launch-after-phone-alert");
}

INSTANTIATE_TEST_SUITE_P(FromCarOrPhone, HTAurigaPhoneAlertLaunchTest, testing::Bool(), TSParamName());

// The driver opens a car application while the phone is locked: it comes up in front of the lock,
// and the phone stays locked.
TEST_F(HTAurigaAppTransactionsTest, LaunchFromTheCarWhileLockedRunsInFrontOfTheLock)
{
    HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
    writePlist("/Applications/Maps.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    bootLocked();
    HTPlugInCarDisplay();
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(car());
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
    tapCarIcon(kHTAurigaAppTransactionsMaps);
    std::shared_ptr<HTWorkspaceTransaction> underLock;
    waitFor([&underLock] {
        auto main = HTMainWorkspace::_instanceIfExists();
        underLock = main ? std::dynamic_pointer_cast<HTActivateAppUnderLockScreenWorkspaceTransaction>(main->currentTransaction()) : nullptr;
        return underLock != nullptr;
    });
    ASSERT_TRUE(underLock) << "the launch runs in front of the lock";
    EXPECT_TRUE(carTransaction()) << "the car follows it";
    runTransitions();
    EXPECT_TRUE(maps()->isRunning());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked()) << "the car's launch does not unlock the phone";
    EXPECT_EQ(car()->effectiveTopDisplay(), maps());
}

namespace {

// A call's alert on the car that stands for the phone application.
class HTAurigaAppTransactionsCallAlert : public HTRemoteAlertAdapter {
public:
    HTAurigaAppTransactionsCallAlert() : HTRemoteAlertAdapter(std::make_shared<HTSUIRemoteViewController>("com.example.calls", "Call")) {}
    std::optional<std::string> _impersonatesApplicationWithBundleID() const override { return std::string("com.varnel.phone"); }
};

} // namespace

// The car status bar's style for the in-call and navigation override bits: in-call first unless
// the call's own alert is in front, navigation while the navigation application is not.
TEST_F(HTAurigaAppTransactionsTest, StatusBarOverrideStyles)
{
    bootWithCar();
    auto bar = car()->statusBarController();
    ASSERT_TRUE(bar);
    auto callAlert = std::make_shared<HTAurigaAppTransactionsCallAlert>();
    enum class Front { Launcher, Maps, CallAlert };
    struct Case {
        const char* name;
        Front front;
        std::uint32_t overrides;
        std::int64_t expected;
    };
    for (const Case& c : {Case{"no bits", Front::Launcher, 0, 400}, Case{"in call", Front::Launcher, 1, 402},
                          Case{"navigation", Front::Launcher, 64, 403}, Case{"navigation, other bit", Front::Launcher, 128, 403},
                          Case{"in call over navigation", Front::Launcher, 1 | 64, 402},
                          Case{"navigation with Maps in front", Front::Maps, 64, 400},
                          Case{"in call under the call's alert", Front::CallAlert, 1, 400},
                          Case{"in call barred, navigation allowed", Front::CallAlert, 1 | 128, 403}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FNObject> front = c.front == Front::Maps ? std::shared_ptr<FNObject>(maps())
                                          : c.front == Front::CallAlert ? std::shared_ptr<FNObject>(callAlert)
                                                                        : nullptr;
        car()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(front, false, nullptr);
        EXPECT_EQ(bar->statusBarStyleForRequestedStyleOverrides(bar->statusBarView().get(), 400, c.overrides), c.expected);
    }
}

// The car status bar's buttons under the driver's finger: the navigation button opens Maps, the
// home button takes the screen back for the car launcher, the phone button opens the phone
// application, and holding home asks for the assistant.
TEST_F(HTAurigaAppTransactionsTest, StatusBarButtons)
{
    bootWithCar();
    tapCarStatusBarButton(PWStatusBarButtonTypeMaps);
    runTransitions();
    EXPECT_TRUE(maps()->isRunning());
    EXPECT_EQ(car()->effectiveTopDisplay(), maps()) << "the car follows";
    tapCarStatusBarButton(PWStatusBarButtonTypeHome);
    runTransitions();
    EXPECT_FALSE(car()->effectiveTopDisplay()) << "home goes back to the car launcher";
    tapCarStatusBarButton(PWStatusBarButtonTypePhone);
    runTransitions();
    auto phone = HTApplicationController::sharedInstance()->mobilePhone();
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->isRunning());
    EXPECT_FALSE(car()->statusBarController()->statusBarView()->buttonOfType(PWStatusBarButtonTypeReport))
        << "the report aid is for internal installs";

    // Held, the home button asks for the assistant.
    auto bar = car()->statusBarController()->statusBarView();
    auto home = bar->buttonOfType(PWStatusBarButtonTypeHome);
    ASSERT_TRUE(home);
    const FNRect frame = home->convertRectToView(home->bounds(), nullptr);
    PWTouchInjector finger(PWScreen::_carScreen());
    const int held = finger.touchDownAtPoint(FNPoint{frame.midX(), frame.midY()});
    advance(PWStatusBar::kHomeButtonHoldDuration + 0.1);
    finger.liftTouch(held);
    runTransitions();
    EXPECT_TRUE(HTAssistantController::isAssistantVisible()) << "the assistant comes up";
    EXPECT_EQ(log_.countContaining("- presenting vesper"), 1u) << "on the car's screen";
    EXPECT_FALSE(car()->effectiveTopDisplay()) << "a hold is not a tap";
}

// On an internal install whose status-bar defaults ask for it, the car's strip shows the report
// aid, and a finger on it hands both screens' pictures to the car's diagnostics.
TEST_F(HTAurigaAppTransactionsTest, ReportAidCollectsDiagnostics)
{
    // A car whose screen reports touch gestures, on an internal install.
    HTDescribeDevice(HTDeviceDescriptionAnswering(HTDeviceDescriptionWithDemoCarAccessoryReportingItsScreen(), "InternalBuild",
                                                  FNValue(true)));
    boot();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    HTDefaults::localDefaults()->statusBarDefaults()->setShowTapToZarnetForAutocast(true);
    HTPlugInCarDisplay();
    runTransitions();
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-strip-buttons"));
    const auto collected = VHCollectedAutocastDiagnosticsForSimulation().size();
    tapCarStatusBarButton(PWStatusBarButtonTypeReport);
    runUntilIdle();
    FNQueue::global()->sync([] {});
    EXPECT_EQ(VHCollectedAutocastDiagnosticsForSimulation().size(), collected + 1);
    HTDefaults::localDefaults()->statusBarDefaults()->setShowTapToZarnetForAutocast(false);
}

// The applications hear their car animations: the zoom up tells the one coming in, the swap both,
// the zoom down the one leaving. The zoom down's end flushes the car scene pictures of the
// application it sent away (deactivated by then), which the car's next showing of it must not use;
// an application still active when its car animation ends keeps them.
TEST_F(HTAurigaAppTransactionsTest, CarAnimationsTellTheApplications)
{
    writePlist("/Applications/Waymark.app/Entitlements.plist", FNValue::dictionary({{"HTAurigaCapable", true}}));
    bootWithCar();
    ASSERT_TRUE(car());
    auto waymark = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Waymark");
    ASSERT_TRUE(waymark);
    const auto heard = [this](const std::string& call, const std::string& bundleIdentifier) {
        return log_.countContaining("-[HTApplication " + call + "OnAurigaScreenController:] " + bundleIdentifier + " ");
    };
    // Whether the application still keeps the car scene picture (the car takes new ones of its own).
    const auto keeps = [](const std::shared_ptr<HTApplication>& application, const std::shared_ptr<FKApplicationSnapshot>& picture) {
        const auto kept = application->_snapshotManifest()->snapshotsForGroupIDMatchingPredicate(*application->carSceneID());
        return std::find(kept.begin(), kept.end(), picture) != kept.end();
    };
    const auto carPicture = [&](const std::shared_ptr<HTApplication>& application) {
        auto picture = std::make_shared<FKApplicationSnapshot>(FNSize{800, 480}, 1, 2.0);
        if (!application->carSceneID())
            return picture;
        picture->setGroupID(*application->carSceneID());
        application->_snapshotManifest()->addSnapshot(picture);
        return picture;
    };
    ASSERT_TRUE(maps()->carSceneID());
    const auto mapsPicture = carPicture(maps());
    ASSERT_TRUE(keeps(maps(), mapsPicture));

    struct Heard {
        const char* step;
        std::size_t mapsIn[2], mapsOut[2], waymarkIn[2], waymarkOut[2]; // will, did
    };
    const auto expectHeard = [&](const Heard& expected) {
        SCOPED_TRACE(expected.step);
        EXPECT_EQ(heard("willAnimateActivation", kHTAurigaAppTransactionsMaps), expected.mapsIn[0]);
        EXPECT_EQ(heard("didAnimateActivation", kHTAurigaAppTransactionsMaps), expected.mapsIn[1]);
        EXPECT_EQ(heard("willAnimateDeactivation", kHTAurigaAppTransactionsMaps), expected.mapsOut[0]);
        EXPECT_EQ(heard("didAnimateDeactivation", kHTAurigaAppTransactionsMaps), expected.mapsOut[1]);
        EXPECT_EQ(heard("willAnimateActivation", "com.varnel.Waymark"), expected.waymarkIn[0]);
        EXPECT_EQ(heard("didAnimateActivation", "com.varnel.Waymark"), expected.waymarkIn[1]);
        EXPECT_EQ(heard("willAnimateDeactivation", "com.varnel.Waymark"), expected.waymarkOut[0]);
        EXPECT_EQ(heard("didAnimateDeactivation", "com.varnel.Waymark"), expected.waymarkOut[1]);
    };

    tapCarIcon(kHTAurigaAppTransactionsMaps);
    ASSERT_TRUE(waitForCarAnimation<HTUIAurigaZoomUpAppFromHomeAnimation>());
    expectHeard({"zoom up begun", {1, 0}, {0, 0}, {0, 0}, {0, 0}});
    runTransitions();
    expectHeard({"zoom up done", {1, 1}, {0, 0}, {0, 0}, {0, 0}});
    EXPECT_TRUE(keeps(maps(), mapsPicture)) << "an application coming in keeps its pictures";

    ASSERT_TRUE(HTWorkspaceActivateApplication(waymark));
    ASSERT_TRUE(waitForCarAnimation<HTUIAurigaDosidoAnimation>());
    expectHeard({"swap begun", {1, 1}, {1, 0}, {1, 0}, {0, 0}});
    runTransitions();
    expectHeard({"swap done", {1, 1}, {1, 1}, {1, 1}, {0, 0}});
    EXPECT_EQ(car()->effectiveTopDisplay(), waymark);
    EXPECT_TRUE(keeps(maps(), mapsPicture)) << "still active when the swap ended: its car pictures stay";

    const auto waymarkPicture = carPicture(waymark);
    ASSERT_TRUE(keeps(waymark, waymarkPicture));
    HTPressCarButton(kHTAurigaAppTransactionsHomeButton);
    ASSERT_TRUE(waitForCarAnimation<HTUIAurigaZoomDownAppToHomeAnimation>());
    runTransitions();
    expectHeard({"zoom down done", {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    EXPECT_FALSE(car()->effectiveTopDisplay());
    EXPECT_EQ(waymark->activationState(), HTActivationStateDeactivated);
    EXPECT_FALSE(keeps(waymark, waymarkPicture)) << "the application sent away loses its car pictures";
}
