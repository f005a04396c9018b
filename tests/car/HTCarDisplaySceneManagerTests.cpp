#include "car/HTAurigaBatteryConsumedAlertItem.h"
#include "car/HTAurigaNowPlayingLayoutElementViewController.h"
#include "car/HTAurigaSceneLayoutViewController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTCarDisplaySceneManager.h"

#include "alerts/HTAlertItemsController.h"
#include "caraccessory/VHDiagnostics.h"
#include "compositing/GXImage.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSDisplayLayoutElement.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTSceneLayoutWindow.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* kCarSceneManagerTestMaps = "com.varnel.Maps";

// The demo phone, unlocked, with the demo car's accessory and Maps running full screen on the
// car; the car's display is plugged in by the test.
class HTCarDisplaySceneManagerTest : public HTCarShellTestCase {
protected:
    void SetUp() override
    {
        bootUnlockedWithCarMaps();
    }
    std::shared_ptr<SHSDisplay> plugIn()
    {
        auto display = HTPlugInCarDisplay();
        runTransitions();
        return display;
    }
    static std::shared_ptr<HTCarDisplaySceneManager> managerFor(const std::shared_ptr<SHSDisplay>& display)
    {
        return std::dynamic_pointer_cast<HTCarDisplaySceneManager>(HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display));
    }
    static std::shared_ptr<HTAurigaScreenController> car()
    {
        return HTAurigaScreenManager::sharedInstance()->currentScreenController();
    }
    static std::shared_ptr<HTApplication> app(const std::string& bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
};

} // namespace

// A plugged-in car display gets the car scene manager: the car's scene layout for the session's
// configuration, and its window on the whole 800 x 480 screen, clipped.
TEST_F(HTCarDisplaySceneManagerTest, CarDisplayGetsTheCarLayoutOnTheWholeScreen)
{
    auto display = plugIn();
    ASSERT_TRUE(car());
    auto manager = managerFor(display);
    ASSERT_TRUE(manager);
    auto layout = std::dynamic_pointer_cast<HTAurigaSceneLayoutViewController>(manager->layoutController());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->configuration(), car()->sessionConfiguration());
    auto window = manager->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame(), FNRect::make(0, 0, 800, 480));
    EXPECT_TRUE(window->clipsToBounds());
    EXPECT_FALSE(std::dynamic_pointer_cast<HTCarDisplaySceneManager>(HTSceneManagerCoordinator::mainDisplaySceneManager()));
}

// Before the display has a car screen controller, its scene manager has no layout and no window.
TEST_F(HTCarDisplaySceneManagerTest, NoCarControllerNoLayout)
{
    auto manager = std::make_shared<HTCarDisplaySceneManager>(std::make_shared<SHSDisplay>(SHSDisplayTypeCar, 77));
    EXPECT_FALSE(manager->layoutController());
    EXPECT_FALSE(manager->_sceneWindowLayoutStrategy());
}

// A car application scene in the foreground that sends back leaves the application for the home
// screen through the car's unhandled back; the same back from a scene in the background is left
// to the base, which logs it unhandled.
TEST_F(HTCarDisplaySceneManagerTest, BackFromACarApplicationSceneIsTheCars)
{
    auto display = plugIn();
    ASSERT_TRUE(car());
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kCarSceneManagerTestMaps)));
    runTransitions();
    ASSERT_TRUE(HTWorkspaceHasForegroundApplicationScenes());
    auto maps = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kCarSceneManagerTestMaps).front();
    auto scenes = SHSceneManager::sharedInstance();

    auto background = std::make_shared<SHSceneSettings>();
    auto behind = scenes->createSceneWithIdentifierDisplayClientProcessSettings("car-scene-behind", display, maps, background);
    runUntilIdle();
    EXPECT_TRUE(scenes->simulateClientActionsForScene(behind, {std::make_shared<PWBackAction>()}));
    runTransitions();
    EXPECT_TRUE(HTWorkspaceHasForegroundApplicationScenes());

    // Made in the background, then brought to the foreground as the car's workspace does.
    auto front = scenes->createSceneWithIdentifierDisplayClientProcessSettings(*app(kCarSceneManagerTestMaps)->carSceneID(), display,
                                                                               maps, background);
    runUntilIdle();
    auto foreground = std::make_shared<SHSceneSettings>();
    foreground->setBackgrounded(false);
    scenes->updateSceneWithSettingsTransitionContextCompletion(front, foreground, nullptr);
    runUntilIdle();
    ASSERT_TRUE(managerFor(display)->externalForegroundApplicationScenes().contains(front)) << managerFor(display)->description();
    EXPECT_TRUE(scenes->simulateClientActionsForScene(front, {std::make_shared<PWBackAction>()}));
    runTransitions();
    EXPECT_FALSE(HTWorkspaceHasForegroundApplicationScenesOnDisplay(SHDisplayManager::mainDisplay()));
}

