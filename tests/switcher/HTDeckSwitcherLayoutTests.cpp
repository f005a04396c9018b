#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTDisplayItem.h"
#include "foundation/FNAssert.h"
#include "foundation/FNValue.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "stagehand/SHDisplayManager.h"
#include "toolkit/PWScrollView.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::shared_ptr<HTDisplayItem>> deckLayoutApps(std::size_t count)
{
    std::vector<std::shared_ptr<HTDisplayItem>> items;
    for (std::size_t index = 0; index < count; ++index)
        items.push_back(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp,
                                                                            "com.example.deck" + std::to_string(index)));
    return items;
}

std::shared_ptr<HTWorkspaceTransitionRequest> deckLayoutRequest()
{
    return HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
}

// The parameters hold after the transition that set them has ended.
void deckLayoutSetParameters(HTDeckSwitcherViewController& deck, HTSwitcherTransitionParameters parameters)
{
    deck.startInteractiveTransitionPresentingWithRequest(false, true, deckLayoutRequest());
    deck.setTransitionParameters(parameters);
    deck.endTransitionWithSuccessCompletion(true, nullptr);
}

} // namespace

// The deck's geometry on the booted demo phone (375 × 667 points at scale 2).
class HTDeckSwitcherLayoutTest : public HTUnlockedShellTestCase {
protected:
    std::shared_ptr<HTDeckSwitcherViewController> deckWith(std::size_t count, float progress = 1)
    {
        auto deck = std::make_shared<HTDeckSwitcherViewController>();
        deck->view();
        deck->setDisplayItems(deckLayoutApps(count));
        deckLayoutSetParameters(*deck, {progress, 1, 0, 0});
        return deck;
    }
    // The card's scale-transformed leading edge where it shows on screen.
    static double onScreenMinX(HTDeckSwitcherViewController& deck, std::size_t index)
    {
        return deck._scaleTransformedFrameForIndex(index).minX() - deck.scrollView()->contentOffset().x;
    }
};

// Every card's depth, blur, opacity, title opacity, scale and visibility with the default
// constants, fully presented, scrolled to the front.
TEST_F(HTDeckSwitcherLayoutTest, CardsAtTheFrontTable)
{
    struct Case {
        std::size_t index;
        double depth, blur, opacity, titleOpacity, scale;
        bool visible;
    };
    const Case cases[] = {
        {0, -0.2, 0, 1, 0.76, 0.726, true},
        {1, -0.33, 0.18, 0.82, 0, 0.75 - 0.12 * 0.33, true},
        {2, -0.46, 0.7, 0.3, 0, 0.75 - 0.12 * 0.46, true},
        {3, -0.59, 1, 0, 0, 0.75 - 0.12 * 0.59, false},
    };
    auto deck = deckWith(5);
    deck->_setNormalizedScrollProgressAnimatedCompletion(0, false, nullptr);
    ASSERT_NEAR(deck->_normalizedScrollProgress(), 0, 1e-9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(deck->_depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(c.index, 5, 0, false), c.depth, 1e-6);
        EXPECT_NEAR(deck->_blurForIndex(c.index), c.blur, 1e-5);
        EXPECT_NEAR(deck->_opacityForIndex(c.index), c.opacity, 1e-5);
        EXPECT_NEAR(deck->_titleOpacityForIndex(c.index), c.titleOpacity, 1e-5);
        EXPECT_NEAR(deck->_scaleForTransformForIndexProgressPresentedScrollProgress(c.index, 1, 0), c.scale, 1e-6);
        EXPECT_EQ(deck->_isIndexVisible(c.index), c.visible);
    }
    EXPECT_EQ(deck->_topVisibleItem(), deck->displayItems()[0]);
    EXPECT_FALSE(deck->_isIndexVisible(HTDeckSwitcherViewController::kNotFound));
}

