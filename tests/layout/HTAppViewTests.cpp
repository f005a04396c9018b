#include "support/HTDemoDevice.h"
#include "support/HTShellTestCase.h"
#include "support/HTSnapshotManifest.h"
#include "foundation/FNFormat.h"
#include "support/HTTestImages.h"

#include "animations/HTZoomableCrossfadeView.h"
#include "compositing/GXImage.h"
#include "core/HTUIController.h"
#include "layout/HTAppViewBackgroundView.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotView.h"
#include "tessera/TZBitmap.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNAssert.h"
#include "framekeep/FKLaunchImageProvider.h"
#include "layout/HTAppContainerView.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {


// App views of the demo phone's notes application (no pictures of it saved, and the snapshot
// service too slow to draw its launch interface in time), before and after it runs, and of the
// puzzle game, whose launch picture the snapshot service holds.
class HTAppViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // The puzzle game's bundle brings a launch image of the screen's size, which the boot ingests.
        HTWriteBundleLaunchImage("Puzzler", FNFormat("Default-%dh-%dw@2x.png", int(screen().height), int(screen().width)));
        FKLaunchImageProvider::sharedInstance()->setGenerationTime(3.0);
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kNotes);
        puzzler = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(kPuzzler);
    }
    static FNSize screen() { return FNSize{375, 667}; }
    std::shared_ptr<HTAppView> makeView() const
    {
        return HTAppView::make(notes, FNSize{320, 568}, 1, SHDisplayManager::mainDisplay());
    }
    std::shared_ptr<HTAppView> makePuzzlerView() const
    {
        return HTAppView::make(puzzler, SHDisplayManager::mainDisplay()->referenceBounds().size, 1,
                               SHDisplayManager::mainDisplay());
    }
    void launch(const std::shared_ptr<HTApplication>& application)
    {
        HTWorkspaceActivateApplication(application);
        runTransitions();
    }
    void launchNotes() { launch(notes); }
    // A window of its own on the main screen, so that mode changes animate.
    std::shared_ptr<PWWindow> windowWith(const std::shared_ptr<PWView>& view)
    {
        auto window = std::make_shared<PWWindow>();
        window->setFrame(SHDisplayManager::mainDisplay()->referenceBounds());
        window->addSubview(view);
        window->setHidden(false);
        return window;
    }
    static bool isBlack(const GXColor& color) { return color.red + color.green + color.blue < 0.05; }
    static bool hasCrossfade(const std::shared_ptr<HTAppView>& view)
    {
        return std::ranges::any_of(view->subviews(), [](const auto& subview) {
            return std::dynamic_pointer_cast<HTZoomableCrossfadeView>(subview) != nullptr;
        });
    }
    std::shared_ptr<HTApplication> notes;
    std::shared_ptr<HTApplication> puzzler;
};

// The names of the display modes, the unknown value included.
TEST_F(HTAppViewTest, DisplayModeNames)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "Placeholder"}, {1, "StaticContent"}, {2, "LiveSnapshot"}, {3, "LiveContent"}, {4, "Automatic"}, {9, "(Unknown)"}};
    for (const auto& [mode, name] : cases)
        EXPECT_EQ(HTAppViewDisplayModeDescription(mode), name);
}

