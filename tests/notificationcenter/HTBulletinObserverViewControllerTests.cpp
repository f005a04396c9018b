/*
 * Drives a bulletin column against the shared bulletin server and compares the table it builds
 * with an expected list of sections and rows. A test publishes, withdraws or reconfigures on the
 * server, lets pending work run with runUntilIdle, and then reads the column back as plain
 * strings. The tests share a date origin, which SetUp must fill in before a bulletin is made,
 * because dates decide where rows and sections land. The last test boots with a passcode instead,
 * and follows an action through the centre's dismissal to the lock screen's keypad.
 */
#include "foundation/FNDate.h"
#include "lockscreen/HTDeviceLockController.h"
#include "support/HTTestPasscodeOverlay.h"
#include "support/HTTestLockState.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "support/HTShellTestCase.h"
#include "compositing/LYLayer.h"
#include "groundwork/GWSerialQueue.h"
#include "groundwork/GWSerializedRequestQueue.h"
#include "toolkit/_PWContentUnavailableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds are bits in a mask. A column made with the default observes this bit alone, so a bulletin
// published to 0x2 does not reach it.
constexpr std::uint32_t kListFeed = 0x1;

// Dates count in seconds from an hour before the test's boot, so the server holds them as recent.
double gDateOrigin = 0;

// Each call makes a new object, so two calls with one identifier give two distinct bulletins that
// the server and column must match by ID. The date is an offset in seconds from gDateOrigin, where
// a larger number means newer.
std::shared_ptr<POBulletin> columnBulletin(const std::string& identifier, const std::string& section, double date)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID(section);
    bulletin->setTitle("Title " + identifier);
    bulletin->setMessage("Message of " + identifier);
    // With the origin an hour before boot, an offset of 100 is 3500 seconds before it and 500 is
    // 3100 seconds before it.
    bulletin->setDate(gDateOrigin + date);
    return bulletin;
}

// Takes the action it is handed, answering yes.
class RecordingActionHandler : public HTBulletinActionHandler {
public:
    // Runs the completion before returning, so whatever the caller hangs on it has been started by
    // the time the answer arrives. The entry is recorded first and reads "action bulletin", as in
    // "open m1".
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>& completion) override
    {
        handled.push_back(action->identifier() + " " + bulletin->bulletinID());
        if (completion)
            completion();
        return true;
    }
    std::vector<std::string> handled;
};

class HTBulletinObserverViewControllerTest : public HTShellTestCase {
protected:
    // The origin is read from the clock once the shell is up. Going back 3600 seconds leaves room
    // for the largest offset used here, 500, to stay in the past.
    void SetUp() override
    {
        boot();
        gDateOrigin = FNDate::now().timeIntervalSinceReferenceDate - 3600;
    }

    // The view is given a size and laid out before the pending work runs, so the column comes back
    // connected and already listing what the server held. Bulletins may therefore be published
    // before or after this call.
    std::shared_ptr<HTBulletinObserverViewController> makeColumn(std::uint32_t feed = kListFeed)
    {
        auto column = HTNCColumnViewController::make<HTBulletinObserverViewController>(feed);
        column->view()->setFrame(FNRect::make(0, 0, 375, 600));
        column->view()->layoutIfNeeded();
        runUntilIdle();
        return column;
    }
    // ASSERT_TRUE leaves this helper, not the test that called it: a refused publish marks the
    // test failed, but its later lines still run. Nothing is pumped here, so a caller must run
    // until idle before it reads the table of an existing column.
    static void publish(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feeds = kListFeed)
    {
        ASSERT_TRUE(POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(bulletin, feeds, false));
    }
    // The table as "section: rows" lines, in order.
    static std::vector<std::string> table(const HTBulletinObserverViewController& column)
    {
        std::vector<std::string> lines;
        auto tableController = column.ncTableViewController();
        for (const auto& section : tableController->orderedSections()) {
            std::string line = section->identifier() + ":";
            // A section for which the table has no row list counts as empty and yields just
            // "identifier:", so a section left behind without rows still shows up in a comparison.
            for (const auto& row : tableController->rowsInSectionWithIdentifier(section->identifier()).value_or(std::vector<std::shared_ptr<HTRowInfo>>{}))
                line += " " + row->identifier();
            lines.push_back(line);
        }
        return lines;
    }
};

} // namespace

