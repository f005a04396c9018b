/*
 * Drives the shared bulletin banner source from both ends: bulletins go in through the in-process
 * server, and banners come out through a test target that logs its calls as strings. A posted
 * bulletin passes from the server to the source's queue, then leaves as a banner item when
 * dequeued, and a test can make that item the target's current banner. The tests read results from
 * the queue's contents, the target's event log and the feeds the server still lists for a
 * bulletin. Server and source are shared instances, while each test registers a target of its own
 * before it asks for the source.
 */
#include "bulletins/HTBulletinBannerController.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "foundation/FNDate.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "support/HTTestBannerTarget.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The title starts out equal to the identifier, so a test that later sets another title can tell
// new content from old under the same identifier.
std::shared_ptr<POBulletin> bulletin(const std::string& identifier, const std::string& section = "com.varnel.mail", int subtype = 0)
{
    auto made = std::make_shared<POBulletin>();
    made->setBulletinID(identifier);
    made->setSectionID(section);
    made->setSectionSubtype(subtype);
    made->setTitle(identifier);
    return made;
}

// Common ground for the tests here, including the parameterized ones, which derive from it.
class HTBulletinBannerControllerTest : public testing::Test {
protected:
    std::shared_ptr<POServer> server = POServer::sharedInstance();
    std::shared_ptr<HTTestBannerTarget> target = std::make_shared<HTTestBannerTarget>();
    std::shared_ptr<HTBulletinBannerController> source;

    void SetUp() override
    {
        server->setAllowsPublication(true);
        // Registered before the source is fetched, so that the source finds a main-screen target
        // already in place. This also puts "register" first in the target's event log.
        HTUIBannerTargetManager::sharedInstance()->registerTargetImplementation(target);
        source = HTBulletinBannerController::sharedInstance();
    }
    void post(const std::shared_ptr<POBulletin>& posted, bool sirens = true)
    {
        // Publishing to two feeds lets a test see a bulletin leave the lock-screen feed while it
        // stays in the banner feed.
        server->publishBulletinForFeedsPlayLightsAndSirens(posted, HTBulletinFeedBanners | HTBulletinFeedLockScreen, sirens);
    }
    // Joins identifier and title in queue order, so one comparison checks order, membership and
    // content. An untouched bulletin "a" reads "a:a"; after its title is replaced it reads
    // "a:newer".
    std::vector<std::string> queued() const
    {
        std::vector<std::string> identifiers;
        for (const auto& queuedBulletin : source->queuedBulletins())
            identifiers.push_back(queuedBulletin->bulletinID() + ":" + queuedBulletin->title());
        return identifiers;
    }
    // Gives null when the source returns no item or one of another type, so callers that use the
    // item check it first.
    std::shared_ptr<HTBulletinBannerItem> dequeue()
    {
        return std::dynamic_pointer_cast<HTBulletinBannerItem>(source->dequeueNextBannerItemForTarget(target));
    }
    // Stands in for a target presenting a banner: the item is taken off the queue and set as
    // current by hand. Call it with an empty queue, or an earlier bulletin may be dequeued instead
    // of this one.
    void show(const std::shared_ptr<POBulletin>& shown)
    {
        post(shown);
        target->current = std::make_shared<HTUIBannerContext>(dequeue(), source, target);
    }
};

} // namespace

// The source takes the main-screen target already there, and is signalled for each queued bulletin.
TEST_F(HTBulletinBannerControllerTest, AdoptsTheMainScreenTargetAndSignalsIt)
{
    EXPECT_EQ(source->bannerTarget(), target);
    post(bulletin("a"));
    EXPECT_EQ(target->events, (std::vector<std::string>{"register", "signal"}));
    auto car = std::make_shared<HTTestBannerTarget>();
    car->idiom = 1;
    HTUIBannerTargetManager::sharedInstance()->registerTargetImplementation(car);
    EXPECT_TRUE(car->events.empty()) << "a car screen's target is not the source's";
}

// Only deliveries asking for lights and sirens queue; the reply echoes the flag.
TEST_F(HTBulletinBannerControllerTest, QueuesOnlyLightsAndSirensDeliveries)
{
    post(bulletin("quiet"), false);
    post(bulletin("loud"), true);
    EXPECT_EQ(queued(), (std::vector<std::string>{"loud:loud"}));
    std::vector<bool> replies;
    // Calls the observer method directly, because the reply can't be seen when publishing through
    // the server.
    for (bool sirens : {true, false})
        source->observerAddBulletinForFeedPlayLightsAndSirensWithReply(*source->observer(), bulletin("r"), 2, sirens,
                                                                      [&](bool flag) { replies.push_back(flag); });
    EXPECT_EQ(replies, (std::vector<bool>{true, false}));
}