// Without live content a request for it falls back as the options say, and what was shown is
// remembered as what was asked; Automatic stays Automatic. Each request runs its completion.
TEST_F(HTAppViewTest, RequestsWithoutLiveContentFallBack)
{
    struct Case {
        const char* name;
        int mode;
        std::uint32_t options;
        int requested;
        int effective;
    };
    const std::vector<Case> cases = {
        {"live, no fallback", HTAppViewDisplayModeLiveContent, 0, HTAppViewDisplayModeLiveContent, HTAppViewDisplayModeLiveContent},
        {"live, fallback", HTAppViewDisplayModeLiveContent, HTAppViewDisplayModeOptionAllowFallback,
         HTAppViewDisplayModePlaceholder, HTAppViewDisplayModePlaceholder},
        {"automatic", HTAppViewDisplayModeAutomatic, 0, HTAppViewDisplayModeAutomatic, HTAppViewDisplayModePlaceholder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = makeView();
        int completions = 0;
        view->setDisplayModeOptionsWithAnimationFactoryCompletion(c.mode, c.options, nullptr, [&] { ++completions; });
        EXPECT_EQ(view->displayMode(), c.requested);
        EXPECT_EQ(view->effectiveDisplayMode(), c.effective);
        EXPECT_FALSE(view->contextHostView());
        EXPECT_EQ(completions, 1);
        view->setDisplayModeOptionsWithAnimationFactoryCompletion(view->displayMode(), 0x10, nullptr, [&] { ++completions; });
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(view->displayModeOptions(), 0x10u);
        view->invalidate();
    }
}

// Automatic follows the application: live content once it runs in front, gone when it leaves.
TEST_F(HTAppViewTest, AutomaticFollowsTheActivationState)
{
    auto view = makeView();
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, nullptr, nullptr);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModePlaceholder);
    launchNotes();
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    ASSERT_TRUE(view->contextHostView());
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_TRUE(scene);
    // The view itself asks with priority 3, above the layout controller's 2 (which hosts while
    // this view lies in no window).
    EXPECT_EQ(scene->contextHostManager()->requesters().front(), view->contextHostingRequester());
    EXPECT_EQ(view->contextHostingRequester().rfind("HTAppView-", 0), 0u);

    notes->setActivationStateForTesting(HTActivationStateDeactivated);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModePlaceholder);
    notes->setActivationStateForTesting(HTActivationStateActivated);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    view->invalidate();
    EXPECT_NE(scene->contextHostManager()->hostingRequester(), view->contextHostingRequester());
}

// A view let go without being invalidated (as a transition's stand-ins are) gives up hosting with
// it; its request would otherwise outrank every live view of the scene, which then drew nothing.
TEST_F(HTAppViewTest, DroppedViewGivesUpHosting)
{
    launchNotes();
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_TRUE(scene);
    auto kept = makeView();
    kept->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, nullptr, nullptr);
    std::string dropped;
    {
        auto view = makeView();
        view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, nullptr, nullptr);
        dropped = view->contextHostingRequester();
        EXPECT_EQ(scene->contextHostManager()->requesters().front(), dropped);
    }
    const auto requesters = scene->contextHostManager()->requesters();
    EXPECT_EQ(std::ranges::count(requesters, dropped), 0);
    EXPECT_EQ(requesters.front(), kept->contextHostingRequester());
    kept->invalidate();
}

// An invalidated view refuses new requests and shows pink, so one still on screen is seen.
TEST_F(HTAppViewTest, InvalidatedViewRefusesRequests)
{
    auto view = makeView();
    view->invalidate();
    EXPECT_TRUE(view->backgroundColor() && view->backgroundColor()->isEqual(PWColor::systemPinkColor().get()));
    EXPECT_THROW(view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, nullptr, nullptr),
                 FNInternalInconsistencyException);
}

// Replacing a container's app view invalidates the previous one.
TEST_F(HTAppViewTest, ReplacingTheAppViewInvalidatesTheOldOne)
{
    auto container = std::make_shared<HTAppContainerView>();
    auto first = makeView();
    auto second = makeView();
    container->setAppView(first);
    container->setAppView(second);
    EXPECT_TRUE(first->isInvalidated());
    EXPECT_FALSE(second->isInvalidated());
    EXPECT_EQ(container->contentView(), second);
    container->prepareForReuse();
    EXPECT_TRUE(second->isInvalidated());
    EXPECT_FALSE(container->appView());
}

