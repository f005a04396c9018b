/*
 * Runs GWTransaction through its life and compares the exact order in which its hooks, observers
 * and completion block are called. Recorded and Watcher both write into the fixture's one event
 * list, so a test can check the order across several transactions and listeners as a single
 * sequence. With nothing to wait for, a transaction completes before begin returns; tests that
 * need one still running give it a milestone and end that later. Many tests clear the list after
 * their setup, so the expected events start at the step under test.
 */
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using Events = std::vector<std::string>;

// Writes every hook it runs into the shared event list, as "name.hook".
class Recorded : public GWTransaction {
public:
    // Keeps a reference to the list, not a copy, so the list must outlive the transaction.
    Recorded(std::string name, Events& events) : name(std::move(name)), events_(events) {}

    const std::string name;
    bool interruptible = false;
    // Answers _shouldFailForChildTransaction for whichever child is asked about; it is read at
    // that moment, so a test may change it while the transaction runs.
    bool failsForFailedChildren = true;
    // Runs between the notes "begin" and "begin returns", so what it causes at once is listed
    // between them and what is put off comes after.
    std::function<void(Recorded&)> onBegin;

protected:
    void _willBegin() override { note("willBegin"); }
    void _begin() override
    {
        note("begin");
        if (onBegin)
            onBegin(*this);
        note("begin returns");
    }
    void _willComplete() override { note("willComplete"); }
    void _didComplete() override { note("didComplete"); }
    bool _canBeInterrupted() const override { return interruptible; }
    void _willInterruptWithReason(const std::string& reason) override { note("willInterrupt " + reason); }
    void _didInterruptWithReason(const std::string& reason) override { note("didInterrupt " + reason); }
    void _willFailWithReason(const std::string& reason) override { note("willFail " + reason); }
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override
    {
        // The cast is unchecked: a child that completes under a Recorded parent must itself be a
        // Recorded.
        note("childDidComplete " + static_cast<Recorded&>(*child).name);
        // Called after the note, so whatever the base does in answer is listed after it.
        GWTransaction::_childTransactionDidComplete(child);
    }
    bool _shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>&) const override
    {
        return failsForFailedChildren;
    }
    FNValue::Dictionary _customizedDescriptionProperties() const override { return {{"name", name}}; }

private:
    void note(const std::string& hook) { events_.push_back(name + "." + hook); }
    Events& events_;
};

// Writes what it hears as "watcher heard begin|complete of name"; may act while it hears completion.
class Watcher : public FNObject, public GWTransactionObserver {
public:
    Watcher(std::string name, Events& events) : name_(std::move(name)), events_(events) {}

    std::function<void()> onComplete;

    void transactionDidBegin(const std::shared_ptr<GWTransaction>& transaction) override
    {
        events_.push_back(name_ + " heard begin of " + static_cast<Recorded&>(*transaction).name);
    }
    void transactionDidComplete(const std::shared_ptr<GWTransaction>& transaction) override
    {
        // Noted before the callback runs, so the line is there even if the callback throws.
        events_.push_back(name_ + " heard complete of " + static_cast<Recorded&>(*transaction).name);
        if (onComplete)
            onComplete();
    }

private:
    std::string name_;
    Events& events_;
};

// googletest makes a new fixture for each test, so each starts with an empty list. A test that
// loops over cases shares one list and clears it in each round where it compares events.
class GWTransactionTest : public testing::Test {
protected:
    std::shared_ptr<Recorded> make(const std::string& name) { return std::make_shared<Recorded>(name, events); }
    // A transaction that waits for the milestone "hold".
    std::shared_ptr<Recorded> held(const std::string& name)
    {
        auto transaction = make(name);
        transaction->addMilestone("hold");
        return transaction;
    }
    std::shared_ptr<Watcher> watch(const std::shared_ptr<GWTransaction>& transaction, const std::string& name = "w")
    {
        auto watcher = std::make_shared<Watcher>(name, events);
        transaction->addObserver(watcher);
        // A transaction does not keep its observers alive, so the fixture holds each watcher until
        // the test ends; otherwise one whose returned pointer is ignored would be gone before it
        // heard a thing.
        watchers.push_back(watcher);
        return watcher;
    }
    void completeWith(const std::shared_ptr<GWTransaction>& transaction, const std::string& name = "done")
    {
        // Copies name, since the parameter may refer to a temporary that is gone by the time the
        // block runs.
        transaction->setCompletionBlock([this, name] { events.push_back(name); });
    }

