/*
 * Drives the Today edit screen through its table, buttons and notifications, with a fake delegate
 * standing in for the Today model. A test fills the delegate and the location settings first, then
 * calls open(), which waits for the asynchronous load, sizes the view and lays it out. Afterwards
 * it taps or drags rows and reads the result from the screen's items, from the cells or from the
 * ordered list of calls the delegate has recorded. Tests that open the screen several times share
 * one delegate and must clear screen_ before each round.
 */
#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "location/WYRoutineManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "notificationcenter/HTWidgetSectionInfo.h"
#include "notificationcenter/HTWidgetsSettingsTableViewCell.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWTableViewController.h"
#include "toolkit/PWTableViewHeaderFooterView.h"
#include "toolkit/PWView.h"

#include "toolkit/PWButton.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWNavigationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Items = HTTodayViewSettingsViewControllerDelegate::Items;

// Gives the display names with commas between them, such as Books,Clock,Stocks, so a whole list
// can be compared as one string. An item without a name shows as a question mark instead of
// vanishing from the list.
std::string htTodaySettingsTestJoin(const Items& items)
{
    std::string joined;
    for (const auto& item : items)
        joined += (joined.empty() ? "" : ",") + item->settingsDisplayName().value_or("?");
    return joined;
}

// The Today model as the screen sees it: items per group, which are enabled and new, and every
// call that stores or acknowledges, in order.
class HTTodaySettingsTestDelegate : public HTTodayViewSettingsViewControllerDelegate {
public:
    int layoutModeForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) override { return layoutMode; }
    // A group the test has not filled gives an empty list, not an absent one, because the map
    // lookup creates the entry.
    std::optional<Items> todayViewSettingsViewControllerInterfaceItemsForGroup(const HTTodayViewSettingsViewController&,
                                                                              const std::string& group) override
    {
        return groupItems[group];
    }
    void todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(const HTTodayViewSettingsViewController&, const Items& items,
                                                                       const std::string& group) override
    {
        calls.push_back("reorder " + group + ": " + htTodaySettingsTestJoin(items));
    }
    void todayViewSettingsViewControllerWillPresent(const HTTodayViewSettingsViewController&) override { calls.push_back("will present"); }
    void todayViewSettingsViewControllerWillDismiss(const HTTodayViewSettingsViewController&) override { calls.push_back("will dismiss"); }
    // An unset value stands for the single-column arrangement, in which the screen shows one
    // enabled section.
    std::optional<std::vector<std::string>> groupsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) override
    {
        return groups;
    }
    Items disabledInterfaceItemsForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) override { return disabled; }
    // The two summaries and the traffic row are fixed and everything else may move. The drag test
    // relies on this rule both for which rows show a grip and for where a dropped row may land.
    bool todayViewSettingsViewControllerCanReorderInterfaceItem(const HTTodayViewSettingsViewController&,
                                                               const HTInterfaceItemInfo& item) override
    {
        const std::string identifier = item.identifier();
        return identifier != HTSNotificationCenterTodaySectionIdentifier && identifier != HTSNotificationCenterTomorrowSectionIdentifier &&
               identifier != HTTodayViewSettingsViewController::kWaymarkIdentifier;
    }
    // Widgets is the answer for every item, even when the screen has no such section. With one
    // group the screen then has to find a place in the Today section, which the first test checks.
    std::string todayViewSettingsViewControllerDefaultGroupForInterfaceItem(const HTTodayViewSettingsViewController&,
                                                                           const HTInterfaceItemInfo&) override
    {
        return HTTodayViewSettingsViewController::kWidgetGroup;
    }
    bool todayViewSettingsViewControllerIsInterfaceItemWithIdentifierEnabled(const HTTodayViewSettingsViewController&,
                                                                             const std::string& identifier) override
    {
        return enabled.count(identifier) != 0;
    }
    bool todayViewSettingsViewControllerIsInterfaceItemWithIdentifierNew(const HTTodayViewSettingsViewController&,
                                                                         const std::string& identifier) override
    {
        return fresh.count(identifier) != 0;
    }
    // Only records the call and reports success. The enabled set stays as the test left it, so
    // what the screen stores is visible in calls and nowhere else.
    bool todayViewSettingsViewControllerSetEnabledForInterfaceItems(const HTTodayViewSettingsViewController&, bool flag,
                                                                   const Items& items) override
    {
        calls.push_back(std::string(flag ? "enable: " : "disable: ") + htTodaySettingsTestJoin(items));
        return true;
    }
    void todayViewSettingsViewControllerAcknowledgeInterfaceItems(const HTTodayViewSettingsViewController&, const Items& items) override
    {
        calls.push_back("acknowledge: " + htTodaySettingsTestJoin(items));
    }

    // Stays 0 on the phone; the tablet test sets 2 or 3 to choose between the plain and the wide
    // arrangement.
    int layoutMode = 0;
    std::optional<std::vector<std::string>> groups;
    std::map<std::string, Items> groupItems;
    Items disabled;
    std::set<std::string> enabled, fresh;
    // Holds calls of different kinds in one list, so that their order relative to each other can
    // be checked too.
    std::vector<std::string> calls;
};

