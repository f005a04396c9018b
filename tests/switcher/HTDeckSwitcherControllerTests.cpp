#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTDisplayItem.h"
#include "foundation/FNAssert.h"
#include "switcher/HTAppSwitcherScrollView.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScrollView.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using DeckItems = std::vector<std::shared_ptr<HTDisplayItem>>;

std::shared_ptr<HTDisplayItem> deckControllerApp(std::size_t index)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.example.deck" + std::to_string(index));
}

DeckItems deckControllerApps(std::size_t count)
{
    DeckItems items;
    for (std::size_t index = 0; index < count; ++index)
        items.push_back(deckControllerApp(index));
    return items;
}

std::shared_ptr<HTWorkspaceTransitionRequest> deckControllerRequest()
{
    return HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
}

// The main switcher's side: what was selected and deleted; the home card cannot be deleted.
struct HTDeckControllerOwner : HTMainAppSwitcherContentViewControllerDelegate {
    std::vector<std::string> selected;
    std::vector<std::string> deleted;
    void switcherContentControllerSelectedItem(HTMainAppSwitcherContentViewControlling&, const std::shared_ptr<HTDisplayItem>& item) override
    {
        selected.push_back(item->uniqueStringRepresentation());
    }
    void switcherContentControllerDeletedItem(HTMainAppSwitcherContentViewControlling&, const std::shared_ptr<HTDisplayItem>& item) override
    {
        deleted.push_back(item->uniqueStringRepresentation());
    }
    bool switcherContentControllerCanDeleteItem(HTMainAppSwitcherContentViewControlling&, const std::shared_ptr<HTDisplayItem>& item) override
    {
        return !item->isHomeScreenDisplayItem();
    }
    void switcherContentControllerActivatedBestAppSuggestion(HTMainAppSwitcherContentViewControlling&,
                                                             const std::shared_ptr<HTBestAppSuggestion>&) override
    {
    }
};

} // namespace

// The deck controller on the booted demo phone (375 × 667), presented as the main switcher does.
class HTDeckSwitcherControllerTest : public HTUnlockedShellTestCase {
protected:
    std::shared_ptr<HTDeckSwitcherViewController> presentedDeck(const DeckItems& items, std::size_t initial,
                                                                std::shared_ptr<HTDisplayItem> returnTo = nullptr)
    {
        auto deck = std::make_shared<HTDeckSwitcherViewController>();
        deck->setDelegate(owner_);
        deck->view();
        deck->_setInitialDisplayItem(items[initial]);
        deck->_setReturnToDisplayItem(returnTo ? returnTo : items[initial]);
        deck->setDisplayItems(items);
        bool presented = false;
        deck->animatePresentationForTransitionRequestWithCompletion(deckControllerRequest(), [&] { presented = true; });
        advance(2);
        runUntilIdle();
        EXPECT_TRUE(presented);
        layout(*deck);
        return deck;
    }
    static void layout(HTDeckSwitcherViewController& deck)
    {
        deck.view()->setNeedsLayout();
        deck.view()->layoutIfNeeded();
    }
    // Where the card's scaled leading edge shows on screen.
    static double onScreenX(HTDeckSwitcherViewController& deck, const std::shared_ptr<HTDisplayItem>& item)
    {
        const auto& items = deck.displayItems();
        const auto found = std::find_if(items.begin(), items.end(), [&](const auto& listed) { return listed->isEqual(item.get()); });
        const auto index = static_cast<std::size_t>(found - items.begin());
        return deck._scaleTransformedFrameForIndex(index).minX() - deck.scrollView()->contentOffset().x;
    }
    static std::set<std::string> cardsWithViews(const HTDeckSwitcherViewController& deck)
    {
        std::set<std::string> keys;
        for (const auto& [key, container] : deck._visibleItemContainers())
            keys.insert(key);
        return keys;
    }
    static double restingProgress(HTDeckSwitcherViewController& deck, std::size_t index)
    {
        return deck._scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
            index, deck.displayItems().size(), 1, static_cast<float>(deck._desiredXOriginForQuantizedTopPage()), true);
    }
    static double offsetForProgress(HTDeckSwitcherViewController& deck, double progress)
    {
        auto scroll = deck.scrollView();
        return (scroll->contentSize().width - scroll->bounds().width()) * (1 - progress);
    }

    std::shared_ptr<HTDeckControllerOwner> owner_ = std::make_shared<HTDeckControllerOwner>();
};