    // Declared before watchers, so it is destroyed after the objects there that refer to it.
    Events events;
    std::vector<std::shared_ptr<Watcher>> watchers;
};

} // namespace

// Without milestones or children a transaction completes inside begin, every step once, in order.
TEST_F(GWTransactionTest, PlainCompletionRunsEveryStepOnce)
{
    auto t = make("t");
    watch(t);
    completeWith(t);
    t->begin();
    t->begin();
    // The observer hears of the begin after _begin has returned, and completion starts after that;
    // the block comes last, after the observers.
    EXPECT_EQ(events, (Events{"t.willBegin", "t.begin", "t.begin returns", "w heard begin of t", "t.willComplete",
                              "t.didComplete", "w heard complete of t", "done"}));
    EXPECT_TRUE(t->isComplete());
    EXPECT_FALSE(t->isRunning() || t->isFailed() || t->isInterrupted());
}

// Milestones hold completion back until the last one is satisfied or removed, however it goes.
TEST_F(GWTransactionTest, MilestonesHoldCompletionUntilTheLastEnds)
{
    // Each case ends the milestones in two steps: after endFirst the transaction must still run,
    // after endSecond it must be complete.
    struct Case {
        const char* name;
        std::function<void(GWTransaction&)> endFirst;
        std::function<void(GWTransaction&)> endSecond;
    };
    const Case cases[] = {
        {"satisfy", [](auto& t) { t.satisfyMilestone("a"); }, [](auto& t) { t.satisfyMilestone("b"); }},
        {"remove", [](auto& t) { t.removeMilestone("b"); }, [](auto& t) { t.removeMilestone("a"); }},
        {"remove all", [](auto& t) { t.satisfyMilestone("unknown"); }, [](auto& t) { t.removeAllMilestones(); }},
        {"evaluate",
         [](auto& t) {
             t.evaluateMilestoneWithEvaluator("a", [] { return false; });
             t.evaluateMilestoneWithEvaluator("b", [] { return true; });
         },
         [](auto& t) { t.evaluateMilestoneWithEvaluator("a", [] { return true; }); }},
    };
    for (const Case& c : cases) {
        auto t = make(c.name);
        // Adding "a" twice counts once: the outstanding milestones are a and b, and ending a one
        // time is enough.
        t->addMilestones({"a", "b", "a"});
        t->begin();
        c.endFirst(*t);
        EXPECT_TRUE(t->isRunning()) << c.name;
        // Satisfying "unknown" ends nothing, so that case still has both milestones here; the
        // others have one left. The std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(t->milestones().size(), c.name == std::string("remove all") ? 2u : 1u) << c.name;
        c.endSecond(*t);
        EXPECT_TRUE(t->isComplete()) << c.name;
        EXPECT_FALSE(t->isFailed()) << c.name;
    }
}

// Listeners run once on satisfaction, never on removal, and at once for a milestone not outstanding.
TEST_F(GWTransactionTest, MilestoneListeners)
{
    auto t = make("t");
    t->addMilestones({"satisfied", "removed", "held"});
    t->listenForSatisfiedMilestoneWithBlock("satisfied", [&] { events.push_back("heard satisfied"); });
    t->listenForSatisfiedMilestoneWithBlock("removed", [&] { events.push_back("heard removed"); });
    t->listenForSatisfiedMilestoneWithBlock("never added", [&] { events.push_back("heard never added"); });
    t->begin();
    // Drops what setup and begin wrote, along with any line from the listener for "never added",
    // so the list below shows what the endings alone cause.
    events.clear();
    t->satisfyMilestone("satisfied");
    t->satisfyMilestone("satisfied");
    t->removeMilestone("removed");
    int asked = 0;
    // "satisfied" is no longer outstanding, so its evaluator is not called and asked stays 0.
    t->evaluateMilestoneWithEvaluator("satisfied", [&] { return ++asked > 0; });
    EXPECT_EQ(events, (Events{"heard satisfied"}));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(t->isWaitingForMilestone("held"));
    EXPECT_FALSE(t->isComplete());
}