// A booted phone with a Today model of the two summaries and whatever a test adds.
class HTTodayViewSettingsViewControllerTest : public HTShellTestCase {
protected:
    explicit HTTodayViewSettingsViewControllerTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    // The delegate has to exist before the first item() call, which writes into its sets. The
    // traffic item starts out as enabled, but it is in no group until a test puts it there.
    void SetUp() override
    {
        boot();
        delegate_ = std::make_shared<HTTodaySettingsTestDelegate>();
        today_ = item(HTSNotificationCenterTodaySectionIdentifier, "Today Summary", true);
        tomorrow_ = item(HTSNotificationCenterTomorrowSectionIdentifier, "Tomorrow Summary", true);
        traffic_ = item(HTTodayViewSettingsViewController::kWaymarkIdentifier, "Traffic Conditions", true);
    }
    // The flags only add to the delegate's sets. Passing false for an identifier that was enabled
    // or new earlier in the same test does not take it out again; a test that needs this has to
    // erase it itself.
    std::shared_ptr<HTInterfaceItemInfo> item(const std::string& identifier, const std::string& name, bool enabled, bool fresh = false)
    {
        auto info = HTWidgetSectionInfo::sectionInfoWithIdentifier(identifier);
        info->setDisplayName(name);
        if (enabled)
            delegate_->enabled.insert(identifier);
        if (fresh)
            delegate_->fresh.insert(identifier);
        return info;
    }
    // Writes the settings from which the location service takes its answer. The delay is in
    // seconds, so 0.05 means 50 ms. It has to be called before open(), since the traffic row is
    // decided while the screen loads.
    void setTrafficAnswer(bool supported, double delay)
    {
        writePlist(WYRoutineManager::kSettingsPath, FNValue::dictionary({{"POPluginSupported", FNValue(supported)}, {"AnswerDelay", FNValue(delay)}}));
    }
    // Opens the screen (320 x 568 unless given) and answers how long loading took.
    double open(FNSize size = {320, 568})
    {
        const double start = FNClock::current().uptime();
        double loadedAt = -1;
        // The time is taken inside the completion and not after the wait, so the result measures
        // the loading itself and not how long waitFor takes to notice it.
        HTTodayViewSettingsViewController::makeWithSettingsViewControllerDelegateCompletion(
            delegate_, [this, &loadedAt](const std::shared_ptr<HTTodayViewSettingsViewController>& screen) {
                screen_ = screen;
                loadedAt = FNClock::current().uptime();
            });
        // The wait ends as soon as screen_ is set. A test that opens the screen again must reset
        // it to null first, or the wait would end at once with the previous screen still in place.
        waitFor([this] { return screen_ != nullptr; });
        if (!screen_)
            return -1;
        // The view is not presented by anyone here, so it gets its frame by hand. The screen is
        // laid out before the table, which takes its own size from that layout.
        screen_->view()->setFrame(FNRect::make(0, 0, size.width, size.height));
        screen_->view()->layoutBelowIfNeeded();
        screen_->tableView()->layoutBelowIfNeeded();
        return loadedAt - start;
    }
    // Takes the row count from the table and the names from the screen's own items, so the two
    // have to agree for a test to pass.
    std::vector<std::string> rowNames(std::size_t section) const
    {
        std::vector<std::string> names;
        // The index path helper takes the row first and then the section, the reverse of the
        // fixture's own helpers.
        for (std::size_t row = 0; row < screen_->tableView()->numberOfRowsInSection(section); ++row)
            names.push_back(screen_->_interfaceItemForIndexPath(*PWIndexPathForRowInSection(row, section))->settingsDisplayName().value_or("?"));
        return names;
    }
    // Answers the place where the row really landed, which may differ from the proposed one, or
    // null when the row did not move. The layout afterwards brings the cells up to date before a
    // test asks for them.
    std::shared_ptr<FNIndexPath> drag(std::size_t section, std::size_t row, std::size_t toSection, std::size_t toRow)
    {
        auto landed = screen_->tableView()->dragRowAtIndexPathToProposedIndexPathFromTouch(*PWIndexPathForRowInSection(row, section),
                                                                                          *PWIndexPathForRowInSection(toRow, toSection));
        screen_->tableView()->layoutBelowIfNeeded();
        return landed;
    }
    // Null when the table has no cell for the row or when the cell is of another class, which is
    // why the tests assert on the result before using it.
    std::shared_ptr<HTWidgetsSettingsTableViewCell> cell(std::size_t section, std::size_t row) const
    {
        return std::dynamic_pointer_cast<HTWidgetsSettingsTableViewCell>(screen_->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, section)));
    }
    std::shared_ptr<HTTodaySettingsTestDelegate> delegate_;
    std::shared_ptr<HTInterfaceItemInfo> today_, tomorrow_, traffic_;
    // Null until the completion in open() delivers the screen.
    std::shared_ptr<HTTodayViewSettingsViewController> screen_;
};

