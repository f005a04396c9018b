#include "support/HTDemoDevice.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplicationInfo.h"
#include "device/HTOrientationLockManager.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppViewBackgroundView.h"
#include "layout/HTBreadcrumbState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/_PWRemoteKeyboards.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTWorkspaceEntity.h"

#include <gtest/gtest.h>

namespace {

// The demo tablet with two applications side by side; what the rest of the system is told
// follows each layout the main display ends up with.
class HTMainDisplayLayoutSideEffectsTest : public HTSplitScreenTestCase {
protected:
    std::shared_ptr<HTMainDisplaySceneLayoutViewController> layout() const
    {
        return std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    }
    void request(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->setApplicationContext(context);
        });
        settle();
    }
    void goHome()
    {
        auto context = HTWorkspaceApplicationTransitionContext::context();
        context->setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        request(context);
    }
    static bool sceneResignsForOverlay(const std::string& bundleIdentifier)
    {
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
        return scene && scene->settings()->deactivationReasonsContainReason(7);
    }
    static bool keyboardSuppressedFor(const char* reason)
    {
        return HTKeyboardSuppressionManager::sharedInstance()->isSuppressingKeyboardForReason(reason);
    }
    // Those made since the boot: the launch's lowest-level wish that the bar shows stands always.
    static std::vector<std::shared_ptr<HTAppStatusBarSettingsAssertion>> statusBarAssertions()
    {
        auto assertions = HTAppStatusBarSettingsAssertion::validAssertions();
        std::erase_if(assertions, [](const auto& assertion) { return assertion->reason() == "show on homescreen backstop"; });
        return assertions;
    }
    static bool homeStyleAt(const std::string& bundleIdentifier, int priority)
    {
        return HTWallpaperController::sharedInstance()->coordinator()->hasHomescreenStyleForBundleIDPriority(bundleIdentifier,
                                                                                                             priority);
    }
    static bool layoutWallpaperStyleSet()
    {
        return HTWallpaperController::sharedInstance()->homescreenStyleInfo()->priorityInfoForPriority(3).valid;
    }
};

} // namespace

// A floating side application: every other scene resigns active, the keyboard may only appear in
// the side application, rotation is held; going back to one application releases all three.
TEST_F(HTMainDisplayLayoutSideEffectsTest, SideOverlayHoldsScenesKeyboardAndRotation)
{
    show(kNotes, "");
    EXPECT_FALSE(layout()->overlayDeactivationAssertion()->isAcquired());
    show(kNotes, kMaps);
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    ASSERT_EQ(layout()->mainLayoutState()->sideAppPresentationStyle(), HTSideAppPresentationStyleOverlay);
    EXPECT_TRUE(layout()->overlayDeactivationAssertion()->isAcquired());
    EXPECT_TRUE(sceneResignsForOverlay(kNotes));
    EXPECT_FALSE(sceneResignsForOverlay(kMaps));
    EXPECT_TRUE(keyboardSuppressedFor(HTSuppressKeyboardForSideAppOverlay));
    EXPECT_FALSE(keyboardSuppressedFor(HTSuppressKeyboardForSideSwitcherGesture));
    EXPECT_EQ(layout()->preventIconRotationReason(), std::optional<std::string>(HTOrientationLockForDisplayedOverlay));
    EXPECT_TRUE(HTOrientationLockManager::sharedInstance()->lockOverrideEnabled());
    // An overlay layout is unstyled: both applications ask for their own styles.
    EXPECT_FALSE(layoutWallpaperStyleSet());
    EXPECT_TRUE(homeStyleAt(kNotes, 1));
    EXPECT_TRUE(homeStyleAt(kMaps, 1));
    EXPECT_EQ(layout()->_dimmingLevelForElementInLayout(layout()->layoutState()->elementWithRole(HTLayoutRolePrimary),
                                                        layout()->layoutState()),
              1);
    // Only the primary application shows its status bar; nothing rotates under a floating side.
    auto side = std::dynamic_pointer_cast<HTAppContainerViewController>(layout()->sideLayoutElementController());
    auto primary = std::dynamic_pointer_cast<HTAppContainerViewController>(layout()->primaryLayoutElementController());
    ASSERT_TRUE(side && side->appView() && primary && primary->appView());
    EXPECT_TRUE(side->appView()->forcesStatusBarHidden());
    EXPECT_FALSE(primary->appView()->forcesStatusBarHidden());
    // The side application's role is styled: its background stands in for the wallpaper.
    auto background = [](const std::shared_ptr<HTAppContainerViewController>& controller) {
        return std::dynamic_pointer_cast<HTAppViewBackgroundView>(controller->appView()->backgroundView());
    };
    ASSERT_TRUE(background(side) && background(primary));
    EXPECT_TRUE(background(side)->hasDiscreteWallpaperEffect());
    EXPECT_FALSE(background(primary)->hasDiscreteWallpaperEffect());
    EXPECT_FALSE(layout()->_shouldRotateToLayoutOrientation(3));

    show(kNotes, "");
    EXPECT_FALSE(layout()->overlayDeactivationAssertion()->isAcquired());
    EXPECT_FALSE(sceneResignsForOverlay(kNotes));
    EXPECT_FALSE(keyboardSuppressedFor(HTSuppressKeyboardForSideAppOverlay));
    EXPECT_FALSE(layout()->preventIconRotationReason());
    EXPECT_FALSE(HTOrientationLockManager::sharedInstance()->lockOverrideEnabled());
    // The application that left has its styles taken back; the one that stays keeps its own.
    EXPECT_FALSE(homeStyleAt(kMaps, 1));
    EXPECT_TRUE(homeStyleAt(kNotes, 1));
    EXPECT_FALSE(homeStyleAt(kNotes, 2));
}

