/*
 * Checks two kinds of switcher card against one running application: the live card, built round an
 * application view, and the hosted card, which shows the scene's own host view. The fixture brings
 * the application to the front, and its helpers make layouts, cards and windows from the shell's
 * current state. The table tests walk through rows that set some state, make or turn a card, and
 * compare what it then shows. The application, its scene and the shared settings outlive a card,
 * so the tests that change the switcher settings or the graphics quality put them back at the end.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTTestImages.h"

#include "applications/HTDisplayItem.h"
#include "applications/HTStateSettings.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "layout/HTAppView.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSideAppState.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneSettings.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "switcher/HTAppSwitcherContextHostWrapperView.h"
#include "switcher/HTAppSwitcherController.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTSwitcherAppViewWrapperPageContentView.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

namespace {

constexpr const char* kLiveNotes = "com.varnel.notes";
constexpr const char* kLiveMaps = "com.varnel.Maps";

// Answers with a fixed size that matches no screen-sized card. AppFrameTable expects frames of the
// screen's size, so an application frame of 100 by 200 there would mean that the card took its
// size from here.
class HTLiveContentsTestDelegate : public HTSwitcherAppViewWrapperPageContentViewDelegate {
public:
    FNSize sizeForAppViewRepresenting(HTSwitcherAppViewWrapperPageContentView&, const std::shared_ptr<HTDisplayItem>&) override
    {
        return {100, 200};
    }
};

} // namespace

// Live cards of running applications on the booted tablet, where a side application can be shown.
class HTSwitcherLiveContentsTest : public HTSplitScreenTestCase {
protected:
    // The base class has to finish first, since the application can only be shown in a shell that
    // is up. The helpers below then count on the application having a main scene.
    void SetUp() override
    {
        HTSplitScreenTestCase::SetUp();
        show(kLiveNotes, "");
    }
    // Hands the application a new settings object that holds the wallpaper style and nothing else,
    // so a second call replaces the style of the first. Call it before making a card whose
    // wallpaper is to be checked.
    static void setWallpaperStyle(const std::string& bundleIdentifier, int style)
    {
        auto settings = std::make_shared<HTStateSettings>();
        settings->setObjectForStateSetting(FNValue(style), HTStateSettingWallpaperStyle);
        app(bundleIdentifier)->_setStateSettings(settings);
    }
    static std::shared_ptr<HTLayoutState> currentLayout()
    {
        return HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
    }
    // The current layout with its side application shown in the style.
    static std::shared_ptr<HTLayoutState> layoutWithSideStyle(HTSideAppPresentationStyle style)
    {
        // Needs a main display layout with a side application state, so a test has to show a side
        // application before it calls this.
        auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(currentLayout());
        // The style is changed on a copy and goes into a new layout state, so the layout the shell
        // is using keeps its own style and one table row does not affect the next.
        auto side = state->sideAppState()->copy();
        side->setPresentationStyle(style);
        return state->_stateWithElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
            state->elements(), state->breadcrumbState(), side, state->externallyManagedSideAppState(), state->interfaceOrientation());
    }
    static FNRect screenBounds() { return SHDisplayManager::mainDisplay()->referenceBounds(); }
    // The application view gets the size of the card's frame, so a test that passes a taller page
    // also gets a taller application view. The view is left in the display mode it is made with;
    // LiveCardPicture builds its own because it needs live content.
    std::shared_ptr<HTSwitcherAppViewWrapperPageContentView> makeLive(const std::shared_ptr<HTLayoutState>& layout,
                                                                      const FNRect& frame = screenBounds())
    {
        auto appView = HTAppView::make(app(kLiveNotes), frame.size, 1, SHDisplayManager::mainDisplay());
        return HTSwitcherAppViewWrapperPageContentView::make(
            frame, appView, HTDisplayItem::displayItemWithTypeDisplayIdentifier("App", kLiveNotes), layout, delegate);
    }
    // Reads the scene's settings rather than the card, so the tests see what the application has
    // really been told.
    static std::uint32_t suppressedOverrides()
    {
        return app(kLiveNotes)->mainScene()->settings()->statusBarStyleOverridesToSuppress();
    }
    // The caller keeps the returned window in a local for as long as the card should stay on show.
    // Adding the view is also what gives a hosted card its superview, and with it its host view.
    std::shared_ptr<PWWindow> windowWith(const std::shared_ptr<PWView>& view)
    {
        auto window = std::make_shared<PWWindow>();
        window->setFrame(screenBounds());
        window->addSubview(view);
        window->setHidden(false);
        return window;
    }

    // Shared by the cards of a test and held by the fixture, so it is there as long as they are. A
    // card cannot be made without one.
    std::shared_ptr<HTLiveContentsTestDelegate> delegate = std::make_shared<HTLiveContentsTestDelegate>();
};

// Which wallpaper a live card and a hosted card put behind the application: a translucent one
// its own style; an opaque one beside a pinned side application style 12 in the deck's card, and
// beside any side application style 3 in the classic card; otherwise none.
TEST_F(HTSwitcherLiveContentsTest, WallpaperStyleTable)
{
    struct Case {
        int appStyle;
        bool side;
        HTSideAppPresentationStyle sideStyle;
        // As with the hosted style, 1 goes with no effect view at all.
        int liveStyle;
        int hostedStyle; // 1: no effect view
    };
    // Rows two and three differ only in the side application's style: the live card goes from 1 to
    // 12 when it is pinned, while the hosted card stays at 3. The hosted card is given just the
    // side application, not the layout, so it cannot tell overlay from pinned.
    const Case cases[] = {
        {1, false, HTSideAppPresentationStyleOverlay, 1, 1},
        {1, true, HTSideAppPresentationStyleOverlay, 1, 3},
        {1, true, HTSideAppPresentationStylePinned, 12, 3},
        {0, false, HTSideAppPresentationStyleOverlay, 0, 0},
        {0, true, HTSideAppPresentationStylePinned, 0, 0},
    };
    // Both applications are shown once for the whole table, because layoutWithSideStyle needs a
    // side application state to copy. Rows without a side application drop it from the layout
    // again.
    show(kLiveNotes, kLiveMaps);
    for (const Case& c : cases) {
        setWallpaperStyle(kLiveNotes, c.appStyle);
        auto layout = c.side ? layoutWithSideStyle(c.sideStyle) : HTLayoutState::initialLayoutState();
        if (!c.side) {
            // Keeps the elements in the primary role and passes the side application state on
            // unchanged. The missing element is thus the only sign in this layout that no side
            // application is shown.
            auto state = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(currentLayout());
            HTLayoutState::Elements primaryOnly;
            std::ranges::copy_if(state->elements(), std::back_inserter(primaryOnly),
                                 [](const auto& element) { return element->layoutRole() == HTLayoutRolePrimary; });
            layout = state->_stateWithElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
                primaryOnly, state->breadcrumbState(), state->sideAppState(), state->externallyManagedSideAppState(), 1);
        }
        auto live = makeLive(layout);
        EXPECT_EQ(live->wallpaperStyle(), c.liveStyle) << c.appStyle << " " << c.side << " " << c.sideStyle;
        EXPECT_EQ(live->wallpaperEffectView() != nullptr, c.liveStyle != 1);
        auto hosted = HTAppSwitcherContextHostWrapperView::make(screenBounds(), app(kLiveNotes), c.side ? app(kLiveMaps) : nullptr);
        // Stops the test if the view's presence is wrong. The style is then compared only where a
        // view exists, since rows with 1 have none to ask.
        ASSERT_EQ(hosted->wallpaperEffectView() != nullptr, c.hostedStyle != 1) << c.appStyle << " " << c.side;
        if (hosted->wallpaperEffectView()) {
            EXPECT_EQ(hosted->wallpaperEffectView()->wallpaperStyle(), c.hostedStyle);
        }
    }
}

// A live card is made only whole: each missing object is named.
TEST_F(HTSwitcherLiveContentsTest, LiveCardNeedsEveryObject)
{
    auto appView = HTAppView::make(app(kLiveNotes), screenBounds().size, 1, SHDisplayManager::mainDisplay());
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier("App", kLiveNotes);
    auto layout = currentLayout();
    struct Case {
        // Exactly one flag is false in each row, so the name in the message can only come from
        // that object. The flags put the delegate before the layout, whereas make takes the layout
        // first.
        bool appView, item, delegate, layout;
        const char* named;
    };
    const Case cases[] = {
        {false, true, true, true, "appView"},
        {true, false, true, true, "displayItem"},
        {true, true, false, true, "delegate"},
        {true, true, true, false, "layoutState"},
    };
    for (const Case& c : cases) {
        try {
            HTSwitcherAppViewWrapperPageContentView::make(screenBounds(), c.appView ? appView : nullptr, c.item ? item : nullptr,
                                                          c.layout ? layout : nullptr, c.delegate ? delegate : nullptr);
            // Reached only if make returned a card instead of throwing. The failure is recorded
            // and the remaining rows still run.
            ADD_FAILURE() << c.named;
        } catch (const FNInternalInconsistencyException& error) {
            // The whole text is compared, so the name in the message has to stay exactly as the
            // table spells it.
            EXPECT_EQ(std::string(error.what()), std::string("Invalid parameter not satisfying: ") + c.named);
        }
    }
}

// The fake status bar hides while the switcher shows the card and comes back as it leaves; the
// application is told to suppress every override meanwhile and gets its own back. A cancelled
// presentation gives both back; a committed one keeps them.
TEST_F(HTSwitcherLiveContentsTest, PresentationTable)
{
    struct Case {
        bool interactive;
        bool endInteraction;
        bool committed;
        double barAlpha;
        bool suppressingAll;
    };
    // The second row leaves the interaction open and still expects a hidden bar: hiding starts
    // with the presentation and does not wait for the commit. Only the last row, ended without a
    // commit, gets alpha 1 and the application's own overrides back.
    const Case cases[] = {
        {false, false, false, 0, true},
        {true, false, false, 0, true},
        {true, true, true, 0, true},
        {true, true, false, 1, false},
    };
    // A value that is neither zero nor all bits, so getting the application's own overrides back
    // can be told apart from clearing them or from leaving them all suppressed.
    app(kLiveNotes)->setStatusBarStyleOverridesToSuppress(0x4);
    for (const Case& c : cases) {
        // The card is new in each row but the application is not. What it is told to suppress
        // carries over, so each row ends with a dismissal that must bring back 0x4 before the next
        // begins.
        auto live = makeLive(currentLayout());
        auto window = windowWith(live);
        ASSERT_TRUE(live->fakeStatusBar());
        live->viewPresentingWithInteractionAndInitialProgressForTransitionRequest(live->displayItem(), c.interactive, 0, nullptr);
        if (c.endInteraction)
            live->interactionDidEnd(c.committed);
        runUntilIdle();
        // Gives what the presentation started 0.3 seconds to run, and the second idle run lets its
        // end take effect before the values are read.
        advance(0.3);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(live->fakeStatusBar()->alpha(), c.barAlpha) << c.interactive << c.endInteraction << c.committed;
        EXPECT_EQ(suppressedOverrides(), c.suppressingAll ? ~0u : 0x4u) << c.interactive << c.endInteraction << c.committed;
        // Says something only for rows that ended their interaction; for the first two it holds
        // whatever the card answers.
        EXPECT_FALSE(live->isInteractive() && c.endInteraction);

        // For the first three rows this brings the bar and the overrides back. The cancelled row
        // has both already, and here shows that a dismissal on top changes nothing.
        live->viewDismissingWithInteractionAndInitialProgressForTransitionRequest(live->displayItem(), false, 0, nullptr);
        runUntilIdle();
        EXPECT_DOUBLE_EQ(live->fakeStatusBar()->alpha(), 1);
        EXPECT_EQ(suppressedOverrides(), 0x4u);
    }
}

// Without status bars in the switcher's simplicity options the card makes no fake bar.
TEST_F(HTSwitcherLiveContentsTest, SimplifiedCardsHaveNoStatusBar)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
    for (const bool simplified : {false, true}) {
        settings->setSimplicityOptions(simplified ? HTAppSwitcherSettings::kSimplifyStatusBars : 0);
        auto live = makeLive(currentLayout());
        // This card is in no window, so it is told by hand to get ready. In PresentationTable the
        // bar is there without this call once the card is in its window.
        live->prepareToBecomeVisibleIfNecessary();
        EXPECT_EQ(live->fakeStatusBar() == nullptr, simplified);
        if (!simplified) {
            live->layoutIfNeeded();
            EXPECT_DOUBLE_EQ(live->fakeStatusBar()->frame().height(), PWStatusBar::kHeight);
            EXPECT_DOUBLE_EQ(live->fakeStatusBar()->frame().minY(), 0);
            // The bar has to come last among the content views, after the application, or the
            // application would cover it.
            const auto& contents = live->appTransformView()->contentViews();
            EXPECT_EQ(contents.back(), live->fakeStatusBar());
        }
    }
    // The settings object is shared by the whole process, so a simplified switcher left behind
    // would take the bar from cards in other tests.
    settings->setSimplicityOptions(0);
}

// The application sits where the layout puts its primary element, seen in the card's orientation;
// at the bottom in the bottom content mode.
TEST_F(HTSwitcherLiveContentsTest, AppFrameTable)
{
    const FNRect screen = screenBounds();
    struct Case {
        int orientation;
        int mode;
        double extraHeight;
        FNRect frame;
    };
    // With a page 100 taller than the screen, mode 0 leaves the application at the top with the
    // spare 100 below it, and the bottom mode moves its top to 100. In orientation 3 a screen of W
    // by H gives a page and an application of H by W.
    const Case cases[] = {
        {1, 0, 0, screen},
        {1, 0, 100, screen},
        {1, HTSwitcherAppViewWrapperPageContentView::kContentModeBottom, 100, FNRect::make(0, 100, screen.width(), screen.height())},
        {3, 0, 0, FNRect::make(0, 0, screen.height(), screen.width())},
    };
    for (const Case& c : cases) {
        const bool landscape = c.orientation == 3;
        const FNRect page = FNRect::make(0, 0, landscape ? screen.height() : screen.width(),
                                         (landscape ? screen.width() : screen.height()) + c.extraHeight);
        // The application view is made as tall as the page, extra height included, yet the
        // expected frames keep the screen's size. The size therefore has to come from the layout.
        auto live = makeLive(currentLayout(), page);
        live->setOrientation(c.orientation);
        live->setContentMode(c.mode);
        live->layoutIfNeeded();
        EXPECT_EQ(live->appTransformView()->frame(), c.frame) << c.orientation << " " << c.mode << " " << c.extraHeight;
        EXPECT_EQ(live->appTransformView()->containerOrientation(), c.orientation);
        EXPECT_EQ(live->desiredWallpaperOrientation(), live->appTransformView()->contentOrientation());
    }
}

// The live card in a rounded page shows the running application under its fake status bar.
TEST_F(HTSwitcherLiveContentsTest, LiveCardPicture)
{
    auto appView = HTAppView::make(app(kLiveNotes), screenBounds().size, 1, SHDisplayManager::mainDisplay());
    // Set before the card is made, and the reason makeLive is not used here: it offers no way to
    // reach the application view first.
    appView->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, nullptr, nullptr);
    auto live = HTSwitcherAppViewWrapperPageContentView::make(
        screenBounds(), appView, HTDisplayItem::displayItemWithTypeDisplayIdentifier("App", kLiveNotes), currentLayout(), delegate);
    auto page = HTAppSwitcherPageView::make(screenBounds());
    page->setView(live);
    page->setCornerRadius(40);
    auto window = windowWith(page);
    runUntilIdle();
    window->layoutIfNeeded();
    auto image = HTRenderViewToTestImage(page, "switcher-live-card", 0.25);
    ASSERT_TRUE(image);
    EXPECT_TRUE(live->showsLiveContent());
    // The radius was set on the page, so this shows that the page hands it on to the card inside.
    EXPECT_DOUBLE_EQ(live->cornerRadius(), 40);
    // A rounded corner leaves the very corner pixel clear.
    EXPECT_LT(image->pixelAt(0, 0).alpha, 0.1);
    // An opaque centre shows that the clear corner comes from the rounding and not from an empty
    // picture.
    EXPECT_GT(image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2).alpha, 0.9);
    // A new radius inside an animation rounds the corners along it.
    PWView::animateWithDurationAnimations(0.2, [&] { live->setCornerRadius(20); });
    advance(0.1);
    // Reads the value on show at this moment of the animation. An even run from 40 to 20 would be
    // at 30 after 0.1 of 0.2 seconds; the wide bounds accept any curve that has left 40 and not
    // yet reached 20.
    const double midway = live->layer()->presentationValueForKeyPath(kLYLayerCornerRadiusKeyPath);
    EXPECT_GT(midway, 20.5);
    EXPECT_LT(midway, 39.5);
    advance(0.2);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(live->layer()->presentationValueForKeyPath(kLYLayerCornerRadiusKeyPath), 20);
}

// A hosted card hosts the scene only while it is in a superview; taken out and put back, it asks
// for a fresh host view and hosts again.
TEST_F(HTSwitcherLiveContentsTest, HostedCardHostsWhileShown)
{
    auto manager = app(kLiveNotes)->mainScene()->contextHostManager();
    auto hosted = HTAppSwitcherContextHostWrapperView::make(screenBounds(), app(kLiveNotes), nullptr);
    EXPECT_EQ(hosted->contextHostManager(), manager);
    EXPECT_EQ(hosted->contextHostView(), nullptr);
    auto window = windowWith(hosted);
    // Holding the first host view keeps it alive, so the later comparison with the new one cannot
    // be fooled by a reused address.
    auto first = hosted->contextHostView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), hosted->containerView());
    EXPECT_EQ(manager->hostingRequester(), std::optional<std::string>(HTAppSwitcherContextHostWrapperView::kRequester));

    hosted->removeFromSuperview();
    EXPECT_EQ(hosted->contextHostView(), nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_FALSE(manager->isHostingForRequester(HTAppSwitcherContextHostWrapperView::kRequester));

    window->addSubview(hosted);
    ASSERT_TRUE(hosted->contextHostView());
    EXPECT_NE(hosted->contextHostView(), first);
    EXPECT_TRUE(manager->isHostingForRequester(HTAppSwitcherContextHostWrapperView::kRequester));
    // Ends the hosting, as checked above, so the scene is not left hosted for this requester.
    hosted->removeFromSuperview();
}

// The hosted scene turns with the card: landscape cards exchange the sides of the container and
// turn it the other way; upside down turns it half round.
TEST_F(HTSwitcherLiveContentsTest, HostedCardOrientationTable)
{
    const FNRect screen = screenBounds();
    struct Case {
        int orientation;
        double angle;
        bool exchanged;
    };
    // The card is 200 by 100. For orientation 3 the container becomes 100 by 200, and a quarter
    // turn makes it cover 200 by 100 again.
    const Case cases[] = {
        {1, 0, false},
        {2, std::numbers::pi, false},
        {3, -std::numbers::pi / 2, true},
        {4, std::numbers::pi / 2, true},
    };
    auto hosted = HTAppSwitcherContextHostWrapperView::make(FNRect::make(0, 0, 200, 100), app(kLiveNotes), nullptr);
    auto window = windowWith(hosted);
    // One card goes through all the rows, so each turn has to replace the one before: after the
    // half turn, orientation 3 must give minus a quarter and not the sum of both.
    for (const Case& c : cases) {
        hosted->setOrientation(c.orientation);
        hosted->layoutIfNeeded();
        const FNAffineTransform turn = hosted->containerView()->transform();
        // For a pure rotation this gives back its angle. At the half turn b is almost zero and its
        // sign decides between plus and minus pi, so the card has to turn by plus pi to match.
        EXPECT_NEAR(std::atan2(turn.b, turn.a), c.angle, 1e-9) << c.orientation;
        const FNSize container = hosted->containerView()->bounds().size;
        EXPECT_EQ(container, c.exchanged ? (FNSize{100, 200}) : (FNSize{200, 100})) << c.orientation;
        EXPECT_EQ(hosted->contextHostView()->bounds().size, container);
        // The centre stays at the middle of the 200 by 100 card in each orientation, so the
        // container turns in place.
        EXPECT_EQ(hosted->containerView()->center(), (FNPoint{100, 50}));
        // The fitting size is that of the screen in the card's orientation, not of the small card
        // and not of the empty size passed in.
        EXPECT_EQ(hosted->sizeThatFits({}), c.exchanged ? (FNSize{screen.height(), screen.width()}) : screen.size);
    }
    hosted->removeFromSuperview();
}

// The classic switcher's notices move the hosted card's wallpaper and host view as it comes and
// goes; below full graphics quality a still picture stands in once it has come.
TEST_F(HTSwitcherLiveContentsTest, HostedCardFollowsTheSwitcher)
{
    // With style 0 the card has an effect view even without a side application; with style 1 there
    // would be none to follow.
    setWallpaperStyle(kLiveNotes, 0);
    for (const int quality : {kHTUIGraphicsQualityFull, 50}) {
        // Set before the card is made, so that the card meets this quality from the start and
        // through all the notices.
        HTUIServicesDefaults()->setObjectForKey(quality, kHTUIGraphicsQualityKey);
        auto hosted = HTAppSwitcherContextHostWrapperView::make(screenBounds(), app(kLiveNotes), nullptr);
        auto window = windowWith(hosted);
        auto effect = hosted->wallpaperEffectView();
        auto host = hosted->contextHostView();
        ASSERT_TRUE(effect && host);
        auto center = FNNotificationCenter::defaultCenter();
        // The notices are posted by hand in the order of a presentation and then a dismissal, and
        // each check depends on the ones before: the wallpaper starts clear, fades in, and is
        // clear again on the way out.
        center->postNotificationName(HTAppSwitcherWillAnimatePresentationNotification);
        EXPECT_DOUBLE_EQ(effect->alpha(), 0);
        center->postNotificationName(HTAppSwitcherAnimatePresentationNotification);
        EXPECT_DOUBLE_EQ(effect->alpha(), 1);
        center->postNotificationName(HTAppSwitcherDidAnimatePresentationNotification);
        const bool still = quality != kHTUIGraphicsQualityFull;
        ASSERT_EQ(hosted->snapshotView() != nullptr, still) << quality;
        // While the still picture stands in, the host view is only made transparent. It stays in
        // place, so the dismissal can show it again at once.
        EXPECT_DOUBLE_EQ(host->alpha(), still ? 0 : 1);
        if (still) {
            EXPECT_EQ(hosted->snapshotView()->superview(), hosted);
            hosted->layoutIfNeeded();
            EXPECT_EQ(hosted->snapshotView()->bounds(), hosted->bounds());
        }
        center->postNotificationName(HTAppSwitcherAnimateDismissalNotification);
        // Group opacity makes the host view fade as one picture instead of layer by layer. It is
        // wanted for the dismissal alone and is off again when that ends.
        EXPECT_TRUE(host->layer()->allowsGroupOpacity());
        EXPECT_DOUBLE_EQ(host->alpha(), 1);
        EXPECT_DOUBLE_EQ(effect->alpha(), 0);
        center->postNotificationName(HTAppSwitcherDidAnimateDismissalNotification);
        EXPECT_FALSE(host->layer()->allowsGroupOpacity());
        hosted->removeFromSuperview();
        // At the lower quality this shows that the picture goes when the card leaves its
        // superview; at full quality there was none to remove.
        EXPECT_EQ(hosted->snapshotView(), nullptr);
    }
    // The quality is kept in defaults shared with other tests, and the loop ends on 50, so full
    // quality is put back.
    HTUIServicesDefaults()->setObjectForKey(kHTUIGraphicsQualityFull, kHTUIGraphicsQualityKey);
}
