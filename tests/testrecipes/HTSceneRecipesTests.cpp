#include "testrecipes/HTTestRecipeTestCase.h"

#include "core/HTWindow.h"
#include "framekeep/FKApplicationSnapshot.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "keelson/KLSProcessAssertion.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "testrecipes/HTWindowManagerWithActionTestRecipe.h"
#include "toolkit/PWAction.h"
#include "foundation/FNUserDefaults.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "testrecipes/HTFullScreenOcclusionTestRecipe.h"
#include "workspace/HTWorkspaceHome.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

namespace {

class HTSceneRecipesTest : public HTTestRecipeTestCase {
protected:
    static std::shared_ptr<SHSceneSettings> settingsOf(const std::string& identifier)
    {
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(identifier);
        return scene ? scene->settings() : nullptr;
    }
    void waitForScene(const std::string& identifier)
    {
        waitFor([&] { return settingsOf(identifier) != nullptr; });
        if (!settingsOf(identifier))
            for (const auto& line : log_.lines())
                ADD_FAILURE() << line;
    }
    static FNRect bounds() { return PWScreen::mainScreen()->bounds(); }
};

} // namespace

// In portrait with no centre application the settings application takes the left half and the
// messages application the right, both at level 5000 in landscape-left; the next press
// backgrounds both.
TEST_F(HTSceneRecipesTest, MosaicPutsTwoAppsSideBySide)
{
    choose("HTMosaicAppsTestRecipe");
    volumeUp();
    waitForScene("com.varnel.Preferences");
    waitForScene("com.varnel.Messages");
    const double width = bounds().width(), height = bounds().height();
    auto left = settingsOf("com.varnel.Preferences");
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->isBackgrounded());
    EXPECT_EQ(left->frame(), FNRect::make(0, 0, width / 2, height));
    EXPECT_EQ(left->level(), 5000.0);
    EXPECT_EQ(left->interfaceOrientation(), 4);
    auto right = settingsOf("com.varnel.Messages");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->frame(), FNRect::make(width / 2, 0, width / 2, height));
    EXPECT_EQ(right->level(), 5000.0);
    EXPECT_TRUE(log_.contains("Activating for mosaic: left=com.varnel.Preferences, right=com.varnel.Messages"));

    volumeUp();
    runUntilIdle();
    EXPECT_TRUE(settingsOf("com.varnel.Preferences")->isBackgrounded());
    EXPECT_TRUE(settingsOf("com.varnel.Messages")->isBackgrounded());
    EXPECT_TRUE(log_.contains("Suspending for mosaic: left=com.varnel.Preferences, right=com.varnel.Messages"));
}

// With a centre application set in the defaults the screen is cut in thirds, the centre one in
// the middle.
TEST_F(HTSceneRecipesTest, MosaicWithACentreAppUsesThirds)
{
    FNUserDefaults::standardUserDefaults()->setObjectForKey(FNValue("com.varnel.notes"), "testMosaicAppCenterBundleID");
    choose("HTMosaicAppsTestRecipe");
    volumeDown();
    for (const char* identifier : {"com.varnel.Preferences", "com.varnel.Messages", "com.varnel.notes"}) {
        waitForScene(identifier);
        ASSERT_TRUE(settingsOf(identifier)) << identifier;
    }
    const double third = bounds().width() / 3, height = bounds().height();
    EXPECT_EQ(settingsOf("com.varnel.Preferences")->frame(), FNRect::make(0, 0, third, height));
    EXPECT_EQ(settingsOf("com.varnel.notes")->frame(), FNRect::make(third, 0, third, height));
    EXPECT_EQ(settingsOf("com.varnel.Messages")->frame(), FNRect::make(2 * third, 0, third, height));
}

