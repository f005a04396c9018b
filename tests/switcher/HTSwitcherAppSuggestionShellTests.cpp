#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "assistant/HTAssistantController.h"
#include "compositing/GXImage.h"
#include "device/HTOrientationLockManager.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "layout/HTLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTAppSuggestionManager.h"
#include "switcher/HTBestAppSuggestion.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTSwitcherAppSuggestionBottomBannerView.h"
#include "switcher/HTSwitcherAppSuggestionSlideUpView.h"
#include "switcher/HTSwitcherAppSuggestionViewController.h"
#include "switcher/HTSwitcherWallpaperPageContentView.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "useractivity/UYBestAppSuggestionManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// A slide released at a progress and an upward speed opens the application when it is far, or
// quick upwards; a slow, short one and a downward fling short of three quarters fall back.
TEST(HTSwitcherAppSuggestionViewController, ReleasesCommitOrFallBack)
{
    struct Case {
        double progress, velocity;
        bool commits;
    };
    const Case cases[] = {{0.05, 30, false}, {0.05, 60, true}, {0.5, -10, false}, {0.8, -500, true}, {0.1, 0, true}, {0.5, -100, false}};
    for (const Case& test : cases)
        EXPECT_EQ(HTSwitcherAppSuggestionViewController::_shouldCommitForProgressVelocity(test.progress, test.velocity), test.commits)
            << test.progress << " " << test.velocity;
}

// The unlocked phone with notes used, and a page of the puzzler carried over from another device.
class HTSwitcherAppSuggestionShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kNotes);
        UYBestAppSuggestion::Fields fields;
        fields.uniqueIdentifier = "handoff";
        fields.bundleIdentifier = kPuzzler;
        fields.activityType = "com.example.puzzle";
        fields.originatingDeviceName = "Office";
        UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(std::make_shared<UYBestAppSuggestion>(fields));
    }
    static std::shared_ptr<HTSwitcherAppSuggestionViewController> suggestions()
    {
        auto deck = std::dynamic_pointer_cast<HTDeckSwitcherViewController>(HTMainSwitcherViewController::sharedInstance()->_contentViewController());
        return deck ? deck->suggestionViewController() : nullptr;
    }
};

// Shown, the deck offers the carried-over application in a two-line banner resting along the
// bottom edge under the cards; a tap slides its page, a card of the deck, up over the deck and
// activates it.
TEST_F(HTSwitcherAppSuggestionShellTest, BannerUnderTheDeckOpensTheSuggestion)
{
    HTDoublePressHomeButton();
    runTransitions();
    auto controller = suggestions();
    ASSERT_TRUE(controller);
    auto banner = controller->currentBottomBanner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->style(), 1u);
    const FNRect bounds = controller->view()->bounds();
    EXPECT_EQ(banner->frame(), FNRect::make(7, bounds.maxY() - 43, bounds.width() - 14, 54.5));
    EXPECT_EQ(banner->descriptionLabel()->text(), "From Office");
    ASSERT_TRUE(HTRenderScreenToTestImage("switcher-suggestion-banner", 1));

    const FNPoint inWindow = banner->convertPointToView({banner->bounds().midX(), 20}, nullptr);
    PWTouchInjector().tapAtPoint(inWindow);
    runUntilIdle();
    ASSERT_TRUE(controller->slideUpPageView());
    EXPECT_TRUE(std::dynamic_pointer_cast<HTSwitcherAppSuggestionSlideUpView>(controller->slideUpPageView()->view()));
    EXPECT_FALSE(controller->dismissingSuggestionPageView()) << "not before the page has come";
    waitFor([] { return !HTMainSwitcherViewController::sharedInstance()->isVisible(); });
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    EXPECT_EQ(UYUserActivitySimulation::sharedInstance()->callsNamed("launched"),
              (std::vector<FNRecordedCall>{{"launched", {"handoff", 536870913}}}));
}

// A change of suggestion while the page slides up waits for it, and after the activation it is
// not taken.
TEST_F(HTSwitcherAppSuggestionShellTest, ChangesWaitForTheSlide)
{
    HTDoublePressHomeButton();
    runTransitions();
    auto controller = suggestions();
    ASSERT_TRUE(controller && controller->currentBottomBanner());
    const auto first = controller->bestAppSuggestion();
    auto banner = controller->currentBottomBanner();
    PWTouchInjector().tapAtPoint(banner->convertPointToView({banner->bounds().midX(), 20}, nullptr));
    runUntilIdle();
    ASSERT_TRUE(controller->slideUpPageView());
    EXPECT_TRUE(controller->_isSuggestionQueueSuspended());
    controller->setBestAppSuggestion(nullptr);
    runUntilIdle();
    EXPECT_EQ(controller->bestAppSuggestion(), first);
    waitFor([&] { return controller->isFullyPresented(); });
    EXPECT_FALSE(controller->_isSuggestionQueueSuspended());
    runUntilIdle();
    EXPECT_EQ(controller->bestAppSuggestion(), first);
}

