/*
 * Checks which observers the server tells of a bulletin, with which feed bits and in what order. A
 * Client pairs an observer with a recording delegate and never calls connect(); most results are
 * compared straight after the server call, with no run loop in between. The expiration tests add a
 * seven-day limit and a virtual clock, then let bulletins age by advancing time, setting the wall
 * clock or modifying a date.
 */
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what its observer is told, one line each.
struct RecordingDelegate : POObserverDelegate {
    std::vector<std::string> events;
    // Leaves the reply uncalled. The feed recorded is the set of bits shared with the observer,
    // and the title is written so that a later modification can be told from the first delivery.
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(POObserver&, const std::shared_ptr<POBulletin>& bulletin,
                                                               std::uint32_t feed, bool sirens, const Reply&) override
    {
        events.push_back("add " + bulletin->bulletinID() + " " + bulletin->title() + " feed " + std::to_string(feed) +
                         (sirens ? " sirens" : ""));
    }
    void observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin) override
    {
        events.push_back("modify " + bulletin->bulletinID() + " " + bulletin->title());
    }
    void observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin) override
    {
        events.push_back("remove " + bulletin->bulletinID());
    }
    // Writes the number of identifiers only, so {"a", "zz"} reads "invalidate 2" even though zz
    // was never published.
    void observerNoteInvalidatedBulletinIDs(POObserver&, const std::set<std::string>& ids) override
    {
        events.push_back("invalidate " + std::to_string(ids.size()));
    }
    void observerNoteAlertBehaviorOverridesChanged(POObserver&, std::uint32_t overrides) override
    {
        events.push_back("overrides " + std::to_string(overrides));
    }
};

// Holds the delegate as well as the observer, so a test can read the recorded lines after each
// call. The feed is a mask and may name several feeds at once, as 0x102 does.
struct Client {
    std::shared_ptr<POObserver> observer = std::make_shared<POObserver>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    explicit Client(std::uint32_t feed)
    {
        observer->setObserverFeed(feed);
        observer->setDelegate(delegate);
    }
};

// The default section matters where removal is limited to one section. The bulletin has no date,
// so it does not expire unless dated() gives it one.
std::shared_ptr<POBulletin> bulletin(const std::string& identifier, const std::string& title = "t",
                                     const std::string& section = "com.varnel.mail")
{
    auto made = std::make_shared<POBulletin>();
    made->setBulletinID(identifier);
    made->setTitle(title);
    made->setSectionID(section);
    return made;
}

class POServerTest : public ::testing::Test {
protected:
    std::shared_ptr<POServer> server = POServer::sharedInstance();
    // Publication has to be on before a test publishes, since bulletins sent while it is off wait
    // instead of reaching observers.
    void SetUp() override { server->setAllowsPublication(true); }
};

} // namespace

// Each observer whose feed mask meets the bulletin's feeds is told, with the bits they share.
TEST_F(POServerTest, DeliversToObserversOfTheBulletinsFeeds)
{
    // The bulletin's 0x0B is 0x08 | 0x02 | 0x01. Against 0x102 only 0x02 is shared, so that client
    // hears feed 2 and its 0x100 bit plays no part; the other two hear 8 and 1.
    Client banners(0x102), lock(0x08), centre(0x01);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("a"), 0x0B, true);
    EXPECT_EQ(banners.delegate->events, (std::vector<std::string>{"add a t feed 2 sirens"}));
    EXPECT_EQ(lock.delegate->events, (std::vector<std::string>{"add a t feed 8 sirens"}));
    EXPECT_EQ(centre.delegate->events, (std::vector<std::string>{"add a t feed 1 sirens"}));
}

// Nothing flows until publication is allowed; then what waited comes in the order it came.
TEST_F(POServerTest, HoldsPublicationsUntilAllowed)
{
    server->setAllowsPublication(false);
    Client banners(0x02);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("a"), 0x02, true);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("b"), 0x02, false);
    EXPECT_TRUE(banners.delegate->events.empty());
    // The waiting bulletins are delivered within this call, each with the sirens flag it was
    // published with: true for a, false for b.
    server->setAllowsPublication(true);
    EXPECT_EQ(banners.delegate->events, (std::vector<std::string>{"add a t feed 2 sirens", "add b t feed 2"}));
}