// A workspace event queued during the block waits the 2 seconds; a second volume up 1 s in
// starts them again without letting it through; volume down lets it run at once.
TEST_F(HTSceneRecipesTest, BlockingTheWorkspaceQueue)
{
    choose("HTBlockWorkspaceQueueTestRecipe");
    volumeUp(); // held 0.1 s
    bool ran = false;
    workspace->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("RecipeTestEvent", [&] { ran = true; }));
    runUntilIdle();
    EXPECT_FALSE(ran);
    advance(0.9);
    volumeUp(); // 1 s in: the block ends 2 s from now
    advance(1.7);
    EXPECT_FALSE(ran);
    volumeDown();
    EXPECT_TRUE(ran);

    ran = false;
    volumeUp();
    workspace->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("RecipeTestEvent", [&] { ran = true; }));
    advance(1.8);
    EXPECT_FALSE(ran);
    advance(0.2);
    EXPECT_TRUE(ran);
}

// Up shows the occluding scene and window just under the settings sheet; down backgrounds the
// scene and hides the window; up again shows the same scene in a new window; another recipe
// takes both away.
TEST_F(HTSceneRecipesTest, OcclusionGoesWithTheRecipe)
{
    choose("HTFullScreenOcclusionTestRecipe");
    auto recipe = activeRecipe<HTFullScreenOcclusionTestRecipe>();
    ASSERT_TRUE(recipe);
    volumeUp();
    auto scene = recipe->scene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->settings()->level(), PWHearthLockScreenWindowLevel + 49);
    EXPECT_EQ(scene->settings()->frame(), bounds());
    auto window = recipe->window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 49);
    EXPECT_FALSE(window->isUserInteractionEnabled());

    volumeDown();
    EXPECT_TRUE(settingsOf(HTFullScreenOcclusionTestRecipe::kIdentifier)->isBackgrounded());
    EXPECT_TRUE(window->isHidden());
    volumeUp();
    EXPECT_EQ(recipe->scene(), scene);
    EXPECT_FALSE(settingsOf(HTFullScreenOcclusionTestRecipe::kIdentifier)->isBackgrounded());
    ASSERT_TRUE(recipe->window());
    EXPECT_NE(recipe->window(), window);
    auto shown = recipe->window();

    recipe.reset();
    choose("none");
    EXPECT_EQ(SHSceneManager::sharedInstance()->sceneWithIdentifier(HTFullScreenOcclusionTestRecipe::kIdentifier), nullptr);
    EXPECT_TRUE(shown->isHidden());
}

// Volume up brings the notes application to the front; volume down launches it in the
// background, where it runs without coming forward.
TEST_F(HTSceneRecipesTest, ActivateAppInFrontOrBehind)
{
    choose("HTActivateApplicationTestRecipe");
    volumeDown();
    runTransitions();
    auto notes = app("com.varnel.notes");
    ASSERT_TRUE(notes);
    waitFor([&] { return notes->isRunning(); });
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
    volumeUp();
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), notes);
}

namespace {

class HTWindowManagerRecipeTest : public HTSceneRecipesTest {
protected:
    void prepareDevice() override { installApplication("WindowManagerTestApp", "com.varnel.hearth.WindowManagerTestApp"); }
};

} // namespace

// Volume up brings the test application's scene over the whole screen at level 5000 in
// portrait; volume down backgrounds it; without the scene volume down does nothing.
TEST_F(HTWindowManagerRecipeTest, SceneUpFullScreenAndBack)
{
    choose("HTWindowManagerTestRecipe");
    volumeDown();
    EXPECT_EQ(settingsOf("com.varnel.hearth.WindowManagerTestApp"), nullptr);
    volumeUp();
    waitForScene("com.varnel.hearth.WindowManagerTestApp");
    auto settings = settingsOf("com.varnel.hearth.WindowManagerTestApp");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->frame(), bounds());
    EXPECT_EQ(settings->level(), 5000.0);
    EXPECT_EQ(settings->interfaceOrientation(), 1);
    EXPECT_FALSE(settings->isBackgrounded());
    volumeDown();
    runUntilIdle();
    EXPECT_TRUE(settingsOf("com.varnel.hearth.WindowManagerTestApp")->isBackgrounded());
}

