#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTDisplayItem.h"
#include "foundation/FNAssert.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNIndexPath.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTMinimumViableSwitcherTableViewController.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewRowAction.h"
#include "toolkit/PWTouchInjector.h"
#include "useractivity/UYBestAppSuggestionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using HTTableRows = std::vector<std::vector<std::string>>;

// The unlocked phone set to the table switcher, with notes and maps used in that order.
class HTMinimumViableSwitcherTableTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()->setSwitcherStyle(2);
        launch(kNotes);
        launch(kMaps);
    }
    void toggleSwitcher()
    {
        HTDoublePressHomeButton();
        runTransitions();
    }
    static std::shared_ptr<HTMinimumViableSwitcherTableViewController> table()
    {
        return std::dynamic_pointer_cast<HTMinimumViableSwitcherTableViewController>(
            HTMainSwitcherViewController::sharedInstance()->_contentViewController());
    }
    static void offerCarryover(const std::string& bundleIdentifier)
    {
        UYBestAppSuggestion::Fields fields;
        fields.uniqueIdentifier = "handoff";
        fields.bundleIdentifier = bundleIdentifier;
        fields.activityType = "com.example.edit";
        fields.originatingDeviceName = "Office";
        UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(std::make_shared<UYBestAppSuggestion>(fields));
    }
};

// A suggestion gets a section of its own above the items; an item row can be swiped only where
// the item may be deleted, and its button reads "Kill"; killing quits the application.
TEST_F(HTMinimumViableSwitcherTableTest, SuggestionSectionAndKill)
{
    offerCarryover(kPuzzler);
    toggleSwitcher();
    ASSERT_TRUE(table());
    runUntilIdle();
    EXPECT_EQ(table()->view()->alpha(), 1);
    EXPECT_EQ(table()->rowTexts(),
              (HTTableRows{{"_HTUABestAppSuggestion - com.example.puzzler"},
                           {"Homescreen - com.varnel.hearth", "App - com.varnel.Maps", "App - com.varnel.notes"}}));
    // The application it would return to shows only through the table's hidden view.
    ASSERT_TRUE(table()->temporaryAppView());
    EXPECT_TRUE(table()->temporaryAppView()->isHidden());

    // A finger swipes a row aside, resting before the lift.
    auto rows = table()->tableView();
    PWTouchInjector finger;
    auto swipe = [&](std::size_t section, std::size_t row) {
        auto cell = rows->cellForRowAtIndexPath(FNIndexPath({section, row}));
        FN_ASSERT(cell, "the row shows");
        const FNPoint end = cell->convertPointToView({cell->bounds().maxX() - 20, cell->bounds().midY()}, nullptr);
        finger.perform({{0, PWTouchInjector::Action::Down, end},
                        {0.05, PWTouchInjector::Action::Move, {end.x - 70, end.y}},
                        {0.1, PWTouchInjector::Action::Move, {end.x - 140, end.y}},
                        {0.5, PWTouchInjector::Action::Up, {end.x - 140, end.y}}});
        advance(1);
        runUntilIdle();
        return cell;
    };
    EXPECT_FALSE(swipe(0, 0)->isShowingRowActions()) << "the suggestion";
    EXPECT_FALSE(swipe(1, 0)->isShowingRowActions()) << "the home screen";
    auto notes = swipe(1, 2);
    ASSERT_TRUE(notes->isShowingRowActions());
    ASSERT_EQ(notes->rowActions().size(), 1u);
    EXPECT_EQ(notes->rowActions()[0]->title(), std::optional<std::string>("Kill"));
    ASSERT_TRUE(process(kNotes));
    finger.tapAtPoint(notes->convertPointToView({notes->bounds().maxX() - notes->rowActionsWidth() / 2, notes->bounds().midY()}, nullptr));
    runTransitions();
    EXPECT_FALSE(process(kNotes));
    EXPECT_EQ(table()->rowTexts(),
              (HTTableRows{{"_HTUABestAppSuggestion - com.example.puzzler"}, {"Homescreen - com.varnel.hearth", "App - com.varnel.Maps"}}));

    // Removing or replacing what is not listed changes nothing, and completes.
    int completions = 0;
    auto unlisted = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.example.gone");
    table()->removeDisplayItemUpdateScrollPositionForReasonCompletion(unlisted, false, 0, [&](bool finished) { completions += finished; });
    table()->replaceDisplayItemWithDisplayItemCompletion(unlisted, unlisted, [&](bool finished, const auto&, const auto&) { completions += finished; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(table()->displayItems().size(), 2u);
    EXPECT_EQ(table()->nextDisplayItem(), nullptr);
    // An inserted item gets its row among the items; a transition stops only at its ends.
    table()->insertDisplayItemAtIndexUpdateScrollPositionCompletion(unlisted, 1, false, [&](bool finished) { completions += finished; });
    EXPECT_EQ(table()->rowTexts()[1], (std::vector<std::string>{"Homescreen - com.varnel.hearth", "App - com.example.gone", "App - com.varnel.Maps"}));
    EXPECT_EQ(completions, 3);
    EXPECT_THROW(table()->setTransitionParameters({0.5f, 0, 0, 0}), FNInternalInconsistencyException);
    toggleSwitcher();
}

// The suggestion's row continues the carried-over activity in its application, and the source
// hears it was taken up from the switcher.
TEST_F(HTMinimumViableSwitcherTableTest, SuggestionRowActivatesTheApplication)
{
    offerCarryover(kPuzzler);
    toggleSwitcher();
    ASSERT_TRUE(table());
    auto carryovers = UYUserActivitySimulation::sharedInstance();
    carryovers->clearCalls();
    table()->tableView()->selectRowAtIndexPathFromTouch(FNIndexPath({0, 0}));
    runTransitions();
    EXPECT_FALSE(HTMainSwitcherViewController::sharedInstance()->isVisible());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
    EXPECT_EQ(carryovers->callsNamed("launched"), (std::vector<FNRecordedCall>{{"launched", {"handoff", 536870913}}}));
    EXPECT_EQ(carryovers->fetchedPayloads(), std::vector<std::string>{"handoff"});
}

// Without a suggestion there is one section; a tap on an item row returns to it, and the switcher
// forgets the table.
TEST_F(HTMinimumViableSwitcherTableTest, ItemRowsSelect)
{
    toggleSwitcher();
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->rowTexts(), (HTTableRows{{"Homescreen - com.varnel.hearth", "App - com.varnel.Maps", "App - com.varnel.notes"}}));
    EXPECT_EQ(table()->nextDisplayItem()->displayIdentifier(), kNotes);
    // The application returned to is hosted, hidden, for the table, so it shows nowhere else.
    const auto holds = FNHoldRegistry::holds();
    EXPECT_TRUE(std::ranges::any_of(holds, [](const FNHold& hold) {
        return hold.kind == "scene hosting requested" && hold.reason.starts_with("MinimumViableSwitcherRequester:");
    })) << FNHoldRegistry::describe(holds);
    table()->tableView()->selectRowAtIndexPathFromTouch(FNIndexPath({0, 2}));
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_EQ(HTMainSwitcherViewController::sharedInstance()->_contentViewController(), nullptr);
}