// The title constants are shared by every switcher: tuned values one switcher took do not stay
// with the next once the tuning is turned off.
TEST_F(HTDeckSwitcherLayoutTest, TitleOpacityReturnsToTheDefaultsAfterTuning)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
    settings->setValueForKey(FNValue(true), "useTitleOpacityPrototypeSettings");
    settings->setValueForKey(FNValue(0.04), "titleOpacityACoeff");
    settings->setValueForKey(FNValue(2.0), "titleOpacityBCoeff");
    EXPECT_GT(deckWith(5)->_titleOpacityForIndex(1), 0.1);
    settings->setValueForKey(FNValue(false), "useTitleOpacityPrototypeSettings");
    settings->setValueForKey(FNValue(0.17), "titleOpacityACoeff");
    settings->setValueForKey(FNValue(8.0), "titleOpacityBCoeff");
    auto deck = deckWith(5);
    EXPECT_NEAR(deck->_titleOpacityForIndex(0), 0.76, 1e-5);
    EXPECT_NEAR(deck->_titleOpacityForIndex(1), 0, 1e-5);
}

// A scroll progress of k / (N − 1) brings card k to the front depth; the one behind lies one
// padding deeper.
TEST_F(HTDeckSwitcherLayoutTest, ScrollProgressBringsEachCardForward)
{
    auto deck = deckWith(5);
    for (std::size_t k = 0; k < 5; ++k) {
        const double s = static_cast<double>(k) / 4;
        EXPECT_NEAR(deck->_depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(k, 5, s, true), -0.2, 1e-6) << k;
        if (k + 1 < 5) {
            EXPECT_NEAR(deck->_depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(k + 1, 5, s, true), -0.33, 1e-6) << k;
        }
        deck->_setNormalizedScrollProgressAnimatedCompletion(s, false, nullptr);
        EXPECT_NEAR(deck->_normalizedScrollProgress(), s, 1e-9) << k;
        EXPECT_NEAR(deck->scrollView()->contentOffset().x, 375 * 4 * (1 - s), 1e-6) << k;
    }
}

// One card: the scroll range is empty, s reads 1, any s sets offset 0, and the card stays at the
// front depth.
TEST_F(HTDeckSwitcherLayoutTest, OneItemHasNoScrollRange)
{
    auto deck = deckWith(1);
    EXPECT_EQ(deck->_normalizedScrollProgress(), 1);
    for (const double s : {0.0, 0.3, 1.0, 2.0, std::nan("")}) {
        deck->_setNormalizedScrollProgressAnimatedCompletion(s, false, nullptr);
        EXPECT_EQ(deck->scrollView()->contentOffset().x, 0) << s;
        EXPECT_NEAR(deck->_depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(0, 1, s == s ? s : 0, false), -0.2, 1e-9);
    }
    EXPECT_EQ(deck->_scrollViewContentSizeForDisplayItemCount(3), (FNSize{3 * 375, 667}));
    EXPECT_EQ(deck->_contentSizeDeltaForItemDeletion(), 375);
}

// The home card never blurs nor fades, however deep it lies.
TEST_F(HTDeckSwitcherLayoutTest, HomeCardNeverBlurs)
{
    auto deck = deckWith(4);
    auto items = deck->displayItems();
    items[3] = HTDisplayItem::homeScreenDisplayItem();
    deck->setDisplayItems(items);
    for (const double s : {0.0, 0.2}) {
        EXPECT_LT(deck->_depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(3, 4, s, false), -0.45);
        EXPECT_EQ(deck->_blurForIndexScrollProgress(3, s), 0) << s;
        EXPECT_EQ(deck->_opacityForIndexScrollProgress(3, s), 1) << s;
    }
    EXPECT_EQ(deck->_blurForIndexScrollProgress(9, 0), 0);
    EXPECT_EQ(deck->_opacityForIndexScrollProgress(9, 0), 1);
}