// What a hook does to its own transaction is looked at only after the hook returns.
TEST_F(GWTransactionTest, CompletionWaitsForTheRunningHook)
{
    auto finished = make("finished");
    finished->addMilestone("animating");
    finished->onBegin = [](Recorded& t) { t.removeMilestone("animating"); };
    auto failed = make("failed");
    failed->onBegin = [](Recorded& t) { t.failWithReason("nope"); };
    for (const auto& t : {finished, failed}) {
        events.clear();
        watch(t);
        t->begin();
        // The failing transaction also writes "willFail nope", so the two lists differ near the
        // start; the last five entries, from "begin returns" on, must have the same shape.
        const Events tail(events.end() - 5, events.end());
        EXPECT_EQ(tail, (Events{t->name + ".begin returns", "w heard begin of " + t->name, t->name + ".willComplete",
                                t->name + ".didComplete", "w heard complete of " + t->name}));
        EXPECT_TRUE(t->isComplete());
    }
    EXPECT_TRUE(failed->isFailed());
    EXPECT_EQ(failed->endReason(), "nope");
}

// A parent completes after its last child, whichever finishes first, and hears of each.
TEST_F(GWTransactionTest, ParentCompletesAfterChildrenInEitherOrder)
{
    for (const bool firstChildFirst : {true, false}) {
        events.clear();
        auto parent = make("parent");
        auto first = make("first");
        auto second = make("second");
        // Both children need a milestone, or they would complete as soon as they begin and the
        // order could not be chosen.
        first->addMilestone("done");
        second->addMilestone("done");
        parent->addChildTransaction(first);
        EXPECT_FALSE(first->isRunning()) << "a child waits for its parent's begin";
        parent->begin();
        parent->addChildTransaction(second);
        EXPECT_TRUE(second->isRunning()) << "a running parent begins its child at once";
        watch(parent, "parentWatcher");
        auto [early, late] = firstChildFirst ? std::pair(first, second) : std::pair(second, first);
        early->satisfyMilestone("done");
        EXPECT_TRUE(parent->isRunning());
        EXPECT_EQ(parent->childTransactions(), std::vector<std::shared_ptr<GWTransaction>>{late});
        events.clear();
        late->satisfyMilestone("done");
        // The child finishes its own completion before the parent hears of it, and with no
        // milestones of its own the parent completes right after that.
        EXPECT_EQ(events, (Events{late->name + ".willComplete", late->name + ".didComplete",
                                  "parent.childDidComplete " + late->name, "parent.willComplete",
                                  "parent.didComplete", "parentWatcher heard complete of parent"}));
        EXPECT_FALSE(parent->isFailed());
    }
}

// Children that are nil, already complete, or offered to an ended parent are ignored.
TEST_F(GWTransactionTest, ChildrenThatAreIgnored)
{
    // Held, so that it is still running when the children are offered; the end of "hold" below
    // turns it into an ended parent.
    auto parent = held("parent");
    parent->begin();
    auto done = make("done");
    done->begin();
    parent->addChildTransaction(nullptr);
    parent->addChildTransaction(done);
    EXPECT_TRUE(parent->childTransactions().empty());
    EXPECT_THROW(parent->addChildTransaction(parent), FNInternalInconsistencyException);
    auto adopted = make("adopted");
    // Never begun, so adopted is still ready and is refused for having a parent, not ignored as
    // complete.
    auto otherParent = make("other parent");
    otherParent->addChildTransaction(adopted);
    EXPECT_THROW(parent->addChildTransaction(adopted), FNInternalInconsistencyException);
    parent->satisfyMilestone("hold");
    auto late = make("late");
    parent->addChildTransaction(late);
    EXPECT_FALSE(late->isRunning());
    EXPECT_TRUE(late->_isRootTransaction());
}