// A layout transaction that brings a second application beside the first keeps the keyboard
// away for its transition and lets go at its end; the scenes of a pair linked against the newer
// kit host only their own layers, one alone hosts every kind, and so does one sent to the
// background.
TEST_F(HTMainDisplayLayoutSideEffectsTest, LayoutTransactionPreparesItsScenes)
{
    constexpr const char* kReason = "HTSuppressKeyboardForSceneLayoutTransition";
    show(kNotes, "");
    EXPECT_FALSE(keyboardSuppressedFor(kReason));
    auto notes = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_TRUE(notes);
    ASSERT_TRUE(app(kNotes)->_appInfo()->isCedarlineLinked() && app(kMaps)->_appInfo()->isCedarlineLinked());
    EXPECT_EQ(notes->contextHostManager()->defaultHostedLayerTypes(), -1);

    workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kMaps)), HTLayoutRoleSide);
        });
    });
    runUntilIdle();
    ASSERT_TRUE(workspace->currentTransaction());
    EXPECT_TRUE(keyboardSuppressedFor(kReason));
    EXPECT_EQ(notes->contextHostManager()->defaultHostedLayerTypes(), 2);
    settle();
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
    EXPECT_FALSE(keyboardSuppressedFor(kReason));

    auto maps = SHSceneManager::sharedInstance()->sceneWithIdentifier(kMaps);
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->contextHostManager()->defaultHostedLayerTypes(), 2);
    show(kNotes, "");
    EXPECT_EQ(notes->contextHostManager()->defaultHostedLayerTypes(), -1);
    EXPECT_TRUE(maps->settings()->isBackgrounded());
    EXPECT_EQ(maps->contextHostManager()->defaultHostedLayerTypes(), -1);
    EXPECT_FALSE(keyboardSuppressedFor(kReason));
}

// A pinned side application neither deactivates, nor holds the keyboard or rotation, and the
// layout's wallpaper style is set behind the pair.
TEST_F(HTMainDisplayLayoutSideEffectsTest, PinnedSideHoldsNothingAndStylesTheWallpaper)
{
    show(kNotes, kMaps);
    request(layout()->mainLayoutState()->transitionContextForSettingSideAppPinned(true));
    ASSERT_EQ(layout()->mainLayoutState()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    EXPECT_FALSE(layout()->overlayDeactivationAssertion()->isAcquired());
    EXPECT_FALSE(sceneResignsForOverlay(kNotes));
    EXPECT_FALSE(keyboardSuppressedFor(HTSuppressKeyboardForSideAppOverlay));
    EXPECT_FALSE(layout()->preventIconRotationReason());
    EXPECT_TRUE(layoutWallpaperStyleSet());
    EXPECT_EQ(HTWallpaperController::sharedInstance()->homescreenStyleInfo()->priorityInfoForPriority(3).styleTransitionState.startStyle,
              2);
    EXPECT_EQ(layout()->_dimmingLevelForElementInLayout(layout()->layoutState()->elementWithRole(HTLayoutRolePrimary),
                                                        layout()->layoutState()),
              0);
    // A pinned pair may rotate.
    EXPECT_TRUE(layout()->_shouldRotateToLayoutOrientation(3));
    request(layout()->mainLayoutState()->transitionContextForSuspendingSideApp());
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), "");
    EXPECT_FALSE(layoutWallpaperStyleSet());
}

