/*
 * Drives the shell's app suggestions from two simulated services, one offering carryovers and one
 * predictions, and checks which becomes current, when the shell listens, what it announces and
 * what feedback returns. Tests offer a suggestion, run the queues until idle, then read the
 * manager's current suggestion or the calls a simulation recorded. The order matters because the
 * services answer on other threads, so a result read before the idle run may still be the earlier
 * one. One fixture works on the unlocked phone, where the switcher showing opens the sources; the
 * other lights a locked screen instead. The kinds of suggestion are checked on objects built
 * directly, without a shell.
 */
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestLockState.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "expertcenter/TECConsumer.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSEventObserver.h"
#include "homescreen/HTIconController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "kernel/KNKernel.h"
#include "lockscreen/HTLockScreenManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "switcher/HTAppSuggestionManager.h"
#include "switcher/HTBestAppSuggestion.h"
#include "telephony/TWCallQuillet.h"
#include "useractivity/UYBestAppSuggestionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Type and activity type vary separately because either can mark a call: type 12 does in the
// merging cases, and the call activity type does with type 0 further down.
std::shared_ptr<UYBestAppSuggestion> HTSuggestionTestCarryover(const std::string& identifier, const std::string& bundleIdentifier,
                                                               long long type = 0, const std::string& activityType = "com.example.edit")
{
    UYBestAppSuggestion::Fields fields;
    fields.uniqueIdentifier = identifier;
    fields.bundleIdentifier = bundleIdentifier;
    fields.activityType = activityType;
    fields.originatingDeviceName = "Office";
    fields.type = type;
    return std::make_shared<UYBestAppSuggestion>(fields);
}

// The uuid comes back in the feedback calls, so a test can tell which prediction was engaged or
// abandoned. The reason is a set of bits; 0 sets none of them.
std::shared_ptr<_TECResult> HTSuggestionTestPrediction(const std::string& uuid, const std::string& bundleIdentifier,
                                                       std::uint64_t reason = 0)
{
    _TECResult::Fields fields;
    fields.uuid = uuid;
    fields.reason = reason;
    // The application is filed under category 2, and it is this item that gives the current
    // suggestion its bundle identifier when the prediction wins.
    fields.itemsByCategory[2] = {std::make_shared<_TECAppItem>(bundleIdentifier)};
    return std::make_shared<_TECResult>(fields);
}

// Counts posts since the record was last cleared. The event is first turned into its notification
// name, the form in which posts are recorded, so comparing the bare event would not do.
std::size_t HTSuggestionTestPostsOf(const char* event)
{
    const auto posts = FCNotifyCenter::sharedInstance()->postedNamesForTesting();
    const std::string name = HTSEventObserverNotificationNameForEvent(event);
    return std::ranges::count_if(posts, [&](const auto& post) { return post.name == name; });
}

// A state holds its latest value under the name, unlike the posts, which add up: it reads 1 while
// a suggestion can be seen and 0 once obscured, however many posts were made.
std::uint64_t HTSuggestionTestVisibleState()
{
    return FCNotifyCenter::sharedInstance()->stateForName(HTSEventObserverNotificationNameForEvent(HTSEventObserverStateCarryoverUIIsVisible));
}