// A failed child fails its parent when the parent agrees; otherwise the parent carries on.
TEST_F(GWTransactionTest, ChildFailure)
{
    for (const bool parentFails : {true, false}) {
        // The parent's own milestone is never ended here, so it completes only if the child's
        // failure is passed on.
        auto parent = held("parent");
        parent->failsForFailedChildren = parentFails;
        auto child = held("child");
        parent->addChildTransaction(child);
        parent->begin();
        child->failWithReason("scene update failed");
        EXPECT_TRUE(child->isFailed());
        EXPECT_EQ(parent->isFailed(), parentFails);
        EXPECT_EQ(parent->isComplete(), parentFails) << "a failed parent no longer waits for its milestones";
        EXPECT_EQ(parent->endReason(), parentFails ? "scene update failed" : "");
    }
}

// Failing a parent fails its running children first, so it still completes after them.
TEST_F(GWTransactionTest, FailingAParentFailsItsChildren)
{
    auto parent = make("parent");
    auto child = held("child");
    parent->addChildTransaction(child);
    parent->begin();
    watch(parent);
    watch(child);
    events.clear();
    EXPECT_TRUE(parent->failWithReason("force"));
    // The parent has completed by now, so a second failure is refused and adds no events.
    EXPECT_FALSE(parent->failWithReason("again"));
    // The child fails and completes inside the parent's failWithReason. A failed child would fail
    // this parent in turn, since failsForFailedChildren is true, yet parent.willFail is listed
    // just once.
    EXPECT_EQ(events, (Events{"parent.willFail force", "child.willFail force", "child.willComplete",
                              "child.didComplete", "w heard complete of child", "parent.childDidComplete child",
                              "parent.willComplete", "parent.didComplete", "w heard complete of parent"}));
    EXPECT_TRUE(child->isFailed());
}

// Only an interruptible transaction accepts an interruption; it then completes despite its milestones.
TEST_F(GWTransactionTest, InterruptionNeedsAnInterruptibleTransaction)
{
    for (const bool interruptible : {true, false}) {
        events.clear();
        auto t = held("t");
        t->interruptible = interruptible;
        EXPECT_FALSE(t->interruptWithReason("early")) << "not begun";
        t->begin();
        EXPECT_EQ(t->isInterruptible(), interruptible);
        events.clear();
        EXPECT_EQ(t->interruptWithReason("home"), interruptible);
        EXPECT_EQ(t->isComplete(), interruptible);
        EXPECT_EQ(t->isInterrupted(), interruptible);
        EXPECT_FALSE(t->isFailed());
        if (interruptible) {
            EXPECT_EQ(events, (Events{"t.willInterrupt home", "t.didInterrupt home", "t.willComplete", "t.didComplete"}));
        } else {
            EXPECT_EQ(t->auditHistory().back(), "Refused interruption: home");
        }
    }
}

// An interrupted parent interrupts the children that allow it and waits for the others.
TEST_F(GWTransactionTest, InterruptionReachesInterruptibleChildrenAndWaitsForTheRest)
{
    auto parent = make("parent");
    parent->interruptible = true;
    auto yielding = held("yielding");
    yielding->interruptible = true;
    auto stubborn = held("stubborn");
    parent->addChildTransaction(yielding);
    parent->addChildTransaction(stubborn);
    parent->begin();
    EXPECT_TRUE(parent->interrupt());
    EXPECT_TRUE(yielding->isInterrupted() && yielding->isComplete());
    EXPECT_TRUE(parent->isInterrupted());
    // Interrupted and complete part ways here: the parent is marked at once, but stubborn still
    // runs on its milestone.
    EXPECT_FALSE(parent->isComplete());
    EXPECT_FALSE(parent->isFailed()) << "an interrupted child does not fail its parent";
    stubborn->satisfyMilestone("hold");
    EXPECT_TRUE(parent->isComplete());
}