// The slide-up page shows the wallpaper in the suggested application's own style; a suggestion of
// an application that is not installed gets the dark tinted style and nothing else.
TEST_F(HTSwitcherAppSuggestionShellTest, SlideUpPageStyles)
{
    UYBestAppSuggestion::Fields gone;
    gone.uniqueIdentifier = "gone";
    gone.bundleIdentifier = "com.example.gone";
    auto missing = HTSwitcherAppSuggestionSlideUpView::make(
        FNRect::make(0, 0, 375, 667), std::make_shared<_HTUABestAppSuggestion>(std::make_shared<UYBestAppSuggestion>(gone)));
    EXPECT_EQ(missing->wallpaperStyle(), 14);
    EXPECT_TRUE(missing->subviews().size() <= 1u);

    // The suggestion is offered while the switcher shows.
    HTDoublePressHomeButton();
    runTransitions();
    auto suggestion = HTAppSuggestionManager::sharedInstance()->currentSuggestedApp();
    ASSERT_TRUE(suggestion);
    auto page = HTSwitcherAppSuggestionSlideUpView::make(FNRect::make(0, 0, 375, 667), suggestion);
    EXPECT_EQ(page->wallpaperStyle(), app(kPuzzler)->wallpaperStyle());
    ASSERT_TRUE(page->appView());
    EXPECT_EQ(page->appView()->application(), app(kPuzzler));
    EXPECT_EQ(page->resultingOrientation(), 1);
    EXPECT_FALSE(missing->appView());
    page->invalidate();
}

// With rotation locked to portrait while the interface stands in landscape, the page's picture of
// the application is made in portrait and turned into the landscape page.
TEST_F(HTSwitcherAppSuggestionShellTest, SlideUpPageTurnsALockedApplication)
{
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    runTransitions();
    HTOrientationLockManager::sharedInstance()->lock();
    runUntilIdle();
    auto state = HTMainDisplaySceneManager::sharedInstance()->layoutController()->layoutState();
    ASSERT_EQ(state->interfaceOrientation(), 3);
    ASSERT_EQ(HTOrientationLockManager::sharedInstance()->userLockOrientation(), 1);
    HTDoublePressHomeButton();
    runTransitions();
    auto suggestion = HTAppSuggestionManager::sharedInstance()->currentSuggestedApp();
    ASSERT_TRUE(suggestion);
    auto page = HTSwitcherAppSuggestionSlideUpView::make(FNRect::make(0, 0, 667, 375), suggestion);
    page->setOrientation(3);
    page->layoutIfNeeded();
    EXPECT_EQ(page->resultingOrientation(), 1);
    ASSERT_TRUE(page->appView() && page->appViewLayoutWrapper());
    EXPECT_EQ(page->appView()->referenceSize(), (FNSize{375, 667}));
    EXPECT_EQ(page->appViewLayoutWrapper()->containerOrientation(), 3);
    EXPECT_EQ(page->appViewLayoutWrapper()->contentOrientation(), 1);
    EXPECT_EQ(page->desiredWallpaperOrientation(), 1);
    page->invalidate();
}

// On a phone turned to landscape the banner is the single line, 32 points seen of a 43.5-point
// frame, its text wrapped in the single-line format.
TEST_F(HTSwitcherAppSuggestionShellTest, LandscapePhoneGetsTheSingleLineBanner)
{
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    runUntilIdle();
    runTransitions();
    auto state = HTMainDisplaySceneManager::sharedInstance()->layoutController()->layoutState();
    ASSERT_TRUE(state);
    ASSERT_EQ(state->interfaceOrientation(), 3);
    HTDoublePressHomeButton();
    runTransitions();
    auto controller = suggestions();
    ASSERT_TRUE(controller && controller->currentBottomBanner());
    auto banner = controller->currentBottomBanner();
    EXPECT_EQ(banner->style(), 0u);
    EXPECT_EQ(banner->frame().height(), 43.5);
    EXPECT_EQ(banner->frame().maxY(), controller->view()->bounds().maxY() + 11.5);
    EXPECT_EQ(banner->descriptionLabel()->text(), " \u2013 From Office");
}