// The now-playing element publishes which application's now playing fills the car display, at
// level 1 in the element's role; any other entity is a programming error.
TEST_F(HTCarDisplaySceneManagerTest, NowPlayingElementPublishesTheApplication)
{
    auto display = plugIn();
    ASSERT_TRUE(managerFor(display)->layoutController());
    auto controller = HTLayoutElementViewController::newViewControllerOfClass("HTAurigaNowPlayingLayoutElementViewController", display);
    ASSERT_TRUE(std::dynamic_pointer_cast<HTAurigaNowPlayingLayoutElementViewController>(controller));
    auto application = HTWorkspaceApplication::entityForApplication(app("com.varnel.Music"));
    auto entity = HTAurigaWorkspaceNowPlayingEntity::entityForApplication(application);
    auto element = std::make_shared<HTLayoutElement>("nowplaying", HTLayoutRolePrimary, HTLayoutRoleMaskForRole(HTLayoutRolePrimary),
                                                     HTLayoutElementAttributes{}, "HTAurigaNowPlayingLayoutElementViewController", nullptr);
    try {
        controller->configureWithEntityForElementLayoutState(application, element, nullptr);
        ADD_FAILURE() << "an application entity was taken";
    } catch (const FNInternalInconsistencyException& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid parameter not satisfying: [entity isAurigaNowPlayingEntity]");
    }
    controller->configureWithEntityForElementLayoutState(entity, element, nullptr);
    auto published = controller->_displayLayoutElement();
    ASSERT_TRUE(published);
    EXPECT_EQ(published->identifier(), HTSDisplayLayoutElementNowPlayingIdentifier);
    EXPECT_EQ(published->elementClass(), HTSDisplayLayoutElementClassName);
    EXPECT_EQ(published->displayType(), int(SHSDisplayTypeCar));
    EXPECT_EQ(published->bundleIdentifier(), std::optional<std::string>("com.varnel.Music"));
    EXPECT_EQ(published->layoutRole(), HTDisplayLayoutRoleForLayoutRole(HTLayoutRolePrimary));
    EXPECT_TRUE(published->isUIApplicationElement());
    EXPECT_TRUE(published->fillsDisplayBounds());
    EXPECT_EQ(published->level(), 1);
    controller->configureWithEntityForElementLayoutState(entity, element, nullptr);
    EXPECT_EQ(controller->_displayLayoutElement(), published) << "made once";
}

// The battery alert may show on the car; shown unlocked it has its title and one dismiss button
// that ends it, shown locked only its title.
TEST_F(HTCarDisplaySceneManagerTest, BatteryConsumedAlert)
{
    auto item = std::make_shared<HTAurigaBatteryConsumedAlertItem>();
    EXPECT_TRUE(item->allowInCar());
    auto locked = item->prepareNewAlertSheetWithLockedStateRequirePasscodeForActions(true, false);
    EXPECT_EQ(locked->title(), "Wireless Car Use Drained Your Battery");
    EXPECT_EQ(locked->numberOfButtons(), 0);

    HTAlertItem::activateAlertItem(item);
    runTransitions();
    auto sheet = item->alertSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Wireless Car Use Drained Your Battery");
    ASSERT_EQ(sheet->numberOfButtons(), 1);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), std::optional<std::string>("OK"));
    ASSERT_TRUE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
    item->alertViewClickedButtonAtIndex(sheet, 1);
    runTransitions();
    EXPECT_TRUE(HTAlertItemsController::sharedInstance()->hasVisibleAlert()) << "no other button";
    sheet->dismissWithClickedButtonIndexAnimated(0, false);
    runTransitions();
    EXPECT_FALSE(HTAlertItemsController::sharedInstance()->hasVisibleAlert());
}

// The car's diagnostics get a picture of each screen: the phone's and the car's, at their sizes.
TEST_F(HTCarDisplaySceneManagerTest, DiagnosticsHandOverTheScreenPictures)
{
    plugIn();
    ASSERT_TRUE(car());
    const auto before = VHCollectedAutocastDiagnosticsForSimulation().size();
    car()->_collectAutocastDiagnostics();
    runUntilIdle();
    // The hand-over runs on the shared background queue, which is serial.
    FNQueue::global()->sync([] {});
    ASSERT_EQ(VHCollectedAutocastDiagnosticsForSimulation().size(), before + 1);
    const auto collected = VHCollectedAutocastDiagnosticsForSimulation().back();
    auto main = GXImage::imageWithData(collected.mainScreenshot);
    auto carPicture = GXImage::imageWithData(collected.carScreenshot);
    ASSERT_TRUE(main);
    ASSERT_TRUE(carPicture);
    EXPECT_EQ(main->pixelWidth(), int(std::lround(PWScreen::mainScreen()->bounds().width() * PWScreen::mainScreen()->scale())));
    EXPECT_EQ(carPicture->pixelWidth(), int(std::lround(800 * PWScreen::_carScreen()->scale())));
}