// What the two simulated services see of the shell: whether it listens to each.
struct HTSuggestionTestListening {
    bool carryover;
    bool prediction;
    // Lets one EXPECT_EQ compare both sources at once, so a failure shows the pair and not just
    // the half that differs.
    bool operator==(const HTSuggestionTestListening&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print the struct's raw bytes.
void PrintTo(const HTSuggestionTestListening& listening, std::ostream* stream)
{
    *stream << "{carryover " << listening.carryover << ", prediction " << listening.prediction << "}";
}
// Both questions are about any listener in the process, so a listener left over from elsewhere
// would count as the shell's.
HTSuggestionTestListening HTSuggestionTestListeners()
{
    return {UYUserActivitySimulation::sharedInstance()->isAnyClientListening(),
            TECPredictionSimulation::sharedInstance()->isAnyConsumerMonitoring()};
}

// Every suggestion change the shell announces, and whether it came on the main thread.
struct HTSuggestionTestAnnouncements {
    // The callback keeps a plain pointer to this object, so the object must not be copied or moved
    // while it observes.
    HTSuggestionTestAnnouncements()
    {
        observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTSuggestedAppChangedNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& notification) {
                // Sticky: one announcement off the main thread leaves it false, whatever follows.
                onMain = onMain && FNQueue::main()->isCurrent();
                const FNValue& info = notification->userInfo();
                // Each announcement adds one entry here and one to withoutInfo, so the same index
                // in both means the same announcement. The entry is null when the info is no
                // dictionary.
                suggestions.push_back(info.isDictionary() ? info[HTNewSuggestedAppKey].asObjectOf<HTBestAppSuggestion>() : nullptr);
                withoutInfo.push_back(info.isNull());
            });
    }
    std::vector<std::shared_ptr<HTBestAppSuggestion>> suggestions;
    std::vector<bool> withoutInfo;
    // Stays true when nothing is announced, so it means something only beside a check that an
    // announcement came.
    bool onMain = true;
    // Declared last, so it is destroyed first, while the vectors its callback fills still exist.
    std::shared_ptr<FNNotificationObservation> observation;
};

} // namespace

// The unlocked phone: its sources listen while the switcher shows.
class HTAppSuggestionManagerTest : public HTUnlockedShellTestCase {
protected:
    // The double press is a toggle, so the switcher must be hidden when this is called. A failed
    // ASSERT returns from this helper only, not from the test that called it.
    void showSwitcher()
    {
        HTDoublePressHomeButton();
        runTransitions();
        ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    }
    // A double press toggles it away again.
    void hideSwitcher()
    {
        HTDoublePressHomeButton();
        runTransitions();
        ASSERT_FALSE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    }
    static std::shared_ptr<HTBestAppSuggestion> current() { return HTAppSuggestionManager::sharedInstance()->currentSuggestedApp(); }
};

// Shown, both sources listen and other processes hear once that a suggestion can be seen; hidden,
// both stop, what they offered is forgotten and announced without a suggestion, and other
// processes hear once that it is obscured.
TEST_F(HTAppSuggestionManagerTest, SourcesListenWhileTheSwitcherShows)
{
    launch(kNotes);
    // Drops what was posted up to here, so the counts below start from zero. They are not cleared
    // again, which is why the final counts of 1 cover showing and hiding together.
    FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    EXPECT_EQ(HTSuggestionTestListeners(), (HTSuggestionTestListening{false, false}));
    showSwitcher();
    runUntilIdle();
    EXPECT_EQ(HTSuggestionTestListeners(), (HTSuggestionTestListening{true, true}));
    EXPECT_EQ(HTSuggestionTestVisibleState(), 1u);
    EXPECT_EQ(HTSuggestionTestPostsOf(HTSEventObserverEventCarryoverUIBecameVisible), 1u);
    EXPECT_EQ(HTSuggestionTestPostsOf(HTSEventObserverEventCarryoverUIWasObscured), 0u);

    HTSuggestionTestAnnouncements announced;
    // Both sources offer, and the carryover for Maps is expected over the prediction for Notes.
    UYUserActivitySimulation::sharedInstance()->offerBestAppSuggestion(HTSuggestionTestCarryover("A", kMaps));
    TECPredictionSimulation::sharedInstance()->predict(HTSuggestionTestPrediction("P", kNotes));
    runUntilIdle();
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->bundleIdentifier(), kMaps);

    hideSwitcher();
    runUntilIdle();
    EXPECT_EQ(HTSuggestionTestListeners(), (HTSuggestionTestListening{false, false}));
    EXPECT_FALSE(current());
    // Guards the next line, as back() on an empty vector is undefined.
    ASSERT_FALSE(announced.withoutInfo.empty());
    EXPECT_TRUE(announced.withoutInfo.back());
    EXPECT_TRUE(announced.onMain);
    EXPECT_EQ(HTSuggestionTestVisibleState(), 0u);
    // Still 1 after hiding: the obscured event is posted without repeating the visible one.
    EXPECT_EQ(HTSuggestionTestPostsOf(HTSEventObserverEventCarryoverUIBecameVisible), 1u);
    EXPECT_EQ(HTSuggestionTestPostsOf(HTSEventObserverEventCarryoverUIWasObscured), 1u);
}

