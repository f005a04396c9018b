#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "applications/HTDisplayItem.h"
#include "compositing/GXImage.h"
#include "core/HTDefaults.h"
#include "core/HTUIController.h"
#include "foundation/FNHoldRegistry.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHSystemService.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "support/HTSwitcherCardRowViewController.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kShellNotes = "com.varnel.notes";
constexpr const char* kShellMaps = "com.varnel.Maps";

std::vector<std::string> cardIdentifiers(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->isHomeScreenDisplayItem() ? std::string("Home") : item->displayIdentifier());
    return names;
}

// The cards of the table style, told apart from the other styles' by their class.
class HTShellTableStyleCards : public HTSwitcherCardRowViewController {};

} // namespace

// The switcher on the booted phone, entered and left as its user does: the home button, a finger.
class HTMainSwitcherShellTest : public HTUnlockedShellTestCase {
protected:
    // These pin the main switcher's own road; the plain card row records what it was asked.
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTMainSwitcherViewController::registerContentViewControllerClassForTesting(
            "HTDeckSwitcherViewController", [] { return std::make_shared<HTSwitcherCardRowViewController>(); });
    }
    void doublePressHome()
    {
        HTDoublePressHomeButton();
        runTransitions();
    }
    static std::shared_ptr<HTMainSwitcherViewController> switcher() { return HTMainSwitcherViewController::sharedInstance(); }
    static std::shared_ptr<HTSwitcherCardRowViewController> cards()
    {
        return std::dynamic_pointer_cast<HTSwitcherCardRowViewController>(switcher()->_contentViewController());
    }
    // Scene hosting is keyed by the app view that asks, which a new layout makes anew.
    static std::vector<FNHold> steadyHolds()
    {
        auto holds = FNHoldRegistry::holds();
        for (auto& hold : holds)
            if (hold.kind == "scene hosting requested")
                hold.reason.clear();
        return holds;
    }
    static FNPoint screenCenterOf(const std::shared_ptr<PWView>& view)
    {
        const FNPoint inWindow = view->convertPointToView({view->bounds().midX(), view->bounds().midY()}, nullptr);
        const FNRect window = view->window()->frame();
        return {window.minX() + inWindow.x, window.minY() + inWindow.y};
    }
};

// Two applications launched, a double press shows their cards most recent first after the home
// card, and a tap on a card brings that application back.
TEST_F(HTMainSwitcherShellTest, DoublePressShowsRecentsAndATapLaunchesTheCard)
{
    launch(kShellNotes);
    launch(kShellMaps);
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kShellMaps));

    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    ASSERT_TRUE(cards());
    EXPECT_EQ(cardIdentifiers(cards()->displayItems()), (std::vector<std::string>{"Home", kShellMaps, kShellNotes}));
    ASSERT_TRUE(switcher()->_returnToDisplayItem());
    EXPECT_EQ(switcher()->_returnToDisplayItem()->displayIdentifier(), kShellMaps);
    EXPECT_EQ(cards()->calls().front(), "setDisplayItems");
    EXPECT_NE(std::ranges::find(cards()->calls(), "animatePresentation"), cards()->calls().end());
    auto screen = HTRenderScreenToTestImage("switcher-two-recents", 1);
    ASSERT_TRUE(screen);

    auto notesCard = cards()->pageForDisplayItem(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kShellNotes));
    ASSERT_TRUE(notesCard);
    ASSERT_TRUE(notesCard->window());
    PWTouchInjector().tapAtPoint(screenCenterOf(notesCard));
    runTransitions();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kShellNotes));
    EXPECT_EQ(switcher()->_contentViewController(), nullptr);
    EXPECT_EQ(cardIdentifiers(HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems()),
              (std::vector<std::string>{kShellNotes, kShellMaps}));
}

// What an appearance takes (status bar, resigned scenes, orientation and icon rotation, keyboard)
// the switcher's reuse gives back, every bit of it.
TEST_F(HTMainSwitcherShellTest, ReuseReturnsAllAppearanceTook)
{
    launch(kShellNotes);
    const auto before = steadyHolds();
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_TRUE(switcher()->_isShowing());
    const auto during = FNHoldRegistry::holds();
    EXPECT_NE(during, before) << FNHoldRegistry::describe(during);
    const std::string held = FNHoldRegistry::describe(during);
    EXPECT_NE(held.find("HTOrientationLockForSwitcher"), std::string::npos) << held;
    EXPECT_NE(held.find("switcher appearing"), std::string::npos) << held;

    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    EXPECT_FALSE(switcher()->_isShowing());
    EXPECT_EQ(steadyHolds(), before) << FNHoldRegistry::describe(FNHoldRegistry::holds());
    EXPECT_EQ(switcher()->_displayItems().size(), 0u);
    EXPECT_EQ(switcher()->_returnToDisplayItem(), nullptr);
    EXPECT_EQ(switcher()->_initialLayoutState(), nullptr);
}

// A new switcher style is taken as it is set, and shows from the next appearance on: the cards
// already shown stay as they are.
TEST_F(HTMainSwitcherShellTest, NewStyleShowsFromTheNextAppearance)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
    const std::pair<int, std::string> styles[] = {
        {0, "HTAppSwitcherController"},
        {2, "HTMinimumViableSwitcherTableViewController"},
        {1, "HTDeckSwitcherViewController"},
    };
    for (const auto& [style, className] : styles) {
        settings->setSwitcherStyle(style);
        EXPECT_EQ(switcher()->_contentViewControllerClass(), className) << style;
    }
    HTMainSwitcherViewController::registerContentViewControllerClassForTesting("HTMinimumViableSwitcherTableViewController",
                                                                     [] { return std::make_shared<HTShellTableStyleCards>(); });
    launch(kShellNotes);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    settings->setSwitcherStyle(2);
    EXPECT_FALSE(std::dynamic_pointer_cast<HTShellTableStyleCards>(switcher()->_contentViewController()));
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTShellTableStyleCards>(switcher()->_contentViewController()));
    doublePressHome();
}

// Where the switcher defaults let the shell be killed, deleting the home card restarts it; the
// card goes as any deleted card does.
TEST_F(HTMainSwitcherShellTest, DeletingTheHomeCardRestartsTheShell)
{
    HTDefaults::localDefaults()->appSwitcherDefaults()->setHearthKillable(true);
    launch(kShellNotes);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(cards());
    auto home = HTDisplayItem::homeScreenDisplayItem();
    ASSERT_TRUE(switcher()->switcherContentControllerCanDeleteItem(*cards(), home));
    const auto before = SHSystemService::sharedInstance()->requestsForTesting().size();
    switcher()->switcherContentControllerDeletedItem(*cards(), home);
    const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().kind, SHSystemService::Request::ExitAndRelaunch);
    EXPECT_EQ(requests.back().value, 1);
    EXPECT_EQ(SHSystemService::sharedInstance()->exitStatus(), kSHExitStatusRelaunch);
    EXPECT_EQ(cardIdentifiers(cards()->displayItems()), (std::vector<std::string>{kShellNotes}));
}
