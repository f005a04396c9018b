#include "support/HTDemoDevice.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "groundwork/GWMutableSettings.h"
#include "groundwork/GWSettingFlag.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTActivateSwitcherToAppsWorkspaceTransaction.h"
#include "workspace/HTAppToAppWorkspaceTransaction.h"
#include "workspace/HTRotateScenesWorkspaceTransaction.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceEntity.h"

#include <gtest/gtest.h>

namespace {

// The demo phone at its home screen; each transition is run to its end and its chosen animation
// read back from its own narration.
class HTAppToAppTransactionTest : public HTUnlockedShellTestCase {
protected:
    using Builder = std::function<void(HTMainWorkspaceTransitionRequest&, HTWorkspaceApplicationTransitionContext&)>;

    std::shared_ptr<HTAppToAppWorkspaceTransaction> transition(const Builder& builder)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            auto main = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) { builder(*main, context); });
        });
        auto transaction = std::dynamic_pointer_cast<HTAppToAppWorkspaceTransaction>(workspace->currentTransaction());
        runTransitions();
        return transaction;
    }
    std::shared_ptr<HTAppToAppWorkspaceTransaction> open(const std::string& bundleIdentifier,
                                                         std::function<void(HTWorkspaceEntity&)> adjust = nullptr, int source = 0)
    {
        return transition([&](HTMainWorkspaceTransitionRequest& request, HTWorkspaceApplicationTransitionContext& context) {
            request.setSource(source);
            auto entity = HTWorkspaceApplication::entityForApplication(app(bundleIdentifier));
            if (adjust)
                adjust(*entity);
            context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
        });
    }
    std::shared_ptr<HTAppToAppWorkspaceTransaction> home(std::function<void(HTWorkspaceEntity&)> adjustLeaving = nullptr,
                                                         int source = 0)
    {
        return transition([&](HTMainWorkspaceTransitionRequest& request, HTWorkspaceApplicationTransitionContext& context) {
            request.setSource(source);
            // The application in front leaves; how it leaves is said on its previous entity.
            if (adjustLeaving)
                if (auto current = HTWorkspaceCurrentApplication()) {
                    auto leaving = HTWorkspaceApplication::entityForApplication(current);
                    adjustLeaving(*leaving);
                    context.setPreviousEntityForLayoutRole(leaving, HTLayoutRolePrimary);
                }
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        });
    }
    // The animation the transaction chose, as it narrated it: its description, or "(none)".
    static std::string chosen(const std::shared_ptr<HTAppToAppWorkspaceTransaction>& transaction)
    {
        if (!transaction)
            return "no transaction";
        const std::string prefix = "Subclass specified animation: ";
        for (const auto& line : transaction->auditHistory()) {
            if (line == "Skipping animation.")
                return "(skipped)";
            if (line.starts_with(prefix)) {
                std::string what = line.substr(prefix.size());
                if (what.ends_with("."))
                    what.pop_back();
                return what;
            }
        }
        return "(not asked)";
    }
    static bool chose(const std::shared_ptr<HTAppToAppWorkspaceTransaction>& transaction, const std::string& what)
    {
        return chosen(transaction).find(what) != std::string::npos;
    }
    static void flag(HTWorkspaceEntity& entity, int activationSetting) { entity.setFlagForActivationSetting(GWSettingFlagYes, activationSetting); }
};

} // namespace