// Of a carryover and a prediction, a locally made carryover (location based) yields and any other
// wins; a carryover of a restricted application, one of a call that may not be shown, or a
// prediction of an application with a hidden icon leaves the earlier suggestion and announces
// nothing. The services answer on threads of their own; the suggestion changes on the main thread.
TEST_F(HTAppSuggestionManagerTest, MergesTheSources)
{
    showSwitcher();
    HTSuggestionTestAnnouncements announced;
    auto carryovers = UYUserActivitySimulation::sharedInstance();
    auto predictions = TECPredictionSimulation::sharedInstance();
    // This prediction stays in place through the whole loop, so each carryover is weighed against
    // the same rival.
    predictions->predict(HTSuggestionTestPrediction("P", kNotes));
    runUntilIdle();
    ASSERT_TRUE(current());
    EXPECT_TRUE(current()->isPrediction());

    struct Case {
        const char* name;
        long long type;
        bool carryoverWins;
    };
    // Types 5 and 10 yield and types 0 and 12 win. With type 5, for instance, the carryover names
    // Maps but the current suggestion stays the prediction for Notes.
    const Case cases[] = {{"from another device", 0, true}, {"location based", 5, false}, {"open URL", 10, false}, {"call", 12, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        carryovers->offerBestAppSuggestion(HTSuggestionTestCarryover(test.name, kMaps, test.type));
        runUntilIdle();
        ASSERT_TRUE(current());
        EXPECT_EQ(current()->isPrediction(), !test.carryoverWins);
        EXPECT_EQ(current()->bundleIdentifier(), test.carryoverWins ? kMaps : kNotes);
        EXPECT_EQ(current()->isCallCarryoverSuggestion(), test.type == 12 && test.carryoverWins);
    }
    EXPECT_TRUE(announced.onMain);

    // Puts a winning carryover in place before the offers that are to be refused, so there is a
    // known suggestion and a known count of announcements to compare with.
    carryovers->offerBestAppSuggestion(HTSuggestionTestCarryover("kept", kMaps));
    runUntilIdle();
    const auto kept = current();
    const auto announcements = announced.suggestions.size();
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(FNValue::array({kPuzzler}), MNSettingRestrictedAppBundleIDs);
    TWCallQuilletSimulation::sharedInstance()->setShouldShowCallQuillet(false);
    runUntilIdle();
    carryovers->offerBestAppSuggestion(HTSuggestionTestCarryover("restricted", kPuzzler));
    runUntilIdle();
    // Notes is not restricted, so it is the call activity type, with calls not to be shown, that
    // rules this one out.
    carryovers->offerBestAppSuggestion(HTSuggestionTestCarryover("call", kNotes, 0, kTWCallQuilletActivityType));
    runUntilIdle();
    // Hides the icon of Maps, which is also the application of the kept carryover; that carryover
    // is expected to stay all the same.
    HTIconController::sharedInstance()->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {kMaps});
    predictions->predict(HTSuggestionTestPrediction("hidden", kMaps));
    runUntilIdle();
    // Compares pointers: the very same object must remain, not an equal one made anew.
    EXPECT_EQ(current(), kept);
    EXPECT_EQ(announced.suggestions.size(), announcements);

    // Without a carryover the prediction shows again; a prediction of nothing clears it.
    carryovers->offerBestAppSuggestion(nullptr);
    predictions->predict(HTSuggestionTestPrediction("Q", kNotes));
    runUntilIdle();
    ASSERT_TRUE(current());
    EXPECT_TRUE(current()->isPrediction());
    // The carryover was withdrawn above, so with the prediction gone too neither source has
    // anything to show.
    predictions->predict(nullptr);
    runUntilIdle();
    EXPECT_FALSE(current());
}