// Changes nothing but the device, so items, delegate and open() work as they do on the phone.
class HTTodayViewSettingsViewControllerTabletTest : public HTTodayViewSettingsViewControllerTest {
protected:
    HTTodayViewSettingsViewControllerTabletTest() : HTTodayViewSettingsViewControllerTest("demo-tablet") {}
};

} // namespace

// One group (one column): the Today section and the disabled one, the first without a title; two
// groups give three titled sections. A widget whose default group is Widgets is enabled into the
// Widgets section with two groups and at the end of the movable Today rows with one.
TEST_F(HTTodayViewSettingsViewControllerTest, OneGroupGivesTwoSectionsTwoGiveThree)
{
    struct Case {
        std::optional<std::vector<std::string>> groups;
        std::string title;
        std::vector<std::string> headers;
        // The section in which the newly enabled Stocks row is expected: 0 when there is only the
        // Today section, 1 when Widgets has its own.
        std::size_t enabledSection;
        std::vector<std::string> enabledRows;
    };
    const std::vector<Case> cases{
        {std::nullopt, "Today", {"", "DO NOT INCLUDE"}, 0, {"Today Summary", "Clock", "Stocks", "Tomorrow Summary"}},
        {std::vector<std::string>{"TodayGroup", "WidgetGroup"}, "Edit", {"TODAY", "WIDGETS", "DO NOT INCLUDE"}, 1, {"Clock", "Stocks"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.title);
        screen_ = nullptr;
        delegate_->groups = test.groups;
        const bool two = test.groups.has_value();
        // With one group Clock has to be listed in the Today group itself. The Widgets group is
        // filled in both cases, but with one group its Clock must not appear a second time.
        delegate_->groupItems[HTTodayViewSettingsViewController::kTodayGroup] =
            two ? Items{today_, tomorrow_} : Items{today_, item("com.example.clock", "Clock", true), tomorrow_};
        delegate_->groupItems[HTTodayViewSettingsViewController::kWidgetGroup] = Items{item("com.example.clock", "Clock", true)};
        delegate_->disabled = {item("com.example.stocks", "Stocks", false)};
        open();
        ASSERT_TRUE(screen_);
        EXPECT_EQ(screen_->titleLabel()->text().value_or(""), test.title);
        // The table is the one page of a navigation controller, whose bar draws Cancel and Done.
        ASSERT_TRUE(screen_->navigationController());
        EXPECT_EQ(screen_->navigationController()->parentViewController(), screen_);
        EXPECT_EQ(screen_->navigationController()->rootViewController(), screen_->tableViewController());
        EXPECT_EQ(screen_->tableViewController()->tableView(), screen_->tableView());
        EXPECT_EQ(screen_->tableView()->dataSource(), screen_) << "the edit screen feeds its table";
        ASSERT_TRUE(screen_->navigationBar()->leftButton() && screen_->navigationBar()->rightButton());
        EXPECT_EQ(screen_->navigationBar()->leftButton()->titleForState(0).value_or(""), "Cancel");
        EXPECT_EQ(screen_->navigationBar()->rightButton()->titleForState(0).value_or(""), "Done");
        ASSERT_EQ(screen_->tableView()->numberOfSections(), test.headers.size());
        // A title is looked for among the labels of the header's content view. A header without a
        // label counts as an empty title, which is what the first section has when there is one
        // group.
        for (std::size_t section = 0; section < test.headers.size(); ++section) {
            auto header = screen_->tableView()->headerViewForSection(section);
            ASSERT_TRUE(header) << section;
            std::string text;
            for (const auto& sub : header->contentView()->subviews())
                if (auto label = std::dynamic_pointer_cast<PWLabel>(sub))
                    text = label->text().value_or("");
            EXPECT_EQ(text, test.headers[section]) << section;
        }
        // The disabled section comes last in either arrangement, so its index follows from the
        // number of headers.
        const std::size_t disabledSection = test.headers.size() - 1;
        EXPECT_EQ(screen_->tableView()->tapEditingControlForRowAtIndexPathFromTouch(*PWIndexPathForRowInSection(0, disabledSection)),
                  std::nullopt)
            << "an insert needs no confirmation";
        screen_->tableView()->layoutBelowIfNeeded();
        EXPECT_EQ(rowNames(test.enabledSection), test.enabledRows);
        EXPECT_TRUE(rowNames(disabledSection).empty());
        // Stocks is row 1 after Clock in the Widgets section. In the single Today section it is
        // row 2: after the summary and Clock, and just above the Tomorrow summary, which has to
        // stay last.
        ASSERT_TRUE(cell(test.enabledSection, two ? 1 : 2));
        EXPECT_TRUE(cell(test.enabledSection, two ? 1 : 2)->isWidgetEnabled()) << "the row takes the enabled look";
    }
}

// Dragging a widget above the Today summary lands it right below the summary and traffic
// conditions; below the Tomorrow summary, right above it. The summaries themselves do not move,
// nor does a disabled row; a row dropped on the disabled section goes to its sorted place there.
TEST_F(HTTodayViewSettingsViewControllerTest, WidgetDroppedAboveTodayLandsBelowItAndTraffic)
{
    // Without a prompt yes from the location service the traffic row would be left out, and every
    // row number below would be off by one.
    setTrafficAnswer(true, 0);
    delegate_->groupItems[HTTodayViewSettingsViewController::kTodayGroup] =
        Items{today_, traffic_, item("a", "Alarms", true), item("b", "Books", true), tomorrow_};
    delegate_->disabled = {item("c", "Calendar", false), item("z", "Zoo", false)};
    open();
    ASSERT_TRUE(screen_);
    ASSERT_EQ(rowNames(0), (std::vector<std::string>{"Today Summary", "Traffic Conditions", "Alarms", "Books", "Tomorrow Summary"}));
    // Widgets show their grips; the summaries and the disabled rows have none.
    for (std::size_t row = 0; row < 5; ++row) {
        ASSERT_TRUE(cell(0, row));
        // Only Alarms and Books, rows 2 and 3, can be moved. The delete style checked next is
        // separate from that: the fixed rows can be removed as well.
        EXPECT_EQ(cell(0, row)->_reorderControl() != nullptr, row == 2 || row == 3) << row;
        EXPECT_EQ(cell(0, row)->_editingStyle(), PWTableViewCellEditingStyleDelete) << row;
    }
    ASSERT_TRUE(cell(1, 0));
    EXPECT_FALSE(cell(1, 0)->_reorderControl());
    EXPECT_EQ(cell(1, 0)->_editingStyle(), PWTableViewCellEditingStyleInsert);
    EXPECT_TRUE(cell(1, 0)->_editingControl());

    // Books goes from row 3 towards row 0. Rows 0 and 1 belong to the summary and traffic
    // conditions, so it lands in row 2 and pushes Alarms down to row 3.
    auto landed = drag(0, 3, 0, 0);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->indexAtPosition(1), 2u);
    EXPECT_EQ(rowNames(0), (std::vector<std::string>{"Today Summary", "Traffic Conditions", "Books", "Alarms", "Tomorrow Summary"}));

    // Now Books goes from row 2 towards row 4, the place of the Tomorrow summary. It stops at row
    // 3, which restores the first order.
    landed = drag(0, 2, 0, 4);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->indexAtPosition(1), 3u);
    EXPECT_EQ(rowNames(0), (std::vector<std::string>{"Today Summary", "Traffic Conditions", "Alarms", "Books", "Tomorrow Summary"}));

    // A refused drag gives null, unlike one that is merely redirected, which gives the corrected
    // place.
    EXPECT_FALSE(drag(0, 0, 0, 3)) << "the Today summary stays first";
    EXPECT_FALSE(drag(1, 0, 0, 2)) << "a disabled row does not move";

    // Books is in row 3 again after the second drag, so this takes it out of the Today section and
    // into the disabled one.
    landed = drag(0, 3, 1, 0);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->indexAtPosition(1), 0u) << "Books sorts before Calendar";
    EXPECT_EQ(rowNames(1), (std::vector<std::string>{"Books", "Calendar", "Zoo"}));
    ASSERT_TRUE(cell(1, 0));
    EXPECT_FALSE(cell(1, 0)->isWidgetEnabled()) << "the dropped row is reloaded with the disabled look";
}

