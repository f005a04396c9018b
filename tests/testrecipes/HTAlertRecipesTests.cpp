#include "testrecipes/HTTestRecipeTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTInsecureDrawingAlertItem.h"
#include "alerts/HTMainAlertManager.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "device/HTLowPowerAlertItem.h"
#include "lockscreen/HTPasscodeEntryAlertViewController.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "login/HTLogoutDebugBlockingViewController.h"
#include "login/HTLogoutProgressAlertView.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "login/HTUserSessionController.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "telephony/HTSIMLockEntryAlert.h"
#include "telephony/HTSMSClass0Alert.h"
#include "testrecipes/HTLogoutProgressTestRecipe.h"
#include "testrecipes/HTTestAurigaAlert.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableViewCell.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"

#include <gtest/gtest.h>

namespace {

class HTAlertRecipesTest : public HTTestRecipeTestCase {
protected:
    void up()
    {
        volumeUp();
        runTransitions();
    }
    void down()
    {
        volumeDown();
        runTransitions();
    }
    std::vector<std::shared_ptr<HTAlert>> alerts() const { return workspace->alertManager()->allAlerts(); }
    static std::shared_ptr<HTAlertItem> visibleItem() { return HTAlertItemsController::sharedInstance()->visibleAlertItem(); }
};

} // namespace

// One passcode alert until volume down dismisses it; the next volume up shows a new one.
TEST_F(HTAlertRecipesTest, PasscodeAlertIsShownOnce)
{
    choose("HTPasscodeAlertRecipe");
    up();
    auto first = std::dynamic_pointer_cast<HTPasscodeEntryAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(first);
    up();
    EXPECT_EQ(alerts().size(), 1u);
    down();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    up();
    auto second = std::dynamic_pointer_cast<HTPasscodeEntryAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
}

// Two volume ups activate two SIM lock alerts; one volume down dismisses only the second, a
// second one nothing.
TEST_F(HTAlertRecipesTest, SIMLockAlertsStackAndOnlyTheLastGoes)
{
    choose("HTSIMLockPasscodeRecipe");
    up();
    auto first = HTWorkspaceActiveAlert();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTSIMLockEntryAlert>(first));
    up();
    auto second = HTWorkspaceActiveAlert();
    ASSERT_TRUE(std::dynamic_pointer_cast<HTSIMLockEntryAlert>(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(alerts().size(), 2u);
    down();
    EXPECT_EQ(HTWorkspaceActiveAlert(), first);
    down();
    EXPECT_EQ(HTWorkspaceActiveAlert(), first);
    EXPECT_EQ(alerts().size(), 1u);
}

// Each volume up shows a class-0 text counted from 1 by this recipe; volume down takes the active
// one down and leaves other alerts alone; a new recipe counts afresh.
TEST_F(HTAlertRecipesTest, Class0TextsCountThePresses)
{
    choose("HTSMSClass0AlertTestRecipe");
    for (int count = 1; count <= 3; ++count) {
        up();
        auto alert = std::dynamic_pointer_cast<HTSMSClass0Alert>(HTWorkspaceActiveAlert());
        ASSERT_TRUE(alert) << count;
        EXPECT_EQ(alert->text(), "This is a test of the Class 0 SMS alert - count=" + std::to_string(count));
    }
    down();
    auto next = std::dynamic_pointer_cast<HTSMSClass0Alert>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text(), "This is a test of the Class 0 SMS alert - count=2");

    choose("HTPasscodeAlertRecipe");
    up();
    choose("HTSMSClass0AlertTestRecipe");
    down();
    EXPECT_TRUE(std::dynamic_pointer_cast<HTPasscodeEntryAlertViewController>(HTWorkspaceActiveAlert()));
    up();
    auto fresh = std::dynamic_pointer_cast<HTSMSClass0Alert>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->text(), "This is a test of the Class 0 SMS alert - count=1");
}

// The insecure-drawing item is made once and activated again by every volume up; the low-power
// item (level 5) only once; volume down takes either away.
TEST_F(HTAlertRecipesTest, AlertItemRecipes)
{
    choose("HTInsecureDrawingAlertItemTestRecipe");
    up();
    auto insecure = std::dynamic_pointer_cast<HTInsecureDrawingAlertItem>(visibleItem());
    ASSERT_TRUE(insecure);
    EXPECT_EQ(insecure->processName(), "Test Process");
    up();
    EXPECT_EQ(visibleItem(), insecure);
    down();
    EXPECT_EQ(visibleItem(), nullptr);

    choose("HTMiniAlertItemTestRecipe");
    up();
    auto lowPower = std::dynamic_pointer_cast<HTLowPowerAlertItem>(visibleItem());
    ASSERT_TRUE(lowPower);
    EXPECT_EQ(lowPower->talkLevel(), 5u);
    up();
    EXPECT_EQ(visibleItem(), lowPower);
    down();
    EXPECT_EQ(visibleItem(), nullptr);
    down();
    EXPECT_EQ(visibleItem(), nullptr);
}

// Without a car volume up does nothing.
TEST_F(HTAlertRecipesTest, NoCarNoCarAlert)
{
    choose("HTAurigaAlertRecipe");
    up();
    EXPECT_FALSE(log_.contains("ActivateAurigaAlert"));
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
}

namespace {

class HTAurigaAlertRecipeTest : public HTAlertRecipesTest {
protected:
    void prepareDevice() override { HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory()); }
};

} // namespace

