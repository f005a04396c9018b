#include "switcher/HTSwitcherShellTestCase.h"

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
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTMinimumViableSwitcherTableViewController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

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

std::shared_ptr<HTDisplayItem> shellApp(const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
}

} // namespace

// The main switcher on the booted phone with its default deck, entered and left as its user does:
// the home button, a finger.
class HTMainSwitcherShellTest : public HTSwitcherShellTestCase {
protected:
    // Scene hosting is keyed by the app view that asks, which a new layout makes anew.
    static std::vector<FNHold> steadyHolds()
    {
        auto holds = FNHoldRegistry::holds();
        for (auto& hold : holds)
            if (hold.kind == "scene hosting requested")
                hold.reason.clear();
        return holds;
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
    ASSERT_TRUE(deck());
    EXPECT_EQ(cardIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kShellMaps, kShellNotes}));
    ASSERT_TRUE(switcher()->_returnToDisplayItem());
    EXPECT_EQ(switcher()->_returnToDisplayItem()->displayIdentifier(), kShellMaps);
    ASSERT_TRUE(switcher()->_initialDisplayItem());
    EXPECT_EQ(switcher()->_initialDisplayItem()->displayIdentifier(), kShellMaps);
    EXPECT_FALSE(deck()->isTransitioning()) << "the presentation has ended";
    auto screen = HTRenderScreenToTestImage("switcher-two-recents", 1);
    ASSERT_TRUE(screen);

    auto notesCard = deck()->itemContainerForDisplayItem(shellApp(kShellNotes));
    ASSERT_TRUE(notesCard);
    ASSERT_TRUE(notesCard->window());
    HTTapAndWaitAtPoint(screenPointOf(notesCard, 0.25, 0.5));
    runTransitions();
    advance(1);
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
    launch(kShellNotes);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    settings->setSwitcherStyle(2);
    EXPECT_TRUE(deck()) << "the cards shown stay the deck's";
    EXPECT_FALSE(std::dynamic_pointer_cast<HTMinimumViableSwitcherTableViewController>(switcher()->_contentViewController()));
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTMinimumViableSwitcherTableViewController>(switcher()->_contentViewController()));
    doublePressHome();
    EXPECT_FALSE(switcher()->isVisible());
}

// Where the switcher defaults let the shell be killed, a finger throwing the home card away
// restarts it; elsewhere the home card stays where it is.
TEST_F(HTMainSwitcherShellTest, ThrowingTheHomeCardAwayRestartsTheShellOnlyWhereKillable)
{
    for (const bool killable : {false, true}) {
        SCOPED_TRACE(killable ? "killable" : "not killable");
        HTDefaults::localDefaults()->appSwitcherDefaults()->setHearthKillable(killable);
        launch(kShellNotes);
        doublePressHome();
        ASSERT_TRUE(switcher()->isVisible());
        ASSERT_TRUE(deck());
        // The home card lies at the trailing side, beyond the application left: the deck is moved
        // on to it first.
        const FNRect screen = PWScreen::mainScreen()->bounds();
        drag({screen.width() * 0.8, screen.height() * 0.5}, {-screen.width() * 0.6, 0});
        auto homeCard = deck()->itemContainerForDisplayItem(HTDisplayItem::homeScreenDisplayItem());
        ASSERT_TRUE(homeCard && homeCard->window());
        const auto before = SHSystemService::sharedInstance()->requestsForTesting().size();
        swipeUp(screenPointOf(homeCard, 0.2, 0.6), 400);
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        if (!killable) {
            EXPECT_EQ(requests.size(), before);
            EXPECT_EQ(cardIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kShellNotes}));
            doublePressHome();
            ASSERT_FALSE(switcher()->isVisible());
            continue;
        }
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().kind, SHSystemService::Request::ExitAndRelaunch);
        EXPECT_EQ(requests.back().value, 1);
        EXPECT_EQ(SHSystemService::sharedInstance()->exitStatus(), kSHExitStatusRelaunch);
        ASSERT_TRUE(deck());
        EXPECT_EQ(cardIdentifiers(deck()->displayItems()), (std::vector<std::string>{kShellNotes}));
    }
}