// The disabled section sorts new items before older ones and then by name without regard to
// case; new ones carry the dot. A removed row goes to its sorted place there after the
// confirmation.
TEST_F(HTTodayViewSettingsViewControllerTest, DisabledItemsNewBeforeOldThenByNameIgnoringCase)
{
    delegate_->groupItems[HTTodayViewSettingsViewController::kTodayGroup] = Items{today_, item("avocado", "avocado", true), tomorrow_};
    // Given out of order on purpose. Delta and gamma are new and go first, sorted among
    // themselves, followed by Alpha and beta.
    delegate_->disabled = {item("beta", "beta", false), item("alpha", "Alpha", false), item("gamma", "gamma", false, true),
                           item("delta", "Delta", false, true)};
    open();
    ASSERT_TRUE(screen_);
    EXPECT_EQ(rowNames(1), (std::vector<std::string>{"Delta", "gamma", "Alpha", "beta"}));
    for (std::size_t row = 0; row < 4; ++row) {
        ASSERT_TRUE(cell(1, row));
        // The two new items fill rows 0 and 1, so the dot has to stop there.
        EXPECT_EQ(cell(1, row)->showsDot(), row < 2) << row;
        EXPECT_FALSE(cell(1, row)->isWidgetEnabled());
    }
    ASSERT_TRUE(cell(0, 1));
    EXPECT_FALSE(cell(0, 1)->showsDot());

    auto& table = *screen_->tableView();
    // A removal answers with the title of its confirmation button, whereas the insert in the first
    // test answers with nothing and takes effect at once.
    EXPECT_EQ(table.tapEditingControlForRowAtIndexPathFromTouch(*PWIndexPathForRowInSection(1, 0)), std::optional<std::string>("Remove"));
    EXPECT_EQ(rowNames(0).size(), 3u) << "nothing moves before the confirmation";
    table.tapDeleteConfirmationButton();
    table.layoutBelowIfNeeded();
    EXPECT_EQ(rowNames(0), (std::vector<std::string>{"Today Summary", "Tomorrow Summary"}));
    // The removed avocado is not new, so it goes behind Delta and gamma, and by name it falls
    // between Alpha and beta.
    EXPECT_EQ(rowNames(1), (std::vector<std::string>{"Delta", "gamma", "Alpha", "avocado", "beta"}));
    // The move changes two sections together, from 3 rows to 2 and from 4 to 5. The table must not
    // have counted any batch as inconsistent on the way.
    EXPECT_EQ(table._inconsistentBatchCount(), 0u);
}

