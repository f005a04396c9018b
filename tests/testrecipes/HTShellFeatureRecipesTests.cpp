#include "testrecipes/HTTestRecipeTestCase.h"

#include "compositing/GXImage.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthservices/HTSStatusBarStyleOverridesAssertion.h"
#include "hearthwallpaper/HTFFileCache.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "support/HTTestImages.h"
#include "testrecipes/HTComposedWallpaperTestRecipe.h"
#include "testrecipes/HTStatusBarStyleOverridesAssertionTestRecipe.h"
#include "wallpaper/HTComposedWallpaperSpecification.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"

#include <gtest/gtest.h>

namespace {

// The demo phone, told that it supports reachability; it ships the composed-wallpaper images.
class HTShellFeatureRecipesTest : public HTTestRecipeTestCase {
protected:
    void prepareDevice() override { DQSetAnswerForTesting("PWReachability", true); }
    static std::shared_ptr<HTWallpaperController> wallpaper() { return HTWallpaperController::sharedInstance(); }
};

} // namespace

// Nine ups show the nine specifications in order and the tenth the first again, each loading
// its images; down empties the cache of downloaded images.
TEST_F(HTShellFeatureRecipesTest, ComposedWallpapersInTurn)
{
    choose("HTComposedWallpaperTestRecipe");
    auto recipe = activeRecipe<HTComposedWallpaperTestRecipe>();
    ASSERT_TRUE(recipe);
    const FNValue::Array* specifications = recipe->wallpaperSpecifications().asArray();
    ASSERT_TRUE(specifications);
    ASSERT_EQ(specifications->size(), 9u);
    for (std::size_t press = 0; press < 10; ++press) {
        volumeUp();
        auto shown = wallpaper()->overriddenComposedWallpaperSpecification();
        ASSERT_TRUE(shown) << press;
        auto expected = HTComposedWallpaperSpecification::withPropertyList(
            FNValue::dictionary({{"version", 1}, {"layers", (*specifications)[press % 9]}}));
        ASSERT_TRUE(expected);
        EXPECT_EQ(shown->propertyListRepresentation(), expected->propertyListRepresentation()) << press;
        if (press == 1 || press == 4) {
            ASSERT_TRUE(wallpaper()->sharedWallpaperView());
            HTWriteTestImage(wallpaper()->sharedWallpaperView()->displayedImage(),
                             press == 1 ? "composed-recipe-centre" : "composed-recipe-two-fit");
        }
    }
    EXPECT_FALSE(log_.contains("Cannot load file://"));
    auto cache = wallpaper()->downloadedWallpaperCache();
    const std::string kept = cache->store()->pathForIdentifier(HTComposedWallpaperTestRecipe::imageURL('F'));
    ASSERT_TRUE(device_.exists(kept));
    volumeDown();
    EXPECT_FALSE(device_.exists(kept));
}

// Up twice sets style 21 at priority 13 for the shown variant; down removes it.
TEST_F(HTShellFeatureRecipesTest, WallpaperStyleAtPriority13)
{
    choose("HTWallpaperStyleRecipe");
    const int variant = wallpaper()->variant();
    volumeUp();
    volumeUp();
    advance(0.5);
    auto info = wallpaper()->wallpaperStyleInfoForVariant(variant);
    ASSERT_TRUE(info);
    auto slot = info->priorityInfoForPriority(13);
    EXPECT_TRUE(slot.valid);
    EXPECT_EQ(slot.styleTransitionState.endStyle, 21);
    volumeDown();
    advance(0.5);
    EXPECT_FALSE(wallpaper()->wallpaperStyleInfoForVariant(variant)->priorityInfoForPriority(13).valid);
}

// Two ups with the notes application in front hold two assertions; each down drops the newest
// first; with no application in front nothing is taken; the server may end them.
TEST_F(HTShellFeatureRecipesTest, StatusBarAssertionsDroppedNewestFirst)
{
    choose("HTStatusBarStyleOverridesAssertionTestRecipe");
    auto recipe = activeRecipe<HTStatusBarStyleOverridesAssertionTestRecipe>();
    ASSERT_TRUE(recipe);
    volumeUp();
    EXPECT_TRUE(recipe->assertionsByApp().empty());

    launch("com.varnel.notes");
    volumeUp();
    volumeUp();
    ASSERT_EQ(recipe->assertionsByApp().size(), 1u);
    const auto held = recipe->assertionsByApp().begin()->second;
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0]->pid(), app("com.varnel.notes")->pid());
    EXPECT_EQ(held[0]->statusString(), app("com.varnel.notes")->displayName());
    volumeDown();
    EXPECT_FALSE(held[1]->isValid());
    ASSERT_EQ(recipe->assertionsByApp().begin()->second.size(), 1u);
    volumeDown();
    EXPECT_FALSE(held[0]->isValid());
    EXPECT_TRUE(recipe->assertionsByApp().empty());

    // The server ending them takes them off the recipe's list too.
    volumeUp();
    volumeUp();
    ASSERT_EQ(recipe->assertionsByApp().size(), 1u);
    HTSStatusBarStyleOverridesAssertion::invalidateAllFromServer();
    runUntilIdle();
    EXPECT_TRUE(recipe->assertionsByApp().empty());
}

// Down turns reachability on and up turns it off.
TEST_F(HTShellFeatureRecipesTest, ReachabilityDownOnUpOff)
{
    choose("HTReachabilityTestRecipe");
    auto reachability = HTReachabilityManager::sharedInstance();
    volumeDown();
    EXPECT_TRUE(reachability->reachabilityModeActive());
    volumeUp();
    EXPECT_FALSE(reachability->reachabilityModeActive());
}