// Connecting gives the feed and lists what the server holds, sections by their latest bulletin and rows newest first.
TEST_F(HTBulletinObserverViewControllerTest, ConnectionListsTheServersBulletins)
{
    // Mailer's latest bulletin on the observed feed is m2 at 200, so Messages with s1 at 300 comes
    // first. The bulletin "other" at 400 would put Mailer on top if its feed were not filtered
    // out.
    publish(columnBulletin("m1", "com.varnel.Mailer", 100));
    publish(columnBulletin("s1", "com.varnel.Messages", 300));
    publish(columnBulletin("m2", "com.varnel.Mailer", 200));
    publish(columnBulletin("other", "com.varnel.Mailer", 400), 0x2);
    auto column = makeColumn();
    EXPECT_EQ(column->observer()->observerFeed(), kListFeed);
    EXPECT_TRUE(column->isBulletinHandlingEnabled());
    EXPECT_EQ(table(*column), (std::vector<std::string>{"com.varnel.Messages: s1", "com.varnel.Mailer: m2 m1"}));
    // Later bulletins join their shown section in place; sections are placed when they appear.
    publish(columnBulletin("m3", "com.varnel.Mailer", 500));
    // Older than all the rest at 50, so its section goes last. Mailer stays second even though m3
    // at 500 is now the newest bulletin in the table.
    publish(columnBulletin("n1", "com.varnel.notes", 50));
    runUntilIdle();
    EXPECT_EQ(table(*column), (std::vector<std::string>{"com.varnel.Messages: s1", "com.varnel.Mailer: m3 m2 m1", "com.varnel.notes: n1"}));
}

// A section the column first hears of with its first bulletin still shows it, once it is loaded.
TEST_F(HTBulletinObserverViewControllerTest, FirstBulletinOfANewSectionShows)
{
    // Nothing has been published yet, so the column starts without knowing the section. The
    // bulletin that follows has to bring its section in with it.
    auto column = makeColumn();
    EXPECT_EQ(table(*column), std::vector<std::string>{});
    publish(columnBulletin("n1", "com.varnel.notes", 10));
    runUntilIdle();
    EXPECT_EQ(table(*column), std::vector<std::string>{"com.varnel.notes: n1"});
    EXPECT_NE(column->sectionWithIdentifier("com.varnel.notes"), nullptr);
}

// The same bulletin on the same recorded feed replaces its row; on another feed its bits are recorded too, the row held once.
TEST_F(HTBulletinObserverViewControllerTest, SameBulletinReplacesItsRow)
{
    // Observes two bits, 0x1 and 0x8, so that one bulletin can arrive on either of them and the
    // recorded mask can grow from 0x1 to 0x9.
    auto column = makeColumn(kListFeed | 0x8);
    publish(columnBulletin("m1", "com.varnel.Mailer", 100));
    runUntilIdle();
    // A separate object with the same ID, section and date. The title is the one difference, so it
    // tells whether the row now stands for the new object or still for the old one.
    auto changed = columnBulletin("m1", "com.varnel.Mailer", 100);
    changed->setTitle("Changed");
    publish(changed);
    runUntilIdle();
    EXPECT_EQ(table(*column), std::vector<std::string>{"com.varnel.Mailer: m1"});
    auto rows = *column->ncTableViewController()->rowsInSectionWithIdentifier("com.varnel.Mailer");
    EXPECT_EQ(std::static_pointer_cast<HTPOBulletinInfo>(rows[0])->representedBulletin()->title(), "Changed");
    EXPECT_EQ(column->_feedsForBulletinID("m1"), kListFeed);
    publish(columnBulletin("m1", "com.varnel.Mailer", 100), 0x8);
    runUntilIdle();
    EXPECT_EQ(column->_feedsForBulletinID("m1"), kListFeed | 0x8);
    // Checks the list section behind the table as well: a second copy held there would not be
    // ruled out by the row list alone.
    EXPECT_EQ(column->sectionWithIdentifier("com.varnel.Mailer")->representedListSection()->bulletinCount(), 1u);
    EXPECT_EQ(table(*column), std::vector<std::string>{"com.varnel.Mailer: m1"});
}

