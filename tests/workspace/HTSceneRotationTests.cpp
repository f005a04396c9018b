#include "workspace/HTUnlockedShellTestCase.h"

#include "groundwork/GWAnimationSettings.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "applications/HTStateSettings.h"
#include "device/HTOrientationLockManager.h"
#include "settings/HTMosaicSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSystemServiceClient.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "workspace/HTRotateScenesWorkspaceTransaction.h"
#include "compositing/LYLayer.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "compositing/GXImage.h"
#include "compositing/LYTransform3D.h"
#include "settings/HTPrototypeController.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWWindow.h"
#include "settings/HTRootSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The demo tablet with an application in front, turned by the simulated device.
class HTSceneRotationTest : public HTUnlockedShellTestCase {
protected:
    HTSceneRotationTest() : HTUnlockedShellTestCase("demo-tablet") {}
    static void turnDevice(int orientation)
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
    }
    static int layoutOrientation()
    {
        auto state = HTMainDisplaySceneManager::sharedInstance()->layoutController()->layoutState();
        return state ? state->interfaceOrientation() : 0;
    }
    // The locked tablet follows the device's portrait at boot; these count from the application.
    void launchNotes()
    {
        launch(kNotes);
        log_.clear();
    }
    std::size_t rotationRequests() const { return log_.countContaining("Device Rotation: #"); }
    // Turns the device to landscape right and steps the frames until the application's view has
    // left the scene container for the turning group, which it answers (none if it never left).
    std::shared_ptr<PWView> turnUntilGrouped(const std::shared_ptr<PWView>& primary, const std::shared_ptr<PWView>& container)
    {
        turnDevice(3);
        for (int frame = 0; frame < 30; ++frame) {
            runUntilIdle();
            if (primary->superview() != container)
                return primary->superview();
            advance(1.0 / 60);
        }
        return nullptr;
    }
};

} // namespace

// Whole shell: turning the device turns the application in front; the rotation runs as its own
// transaction, labelled with the request's number and orientation.
TEST_F(HTSceneRotationTest, TurningTheDeviceTurnsTheApplication)
{
    launchNotes();
    std::shared_ptr<HTRotateScenesWorkspaceTransaction> rotation;
    turnDevice(3);
    runUntilIdle();
    rotation = findInCurrentTransaction<HTRotateScenesWorkspaceTransaction>();
    runTransitions();
    EXPECT_TRUE(log_.contains("(initially to LandscapeRight)"));
    EXPECT_EQ(HTMainDisplaySceneManager::sharedInstance()->validInterfaceOrientation(), 3);
    EXPECT_EQ(layoutOrientation(), 3);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    HTRenderScreenToTestImage("rotation-landscape-right", 0.5);
}

// Two turns while the workspace is busy queue two requests: the first runs once, to the latest
// orientation, and the second is declined by its validator.
TEST_F(HTSceneRotationTest, TwoTurnsWhileBusyRunOnceToTheLatest)
{
    launchNotes();
    // The device's own event is a workspace event too: the manager hears of the turns directly.
    auto manager = HTMainDisplaySceneManager::sharedInstance();
    // Declined requests are written at level 3.
    SHWorkspaceLogger::sharedInstance()->_setLevel(3);
    auto lock = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("HeldByTest");
    manager->_deviceOrientationChanged(3);
    runUntilIdle();
    manager->_deviceOrientationChanged(4);
    runUntilIdle();
    EXPECT_EQ(SHWorkspaceEventQueue::sharedInstance()->pendingEvents().size(), 2u);
    lock->relinquish();
    runTransitions();
    EXPECT_TRUE(log_.contains("(initially to LandscapeRight)"));
    EXPECT_TRUE(log_.contains("(initially to LandscapeLeft)"));
    EXPECT_EQ(log_.countContaining("Vetoed by request validator."), 1u);
    EXPECT_EQ(layoutOrientation(), 4);
    SHWorkspaceLogger::sharedInstance()->_setLevel(-1);
}

// Unknown, face up and face down start nothing; an orientation already followed starts nothing.
TEST_F(HTSceneRotationTest, FlatAndUnknownOrientationsStartNothing)
{
    launchNotes();
    for (int orientation : {0, 5, 6}) {
        SCOPED_TRACE(orientation);
        HTMainDisplaySceneManager::sharedInstance()->_deviceOrientationChanged(orientation);
        runTransitions();
        EXPECT_EQ(rotationRequests(), 0u);
    }
    HTMainDisplaySceneManager::sharedInstance()->_deviceOrientationChanged(3);
    runTransitions();
    HTMainDisplaySceneManager::sharedInstance()->_deviceOrientationChanged(3);
    runTransitions();
    EXPECT_EQ(rotationRequests(), 1u);
}

