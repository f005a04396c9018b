#include "testrecipes/HTTestRecipeTestCase.h"

#include "core/HTVolumePressBandits.h"
#include "device/HTMediaController.h"
#include "foundation/FNClassRegistry.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSettingsController.h"

#include <gtest/gtest.h>

#include <algorithm>

// A recipe that counts what it is told.
class HTSelectionTestsRecipe : public FNObject, public HTTestRecipe {
public:
    void handleVolumeIncrease() override { ++increases; }
    void handleVolumeDecrease() override { ++decreases; }
    int increases = 0;
    int decreases = 0;
};

namespace {

class HTTestRecipeSelectionTest : public HTTestRecipeTestCase {
protected:
    void SetUp() override
    {
        HTTestRecipe::registerRecipeClass("HTSelectionTestsRecipe", "Counting",
                                          [] { return std::make_shared<HTSelectionTestsRecipe>(); });
        FNClassRegistry::registerClass("HTSelectionTestsNotARecipe", [] { return std::make_shared<FNObject>(); });
        HTTestRecipeTestCase::SetUp();
    }
    static float volume() { return HTMediaController::sharedInstance()->volume(); }
};

} // namespace

// A press of either button reaches the recipe once on its key-down; the volume stays and the
// sheet stays closed; the key-up alone does nothing.
TEST_F(HTTestRecipeSelectionTest, TheRecipeTakesTheVolumeButtons)
{
    choose("HTSelectionTestsRecipe");
    auto recipe = activeRecipe<HTSelectionTestsRecipe>();
    ASSERT_TRUE(recipe);
    const float before = volume();

    input().injectButtonDown(kConsumerPage, kVolumeUpUsage, "main");
    runUntilIdle();
    EXPECT_EQ(recipe->increases, 1);
    advance(0.1);
    input().injectButtonUp(kConsumerPage, kVolumeUpUsage, "main");
    runUntilIdle();
    EXPECT_EQ(recipe->increases, 1);
    volumeDown();
    volumeDown();

    EXPECT_EQ(recipe->increases, 1);
    EXPECT_EQ(recipe->decreases, 2);
    EXPECT_EQ(volume(), before);
    EXPECT_FALSE(prototypes()->isShowingSettingsUI());
}

// Choosing the active recipe again keeps the instance and what it counted; a class that is no
// recipe and an unknown name give none without a word; "none" and the older "__none" stop it,
// after which volume up opens the sheet again.
TEST_F(HTTestRecipeSelectionTest, ChoosingFollowsTheClassName)
{
    choose("HTSelectionTestsRecipe");
    auto recipe = activeRecipe<HTSelectionTestsRecipe>();
    ASSERT_TRUE(recipe);
    volumeUp();
    choose("HTSelectionTestsRecipe");
    EXPECT_EQ(activeRecipe<HTSelectionTestsRecipe>(), recipe);
    volumeUp();
    EXPECT_EQ(recipe->increases, 2);

    const auto linesBefore = log_.lines().size();
    for (const char* name : {"HTSelectionTestsNotARecipe", "HTNoSuchRecipe"}) {
        choose(name);
        EXPECT_EQ(prototypes()->activeTestRecipe(), nullptr) << name;
    }
    EXPECT_EQ(log_.lines().size(), linesBefore);

    for (const char* none : {"none", "__none"}) {
        choose("HTSelectionTestsRecipe");
        std::weak_ptr<HTTestRecipe> chosen = prototypes()->activeTestRecipe();
        ASSERT_FALSE(chosen.expired());
        choose(none);
        EXPECT_EQ(prototypes()->activeTestRecipe(), nullptr) << none;
        EXPECT_TRUE(chosen.expired()) << none;
    }
    volumeUp();
    EXPECT_TRUE(prototypes()->isShowingSettingsUI());
}

// The choice row lists "None" and then every recipe by its title, in the settings' order.
TEST_F(HTTestRecipeSelectionTest, TheChoiceRowShowsTheTitles)
{
    volumeUp();
    auto screens = prototypes()->settingsController();
    ASSERT_TRUE(screens);
    auto row = screens->visibleRowWithTitle<TNSChoiceRow>("Test Recipe");
    ASSERT_TRUE(row);
    const auto& titles = row->possibleTitles();
    ASSERT_EQ(titles.size(), 44u);
    EXPECT_EQ(titles.front(), "None");
    EXPECT_EQ(row->possibleValues().front().stringValue(), "none");
    EXPECT_EQ(titles[6], "Bulletin Data Provider");
    EXPECT_EQ(titles[14], "Hearth HTAlertItem Tour");
    EXPECT_EQ(titles[43], "Logout Progress Alert");
    EXPECT_EQ(std::ranges::count(titles, "Block workspace queue for 2 seconds"), 1);
}

// With prototyping withdrawn the kept recipe gets no presses and the buttons are the volume's;
// allowed again, the same recipe takes them once more.
TEST_F(HTTestRecipeSelectionTest, NoPressesWhilePrototypingIsOff)
{
    choose("HTSelectionTestsRecipe");
    auto recipe = activeRecipe<HTSelectionTestsRecipe>();
    ASSERT_TRUE(recipe);
    auto prototyping = HTDefaults::localDefaults()->prototypingDefaults();
    prototyping->setAllowPrototypeSettings(false);
    runUntilIdle();
    ASSERT_FALSE(HTPrototypeController::isPrototypingEnabled());
    EXPECT_FALSE(HTVolumePressBandits::sharedInstance()->_hasVolumeBandits());
    volumeUp();
    EXPECT_EQ(recipe->increases, 0);

    prototyping->setAllowPrototypeSettings(true);
    runUntilIdle();
    EXPECT_EQ(activeRecipe<HTSelectionTestsRecipe>(), recipe);
    volumeUp();
    EXPECT_EQ(recipe->increases, 1);
}