// The last bulletin's removal takes the row, then the section, which stays enabled; the column shows its text again.
TEST_F(HTBulletinObserverViewControllerTest, LastRemovalTakesTheSection)
{
    auto column = makeColumn();
    EXPECT_EQ(column->contentProvidingView(), column->contentUnavailableView());
    EXPECT_EQ(column->contentUnavailableView()->title(), "No Notifications");
    publish(columnBulletin("m1", "com.varnel.Mailer", 100));
    publish(columnBulletin("m2", "com.varnel.Mailer", 200));
    runUntilIdle();
    // This local hides the fixture's table() helper for the rest of the test, which is why the
    // helper is called through this-> below.
    auto table = column->ncTableViewController()->tableView();
    EXPECT_EQ(column->contentProvidingView(), table);
    // The table fades in over 0.4 s; the text goes once it has.
    EXPECT_LT(table->layer()->presentationValueForKeyPath(kLYLayerOpacityKeyPath), 1.0);
    EXPECT_NE(column->contentUnavailableView()->superview(), nullptr);
    // Steps just past the 0.4 second fade, so its end has been reached when the pending work runs
    // and the text view can leave its superview.
    advance(0.45);
    runUntilIdle();
    EXPECT_EQ(column->contentUnavailableView()->superview(), nullptr);

    // Withdrawing the newer of two bulletins must leave the section in place with m1. The section
    // goes with the second withdrawal.
    ASSERT_TRUE(POServer::sharedInstance()->withdrawBulletinWithID("m2"));
    runUntilIdle();
    EXPECT_EQ(this->table(*column), std::vector<std::string>{"com.varnel.Mailer: m1"});
    ASSERT_TRUE(POServer::sharedInstance()->withdrawBulletinWithID("m1"));
    runUntilIdle();
    EXPECT_EQ(this->table(*column), std::vector<std::string>{});
    EXPECT_TRUE(column->visibleSectionIDs().empty());
    // The section is gone from the visible list but the column still knows it, unlike after a
    // disconnect, where this lookup gives null.
    EXPECT_NE(column->sectionWithIdentifier("com.varnel.Mailer"), nullptr);
    EXPECT_EQ(column->contentProvidingView(), column->contentUnavailableView());
}

// Rule 2 keeps the order sections came in; rule 0 sorts by the server's order and commits a reorder.
TEST_F(HTBulletinObserverViewControllerTest, OrderRulesPlaceSections)
{
    auto server = POServer::sharedInstance();
    // Set before the column exists, so the column has to pick the rule up when it connects. The
    // later rule changes reach a column that is already showing sections.
    server->setSectionOrderRule(2);
    auto column = makeColumn();
    publish(columnBulletin("s1", "com.varnel.Messages", 100));
    // The dates 100, 50 and 300 match neither arrival order nor its reverse, so sorting by date
    // would give a different list from the one expected under rule 2.
    publish(columnBulletin("m1", "com.varnel.Mailer", 50));
    publish(columnBulletin("n1", "com.varnel.notes", 300));
    runUntilIdle();
    EXPECT_EQ(column->sectionOrderRule(), 2);
    EXPECT_EQ(column->visibleSectionIDs(), (std::vector<std::string>{"com.varnel.Messages", "com.varnel.Mailer", "com.varnel.notes"}));
    // The order is handed over while rule 2 is still in force, so it is ready when the switch to
    // rule 0 makes it count.
    server->setSectionOrder({"com.varnel.notes", "com.varnel.Mailer", "com.varnel.Messages"});
    server->setSectionOrderRule(0);
    runUntilIdle();
    EXPECT_EQ(column->visibleSectionIDs(), (std::vector<std::string>{"com.varnel.notes", "com.varnel.Mailer", "com.varnel.Messages"}));
    EXPECT_EQ(table(*column), (std::vector<std::string>{"com.varnel.notes: n1", "com.varnel.Mailer: m1", "com.varnel.Messages: s1"}));
    EXPECT_FALSE(column->makeshiftSectionOrder());
    server->setSectionOrderRule(1);
    runUntilIdle();
    // Rule 1 goes by the latest bulletin: notes at 300, Messages at 100, Mailer at 50. The
    // explicit order given above no longer has a say.
    EXPECT_EQ(column->visibleSectionIDs(), (std::vector<std::string>{"com.varnel.notes", "com.varnel.Messages", "com.varnel.Mailer"}));
}

