/*
 * Exercises one application object without booting a shell: hand-made process objects and exit
 * contexts are fed to its launch and exit callbacks, and state, notifications and log lines are
 * checked afterwards. Activation runs from will-activate through a recorded transaction ID to a
 * did-activate with the same ID; deactivation runs through a will and a did call that must agree
 * on the events-only flag. Activation assertions sit on top and turn a count into activate and
 * deactivate calls. Notification centers and the workspace logger are shared between tests, so
 * levels and records are reset where they matter.
 */
#include "applications/HTApplication.h"
#include "applications/HTApplicationActivationAssertion.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHWorkspaceLogger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class HTApplicationTest : public testing::Test {
protected:
    // The logger is a shared instance, so the level raised here would carry over into other tests
    // if TearDown did not set it to -1 again.
    void SetUp() override { SHWorkspaceLogger::sharedInstance()->_setLevel(3); }
    void TearDown() override { SHWorkspaceLogger::sharedInstance()->_setLevel(-1); }

    void launch(SHProcessVisibility visibility = SHProcessVisibilityBackground)
    {
        auto process = std::make_shared<SHApplicationProcess>("com.example.notes", 321);
        // The running state is set before the application sees the process, and the will-launch
        // call comes before the did-launch call. Background visibility keeps the launch from
        // activating the application, so its activation state stays not running.
        process->setState(std::make_shared<SHProcessState>(321, SHProcessTaskStateRunning, visibility));
        app_->processWillLaunch(process);
        app_->processDidLaunch(process);
    }

    // Counts the notifications of the name the application posts.
    int count(const std::string& name, const std::function<void()>& body)
    {
        int posted = 0;
        // Only posts whose object is the current app_ are counted. The block refers to the local
        // counter, so the observation must not outlive this call.
        auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            name, app_, nullptr, [&](const auto&) { ++posted; });
        body();
        return posted;
    }

    std::shared_ptr<HTApplication> app_ = std::make_shared<HTApplication>("com.example.notes", "");
};

// The SEO events make the same calls as their plain counterparts with the events-only flag true.
// Failure labels print the event as its position here, so event 3 is WillDeactivateSEO.
enum class Event { WillActivate, DidActivate, WillDeactivate, WillDeactivateSEO, DidDeactivate, DidDeactivateSEO, Exit };

// One row of the state machine: running says whether a process is launched before the event, and
// refused whether the ordering message must be logged. A refused row has the same state in from
// and to.
struct Transition {
    HTActivationState from;
    Event event;
    bool running;
    HTActivationState to;
    bool refused;
};

} // namespace