// The side switcher grabber stays hidden while any requester holds it hidden.
TEST_F(HTAppViewTest, GrabberHiddenWhileAnyRequesterHidesIt)
{
    auto controller = std::make_shared<HTAppContainerViewController>(SHDisplayManager::mainDisplay());
    int a = 0, b = 0;
    controller->setSideSwitcherGrabberHiddenForRequester(true, &a);
    controller->setSideSwitcherGrabberHiddenForRequester(true, &b);
    controller->setSideSwitcherGrabberHiddenForRequester(false, &a);
    EXPECT_TRUE(controller->isSideSwitcherGrabberHidden());
    controller->setSideSwitcherGrabberHiddenForRequester(false, &b);
    EXPECT_FALSE(controller->isSideSwitcherGrabberHidden());
}

// An application that is not running shows its launch picture as static content, also when live
// content is asked for with fallback (the request then reads StaticContent); the picture goes once
// the owner's placeholder is shown again.
TEST_F(HTAppViewTest, StaticContentShowsTheLaunchPicture)
{
    ASSERT_FALSE(puzzler->isRunning());
    auto view = makePuzzlerView();
    view->setDisplayModeOptionsWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent,
                                                               HTAppViewDisplayModeOptionAllowFallback, nullptr, nullptr);
    EXPECT_EQ(view->displayMode(), HTAppViewDisplayModeStaticContent);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeStaticContent);
    ASSERT_TRUE(view->staticContentView());
    EXPECT_EQ(view->staticContentView()->superview(), view);
    EXPECT_EQ(view->staticContentView()->alpha(), 1);
    EXPECT_EQ(view->subviews().front(), view->backgroundView());
    auto image = HTRenderViewToTestImage(view, "app-view-static-content", 1);
    ASSERT_TRUE(image);
    EXPECT_FALSE(isBlack(image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2)));

    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModePlaceholder, nullptr, nullptr);
    EXPECT_FALSE(view->staticContentView());
    view->invalidate();
}

// Automatic shows the live layers while the application is in front and its launch picture once
// the home button sends it away, cross-fading inside its window; the crossfade goes at its end.
TEST_F(HTAppViewTest, AutomaticFallsBackToStaticContentAndCrossfades)
{
    auto view = makePuzzlerView();
    auto window = windowWith(view);
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, nullptr, nullptr);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeStaticContent);
    launch(puzzler);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    EXPECT_FALSE(view->staticContentView());

    EXPECT_FALSE(HTUIController::sharedInstance()->clickedMenuButton());
    runTransitions();
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(view->displayMode(), HTAppViewDisplayModeAutomatic);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeStaticContent);
    ASSERT_TRUE(view->staticContentView());
    EXPECT_EQ(view->staticContentView()->superview(), view);
    EXPECT_EQ(view->staticContentView()->alpha(), 1);
    EXPECT_FALSE(hasCrossfade(view));
    EXPECT_EQ(view->subviews().front(), view->backgroundView());

    // A requested change animates through a crossfade view; a newer one replaces it and the
    // older's completion still runs.
    int completions = 0;
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModePlaceholder,
                                                       HTAppView::defaultDisplayModeAnimationFactory(), [&] { ++completions; });
    view->setPlaceholderView(std::make_shared<PWView>());
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeStaticContent,
                                                       HTAppView::defaultDisplayModeAnimationFactory(), [&] { ++completions; });
    EXPECT_TRUE(hasCrossfade(view));
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(hasCrossfade(view));
    ASSERT_TRUE(view->staticContentView());
    EXPECT_EQ(view->staticContentView()->superview(), view);
    EXPECT_EQ(view->subviews().front(), view->backgroundView());
    view->invalidate();
}