// Launches and give-ups go back to the source of the suggestion, marked with where it was shown;
// the payload of a carryover is fetched off the main thread, a prediction has none.
TEST_F(HTAppSuggestionManagerTest, FeedbackGoesToTheSource)
{
    // The sources listen while the switcher shows, so it has to be up before anything is offered.
    showSwitcher();
    auto manager = HTAppSuggestionManager::sharedInstance();
    auto carryovers = UYUserActivitySimulation::sharedInstance();
    auto predictions = TECPredictionSimulation::sharedInstance();
    carryovers->offerBestAppSuggestion(HTSuggestionTestCarryover("A", kMaps));
    runUntilIdle();
    const auto carryover = current();
    ASSERT_TRUE(carryover);
    // A carryover of type 0 would win over the prediction, so it is withdrawn to let the
    // prediction become current. The test still holds the object, and feedback about it must work
    // although it is no longer current.
    carryovers->offerBestAppSuggestion(nullptr);
    predictions->predict(HTSuggestionTestPrediction("P", kNotes));
    runUntilIdle();
    const auto prediction = current();
    ASSERT_TRUE(prediction && prediction->isPrediction());
    // Forgets calls made while setting up, since the lists below are compared whole and in order.
    carryovers->clearCalls();
    predictions->clearCalls();

    manager->noteActivatingForAppSuggestionFromSource(carryover, HTAppSuggestionSourceLockScreen);
    manager->noteActivatingForAppSuggestionFromSource(carryover, HTAppSuggestionSourceSwitcher);
    manager->noteActivatingForAppSuggestionFromSource(carryover, HTAppSuggestionSourceUnknown);
    manager->noteNotActivatingForAppSuggestionFromSource(carryover, HTAppSuggestionSourceSwitcher);
    // The lock screen is marked 536870912, the switcher one more, and an unknown source 0. A
    // cancelled launch carries just the identifier, without a source.
    EXPECT_EQ(carryovers->calls(), (std::vector<FNRecordedCall>{{"launched", {"A", 536870912}},
                                                                {"launched", {"A", 536870913}},
                                                                {"launched", {"A", 0}},
                                                                {"launchCancelled", {"A"}}}));
    manager->noteActivatingForAppSuggestionFromSource(prediction, HTAppSuggestionSourceLockScreen);
    manager->noteActivatingForAppSuggestionFromSource(prediction, HTAppSuggestionSourceSwitcher);
    manager->noteNotActivatingForAppSuggestionFromSource(prediction, HTAppSuggestionSourceSwitcher);
    // Here the lock screen is 4 and the switcher 8. Giving up names the prediction but has a null
    // where the bundle identifier would be.
    EXPECT_EQ(predictions->calls(), (std::vector<FNRecordedCall>{{"engaged", {kNotes, "P", 4}},
                                                                 {"engaged", {kNotes, "P", 8}},
                                                                 {"abandoned", {FNValue(), "P", 8}}}));

    // Asked first on purpose of the list below: had a prediction been fetched, "P" would stand
    // before "A".
    manager->startFetchingPayloadForAppSuggestion(prediction);
    manager->startFetchingPayloadForAppSuggestion(carryover);
    runUntilIdle();
    EXPECT_EQ(carryovers->fetchedPayloads(), std::vector<std::string>{"A"});
    const auto points = KNRecentTracePointsForTesting();
    EXPECT_TRUE(std::ranges::any_of(points, [](const KNTracePoint& point) { return point.code == 730075040; }));
}