// Observers are told once each, even when one of them adds and removes observers while it is told.
TEST_F(GWTransactionTest, ObserversAreToldExactlyOnce)
{
    auto t = held("t");
    auto a = watch(t, "a");
    auto b = watch(t, "b");
    auto c = watch(t, "c");
    auto late = std::make_shared<Watcher>("late", events);
    // A second add of the same observer must not make it hear things twice.
    t->addObserver(a);
    // a is told first, in the order of adding. It removes b before b's turn, so b is not told; a
    // added again and late added now are not told of this completion either, which leaves just a
    // and c in the list below.
    a->onComplete = [&] {
        t->removeObserver(b);
        t->removeObserver(a);
        t->addObserver(a);
        t->addObserver(late);
    };
    {
        // Destroyed at the end of this block without removeObserver, which leaves the transaction
        // with a dead observer to pass over.
        auto gone = std::make_shared<Watcher>("gone", events);
        t->addObserver(gone);
    }
    t->begin();
    events.clear();
    t->satisfyMilestone("hold");
    EXPECT_EQ(events, (Events{"t.willComplete", "t.didComplete", "a heard complete of t", "c heard complete of t"}));
    int enumerated = 0;
    t->_enumerateObserversWithBlock([&](const auto&) { ++enumerated; });
    EXPECT_EQ(enumerated, 3) << "c, a again and late; the dead one is dropped";
}

// The completion block runs once, also when it touches its own transaction; a block set later never runs.
TEST_F(GWTransactionTest, CompletionBlockRunsOnce)
{
    auto t = make("t");
    // Makes sure interrupt below is refused because the transaction is complete, not because it
    // cannot be interrupted.
    t->interruptible = true;
    int runs = 0;
    // Captures t by reference; a copied pointer would let the block own the transaction that holds
    // it.
    t->setCompletionBlock([&] {
        ++runs;
        t->interrupt();
        t->failWithReason("late");
        t->satisfyMilestone("x");
    });
    t->begin();
    // Set after completion, and the second begin does not run it either, so runs stays 1.
    t->setCompletionBlock([&] { ++runs; });
    t->begin();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(t->isFailed() || t->isInterrupted());
}

// The debug description shows the subclass's properties, the outstanding milestones and the history.
TEST_F(GWTransactionTest, DebugDescription)
{
    auto t = make("t");
    t->addMilestone("a");
    t->begin();
    // The address differs from run to run, so the expected text is built from the object; the head
    // stops before the state, which changes during the test.
    const std::string head = FNFormat("<%s: %p", t->className(), static_cast<const void*>(t.get()));
    EXPECT_EQ(t->description(), head + "; state = running>");
    EXPECT_EQ(t->debugDescription(), head + "; state = running> {\n"
                                            "\tname = t;\n"
                                            "\tmilestones = (\n"
                                            "\t\ta;\n"
                                            "\t);\n"
                                            "\tauditHistory = (\n"
                                            "\t\tAdded milestone: a;\n"
                                            "\t\tBegan;\n"
                                            "\t);\n"
                                            "}");
    t->failWithReason("gone");
    EXPECT_EQ(t->description(), head + "; state = complete; failed = YES; reason = gone>");
}

// The history's lines about children read each child as it was at that moment, in their place
// among the other lines, also when read once the child is gone and when read again.
TEST_F(GWTransactionTest, ChildLinesReadTheChildAsItWas)
{
    auto parent = held("parent");
    auto early = held("early");
    parent->addChildTransaction(early);
    parent->begin();
    const std::string earlyHead = FNFormat("<%s: %p", early->className(), static_cast<const void*>(early.get()));
    // Set before early fails: a parent that failed with it would be complete and would ignore
    // late.
    parent->failsForFailedChildren = false;
    early->failWithReason("no scene");
    std::string lateHead;
    {
        auto late = held("late");
        lateHead = FNFormat("<%s: %p", late->className(), static_cast<const void*>(late.get()));
        // The parent is running and begins late at once, yet the line about adding it reads
        // "ready": it shows the child before that begin.
        parent->addChildTransaction(late);
        parent->_addAuditHistory("between");
        // Completion takes late off the parent's list, and the end of the block drops the test's
        // pointer, so the first read of the history comes once the child is gone.
        late->satisfyMilestone("hold");
    }
    const Events expected{"Added milestone: hold",
                          "Added child transaction: " + earlyHead + "; state = ready>",
                          "Began",
                          "Child transaction completed: " + earlyHead + "; state = complete; failed = YES; reason = no scene>",
                          "Added child transaction: " + lateHead + "; state = ready>",
                          "between",
                          "Child transaction completed: " + lateHead + "; state = complete>"};
    EXPECT_EQ(parent->auditHistory(), expected);
    parent->_addAuditHistory("after");
    EXPECT_EQ(parent->auditHistory().size(), expected.size() + 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), parent->auditHistory().begin()));
    EXPECT_NE(parent->debugDescription().find("\t\tChild transaction completed: " + lateHead + "; state = complete>;\n"),
              std::string::npos);
}