// A half turn (between the landscapes or the portraits) takes twice a quarter turn, slowed by the
// tunable factor; the curve eases in and out.
TEST_F(HTSceneRotationTest, HalfTurnsTakeTwiceAsLong)
{
    auto manager = HTMainDisplaySceneManager::sharedInstance();
    auto settings = std::make_shared<HTMosaicSettings>();
    settings->setDefaultValues();
    struct Case {
        int from, to;
        double factor;
    };
    const double quarter = manager->_rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationMosaicSettings(
                                       1, 3, settings)
                               ->duration();
    EXPECT_GT(quarter, 0);
    const Case cases[] = {{1, 3, 1}, {3, 1, 1}, {1, 4, 1}, {3, 4, 2}, {4, 3, 2}, {1, 2, 2}, {2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        auto animation =
            manager->_rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationMosaicSettings(c.from, c.to, settings);
        EXPECT_DOUBLE_EQ(animation->duration(), quarter * c.factor);
        EXPECT_NE(animation->timingFunction(), nullptr);
    }
    settings->setRotationSlowdownFactor(3);
    EXPECT_DOUBLE_EQ(manager->_rotationAnimationSettingsForRotationFromInterfaceOrientationToInterfaceOrientationMosaicSettings(1, 3, settings)
                         ->duration(),
                     quarter * 3);
}

// An application turning its own scene: its status bar orientation always follows; a scene the
// host lets follow the device's events (one that fills the screen alone) also takes the
// orientation into its settings and has the scenes outside the layout follow, forced when its
// settings stood otherwise; one that can share the screen in split screen stays, the shell turns it.
TEST_F(HTSceneRotationTest, AnApplicationTurnsItsOwnScene)
{
    struct Case {
        const char* name;
        const char* application;
        bool clientFollowsDeviceEvents;
        int to;
        int sceneOrientation;
        std::size_t requests;
    };
    const Case cases[] = {
        {"a split-screen scene", kNotes, true, 3, 1, 0},
        {"a scene that turns itself with the device", kPuzzler, true, 3, 3, 1},
        {"back again", kPuzzler, true, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launch(c.application);
        auto scene = app(c.application)->mainScene();
        ASSERT_NE(scene, nullptr);
        log_.clear();
        auto published = scene->clientSettings()->copy();
        published->setDeviceOrientationEventsEnabled(c.clientFollowsDeviceEvents);
        published->setInterfaceOrientation(c.to);
        SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, nullptr);
        runTransitions();
        EXPECT_EQ(app(c.application)->objectForStateSetting(HTStateSettingStatusBarOrientation), FNValue(c.to));
        EXPECT_EQ(scene->settings()->interfaceOrientation(), c.sceneOrientation);
        EXPECT_EQ(rotationRequests(), c.requests);
        if (c.requests) {
            EXPECT_EQ(HTMainDisplaySceneManager::sharedInstance()->validInterfaceOrientation(), c.to);
        }
    }
}

// Whole shell: turning the tablet turns the application's view as one group about the screen's
// centre, and leaves it at its place in the new orientation.
TEST_F(HTSceneRotationTest, TheApplicationViewTurnsAboutTheCentre)
{
    launchNotes();
    auto layout = HTMainDisplaySceneManager::sharedInstance()->layoutController();
    auto primary = layout->primaryLayoutElementController()->containerView();
    const auto container = layout->sceneContainerView();
    ASSERT_EQ(container, primary->superview());
    auto group = turnUntilGrouped(primary, container);
    ASSERT_TRUE(group) << "the view never left the scene container";
    advance(0.1);
    runUntilIdle();
    const LYTransform3D turning = group->layer()->presentationTransform();
    EXPECT_GT(std::fabs(turning.m12), 0.05) << "part-way through a quarter turn";
    ASSERT_TRUE(HTRenderScreenToTestImage("rotation-turning", 0.5));
    runTransitions();
    EXPECT_EQ(container, primary->superview());
    EXPECT_FALSE(group->superview());
    auto state = layout->layoutState();
    EXPECT_EQ(state->interfaceOrientation(), 3);
    EXPECT_EQ(layout->referenceFrameForIdentifierInLayoutState(kNotes, state), primary->frame());
}

// Whole shell: with the split-screen tunable zooming out by 2, the scene container shows all it
// holds at half size about the screen's centre while the turn runs, and at full size again after.
TEST_F(HTSceneRotationTest, ZoomedOutTheTurnShowsAtHalfSize)
{
    HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->setZoomOutRotationFactor(2);
    launchNotes();
    auto layout = HTMainDisplaySceneManager::sharedInstance()->layoutController();
    auto primary = layout->primaryLayoutElementController()->containerView();
    const auto container = layout->sceneContainerView();
    ASSERT_TRUE(container->layer()->sublayerTransform().isIdentity());
    ASSERT_TRUE(turnUntilGrouped(primary, container));
    advance(0.1);
    runUntilIdle();
    const LYTransform3D zoomed = container->layer()->sublayerTransform();
    EXPECT_DOUBLE_EQ(zoomed.m11, 0.5);
    EXPECT_DOUBLE_EQ(zoomed.m22, 0.5);
    // The application's picture keeps to the middle of the screen: at full size, turned part-way,
    // it covers the screen's left middle too.
    const FNSize screen = container->bounds().size;
    auto picture = HTRenderScreenToTestImage("rotation-zoomed-out", 0.5);
    ASSERT_TRUE(picture);
    const auto shownAt = [&](double x, double y) { return picture->pixelAt(int(x * 0.5), int(y * 0.5)); };
    EXPECT_GT(shownAt(screen.width / 2, screen.height * 0.35).red, 0.8) << "the note, nearer the centre";
    EXPECT_LT(shownAt(screen.width * 0.1, screen.height / 2).red, 0.2) << "the screen's left, which the note covers at full size";
    runTransitions();
    EXPECT_EQ(container, primary->superview());
    EXPECT_TRUE(container->layer()->sublayerTransform().isIdentity());
    HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->setZoomOutRotationFactor(1);
}

// An application in front turning its own scene under a drawing fence has the shell's windows
// drawn in step with it: each turn synchronises the drawing more often than the same turn without.
TEST_F(HTSceneRotationTest, AnApplicationTurningUnderAFenceDrawsInStep)
{
    launch(kPuzzler);
    auto scene = app(kPuzzler)->mainScene();
    ASSERT_NE(scene, nullptr);
    const auto synchronisationsOfTurn = [&](int to, bool fenced) {
        auto published = scene->clientSettings()->copy();
        published->setDeviceOrientationEventsEnabled(true);
        published->setInterfaceOrientation(to);
        auto context = std::make_shared<PWApplicationSceneTransitionContext>();
        if (fenced)
            context->setAnimationFence(PWWindow::_synchronizedDrawingFence());
        const unsigned before = PWWindow::_synchronizeDrawingCountForTesting();
        SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(scene, published, context);
        runTransitions();
        EXPECT_EQ(scene->settings()->interfaceOrientation(), to);
        return PWWindow::_synchronizeDrawingCountForTesting() - before;
    };
    const unsigned plainThere = synchronisationsOfTurn(3, false), plainBack = synchronisationsOfTurn(1, false);
    EXPECT_GT(synchronisationsOfTurn(3, true), plainThere);
    EXPECT_GT(synchronisationsOfTurn(1, true), plainBack);
}

// Whole shell: in the turned tablet, an application in front opens a portrait-only one and at once
// another that turns; the second stands as the tablet does, as does the shell.
TEST_F(HTSceneRotationTest, AnApplicationSwappedInAfterAPortraitOnlyOneTurnsWithTheTablet)
{
    constexpr const char* kMusic = "com.varnel.Music";
    constexpr const char* kPacewell = "com.varnel.pacewell";
    turnDevice(3);
    runTransitions();
    launch(kMusic);
    ASSERT_EQ(app(kMusic)->currentInterfaceOrientation(), 3);
    SHSystemServiceClient opener(process(kMusic));
    opener.openApplication(kPuzzler, FNValue::dictionary(), [](int) {});
    opener.openApplication(kPacewell, FNValue::dictionary(), [](int) {});
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kPacewell));
    EXPECT_EQ(app(kPacewell)->currentInterfaceOrientation(), 3);
    EXPECT_EQ(layoutOrientation(), 3);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
}

// Whole shell: under the rotation lock taken in the turned tablet, a portrait-only application
// stands upright, and the one it opens comes back to the lock's orientation: the lock is never let
// go, so no turn of the device follows the swap.
TEST_F(HTSceneRotationTest, AnApplicationOpenedByAPortraitOnlyOneStandsAsTheRotationLockHolds)
{
    constexpr const char* kPacewell = "com.varnel.pacewell";
    turnDevice(3);
    runTransitions();
    launch(kNotes);
    HTOrientationLockManager::sharedInstance()->lock();
    runTransitions();
    ASSERT_EQ(HTOrientationLockManager::sharedInstance()->userLockOrientation(), 3);
    SHSystemServiceClient(process(kNotes)).openApplication(kPuzzler, FNValue::dictionary(), [](int) {});
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    ASSERT_EQ(app(kPuzzler)->currentInterfaceOrientation(), 1);
    SHSystemServiceClient(process(kPuzzler)).openApplication(kPacewell, FNValue::dictionary(), [](int) {});
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kPacewell));
    EXPECT_EQ(app(kPacewell)->currentInterfaceOrientation(), 3);
    EXPECT_EQ(layoutOrientation(), 3);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
}