// With a car plugged in, volume up runs the workspace event for the test alert, which the car
// screen's alert manager shows in red; volume down dismisses it; the main screen shows nothing.
TEST_F(HTAurigaAlertRecipeTest, RedAlertOnTheCarScreen)
{
    HTPlugInCarDisplay();
    runTransitions();
    auto controller = HTAurigaScreenManager::sharedInstance()->currentScreenController();
    ASSERT_TRUE(controller);
    choose("HTAurigaAlertRecipe");
    up();
    auto manager = HTWorkspaceAurigaAlertManager(controller);
    ASSERT_TRUE(manager);
    auto alert = std::dynamic_pointer_cast<HTTestAurigaAlert>(manager->activeAlert());
    ASSERT_TRUE(alert);
    EXPECT_TRUE(log_.contains("ActivateAurigaAlert = HTTestAurigaAlert"));
    auto view = std::dynamic_pointer_cast<HTTestAurigaAlertView>(alert->display());
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->backgroundColor());
    EXPECT_TRUE(view->backgroundColor()->isEqual(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get()));
    EXPECT_EQ(view->frame().size, (FNSize{756, 480})) << "beside the car status bar";
    ASSERT_TRUE(manager->alertWindow());
    auto image = HTRenderViewToTestImage(manager->alertWindow(), "car-test-alert", 1);
    ASSERT_TRUE(image);
    const GXColor middle = image->pixelAt(400, 240);
    EXPECT_GT(middle.red, 0.9);
    EXPECT_LT(middle.green + middle.blue, 0.1);
    EXPECT_FALSE(std::dynamic_pointer_cast<HTTestAurigaAlert>(HTWorkspaceActiveAlert()));
    up();
    EXPECT_EQ(manager->allAlerts().size(), 1u);
    down();
    EXPECT_EQ(manager->activeAlert(), nullptr);
}

namespace {

class HTLogoutProgressRecipeTest : public HTAlertRecipesTest {
protected:
    void prepareDevice() override { installApplication("Trekker", "com.varnel.trekker"); }
    std::size_t listedApplications(const HTLogoutProgressAlertViewController& alert) const
    {
        return alert.progressView() ? alert.progressView()->pendingApplications().size() : 0;
    }
    static UZBlockingTasksByBundleID blockingTasks(const HTLogoutProgressAlertViewController& alert)
    {
        return alert.dataSource()->debugBlockingTasksForLogoutProgressAlertViewController(alert);
    }
};

} // namespace

// The alert lists three applications and two blocking entries, then one fewer of each per
// volume up down to none; volume down removes it and ends the logging-out mark.
TEST_F(HTLogoutProgressRecipeTest, EachPressTakesOneOfEach)
{
    choose("HTLogoutProgressTestRecipe");
    up();
    auto alert = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(alert);
    EXPECT_TRUE(hearth()->userSessionController()->isLoggingOut());
    EXPECT_EQ(listedApplications(*alert), 3u);
    EXPECT_EQ(alert->progressView()->pendingApplications().front()->bundleIdentifier(), "com.varnel.trekker");
    EXPECT_EQ(blockingTasks(*alert).size(), 2u);
    EXPECT_EQ(blockingTasks(*alert).begin()->second.front()->name(), "name1");

    const std::pair<std::size_t, std::size_t> expected[] = {{2, 1}, {1, 0}, {0, 0}};
    for (const auto& [applications, entries] : expected) {
        up();
        EXPECT_EQ(listedApplications(*alert), applications);
        EXPECT_EQ(blockingTasks(*alert).size(), entries);
    }
    auto recipe = activeRecipe<HTLogoutProgressTestRecipe>();
    ASSERT_TRUE(recipe);
    EXPECT_FALSE(recipe->remainingApplications());
    EXPECT_FALSE(recipe->remainingBlockingTasks());
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);

    down();
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_FALSE(hearth()->userSessionController()->isLoggingOut());
}

// On an internal install the alert's left half lists the blocking tasks, a section per
// application and a row per task with its name and reason; each press that takes a task away
// reloads it. The multi-user defaults can turn the table off.
TEST_F(HTLogoutProgressRecipeTest, TheBlockingTasksTableFollowsTheTasks)
{
    choose("HTLogoutProgressTestRecipe");
    up();
    auto alert = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(alert);
    auto debug = alert->debugTasksViewController();
    ASSERT_TRUE(debug);
    auto table = debug->tableView();
    ASSERT_TRUE(table->window()) << "shown over the progress view";
    EXPECT_EQ(table->frame().size.width, alert->progressView()->bounds().size.width / 2);
    EXPECT_EQ(table->frame().size.height, alert->progressView()->bounds().size.height);
    ASSERT_EQ(table->numberOfSections(), 2u);
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0));
    ASSERT_TRUE(cell);
    std::vector<std::string> texts;
    for (const auto& view : cell->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<PWLabel>(view))
            texts.push_back(label->text().value_or(""));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("name1 ", 0), 0u) << texts[0];
    HTRenderScreenToTestImage("logout-blocking-tasks", 1);
    up();
    EXPECT_EQ(table->numberOfSections(), 1u) << "a press took one entry away";
    down();

    HTDefaults::localDefaults()->multiUserDefaults()->setDisablesInternalDebugBlockingTasksUI(true);
    up();
    alert = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert());
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->debugTasksViewController());
}
