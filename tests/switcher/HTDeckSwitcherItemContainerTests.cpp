#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "applications/HTDisplayItem.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherPageContentView.h"
#include "switcher/HTDeckSwitcherIconImageContainerView.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kDeckCardTestNotes = "com.varnel.notes";

// The deck as a card sees it: what it may do and what the card told it.
class HTDeckCardTestDelegate : public HTDeckSwitcherItemContainerDelegate, public HTAppSwitcherPageViewDelegate {
public:
    // As the deck's page-view provider answers its pages.
    int resizingPolicyForPageView(HTAppSwitcherPageView&) override { return HTAppSwitcherPageResizeToBounds; }
    FNAffineTransform contentViewTransformForPageView(HTAppSwitcherPageView&) override { return FNAffineTransform::identity(); }

    bool removable = true;
    bool canSelect = true;
    bool showsIcon = true;
    std::vector<float> kills;
    int selections = 0;
    float lastProgress = 0;

    bool isDisplayItemOfContainerRemovable(HTDeckSwitcherItemContainer&) override { return removable; }
    bool shouldShowIconAndLabelOfContainer(HTDeckSwitcherItemContainer&) override { return showsIcon; }
    void killDisplayItemOfContainerWithVelocity(HTDeckSwitcherItemContainer&, float velocity) override { kills.push_back(velocity); }
    bool canSelectDisplayItemOfContainerNumberOfTaps(HTDeckSwitcherItemContainer&, int) override { return canSelect; }
    void selectedDisplayItemOfContainer(HTDeckSwitcherItemContainer&) override { ++selections; }
    FNRect frameForPageViewOfContainerFullyPresented(HTDeckSwitcherItemContainer& container, bool) override
    {
        return container.bounds();
    }
    void scrollViewKillingProgressUpdatedOfContainer(float progress, HTDeckSwitcherItemContainer&) override
    {
        lastProgress = progress;
    }
    float minimumVerticalTranslationForKillingOfContainer(HTDeckSwitcherItemContainer&) override { return 0; }
};

// A page content of one colour with a stripe, so a blur shows.
class HTDeckCardTestContent : public PWView, public HTMainAppSwitcherPageContentView {
public:
    HTDeckCardTestContent()
    {
        setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.45, 0.85, 1));
        setClipsToBounds(true);
    }
    void invalidate() override {}
    void setCornerRadius(double radius) override { layer()->setCornerRadius(radius); }
    double cornerRadius() const override { return layer()->cornerRadius(); }
    void setOrientation(int orientation) override { orientation_ = orientation; }
    int orientation() const override { return orientation_; }

private:
    int orientation_ = 1;
};

} // namespace

// One deck card in a window of the booted demo phone, driven by real fingers.
class HTDeckSwitcherItemContainerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        window->setFrame(FNRect::make(0, 0, 375, 667));
        window->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.1, 1));
        window->setWindowLevel(100000);
        window->setHidden(false);
    }
    void TearDown() override
    {
        window->setHidden(true);
        HTUnlockedShellTestCase::TearDown();
    }
    std::shared_ptr<HTDeckSwitcherItemContainer> makeCard(const std::string& identifier = kDeckCardTestNotes)
    {
        auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier);
        auto card = HTDeckSwitcherItemContainer::withFrameDisplayItemDelegate(kCardFrame, item, delegate);
        auto page = HTDeckSwitcherPageView::withFrame(FNRect::make(0, 0, kCardFrame.width(), kCardFrame.height()));
        page->setDelegate(delegate);
        page->setView(std::make_shared<HTDeckCardTestContent>());
        card->setPageView(page);
        window->addSubview(card);
        card->layoutIfNeeded();
        return card;
    }
    // A finger drags the card up by the distance in steps of a frame, then lifts.
    void dragUp(double distance, int steps, bool lift = true)
    {
        PWTouchInjector fingers;
        const FNPoint start{190, 450};
        const int finger = fingers.touchDownAtPoint(start);
        runUntilIdle();
        for (int step = 1; step <= steps; ++step) {
            advance(0.016);
            fingers.moveTouchToPoint(finger, {start.x, start.y - distance * step / steps});
            runUntilIdle();
        }
        if (!lift)
            return;
        fingers.liftTouch(finger);
        runUntilIdle();
        for (int frame = 0; frame < 60; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
    }
    static constexpr FNRect kCardFrame = FNRect{{47, 120}, {281, 500}};
    std::shared_ptr<PWWindow> window = std::make_shared<PWWindow>();
    std::shared_ptr<HTDeckCardTestDelegate> delegate = std::make_shared<HTDeckCardTestDelegate>();
};