// Disabling nests up to 20; enabling at 0 stays 0; the queue runs again once every disable is undone.
TEST_F(HTBulletinObserverViewControllerTest, HandlingCountersStayInRange)
{
    auto column = makeColumn();
    struct Case {
        int disables, enables;
        int expected;
    };
    // Disables past 20 are not remembered: after 25 of them, 20 enables are enough to reach 0.
    // Enables past 0 are not saved up either, so 1 disable and 5 enables also end at 0.
    for (const auto& test : std::vector<Case>{{0, 3, 0}, {3, 1, 2}, {25, 0, 20}, {25, 20, 0}, {1, 5, 0}}) {
        for (int step = 0; step < test.disables; ++step)
            column->setBulletinHandlingEnabled(false);
        for (int step = 0; step < test.enables; ++step)
            column->setBulletinHandlingEnabled(true);
        EXPECT_EQ(column->isBulletinHandlingEnabled(), test.expected == 0);
        EXPECT_EQ(column->bulletinHandlingDisabledCount(), test.expected) << test.disables << " " << test.enables;
        EXPECT_EQ(column->bulletinRequestQueue()->serialQueue()->isSuspended(), test.expected != 0);
        // All cases share one column, so whatever count is left has to be worked off first. The
        // case {3, 1} leaves 2 and needs two more enables here.
        while (!column->isBulletinHandlingEnabled())
            column->setBulletinHandlingEnabled(true);
    }
    // Held bulletins wait, then flow.
    column->setRequestHandlingEnabled(false);
    publish(columnBulletin("m1", "com.varnel.Mailer", 100));
    runUntilIdle();
    // Pending work has already been run, so an empty table means the bulletin is being held back
    // and is not just late.
    EXPECT_EQ(table(*column), std::vector<std::string>{});
    column->setRequestHandlingEnabled(true);
    runUntilIdle();
    EXPECT_EQ(table(*column), std::vector<std::string>{"com.varnel.Mailer: m1"});
}

// A disconnect removes and disables every section and drops the queues; what waited in them never runs.
TEST_F(HTBulletinObserverViewControllerTest, DisconnectRemovesEverything)
{
    auto column = makeColumn();
    publish(columnBulletin("m1", "com.varnel.Mailer", 100));
    publish(columnBulletin("s1", "com.varnel.Messages", 200));
    runUntilIdle();
    // Holds the bulletin queue so that m2 is still waiting in it when the connection drops.
    column->setBulletinHandlingEnabled(false);
    publish(columnBulletin("m2", "com.varnel.Mailer", 300));
    POServer::sharedInstance()->noteConnectionStateChanged(false);
    runUntilIdle();
    EXPECT_EQ(table(*column), std::vector<std::string>{});
    EXPECT_EQ(column->sectionWithIdentifier("com.varnel.Mailer"), nullptr);
    EXPECT_EQ(column->sectionRequestQueue(), nullptr);
    EXPECT_EQ(column->bulletinRequestQueue(), nullptr);
    // Connected again, everything is built anew.
    POServer::sharedInstance()->noteConnectionStateChanged(true);
    runUntilIdle();
    // The test does not undo its disable, yet m2 is listed: the column is filled from what the
    // server holds, through new queues. Mailer's latest is now m2 at 300, against 200 for s1, so
    // Mailer comes first.
    EXPECT_EQ(table(*column), (std::vector<std::string>{"com.varnel.Mailer: m2 m1", "com.varnel.Messages: s1"}));
}

