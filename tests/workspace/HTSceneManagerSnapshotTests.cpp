#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshotAction.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "toolkit/PWScreen.h"

#include <algorithm>

namespace {


// The main display's scene manager serving the snapshot requests of an application's scene and
// asking for snapshots when the scene leaves the foreground.
class HTSceneManagerSnapshotTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        // The snapshot lines are written at level 3.
        SHWorkspaceLogger::sharedInstance()->_setLevel(3);
        // The test plays the application: it answers the host's snapshot actions itself.
        SHSceneManager::sharedInstance()->setClientsAnswerSnapshotActions(false);
        launch(kNotes);
        scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
        ASSERT_TRUE(scene);
        manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(SHDisplayManager::mainDisplay());
        ASSERT_TRUE(manager);
    }
    void TearDown() override { SHWorkspaceLogger::sharedInstance()->_setLevel(-1); }
    std::shared_ptr<SHSSceneSnapshotRequestAction> send(int type, bool withContext = true)
    {
        auto request = std::make_shared<SHSSceneSnapshotRequestAction>(type, withContext ? screenContext() : nullptr);
        SHSceneManager::sharedInstance()->simulateClientActionsForScene(scene, {request});
        return request;
    }
    // The whole screen at its scale, as the application asks for its pictures.
    static std::shared_ptr<SHSSceneSnapshotContext> screenContext()
    {
        auto context = std::make_shared<SHSSceneSnapshotContext>(kNotes, "main");
        context->setFrame(PWScreen::mainScreen()->_referenceBounds());
        context->setScale(PWScreen::mainScreen()->scale());
        return context;
    }
    static std::size_t savedPictures()
    {
        auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kNotes);
        // The pictures of the scene kept, not the launch images made for it ahead of time.
        FKApplicationSnapshotPredicate saved;
        saved.contentTypeMask = 1u << FKApplicationSnapshot::kContentTypeApplication;
        return application->_snapshotManifest()->snapshotsForGroupIDMatchingPredicate(kNotes, saved).size();
    }
    // Updates the scene's settings; answers the context the update carried.
    std::shared_ptr<PWApplicationSceneTransitionContext> update(bool backgrounded, bool withContext = true)
    {
        auto settings = scene->settings()->copy();
        settings->setBackgrounded(backgrounded);
        auto context = withContext ? std::make_shared<PWApplicationSceneTransitionContext>() : nullptr;
        SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, context);
        runUntilIdle();
        return context;
    }
    static int code(const std::shared_ptr<SHSSceneSnapshotRequestAction>& request)
    {
        return request->response() ? request->response()->errorCode : -100;
    }
    std::shared_ptr<SHScene> scene;
    std::shared_ptr<HTSceneManager> manager;
};

// The answers a request gets straight away, by what it asks and of which scene.
TEST_F(HTSceneManagerSnapshotTest, RequestsAreAnsweredWithTheirCodes)
{
    // In front and not under the lock: nothing to take.
    EXPECT_EQ(code(send(SHSSceneSnapshotRequestAction::kTypePerform)), 2);
    EXPECT_EQ(code(send(7)), 1);
    EXPECT_EQ(code(send(SHSSceneSnapshotRequestAction::kTypeInvalidate)), 0);
    // An invalid request is taken and dropped, never answered.
    auto invalid = send(SHSSceneSnapshotRequestAction::kTypePerform, false);
    EXPECT_FALSE(invalid->response());
    EXPECT_TRUE(log_.contains("Ignoring invalid snapshot action"));
    EXPECT_FALSE(log_.contains("Ignoring unhandled action"));
}

// A background scene's request is saved and answered with the save's code once it completes.
TEST_F(HTSceneManagerSnapshotTest, BackgroundRequestIsSavedThenAnswered)
{
    update(true);
    auto request = send(SHSSceneSnapshotRequestAction::kTypePerform);
    EXPECT_FALSE(request->response());
    EXPECT_TRUE(manager->incomingSnapshots().contains(request));
    runUntilIdle();
    EXPECT_EQ(code(request), 0);
    EXPECT_TRUE(manager->incomingSnapshots().empty());
    EXPECT_EQ(savedPictures(), 1u);
}