// The card's scroll view gives half a card of room above it; a removable card has a second
// page, the quit page.
TEST_F(HTDeckSwitcherItemContainerTest, GeometryOfTheKillScrollView)
{
    for (const bool removable : {true, false}) {
        delegate->removable = removable;
        auto card = makeCard();
        EXPECT_EQ(card->verticalScrollView()->frame(), FNRect::make(0, -250, 281, 750));
        EXPECT_EQ(card->verticalScrollView()->contentSize(), (FNSize{281, removable ? 1500.0 : 750.0}));
        EXPECT_EQ(card->pageView()->frame(), FNRect::make(0, 250, 281, 500));
        EXPECT_EQ(card->killingProgress(), 0);
        card->removeFromSuperview();
    }
}

// Swiping up: a fling that settles on the quit page quits with its velocity, a drag past the
// card's height quits with none (once, however far it goes on), a slow short drag quits nothing,
// and a card that cannot be removed springs back.
TEST_F(HTDeckSwitcherItemContainerTest, SwipeUpToQuitTable)
{
    struct Case {
        const char* name;
        bool removable;
        double distance;
        int steps;
        bool lift;
        bool quits;
        bool flung;
    };
    const Case cases[] = {
        {"fling", true, 90, 3, true, true, true},
        {"drag past the card", true, 640, 40, false, true, false},
        {"slow short drag", true, 100, 50, true, false, false},
        {"unremovable fling", false, 90, 3, true, false, false},
        {"unremovable drag", false, 640, 40, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->removable = c.removable;
        delegate->kills.clear();
        auto card = makeCard();
        dragUp(c.distance, c.steps, c.lift);
        ASSERT_EQ(delegate->kills.size(), c.quits ? 1u : 0u);
        if (c.quits && c.flung) {
            EXPECT_GT(delegate->kills[0], 0);
        }
        if (c.quits && !c.flung) {
            EXPECT_EQ(delegate->kills[0], 0);
        }
        if (!c.quits && c.lift) {
            EXPECT_EQ(card->verticalScrollView()->contentOffset().y, 0);
        }
        if (!c.lift) {
            EXPECT_GE(delegate->lastProgress, 1);
            PWTouchInjector().cancelTouch(0);
        }
        card->removeFromSuperview();
        runUntilIdle();
    }
}

// A tap selects the card when the deck lets it; a finger that the scroll view's pan has taken
// does not.
TEST_F(HTDeckSwitcherItemContainerTest, TapSelectsUnlessThePanHasTheFinger)
{
    auto card = makeCard();
    auto tap = [] { HTTapAndWaitAtPoint({190, 400}); };
    tap();
    EXPECT_EQ(delegate->selections, 1);

    delegate->canSelect = false;
    tap();
    EXPECT_EQ(delegate->selections, 1);

    delegate->canSelect = true;
    dragUp(60, 20);
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(delegate->selections, 1);
}

// The blur's radius is eight points at full strength, the rasterization coarser as it grows;
// below half a pixel the blur goes, once.
TEST_F(HTDeckSwitcherItemContainerTest, BlurRadiusTable)
{
    struct Case {
        float progress;
        double radius;
        double rasterization;
    };
    const Case cases[] = {{0.5f, 4, 0.7}, {1, 8, 0.4}, {0.05f, 0.4, 0.97}, {0.02f, 0, 1}, {0, 0, 1}, {0.25f, 2, 0.85}};
    auto card = makeCard();
    ASSERT_TRUE(card->blurEnabled());
    ASSERT_EQ(card->layer()->filters().size(), 1u);
    EXPECT_EQ(card->layer()->filters()[0]->type(), kLYFilterGaussianBlur);
    EXPECT_EQ(card->layer()->filters()[0]->inputQuality(), "low");
    for (const Case& c : cases) {
        card->setContentBlurRadiusProgress(c.progress);
        EXPECT_NEAR(card->layer()->valueForKeyPath("filters.blur.inputRadius"), c.radius, 1e-5) << c.progress;
        EXPECT_NEAR(card->layer()->rasterizationScale(), c.rasterization, 1e-5) << c.progress;
    }
}

// The blur covers only the uncovered strip of the card, grown by 22.4 points; once the
// switcher dismisses it covers the whole card and the card no longer scrolls.
TEST_F(HTDeckSwitcherItemContainerTest, BlurIsConfinedToTheUnobscuredStrip)
{
    delegate->showsIcon = false;
    auto card = makeCard();
    card->setContentBlurRadiusProgress(0.5f);
    card->setUnobscuredMargin(100);
    card->layoutIfNeeded();
    EXPECT_EQ(card->layer()->rectForKeyPath("filters.blur.inputBounds"), FNRect::make(-22.5, -22.5, 145, 545));
    card->viewDismissingWithInteractionAndInitialProgressForTransitionRequest(card->displayItem(), false, 1, nullptr);
    card->setContentBlurRadiusProgress(0.6f);
    EXPECT_EQ(card->layer()->rectForKeyPath("filters.blur.inputBounds"), FNRect::make(-22.5, -22.5, 326, 545));
    EXPECT_FALSE(card->verticalScrollView()->isScrollEnabled());
    EXPECT_THROW(card->viewPresentingWithInteractionAndInitialProgressForTransitionRequest(card->displayItem(), false, 0, nullptr),
                 FNInternalInconsistencyException);
}

// The simplicity options leave out the blur (16) and the icon and title (8).
TEST_F(HTDeckSwitcherItemContainerTest, SimplicityOptionsTable)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
    struct Case {
        std::int64_t options;
        bool blur, icon;
    };
    const Case cases[] = {{0, true, true},
                          {HTAppSwitcherSettings::kSimplifyBlurs, false, true},
                          {HTAppSwitcherSettings::kSimplifyIcons, true, false},
                          {HTAppSwitcherSettings::kSimplifyBlurs | HTAppSwitcherSettings::kSimplifyIcons, false, false}};
    for (const Case& c : cases) {
        settings->setSimplicityOptions(c.options);
        auto card = makeCard();
        card->prepareToBecomeVisibleIfNecessary();
        EXPECT_EQ(card->blurEnabled(), c.blur) << c.options;
        EXPECT_EQ(card->layer()->filters().empty(), !c.blur) << c.options;
        EXPECT_EQ(card->iconImageView() != nullptr, c.icon) << c.options;
        EXPECT_EQ(card->iconTitle() != nullptr, c.icon) << c.options;
        card->removeFromSuperview();
    }
    settings->setSimplicityOptions(0);
}