// Launch from the home screen, then a swap to a second application: both end running, the second
// in front; the applications were told their activation and deactivation animate, and that it ended.
TEST_F(HTAppToAppTransactionTest, SwapsTwoRunningApplicationsEndToEnd)
{
    auto launch = open(kNotes);
    EXPECT_TRUE(chose(launch, "HTUIAnimationZoomUpAppFromHome")) << chosen(launch);
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));

    auto swap = open(kPuzzler);
    ASSERT_TRUE(swap);
    EXPECT_TRUE(chose(swap, "HTUIAnimationDosidoTransitionController")) << chosen(swap);
    EXPECT_TRUE(chose(swap, "direction 2")) << chosen(swap);
    EXPECT_TRUE(swap->isComplete());
    EXPECT_FALSE(swap->isFailed());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    EXPECT_TRUE(app(kPuzzler)->isRunning());
    EXPECT_TRUE(app(kNotes)->isRunning());

    // The bookkeeping pairs: told that it animates, and that it ended.
    EXPECT_TRUE(swap->animatedActivation());
    EXPECT_FALSE(swap->animatedDeactivation());
    EXPECT_FALSE(app(kPuzzler)->isAnimatingActivation());
    EXPECT_FALSE(app(kNotes)->isAnimatingDeactivation());
    const auto& history = swap->auditHistory();
    auto begins = std::ranges::find_if(history, [](const std::string& line) { return line.starts_with("Animation will begin"); });
    auto finishes = std::ranges::find_if(history, [](const std::string& line) { return line.starts_with("Animation did finish"); });
    EXPECT_TRUE(begins != history.end() && finishes != history.end() && begins < finishes);
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());

    // Both run now: swapping back to the first brings it to the front in its own process.
    const auto notesProcess = process(kNotes);
    const auto puzzlerProcess = process(kPuzzler);
    ASSERT_TRUE(notesProcess && puzzlerProcess);
    auto swapBack = open(kNotes);
    EXPECT_TRUE(chose(swapBack, "direction 2")) << chosen(swapBack);
    EXPECT_TRUE(swapBack->isComplete());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_EQ(process(kNotes), notesProcess);
    EXPECT_EQ(process(kPuzzler), puzzlerProcess);
    EXPECT_TRUE(app(kNotes)->isRunning());
    EXPECT_TRUE(app(kPuzzler)->isRunning());
    auto notesScene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    auto puzzlerScene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kPuzzler);
    ASSERT_TRUE(notesScene);
    EXPECT_FALSE(notesScene->settings()->isBackgrounded());
    if (puzzlerScene) {
        EXPECT_TRUE(puzzlerScene->settings()->isBackgrounded());
    }
    EXPECT_TRUE(swapBack->animatedActivation());
    EXPECT_FALSE(app(kNotes)->isAnimatingActivation());
    EXPECT_FALSE(app(kPuzzler)->isAnimatingDeactivation());

    // And back home, zooming down to the icon.
    auto back = home();
    EXPECT_TRUE(chose(back, "HTUIAnimationZoomDownAppToHome")) << chosen(back);
    EXPECT_FALSE(HTWorkspaceCurrentApplication());
}

