/*
 * Feeds widget data to a real column controller and reads the result back from its table's
 * sections, its widgets, the log and a delegate fake that supplies order and enabled items and
 * records the calls made to it. The fixture boots the shell, then builds the column and lays it
 * out before any datum arrives. Extensions are cached by identifier, so data made at different
 * moments share one extension and a test can reach the connections behind a widget. Time-dependent
 * behaviour is checked by advancing the test's time to just before and just after a limit.
 */
#include "foundation/FNExtension.h"
#include "hearthfoundation/HTFLog.h"
#include "launchstats/LaunchStatsClient.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/_PWLYPackageView.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"
#include "notificationcenter/HTWidgetSectionInfo.h"
#include "notificationcenter/_HTWidgetViewControllerOutOfProcess.h"
#include "notificationui/NZWidgetDatum.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Answers the column from a Today archive of its own: the group's order and which items are enabled.
class WidgetColumnTestDelegate : public HTWidgetHandlingNCColumnViewControllerDelegate {
public:
    // Only ranks widgets; it does not admit them. An identifier that is enabled but missing here
    // counts as unlisted and goes after the listed ones.
    std::vector<std::string> order;
    std::set<std::string> enabled;
    int visibleContentChanges = 0;
    // One entry for each request, holding the set exactly as the column passed it.
    std::vector<std::set<std::string>> enablingRequests;

    std::vector<std::string> orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(
        const HTWidgetHandlingNCColumnViewController&) override
    {
        return order;
    }
    bool isInterfaceItemWithIdentifierEnabled(const std::string& identifier) override { return enabled.contains(identifier); }
    void widgetHandlingNCColumnViewControllerVisibleContentDidChange(HTWidgetHandlingNCColumnViewController&) override
    {
        ++visibleContentChanges;
    }
    void widgetHandlingNCColumnViewControllerRequestsEnablingForDebuggingWidgetsWithIdentifiers(
        HTWidgetHandlingNCColumnViewController&, const std::set<std::string>& identifiers) override
    {
        enablingRequests.push_back(identifiers);
        // Enabling happens before the request returns, so a datum that arrives later belongs to an
        // enabled widget and is given its row.
        enabled.insert(identifiers.begin(), identifiers.end());
    }
};

class HTWidgetColumnTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        // The switch is a free function, not fixture state, so it would stay on after this
        // fixture; TearDown turns it off again.
        HTFSetLogEnabledForTesting(true);
        delegate_->order = {"com.example.b", "com.example.a"};
        // com.example.c and com.example.x are enabled but absent from the order, which gives the
        // tests their unlisted widgets.
        delegate_->enabled = {"com.example.a", "com.example.b", "com.example.c", "com.example.x"};
        column_ = HTNCColumnViewController::make<HTWidgetHandlingNCColumnViewController>();
        column_->setDelegate(delegate_);
        column_->view()->setFrame(FNRect::make(0, 0, 320, 480));
        column_->view()->layoutIfNeeded();
    }
    void TearDown() override { HTFSetLogEnabledForTesting(false); }
    std::shared_ptr<NZWidgetDatum> datum(const std::string& identifier)
    {
        // The lookup inserts a null entry on first use, which is then filled. A test that needs a
        // scripted extension puts it into the map before its first call here, and it is then used
        // as it is.
        auto& extension = extensions_[identifier];
        if (!extension)
            extension = std::make_shared<FNExtension>(identifier);
        // The datum is a new object on each call while the extension is shared, so tests can tell
        // replacing a datum from replacing a widget.
        return std::make_shared<NZWidgetDatum>(identifier, extension);
    }
    std::vector<std::string> sections() const
    {
        std::vector<std::string> identifiers;
        for (const auto& section : column_->ncTableViewController()->orderedSections())
            identifiers.push_back(section->identifier());
        return identifiers;
    }

    std::shared_ptr<WidgetColumnTestDelegate> delegate_ = std::make_shared<WidgetColumnTestDelegate>();
    std::shared_ptr<HTWidgetHandlingNCColumnViewController> column_;
    std::map<std::string, std::shared_ptr<FNExtension>> extensions_;
};

