#include "switcher/HTSwitcherShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "applications/HTDisplayItem.h"
#include "compositing/GXImage.h"
#include "compositing/LYTransaction.h"
#include "foundation/FNHoldRegistry.h"
#include "stagehand/SHProcessManager.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTSwitcherMetahostingHomePageContentView.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
class HTDeckSwitcherShellTest : public HTSwitcherShellTestCase {
protected:
    explicit HTDeckSwitcherShellTest(const std::string& device = "demo-phone") : HTSwitcherShellTestCase(device) {}
    // A tap on a card, and the transition it asks for settled.
    void tapCard(FNPoint point)
    {
        HTTapAndWaitAtPoint(point);
        runTransitions();
        advance(1);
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
    tapCard(screenPointOf(notesCard, 0.25, 0.5));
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

// Every step of a finger on the deck, up a card or across the deck, leaves the frame it draws at normal
// latency, whatever asked for low latency earlier in the turn.
TEST_F(HTDeckSwitcherShellTest, FingerOnTheDeckDrawsAtNormalLatency)
{
    launch(kDeckShellNotes);
    launch(kDeckShellMaps);
    doublePressHome();
    ASSERT_TRUE(deck());
    auto notesCard = deck()->itemContainerForDisplayItem(deckShellApp(kDeckShellNotes));
    ASSERT_TRUE(notesCard && notesCard->window());
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const struct {
        const char* name;
        std::function<FNPoint()> start;
        FNPoint step;
        std::function<double()> position;
    } drags[] = {
        {"up a card", [&] { return screenPointOf(notesCard, 0.25, 0.6); }, {0, -screen.height() * 0.02},
         [&] { return double(notesCard->killingProgress()); }},
        {"across the deck", [&] { return FNPoint{screen.width() * 0.2, screen.height() * 0.5}; }, {screen.width() * 0.03, 0},
         [&] { return deck()->scrollView()->contentOffset().x; }},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        PWTouchInjector fingers;
        const FNPoint start = drag.start();
        const int finger = fingers.touchDownAtPoint(start);
        runUntilIdle();
        int moved = 0;
        for (int step = 1; step <= 6; ++step) {
            advance(0.016);
            LYTransaction::setLowLatency(true);
            const double before = drag.position();
            fingers.moveTouchToPoint(finger, {start.x + drag.step.x * step, start.y + drag.step.y * step});
            if (drag.position() != before) {
                ++moved;
                EXPECT_FALSE(LYTransaction::lowLatency()) << "step " << step;
            }
            runUntilIdle();
        }
        EXPECT_GT(moved, 0) << "the finger moves the deck";
        fingers.liftTouch(finger);
        runUntilIdle();
        advance(1);
        runTransitions();
        ASSERT_TRUE(switcher()->isVisible());
    }
}

// Opened just as the home button is pressed twice, ended while the deck is up, brought back by the
// home button leaving the deck: the application is first in the recents.
TEST_F(HTDeckSwitcherShellTest, OpenedAsTheDeckCameEndedUnderItComesBackFirst)
{
    launch(kDeckShellNotes);
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kDeckShellMaps)));
    runUntilIdle();
    doublePressHome();
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(kDeckShellMaps);
    ASSERT_FALSE(processes.empty());
    SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0);
    runTransitions();
    pressHome();
    EXPECT_FALSE(switcher()->isVisible());
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kDeckShellMaps));
    EXPECT_EQ(deckShellIdentifiers(HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems()),
              (std::vector<std::string>{kDeckShellMaps, kDeckShellNotes}));
}

