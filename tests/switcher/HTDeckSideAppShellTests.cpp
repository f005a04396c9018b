#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTAppSwitcherController.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTReduceMotionDeckSwitcherViewController.h"
#include "toolkit/PWAccessibility.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The demo tablet with notes in front and maps floating beside it; two presses of the home button
// bring the deck and one more takes it away again, back to the two applications.
class HTDeckSideAppShellTest : public HTSplitScreenTestCase {
protected:
    void SetUp() override
    {
        HTSplitScreenTestCase::SetUp();
        show(kNotes, kMaps);
        ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    }
    void TearDown() override
    {
        setReduceMotion(false);
        HTSplitScreenTestCase::TearDown();
    }
    static void setReduceMotion(bool on)
    {
        if (on)
            FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
        else
            FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityReduceMotionKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(PWAccessibilityReduceMotionStatusDidChangeNotification);
    }
    static std::shared_ptr<HTMainSwitcherViewController> switcher() { return HTMainSwitcherViewController::sharedInstance(); }
    static std::shared_ptr<HTDeckSwitcherViewController> deck()
    {
        return std::dynamic_pointer_cast<HTDeckSwitcherViewController>(switcher()->_contentViewController());
    }
    static std::shared_ptr<HTMainDisplaySceneLayoutViewController> layout()
    {
        return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    }
    static std::shared_ptr<PWView> sideView()
    {
        auto side = layout()->sideLayoutElementController();
        return side ? side->containerView() : nullptr;
    }
    // Whether a view or layer animation of the property runs.
    static bool animates(const std::shared_ptr<PWView>& view, const std::string& key)
    {
        const auto keys = view->layer()->animationKeys();
        const auto own = view->animationKeys();
        return std::ranges::any_of(keys, [&](const std::string& k) { return k.find(key) != std::string::npos; }) ||
               std::ranges::find(own, key) != own.end();
    }
    // How the side view stands when the deck has come up: hidden off the screen, and its live view
    // kept hidden in the deck.
    void expectSideHiddenUnderTheDeck()
    {
        ASSERT_TRUE(switcher()->isVisible());
        ASSERT_TRUE(deck());
        auto hidden = deck()->hideSideAppView();
        ASSERT_NE(hidden, nullptr);
        EXPECT_TRUE(hidden->isHidden());
        EXPECT_EQ(hidden->superview().get(), deck()->view().get());
        EXPECT_EQ(hidden->application()->bundleIdentifier(), kMaps);
        EXPECT_EQ(identifierIn(HTLayoutRoleExternallyManagedSide), kMaps);
    }
    // The home button's press is told once no second press can follow; the side view comes back
    // as the dismissal starts.
    std::shared_ptr<PWView> pressHomeAndWaitForTheSideView()
    {
        HTClickHomeButton();
        for (int frame = 0; frame < 60 && !sideView(); ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        return sideView();
    }
    // The deck's spring for the side application is slow to settle.
    void settleSprings()
    {
        settle();
        advance(5);
        runTransitions();
    }
    void expectSideBackBesideNotes()
    {
        EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
        EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
        auto view = sideView();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(view->alpha(), 1);
        EXPECT_EQ(view->transform(), FNAffineTransform::identity());
        EXPECT_FALSE(animates(view, "transform"));
        EXPECT_FALSE(animates(view, "opacity"));
    }
};

} // namespace

// With full motion the side application springs off the screen as the deck comes up and springs
// back in from the side as it goes.
TEST_F(HTDeckSideAppShellTest, TheSideApplicationSpringsAwayAndBack)
{
    auto leaving = sideView();
    ASSERT_NE(leaving, nullptr);
    HTDoublePressHomeButton();
    runUntilIdle();
    ASSERT_TRUE(deck());
    EXPECT_FALSE(std::dynamic_pointer_cast<HTReduceMotionDeckSwitcherViewController>(deck()));
    EXPECT_NE(leaving->transform(), FNAffineTransform::identity()) << "sent off the screen";
    EXPECT_TRUE(animates(leaving, "transform")) << "on the spring";
    EXPECT_DOUBLE_EQ(leaving->alpha(), 1);
    settleSprings();
    ASSERT_NO_FATAL_FAILURE(expectSideHiddenUnderTheDeck());

    auto coming = pressHomeAndWaitForTheSideView();
    EXPECT_EQ(deck() ? deck()->hideSideAppView() : nullptr, nullptr) << "let go as the deck goes";
    ASSERT_NE(coming, nullptr);
    EXPECT_EQ(coming->transform(), FNAffineTransform::identity());
    EXPECT_TRUE(animates(coming, "transform")) << "slides back in";
    EXPECT_FALSE(animates(coming, "opacity"));
    settleSprings();
    ASSERT_NO_FATAL_FAILURE(expectSideBackBesideNotes());
}