// Cancel and the centre going away store nothing but still acknowledge the items (not the
// summaries) and post a new-widgets count of 0; Done stores the state, acknowledges, then stores
// the order of each group; either way the screen goes.
TEST_F(HTTodayViewSettingsViewControllerTest, CancelAcknowledgesDoneStoresStateThenOrder)
{
    struct Case {
        const char* name;
        // How the screen is left; the three ways run through the same setup and the same checks.
        std::function<void(HTTodayViewSettingsViewController&)> leave;
        std::vector<std::string> calls;
    };
    // The enable list in the Done case holds every row of both enabled sections, in section order
    // and with the summaries. The acknowledgement leaves the summaries out but includes the
    // disabled Stocks.
    const std::vector<Case> cases{
        {"Cancel", [](HTTodayViewSettingsViewController& screen) { screen.cancelItem()->press(); },
         {"will dismiss", "acknowledge: Books,Clock,Stocks"}},
        {"centre dismissed",
         [](HTTodayViewSettingsViewController&) {
             FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerWillDismissNotification);
         },
         {"will dismiss", "acknowledge: Books,Clock,Stocks"}},
        {"Done", [](HTTodayViewSettingsViewController& screen) { screen.doneItem()->press(); },
         {"will dismiss", "enable: Today Summary,Books,Tomorrow Summary,Clock", "disable: Stocks", "acknowledge: Books,Clock,Stocks",
          "reorder TodayGroup: Today Summary,Books,Tomorrow Summary", "reorder WidgetGroup: Clock"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        screen_ = nullptr;
        delegate_->groups = std::vector<std::string>{"TodayGroup", "WidgetGroup"};
        delegate_->groupItems[HTTodayViewSettingsViewController::kTodayGroup] = Items{today_, item("books", "Books", true), tomorrow_};
        delegate_->groupItems[HTTodayViewSettingsViewController::kWidgetGroup] = Items{item("clock", "Clock", true)};
        // Only Stocks is new, yet all three widgets are expected in the acknowledgement: being new
        // is no condition for it.
        delegate_->disabled = {item("stocks", "Stocks", false, true)};
        open();
        ASSERT_TRUE(screen_);
        // The screen needs a presenter, since the test checks that leaving it really dismisses it.
        auto host = std::make_shared<PWViewController>();
        host->view()->setFrame(FNRect::make(0, 0, 320, 568));
        screen_->setModalPresentationStyle(PWModalPresentationOverCurrentContext);
        host->presentViewControllerAnimatedCompletion(screen_, false, nullptr);
        // Forgets what opening and presenting recorded, so the comparison below covers the leaving
        // alone.
        delegate_->calls.clear();
        std::vector<std::int64_t> counts;
        auto listener = std::make_shared<FNObject>();
        FNNotificationCenter::defaultCenter()->addObserverForName(
            listener, HTNotificationCenterAvailableWidgetsUpdatedNotification, nullptr, nullptr,
            [&counts](const std::shared_ptr<FNNotification>& notification) {
                // The fallback of -1 tells a missing count from a real 0.
                counts.push_back(notification->userInfo()[HTNotificationCenterNewWidgetsCountKey].integerValue(-1));
            });
        test.leave(*screen_);
        // Gives a dismissal that takes time the chance to finish before the presenter is checked.
        advance(0.5);
        EXPECT_EQ(delegate_->calls, test.calls);
        // Exactly one notification is expected, and its count is 0 although Stocks was new:
        // acknowledging has used up the newness.
        EXPECT_EQ(counts, std::vector<std::int64_t>{0});
        EXPECT_FALSE(host->presentedViewController()) << "the screen went";
        // After a cancel, a Done that still worked would add enable, disable and reorder calls and
        // store what the user had just given up.
        screen_->doneItem()->press();
        EXPECT_EQ(delegate_->calls, test.calls) << "a second leaving does nothing";
        // The observer's block refers to counts, which lives only for this round. Left registered,
        // it would write to a vector that no longer exists when the next round posts.
        FNNotificationCenter::defaultCenter()->removeObserver(listener.get());
    }
}

// Traffic conditions show only when the significant-locations service says so within 100 ms:
// a later answer counts as no, and loading never waits longer.
TEST_F(HTTodayViewSettingsViewControllerTest, TrafficNeedsALocationAnswerWithin100ms)
{
    struct Case {
        const char* name;
        // Whether traffic is supported, and after how many seconds the answer comes. When unset,
        // no settings are written at all.
        std::optional<std::pair<bool, double>> answer;
        bool trafficEnabled;
        std::vector<std::string> today, disabled;
    };
    // The case without settings has to stay first: the later ones write a file that nothing in
    // this test removes. The delays of 50 and 200 ms lie on either side of the 100 ms limit.
    const std::vector<Case> cases{
        {"no settings", std::nullopt, true, {"Today Summary", "Clock", "Tomorrow Summary"}, {}},
        {"yes at once", std::make_pair(true, 0.0), true, {"Today Summary", "Traffic Conditions", "Clock", "Tomorrow Summary"}, {}},
        {"yes in 50 ms", std::make_pair(true, 0.05), true, {"Today Summary", "Traffic Conditions", "Clock", "Tomorrow Summary"}, {}},
        {"yes, disabled", std::make_pair(true, 0.0), false, {"Today Summary", "Clock", "Tomorrow Summary"}, {"Traffic Conditions"}},
        {"no", std::make_pair(false, 0.0), true, {"Today Summary", "Clock", "Tomorrow Summary"}, {}},
        {"yes in 200 ms", std::make_pair(true, 0.2), true, {"Today Summary", "Clock", "Tomorrow Summary"}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        screen_ = nullptr;
        if (test.answer)
            setTrafficAnswer(test.answer->first, test.answer->second);
        // The fixture enables traffic for every test and the set is kept between rounds, so each
        // case has to put it in or take it out explicitly.
        if (test.trafficEnabled)
            delegate_->enabled.insert(HTTodayViewSettingsViewController::kWaymarkIdentifier);
        else
            delegate_->enabled.erase(HTTodayViewSettingsViewController::kWaymarkIdentifier);
        // The group is handed over in the wrong order. The screen itself has to put the Today
        // summary first, traffic right after it and the Tomorrow summary last.
        delegate_->groupItems[HTTodayViewSettingsViewController::kTodayGroup] =
            Items{tomorrow_, item("clock", "Clock", true), traffic_, today_};
        const double took = open();
        ASSERT_TRUE(screen_);
        // The small allowance covers rounding in the difference of two clock values; a load that
        // waits for the full timeout still passes.
        EXPECT_LE(took, HTTodayViewSettingsViewController::kWaymarkAvailabilityTimeout + 1e-9);
        EXPECT_EQ(rowNames(0), test.today);
        // Traffic that is supported but not enabled moves to the disabled section, although the
        // delegate lists it in the Today group. Unsupported traffic appears in neither section.
        EXPECT_EQ(rowNames(1), test.disabled);
        // Half a second is well past the slowest answer of 200 ms, so that one has arrived by the
        // time the rows are read again.
        advance(0.5);
        EXPECT_EQ(rowNames(0), test.today) << "a late answer changes nothing";
    }
}

// The phone's edit screen over the centre's backdrop: the bar with Cancel and Done, the enabled
// rows on their darker ground, the disabled section with a new item's dot.
TEST_F(HTTodayViewSettingsViewControllerTest, EditScreenPNG)
{
    // Set before opening, so that the traffic row is part of the picture.
    setTrafficAnswer(true, 0);
    delegate_->groupItems[HTTodayViewSettingsViewController::kTodayGroup] =
        Items{today_, traffic_, item("clock", "World Clock", true), item("stocks", "Stocks", true), tomorrow_};
    // One new and one older item, so the picture shows a disabled row with the dot and one
    // without.
    delegate_->disabled = {item("books", "Reading List", false, true), item("maps", "Nearby", false)};
    open();
    ASSERT_TRUE(screen_);
    // The backdrop blurs what lies beneath; here that is a dark wallpaper.
    auto image = HTRenderViewToTestImage(screen_->view(), "today-edit-screen-alone", 2);
    ASSERT_TRUE(image);
    // The colour is fully opaque, so the see-through parts of the screen take on its tone.
    ASSERT_TRUE(HTWriteTestImage(HTImageOverColor(image, {0.12, 0.18, 0.3, 1}), "today-edit-screen"));
}

// On the tablet the screen is a panel half the screen's long side wide, centred, 16 points from
// the top and reaching 8 past the bottom, with rounded corners; in the wide mode it lies on a
// darker ground. Laying out again keeps it where it is.
TEST_F(HTTodayViewSettingsViewControllerTabletTest, PanelIsHalfTheScreenAndStays)
{
    struct Case {
        int mode;
        FNSize size;
        // The opacity of the black behind the panel: 0 leaves it clear, 0.15 darkens it.
        double ground;
    };
    // Mode 2 is tried upright and mode 3 lying on its side. The long side is 1366 either way, so
    // the panel keeps one width.
    for (const Case& test : {Case{2, {1024, 1366}, 0}, Case{3, {1366, 1024}, 0.15}}) {
        SCOPED_TRACE(test.mode);
        screen_ = nullptr;
        delegate_->layoutMode = test.mode;
        delegate_->groups = std::vector<std::string>{"TodayGroup", "WidgetGroup"};
        delegate_->groupItems[HTTodayViewSettingsViewController::kTodayGroup] = Items{today_, tomorrow_};
        delegate_->groupItems[HTTodayViewSettingsViewController::kWidgetGroup] =
            Items{item("clock", "World Clock", true), item("stocks", "Stocks", true)};
        delegate_->disabled = {item("books", "Reading List", false, true)};
        open(test.size);
        ASSERT_TRUE(screen_);
        // Half of 1366 is 683. Upright, the panel starts at x = (1024 - 683) / 2 = 170.5 and is
        // 1366 - 16 + 8 = 1358 high; lying, it starts at 341.5 and is 1016 high. The 8 points past
        // the bottom match the corner radius, which keeps the lower rounded corners out of sight.
        const FNRect expected = FNRect::make((test.size.width - 683) / 2, 16, 683, test.size.height - 16 + 8);
        EXPECT_EQ(screen_->navigationView()->frame(), expected);
        EXPECT_EQ(screen_->navigationView()->layer()->cornerRadius(), 8);
        EXPECT_TRUE(screen_->navigationView()->backgroundColor()->isEqual(PWColor::colorWithWhiteAlpha(0, test.ground).get()));
        EXPECT_FALSE(screen_->tableView()->showsVerticalScrollIndicator());
        // A layout that worked from the panel's current frame instead of the screen's bounds would
        // shift or shrink it on this second pass.
        screen_->view()->setNeedsLayout();
        screen_->view()->layoutBelowIfNeeded();
        EXPECT_EQ(screen_->navigationView()->frame(), expected) << "a second layout keeps the panel";
        EXPECT_EQ(screen_->tableView()->numberOfSections(), 3u);
        // The panel reaches past the bottom: the table's last rows may scroll 30 clear of it,
        // raised once however often the screen lays out.
        EXPECT_EQ(screen_->tableView()->contentInset().bottom, 30);
        const PWTableView& table = *screen_->tableView();
        // The largest offset at which the content plus its inset of 30 still reaches the table's
        // lower edge. It is negative when the rows do not fill the table.
        const double furthest = table.contentSize().height + 30 - table.bounds().size.height;
        // Scrolls 500 points too far first, then asks for a rectangle that lies below the content.
        // The table has to settle at its limit, or at 0 when there is nothing to scroll.
        screen_->tableView()->setContentOffsetAnimated({0, furthest + 500}, false);
        screen_->tableView()->scrollRectToVisibleAnimated(FNRect::make(0, table.contentSize().height + 100, 10, 10), false);
        EXPECT_DOUBLE_EQ(screen_->tableView()->contentOffset().y, std::max(furthest, 0.0)) << "scrolled to the end reaches the inset";
        // One picture is enough, and the wide mode is the one with the darker ground.
        if (test.mode == 3) {
            auto image = HTRenderViewToTestImage(screen_->view(), "today-edit-screen-tablet-alone", 1);
            ASSERT_TRUE(image);
            ASSERT_TRUE(HTWriteTestImage(HTImageOverColor(image, {0.12, 0.18, 0.3, 1}), "today-edit-screen-tablet"));
        }
    }
}