// The automatic switch between live and static content cross-fades, except while the setup logo
// covers the screen, when it is made at once.
TEST_F(HTAppViewTest, AutomaticSwitchesAtOnceUnderTheSetupLogo)
{
    auto view = makePuzzlerView();
    auto window = windowWith(view);
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, nullptr, nullptr);
    launch(puzzler);
    ASSERT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    for (const bool logo : {false, true}) {
        SCOPED_TRACE(logo ? "under the setup logo" : "in plain sight");
        if (logo)
            HTWorkspaceShowSetupLogoWindow();
        puzzler->setActivationStateForTesting(HTActivationStateDeactivated);
        EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeStaticContent);
        EXPECT_EQ(hasCrossfade(view), !logo);
        advance(0.5);
        runUntilIdle();
        puzzler->setActivationStateForTesting(HTActivationStateActivated);
        EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
        EXPECT_EQ(hasCrossfade(view), !logo);
        advance(0.5);
        runUntilIdle();
        EXPECT_FALSE(hasCrossfade(view));
    }
    HTWorkspaceHideSetupLogoWindow();
    view->invalidate();
}

// Under a hidden container nobody sees the automatic switch: live content comes back at once,
// with no crossfade, and lost live content is stepped down from on the next turn (not at all by a
// view invalidated before it); in sight again, the switch cross-fades as before.
TEST_F(HTAppViewTest, HiddenViewSwitchesWithoutCrossfadeAndStepsDownOnTheNextTurn)
{
    auto container = std::make_shared<PWView>(SHDisplayManager::mainDisplay()->referenceBounds());
    auto window = windowWith(container);
    auto view = makePuzzlerView();
    container->addSubview(view);
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeAutomatic, nullptr, nullptr);
    launch(puzzler);
    ASSERT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    container->setHidden(true);

    puzzler->setActivationStateForTesting(HTActivationStateDeactivated);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    EXPECT_FALSE(view->staticContentView());
    runUntilIdle();
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeStaticContent);
    ASSERT_TRUE(view->staticContentView());
    EXPECT_EQ(view->staticContentView()->alpha(), 1);
    EXPECT_FALSE(hasCrossfade(view));

    puzzler->setActivationStateForTesting(HTActivationStateActivated);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    EXPECT_FALSE(hasCrossfade(view));
    EXPECT_FALSE(view->staticContentView());

    container->setHidden(false);
    puzzler->setActivationStateForTesting(HTActivationStateDeactivated);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeStaticContent);
    EXPECT_TRUE(hasCrossfade(view));
    advance(0.5);
    runUntilIdle();
    puzzler->setActivationStateForTesting(HTActivationStateActivated);
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);

    container->setHidden(true);
    puzzler->setActivationStateForTesting(HTActivationStateDeactivated);
    view->invalidate();
    runUntilIdle();
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    EXPECT_FALSE(view->staticContentView());
}

// A live snapshot is a picture of the scene's layers, taken the moment it is asked for; from live
// content the swap is immediate, even in a window with an animation.
TEST_F(HTAppViewTest, LiveSnapshotPicturesTheScene)
{
    launch(puzzler);
    auto view = makePuzzlerView();
    auto window = windowWith(view);
    EXPECT_FALSE(view->liveSnapshotView() == nullptr);
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveContent, nullptr, nullptr);
    ASSERT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveContent);
    view->setDisplayModeWithAnimationFactoryCompletion(HTAppViewDisplayModeLiveSnapshot,
                                                       HTAppView::defaultDisplayModeAnimationFactory(), nullptr);
    EXPECT_EQ(view->effectiveDisplayMode(), HTAppViewDisplayModeLiveSnapshot);
    ASSERT_TRUE(std::dynamic_pointer_cast<SHSceneSnapshotView>(view->sceneSnapshotView()));
    EXPECT_EQ(view->sceneSnapshotView()->alpha(), 1);
    EXPECT_EQ(view->contextHostView()->alpha(), 0);
    EXPECT_FALSE(hasCrossfade(view));
    view->invalidate();
}