// A visible card shows its application's icon and name above it, kept at their size on screen
// while the card is drawn at three quarters; they go when the card leaves the visible range.
TEST_F(HTDeckSwitcherItemContainerTest, IconAndTitleAboveTheCard)
{
    auto card = makeCard();
    card->setContentBlurRadiusProgress(0);
    card->setContentPageViewScale(0.75f);
    card->setContentCornerRadiusProgress(1);
    card->setTitleOpacity(0.76f);
    card->prepareToBecomeVisibleIfNecessary();
    card->layoutIfNeeded();
    ASSERT_TRUE(card->iconImageView());
    ASSERT_TRUE(card->iconTitle());
    EXPECT_EQ(card->iconTitle()->text(), "Notes");
    EXPECT_TRUE(card->iconImageView()->imageView()->image());
    EXPECT_NEAR(card->iconTitle()->alpha(), 0.76, 1e-6);
    EXPECT_NEAR(card->pageView()->cornerRadius(), 5 / 0.75, 1e-6);
    const FNRect icon = card->iconImageView()->convertRectToView(card->iconImageView()->bounds(), card.get());
    EXPECT_NEAR(icon.width(), 29 / 0.75, 1e-3);
    EXPECT_NEAR(icon.minY(), -37 / 0.75, 0.5);
    EXPECT_NEAR(icon.minX(), 14 / 0.75, 0.5);
    // The icon's real picture is made in the background and faded in.
    runUntilIdle();
    advance(0.2);
    runUntilIdle();
    auto image = HTRenderViewToTestImage(window, "deck-card-icon-title", 1);
    ASSERT_TRUE(image);

    card->respondToBecomingInvisibleIfNecessary();
    EXPECT_FALSE(card->iconImageView());
    EXPECT_FALSE(card->iconTitle());
}

// A blurred card drawn: the stripe of it that is not covered is soft, the rest sharp.
TEST_F(HTDeckSwitcherItemContainerTest, BlurredCardRenders)
{
    delegate->showsIcon = false;
    auto card = makeCard();
    auto stripe = std::make_shared<PWView>(FNRect::make(0, 240, 281, 20));
    stripe->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    card->pageView()->view()->addSubview(stripe);
    card->setContentBlurRadiusProgress(1);
    card->setUnobscuredMargin(120);
    card->layoutIfNeeded();
    auto image = HTRenderViewToTestImage(window, "deck-card-blurred", 1);
    ASSERT_TRUE(image);
    // Just above the stripe: the blur spreads white into the uncovered part, not past it.
    const GXColor soft = image->pixelAt(47 + 40, 120 + 236);
    const GXColor sharp = image->pixelAt(47 + 240, 120 + 236);
    EXPECT_GT(soft.red, sharp.red + 0.05);
    EXPECT_NEAR(sharp.red, 0.2, 0.02);
}

// A card needs its item and its deck.
TEST_F(HTDeckSwitcherItemContainerTest, ItemAndDelegateAreRequired)
{
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, kDeckCardTestNotes);
    EXPECT_THROW(HTDeckSwitcherItemContainer::withFrameDisplayItemDelegate(kCardFrame, nullptr, delegate),
                 FNInternalInconsistencyException);
    EXPECT_THROW(HTDeckSwitcherItemContainer::withFrameDisplayItemDelegate(kCardFrame, item, nullptr),
                 FNInternalInconsistencyException);
}