// Every row of the choice for applications coming to the front.
TEST_F(HTAppToAppTransactionTest, ChoiceForApplicationsComingToTheFront)
{
    struct Row {
        const char* what;
        int setting;
        int secondSetting;
        const char* expected;
    };
    const Row rows[] = {
        {"a swap", 0, 0, "direction 2"},
        {"a reversed swap", HTActivationSettingReverseAnimation, 0, "direction 1"},
        {"a swap back from the breadcrumb", HTActivationSettingFromBreadcrumb, 0, "direction 1"},
        {"a reversed swap from the breadcrumb", HTActivationSettingFromBreadcrumb, HTActivationSettingReverseAnimation, "direction 2"},
        {"no animation asked", HTActivationSettingNoAnimate, 0, ""},
        {"after a system gesture", HTActivationSettingFromSystemGesture, 0, ""},
        {"leaving application shown live", HTActivationSettingAnimatePreviousWithoutPNG, 0, "direction 2 live"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        open(kNotes);
        auto swap = open(kPuzzler, [&](HTWorkspaceEntity& entity) {
            if (row.setting)
                flag(entity, row.setting);
            if (row.secondSetting)
                flag(entity, row.secondSetting);
        });
        if (*row.expected)
            EXPECT_TRUE(chose(swap, row.expected)) << chosen(swap);
        else
            EXPECT_TRUE(chosen(swap) == "(none)" || chosen(swap) == "(skipped)") << chosen(swap);
        EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
        home();
    }
    // Nothing leaves: from the home screen the launch zooms up, unless it came from search.
    auto launch = open(kMaps);
    EXPECT_TRUE(chose(launch, "HTUIAnimationZoomUpAppFromHome")) << chosen(launch);
    home();
    auto searched = open(kMaps, [](HTWorkspaceEntity& entity) { flag(entity, HTActivationSettingFromSearchView); });
    EXPECT_TRUE(chose(searched, "HTUIAnimationDosidoTransitionController")) << chosen(searched);
    home();
    // A context that disables animation is never asked.
    auto quiet = transition([&](HTMainWorkspaceTransitionRequest&, HTWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
        context.setAnimationDisabled(true);
    });
    EXPECT_EQ(chosen(quiet), "(skipped)");
    // The same application again: nothing changes, nothing animates.
    auto again = open(kNotes);
    EXPECT_EQ(chosen(again), "(none)");
}

// Every row of the choice for going back to the home screen.
TEST_F(HTAppToAppTransactionTest, ChoiceForGoingHome)
{
    open(kNotes);
    auto zoom = home();
    EXPECT_TRUE(chose(zoom, "HTUIAnimationZoomDownAppToHome")) << chosen(zoom);

    open(kNotes);
    auto breadcrumb = home(nullptr, HTMainWorkspaceTransitionSourceBreadcrumb);
    EXPECT_TRUE(chose(breadcrumb, "direction 1")) << chosen(breadcrumb);

    open(kNotes);
    auto gesture = home([](HTWorkspaceEntity& leaving) {
        leaving.setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAppViaSystemGesture);
    });
    EXPECT_EQ(chosen(gesture), "(none)");

    open(kNotes);
    auto quit = home([](HTWorkspaceEntity& leaving) {
        leaving.setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAppForceQuitFromSwitcher);
    });
    EXPECT_EQ(chosen(quit), "(none)");
    EXPECT_TRUE(quit->appQuitFromSwitcher());

    // A leaving application's own delay before it animates away is ignored when it is too long.
    open(kNotes);
    auto slow = home([](HTWorkspaceEntity& leaving) {
        auto delay = std::make_shared<GWMutableSettings>();
        delay->setObjectForSetting(FNValue(5.0), HTDeactivationSettingAppAnimationDelay);
        leaving.applyDeactivationSettings(delay);
    });
    EXPECT_TRUE(chose(slow, "HTUIAnimationZoomDownAppToHome")) << chosen(slow);
    EXPECT_TRUE(log_.contains("Ignoring too long suspension animation delay 5.000000 for"));

    open(kNotes);
    auto stepped = home(nullptr, HTMainWorkspaceTransitionSourceSystemGesture);
    // A system gesture drives its own transition: the chosen zoom is skipped by the gesture's owner.
    EXPECT_EQ(chosen(stepped), "(skipped)");
    EXPECT_FALSE(HTWorkspaceCurrentApplication());
}

// From and to the main switcher: the switcher's own dismissal carries the change.
TEST_F(HTAppToAppTransactionTest, ChoiceAroundTheMainSwitcher)
{
    auto toSwitcher = transition([](HTMainWorkspaceTransitionRequest&, HTWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(HTMainWorkspacePrimarySwitcherEntity::entity(), HTLayoutRolePrimary);
    });
    ASSERT_TRUE(toSwitcher);
    auto shown = HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->layoutState();
    auto primary = shown ? shown->elementWithRole(HTLayoutRolePrimary) : nullptr;
    if (!primary || primary->identifier() != kHTPrimarySwitcherIdentifier)
        GTEST_SKIP() << "the main switcher is not shown on this device";
    auto fromSwitcher = open(kNotes);
    EXPECT_TRUE(chose(fromSwitcher, "HTUIDismissSwitcherAnimationController")) << chosen(fromSwitcher);
}

