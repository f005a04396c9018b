#include "switcher/HTSwitcherShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTReduceMotion.h"
#include "support/HTTestImages.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "applications/HTDisplayItem.h"
#include "compositing/GXImage.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "toolkit/PWImageView.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTReduceMotionDeckSwitcherViewController.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kReduceMotionDeckNotes = "com.varnel.notes";
constexpr const char* kReduceMotionDeckMaps = "com.varnel.Maps";

std::shared_ptr<HTDisplayItem> reduceMotionDeckApp(const std::string& identifier)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
}

} // namespace

// The flat deck on the booted demo phone with the accessibility setting to reduce motion on,
// brought up by two presses of the home button and scrolled by a finger.
class HTReduceMotionDeckShellTest : public HTSwitcherShellTestCase {
protected:
    void TearDown() override
    {
        HTSetReduceMotion(false);
        HTSwitcherShellTestCase::TearDown();
    }
    void doublePressHome()
    {
        HTDoublePressHomeButton();
        runTransitions();
        advance(2);
        runTransitions();
    }
    static std::shared_ptr<HTReduceMotionDeckSwitcherViewController> deck()
    {
        return std::dynamic_pointer_cast<HTReduceMotionDeckSwitcherViewController>(switcher()->_contentViewController());
    }
    // Where the card's unscaled frame begins, from the visible area's leading edge.
    static double visibleX(const std::shared_ptr<HTDeckSwitcherItemContainer>& card)
    {
        return card->center().x - card->bounds().width() / 2 - deck()->scrollView()->contentOffset().x;
    }
};