// Widgets stand in the archive's order whenever their data arrives, unlisted ones after the listed
// in the order they came; a widget the archive does not enable gets no row.
TEST_F(HTWidgetColumnTest, WidgetsFollowTheArchiveOrderUnknownsLast)
{
    // The widgets arrive as c, a, disabled, x, b. The archive order moves b and a to the front,
    // and c stays ahead of x because it came first.
    for (const char* identifier : {"com.example.c", "com.example.a", "com.example.disabled", "com.example.x", "com.example.b"})
        column_->widgetDataSourceReplaceWithDatum(datum(identifier));
    EXPECT_EQ(sections(), (std::vector<std::string>{"com.example.b", "com.example.a", "com.example.c", "com.example.x"}));
    // Five data went in but the count is four: the datum of the disabled widget changes nothing
    // visible.
    EXPECT_EQ(delegate_->visibleContentChanges, 4);
    EXPECT_FALSE(column_->widgetWithIdentifier("com.example.disabled"));
    auto widget = column_->widgetWithIdentifier("com.example.a");
    ASSERT_TRUE(widget);
    EXPECT_TRUE(std::dynamic_pointer_cast<_HTWidgetViewControllerOutOfProcess>(widget)) << "widgets run out of process";

    // This datum is a new object, not the one handed in above, so the removal has to match by
    // identifier.
    column_->widgetDataSourceRemoveDatum(datum("com.example.a"));
    EXPECT_EQ(sections(), (std::vector<std::string>{"com.example.b", "com.example.c", "com.example.x"}));
    EXPECT_FALSE(column_->widgetWithIdentifier("com.example.a"));
    // Removing a widget that is already gone is tolerated and leaves only a log line.
    column_->widgetDataSourceRemoveDatum(datum("com.example.a"));
    EXPECT_TRUE(log_.contains("Asked to remove widget section (com.example.a) we don't have"));
}

// A new datum for a widget keeps its view controller (its connection and snapshot); a widget with
// no content loses its section, not itself, and comes back in its place.
TEST_F(HTWidgetColumnTest, NewDatumKeepsTheWidgetAndContentDecidesTheRow)
{
    for (const char* identifier : {"com.example.a", "com.example.b", "com.example.c"})
        column_->widgetDataSourceReplaceWithDatum(datum(identifier));
    auto widget = column_->widgetWithIdentifier("com.example.a");
    bool connected = false;
    widget->connectRemoteViewControllerWithCompletionHandler([&connected](bool done) { connected = done; });
    runUntilIdle();
    ASSERT_TRUE(connected) << "the column hands the widget its datum's extension";
    // Kept so that the later reports come from the connection made before the datum was replaced;
    // it has to survive the replacement.
    auto connection = extensions_["com.example.a"]->currentConnection();

    // Holding on to the old row keeps its address from being reused, so the pointer comparison
    // below cannot be misled.
    const auto rowBefore = column_->ncTableViewController()->rowsInSectionWithIdentifier("com.example.a")->at(0);
    column_->widgetDataSourceReplaceWithDatum(datum("com.example.a"));
    EXPECT_EQ(column_->widgetWithIdentifier("com.example.a"), widget);
    const auto rowAfter = column_->ncTableViewController()->rowsInSectionWithIdentifier("com.example.a")->at(0);
    EXPECT_NE(rowAfter.get(), rowBefore.get()) << "the row is the new datum's";
    EXPECT_TRUE(connection->isRunning());

    // The widget and its connection stay although the section goes; that connection is what later
    // carries the news that there is content again.
    connection->reportHasContent(false);
    runUntilIdle();
    EXPECT_EQ(sections(), (std::vector<std::string>{"com.example.b", "com.example.c"}));
    EXPECT_EQ(column_->widgetWithIdentifier("com.example.a"), widget) << "still known";
    EXPECT_TRUE(connection->isRunning());
    // The section returns between b and c: com.example.a is second in the archive order and
    // com.example.c is unlisted.
    connection->reportHasContent(true);
    runUntilIdle();
    EXPECT_EQ(sections(), (std::vector<std::string>{"com.example.b", "com.example.a", "com.example.c"}));
}