// A local plain action goes to the action handler; a selected row performs the bulletin's default action.
TEST_F(HTBulletinObserverViewControllerTest, LocalActionsGoToTheHandler)
{
    auto column = makeColumn();
    auto handler = std::make_shared<RecordingActionHandler>();
    column->setBulletinActionHandler(handler);
    auto bulletin = columnBulletin("m1", "com.varnel.Mailer", 100);
    // The action is attached before publishing, and selecting the row below names no action, so
    // "open" in the handler's record can only have come from the bulletin's default.
    auto open = POAction::actionWithIdentifierTitle("open", "Open");
    open->setShouldDismissBulletin(true);
    bulletin->setDefaultAction(open);
    publish(bulletin);
    runUntilIdle();
    auto tableController = column->ncTableViewController();
    auto section = tableController->orderedSections().at(0);
    auto row = tableController->rowsInSectionWithIdentifier(section->identifier())->at(0);
    EXPECT_TRUE(tableController->selectRowInSection(row, section));
    EXPECT_EQ(handler->handled, std::vector<std::string>{"open m1"});
    runUntilIdle();
    // A mask of 0 means the server holds the bulletin on no feed. The dismissal runs as pending
    // work, hence the pump before this check.
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("m1"), 0u) << "the dismissal step clears it";
}

// Replaces the base SetUp without calling it, since that would boot with no passcode in place. The
// shared date origin therefore has to be set here again.
class HTBulletinObserverPasscodeTest : public HTBulletinObserverViewControllerTest {
protected:
    void SetUp() override
    {
        // Has to be on disk before the boot that reads it. The passcode must match the one typed
        // on the keypad at the end of the test.
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        bootLocked();
        gDateOrigin = FNDate::now().timeIntervalSinceReferenceDate - 3600;
    }
};

// Over the passcode lock an action needing authentication dismisses the centre and asks the lock
// screen for the passcode: a cancelled entry drops the action, the right passcode lets it through
// while the device stays locked.
TEST_F(HTBulletinObserverPasscodeTest, ActionsWaitForTheLockScreensPasscode)
{
    auto column = makeColumn();
    auto bulletin = columnBulletin("m1", "com.varnel.Mailer", 100);
    publish(bulletin);
    runUntilIdle();
    // The action is not attached to the bulletin. It is handed straight to the column's table
    // callback, as if chosen from the row.
    auto reply = POAction::actionWithIdentifierTitle("reply", "Reply");
    reply->setBehavior(1);
    reply->setAuthenticationRequired(true);
    reply->setShouldDismissBulletin(true);
    ASSERT_TRUE(HTLockStateAggregator::sharedInstance()->lockState() & HTAggregateLockStatePasscodeLocked);
    auto centre = HTNotificationCenterController::sharedInstance();
    auto tableController = column->ncTableViewController();
    // Runs once for each passcode outcome. It presents the centre every time because the selection
    // dismisses it, and it looks the row up again instead of keeping one from the earlier round.
    auto select = [&] {
        centre->presentAnimated(false);
        advance(1.5);
        runTransitions();
        auto section = tableController->orderedSections().at(0);
        auto row = tableController->rowsInSectionWithIdentifier(section->identifier())->at(0);
        // False, because the action has not been carried out at this point: it waits for the
        // passcode.
        EXPECT_FALSE(column->notificationCenterTableViewControllerDidSelectActionForRowInSection(*tableController, reply, row, section));
        advance(HTNotificationCenterController::transitionAnimationDuration());
        runTransitions();
        EXPECT_FALSE(centre->isVisible());
        // The passcode overlay settles in.
        advance(1);
        runTransitions();
    };

    select();
    // A fatal check, since the next line dereferences the keypad.
    ASSERT_TRUE(HTPasscodeOverlayKeypad()) << "the lock screen asks for the passcode";
    HTPasscodeOverlayKeypad()->delegate()->passcodeLockViewCancelButtonPressed(HTPasscodeOverlayKeypad());
    advance(1);
    runTransitions();
    // A mask other than 0 shows that the server still holds the bulletin, so the dismissal step
    // did not run. The second round depends on this, as it selects the same row again.
    EXPECT_NE(POServer::sharedInstance()->feedsOfBulletinWithID("m1"), 0u) << "a refusal drops the action";

    select();
    ASSERT_TRUE(HTPasscodeOverlayKeypad());
    HTTypeOnPasscodeOverlay("1234");
    advance(1.2);
    runTransitions();
    EXPECT_EQ(POServer::sharedInstance()->feedsOfBulletinWithID("m1"), 0u) << "the dismissal step clears it";
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked()) << "the passcode only authenticates";
}