// Volume up brings the settings application's scene up over the screen at level 1 in portrait
// and its client gets the open-URL action for the notifications page; volume down destroys the
// scene, and does nothing once it is gone.
TEST_F(HTSceneRecipesTest, WindowManagerWithActionOpensTheNotificationsPage)
{
    choose("HTWindowManagerWithActionTestRecipe");
    ASSERT_TRUE(activeRecipe<HTWindowManagerWithActionTestRecipe>());
    volumeUp();
    waitForScene("com.varnel.Preferences");
    auto settings = settingsOf("com.varnel.Preferences");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->frame(), bounds());
    EXPECT_EQ(settings->level(), 1.0);
    EXPECT_EQ(settings->interfaceOrientation(), 1);
    EXPECT_FALSE(settings->isBackgrounded());
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.Preferences");
    waitFor([&] { return !scene->receivedActions().empty(); });
    ASSERT_EQ(scene->receivedActions().size(), 1u);
    auto open = std::dynamic_pointer_cast<PWOpenURLAction>(scene->receivedActions().front());
    ASSERT_TRUE(open);
    EXPECT_EQ(open->url(), "prefs:root=NOTIFICATIONS_ID");

    volumeDown();
    EXPECT_EQ(SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.Preferences"), nullptr);
    volumeDown();
    EXPECT_EQ(SHSceneManager::sharedInstance()->sceneWithIdentifier("com.varnel.Preferences"), nullptr);
}

// The recipe's process assertion is held with its flags, reason and numbered name and logs the
// server's answer; invalidating gives it back; a refused one logs NO.
TEST_F(HTSceneRecipesTest, WindowManagerWithActionHoldsAProcessAssertion)
{
    choose("HTWindowManagerWithActionTestRecipe");
    auto recipe = activeRecipe<HTWindowManagerWithActionTestRecipe>();
    ASSERT_TRUE(recipe);
    recipe->takeProcessAssertionWithSequenceNumber(3);
    KLSProcessAssertionSimulation::waitUntilAnswered();
    runUntilIdle();
    auto held = KLSProcessAssertion::heldAssertions("com.varnel.Preferences");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.front()->name(), "Background Content Fetching (3)");
    EXPECT_EQ(held.front()->flags(), 33u);
    EXPECT_EQ(held.front()->reason(), 10006);
    EXPECT_TRUE(log_.contains("-[HTWindowManagerWithActionTestRecipe takeProcessAssertionWithSequenceNumber:] - acquired process assertion: YES"));
    recipe->invalidateProcessAssertion();
    EXPECT_TRUE(KLSProcessAssertion::heldAssertions("com.varnel.Preferences").empty());

    KLSProcessAssertionSimulation::refuseNextAssertionsForBundleIdentifier("com.varnel.Preferences", 1);
    recipe->takeProcessAssertionWithSequenceNumber(4);
    KLSProcessAssertionSimulation::waitUntilAnswered();
    runUntilIdle();
    EXPECT_TRUE(KLSProcessAssertion::heldAssertions("com.varnel.Preferences").empty());
    EXPECT_TRUE(log_.contains("-[HTWindowManagerWithActionTestRecipe takeProcessAssertionWithSequenceNumber:] - acquired process assertion: NO"));
}

namespace {

std::vector<std::shared_ptr<FKApplicationSnapshot>> htSceneRecipesSnapshotsNamed(const std::string& bundleIdentifier,
                                                                                 const std::string& name)
{
    std::vector<std::shared_ptr<FKApplicationSnapshot>> named;
    auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    for (const auto& snapshot : application->_snapshotManifest()->allSnapshots())
        if (snapshot->name() == name)
            named.push_back(snapshot);
    return named;
}

} // namespace

// On the home screen the snapshot recipe logs and does nothing; with the notes application in
// front volume up saves a picture of its main scene under the recipe's name and volume down
// deletes it.
TEST_F(HTSceneRecipesTest, SnapshotSavedAndDeletedForTheFrontApp)
{
    choose("HTSnapshotTestRecipe");
    volumeUp();
    EXPECT_TRUE(log_.contains("[HTSnapshotTestRecipe] No active app main scene. Ignoring."));

    launch("com.varnel.notes");
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), app("com.varnel.notes"));
    volumeUp();
    waitFor([&] { return !htSceneRecipesSnapshotsNamed("com.varnel.notes", "HTSnapshotTestRecipe").empty(); });
    auto saved = htSceneRecipesSnapshotsNamed("com.varnel.notes", "HTSnapshotTestRecipe");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front()->groupID(), app("com.varnel.notes")->mainScene()->identifier());
    EXPECT_TRUE(log_.contains("[HTSnapshotTestRecipe] Sending perform request with"));

    volumeDown();
    waitFor([&] { return htSceneRecipesSnapshotsNamed("com.varnel.notes", "HTSnapshotTestRecipe").empty(); });
    EXPECT_TRUE(htSceneRecipesSnapshotsNamed("com.varnel.notes", "HTSnapshotTestRecipe").empty());
    EXPECT_TRUE(log_.contains("[HTSnapshotTestRecipe] Sending invalidate request with"));
}

