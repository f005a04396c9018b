/*
 * Drives the shared server through an observer and compares the lines a recording delegate
 * collects, so both the content and the order of callbacks are checked. The observer must get its
 * delegate and connect, and the run loop must run, before the connection is reported; the later
 * requests are checked straight after each call. The sort test uses no server: it compares
 * bulletins directly through descriptors.
 */
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what a connected observer hears of sections and bulletins.
struct SectionsDelegate : POObserverDelegate {
    // In order of arrival. Tests compare the whole list, so an extra or misplaced callback fails
    // as surely as a missing one.
    std::vector<std::string> events;
    void observerNoteServerConnectionStateChanged(POObserver&, bool connected) override
    {
        events.push_back(connected ? "connected" : "disconnected");
    }
    void observerUpdateSectionInfo(POObserver&, const std::shared_ptr<POSectionInfo>& info) override
    {
        events.push_back("section " + info->sectionID());
    }
    void observerUpdateSectionOrderRule(POObserver&, int rule) override { events.push_back("rule " + std::to_string(rule)); }
    // The feed written is the one the server passes, not all of the bulletin's feeds: b, published
    // to 0x1 | 0x8, is recorded as "add b 1" by an observer of 0x1.
    void observerAddBulletinForFeed(POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed) override
    {
        events.push_back("add " + bulletin->bulletinID() + " " + std::to_string(feed));
    }
    void observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin) override
    {
        events.push_back("remove " + bulletin->bulletinID());
    }
};

// Sets no date, which the sort test relies on for its undated bulletin.
std::shared_ptr<POBulletin> sectionsBulletin(const std::string& identifier, const std::string& section, bool clearable = true)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID(section);
    bulletin->setClearable(clearable);
    return bulletin;
}

class POServerSectionsTest : public testing::Test {
protected:
    // Built with the fixture, so each test body runs wholly on a virtual clock of its own.
    FNVirtualClockScope clock_;
};

} // namespace

// A connected observer hears it is connected, of new sections by their first bulletin, of rules; it lists a section's bulletins and clears them.
TEST_F(POServerSectionsTest, ConnectedObserversFollowSections)
{
    auto server = POServer::sharedInstance();
    server->setAllowsPublication(true);
    auto delegate = std::make_shared<SectionsDelegate>();
    auto observer = std::make_shared<POObserver>();
    // Set before connect(), so the report of the connection has a delegate to reach.
    observer->setDelegate(delegate);
    observer->connect();
    EXPECT_TRUE(delegate->events.empty()) << "the connection comes up on the main queue";
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(delegate->events, std::vector<std::string>{"connected"});
    // Of the three bulletins below, a (0x1) and b (0x9) meet this mask; c (0x8) shares no bit with
    // it and gives no add line.
    observer->setObserverFeed(0x1);

    server->publishBulletinForFeedsPlayLightsAndSirens(sectionsBulletin("a", "com.example.one"), 0x1, false);
    // Same section as a, so only the add line follows; the section is not announced again.
    server->publishBulletinForFeedsPlayLightsAndSirens(sectionsBulletin("b", "com.example.one", false), 0x1 | 0x8, false);
    server->publishBulletinForFeedsPlayLightsAndSirens(sectionsBulletin("c", "com.example.one"), 0x8, false);
    server->setSectionOrderRule(2);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"connected", "section com.example.one", "add a 1", "add b 1", "rule 2"}));

    delegate->events.clear();
    // The listing comes back through the ordinary add callback, before the call returns. It keeps
    // to the observer's feed, so c is left out.
    observer->requestListBulletinsForSectionID("com.example.one");
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"add a 1", "add b 1"}));
    delegate->events.clear();
    // Clearing goes by section, not by the observer's feed: c is removed, and reported here,
    // though this observer never had it added. A delegate must therefore accept a removal for a
    // bulletin it does not know.
    observer->clearSection("com.example.one");
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"remove a", "remove c"})) << "only clearable bulletins go";

    // The server's order puts the user's sections first; sections list newest first by default.
    server->setSectionInfo(std::make_shared<POSectionInfo>("com.example.two", 0));
    // Names only one section. The other is still listed, after it, and com.example.two counts as
    // active through its section info alone, with no bulletin published.
    server->setSectionOrder({"com.example.two"});
    std::vector<std::string> active;
    // The completion writes to a local by reference and the result is read on the next statement,
    // so it has to run before the call returns. The two requests below depend on the same.
    observer->getSectionInfoForActiveSectionsWithCompletion([&](auto infos) {
        for (const auto& info : infos)
            active.push_back(info->sectionID());
    });
    EXPECT_EQ(active, (std::vector<std::string>{"com.example.two", "com.example.one"}));
    std::vector<std::shared_ptr<POSortDescriptor>> descriptors;
    observer->getSortDescriptorsForSectionIDWithCompletion("com.example.one", [&](auto given) { descriptors = given; });
    // An assertion, not an expectation: it ends the test before descriptors[0] could be read from
    // an empty vector.
    ASSERT_EQ(descriptors.size(), 1u);
    EXPECT_EQ(descriptors[0]->key(), "date");
    EXPECT_FALSE(descriptors[0]->ascending());
    POSectionParameters parameters{};
    observer->getParametersForSectionIDWithCompletion("com.example.one", [&](POSectionParameters given) { parameters = given; });
    EXPECT_EQ(parameters.messageNumberOfLines, kPOSectionParametersDefaultMessageNumLines);
}

// Descriptors compare by their key both ways; a bulletin without the key sorts first; unknown keys are dropped.
TEST_F(POServerSectionsTest, SortDescriptorsCompareByKey)
{
    auto early = sectionsBulletin("early", "s");
    early->setDate(10);
    auto late = sectionsBulletin("late", "s");
    late->setDate(20);
    auto undated = sectionsBulletin("undated", "s");
    struct Case {
        std::string key;
        bool ascending;
        std::shared_ptr<POBulletin> first, second;
        FNComparisonResult expected;
    };
    // With dates 10 and 20 the ascending key gives Ascending, and the same pair flips when
    // ascending is false. The last case compares strings: "late" sorts after "early", so the
    // result is Descending.
    for (const auto& test : std::vector<Case>{{"date", true, early, late, FNComparisonResult::Ascending},
                                              {"date", false, early, late, FNComparisonResult::Descending},
                                              {"date", true, undated, early, FNComparisonResult::Ascending},
                                              {"date", true, early, early, FNComparisonResult::Same},
                                              {"bulletinID", true, late, early, FNComparisonResult::Descending}})
        EXPECT_EQ(POSortDescriptor(test.key, test.ascending).compareObjectToObject(*test.first, *test.second), test.expected)
            << test.key << " " << test.first->bulletinID();
    // Three entries go in and one comes out: "colour" is no sort key of a bulletin, and a null
    // descriptor is skipped as well.
    const auto valid = POBulletin::validSortDescriptorsFromSortDescriptors(
        {POSortDescriptor::sortDescriptorWithKeyAscending("colour", true), POSortDescriptor::sortDescriptorWithKeyAscending("date", true), nullptr});
    ASSERT_EQ(valid.size(), 1u);
    EXPECT_EQ(valid[0]->key(), "date");
}