// A finger thrown across the phone's deck glides all the way to a resting card: one card rests
// at the quantized top-page place, and the deck is still.
TEST_F(HTDeckSwitcherShellTest, ThrownDeckGlidesToARestingCard)
{
    for (const char* identifier : {kDeckShellNotes, kDeckShellMaps, "com.varnel.calendar", "com.varnel.Messages"})
        launch(identifier);
    doublePressHome();
    ASSERT_TRUE(deck());
    const std::size_t count = deck()->displayItems().size();
    ASSERT_EQ(count, 5u);
    auto scroll = deck()->scrollView();
    const FNRect screen = PWScreen::mainScreen()->bounds();
    for (double throwBy : {-0.15, 0.05}) {
        SCOPED_TRACE(throwBy);
        // Over a third of a second, so the glide stops short of either end.
        PWTouchInjector fingers;
        const FNPoint start{screen.width() * (throwBy > 0 ? 0.2 : 0.8), screen.height() * 0.5};
        const int finger = fingers.touchDownAtPoint(start);
        runUntilIdle();
        for (int step = 1; step <= 20; ++step) {
            advance(0.016);
            fingers.moveTouchToPoint(finger, {start.x + screen.width() * throwBy * step / 20, start.y});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        const double lifted = scroll->contentOffset().x;
        for (int frame = 0; frame < 180; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        EXPECT_NE(scroll->contentOffset().x, lifted) << "the deck glides on after the lift";
        EXPECT_FALSE(deck()->_scrollViewThinksItsScrolling());
        const double range = scroll->contentSize().width - scroll->bounds().width();
        ASSERT_GT(range, 0);
        const double progress = 1 - scroll->contentOffset().x / range;
        EXPECT_GT(progress, 0);
        EXPECT_LT(progress, 1);
        const double resting = static_cast<float>(deck()->_desiredXOriginForQuantizedTopPage());
        double nearest = 1;
        for (std::size_t index = 0; index < count; ++index)
            nearest = std::min(nearest, std::fabs(progress - deck()->_scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
                                                                 index, count, 1, resting, true)));
        EXPECT_LT(nearest, 1e-9) << "resting at progress " << progress;
    }
    HTRenderScreenToTestImage("deck-phone-thrown", 1);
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

// The deck's home card hosts the live home-screen and status-bar windows while the deck shows,
// keeps the home screen's content loaded meanwhile, and lets both go with the deck.
TEST_F(HTDeckSwitcherShellTest, HomeCardHostsTheHomeScreenWhileShown)
{
    launch(kDeckShellNotes);
    doublePressHome();
    ASSERT_TRUE(deck());
    auto homeCard = deck()->itemContainerForDisplayItem(HTDisplayItem::homeScreenDisplayItem());
    ASSERT_TRUE(homeCard && homeCard->pageView());
    auto home = std::dynamic_pointer_cast<HTSwitcherMetahostingHomePageContentView>(homeCard->pageView()->view());
    ASSERT_TRUE(home);
    ASSERT_TRUE(home->iconsWindowHostWrapper());
    EXPECT_TRUE(home->iconsWindowHostWrapper()->contextHostView()->isDescendantOfView(home.get()));
    ASSERT_TRUE(home->fakeStatusBar());
    EXPECT_EQ(home->fakeStatusBar()->alpha(), 0) << "the hosted status bar fades as the deck comes";
    ASSERT_TRUE(home->wallpaperEffectView());
    EXPECT_EQ(home->wallpaperEffectView()->transitionState(), HTWallpaperStyleTransitionStateMake(0, 30, 1));
    EXPECT_NE(FNHoldRegistry::describe(FNHoldRegistry::holds()).find(HTSwitcherMetahostingHomePageContentView::kRequiringContentReason),
              std::string::npos);
    // Shown in the card, the home screen is not also drawn behind the deck.
    EXPECT_TRUE(HTUIController::sharedInstance()->window()->isHidden());
    HTRenderViewToTestImage(homeCard->pageView(), "deck-home-card-phone", 1);
    HTRenderScreenToTestImage("deck-phone-home-card-screen", 1);
    std::weak_ptr<HTSwitcherMetahostingHomePageContentView> weakHome = home;
    home = nullptr;
    homeCard = nullptr;
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    EXPECT_EQ(FNHoldRegistry::describe(FNHoldRegistry::holds()).find(HTSwitcherMetahostingHomePageContentView::kRequiringContentReason),
              std::string::npos);
    EXPECT_TRUE(weakHome.expired()) << "the home card goes with the deck";
}

// A tap on the home card leaves the deck for the home screen, which is back in its own place.
TEST_F(HTDeckSwitcherShellTest, TapOnTheHomeCardGoesHome)
{
    launch(kDeckShellNotes);
    launch(kDeckShellMaps);
    doublePressHome();
    ASSERT_TRUE(deck());
    auto homeWindow = HTUIController::sharedInstance()->window();
    EXPECT_TRUE(homeWindow->isHidden());
    // The home card lies at the trailing side, beyond the application left: the deck is moved on
    // to it first.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    drag({screen.width() * 0.8, screen.height() * 0.5}, {-screen.width() * 0.6, 0});
    auto homeCard = deck()->itemContainerForDisplayItem(HTDisplayItem::homeScreenDisplayItem());
    ASSERT_TRUE(homeCard && homeCard->window());
    const FNPoint onCard = screenPointOf(homeCard, 0.1, 0.5);
    ASSERT_TRUE(screen.containsPoint(onCard));
    tapCard(onCard);
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    EXPECT_FALSE(homeWindow->isHidden());
    HTRenderScreenToTestImage("deck-phone-went-home", 1);
}

// The tablet's deck walked by finger: a drag scrolls it to older cards, an upward fling on a card
// quits its application, and a tap on a card switches to it.
TEST_F(HTDeckSwitcherTabletShellTest, ScrollFlingToQuitAndPickByFinger)
{
    const std::vector<std::string> apps{kDeckShellNotes, kDeckShellMaps, "com.varnel.calendar", "com.varnel.Messages",
                                        "com.varnel.calculator"};
    for (const auto& identifier : apps)
        launch(identifier);
    doublePressHome();
    ASSERT_TRUE(deck());
    ASSERT_EQ(deck()->displayItems().size(), 6u);
    const FNPoint offsetBefore = deck()->scrollView()->contentOffset();
    const auto rangeBefore = deck()->_visibleItemRange();
    const FNRect screen = PWScreen::mainScreen()->bounds();
    drag({screen.width() * 0.3, screen.height() * 0.5}, {screen.width() * 0.5, 0});
    EXPECT_NE(deck()->scrollView()->contentOffset().x, offsetBefore.x) << "the drag scrolls the deck";
    EXPECT_NE(deck()->_visibleItemRange(), rangeBefore);
    EXPECT_FALSE(deck()->_scrollViewThinksItsScrolling()) << "the deck comes to rest";
    HTRenderScreenToTestImage("deck-tablet-scrolled", 0.5);

    // A card on screen is flung away.
    std::shared_ptr<HTDeckSwitcherItemContainer> victim;
    for (const auto& item : deck()->displayItems()) {
        auto card = item->isHomeScreenDisplayItem() ? nullptr : deck()->itemContainerForDisplayItem(item);
        if (card && card->window() && card->alpha() > 0 && screen.containsPoint(screenPointOf(card, 0.5, 0.5))) {
            victim = card;
        }
    }
    ASSERT_TRUE(victim);
    swipeUp(screenPointOf(victim, 0.5, 0.6), 600);
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_EQ(deck()->displayItems().size(), 5u);
    advance(2);
    runTransitions();
    // The card under the finger goes: the one found, or one lying over it.
    std::vector<std::string> gone;
    const auto left = deckShellIdentifiers(deck()->displayItems());
    for (const auto& identifier : apps)
        if (std::ranges::find(left, identifier) == left.end())
            gone.push_back(identifier);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_FALSE(app(gone.front())->isRunning());
    EXPECT_EQ(deckShellIdentifiers(HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems()).size(), 4u);
    victim = nullptr;

    // A tap on the uncovered leading part of the rearmost card on screen picks it.
    std::shared_ptr<HTDeckSwitcherItemContainer> picked;
    std::string pickedIdentifier;
    for (const auto& item : deck()->displayItems()) {
        auto card = item->isHomeScreenDisplayItem() ? nullptr : deck()->itemContainerForDisplayItem(item);
        if (!picked && card && card->window() && card->alpha() > 0 && screen.containsPoint(screenPointOf(card, 0.1, 0.5))) {
            picked = card;
            pickedIdentifier = item->displayIdentifier();
        }
    }
    ASSERT_TRUE(picked);
    tapCard(screenPointOf(picked, 0.1, 0.5));
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(pickedIdentifier));
}

// A tap on the card of a switcher service that no installed application stands behind leaves
// the deck for the home screen. The application the deck covered keeps no home-screen style,
// even once it ends.
TEST_F(HTDeckSwitcherTabletShellTest, ServiceCardWithNoApplicationGoesHome)
{
    constexpr const char* kCalculator = "com.varnel.calculator";
    auto service = HTAppSwitcherService::switcherServiceWithNameViewServiceClassName("com.example.silent", "Nothing");
    HTAppSwitcherServiceManager::sharedInstance()->registerService(service);
    launch(kCalculator);
    auto styled = [&] {
        auto coordinator = HTWallpaperController::sharedInstance()->coordinator();
        return coordinator->hasHomescreenStyleForBundleIDPriority(kCalculator, 1) ||
               coordinator->hasHomescreenStyleForBundleIDPriority(kCalculator, 2);
    };
    doublePressHome();
    ASSERT_TRUE(deck());
    auto card = deck()->itemContainerForDisplayItem(
        HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, "com.example.silent"));
    ASSERT_TRUE(card && card->window());
    const FNPoint onCard = screenPointOf(card, 0.1, 0.5);
    ASSERT_TRUE(PWScreen::mainScreen()->bounds().containsPoint(onCard));
    tapCard(onCard);
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), nullptr);
    EXPECT_FALSE(styled());
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(process(kCalculator));
    runTransitions();
    EXPECT_FALSE(styled()) << "an ended application keeps no home-screen style";
    HTAppSwitcherServiceManager::sharedInstance()->unregisterService(service);
}