// Step 7 undoes step 5: the scroll progress found for a card's frame origin (scroll offset
// ignored, fully presented) is the one the frame was computed from.
TEST_F(HTDeckSwitcherLayoutTest, FrameOriginInverseTable)
{
    struct Case {
        std::size_t index, count;
        double s;
    };
    const Case cases[] = {{0, 5, 0}, {1, 5, 0}, {1, 5, 0.25}, {2, 5, 0.4}, {3, 8, 0.5}, {0, 3, 0.5}, {4, 6, 0.9}};
    auto deck = deckWith(8);
    const HTSwitcherTransitionParameters presented{1, 1, 0, 0};
    for (const Case& c : cases) {
        const FNRect frame =
            deck->_frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
                c.index, c.count, presented, c.s, true, true, false);
        const double back = deck->_scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
            c.index, c.count, 1, frame.origin.x, true);
        EXPECT_NEAR(back, c.s, 5e-3) << c.index << " of " << c.count << " at " << c.s;
    }
    EXPECT_THROW(deck->_scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(1, 5, 1, 100, false),
                 FNInternalInconsistencyException);
}

// Centring a card leaves its predecessor resting at the trailing side, the resting margin of it
// showing.
TEST_F(HTDeckSwitcherLayoutTest, CentringRestsThePredecessor)
{
    auto deck = deckWith(5);
    EXPECT_EQ(deck->_scrollProgressForCenteringIndex(0), 0);
    const double margin = HTDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(FNRect::make(0, 0, 375, 667));
    EXPECT_NEAR(deck->_desiredXOriginForQuantizedTopPage(), 375 - (375 - 0.75 * 375) / 2 - margin, 1e-9);
    const double s = deck->_scrollProgressForCenteringIndex(2);
    deck->_setNormalizedScrollProgressAnimatedCompletion(s, false, nullptr);
    EXPECT_NEAR(deck->_frameForIndex(1).origin.x - deck->scrollView()->contentOffset().x,
                deck->_desiredXOriginForQuantizedTopPage(), 0.5);
}

// While presenting, the card entered from sits on screen with its scaled leading edge at
// min(translation, 1) screen widths.
TEST_F(HTDeckSwitcherLayoutTest, InitialCardFollowsItsTranslationTable)
{
    for (const float translation : {0.5f, 1.0f, 2.0f}) {
        auto deck = deckWith(4);
        deck->_setNormalizedScrollProgressAnimatedCompletion(0, false, nullptr);
        deck->_setInitialDisplayItem(deck->displayItems()[1]);
        deck->startInteractiveTransitionPresentingWithRequest(true, true, deckLayoutRequest());
        deck->_setNormalizedScrollProgressAnimatedCompletion(0, false, nullptr);
        deck->setTransitionParameters({1, 1, translation, 0});
        EXPECT_NEAR(onScreenMinX(*deck, 1), 375 * std::min(translation, 1.0f), 0.5) << translation;
        deck->endTransitionWithSuccessCompletion(true, nullptr);
        EXPECT_GT(std::fabs(onScreenMinX(*deck, 1) - 375 * std::min(translation, 1.0f)), 1) << translation;
    }
}

// Dismissing at progress 0.25, every card in front of the return-to card moves 0.75 (W + 30)
// towards the trailing side; the others stay.
TEST_F(HTDeckSwitcherLayoutTest, DismissalSlidesCardsInFrontOfTheReturnCard)
{
    auto deck = deckWith(5, 0.25f);
    deck->_setNormalizedScrollProgressAnimatedCompletion(0.5, false, nullptr);
    std::vector<double> resting;
    for (std::size_t index = 0; index < 5; ++index)
        resting.push_back(deck->_frameForIndex(index).origin.x);
    deck->_setReturnToDisplayItem(deck->displayItems()[2]);
    deck->startInteractiveTransitionPresentingWithRequest(true, false, deckLayoutRequest());
    deck->setTransitionParameters({0.25f, 1, 0, 0});
    for (std::size_t index = 0; index < 5; ++index)
        EXPECT_NEAR(deck->_frameForIndex(index).origin.x - resting[index], index < 2 ? 0.75 * (375 + 30) : 0, 0.5) << index;
}