// Only visible cards have views, and the home, service, remote-alert and return-to cards keep
// theirs off screen; an application card off screen has none.
TEST_F(HTDeckSwitcherControllerTest, ViewsOnlyForVisibleAndKeptCards)
{
    DeckItems items = deckControllerApps(10);
    items[0] = HTDisplayItem::homeScreenDisplayItem();
    items[5] = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, "com.example.service");
    items[8] = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, "com.example.alert");
    auto deck = presentedDeck(items, 0, items[7]);
    std::set<std::string> expected;
    for (std::size_t index = 0; index < items.size(); ++index)
        if (deck->_isIndexVisible(index) || index == 0 || index == 5 || index == 7 || index == 8)
            expected.insert(items[index]->uniqueStringRepresentation());
    EXPECT_EQ(cardsWithViews(*deck), expected);
    EXPECT_FALSE(deck->_isIndexVisible(9));
    EXPECT_FALSE(deck->itemContainerForDisplayItem(items[9]));
    const auto [location, length] = deck->_visibleItemRange();
    EXPECT_EQ(location, 0u);
    EXPECT_GE(length, 2u);
    // The home card and remote alerts show no icon or label.
    EXPECT_FALSE(deck->shouldShowIconAndLabelOfContainer(*deck->itemContainerForDisplayItem(items[0])));
    EXPECT_FALSE(deck->shouldShowIconAndLabelOfContainer(*deck->itemContainerForDisplayItem(items[8])));
    EXPECT_TRUE(deck->shouldShowIconAndLabelOfContainer(*deck->itemContainerForDisplayItem(items[5])));

    // Scrolled to the back, the front application cards lose their views; the kept ones stay.
    deck->_setNormalizedScrollProgressAnimatedCompletion(1, false, nullptr);
    layout(*deck);
    EXPECT_FALSE(deck->itemContainerForDisplayItem(items[1]));
    EXPECT_TRUE(deck->itemContainerForDisplayItem(items[0]));
    EXPECT_TRUE(deck->itemContainerForDisplayItem(items[5]));
    EXPECT_TRUE(deck->itemContainerForDisplayItem(items[9]));
}

// One tap selects only while the deck moves at most 0.3 points per millisecond; two always do.
TEST_F(HTDeckSwitcherControllerTest, OneTapOnMovingCardsDoesNotSelect)
{
    auto deck = presentedDeck(deckControllerApps(5), 0);
    auto card = deck->itemContainerForDisplayItem(deck->displayItems()[1]);
    ASSERT_TRUE(card);
    auto scroll = deck->switcherScrollView();
    const double x = scroll->contentOffset().x;
    advance(0.5);
    scroll->setContentOffset({x + 10, 0});
    advance(0.02);
    scroll->setContentOffset({x + 20, 0});
    ASSERT_NEAR(scroll->contentOffsetVelocity().x, 0.5, 1e-6);
    EXPECT_FALSE(deck->canSelectDisplayItemOfContainerNumberOfTaps(*card, 1));
    EXPECT_TRUE(deck->canSelectDisplayItemOfContainerNumberOfTaps(*card, 2));
    advance(0.3);
    EXPECT_TRUE(deck->canSelectDisplayItemOfContainerNumberOfTaps(*card, 1));
    deck->selectedDisplayItemOfContainer(*card);
    EXPECT_EQ(owner_->selected, std::vector<std::string>{deck->displayItems()[1]->uniqueStringRepresentation()});
}

// Samples closer than 9 ms leave the velocity as it was; 0.2 s after the last one it is zero; the
// velocity considering a next offset uses the time since the last sample.
TEST_F(HTDeckSwitcherControllerTest, SwitcherScrollViewMeasuresItsVelocity)
{
    auto scroll = std::make_shared<HTAppSwitcherScrollView>(FNRect::make(0, 0, 100, 100));
    scroll->setContentSize({1000, 100});
    advance(1);
    scroll->setContentOffset({10, 0});
    advance(0.01);
    scroll->setContentOffset({30, 0});
    EXPECT_NEAR(scroll->contentOffsetVelocity().x, 2, 1e-6);
    advance(0.005);
    scroll->setContentOffset({100, 0});
    EXPECT_NEAR(scroll->contentOffsetVelocity().x, 2, 1e-6);
    advance(0.005);
    EXPECT_NEAR(scroll->contentOffsetVelocityConsideringNextContentOffset({130, 0}).x, 10, 1e-6);
    scroll->setContentOffset({std::nan(""), 5});
    EXPECT_EQ(scroll->contentOffset(), (FNPoint{0, 5}));
    advance(0.3);
    EXPECT_EQ(scroll->contentOffsetVelocity(), (FNPoint{0, 0}));
}

