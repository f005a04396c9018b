#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

// Equal to every other Sender: the object filter must still compare identity.
class Sender : public FNObject {
public:
    bool isEqual(const FNObject* other) const override { return dynamic_cast<const Sender*>(other) != nullptr; }
};

class FNNotificationCenterTest : public testing::Test {
protected:
    // An observer that records "<tag>:<name>" for each notification it gets.
    FNNotificationBlock recorder(const std::string& tag)
    {
        return [this, tag](const std::shared_ptr<FNNotification>& notification) {
            std::lock_guard lock(mutex);
            deliveries.push_back(tag + ":" + notification->name());
        };
    }
    std::vector<std::string> delivered()
    {
        std::lock_guard lock(mutex);
        return deliveries;
    }

    FNVirtualClockScope clock;
    std::shared_ptr<FNNotificationCenter> center = std::make_shared<FNNotificationCenter>();
    std::shared_ptr<Sender> first = std::make_shared<Sender>(), second = std::make_shared<Sender>();
    std::mutex mutex;
    std::vector<std::string> deliveries;
};

} // namespace

// Observers get what matches their name (empty: any) and object (nullptr: any; by identity).
TEST_F(FNNotificationCenterTest, FiltersByNameAndObject)
{
    std::vector<std::shared_ptr<FNNotificationObservation>> guards = {
        center->addObserverForName("A", nullptr, nullptr, recorder("nameA")),
        center->addObserverForName("", first, nullptr, recorder("first")),
        center->addObserverForName("A", first, nullptr, recorder("nameA+first")),
        center->addObserverForName("", nullptr, nullptr, recorder("any")),
    };
    center->postNotificationName("A", first);
    center->postNotificationName("A", second);
    center->postNotificationName("B", first);
    center->postNotificationName("B");
    EXPECT_EQ(delivered(), (std::vector<std::string>{"nameA:A", "first:A", "nameA+first:A", "any:A", "nameA:A",
                                                     "any:A", "first:B", "any:B", "any:B"}));
}

// One observation of several names hears each of them from its object, in its place among the
// other observers, and ends for all of them at once; a name twice, or every name beside others,
// would be heard twice and is refused.
TEST_F(FNNotificationCenterTest, OneObservationOfSeveralNames)
{
    auto before = center->addObserverForName("B", nullptr, nullptr, recorder("before"));
    auto several = center->addObserverForNames({"A", "B"}, first, nullptr, recorder("several"));
    auto after = center->addObserverForName("", nullptr, nullptr, recorder("after"));
    center->postNotificationName("B", first);
    center->postNotificationName("A", first);
    center->postNotificationName("A", second);
    center->postNotificationName("C", first);
    several->invalidate();
    center->postNotificationName("A", first);
    center->postNotificationName("B", first);
    EXPECT_EQ(delivered(), (std::vector<std::string>{"before:B", "several:B", "after:B", "several:A", "after:A", "after:A",
                                                     "after:C", "after:A", "before:B", "after:B"}));
    after.reset();
    EXPECT_FALSE(center->isObserved("A"));
    EXPECT_TRUE(center->isObserved("B"));

    EXPECT_THROW((void)center->addObserverForNames({"A", "A"}, nullptr, nullptr, recorder("twice")), std::invalid_argument);
    EXPECT_THROW((void)center->addObserverForNames({"A", ""}, nullptr, nullptr, recorder("every")), std::invalid_argument);
}

// A poster may skip making a notification only when no observer of its name or of every name is there.
TEST_F(FNNotificationCenterTest, ObservedNamesAreThoseAPostWouldReach)
{
    EXPECT_FALSE(center->isObserved("A"));
    auto ofA = center->addObserverForName("A", first, nullptr, recorder("nameA+first"));
    EXPECT_TRUE(center->isObserved("A"));
    EXPECT_FALSE(center->isObserved("B"));
    auto ofAny = center->addObserverForName("", nullptr, nullptr, recorder("any"));
    EXPECT_TRUE(center->isObserved("B"));
    ofA->invalidate();
    ofAny.reset();
    EXPECT_FALSE(center->isObserved("A"));
    EXPECT_FALSE(center->isObserved("B"));
}

