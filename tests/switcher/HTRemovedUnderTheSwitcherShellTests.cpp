#include "switcher/HTSwitcherShellTestCase.h"

#include "applications/HTDisplayItem.h"
#include "layout/HTLayoutRole.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHApplicationLibrary.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace {

// A user application of the demo tablet, which an installer may remove.
constexpr const char* kTrails = "com.example.trailmap";

struct HTRemovedUnderTheSwitcherCase {
    const char* name;
    int switcherStyle;
};

void PrintTo(const HTRemovedUnderTheSwitcherCase& c, std::ostream* out)
{
    *out << c.name;
}

// The demo tablet with Trails in front and the switcher brought over it by two presses of home.
class HTRemovedUnderTheSwitcherShellTest : public HTSwitcherShellTestCase,
                                           public testing::WithParamInterface<HTRemovedUnderTheSwitcherCase> {
protected:
    HTRemovedUnderTheSwitcherShellTest() : HTSwitcherShellTestCase("demo-tablet") {}

    static std::shared_ptr<HTLayoutState> layoutState()
    {
        return HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
    }
    static std::string identifierIn(HTLayoutRole role)
    {
        auto element = layoutState()->elementWithRole(role);
        return element ? element->identifier() : "";
    }
    void settle()
    {
        runUntilIdle();
        advance(1);
        runTransitions();
    }
};

// An installer removes the application the switcher covers: its process ends, it leaves the layout
// the switcher held it in and its card goes; the switcher stays, and home then goes to the home
// screen. It once stood on in the layout with its card, a removed application to go back to.
TEST_P(HTRemovedUnderTheSwitcherShellTest, TheRemovedApplicationLeavesTheLayout)
{
    HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(GetParam().switcherStyle);
    launch(kTrails);
    ASSERT_EQ(identifierIn(HTLayoutRolePrimary), kTrails);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_EQ(identifierIn(HTLayoutRoleExternallyManagedPrimary), kTrails) << "held aside under the switcher";

    log_.clear();
    std::optional<bool> removed;
    SHApplicationLibrary::sharedInstance()->uninstallApplication(kTrails, [&](bool done) { removed = done; });
    settle();
    ASSERT_EQ(removed, std::optional<bool>(true));
    EXPECT_FALSE(process(kTrails)) << "its process ended";
    EXPECT_EQ(layoutState()->elementWithIdentifier(kTrails), nullptr);
    EXPECT_TRUE(switcher()->isVisible());
    // Its card has gone with it, and the switcher would go home.
    const auto cards = switcher()->_contentViewController()->displayItems();
    EXPECT_TRUE(std::none_of(cards.begin(), cards.end(), [](const auto& card) { return card->displayIdentifier() == kTrails; }));
    ASSERT_TRUE(switcher()->_returnToDisplayItem());
    EXPECT_TRUE(switcher()->_returnToDisplayItem()->isHomeScreenDisplayItem());
    EXPECT_TRUE(log_.contains("com.example.trailmap was removed while the layout held it aside; it leaves the layout"));

    pressHome();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_EQ(layoutState()->elementWithIdentifier(kTrails), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Styles, HTRemovedUnderTheSwitcherShellTest,
                         testing::Values(HTRemovedUnderTheSwitcherCase{"Deck", 1}, HTRemovedUnderTheSwitcherCase{"Classic", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