// The wipe takes every picture of the application in front; on the home screen it takes those of
// the switcher's most recent application.
TEST_F(HTSceneRecipesTest, WipeSnapshotManifestOfTheFrontOrMostRecentApp)
{
    launch("com.varnel.notes");
    choose("HTSnapshotTestRecipe");
    volumeUp();
    waitFor([&] { return !htSceneRecipesSnapshotsNamed("com.varnel.notes", "HTSnapshotTestRecipe").empty(); });
    ASSERT_FALSE(app("com.varnel.notes")->_snapshotManifest()->allSnapshots().empty());
    choose("HTWipeSnapshotManifestTestRecipe");
    volumeUp();
    waitFor([&] { return app("com.varnel.notes")->_snapshotManifest()->allSnapshots().empty(); });
    EXPECT_TRUE(app("com.varnel.notes")->_snapshotManifest()->allSnapshots().empty());

    // Going home leaves a suspend snapshot; the notes application is the most recent one.
    HTWorkspaceActivateHearth();
    runTransitions();
    waitFor([&] { return !app("com.varnel.notes")->_snapshotManifest()->allSnapshots().empty(); });
    ASSERT_FALSE(app("com.varnel.notes")->_snapshotManifest()->allSnapshots().empty());
    ASSERT_TRUE(HTWorkspaceForegroundApplications().empty());
    volumeUp();
    waitFor([&] { return app("com.varnel.notes")->_snapshotManifest()->allSnapshots().empty(); });
    EXPECT_TRUE(app("com.varnel.notes")->_snapshotManifest()->allSnapshots().empty());

    // The puzzle game's bundle brings its launch image: wiped, it is taken in again.
    launch("com.example.puzzler");
    const auto puzzlerManifest = app("com.example.puzzler")->_snapshotManifest();
    ASSERT_EQ(puzzlerManifest->allSnapshots().size(), 1u);
    const auto before = puzzlerManifest->allSnapshots().front();
    volumeUp();
    waitFor([&] { return puzzlerManifest->allSnapshots().size() == 1 && puzzlerManifest->allSnapshots().front() != before; });
    ASSERT_EQ(puzzlerManifest->allSnapshots().size(), 1u);
    EXPECT_NE(puzzlerManifest->allSnapshots().front(), before);
    EXPECT_EQ(puzzlerManifest->allSnapshots().front()->contentType(), 2);
}

namespace {

// The demo tablet, where an application can have a side application beside it.
class HTSideSwitcherRecipeTest : public HTTestRecipeTestCase {
protected:
    HTSideSwitcherRecipeTest() : HTTestRecipeTestCase("demo-tablet") {}
    static std::string identifierInSide()
    {
        auto state = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
        auto element = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
        return element ? element->identifier() : "";
    }
    void settle()
    {
        runUntilIdle();
        advance(1.0);
        runTransitions();
    }
};

} // namespace

// On the home screen volume up does nothing; beside an application it brings the side switcher
// into the side role, unpinned, and volume down takes it away.
TEST_F(HTSideSwitcherRecipeTest, SideSwitcherBesideTheFrontApp)
{
    choose("HTSideSwitcherRecipe");
    volumeUp();
    settle();
    EXPECT_EQ(identifierInSide(), "");

    launch("com.varnel.notes");
    volumeUp();
    settle();
    EXPECT_EQ(identifierInSide(), kHTSideSwitcherIdentifier);
    EXPECT_TRUE(log_.contains("ActiveSideSwitcherPinned = NO"));
    volumeDown();
    settle();
    EXPECT_EQ(identifierInSide(), "");
}