// Three items on the 375-wide phone: one page per card step, every card at three quarters; a
// finger pages on card by card, and a card pinned at the leading edge under the card ahead of it
// no longer shows.
TEST_F(HTReduceMotionDeckShellTest, FlatDeckPagesAndPinsCardsUnderTheCardAhead)
{
    HTSetReduceMotion(true);
    launch(kReduceMotionDeckNotes);
    launch(kReduceMotionDeckMaps);
    // The screen as it was fades into the deck, which is laid out presented from the start.
    HTDoublePressHomeButton();
    runUntilIdle();
    ASSERT_TRUE(deck());
    ASSERT_TRUE(deck()->crossfadeView());
    EXPECT_EQ(deck()->transitionParameters().progress, 1);
    EXPECT_EQ(deck()->view()->superview().get(), static_cast<PWView*>(deck()->crossfadeView().get()));
    ASSERT_TRUE(HTRenderScreenToTestImage("reduce-motion-deck-phone-crossfade", 1));
    advance(2);
    runTransitions();
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_FALSE(deck()->crossfadeView());
    EXPECT_TRUE(deck()->view()->window());
    ASSERT_EQ(deck()->displayItems().size(), 3u);
    EXPECT_EQ(deck()->transitionParameters().progress, 1);
    auto scroll = deck()->scrollView();
    EXPECT_DOUBLE_EQ(scroll->bounds().width(), 375);
    EXPECT_DOUBLE_EQ(scroll->contentSize().width, 881.25);
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_DOUBLE_EQ(scroll->bounds().width() + scroll->_interpageSpacing().width, 253.125);
    // The card before the application left is in the middle, that one resting a step behind it.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
    auto mapsCard = deck()->itemContainerForDisplayItem(reduceMotionDeckApp(kReduceMotionDeckMaps));
    auto notesCard = deck()->itemContainerForDisplayItem(reduceMotionDeckApp(kReduceMotionDeckNotes));
    auto homeCard = deck()->itemContainerForDisplayItem(HTDisplayItem::homeScreenDisplayItem());
    ASSERT_TRUE(mapsCard && notesCard && homeCard);
    for (const auto& card : {mapsCard, notesCard, homeCard})
        EXPECT_DOUBLE_EQ(card->transform().a, 0.75);
    EXPECT_NEAR(visibleX(notesCard), 0, 0.5);
    EXPECT_NEAR(visibleX(mapsCard), 253.125, 0.5);
    EXPECT_NEAR(visibleX(homeCard), 506.25, 0.5);
    // The cards carry no names of their own: the row above the middle card names it, the others'
    // rows faded out, the home card none; one shadow lies under all the cards, each card's own
    // clipped by the card behind it.
    for (const auto& card : {mapsCard, notesCard, homeCard})
        EXPECT_FLOAT_EQ(card->titleOpacity(), 0);
    auto notesRow = deck()->_iconTitleContainerForDisplayItem(reduceMotionDeckApp(kReduceMotionDeckNotes));
    auto mapsRow = deck()->_iconTitleContainerForDisplayItem(reduceMotionDeckApp(kReduceMotionDeckMaps));
    ASSERT_TRUE(notesRow && mapsRow);
    EXPECT_FALSE(deck()->_iconTitleContainerForDisplayItem(HTDisplayItem::homeScreenDisplayItem()));
    EXPECT_EQ(notesRow->alpha(), 1);
    EXPECT_EQ(mapsRow->alpha(), 0);
    EXPECT_EQ(notesRow->frame(), mapsRow->frame());
    EXPECT_NEAR(notesRow->frame().width(), 0.75 * 375, 1);
    EXPECT_NEAR(notesRow->frame().maxY(), (667 - 0.75 * 667) / 2 - 8, 0.5) << "8 points above the middle card";
    EXPECT_EQ(notesRow->superview(), deck()->view());
    ASSERT_TRUE(deck()->outerShadowView() && deck()->outerShadowView()->image());
    EXPECT_EQ(deck()->outerShadowView()->superview(), scroll);
    EXPECT_EQ(scroll->subviews().front(), deck()->outerShadowView());
    EXPECT_GT(deck()->outerShadowView()->frame().width(), 2 * 0.75 * 375);
    EXPECT_TRUE(homeCard->shouldClipShadow());
    EXPECT_FALSE(homeCard->shadowClippingFrame().isEmpty()) << "Maps lies behind the home card";
    EXPECT_TRUE(notesCard->shadowClippingFrame().isEmpty()) << "nothing lies behind the oldest card";
    ASSERT_TRUE(HTRenderScreenToTestImage("reduce-motion-deck-phone", 1));

    // A finger to the leading side pages the deck on by one card: Maps comes to the middle and
    // Notes stops 30 before the edge, still showing while nothing lies on it there.
    drag(screenPointOf(notesCard, 0.5, 0.5), {-150, 0});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 253.125);
    EXPECT_FALSE(deck()->_scrollViewThinksItsScrolling());
    EXPECT_NEAR(visibleX(mapsCard), 0, 0.5);
    EXPECT_NEAR(visibleX(notesCard), -30, 0.5);
    EXPECT_EQ(notesCard->alpha(), 1);
    EXPECT_EQ(mapsRow->alpha(), 1);
    EXPECT_EQ(notesRow->alpha(), 0);

    // One more pages on to the home card: Maps stops 30 before the edge, and the oldest card,
    // stopped there too under it, no longer shows.
    drag(screenPointOf(mapsCard, 0.5, 0.5), {-150, 0});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 506.25);
    EXPECT_NEAR(visibleX(homeCard), 0, 0.5);
    EXPECT_NEAR(visibleX(mapsCard), -30, 0.5);
    EXPECT_EQ(mapsCard->alpha(), 1);
    notesCard = deck()->itemContainerForDisplayItem(reduceMotionDeckApp(kReduceMotionDeckNotes));
    EXPECT_TRUE(!notesCard || !notesCard->window() || notesCard->alpha() == 0);
    ASSERT_TRUE(HTRenderScreenToTestImage("reduce-motion-deck-phone-paged", 1));

    // Back by a page, the oldest card shows again.
    drag(screenPointOf(homeCard, 0.5, 0.5), {150, 0});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 253.125);
    notesCard = deck()->itemContainerForDisplayItem(reduceMotionDeckApp(kReduceMotionDeckNotes));
    ASSERT_TRUE(notesCard);
    EXPECT_EQ(notesCard->alpha(), 1);
}

// With the setting off the main switcher goes back to the card deck.
TEST_F(HTReduceMotionDeckShellTest, TurningTheSettingOffBringsTheDeckBack)
{
    HTSetReduceMotion(true);
    launch(kReduceMotionDeckNotes);
    doublePressHome();
    ASSERT_TRUE(deck());
    doublePressHome();
    ASSERT_FALSE(switcher()->isVisible());
    HTSetReduceMotion(false);
    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    EXPECT_TRUE(switcher()->_contentViewController());
    EXPECT_FALSE(deck());
}