// The rotation variant keeps the scenes active and turns the shell with them in the same commit;
// the switcher variant never animates by itself and does not wait for scene updates.
TEST_F(HTAppToAppTransactionTest, RotationAndSwitcherVariants)
{
    open(kNotes);
    std::shared_ptr<HTRotateScenesWorkspaceTransaction> rotation;
    workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        auto main = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
        main->setTransactionProvider([&](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& made) {
            rotation = std::make_shared<HTRotateScenesWorkspaceTransaction>(made);
            return rotation;
        });
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
            context.setInterfaceOrientation(3);
        });
    });
    runUntilIdle();
    ASSERT_TRUE(rotation);
    EXPECT_TRUE(rotation->isComplete());
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(kNotes);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->settings()->deactivationReasonsContainReason(5));

    std::shared_ptr<HTActivateSwitcherToAppsWorkspaceTransaction> fromSwitcher;
    workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        auto main = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
        main->setTransactionProvider([&](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& made) {
            fromSwitcher = std::make_shared<HTActivateSwitcherToAppsWorkspaceTransaction>(made);
            return fromSwitcher;
        });
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kPuzzler)), HTLayoutRolePrimary);
        });
    });
    ASSERT_TRUE(fromSwitcher);
    EXPECT_EQ(fromSwitcher->layoutTransaction()->options(), HTSceneLayoutWorkspaceTransactionOptionDontWaitForSceneUpdates);
    runUntilIdle();
    EXPECT_TRUE(fromSwitcher->isComplete());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    EXPECT_TRUE(std::ranges::none_of(fromSwitcher->auditHistory(), [](const std::string& line) {
        return line.starts_with("Animation will begin");
    }));
}

namespace {

std::shared_ptr<HTFolder> appToAppGamesFolder()
{
    for (const auto& icon : HTIconController::sharedInstance()->model()->rootFolder()->folderIcons())
        if (auto folderIcon = std::dynamic_pointer_cast<HTFolderIcon>(icon))
            if (folderIcon->folder() && folderIcon->folder()->displayName() == "Games")
                return folderIcon->folder();
    return nullptr;
}

} // namespace

// An open folder: a launch from one of its icons zooms up, a launch of anything else swaps; going
// home from an application whose icon the open folder does not show closes it first.
TEST_F(HTAppToAppTransactionTest, ChoiceWithAFolderOpen)
{
    auto icons = HTIconController::sharedInstance();
    auto games = appToAppGamesFolder();
    ASSERT_TRUE(games);
    // A folder opens from the page showing its icon.
    auto openGames = [&] {
        icons->scrollToIconListContainingIconAnimate(games->icon(), false);
        icons->openFolderAnimated(games, false);
        ASSERT_EQ(icons->openFolder(), games);
    };
    openGames();
    auto fromFolder = open(kPuzzler);
    EXPECT_TRUE(chose(fromFolder, "HTUIAnimationZoomUpAppFromHome")) << chosen(fromFolder);
    home();

    openGames();
    auto elsewhere = open(kNotes);
    EXPECT_TRUE(chose(elsewhere, "HTUIAnimationDosidoTransitionController")) << chosen(elsewhere);

    openGames();
    auto back = home();
    EXPECT_FALSE(icons->openFolder());
    EXPECT_TRUE(chose(back, "HTUIAnimationZoomDownAppToHome")) << chosen(back);
}

// The first transition after the device starts shows the home screen with the boot animation.
TEST_F(HTAppToAppTransactionTest, BootToTheHomeScreen)
{
    open(kNotes);
    auto boot = transition([](HTMainWorkspaceTransitionRequest&, HTWorkspaceApplicationTransitionContext& context) {
        auto homeScreen = HTWorkspaceHomeScreenEntity::entity();
        homeScreen->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBoot);
        context.setEntityForLayoutRole(homeScreen, HTLayoutRolePrimary);
    });
    EXPECT_TRUE(chose(boot, "HTUIBootToHomescreenAnimationController")) << chosen(boot);
}