// A card leaving with direction 0 pulls the cards behind it forward by its progress; with
// direction 1 it pushes the cards in front back; a slide moves only its own card.
TEST_F(HTDeckSwitcherLayoutTest, InsertionRemovalShiftsEffectiveIndicesTable)
{
    struct Case {
        std::uint32_t direction, style;
        std::vector<double> effective;
        std::vector<double> slide;
    };
    const Case cases[] = {
        {HTDeckInsertionRemovalStatus::kDirectionBehind, HTDeckInsertionRemovalStatus::kStyleKillDrag, {0, 1, 2, 2.4, 3.4}, {0, 0, 0, 0, 0}},
        {HTDeckInsertionRemovalStatus::kDirectionInFront, HTDeckInsertionRemovalStatus::kStyleKillDrag, {0.6, 1.6, 2, 3, 4}, {0, 0, 0, 0, 0}},
        {HTDeckInsertionRemovalStatus::kDirectionBehind, HTDeckInsertionRemovalStatus::kStyleSlide, {0, 1, 2, 2.4, 3.4}, {0, 0, 0.6, 0, 0}},
    };
    for (const Case& c : cases) {
        auto deck = deckWith(5);
        const auto leaving = deck->displayItems()[2];
        deck->_beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(leaving, c.direction, c.style, 0.2f);
        deck->_updateProgressOfInsertingOrRemovingDisplayItemProgress(leaving, 0.6f);
        for (std::size_t index = 0; index < 5; ++index) {
            EXPECT_NEAR(deck->_effectiveIndexForIndex(index), c.effective[index], 1e-6) << c.direction << " " << index;
            EXPECT_NEAR(deck->_effectiveInsertionRemovalSlideInProgressForIndex(index), c.slide[index], 1e-6) << index;
        }
        EXPECT_TRUE(deck->_isItemVisible(leaving));
        deck->_endInsertionOrRemovalOfDisplayItem(leaving);
        EXPECT_FALSE(deck->_insertingOrRemovingDisplayItems());
        EXPECT_EQ(deck->_effectiveIndexForIndex(3), 3);
    }
}

// Depth's inverse is only for a deck that uses depth; the scale of the presented progress
// shrinks the screen-filling card to three quarters.
TEST_F(HTDeckSwitcherLayoutTest, DepthInverseAndPresentedScale)
{
    auto deck = deckWith(5);
    EXPECT_NEAR(deck->_scrollProgressForIndexDisplayItemsCountDepthIgnoringKillOffset(2, 5, -0.2, true), 0.5, 1e-9);
    EXPECT_EQ(HTDeckSwitcherViewController::_scaleForPresentedProgress(0), 1);
    EXPECT_EQ(HTDeckSwitcherViewController::_scaleForPresentedProgress(1), 0.75);
    EXPECT_EQ(HTDeckSwitcherViewController::_scaleForPresentedProgress(0.5), 0.875);
}

// Snapshots are taken at three quarters on the phone.
TEST_F(HTDeckSwitcherLayoutTest, PhoneSnapshotScale)
{
    EXPECT_EQ(HTDeckSwitcherViewController::snapshotScale(), 0.75);
}

// How much of a resting card stays visible, rounded to the pixel grid (the phone's 82.6125 in
// portrait, wide bounds taking a share of the width plus 20).
TEST_F(HTDeckSwitcherLayoutTest, RestingVisibleMarginTable)
{
    struct Case {
        FNRect bounds;
        double margin;
    };
    const Case cases[] = {
        {FNRect::make(0, 0, 375, 667), 82.5},
        {FNRect::make(0, 0, 667, 375), 144},
        {FNRect::make(0, 0, 320, 568), 73},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(c.bounds), c.margin) << c.bounds.size.width;
    EXPECT_NEAR(14 + 29 + 0.1723 * 375 - 25, 82.6125, 1e-9);
}

// On the tablet (1024 × 1366 points at scale 2) snapshots are taken at half size and the
// margins use the tablet's icon.
class HTDeckSwitcherTabletLayoutTest : public HTSplitScreenTestCase {};

TEST_F(HTDeckSwitcherTabletLayoutTest, TabletSnapshotScaleAndMargin)
{
    EXPECT_EQ(HTDeckSwitcherViewController::snapshotScale(), 0.5);
    EXPECT_EQ(HTDeckSwitcherItemContainer::iconSize(), 40);
    EXPECT_EQ(HTDeckSwitcherItemContainer::spacingBetweenEdgeAndIcon(), 16);
    EXPECT_EQ(HTDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(FNRect::make(0, 0, 1024, 1366)), 207.5);
}