// Modifying reaches only holders of a published bulletin; withdrawing tells them and forgets it.
TEST_F(POServerTest, ModifiesAndWithdrawsPublishedBulletins)
{
    Client banners(0x02), other(0x01);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("a"), 0x02, true);
    // An identifier that was never published answers false and produces no callback.
    EXPECT_FALSE(server->modifyBulletin(bulletin("unknown")));
    // The bulletin is matched by its identifier, not by object: this is a new object with the same
    // ID, and the observer is handed the new title.
    EXPECT_TRUE(server->modifyBulletin(bulletin("a", "new")));
    EXPECT_TRUE(server->withdrawBulletinWithID("a"));
    // The first withdrawal made the server forget the bulletin, so repeating it answers false and
    // no second remove line appears.
    EXPECT_FALSE(server->withdrawBulletinWithID("a"));
    EXPECT_EQ(banners.delegate->events, (std::vector<std::string>{"add a t feed 2 sirens", "modify a new", "remove a"}));
    EXPECT_TRUE(other.delegate->events.empty());
}

// Taking bulletins off one feed leaves them on the others; clearing takes them off every feed.
TEST_F(POServerTest, RemovesFromOneFeedOrClearsFromAll)
{
    Client banners(0x02), lock(0x08);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("a"), 0x0A, true);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("b", "t", "com.varnel.other"), 0x0A, true);
    // The feed argument decides where bulletins come off, not the caller's own feed: a client of
    // 0x02 takes a off 0x08, leaving 0x0A without 0x08, which is 0x02. Bulletin b is named too but
    // stays, because its section must match as well.
    banners.observer->removeBulletinsInSectionFromFeed({"a", "b"}, "com.varnel.mail", 0x08);
    EXPECT_EQ(server->feedsOfBulletinWithID("a"), 0x02u);
    EXPECT_EQ(server->feedsOfBulletinWithID("b"), 0x0Au) << "another section's bulletin stays";
    EXPECT_EQ(lock.delegate->events.back(), "remove a");
    // Takes off the remaining 0x02, so no feed is left. The client that asked for the clearing is
    // told of the removal like any other holder.
    banners.observer->clearBulletinsInSection({"a"}, "com.varnel.mail");
    EXPECT_EQ(server->feedsOfBulletinWithID("a"), 0u);
    EXPECT_EQ(banners.delegate->events.back(), "remove a");
}

// Invalidation, the overrides and refusals of bulletins no one could name.
TEST_F(POServerTest, InvalidatesTellsOverridesAndRefusesNamelessBulletins)
{
    Client banners(0x02);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("a"), 0x02, false);
    // Takes a off its feeds, yet the observer hears a single invalidation and no remove line.
    server->invalidateBulletinIDs({"a", "zz"});
    server->setAlertBehaviorOverrides(1);
    // An empty identifier, an empty section and a null bulletin each answer false and add nothing
    // to the recorded events.
    EXPECT_FALSE(server->publishBulletinForFeedsPlayLightsAndSirens(bulletin(""), 0x02, true));
    EXPECT_FALSE(server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("c", "t", ""), 0x02, true));
    EXPECT_FALSE(server->publishBulletinForFeedsPlayLightsAndSirens(nullptr, 0x02, true));
    EXPECT_EQ(banners.delegate->events, (std::vector<std::string>{"add a t feed 2", "invalidate 2", "overrides 1"}));
    EXPECT_EQ(server->feedsOfBulletinWithID("a"), 0u);
    std::uint32_t overrides = 0;
    banners.observer->getAlertBehaviorOverridesWithCompletion([&](std::uint32_t value) { overrides = value; });
    EXPECT_EQ(overrides, 1u);
}

namespace {

// In seconds, the unit of the dates and of the time steps below.
constexpr double kDay = 24 * 3600.0;

class POServerExpirationTest : public POServerTest {
protected:
    void SetUp() override
    {
        POServerTest::SetUp();
        // Negative because the limit is an offset from now: a bulletin dated before now minus
        // 604800 seconds has expired.
        POServerSetDefaultExpirationComponents(-7 * kDay);
    }
    // The limit is held by the server, not the fixture, so it is taken off here to keep it from
    // reaching tests that run later. The virtual clock is still in place at this point, as members
    // are destroyed after TearDown.
    void TearDown() override { server->setDefaultExpirationComponents(std::nullopt); }
    // The age is in seconds before the clock's time at the moment of the call, so a bulletin made
    // after the clock has moved is dated from the moved time.
    static std::shared_ptr<POBulletin> dated(const std::string& identifier, double age)
    {
        auto made = bulletin(identifier);
        made->setDate(FNDate::now().timeIntervalSinceReferenceDate - age);
        return made;
    }