// A finger drags the banner up: mid-way the banner has widened to the full width and a new
// suggestion waits; let go short and slow the page slides back, slowing into the banner's rest
// rather than stopped there at speed, nothing opens and the waiting suggestion takes the banner;
// drawn far up and let go, the page comes on up and the application opens.
TEST_F(HTSwitcherAppSuggestionShellTest, DraggingTheBannerUp)
{
    HTDoublePressHomeButton();
    runTransitions();
    auto controller = suggestions();
    ASSERT_TRUE(controller && controller->currentBottomBanner());
    const FNRect bounds = controller->view()->bounds();
    const auto first = controller->bestAppSuggestion();
    auto banner = controller->currentBottomBanner();
    const FNPoint start = banner->convertPointToView({banner->bounds().midX(), 20}, nullptr);

    PWTouchInjector fingers;
    int finger = fingers.touchDownAtPoint(start);
    for (double up : {10.0, 30.0, 0.15 * bounds.height()}) {
        advance(0.05);
        fingers.moveTouchToPoint(finger, {start.x, start.y - up});
    }
    ASSERT_TRUE(controller->slideUpPageView());
    EXPECT_NEAR(controller->progressPresented(), 0.15, 0.01);
    EXPECT_EQ(banner->frame().width(), bounds.width());
    EXPECT_EQ(controller->slideUpPageView()->frame().width(), bounds.width());
    ASSERT_TRUE(HTRenderScreenToTestImage("switcher-suggestion-dragged", 1));
    UYBestAppSuggestion::Fields fields;
    fields.uniqueIdentifier = "later";
    fields.bundleIdentifier = kMaps;
    fields.originatingDeviceName = "Office";
    UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(std::make_shared<UYBestAppSuggestion>(fields));
    runUntilIdle();
    EXPECT_EQ(controller->bestAppSuggestion(), first) << "held while the finger is on the banner";

    // Back down to a twentieth of the way, resting before the lift: it falls back.
    advance(0.05);
    fingers.moveTouchToPoint(finger, {start.x, start.y - 0.05 * bounds.height()});
    advance(0.5);
    fingers.liftTouch(finger);
    std::vector<double> falling{controller->progressPresented()};
    for (int step = 0; step < 60 && controller->slideUpPageView(); ++step) {
        advance(1.0 / 60);
        falling.push_back(controller->progressPresented());
    }
    EXPECT_FALSE(controller->slideUpPageView()) << "back at rest within a second";
    ASSERT_GT(falling.size(), 3u);
    EXPECT_GE(*std::min_element(falling.begin(), falling.end()), 0) << "never below the banner's rest";
    EXPECT_LT(falling[falling.size() - 2] * bounds.height(), 1.0) << "its last step before the rest is short";
    advance(2);
    runUntilIdle();
    EXPECT_FALSE(controller->slideUpPageView());
    EXPECT_FALSE(controller->isFullyPresented());
    EXPECT_EQ(controller->progressPresented(), 0);
    ASSERT_TRUE(controller->bestAppSuggestion());
    EXPECT_EQ(controller->bestAppSuggestion()->bundleIdentifier(), kMaps);
    ASSERT_TRUE(HTMainSwitcherViewController::sharedInstance()->isVisible());
    advance(1);
    runUntilIdle();
    banner = controller->currentBottomBanner();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->frame(), FNRect::make(7, bounds.maxY() - 43, bounds.width() - 14, 54.5));

    // Half-way up and let go at rest: it goes on up and Maps opens.
    const FNPoint again = banner->convertPointToView({banner->bounds().midX(), 20}, nullptr);
    fingers.perform({{0, PWTouchInjector::Action::Down, again},
                     {0.05, PWTouchInjector::Action::Move, {again.x, again.y - 20}},
                     {0.1, PWTouchInjector::Action::Move, {again.x, again.y - bounds.height() / 2}},
                     {0.6, PWTouchInjector::Action::Up, {again.x, again.y - bounds.height() / 2}}});
    waitFor([&] { return controller->isFullyPresented(); });
    EXPECT_EQ(controller->slideUpPageView()->frame(), bounds);
    waitFor([] { return !HTMainSwitcherViewController::sharedInstance()->isVisible(); });
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kMaps));
}