// Enabling answers yes once every widget asked for has arrived, no after 10 s; an enabling that
// times out leaves a newer one's check alone.
TEST_F(HTWidgetColumnTest, EnablingAnswersWithinTenSeconds)
{
    // An unset optional means no answer yet, which the checks must tell apart from an answer of
    // no.
    std::optional<bool> arrived, never, empty;
    // Asking for nothing is answered no within the call itself; no time is advanced before the
    // check.
    column_->_enableWidgetsWithIdentifiersCompletion({}, [&empty](bool done) { empty = done; });
    EXPECT_EQ(empty, std::optional<bool>(false));

    column_->_enableWidgetsWithIdentifiersCompletion({"com.example.n"}, [&arrived](bool done) { arrived = done; });
    ASSERT_EQ(delegate_->enablingRequests.size(), 1u);
    // Still inside the ten seconds, so the datum that arrives next counts as in time.
    advance(9.9);
    EXPECT_FALSE(arrived);
    column_->widgetDataSourceReplaceWithDatum(datum("com.example.n"));
    EXPECT_EQ(arrived, std::optional<bool>(true));
    // This brings the total to 10.9 s, past the limit. A timeout left running would now overwrite
    // the yes with a no.
    advance(1);
    EXPECT_EQ(arrived, std::optional<bool>(true)) << "called once";

    std::optional<bool> older, newer;
    column_->_enableWidgetsWithIdentifiersCompletion({"com.example.p"}, [&older](bool done) { older = done; });
    // The second request starts 5 s after the first. After another 5.1 s the first is 10.1 s old
    // and has timed out, while the second is 5.1 s old and still waiting; at 7.1 s its datum
    // arrives and it answers yes.
    advance(5);
    column_->_enableWidgetsWithIdentifiersCompletion({"com.example.q"}, [&newer](bool done) { newer = done; });
    advance(5.1);
    EXPECT_EQ(older, std::optional<bool>(false));
    EXPECT_FALSE(newer);
    advance(2);
    column_->widgetDataSourceReplaceWithDatum(datum("com.example.q"));
    EXPECT_EQ(newer, std::optional<bool>(true));

    column_->_enableWidgetsWithIdentifiersCompletion({"com.example.m"}, [&never](bool done) { never = done; });
    advance(10.1);
    EXPECT_EQ(never, std::optional<bool>(false));
}