// With reduce motion on the flat deck's own settings hold: the side application goes at once as
// the deck comes up, and fades back in place with the deck's reduced-motion timing as it goes.
TEST_F(HTDeckSideAppShellTest, UnderReduceMotionTheSideApplicationGoesAtOnceAndFadesBack)
{
    setReduceMotion(true);
    runUntilIdle();
    auto leaving = sideView();
    ASSERT_NE(leaving, nullptr);
    HTDoublePressHomeButton();
    runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTReduceMotionDeckSwitcherViewController>(deck()));
    EXPECT_NE(leaving->transform(), FNAffineTransform::identity()) << "sent off the screen";
    EXPECT_FALSE(animates(leaving, "transform")) << "at once";
    settle();
    ASSERT_NO_FATAL_FAILURE(expectSideHiddenUnderTheDeck());

    auto coming = pressHomeAndWaitForTheSideView();
    ASSERT_NE(coming, nullptr);
    EXPECT_EQ(coming->transform(), FNAffineTransform::identity()) << "in its place all along";
    EXPECT_TRUE(animates(coming, "opacity")) << "fades in";
    EXPECT_FALSE(animates(coming, "transform"));
    const double duration = HTReduceMotionDeckSwitcherViewController::_reduceMotionAnimationFactory()->duration();
    EXPECT_LT(coming->layer()->presentationOpacity(), 0.05);
    advance(duration / 2);
    runUntilIdle();
    EXPECT_GT(coming->layer()->presentationOpacity(), 0.05);
    EXPECT_LT(coming->layer()->presentationOpacity(), 0.95);
    HTRenderScreenToTestImage("deck-side-app-fading-back", 0.25);
    settle();
    ASSERT_NO_FATAL_FAILURE(expectSideBackBesideNotes());
}

namespace {

// The same split layout with the classic switcher (style 0) in the deck's place.
class HTClassicSideAppShellTest : public HTDeckSideAppShellTest {
protected:
    void SetUp() override
    {
        HTDeckSideAppShellTest::SetUp();
        HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(0);
    }
    static std::shared_ptr<HTAppSwitcherController> classic()
    {
        return std::dynamic_pointer_cast<HTAppSwitcherController>(switcher()->_contentViewController());
    }
};

} // namespace

// The classic switcher sends the side application off the screen on its own spring as the cards
// come, keeps its live view hidden while it is up, and springs it back as it zooms into the card.
TEST_F(HTClassicSideAppShellTest, TheSideApplicationLeavesWithTheCardsAndComesBack)
{
    auto leaving = sideView();
    ASSERT_NE(leaving, nullptr);
    HTDoublePressHomeButton();
    runUntilIdle();
    ASSERT_TRUE(classic());
    EXPECT_NE(leaving->transform(), FNAffineTransform::identity()) << "sent off the screen";
    EXPECT_TRUE(animates(leaving, "transform")) << "on the spring";
    settleSprings();
    ASSERT_TRUE(switcher()->isVisible());
    auto hidden = classic()->hideSideAppView();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->superview().get(), classic()->view().get());
    EXPECT_EQ(hidden->application()->bundleIdentifier(), kMaps);
    ASSERT_TRUE(HTRenderScreenToTestImage("classic-switcher-side-app-away", 0.25));

    auto shown = classic();
    auto coming = pressHomeAndWaitForTheSideView();
    EXPECT_EQ(shown->hideSideAppView(), nullptr) << "let go as the switcher zooms in";
    EXPECT_FALSE(hidden->superview());
    ASSERT_NE(coming, nullptr);
    EXPECT_TRUE(animates(coming, "transform")) << "springs back in";
    settleSprings();
    ASSERT_NO_FATAL_FAILURE(expectSideBackBesideNotes());
}