// The assistant's own activity carried over from another device: taken from the banner, the
// switcher goes home and the assistant's plug-in hears it as an app-switcher activation with the
// activity's user information; the activity is let go afterwards.
TEST_F(HTSwitcherAppSuggestionShellTest, AssistantCarryoverGoesHomeToTheAssistant)
{
    UYBestAppSuggestion::Fields fields;
    fields.uniqueIdentifier = "assistant-handoff";
    fields.bundleIdentifier = HTVesperBundleIdentifier;
    fields.activityType = "com.varnel.Vesper.dialog";
    fields.originatingDeviceName = "Office";
    auto simulation = UYUserActivitySimulation::sharedInstance();
    simulation->setUserInfoForActivity("assistant-handoff", FNValue::dictionary({{"dialog", "weather in Lyon"}}));
    simulation->offerBestAppSuggestion(std::make_shared<UYBestAppSuggestion>(fields));
    HTDoublePressHomeButton();
    runTransitions();
    auto controller = suggestions();
    ASSERT_TRUE(controller);
    waitFor([&] { return controller->currentBottomBanner() && controller->bestAppSuggestion() &&
                         controller->bestAppSuggestion()->bundleIdentifier() == HTVesperBundleIdentifier; });
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    ASSERT_TRUE(plugin);
    const size_t before = plugin->handledEvents().size();

    auto banner = controller->currentBottomBanner();
    PWTouchInjector().tapAtPoint(banner->convertPointToView({banner->bounds().midX(), 20}, nullptr));
    runUntilIdle();
    waitFor([] { return !HTMainSwitcherViewController::sharedInstance()->isVisible(); });
    runTransitions();
    EXPECT_FALSE(HTWorkspaceCurrentApplication()) << "the home screen is in front";
    ASSERT_EQ(plugin->handledEvents().size(), before + 1);
    const auto& handed = plugin->handledEvents().back();
    EXPECT_EQ(handed.event, 12);
    EXPECT_EQ(handed.eventSource, 12);
    EXPECT_EQ(handed.context, FNValue::dictionary({{"dialog", "weather in Lyon"}}));
    EXPECT_EQ(simulation->callsNamed("invalidate"), (std::vector<FNRecordedCall>{{"invalidate", {"assistant-handoff"}}}));
}

// A call handed over from another device, taken from the banner, continues in the in-call
// interface: the call screen still current comes back (else a new one comes up), told the
// activity it continues.
TEST_F(HTSwitcherAppSuggestionShellTest, CallCarryoverContinuesInTheCallScreen)
{
    auto views = HTSUIRemoteViewService::sharedInstance();
    views->offerViewControllerClass(HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName);
    auto calls = HTInCallAlertManager::sharedInstance();
    for (bool keepCurrent : {true, false}) {
        SCOPED_TRACE(keepCurrent ? "a call screen is current" : "no call screen");
        HTWorkspaceActivateInCallRemoteAlert(FNValue());
        runTransitions();
        auto first = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(calls->currentActiveInCallAlert());
        ASSERT_TRUE(first);
        first->dismissAlert();
        runTransitions();
        if (!keepCurrent)
            calls->setCurrentActiveInCallAlert(nullptr);

        UYBestAppSuggestion::Fields fields;
        fields.uniqueIdentifier = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
        fields.bundleIdentifier = HTApplicationController::sharedInstance()->mobilePhone()->bundleIdentifier();
        fields.type = 12;
        fields.originatingDeviceName = "Office";
        UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(std::make_shared<UYBestAppSuggestion>(fields));
        HTDoublePressHomeButton();
        runTransitions();
        auto controller = suggestions();
        ASSERT_TRUE(controller);
        waitFor([&] { return controller->currentBottomBanner() && controller->bestAppSuggestion() &&
                             controller->bestAppSuggestion()->isCallCarryoverSuggestion(); });
        auto banner = controller->currentBottomBanner();
        PWTouchInjector().tapAtPoint(banner->convertPointToView({banner->bounds().midX(), 20}, nullptr));
        runUntilIdle();
        waitFor([] { return !HTMainSwitcherViewController::sharedInstance()->isVisible(); });
        runTransitions();

        auto shown = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(calls->currentActiveInCallAlert());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown == first, keepCurrent);
        EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(shown));
        EXPECT_EQ(shown->remoteViewController()->continuedActivities(),
                  std::vector<std::string>{"1B4E28BA-2FA1-11D2-883F-0016D3CCA427"});
        EXPECT_FALSE(HTWorkspaceCurrentApplication());
        UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(nullptr);
        shown->dismissAlert();
        runTransitions();
        calls->setCurrentActiveInCallAlert(nullptr);
    }
}