// The activation state machine: every allowed move, the not-running variants, and refusals that
// log "Ignoring unexpected ordering" and change nothing.
TEST_F(HTApplicationTest, ActivationTransitions)
{
    using S = HTActivationState;
    // An unchanged state is not always a refusal: a did-activate in the deactivated state is
    // dropped without the log line. Deactivating while events-only was already reached may go on
    // to a full deactivation, but not the other way round. Without a process, both deactivation
    // steps end in not running instead of their usual target.
    const Transition table[] = {
        {S::HTActivationStateNotRunning, Event::WillActivate, true, S::HTActivationStateActivating, false},
        {S::HTActivationStateDeactivated, Event::WillActivate, true, S::HTActivationStateActivating, false},
        {S::HTActivationStateDeactivatedEventsOnly, Event::WillActivate, true, S::HTActivationStateActivatingEventsOnly, false},
        {S::HTActivationStateActivated, Event::WillActivate, true, S::HTActivationStateActivated, true},
        {S::HTActivationStateActivating, Event::DidActivate, true, S::HTActivationStateActivated, false},
        {S::HTActivationStateActivatingEventsOnly, Event::DidActivate, true, S::HTActivationStateActivated, false},
        {S::HTActivationStateDeactivated, Event::DidActivate, true, S::HTActivationStateDeactivated, false},
        {S::HTActivationStateActivated, Event::WillDeactivate, true, S::HTActivationStateDeactivating, false},
        {S::HTActivationStateActivated, Event::WillDeactivateSEO, true, S::HTActivationStateDeactivatingEventsOnly, false},
        {S::HTActivationStateActivated, Event::WillDeactivate, false, S::HTActivationStateNotRunning, false},
        {S::HTActivationStateDeactivatedEventsOnly, Event::WillDeactivate, true, S::HTActivationStateDeactivating, false},
        {S::HTActivationStateDeactivatedEventsOnly, Event::WillDeactivateSEO, true, S::HTActivationStateDeactivatedEventsOnly, true},
        {S::HTActivationStateDeactivating, Event::WillDeactivate, true, S::HTActivationStateDeactivating, true},
        {S::HTActivationStateDeactivating, Event::DidDeactivate, true, S::HTActivationStateDeactivated, false},
        {S::HTActivationStateDeactivating, Event::DidDeactivate, false, S::HTActivationStateNotRunning, false},
        {S::HTActivationStateDeactivating, Event::DidDeactivateSEO, true, S::HTActivationStateDeactivating, true},
        {S::HTActivationStateDeactivatingEventsOnly, Event::DidDeactivateSEO, true, S::HTActivationStateDeactivatedEventsOnly, false},
        {S::HTActivationStateDeactivatingEventsOnly, Event::DidDeactivate, true, S::HTActivationStateDeactivatingEventsOnly, true},
        {S::HTActivationStateActivated, Event::DidDeactivate, true, S::HTActivationStateActivated, true},
        {S::HTActivationStateNotRunning, Event::DidDeactivate, true, S::HTActivationStateDeactivated, false},
        {S::HTActivationStateActivated, Event::Exit, true, S::HTActivationStateNotRunning, false},
    };
    for (const Transition& t : table) {
        // A new object for each row keeps the state, process and recorded transaction of the row
        // before out of this one.
        app_ = std::make_shared<HTApplication>("com.example.notes", "");
        if (t.running)
            launch();
        // The state is forced after the launch, so that it is the state the event meets whatever
        // the launch did.
        app_->setActivationStateForTesting(t.from);
        // Recorded after the state is set, because a state change drops the recorded transaction.
        // The 9 matches the did-activate below, so those rows test the state alone and not the
        // transaction check.
        app_->willActivateForSceneTransactionID(nullptr, 9);
        // Capturing starts after the setup, so only lines logged by the event itself can count as
        // a refusal.
        FNLogCapture log;
        switch (t.event) {
        case Event::WillActivate: app_->willActivate(); break;
        case Event::DidActivate: app_->didActivateForSceneTransactionID(nullptr, 9); break;
        case Event::WillDeactivate: app_->willDeactivateForEventsOnly(false); break;
        case Event::WillDeactivateSEO: app_->willDeactivateForEventsOnly(true); break;
        case Event::DidDeactivate: app_->didDeactivateForEventsOnly(false); break;
        case Event::DidDeactivateSEO: app_->didDeactivateForEventsOnly(true); break;
        case Event::Exit: app_->didExitWithContext(std::make_shared<SHApplicationProcessExitContext>(0, 0)); break;
        }
        // The name is an optional that has a value for every state in the table; a number past the
        // last state gives none.
        const std::string label = "from " + *HTApplication::_stringForActivationState(t.from) + " event " +
                                  std::to_string(static_cast<int>(t.event));
        EXPECT_EQ(app_->activationState(), t.to) << label;
        EXPECT_EQ(log.contains("Ignoring unexpected ordering"), t.refused) << label;
    }
}

// A did-activate counts only for the transaction recorded by the last will-activate; every state
// change drops the recorded one.
TEST_F(HTApplicationTest, DidActivateNeedsTheRecordedTransaction)
{
    launch();
    // This has to come before the transactions are recorded, since the move to activating would
    // drop an ID recorded earlier.
    app_->willActivate();
    app_->willActivateForSceneTransactionID(nullptr, 4);
    // Only one ID is kept: 5 replaces 4, so the did-activate for 4 leaves the state at activating
    // and the one for 5 completes it.
    app_->willActivateForSceneTransactionID(nullptr, 5);
    app_->didActivateForSceneTransactionID(nullptr, 4);
    EXPECT_EQ(app_->activationState(), HTActivationStateActivating);
    int changes = count(HTApplicationActivationStateDidChange, [&] { app_->didActivateForSceneTransactionID(nullptr, 5); });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(app_->activationState(), HTActivationStateActivated);
    EXPECT_TRUE(app_->hasBeenFrontmost());
    EXPECT_TRUE(app_->boolForStateSetting(HTStateSettingFinishedLaunchingFrontmost));
    // Activation settings are spent by the activation.
    EXPECT_EQ(app_->copyActivationSettings(), nullptr);
}