// A bulletin delivered again while queued keeps its place with the newer content; a
// modification replaces a queued copy but never queues one.
TEST_F(HTBulletinBannerControllerTest, SameIdentifierKeepsItsPlaceWithNewContent)
{
    post(bulletin("a"));
    post(bulletin("b"));
    // A separate object with the same identifier, so the match has to be made by identifier and
    // not by pointer.
    auto newer = bulletin("a");
    newer->setTitle("newer");
    post(newer);
    auto modified = bulletin("b");
    modified->setTitle("modified");
    server->modifyBulletin(modified);
    // Delivered without sirens, so the server knows "c" but the source has not queued it. The
    // modification that follows must not bring it in.
    server->publishBulletinForFeedsPlayLightsAndSirens(bulletin("c"), HTBulletinFeedBanners, false);
    auto notQueued = bulletin("c");
    server->modifyBulletin(notQueued);
    EXPECT_EQ(queued(), (std::vector<std::string>{"a:newer", "b:modified"}));
}

// With quiet mode on (overrides 1) only bulletins that override it queue.
TEST_F(HTBulletinBannerControllerTest, QuietModeDropsBulletinsThatDoNotOverrideIt)
{
    server->setAlertBehaviorOverrides(1);
    post(bulletin("plain"));
    auto urgent = bulletin("urgent");
    urgent->setBulletinAlertShouldOverrideQuietMode(true);
    post(urgent);
    // Ends quiet mode. "plain" is still missing from the queue afterwards, so a bulletin dropped
    // in quiet mode is not held back for later.
    server->setAlertBehaviorOverrides(2);
    post(bulletin("later"));
    EXPECT_EQ(queued(), (std::vector<std::string>{"urgent:urgent", "later:later"}));
}

// The first two counts leave out the seed. The last two are read after a single dequeue.
struct FoldCase {
    int sameKind;
    int otherSubtype;
    size_t folded;
    size_t leftQueued;
};

class HTBulletinBannerFoldTest : public HTBulletinBannerControllerTest, public testing::WithParamInterface<FoldCase> {};

// Three or more of the seed's section and subtype fold into its banner; one or two stay apart;
// another subtype never folds.
TEST_P(HTBulletinBannerFoldTest, FoldsThreeOrMoreOfTheSeedsKind)
{
    // Posted first, so it heads the queue and becomes the seed.
    post(bulletin("seed"));
    for (int i = 0; i < GetParam().sameKind; ++i)
        post(bulletin("same" + std::to_string(i)));
    for (int i = 0; i < GetParam().otherSubtype; ++i)
        post(bulletin("other" + std::to_string(i), "com.varnel.mail", 1));
    // Peeking must also leave the queue alone: had it removed the seed, the dequeue below would
    // return another bulletin.
    auto peeked = std::dynamic_pointer_cast<HTBulletinBannerItem>(source->peekNextBannerItemForTarget(target));
    ASSERT_NE(peeked, nullptr);
    EXPECT_FALSE(peeked->isFolded()) << "a peek never folds";
    auto item = dequeue();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->seedBulletin()->bulletinID(), "seed");
    EXPECT_EQ(item->additionalBulletins().size(), GetParam().folded);
    EXPECT_EQ(source->queuedBulletins().size(), GetParam().leftQueued);
}

// In {4, 2, 4, 2} seven bulletins are posted: the seed takes the four of its kind and the two
// others stay. In {2, 3, 0, 5} only two match, and the three of another subtype don't help reach
// the threshold, so all five stay.
INSTANTIATE_TEST_SUITE_P(Cases, HTBulletinBannerFoldTest,
                         testing::Values(FoldCase{1, 0, 0, 1}, FoldCase{2, 0, 0, 2}, FoldCase{3, 0, 3, 0},
                                         FoldCase{4, 2, 4, 2}, FoldCase{2, 3, 0, 5}), TSParamName());

// The seed and the folded bulletins leave the lock-screen feed unless the seed may be added there
// while unlocked.
TEST_F(HTBulletinBannerControllerTest, DequeuedBulletinsLeaveTheLockScreenFeed)
{
    post(bulletin("a"));
    auto kept = bulletin("b");
    kept->setAllowsAddingToLockScreenWhenUnlocked(true);
    post(kept);
    // One dequeue per bulletin: "a" has just one other of its kind waiting, too few to fold.
    dequeue();
    dequeue();
    EXPECT_EQ(server->feedsOfBulletinWithID("a"), HTBulletinFeedBanners);
    EXPECT_EQ(server->feedsOfBulletinWithID("b"), HTBulletinFeedBanners | HTBulletinFeedLockScreen);
}

// Across the cases only the pulled-down state decides the outcome; stickiness changes nothing.
struct WithdrawCase {
    const char* name;
    bool sticky;
    bool modal;
    bool withdrawn;
};

class HTBulletinBannerWithdrawTest : public HTBulletinBannerControllerTest, public testing::WithParamInterface<WithdrawCase> {};