// The observers of every name are heard of again once their list was emptied (by a guard or by
// removing an owner) and made anew, and not while it is gone.
TEST_F(FNNotificationCenterTest, ObserversOfEveryNameComeBackAfterTheirListWentAway)
{
    auto named = center->addObserverForName("A", nullptr, nullptr, recorder("named"));
    auto owner = std::make_shared<Sender>();
    center->addObserverForName(owner, "", nullptr, nullptr, recorder("owned"));
    center->removeObserver(owner.get());
    center->postNotificationName("A");
    auto guarded = center->addObserverForName("", nullptr, nullptr, recorder("guarded"));
    center->postNotificationName("A");
    guarded.reset();
    center->postNotificationName("A");
    EXPECT_FALSE(center->isObserved("B"));
    auto again = center->addObserverForName("", nullptr, nullptr, recorder("again"));
    center->postNotificationName("B");
    EXPECT_EQ(delivered(), (std::vector<std::string>{"named:A", "named:A", "guarded:A", "named:A", "again:B"}));
}

// An observation ends when its guard is invalidated or dies, and an owned one when its owner dies
// or is removed; the owned observer's owner is alive for the call.
TEST_F(FNNotificationCenterTest, ObservationsEndWithTheirGuardOrOwner)
{
    auto kept = center->addObserverForName("N", nullptr, nullptr, recorder("kept"));
    auto invalidated = center->addObserverForName("N", nullptr, nullptr, recorder("invalidated"));
    auto dropped = center->addObserverForName("N", nullptr, nullptr, recorder("dropped"));
    auto owner = std::make_shared<Sender>();
    auto removedOwner = std::make_shared<Sender>();
    std::weak_ptr<FNObject> weakOwner = owner;
    center->addObserverForName(owner, "N", nullptr, nullptr, [&, weakOwner](const auto& notification) {
        EXPECT_FALSE(weakOwner.expired());
        recorder("owned")(notification);
    });
    center->addObserverForName(removedOwner, "N", nullptr, nullptr, recorder("removed"));
    center->postNotificationName("N");

    invalidated->invalidate();
    dropped.reset();
    center->removeObserver(removedOwner.get());
    center->postNotificationName("N");
    owner.reset();
    center->postNotificationName("N");
    EXPECT_TRUE(kept->isValid());
    EXPECT_FALSE(invalidated->isValid());
    EXPECT_EQ(delivered(), (std::vector<std::string>{"kept:N", "invalidated:N", "dropped:N", "owned:N", "removed:N",
                                                     "kept:N", "owned:N", "kept:N"}));
}

// Removing an owner ends its observations of every name and no one else's (removing no owner ends
// none, not the guarded ones); many owners coming and going, and one observing again after its
// removal, are heard as they should be.
TEST_F(FNNotificationCenterTest, RemovingAnOwnerEndsItsObservationsOnly)
{
    auto removed = std::make_shared<Sender>(), staying = std::make_shared<Sender>();
    auto guarded = center->addObserverForName("A", nullptr, nullptr, recorder("guarded"));
    for (const char* name : {"A", "B"}) {
        center->addObserverForName(removed, name, nullptr, nullptr, recorder("removed"));
        center->addObserverForName(staying, name, nullptr, nullptr, recorder("staying"));
    }
    // Twice in one list.
    center->addObserverForName(removed, "A", nullptr, nullptr, recorder("removed"));
    for (int i = 0; i < 200; ++i) {
        auto passing = std::make_shared<Sender>();
        center->addObserverForName(passing, "A", nullptr, nullptr, recorder("passing"));
        if (i % 2)
            center->removeObserver(passing.get());
    }
    center->removeObserver(removed.get());
    center->removeObserver(removed.get());
    center->removeObserver(nullptr);
    center->postNotificationName("A");
    center->postNotificationName("B");
    center->addObserverForName(removed, "B", nullptr, nullptr, recorder("again"));
    center->postNotificationName("B");
    EXPECT_EQ(delivered(), (std::vector<std::string>{"guarded:A", "staying:A", "staying:B", "staying:B", "again:B"}));
}