// The application state posts once per change, with the previous state.
TEST_F(HTApplicationTest, ApplicationStatePostsChanges)
{
    std::vector<FNValue> previous;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationStateDidChange, app_, nullptr,
        [&](const auto& note) { previous.push_back(note->userInfo()["previousState"]); });
    app_->setApplicationState(HTApplicationStateForegroundRunning);
    // Setting the state it already has posts nothing, so three calls give two notifications.
    app_->setApplicationState(HTApplicationStateForegroundRunning);
    app_->setApplicationState(HTApplicationStateBackgroundRunning);
    // A new application starts in state 1, and 8 is the foreground running state that the last
    // call replaces.
    EXPECT_EQ(previous, (std::vector<FNValue>{FNValue(1), FNValue(8)}));
    // A number that is no application state gives a fixed word, while the activation state names
    // give no value in that case.
    EXPECT_EQ(HTApplication::_stringForApplicationState(3), "UNKNOWN");
}

// A background launch announces itself as suspended and stays not activated; the exit resets
// the process and posts the system-wide names.
TEST_F(HTApplicationTest, LaunchAndExit)
{
    // The shared center keeps the names posted by earlier tests, and the list compared at the end
    // must hold this test's posts alone.
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    int launched = count(HTDisplayDidLaunchNotification, [&] { launch(); });
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(app_->pid(), 321);
    EXPECT_TRUE(app_->isRunning());
    EXPECT_TRUE(app_->hasStartedLaunching());
    // Having a process and being activated are separate: isRunning is true here while the
    // activation state still says not running.
    EXPECT_EQ(app_->activationState(), HTActivationStateNotRunning);
    EXPECT_EQ(app_->currentClassicMode(), 0);
    int exited = count(HTApplicationDidExitNotification,
                       [&] { app_->didExitWithContext(std::make_shared<SHApplicationProcessExitContext>(8, 1)); });
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(app_->pid(), -1);
    EXPECT_FALSE(app_->isRunning());
    EXPECT_EQ(app_->lastExitContext()->exitReason(), 8u);
    // The classic mode holds only while there is a process: 0 after the launch, back to -1 with
    // the exit.
    EXPECT_EQ(app_->currentClassicMode(), -1);
    std::vector<std::string> names;
    // Other names may be recorded as well, so the list is narrowed to this application's prefix.
    // The comparison also checks that launched comes before exited.
    for (const auto& post : FCNotifyCenter::sharedInstance()->postedNamesForTesting())
        if (post.name.starts_with("com.example.notes"))
            names.push_back(post.name);
    EXPECT_EQ(names, (std::vector<std::string>{"com.example.notes-launched", "com.example.notes-exited"}));
}

// Helper operations: the state classes, the activation count and the deactivation animation.
TEST_F(HTApplicationTest, StateClassesAndCounts)
{
    // Both arrays are indexed by the activation state's number. The two properties are
    // independent: state 2 is transitory without contexts, while 3 and 5 have contexts without
    // being transitory.
    const bool transitory[] = {false, true, true, false, true, false, true, false};
    const bool contexts[] = {false, true, false, true, true, true, true, false};
    for (int state = 0; state < 8; ++state) {
        EXPECT_EQ(HTApplication::activationStateIsTransitory(state), transitory[state]) << state;
        EXPECT_EQ(HTApplication::shouldHaveContextsForActivationState(state), contexts[state]) << state;
    }
    EXPECT_EQ(HTApplication::_stringForActivationState(8), std::nullopt);
    app_->_bumpActivationCountBy(1);
    app_->_bumpActivationCountBy(-1);
    // The count is back at 0 after the pair above, and going below 0 raises an exception instead
    // of wrapping or being ignored.
    EXPECT_THROW(app_->_bumpActivationCountBy(-1), FNInternalInconsistencyException);
    // On a new application, where no deactivation animation was begun, reporting its end is an
    // error, whereas the activation counterpart below is accepted.
    EXPECT_THROW(app_->didAnimateDeactivation(), FNInternalInconsistencyException);
    app_->didAnimateActivation();
    EXPECT_FALSE(app_->isAnimatingActivation());
    // A new application supports reachability, and clearing a bag drops it.
    EXPECT_TRUE(app_->boolForStateSetting(HTStateSettingReachabilitySupported));
    app_->clearStateSettings();
    // A cleared flag reads as not set, which differs from an explicit no, and the copy of an
    // emptied bag is null and not an empty bag.
    EXPECT_EQ(app_->flagForStateSetting(HTStateSettingReachabilitySupported), GWSettingFlagNotSet);
    EXPECT_EQ(app_->copyStateSettings(), nullptr);
}