// The shell's status bar is hidden exactly while a primary application is shown.
TEST_F(HTMainDisplayLayoutSideEffectsTest, StatusBarAssertionFollowsThePrimary)
{
    EXPECT_FALSE(layout()->hideHearthStatusBarAssertion());
    show(kNotes, "");
    auto first = layout()->hideHearthStatusBarAssertion();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->statusBarHidden());
    EXPECT_EQ(first->level(), 3);
    EXPECT_EQ(first->reason(), "HTMainDisplaySceneLayoutViewController: primary element");
    EXPECT_EQ(statusBarAssertions().size(), 1u);
    show(kMaps, "");
    EXPECT_EQ(layout()->hideHearthStatusBarAssertion(), first);
    goHome();
    EXPECT_FALSE(layout()->hideHearthStatusBarAssertion());
    EXPECT_FALSE(first->isValid());
    EXPECT_TRUE(statusBarAssertions().empty());
    show(kNotes, "");
    ASSERT_TRUE(layout()->hideHearthStatusBarAssertion());
    EXPECT_NE(layout()->hideHearthStatusBarAssertion(), first);
}

// The side switcher suppresses the keyboard everywhere while its transition runs, and at the end
// sends away a keyboard an application hosts.
TEST_F(HTMainDisplayLayoutSideEffectsTest, SideSwitcherSuppressesTheKeyboardDuringItsTransition)
{
    show(kNotes, kMaps);
    auto arbiter = SHSceneManager::sharedInstance()->createSceneWithIdentifier(_PWKeyboardArbiter_SceneIdentifier,
                                                                             std::make_shared<SHSceneSettings>());
    arbiter->clientSettings()->setPreferredSceneHostIdentifier(std::string(kNotes));
    const unsigned awayBefore = _PWRemoteKeyboards::sharedRemoteKeyboards()->forcedAwayCount();

    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
    context->setEntityForLayoutRole(HTMainWorkspaceSideSwitcherEntity::entity(), HTLayoutRoleSide);
    context->setLayoutDelegate(layout());
    layout()->_beginLayoutStateTransitionWithContext(context);
    EXPECT_TRUE(keyboardSuppressedFor(HTSuppressKeyboardForSideSwitcherGesture));
    layout()->_endLayoutStateTransitionForContext(context);
    EXPECT_FALSE(keyboardSuppressedFor(HTSuppressKeyboardForSideSwitcherGesture));
    EXPECT_EQ(_PWRemoteKeyboards::sharedRemoteKeyboards()->forcedAwayCount(), awayBefore + 1);
}

// Dimming by layout: with a floating side application the others dim, the breadcrumb the most.
TEST_F(HTMainDisplayLayoutSideEffectsTest, DimmingLevelsOfEachLayout)
{
    auto element = [](const char* identifier, HTLayoutRole role) {
        return HTWorkspaceApplication::entityForApplication(app(identifier))->layoutElementForRole(role);
    };
    for (auto style : {HTSideAppPresentationStyleOverlay, HTSideAppPresentationStylePinned}) {
        auto side = HTSideAppState::initialState();
        side->setSideAppIdentifier(std::string(kMaps));
        side->setPresentationStyle(style);
        auto state = HTMainDisplayLayoutState::withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
            {element(kPuzzler, HTLayoutRoleBreadcrumb), element(kNotes, HTLayoutRolePrimary), element(kMaps, HTLayoutRoleSide)},
            std::make_shared<HTBreadcrumbState>(std::vector<std::string>{}), side, HTSideAppState::initialState(), 1);
        const bool overlay = style == HTSideAppPresentationStyleOverlay;
        EXPECT_EQ(layout()->_dimmingLevelForElementInLayout(state->elementWithRole(HTLayoutRolePrimary), state), overlay ? 1 : 0);
        EXPECT_EQ(layout()->_dimmingLevelForElementInLayout(state->elementWithRole(HTLayoutRoleBreadcrumb), state), overlay ? 2 : 1);
        EXPECT_EQ(layout()->_dimmingLevelForElementInLayout(state->elementWithRole(HTLayoutRoleSide), state), 0);
    }
}

namespace {

// The demo phone has no split screen.
class HTMainDisplayLayoutWithoutSplitScreenTest : public HTUnlockedShellTestCase {};

} // namespace

// Without split screen there are no gestures and no overlay assertion, and every layout still
// tells the status bar and the wallpaper what it shows.
TEST_F(HTMainDisplayLayoutWithoutSplitScreenTest, SideEffectsRunWithoutTheSplitScreenParts)
{
    auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
        HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->layoutGestureManager());
    EXPECT_FALSE(layout->overlayDeactivationAssertion());
    EXPECT_FALSE(layout->handleMenuButtonPress());
    launch(kNotes);
    ASSERT_TRUE(layout->hideHearthStatusBarAssertion());
    EXPECT_TRUE(HTWallpaperController::sharedInstance()->coordinator()->hasHomescreenStyleForBundleIDPriority(kNotes, 1));
    EXPECT_FALSE(layout->preventIconRotationReason());
}
