#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "applications/HTDisplayItem.h"
#include "compositing/GXImage.h"
#include "foundation/FNHoldRegistry.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kDeckShellNotes = "com.varnel.notes";
constexpr const char* kDeckShellMaps = "com.varnel.Maps";

std::vector<std::string> deckShellIdentifiers(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item->isHomeScreenDisplayItem() ? std::string("Home") : item->displayIdentifier());
    return names;
}

std::shared_ptr<HTDisplayItem> deckShellApp(const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
}

// Scene hosting is keyed by the app view that asks, which a new layout makes anew.
std::vector<FNHold> deckShellSteadyHolds()
{
    auto holds = FNHoldRegistry::holds();
    for (auto& hold : holds)
        if (hold.kind == "scene hosting requested")
            hold.reason.clear();
    return holds;
}

} // namespace

// The card deck on a booted device, entered and left as its user does: two presses of the home
// button, a finger on a card.
class HTDeckSwitcherShellTest : public HTUnlockedShellTestCase {
protected:
    explicit HTDeckSwitcherShellTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    void doublePressHome()
    {
        HTDoublePressHomeButton();
        runTransitions();
        advance(1);
        runTransitions();
    }
    static std::shared_ptr<HTMainSwitcherViewController> switcher() { return HTMainSwitcherViewController::sharedInstance(); }
    static std::shared_ptr<HTDeckSwitcherViewController> deck()
    {
        return std::dynamic_pointer_cast<HTDeckSwitcherViewController>(switcher()->_contentViewController());
    }
    // A point of the card on the screen, at fractions of its width and height.
    static FNPoint screenPointOf(const std::shared_ptr<PWView>& view, double fractionX, double fractionY)
    {
        const FNRect bounds = view->bounds();
        const FNPoint inWindow = view->convertPointToView(
            {bounds.minX() + bounds.width() * fractionX, bounds.minY() + bounds.height() * fractionY}, nullptr);
        const FNRect window = view->window()->frame();
        return {window.minX() + inWindow.x, window.minY() + inWindow.y};
    }
    void swipeUp(FNPoint start, double distance)
    {
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint(start);
        runUntilIdle();
        for (int step = 1; step <= 4; ++step) {
            advance(0.016);
            fingers.moveTouchToPoint(finger, {start.x, start.y - distance * step / 4});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        for (int frame = 0; frame < 90; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        runTransitions();
    }
};

// After two launches a double press shows the deck: the home card, then the applications most
// recent first, the one left in the middle; a tap on the other switches to it; a swipe up on a
// card quits its application.
TEST_F(HTDeckSwitcherShellTest, DoublePressShowsTheDeckTapSwitchesSwipeQuits)
{
    launch(kDeckShellNotes);
    launch(kDeckShellMaps);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    EXPECT_EQ(deckShellIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kDeckShellMaps, kDeckShellNotes}));
    EXPECT_FALSE(deck()->isTransitioning());
    EXPECT_EQ(deck()->transitionParameters().progress, 1);
    auto notesCard = deck()->itemContainerForDisplayItem(deckShellApp(kDeckShellNotes));
    auto mapsCard = deck()->itemContainerForDisplayItem(deckShellApp(kDeckShellMaps));
    ASSERT_TRUE(notesCard && mapsCard);
    ASSERT_TRUE(notesCard->window());
    EXPECT_TRUE(deck()->itemContainerForDisplayItem(HTDisplayItem::homeScreenDisplayItem()));
    auto screen = HTRenderScreenToTestImage("deck-phone-two-recents", 1);
    ASSERT_TRUE(screen);

    // The application left lies in front, the one before it behind at the leading side.
    EXPECT_GT(mapsCard->frame().minX(), notesCard->frame().minX());
    HTTapAndWaitAtPoint(screenPointOf(notesCard, 0.25, 0.5));
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kDeckShellNotes));
    EXPECT_EQ(switcher()->_contentViewController(), nullptr);

    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    EXPECT_EQ(deckShellIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kDeckShellNotes, kDeckShellMaps}));
    mapsCard = deck()->itemContainerForDisplayItem(deckShellApp(kDeckShellMaps));
    ASSERT_TRUE(mapsCard);
    swipeUp(screenPointOf(mapsCard, 0.2, 0.6), 400);
    EXPECT_TRUE(switcher()->isVisible());
    EXPECT_EQ(deckShellIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kDeckShellNotes}));
    EXPECT_EQ(deckShellIdentifiers(HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems()),
              (std::vector<std::string>{kDeckShellNotes}));
    EXPECT_FALSE(app(kDeckShellMaps)->isRunning());

    doublePressHome();
    EXPECT_FALSE(switcher()->isVisible());
}

class HTDeckSwitcherTabletShellTest : public HTDeckSwitcherShellTest {
protected:
    HTDeckSwitcherTabletShellTest() : HTDeckSwitcherShellTest("demo-tablet") {}
};

// What the deck takes while it shows (wallpaper requirement and style, motion effects, colour
// sampling) is all given back when it goes.
TEST_F(HTDeckSwitcherShellTest, LeavingTheDeckGivesBackAllItTook)
{
    launch(kDeckShellNotes);
    launch(kDeckShellMaps);
    const std::string before = FNHoldRegistry::describe(deckShellSteadyHolds());
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    EXPECT_NE(FNHoldRegistry::describe(FNHoldRegistry::holds()).find("App Switcher Visible"), std::string::npos);
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    EXPECT_EQ(FNHoldRegistry::describe(deckShellSteadyHolds()), before);
    EXPECT_FALSE(PWView::_motionEffectsAreSuspended());
}

// The tablet's deck after two launches, drawn.
TEST_F(HTDeckSwitcherTabletShellTest, DoublePressShowsTheDeck)
{
    launch(kDeckShellNotes);
    launch(kDeckShellMaps);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    EXPECT_EQ(deckShellIdentifiers(deck()->displayItems()), (std::vector<std::string>{"Home", kDeckShellMaps, kDeckShellNotes}));
    EXPECT_TRUE(deck()->itemContainerForDisplayItem(deckShellApp(kDeckShellNotes)));
    auto screen = HTRenderScreenToTestImage("deck-tablet-two-recents", 0.5);
    ASSERT_TRUE(screen);
    doublePressHome();
    EXPECT_FALSE(switcher()->isVisible());
}
