/*
 * Checks the telephony centre's delivery rules and the simulated service's connections. The centre
 * tests register a recording observer, post, and then drain the run loop, since nothing is heard
 * before that. The connection tests script failures, refusals and a restart on the shared service
 * and read back its counters.
 */
#include "telephony/TYServerConnection.h"
#include "telephony/TYTelephonyCenter.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Serves as both the registered observer and the record of what it was told.
struct Heard : FNObject {
    std::vector<std::string> notes;
};

// The caller must hold the returned object, because the centre refers to it only weakly.
std::shared_ptr<Heard> observeTelephonyName(const std::string& name, TYSuspensionBehavior behavior)
{
    auto heard = std::make_shared<Heard>();
    TYTelephonyCenterAddObserver(TYTelephonyCenterGetDefault(), heard,
                                 [](TYTelephonyCenter&, const std::shared_ptr<FNObject>& observer, const std::string& note,
                                    const FNValue& info) {
                                     // The callback reaches its observer through the argument and
                                     // captures nothing. Capturing the shared pointer would let
                                     // the registration keep its own observer alive, and the
                                     // dead-observer test could not work. A note reads "name:n",
                                     // with "-" when n is absent.
                                     std::static_pointer_cast<Heard>(observer)->notes.push_back(
                                         note + ":" + std::string(info["n"].asString().value_or("-")));
                                 },
                                 name, behavior);
    return heard;
}

} // namespace

// Notifications arrive on the main run loop's next turn, never inside the post.
TEST(TYTelephonyCenter, DeliversOnTheRunLoop)
{
    TYTelephonyCenterSetDefaultRunloop();
    auto heard = observeTelephonyName("kTYThing", TYSuspensionBehavior::deliverImmediately);
    TYTelephonyCenterGetDefault()->postNotification("kTYThing", FNValue::Dictionary{{"n", FNValue("1")}});
    // Still empty here because the post has only queued the callback.
    EXPECT_TRUE(heard->notes.empty());
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard->notes, std::vector<std::string>{"kTYThing:1"});
    EXPECT_TRUE(TYTelephonyCenterGetDefault()->isBoundToRunLoop());
}

// While suspended, each observer's behaviour decides: immediate gets all, coalesce the latest on
// resume, drop nothing.
TEST(TYTelephonyCenter, SuspensionBehaviours)
{
    struct Case {
        TYSuspensionBehavior behavior;
        std::vector<std::string> whileSuspended;
        // Notes are never cleared between the two checks, so this is the running total: the
        // immediate case repeats its two earlier notes, while the coalescing one gains only the
        // second.
        std::vector<std::string> afterResume;
    };
    const std::vector<Case> cases{
        {TYSuspensionBehavior::deliverImmediately, {"kTYSignal:1", "kTYSignal:2"}, {"kTYSignal:1", "kTYSignal:2"}},
        {TYSuspensionBehavior::coalesce, {}, {"kTYSignal:2"}},
        {TYSuspensionBehavior::drop, {}, {}},
    };
    for (const auto& test : cases) {
        // Each case starts from reset process state, so the previous case's registration and
        // suspension don't carry over.
        FNProcessState::resetForTesting();
        auto heard = observeTelephonyName("kTYSignal", test.behavior);
        auto center = TYTelephonyCenterGetDefault();
        center->setSuspended(true);
        center->postNotification("kTYSignal", FNValue::Dictionary{{"n", FNValue("1")}});
        center->postNotification("kTYSignal", FNValue::Dictionary{{"n", FNValue("2")}});
        // Draining while still suspended shows what gets through at once; without it, immediate
        // notes would be seen only after the resume.
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(heard->notes, test.whileSuspended);
        center->setSuspended(false);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(heard->notes, test.afterResume);
    }
}

// An observer that has gone gets nothing and is skipped.
TEST(TYTelephonyCenter, DeadObserverIsSkipped)
{
    auto heard = observeTelephonyName("kTYThing", TYSuspensionBehavior::deliverImmediately);
    TYTelephonyCenterGetDefault()->postNotification("kTYThing");
    // Released after the post but before the queue runs, so the delivery is already waiting when
    // its observer disappears.
    heard.reset();
    FNRunLoopTesting::runUntilIdleForTesting();
    // The registration outlives its observer: the name stays listed until a removeObserver call
    // sweeps it out.
    EXPECT_EQ(TYTelephonyCenterGetDefault()->observedNames(), std::vector<std::string>{"kTYThing"});
}

// Scripted errors come out in order for their operation only; the calls are recorded.
TEST(TYServerConnection, ScriptedErrorsAndRecord)
{
    auto service = TYTelephonyService::sharedInstance();
    auto connection = _TYServerConnectionCreateWithIdentifier("com.example.client", nullptr);
    ASSERT_TRUE(connection);
    // Two errors are queued for one operation. The first call takes {2, 7}, the second {3, 8}, and
    // the third finds none left and succeeds.
    service->failNext("SetCTMMode", {2, 7});
    service->failNext("SetCTMMode", {3, 8});
    EXPECT_EQ(_TYServerConnectionSetCTMMode(connection, 1), (TYError{2, 7}));
    // Starts as true so that the later check for false proves the call wrote its result.
    bool active = true;
    // Placed between the two scripted failures to show that another operation doesn't use up the
    // second one.
    EXPECT_FALSE(_TYServerConnectionGetEmergencyCallStatus(connection, &active).failed());
    EXPECT_FALSE(active);
    EXPECT_EQ(_TYServerConnectionSetCTMMode(connection, 1), (TYError{3, 8}));
    EXPECT_FALSE(_TYServerConnectionSetCTMMode(connection, 1).failed());
    EXPECT_EQ(service->CTMMode(), 1);
    // Failed calls are recorded too: two scripted failures and one success make three.
    EXPECT_EQ(service->callsNamed("SetCTMMode").size(), 3u);
}

// A refused connection is none; after a restart the old connection fails and its assertions end.
TEST(TYServerConnection, RefusalAndRestart)
{
    auto service = TYTelephonyService::sharedInstance();
    service->setRefusesConnections(true);
    EXPECT_FALSE(_TYServerConnectionCreateWithIdentifier("com.example.client", nullptr));
    service->setRefusesConnections(false);
    auto connection = _TYServerConnectionCreateWithIdentifier("com.example.client", nullptr);
    std::shared_ptr<TYDormancySuspendAssertion> assertion;
    EXPECT_FALSE(_TYServerConnectionDormancySuspendAssertionCreate(connection, "com.example.client", &assertion).failed());
    ASSERT_TRUE(assertion);
    EXPECT_EQ(service->heldDormancyAssertions(), 1);
    service->restart();
    // The restart ends the assertion on the service's side although the test still holds the
    // object.
    EXPECT_EQ(service->heldDormancyAssertions(), 0);
    EXPECT_EQ(_TYServerConnectionSetCTMMode(connection, 0), kTYErrorConnectionInvalid);
    // Releasing an assertion that the restart already ended must leave the count at 0, not take it
    // below.
    _TYServerConnectionDormancySuspendAssertionRelease(assertion);
    EXPECT_EQ(service->heldDormancyAssertions(), 0);
    auto fresh = _TYServerConnectionCreateWithIdentifier("com.example.client", nullptr);
    EXPECT_FALSE(_TYServerConnectionSetCTMMode(fresh, 0).failed());
    // Counts the connection made before the restart and the fresh one; the refused attempt isn't
    // included.
    EXPECT_EQ(service->connectionsCreated(), 2);
}