// A request the application gave up on before the save completed has its snapshot deleted.
TEST_F(HTSceneManagerSnapshotTest, InvalidatedRequestDeletesItsSnapshot)
{
    update(true);
    auto request = send(SHSSceneSnapshotRequestAction::kTypePerform);
    request->invalidate();
    runUntilIdle();
    EXPECT_FALSE(request->response());
    EXPECT_TRUE(log_.contains("was invalidated before it completed!"));
    EXPECT_EQ(savedPictures(), 0u);
}

// Going to the background attaches one snapshot action to the update; a newer update cancels
// the request still in progress with code 3 and the action with it.
TEST_F(HTSceneManagerSnapshotTest, UpdatesAskForSnapshotsAndCancelStaleWork)
{
    auto context = update(true);
    ASSERT_EQ(context->actions().size(), 1u);
    auto action = std::dynamic_pointer_cast<SHSceneSnapshotAction>(context->actions().front());
    ASSERT_TRUE(action);
    EXPECT_EQ(action->expirationInterval(), 5.0);
    EXPECT_TRUE(manager->outgoingSnapshots().contains(action));

    auto request = std::make_shared<SHSSceneSnapshotRequestAction>(SHSSceneSnapshotRequestAction::kTypePerform, screenContext());
    SHSceneManager::sharedInstance()->simulateClientActionsForScene(scene, {request});
    update(false);
    EXPECT_EQ(code(request), 3);
    EXPECT_FALSE(action->isValid());
    EXPECT_TRUE(manager->outgoingSnapshots().empty());
    EXPECT_TRUE(log_.contains("Cancelling outgoing snapshot action"));
    EXPECT_TRUE(log_.contains("because the scene is moving to the foreground."));
}

// Without a transition context nothing can carry the snapshot action: it is logged, not attached.
TEST_F(HTSceneManagerSnapshotTest, UpdateWithoutContextAttachesNothing)
{
    update(true, false);
    EXPECT_TRUE(log_.contains("ERROR: No transition context exists for update to scene com.varnel.notes"));
    EXPECT_TRUE(manager->outgoingSnapshots().empty());
}

// An action the application never answers is dropped at its expiry; an answered one goes at once.
TEST_F(HTSceneManagerSnapshotTest, OutgoingActionsLeaveWhenAnsweredOrExpired)
{
    auto context = update(true);
    ASSERT_EQ(manager->outgoingSnapshots().size(), 1u);
    advance(5.0);
    runUntilIdle();
    EXPECT_TRUE(manager->outgoingSnapshots().empty());

    update(false);
    context = update(true);
    ASSERT_EQ(manager->outgoingSnapshots().size(), 1u);
    std::dynamic_pointer_cast<SHSceneSnapshotAction>(context->actions().front())->_respondWithErrorCode(0);
    runUntilIdle();
    EXPECT_TRUE(manager->outgoingSnapshots().empty());
}

// Destroying the scene cancels its pending snapshot work and takes it out of every set.
TEST_F(HTSceneManagerSnapshotTest, DestroyingTheSceneCancelsItsWork)
{
    auto context = update(true);
    auto action = std::dynamic_pointer_cast<SHSceneSnapshotAction>(context->actions().front());
    auto request = send(SHSSceneSnapshotRequestAction::kTypePerform);
    SHSceneManager::sharedInstance()->destroyScene(scene);
    EXPECT_FALSE(action->isValid());
    EXPECT_TRUE(manager->outgoingSnapshots().empty());
    EXPECT_TRUE(manager->incomingSnapshots().empty());
    EXPECT_FALSE(manager->allScenes().contains(scene));
    EXPECT_FALSE(manager->applicationScenes().contains(scene));
    EXPECT_FALSE(manager->externalApplicationScenes().contains(scene));
    runUntilIdle();
}

} // namespace