    // Starts after the base fixture has fetched the server and before SetUp sets the limit.
    FNVirtualClockScope clock_;
};

} // namespace

// A bulletin dated more than the expiration ago is withdrawn from its feeds when it comes due;
// younger ones and undated ones stay.
TEST_F(POServerExpirationTest, WithdrawsBulletinsOnceOlderThanTheExpiration)
{
    Client centre(0x01);
    server->publishBulletinForFeedsPlayLightsAndSirens(dated("old", 6 * kDay), 0x01, false);
    server->publishBulletinForFeedsPlayLightsAndSirens(dated("young", kDay), 0x01, false);
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("undated"), 0x01, false);
    centre.delegate->events.clear();

    // "old" starts at six days, so this brings it to seven days less one second, just inside the
    // limit.
    FNRunLoopTesting::advanceTimeForTesting(kDay - 1);
    EXPECT_TRUE(centre.delegate->events.empty());
    EXPECT_EQ(server->feedsOfBulletinWithID("old"), 0x01u);

    // Now one second past the limit. The withdrawal comes from time passing on the run loop;
    // nothing calls the server.
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(centre.delegate->events, (std::vector<std::string>{"remove old"}));
    EXPECT_EQ(server->feedsOfBulletinWithID("old"), 0u);

    // The next one comes due in turn.
    FNRunLoopTesting::advanceTimeForTesting(5 * kDay);
    // Time has moved six days and one second in all, which puts "young", one day old at the start,
    // one second past the limit too.
    EXPECT_EQ(centre.delegate->events, (std::vector<std::string>{"remove old", "remove young"}));
    EXPECT_EQ(server->feedsOfBulletinWithID("undated"), 0x01u);
}

// An already expired bulletin is refused; one that aged past the expiration while publication
// waited is dropped; a wall clock set forward expires at once.
TEST_F(POServerExpirationTest, RefusesExpiredAndExpiresWhenTheClockIsSet)
{
    Client centre(0x01);
    EXPECT_FALSE(server->publishBulletinForFeedsPlayLightsAndSirens(dated("stale", 8 * kDay), 0x01, false));
    EXPECT_TRUE(centre.delegate->events.empty());

    server->setAllowsPublication(false);
    // Accepted, because at this moment it still has ten seconds left; age is checked again when
    // publication is allowed.
    EXPECT_TRUE(server->publishBulletinForFeedsPlayLightsAndSirens(dated("waiting", 7 * kDay - 10), 0x01, false));
    // Sixty seconds forward puts the waiting bulletin fifty seconds past the limit, so it is never
    // delivered and needs no removal.
    clock_.clock().setNow(FNDate::now().dateByAddingTimeInterval(60));
    server->setAllowsPublication(true);
    EXPECT_TRUE(centre.delegate->events.empty());

    server->publishBulletinForFeedsPlayLightsAndSirens(dated("fresh", 3 * kDay), 0x01, false);
    // Three days old plus five makes eight. The run loop is then run so that the withdrawal can
    // happen before the check.
    clock_.clock().setNow(FNDate::now().dateByAddingTimeInterval(5 * kDay));
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(centre.delegate->events, (std::vector<std::string>{"add fresh t feed 1", "remove fresh"}));
}

// A modified date counts at once: moved back past the expiration the bulletin goes; moved nearer
// the limit, its withdrawal comes that much sooner.
TEST_F(POServerExpirationTest, ModifiedDatesMoveTheExpiry)
{
    Client centre(0x01);
    server->publishBulletinForFeedsPlayLightsAndSirens(dated("back", kDay), 0x01, false);
    server->publishBulletinForFeedsPlayLightsAndSirens(dated("nearer", kDay), 0x01, false);
    centre.delegate->events.clear();

    // Eight days is already past the limit, so both callbacks come within this call, the
    // modification first and then the removal.
    server->modifyBulletin(dated("back", 8 * kDay));
    EXPECT_EQ(centre.delegate->events, (std::vector<std::string>{"modify back t", "remove back"}));
    EXPECT_EQ(server->feedsOfBulletinWithID("back"), 0u);

    centre.delegate->events.clear();
    // Leaves thirty seconds where the old date left six days; advancing by 31 shows that the
    // expiry follows the new date.
    server->modifyBulletin(dated("nearer", 7 * kDay - 30));
    FNRunLoopTesting::advanceTimeForTesting(31);
    EXPECT_EQ(centre.delegate->events, (std::vector<std::string>{"modify nearer t", "remove nearer"}));
}