// Observers added during a post wait for the next one; observers removed during a post are not
// called; an observer that throws is logged and the rest still hear the notification.
TEST_F(FNNotificationCenterTest, PostingRunsOverASnapshot)
{
    FNLogCapture log;
    std::shared_ptr<FNNotificationObservation> later, added;
    auto thrower = center->addObserverForName("N", nullptr, nullptr, [&](const auto&) {
        later->invalidate();
        if (!added)
            added = center->addObserverForName("N", nullptr, nullptr, recorder("added"));
        throw std::runtime_error("observer failed");
    });
    later = center->addObserverForName("N", nullptr, nullptr, recorder("later"));
    auto last = center->addObserverForName("N", nullptr, nullptr, recorder("last"));
    center->postNotificationName("N");
    center->postNotificationName("N");
    EXPECT_EQ(delivered(), (std::vector<std::string>{"last:N", "last:N", "added:N"}));
    EXPECT_EQ(log.countContaining("FNNotificationCenter: an observer of N threw: observer failed"), 2u);
}

// An assertion that fails inside an observer reaches the poster, whether the observer runs at once or
// from the main queue, instead of being logged and dropped.
TEST_F(FNNotificationCenterTest, AssertionsInObserversReachThePoster)
{
    FNLogCapture log;
    auto failing = center->addObserverForName("N", nullptr, nullptr,
                                              [](const auto&) { FN_PARAMETER_ASSERT(false); });
    EXPECT_THROW(center->postNotificationName("N"), FNInternalInconsistencyException);
    failing->invalidate();
    auto queued = center->addObserverForName("Q", nullptr, FNQueue::main(),
                                             [](const auto&) { FN_PARAMETER_ASSERT(false); });
    center->postNotificationName("Q");
    EXPECT_THROW(FNRunLoopTesting::runUntilIdleForTesting(), FNInternalInconsistencyException);
    EXPECT_FALSE(log.contains("threw"));
}

// With a queue, delivery is queued there (and skipped if the observation ended meanwhile);
// without one it happens at once on the posting thread.
TEST_F(FNNotificationCenterTest, QueueDecidesWhereBlocksRun)
{
    auto main = FNQueue::main();
    auto onMain = center->addObserverForName("N", nullptr, main, [&](const auto& notification) {
        EXPECT_TRUE(FNIsMainThread());
        EXPECT_EQ(notification->userInfo()["count"].integerValue(), 1);
        recorder("main")(notification);
    });
    auto endsFirst = center->addObserverForName("N", nullptr, main, recorder("ended"));
    auto atOnce = center->addObserverForName("N", nullptr, nullptr, [&](const auto& notification) {
        EXPECT_FALSE(FNIsMainThread());
        recorder("poster")(notification);
    });
    std::thread([&] { center->postNotificationName("N", nullptr, FNValue::dictionary({{"count", 1}})); }).join();
    EXPECT_EQ(delivered(), (std::vector<std::string>{"poster:N"}));
    endsFirst.reset();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(delivered(), (std::vector<std::string>{"poster:N", "main:N"}));
}

// Observers whose owner died leave the centre even when nobody posts their name, so a long session
// that makes and drops many owners does not keep their blocks.
TEST_F(FNNotificationCenterTest, DeadOwnersOfUnpostedNamesAreDropped)
{
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    for (int each = 0; each < 100; ++each) {
        auto owner = std::make_shared<Sender>();
        center->addObserverForName(owner, "Unposted" + std::to_string(each), nullptr, nullptr,
                                   [captured](const auto&) {});
    }
    captured.reset();
    EXPECT_FALSE(watch.expired()) << "dead owners wait for the lists to grow";
    std::vector<std::shared_ptr<FNNotificationObservation>> guards;
    for (int each = 0; each < 200 && !watch.expired(); ++each)
        guards.push_back(center->addObserverForName("Other", nullptr, nullptr, recorder("other")));
    EXPECT_TRUE(watch.expired());
    center->postNotificationName("Other");
    EXPECT_EQ(delivered().size(), guards.size());
}

// Owners that come and go one after another, observing a name nobody posts, do not pile up in
// its list while a large centre is far from its next sweep.
TEST_F(FNNotificationCenterTest, OwnersComingAndGoingDoNotPileUpInTheirList)
{
    std::vector<std::shared_ptr<Sender>> living;
    for (int each = 0; each < 5000; ++each) {
        living.push_back(std::make_shared<Sender>());
        center->addObserverForName(living.back(), "Living", nullptr, nullptr, [](const auto&) {});
    }
    auto captured = std::make_shared<int>(0);
    for (int each = 0; each < 2000; ++each) {
        auto owner = std::make_shared<Sender>();
        center->addObserverForName(owner, "Unposted", nullptr, nullptr, [captured](const auto&) {});
    }
    EXPECT_LT(captured.use_count(), 64);
}