// A line made when the history is read takes its place among the others and is made once, at the
// first read, whatever reads it.
TEST_F(GWTransactionTest, LinesMadeWhenReadKeepTheirPlace)
{
    auto transaction = held("made");
    int made = 0;
    transaction->_addAuditHistory("before");
    transaction->_addAuditHistoryMadeWhenRead([&made] { return "made " + std::to_string(++made); });
    transaction->_addAuditHistory("after");
    EXPECT_EQ(made, 0);
    // This is the first read and runs the block; a second run at the read below would give "made
    // 2".
    EXPECT_NE(transaction->debugDescription().find("made 1"), std::string::npos);
    EXPECT_EQ(transaction->auditHistory(), (Events{"Added milestone: hold", "before", "made 1", "after"}));
    EXPECT_EQ(made, 1);
}

// A transaction that describes itself otherwise than by its state reads so everywhere: in its
// description and, as it was when added, in its parent's history.
TEST_F(GWTransactionTest, OwnDescriptionReachesTheHistory)
{
    struct Named : GWTransaction {
        std::string name = "first";
        std::optional<std::string> _ownDescription() const override { return "<named " + name + ">"; }
    };
    auto parent = held("parent");
    auto child = std::make_shared<Named>();
    // The parent's completion hook casts children to Recorded, which Named is not. With this
    // milestone, and a parent that is never begun, the child never completes and the hook never
    // sees it.
    child->addMilestone("hold");
    parent->addChildTransaction(child);
    // Renamed before the history is first read, so the "first" found there must have been taken
    // when the child was added.
    child->name = "second";
    EXPECT_EQ(child->description(), "<named second>");
    EXPECT_EQ(parent->auditHistory().back(), "Added child transaction: <named first>");
}

// Debug log lines go to the transaction's loggers, which its children inherit.
TEST_F(GWTransactionTest, DebugLoggersReachChildren)
{
    struct Lines : GWDebugLogger {
        Events lines;
        void logMessage(const std::string& message) override { lines.push_back(message); }
    };
    auto logger = std::make_shared<Lines>();
    auto parent = make("parent");
    auto early = make("early");
    // early joins before the logger is added and late after it, so both ways of inheriting are
    // covered.
    parent->addChildTransaction(early);
    parent->_addDebugLogger(logger);
    // The same logger added twice counts once; otherwise each line would arrive double.
    parent->_addDebugLogger(logger);
    auto late = make("late");
    parent->addChildTransaction(late);
    parent->_addAuditHistoryAndDebugLogWithFormat("step %d", 1);
    // Goes to the loggers alone, whereas the calls on either side also write to the history.
    early->_debugLogWithFormat("early %@", "line");
    late->_addAuditHistoryAndDebugLogWithFormat("late");
    EXPECT_EQ(logger->lines, (Events{"step 1", "early line", "late"}));
    EXPECT_EQ(parent->auditHistory().back(), "step 1");
    EXPECT_EQ(early->auditHistory().size(), 0u);
}

// An observer that raises while hearing the completion does not keep the transaction from
// completing: the others are told, the completion block runs, the parent hears of it, and the
// exception then reaches the caller.
TEST_F(GWTransactionTest, CompletionFinishesWhenAnObserverRaises)
{
    auto parent = held("p");
    parent->begin();
    auto child = held("c");
    parent->addChildTransaction(child);
    // first is told before second, so the exception is raised while there are still an observer,
    // the block and the parent to tell.
    watch(child, "first")->onComplete = [] { FNRaiseInternalInconsistency("observer failed"); };
    watch(child, "second");
    completeWith(child);
    events.clear();
    EXPECT_THROW(child->removeMilestone("hold"), FNInternalInconsistencyException);
    EXPECT_TRUE(child->isComplete());
    EXPECT_EQ(events, (Events{"c.willComplete", "c.didComplete", "first heard complete of c", "second heard complete of c",
                              "done", "p.childDidComplete c"}));
    parent->removeMilestone("hold");
    EXPECT_TRUE(parent->isComplete());
}