// A snapshot made on a queue pictures the layers of the moment it was asked for: its pixels are put
// together on that queue, and it is installed, with the completion run, on the main queue after.
TEST_F(HTAppViewTest, SceneSnapshotViewIsCapturedOnTheGivenQueue)
{
    launch(puzzler);
    auto view = makePuzzlerView();
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(puzzler->mainSceneID());
    ASSERT_TRUE(scene);
    const auto paint = [&](std::uint32_t rgba) {
        auto picture = TZBitmap::create(750, 1334);
        picture->fillRect(FNRect::make(0, 0, 750, 1334), rgba);
        scene->layerManager()->simulateContentsForContextID(1, FNRect::make(0, 0, 375, 667), picture);
    };
    paint(0xff0000ffu);
    auto queue = FNQueue::serial("snapshots");
    queue->suspend();
    bool done = false;
    view->updateSceneSnapshotViewOnQueueCompletionHandler(queue, [&done] { done = true; });
    paint(0x00ff00ffu);
    runUntilIdle();
    EXPECT_FALSE(done);
    EXPECT_FALSE(view->sceneSnapshotView());

    queue->resume();
    queue->sync([] {});
    runUntilIdle();
    EXPECT_TRUE(done);
    auto snapshot = std::dynamic_pointer_cast<SHSceneSnapshotView>(view->sceneSnapshotView());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->sceneSnapshot()->surface()->pixelAt(100, 100), 0xff0000ffu);
    EXPECT_EQ(snapshot->alpha(), 0);

    // Without a scene the handler still runs, with no view.
    bool answered = false;
    makeView()->makeLiveSnapshotViewOnBackgroundQueueCompletionHandler(queue, [&answered](std::shared_ptr<PWView> made) {
        answered = !made;
    });
    runUntilIdle();
    EXPECT_TRUE(answered);
    view->invalidate();
}

// The background follows the application's wallpaper style: black behind an opaque application,
// the wallpaper's average colour behind a translucent one drawn apart; nil installs a fresh one.
TEST_F(HTAppViewTest, BackgroundViewFollowsTheWallpaperStyle)
{
    auto view = makeView();
    auto background = std::dynamic_pointer_cast<HTAppViewBackgroundView>(view->backgroundView());
    ASSERT_TRUE(background);
    EXPECT_EQ(background->wallpaperStyle(), notes->wallpaperStyle());
    auto average = HTWallpaperController::sharedInstance()->averageColorForVariant(1);
    struct Case {
        int style;
        bool discrete;
        std::shared_ptr<PWColor> color;
    };
    for (const Case& c : {Case{1, false, PWColor::blackColor()}, Case{2, false, PWColor::blackColor()},
                          Case{0, false, nullptr}, Case{2, true, PWColor::blackColor()}, Case{0, true, average}}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << (c.discrete ? " discrete" : ""));
        HTAppViewBackgroundView tinted;
        tinted.setWallpaperStyle(c.style);
        tinted.setHasDiscreteWallpaperEffect(c.discrete);
        if (c.color)
            EXPECT_TRUE(tinted.backgroundColor() && tinted.backgroundColor()->isEqual(c.color.get()));
        else
            EXPECT_FALSE(tinted.backgroundColor());
    }
    view->setBackgroundView(nullptr);
    ASSERT_TRUE(view->backgroundView());
    EXPECT_NE(view->backgroundView(), background);
    EXPECT_EQ(view->subviews().front(), view->backgroundView());
    view->invalidate();
}

// Sent home, an application's element leaves the display's published layout once the layout
// transition has ended, so other processes no longer see it shown.
TEST_F(HTAppViewTest, BackgroundedApplicationLeavesThePublishedLayout)
{
    const int displayType = static_cast<int>(SHDisplayManager::mainDisplay()->type());
    auto published = [displayType] {
        std::vector<std::string> identifiers;
        for (const auto& element : SHDisplayManager::sharedInstance()->activeLayoutElementsForDisplayType(displayType))
            identifiers.push_back(element->identifier());
        return identifiers;
    };
    launchNotes();
    EXPECT_TRUE(std::ranges::count(published(), kNotes) == 1);
    EXPECT_FALSE(HTUIController::sharedInstance()->clickedMenuButton());
    runTransitions();
    EXPECT_TRUE(SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes)->settings()->isBackgrounded());
    EXPECT_TRUE(std::ranges::count(published(), kNotes) == 0);
}

} // namespace