// Removal withdraws a plain or sticky banner, never a pulled-down one; a removal of another
// bulletin leaves it.
TEST_P(HTBulletinBannerWithdrawTest, WithdrawsTheBannerOfARemovedBulletin)
{
    const auto& c = GetParam();
    auto shown = bulletin("a");
    shown->setSticky(c.sticky);
    show(shown);
    // Posted after the banner is up, so it waits in the queue and is no part of what shows.
    post(bulletin("other"));
    target->modal = c.modal;
    // Drops the registration and signal entries, so that whatever is logged from here on comes
    // from the removals.
    target->events.clear();
    server->withdrawBulletinWithID("other");
    EXPECT_TRUE(target->events.empty());
    server->withdrawBulletinWithID("a");
    EXPECT_EQ(target->events, c.withdrawn ? std::vector<std::string>{"withdraw"} : std::vector<std::string>{}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, HTBulletinBannerWithdrawTest,
                         testing::Values(WithdrawCase{"plain", false, false, true}, WithdrawCase{"sticky", true, false, true},
                                         WithdrawCase{"pulled down", true, true, false},
                                         WithdrawCase{"plain pulled down", false, true, false}), TSParamName());

// Invalidation withdraws the banner of an invalidated seed and empties the queue of the rest.
TEST_F(HTBulletinBannerControllerTest, InvalidationWithdrawsAndDrops)
{
    show(bulletin("shown"));
    post(bulletin("b"));
    post(bulletin("c"));
    target->events.clear();
    // One call takes both paths: "shown" is on the target and is withdrawn there, while "b" is
    // only queued and goes without an event.
    server->invalidateBulletinIDs({"shown", "b"});
    EXPECT_EQ(target->events, (std::vector<std::string>{"withdraw"}));
    EXPECT_EQ(queued(), (std::vector<std::string>{"c:c"}));
}

// After the lock screen marks its bulletins read, only those of sections (and subsections)
// hidden from the lock screen stay queued.
TEST_F(HTBulletinBannerControllerTest, MarkingLockedBulletinsReadKeepsOnlyHiddenSections)
{
    auto hidden = std::make_shared<POSectionInfo>("com.varnel.hidden", 0);
    hidden->setShowsInLockScreen(false);
    auto shown = std::make_shared<POSectionInfo>("com.varnel.shown", 0);
    // "v" names only "vip", which is hidden, and stays queued. "m" also names "all", which is
    // shown, and one shown subsection is enough for it to be dropped.
    shown->setSubsections({{"vip", false}, {"all", true}});
    server->setSectionInfo(hidden);
    server->setSectionInfo(shown);
    post(bulletin("h", "com.varnel.hidden"));
    post(bulletin("s", "com.varnel.shown"));
    auto vip = bulletin("v", "com.varnel.shown");
    vip->setSubsectionIDs({"vip"});
    post(vip);
    auto mixed = bulletin("m", "com.varnel.shown");
    mixed->setSubsectionIDs({"vip", "all"});
    post(mixed);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTMarkLockedBulletinsAsReadNotification);
    // Lets any work the notification left on the run loop finish before the queue is read.
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(queued(), (std::vector<std::string>{"h:h", "v:v"}));
}

// A reconnection reads every section's settings and the overrides again.
TEST_F(HTBulletinBannerControllerTest, ReconnectionReadsSectionsAndQuietMode)
{
    server->setAlertBehaviorOverrides(1);
    // Tells the source 0 while the server still holds 1. The two now disagree, so quiet mode can
    // only come back on if the reconnection reads the server's value again.
    source->observerNoteAlertBehaviorOverridesChanged(*source->observer(), 0);
    EXPECT_FALSE(source->isQuietModeEnabled());
    server->noteConnectionStateChanged(true);
    EXPECT_TRUE(source->isQuietModeEnabled());
}

// A chosen action presents a pulled-down banner from the prepared context when there is one.
TEST_F(HTBulletinBannerControllerTest, ModalBannerUsesThePreparedContext)
{
    auto prepared = bulletin("a");
    bool completed = false;
    source->cacheBannerForBulletinCompletion(prepared, [&] { completed = true; });
    // The completion has already run by the time the caching call returns.
    EXPECT_TRUE(completed);
    auto action = std::make_shared<POAction>();
    action->setIdentifier("reply");
    source->modallyPresentBannerForBulletinAction(prepared, action);
    ASSERT_NE(target->current, nullptr);
    EXPECT_TRUE(target->current->requestsModalPresentation());
    EXPECT_EQ(std::dynamic_pointer_cast<HTBulletinBannerItem>(target->current->item())->seedBulletin(), prepared);
    // Caches a second banner so that the removal has something to drop; the completion may be
    // null.
    source->cacheBannerForBulletinCompletion(bulletin("b"), nullptr);
    source->removeAllCachedBanners();
    EXPECT_EQ(target->events, (std::vector<std::string>{"register", "cache", "modal reply", "cache", "uncache"}));
}