// A lift snaps to a resting card: without speed to the nearer, with speed never back against the
// fling; targets at either end and decks of one card stay.
TEST_F(HTDeckSwitcherControllerTest, LiftSnapsToRestingCardsTable)
{
    auto deck = presentedDeck(deckControllerApps(6), 0);
    const double s1 = restingProgress(*deck, 1);
    const double s2 = restingProgress(*deck, 2);
    ASSERT_LT(s1, s2);
    struct Case {
        const char* what;
        double target;
        double velocity;
        double rest;
    };
    // A positive velocity moves the offset up, that is the progress down.
    const Case cases[] = {
        {"still, nearer the first", s1 + 0.25 * (s2 - s1), 0, s1},
        {"still, nearer the second", s1 + 0.75 * (s2 - s1), 0, s2},
        {"towards the back, short", s1 + 0.25 * (s2 - s1), -500, s2},
        {"towards the front, far", s1 + 0.9 * (s2 - s1), 500, s1},
        {"the very front", 0, 500, 0},
        {"the very back", 1, -500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FNPoint snapped = deck->_snappedTargetContentOffsetForVelocity({offsetForProgress(*deck, c.target), 0}, {c.velocity, 0});
        EXPECT_NEAR(snapped.x, offsetForProgress(*deck, c.rest), 0.01);
    }
    auto single = presentedDeck(deckControllerApps(1), 0);
    EXPECT_EQ(single->_snappedTargetContentOffsetForVelocity({42, 0}, {500, 0}).x, 42);
}

// Completions of animated offset changes wait for the end of scrolling; a change to the offset
// already shown runs its own and every one pending at once; cancelling runs the pending ones.
TEST_F(HTDeckSwitcherControllerTest, CompletionsWaitForTheEndOfScrolling)
{
    auto deck = presentedDeck(deckControllerApps(6), 0);
    std::vector<std::string> ran;
    const FNPoint here = deck->scrollView()->contentOffset();
    deck->_setContentOffsetAnimatedCompletion({here.x + 100, 0}, true, [&](bool finished) { ran.push_back(finished ? "first" : "no"); });
    advance(0.1);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(deck->isScrolling());
    advance(0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_FALSE(deck->isScrolling());

    deck->_setContentOffsetAnimatedCompletion({here.x, 0}, true, [&](bool) { ran.push_back("second"); });
    deck->_setContentOffsetAnimatedCompletion(deck->scrollView()->contentOffset(), true, [&](bool) { ran.push_back("third"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "second"}));

    deck->_setContentOffsetAnimatedCompletion({here.x + 50, 0}, true, [&](bool) { ran.push_back("fourth"); });
    advance(0.05);
    deck->_cancelScrolling();
    EXPECT_EQ(ran.back(), "fourth");
    const double stopped = deck->scrollView()->contentOffset().x;
    advance(1);
    EXPECT_EQ(deck->scrollView()->contentOffset().x, stopped);
}

// A drag begun on card 3 holds card 3 under the finger; towards the leading side the cards in
// front move faster, so card 2's edge reaches the finger, and card 2 is held from there on,
// without a jump of the content.
TEST_F(HTDeckSwitcherControllerTest, DragFromCard3OntoCard2GrabsItWithoutAJump)
{
    auto deck = presentedDeck(deckControllerApps(7), 0);
    deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(3, false, nullptr);
    layout(*deck);
    auto scroll = deck->scrollView();
    auto card2 = deck->itemContainerForDisplayItem(deck->displayItems()[2]);
    auto card3 = deck->itemContainerForDisplayItem(deck->displayItems()[3]);
    ASSERT_TRUE(card2 && card3);
    const FNPoint start = scroll->contentOffset();
    // On card 3, just short of card 2's leading edge.
    const double fingerOnScreen = card2->frame().minX() - start.x - 6;
    ASSERT_GT(fingerOnScreen + start.x, card3->frame().minX());
    double hv = 0, vv = 0;
    std::vector<double> offsets{start.x};
    std::vector<std::size_t> grabbed;
    for (double moved = 0; moved >= -60; moved -= 3) {
        const FNPoint current = scroll->contentOffset();
        const FNPoint proposed{start.x - moved, start.y};
        const FNPoint location{fingerOnScreen + moved + current.x, 300 + current.y};
        hv = 100;
        vv = 0;
        const FNPoint result =
            deck->_scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
                scroll, proposed, {moved, 0}, start, location, &hv, &vv);
        scroll->setContentOffset(result);
        layout(*deck);
        offsets.push_back(result.x);
        grabbed.push_back(deck->grabbedDraggingIndex());
    }
    EXPECT_EQ(grabbed.front(), 3u);
    EXPECT_EQ(grabbed.back(), 2u);
    EXPECT_NEAR(offsets[1], start.x, 0.5);
    for (std::size_t step = 1; step < offsets.size(); ++step)
        EXPECT_LT(std::fabs(offsets[step] - offsets[step - 1]), 12) << step;
    double missing = 0;
    EXPECT_THROW(deck->_scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
                     scroll, start, {}, start, start, nullptr, &missing),
                 FNInternalInconsistencyException);
    deck->scrollViewDidEndDraggingWillDecelerate(scroll, false);
    EXPECT_EQ(deck->grabbedDraggingIndex(), HTDeckSwitcherViewController::kNotFound);
}