// Ahead of a pull-down the hidden centre's widgets are refreshed: connected, updated, shown off
// screen, captured and let go, the launch statistics hearing the start and the end; never while the
// centre shows.
TEST_F(HTWidgetColumnTest, PreWarmingRefreshesWidgetsOnlyWhileTheCentreIsHidden)
{
    const std::string identifier = "com.example.newsreader.headlines";
    delegate_->enabled.insert(identifier);
    FNExtensionScript drawing;
    // Gives the extension a layer tree to draw, so that the capture has a picture to store.
    drawing.layerArchive = _PWLYPackageView::archiveDataWithLayerTree(FNValue::dictionary({{"frame", FNValue::array({0, 0, 320, 90})},
                                                                                           {"background", FNValue::array({1, 1, 1, 1})}}))
                               .value();
    // Has to be in the map before datum() runs, or datum() would create an extension without the
    // drawing.
    extensions_[identifier] = std::make_shared<FNExtension>(identifier, drawing);
    column_->widgetDataSourceReplaceWithDatum(datum(identifier));
    auto centre = HTNotificationCenterController::sharedInstance();
    ASSERT_FALSE(centre->isVisible());
    // Cleared just before the refresh, so the two entries counted below can only come from it.
    LaunchStatsSimulation::reset();
    auto stats = std::make_shared<LaunchStatsClient>();

    std::vector<std::string> updated;
    // The empty list stands for the column's widgets rather than for none: the one widget comes
    // back in the answer.
    column_->updateWidgetsWithIdentifiersLaunchStatsCompletion({}, stats, [&updated](const std::vector<std::string>& list) { updated = list; });
    // The answer names the widgets that will be refreshed; the refresh itself runs during the
    // seconds advanced below.
    EXPECT_EQ(updated, std::vector<std::string>{identifier}) << "answered at once";
    advance(7);
    const auto record = LaunchStatsSimulation::record();
    ASSERT_EQ(record.size(), 2u);
    // A search from the end limited to position 0 is a begins-with test. The sequence number is
    // left out of the prefix because its value is not known beforehand.
    EXPECT_EQ(record[0].rfind("started " + identifier + " result 0 trigger 1 sequence ", 0), 0u) << record[0];
    EXPECT_EQ(record[1].rfind("ended " + identifier + " result 0 trigger 1 sequence ", 0), 0u) << record[1];
    // Compares the text from the last space on, which is the sequence number, so the end is tied
    // to its own start.
    EXPECT_EQ(record[0].substr(record[0].rfind(' ')), record[1].substr(record[1].rfind(' '))) << "one sequence number";
    auto widget = std::dynamic_pointer_cast<_HTWidgetViewControllerOutOfProcess>(column_->widgetWithIdentifier(identifier));
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->snapshotView()) << "the centre opens on the fresh snapshot";
    EXPECT_EQ(widget->contentProvidingView(), widget->snapshotView());
    EXPECT_FALSE(widget->remoteViewController()) << "let go again";
    // Counted after the first refresh is over; the same count at the end shows that no connection
    // was opened while the centre was visible.
    const auto connections = extensions_[identifier]->connections().size();

    centre->presentAnimated(false);
    runTransitions();
    ASSERT_TRUE(centre->isVisible());
    column_->updateWidgetsWithIdentifiersLaunchStatsCompletion({identifier}, stats, nullptr);
    advance(7);
    // The centre's own showing is an event of its own; no widget is pre-warmed meanwhile.
    const auto shown = LaunchStatsSimulation::record();
    // The record was not reset, so the two lines are the start and end of the earlier refresh.
    // Counting by prefix leaves out the centre's own event.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& line) { return line.rfind("started ", 0) == 0 || line.rfind("ended ", 0) == 0; }),
              2)
        << "nothing while the centre shows";
    EXPECT_EQ(extensions_[identifier]->connections().size(), connections);
}

} // namespace

// The Today order: the Today summary, traffic conditions, the rest by the group's order (unlisted
// after, in the order they came), the Tomorrow summary; an item equals itself.
TEST_F(HTWidgetColumnTest, TodayOrderPutsSummariesAroundTheGuideOrder)
{
    auto item = [](const std::string& identifier) -> std::shared_ptr<HTInterfaceItemInfo> {
        return HTWidgetSectionInfo::sectionInfoWithIdentifier(identifier);
    };
    const auto today = item(HTSNotificationCenterTodaySectionIdentifier);
    const auto tomorrow = item(HTSNotificationCenterTomorrowSectionIdentifier);
    const auto traffic = item("com.varnel.Waymark");
    for (const auto& same : {today, tomorrow, traffic, item("com.example.a")})
        EXPECT_EQ(same->compare(*same), 0) << same->identifier();
    EXPECT_EQ(today->compare(*traffic), -1);
    EXPECT_EQ(traffic->compare(*item("com.example.a")), -1);
    EXPECT_EQ(tomorrow->compare(*item("com.example.a")), 1);
    // Zero although the delegate's order puts b before a: comparing two items knows nothing of the
    // group's order, which only the column's sort brings in.
    EXPECT_EQ(item("com.example.a")->compare(*item("com.example.b")), 0);

    // The input is deliberately out of place, with Tomorrow first and Today last. unlisted2 stands
    // before unlisted1 so that sorting by name would give a different result from keeping the
    // order of arrival.
    std::vector<std::shared_ptr<HTInterfaceItemInfo>> items{tomorrow, item("com.example.unlisted2"), item("com.example.a"),
                                                            traffic, item("com.example.unlisted1"), item("com.example.b"), today};
    column_->_sortInterfaceItems(items);
    std::vector<std::string> sorted;
    for (const auto& sortedItem : items)
        sorted.push_back(sortedItem->identifier());
    EXPECT_EQ(sorted, (std::vector<std::string>{HTSNotificationCenterTodaySectionIdentifier, "com.varnel.Waymark", "com.example.b",
                                                "com.example.a", "com.example.unlisted2", "com.example.unlisted1",
                                                HTSNotificationCenterTomorrowSectionIdentifier}));
}