// A prediction's kinds follow its reason bits and metadata.
TEST(HTBestAppSuggestion, PredictionKinds)
{
    struct Case {
        std::uint64_t reason;
        bool headphones, bluetooth, bluetoothAudio, autocast, firstWake, location;
    };
    // Bits combine: 1 alone means headphones and 2 alone Bluetooth, but 3, which is both, means
    // Bluetooth audio and no longer headphones.
    const Case cases[] = {
        {1, true, false, false, false, false, false}, {3, false, true, true, false, false, false},
        {2, false, true, false, false, false, false}, {4, false, false, false, true, false, false},
        {32, false, false, false, false, true, false}, {16, false, false, false, false, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        _HTExpertAppSuggestion suggestion(std::make_shared<_TECAppItem>(kNotes), HTSuggestionTestPrediction("P", kNotes, test.reason));
        EXPECT_EQ(suggestion.isHeadphonesPrediction(), test.headphones);
        EXPECT_EQ(suggestion.isBluetoothPrediction(), test.bluetooth);
        EXPECT_EQ(suggestion.isBluetoothAudioPrediction(), test.bluetoothAudio);
        EXPECT_EQ(suggestion.isAutocastPrediction(), test.autocast);
        EXPECT_EQ(suggestion.isFirstWakePrediction(), test.firstWake);
        EXPECT_EQ(suggestion.isLocationBasedSuggestion(), test.location);
        EXPECT_TRUE(suggestion.isLocallyGeneratedSuggestion());
    }
    // The reason is 0, so arriving home is read from the metadata, where location type 0 means
    // home.
    _TECResult::Fields home{"H", 0, FNValue::Dictionary{{TECPredictionReasonLocationOfInterestType, FNValue(0)}}, {}};
    _HTExpertAppSuggestion atHome(nullptr, std::make_shared<_TECResult>(home));
    EXPECT_TRUE(atHome.isArrivedAtHomePrediction());
    EXPECT_FALSE(atHome.isArrivedAtWorkPrediction());
    // Equal by the prediction, whatever the object.
    _HTExpertAppSuggestion again(nullptr, std::make_shared<_TECResult>(home));
    // The two suggestions wrap separate result objects built from the same fields, so this cannot
    // pass by comparing pointers.
    EXPECT_TRUE(atHome.isEqual(&again));
    // The type is 0, so it is the activity type alone that makes this a call.
    _HTUABestAppSuggestion call(HTSuggestionTestCarryover("C", kNotes, 0, kTWCallQuilletActivityType));
    EXPECT_TRUE(call.isCallCarryoverSuggestion());
    EXPECT_FALSE(call.isEqual(&again));
}

// The locked phone, its screen off. It has a passcode: a keyboard key that lights the screen shows
// the passcode page, which on a phone without one would unlock it.
class HTAppSuggestionLockedTest : public HTShellTestCase {
protected:
    HTAppSuggestionLockedTest() : HTShellTestCase("demo-phone") {}
    void SetUp() override
    {
        // Written before the boot, so the shell finds the passcode when it starts.
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        bootLocked();
    }
};

// Lit by the user (sources 1 to 4 and 6), the locked screen listens to both sources; lit by
// anything else, only to predictions until the user's first touch. Dark, neither.
TEST_F(HTAppSuggestionLockedTest, WakesDecideTheSources)
{
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto backlight = HTBacklightController::sharedInstance();
    struct Case {
        unsigned source;
        HTSuggestionTestListening lit;
    };
    // Sources 5 and 10 start with predictions alone. Having 10 last, after six rounds that each
    // ended with a touch, shows that a touch's effect does not outlast the dark.
    const Case cases[] = {{5, {false, true}}, {1, {true, true}}, {2, {true, true}}, {3, {true, true}},
                          {4, {true, true}},  {6, {true, true}}, {10, {false, true}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.source);
        // Each round starts from a dark screen with neither source listened to, whatever the round
        // before left.
        backlight->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
        runTransitions();
        ASSERT_FALSE(backlight->screenIsOn());
        EXPECT_EQ(HTSuggestionTestListeners(), (HTSuggestionTestListening{false, false}));
        backlight->turnOnScreenFullyWithBacklightSource(test.source);
        runUntilIdle();
        ASSERT_TRUE(backlight->screenIsOn());
        EXPECT_EQ(HTSuggestionTestListeners(), test.lit);
        // For sources 5 and 10 this touch adds the carryovers; for the others both are already
        // listened to and must stay so.
        KLSServerSimulation::sharedInstance()->input()->injectTouch();
        runUntilIdle();
        EXPECT_EQ(HTSuggestionTestListeners(), (HTSuggestionTestListening{true, true}));
    }
}