// An insertion at or before the first visible card changes the list at once and the top visible
// card stays where it was on screen.
TEST_F(HTDeckSwitcherControllerTest, InsertionBeforeTheVisibleCardsDoesNotAnimate)
{
    auto deck = presentedDeck(deckControllerApps(8), 0);
    deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(4, false, nullptr);
    layout(*deck);
    const auto [location, length] = deck->_visibleItemRange();
    ASSERT_GT(location, 0u);
    auto top = deck->displayItems()[location];
    const double before = onScreenX(*deck, top);
    bool done = false;
    deck->insertDisplayItemAtIndexUpdateScrollPositionCompletion(deckControllerApp(100), location, false, [&](bool) { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(deck->_insertingOrRemovingDisplayItems());
    layout(*deck);
    EXPECT_EQ(deck->displayItems().size(), 9u);
    EXPECT_NEAR(onScreenX(*deck, top), before, 1);
}

// An insertion inside the visible cards slides the new card in on the stiff spring while the
// card behind the top visible one keeps its place; the completion comes at its end.
TEST_F(HTDeckSwitcherControllerTest, InsertionInsideTheVisibleCardsSlidesIn)
{
    auto deck = presentedDeck(deckControllerApps(8), 0);
    deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(3, false, nullptr);
    layout(*deck);
    const auto [location, length] = deck->_visibleItemRange();
    ASSERT_GE(length, 2u);
    auto viewed = deck->displayItems()[location + 1];
    const double before = onScreenX(*deck, viewed);
    auto inserted = deckControllerApp(100);
    bool done = false;
    deck->insertDisplayItemAtIndexUpdateScrollPositionCompletion(inserted, location + 1, false, [&](bool) { done = true; });
    EXPECT_FALSE(done);
    EXPECT_EQ(deck->_insertionRemovalStatusForDisplayItem(inserted).progress, 1);
    advance(0.05);
    const float midway = deck->_insertionRemovalStatusForDisplayItem(inserted).progress;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    advance(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(deck->_insertingOrRemovingDisplayItems());
    layout(*deck);
    EXPECT_NEAR(onScreenX(*deck, viewed), before, 1);
    EXPECT_TRUE(deck->itemContainerForDisplayItem(inserted));
}

// A kill drag that returns to 0 leaves no status; an unremovable card gets none.
TEST_F(HTDeckSwitcherControllerTest, KillDragBackToZeroLeavesNoStatus)
{
    DeckItems items = deckControllerApps(4);
    items.insert(items.begin(), HTDisplayItem::homeScreenDisplayItem());
    auto deck = presentedDeck(items, 1);
    auto card = deck->itemContainerForDisplayItem(items[1]);
    ASSERT_TRUE(card);
    deck->scrollViewKillingProgressUpdatedOfContainer(0.4f, *card);
    EXPECT_EQ(deck->_insertionRemovalStatusForDisplayItem(items[1]).style, HTDeckInsertionRemovalStatus::kStyleKillDrag);
    EXPECT_FLOAT_EQ(deck->_insertionRemovalStatusForDisplayItem(items[1]).progress, 0.4f);
    deck->scrollViewKillingProgressUpdatedOfContainer(0.7f, *card);
    EXPECT_FLOAT_EQ(deck->_insertionRemovalStatusForDisplayItem(items[1]).progress, 0.7f);
    deck->scrollViewKillingProgressUpdatedOfContainer(0, *card);
    EXPECT_FALSE(deck->_insertingOrRemovingDisplayItems());
    auto home = deck->itemContainerForDisplayItem(items[0]);
    ASSERT_TRUE(home);
    deck->scrollViewKillingProgressUpdatedOfContainer(0.5f, *home);
    EXPECT_FALSE(deck->_insertingOrRemovingDisplayItems());
    // A kill reports the deletion and ends the card's status.
    deck->scrollViewKillingProgressUpdatedOfContainer(1, *card);
    deck->killDisplayItemOfContainerWithVelocity(*card, 0);
    EXPECT_EQ(owner_->deleted, std::vector<std::string>{items[1]->uniqueStringRepresentation()});
    EXPECT_FALSE(deck->_insertingOrRemovingDisplayItems());
}

// Removing card 0 slides it away while the card behind it, in the middle, stays where it was.
TEST_F(HTDeckSwitcherControllerTest, RemovingCardZeroKeepsCardOneStill)
{
    auto deck = presentedDeck(deckControllerApps(5), 0);
    // Card 0 rests at the trailing side, card 1 in the middle.
    deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(1, false, nullptr);
    layout(*deck);
    auto gone = deck->displayItems()[0];
    auto kept = deck->displayItems()[1];
    const double before = onScreenX(*deck, kept);
    bool done = false;
    deck->removeDisplayItemUpdateScrollPositionForReasonCompletion(gone, false, HTDeckSwitcherViewController::kRemovalReasonSystem,
                                                                   [&](bool) { done = true; });
    EXPECT_FALSE(done);
    advance(0.05);
    layout(*deck);
    EXPECT_NEAR(onScreenX(*deck, kept), before, 1);
    advance(1);
    EXPECT_TRUE(done);
    layout(*deck);
    EXPECT_EQ(deck->displayItems().size(), 4u);
    EXPECT_NEAR(onScreenX(*deck, kept), before, 1);
    EXPECT_FALSE(deck->itemContainerForDisplayItem(gone));
}

// A service card keeps its view off screen, yet removing it while it is out of sight, in front of
// the cards shown or behind them, changes the list at once: the cards looked at stay where they
// are and the visible range stays whole.
TEST_F(HTDeckSwitcherControllerTest, RemovingAnOffScreenServiceCardKeepsTheShownCardsStill)
{
    struct Case {
        const char* name;
        std::size_t service;
        std::size_t centred;
    };
    const Case cases[] = {{"in front of the cards shown", 1, 5}, {"behind the cards shown", 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeckItems items = deckControllerApps(8);
        items[c.service] = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeSwitcherService, "com.example.service");
        auto deck = presentedDeck(items, 0);
        deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(c.centred, false, nullptr);
        layout(*deck);
        ASSERT_FALSE(deck->_isIndexVisible(c.service));
        ASSERT_TRUE(deck->itemContainerForDisplayItem(items[c.service]));
        std::vector<std::pair<std::shared_ptr<HTDisplayItem>, double>> shown;
        for (std::size_t index = 0; index < items.size(); ++index)
            if (deck->_isIndexVisible(index))
                shown.emplace_back(items[index], onScreenX(*deck, items[index]));
        ASSERT_FALSE(shown.empty());
        bool done = false;
        deck->removeDisplayItemUpdateScrollPositionForReasonCompletion(items[c.service], false,
                                                                       HTDeckSwitcherViewController::kRemovalReasonSystem,
                                                                       [&](bool) { done = true; });
        EXPECT_TRUE(done);
        EXPECT_FALSE(deck->_insertingOrRemovingDisplayItems());
        for (const double frames : {1.0, 60.0}) {
            advance(frames / 60);
            layout(*deck);
            std::size_t visible = 0;
            for (std::size_t index = 0; index < deck->displayItems().size(); ++index)
                visible += deck->_isIndexVisible(index) ? 1 : 0;
            EXPECT_EQ(deck->_visibleItemRange().second, visible);
            for (const auto& [item, x] : shown) {
                EXPECT_TRUE(deck->_isItemVisible(item)) << item->displayIdentifier();
                EXPECT_NEAR(onScreenX(*deck, item), x, 1) << item->displayIdentifier();
            }
        }
        EXPECT_EQ(deck->displayItems().size(), 7u);
        EXPECT_FALSE(deck->itemContainerForDisplayItem(items[c.service]));
    }
}

// Presented from the first of three cards, card 1 is the middle card and card 0 rests at the
// trailing side; the wallpaper takes style 26 at priority 9 while the deck shows, the background
// darkens by 0.2, and a dismissal gives all of it back.
TEST_F(HTDeckSwitcherControllerTest, PresentationCentresTheNextCardAndStylesTheWallpaper)
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    auto deck = presentedDeck(deckControllerApps(3), 0);
    const auto params = deck->transitionParameters();
    EXPECT_EQ(params.progress, 1);
    EXPECT_EQ(params.cornerRadiusProgress, 1);
    EXPECT_NEAR(deck->_frameForIndex(0).minX() - deck->scrollView()->contentOffset().x, deck->_desiredXOriginForQuantizedTopPage(), 0.5);
    const double middle = deck->_scaleTransformedFrameForIndex(1).midX() - deck->scrollView()->contentOffset().x;
    EXPECT_LT(std::fabs(middle - 375 / 2.0), std::fabs(deck->_scaleTransformedFrameForIndex(0).midX() -
                                                        deck->scrollView()->contentOffset().x - 375 / 2.0));
    auto info = wallpaper->wallpaperStyleInfoForVariant(1);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->priorityInfoForPriority(9).valid);
    EXPECT_EQ(info->priorityInfoForPriority(9).styleTransitionState.endStyle, 26);
    EXPECT_NE(std::ranges::find(wallpaper->requiringReasons(), "App Switcher Visible"), wallpaper->requiringReasons().end());
    double white = 1, alpha = 0;
    ASSERT_TRUE(deck->view()->backgroundColor()->getWhiteAlpha(&white, &alpha));
    EXPECT_NEAR(alpha, 0.2, 1e-6);

    bool dismissed = false;
    deck->animateDismissalToDisplayItemForTransitionRequestWithCompletion(deck->displayItems()[0], deckControllerRequest(),
                                                                          [&] { dismissed = true; });
    advance(2);
    runUntilIdle();
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(wallpaper->wallpaperStyleInfoForVariant(1)->priorityInfoForPriority(9).valid);
    EXPECT_EQ(std::ranges::find(wallpaper->requiringReasons(), "App Switcher Visible"), wallpaper->requiringReasons().end());
    EXPECT_FALSE(deck->isWallpaperConfigured());
    EXPECT_EQ(deck->transitionParameters().progress, 0);
}

// A step of an interactive presentation at progress 0.4 darkens the background by 0.18; the next
// card keeps its darkening while every other takes the step's dimming. Not committed, the
// transition turns into a dismissal. Steps outside a transition are programming errors.
TEST_F(HTDeckSwitcherControllerTest, InteractiveStepsDarkenAndDim)
{
    auto deck = std::make_shared<HTDeckSwitcherViewController>();
    deck->setDelegate(owner_);
    deck->view();
    const DeckItems items = deckControllerApps(4);
    deck->_setInitialDisplayItem(items[0]);
    deck->_setReturnToDisplayItem(items[0]);
    deck->setDisplayItems(items);
    EXPECT_THROW(deck->setTransitionParameters({0.5f, 1, 0, 0}), FNInternalInconsistencyException);
    EXPECT_THROW(deck->startInteractiveTransitionPresentingWithRequest(true, true, nullptr), FNInternalInconsistencyException);
    deck->startInteractiveTransitionPresentingWithRequest(true, true, deckControllerRequest());
    EXPECT_THROW(deck->startInteractiveTransitionPresentingWithRequest(true, true, deckControllerRequest()),
                 FNInternalInconsistencyException);
    ASSERT_TRUE(deck->backgroundDarkeningView());
    deck->setTransitionParameters({0.4f, 0.4f, 0, 0.5f});
    EXPECT_NEAR(deck->backgroundDarkeningView()->alpha(), 0.18, 1e-6);
    auto next = deck->itemContainerForDisplayItem(deck->nextDisplayItem());
    ASSERT_TRUE(next);
    EXPECT_EQ(deck->nextDisplayItem(), items[1]);
    EXPECT_NEAR(next->darkeningAlpha(), 0, 1e-6);
    auto initial = deck->itemContainerForDisplayItem(items[0]);
    ASSERT_TRUE(initial);
    EXPECT_NEAR(initial->darkeningAlpha(), 0.5, 1e-6);
    deck->endInteractionWithCommitment(false);
    EXPECT_FALSE(deck->isPresenting());
    EXPECT_FALSE(deck->isTransitionInteractive());
    bool ended = false;
    deck->endTransitionWithSuccessCompletion(true, [&](bool success) { ended = success; });
    EXPECT_TRUE(ended);
    EXPECT_FALSE(deck->backgroundDarkeningView());
    EXPECT_THROW(deck->endTransitionWithSuccessCompletion(true, nullptr), FNInternalInconsistencyException);
    deck->invalidate();
    deck->invalidate();
    EXPECT_TRUE(deck->isInvalidated());
}

// Dismissing to a card six in front of the visible ones first takes away the four nearest the
// visible range, then scrolls; afterwards only the card returned to is shown.
TEST_F(HTDeckSwitcherControllerTest, DismissalToAFarCardShortensTheWay)
{
    const DeckItems items = deckControllerApps(14);
    auto deck = presentedDeck(items, 0);
    deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(9, false, nullptr);
    layout(*deck);
    const auto [location, length] = deck->_visibleItemRange();
    ASSERT_GE(location, 6u);
    const std::size_t target = location - 6;
    deck->_setReturnToDisplayItem(items[target]);
    bool dismissed = false;
    deck->animateDismissalToDisplayItemForTransitionRequestWithCompletion(items[target], deckControllerRequest(), [&] { dismissed = true; });
    EXPECT_EQ(deck->displayItems().size(), items.size() - 4);
    for (std::size_t index = target + 2; index < location; ++index)
        EXPECT_EQ(std::ranges::find(deck->displayItems(), items[index]), deck->displayItems().end()) << index;
    EXPECT_NE(std::ranges::find(deck->displayItems(), items[target + 1]), deck->displayItems().end());
    advance(3);
    runUntilIdle();
    EXPECT_TRUE(dismissed);
    std::vector<std::string> shown;
    for (const auto& [key, container] : deck->_visibleItemContainers())
        if (!container->isHidden())
            shown.push_back(key);
    EXPECT_EQ(shown, std::vector<std::string>{items[target]->uniqueStringRepresentation()});
}

// A dismissal to a card out of view scrolls to it first; a set offset stopping that scroll, before
// its first frame or midway, moved or the one it already has, still lets the dismissal go on and
// finish.
TEST_F(HTDeckSwitcherControllerTest, DismissalWhoseScrollIsStoppedShortStillFinishes)
{
    struct Case {
        const char* name;
        double framesBeforeTheStop;
        double moveBy;
    };
    const Case cases[] = {{"before its first frame", 0, -1},
                          {"midway", 3, -1},
                          {"at the offset it has, before its first frame", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckItems items = deckControllerApps(8);
        auto deck = presentedDeck(items, 0);
        deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(6, false, nullptr);
        layout(*deck);
        ASSERT_FALSE(deck->_isItemVisible(items[0]));
        deck->_setReturnToDisplayItem(items[0]);
        bool dismissed = false;
        deck->animateDismissalToDisplayItemForTransitionRequestWithCompletion(items[0], deckControllerRequest(), [&] { dismissed = true; });
        ASSERT_TRUE(deck->scrollView()->isScrollAnimating());
        advance(c.framesBeforeTheStop / 60);
        auto scroll = deck->scrollView();
        scroll->setContentOffset({scroll->contentOffset().x + c.moveBy, scroll->contentOffset().y});
        EXPECT_FALSE(scroll->isScrollAnimating());
        advance(3);
        runUntilIdle();
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(deck->isScrolling());
    }
}