namespace {

// Counts the activations and deactivations the activation count causes.
class HTCountingActivationApplication : public HTApplication {
public:
    HTCountingActivationApplication() : HTApplication("com.example.counting", "") {}
    // The overrides do not call the base class, so nothing is really activated; the count itself
    // stays in the base class and decides when they are called.
    void activate() override { ++activations; }
    void deactivate() override { ++deactivations; }
    int activations = 0;
    int deactivations = 0;
};

} // namespace

// Two assertions raise the count to 2 with one activation; the first to go leaves the
// application active, the last one deactivates it; the count is back at 0.
TEST(HTApplicationActivationAssertionTest, TheLastAssertionDeactivates)
{
    auto app = std::make_shared<HTCountingActivationApplication>();
    // Each assertion raises the count when constructed and lowers it when destroyed. Holding them
    // by unique pointer lets the test end them one at a time.
    auto first = std::make_unique<HTApplicationActivationAssertion>(app, "first");
    auto second = std::make_unique<HTApplicationActivationAssertion>(app, "second");
    EXPECT_EQ(first->application(), app);
    EXPECT_EQ(second->name(), "second");
    // Only the step from 0 to 1 activates; the second assertion moves the count from 1 to 2
    // without a call.
    EXPECT_EQ(app->activations, 1);
    first.reset();
    EXPECT_EQ(app->activations, 1);
    EXPECT_EQ(app->deactivations, 0);
    second.reset();
    EXPECT_EQ(app->deactivations, 1);
    // The refused decrement must leave the count at 0. Had it gone to -1, the next assertion would
    // only bring it to 0 and cause no second activation.
    EXPECT_THROW(app->_bumpActivationCountBy(-1), FNInternalInconsistencyException);
    // A new assertion starts over from 0.
    HTApplicationActivationAssertion again(app, "again");
    EXPECT_EQ(app->activations, 2);
}

// The application's bags are copied in and out: changing a bag that was handed in or read out
// leaves the application's own settings as they were.
TEST_F(HTApplicationTest, SettingsBagsAreCopiedInAndOut)
{
    auto given = std::make_shared<HTActivationSettings>();
    given->setFlagForSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    app_->_setActivationSettings(given);
    // The caller's bag now says no while the application still answers yes, so it cannot be
    // sharing the bag it was given.
    given->setFlagForSetting(GWSettingFlagNo, HTActivationSettingSuspended);
    EXPECT_TRUE(app_->boolForActivationSetting(HTActivationSettingSuspended));

    auto read = app_->_activationSettings();
    // Stops the test before a missing bag is dereferenced.
    ASSERT_NE(read, nullptr);
    read->setFlagForSetting(GWSettingFlagNo, HTActivationSettingSuspended);
    EXPECT_TRUE(app_->boolForActivationSetting(HTActivationSettingSuspended));

    app_->setObjectForProcessSetting(FNValue::array({"-v"}), HTProcessSettingArguments);
    auto process = app_->_processSettings();
    ASSERT_NE(process, nullptr);
    // Emptying the copy is the strongest change to try: the arguments must still be readable from
    // the application.
    process->clearSettings();
    EXPECT_EQ(app_->objectForProcessSetting(HTProcessSettingArguments), FNValue::array({"-v"}));

    auto state = std::make_shared<HTStateSettings>();
    app_->_setStateSettings(state);
    state->setFlagForSetting(GWSettingFlagYes, HTStateSettingAnimate);
    EXPECT_FALSE(app_->boolForStateSetting(HTStateSettingAnimate));
    // Passing null removes the bag altogether, and reading it then gives null instead of an empty
    // copy.
    app_->_setActivationSettings(nullptr);
    EXPECT_EQ(app_->_activationSettings(), nullptr);
}
