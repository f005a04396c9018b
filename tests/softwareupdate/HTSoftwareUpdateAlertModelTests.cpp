/*
 * Checks the model that decides which software update alert is due, together with the persistence
 * that keeps its state in the defaults. A test stores a dictionary, builds a model that loads it
 * and reconciles it with the given download and operation, then sends events and compares the
 * flow, the stored state, the delegate's calls or the log. The state is read during construction,
 * so it has to be stored first. Flows appear as numbers; 1 is AutoDownloadNotify and 3 is
 * InstallTonightWithCountdown.
 */
#include "softwareupdate/HTSoftwareUpdateAlertModel.h"
#include "softwareupdate/HTSoftwareUpdateLogger.h"

#include "core/HTDefaults.h"
#include "foundation/FNClock.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "osupdate/OUManagerClient.h"
#include "support/HTDemoDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HTAlertModelFlowChange {
    std::uint64_t from;
    std::uint64_t to;
};

// Records the calls in order instead of judging them, so a test can check how many came as well as
// their values.
class HTAlertModelRecordingDelegate : public HTSoftwareUpdateAlertModelDelegate {
public:
    void alertModelAlertFlowDidChange(HTSoftwareUpdateAlertModel&, std::uint64_t from, std::uint64_t to) override
    {
        changes.push_back({from, to});
    }
    std::vector<HTAlertModelFlowChange> changes;
};

class HTSoftwareUpdateAlertModelTest : public testing::Test {
protected:
    // Several tests search the log file, so logging is switched on before the model runs. The
    // logger is a shared instance that outlives a single test, which is why it is told to read the
    // defaults again after they are written.
    void SetUp() override
    {
        auto defaults = FNUserDefaults::withDomain("com.varnel.hearth");
        defaults->setBoolForKey(true, "HTSoftwareUpdateLogging");
        defaults->synchronize();
        HTSoftwareUpdateLogger::sharedInstance()->reloadFromDefaults();
    }

    std::shared_ptr<HTSoftwareUpdateDefaults> area() { return HTDefaults::localDefaults()->softwareUpdateDefaults(); }
    // Read from the defaults and not from a model, so a check on it shows what was really saved.
    FNValue stored() { return area()->softwareUpdateState(); }
    void store(FNValue state) { area()->setSoftwareUpdateState(state); }

    // The automatic flag is what separates flow 1 from flow 2 when a model finds a download at
    // start-up.
    static std::shared_ptr<OUDownload> download(bool automatic)
    {
        auto made = std::make_shared<OUDownload>(std::make_shared<OUDescriptor>("Hearth OS 2.1", "2.1", "21A100"),
                                                 OUDownloadMetadata{automatic, 0});
        made->setProgress({kOUDownloadPhaseFetching, 100, true});
        return made;
    }
    // Counts as scheduled for two reasons: the agreement is set, and the window starts an hour
    // ahead of the virtual present. A start already past would make it expired.
    static std::shared_ptr<OUAutoInstallOperation> acceptedOperation()
    {
        const FNDate now = FNDate::now();
        auto operation = std::make_shared<OUAutoInstallOperation>(
            "op", OUAutoInstallForecast{now.dateByAddingTimeInterval(3600), now.dateByAddingTimeInterval(7200)});
        operation->setAgreementStatus(1);
        return operation;
    }
    // No log file reads as empty text, so a search in it fails as an ordinary expectation.
    std::string log() { return device_.exists(logPath_) ? device_.read(logPath_) : std::string(); }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{kDemoPhone};
    const std::string logPath_ = "/Library/Logs/Hearth/HTSoftwareUpdateLog.log";
};

// The start-up mending of a stored flow against what the manager has now, and what is saved.
TEST_F(HTSoftwareUpdateAlertModelTest, StartUpReconcilesTheStoredFlow)
{
    struct Case {
        const char* what;
        std::int64_t storedFlow;
        bool withDownload;
        bool automatic;
        bool scheduledOperation;
        std::uint64_t flow;
        // Whether start-up must write. If not, the whole stored dictionary has to stay as it was,
        // including a value that loads as something else.
        bool saved;
    };
    // The value 5 is no known flow and loads as 0. Without a download the result is 0 as well,
    // nothing has changed, and the stored 5 stays; with a download the flow becomes 2 and replaces
    // it. A scheduled operation takes precedence over the manual download beside it and gives 3,
    // not 2.
    const std::vector<Case> cases = {
        {"3 without a download resets", 3, false, false, false, 0, true},
        {"2 with a download stays", 2, true, false, false, 2, false},
        {"0 with a manual download", 0, true, false, false, 2, true},
        {"0 with an automatic download", 0, true, true, false, 1, true},
        {"0 with a scheduled operation", 0, true, false, true, 3, true},
        {"5 loads as 0 and without download stays 0", 5, false, false, false, 0, false},
        {"5 loads as 0 and a download mends it", 5, true, false, false, 2, true},
    };
    for (const Case& c : cases) {
        const FNValue before = FNValue::dictionary(
            {{kHTSoftwareUpdateAlertFlowKey, c.storedFlow}, {kHTSoftwareUpdateDownloadWasQueuedRemotelyKey, false}});
        store(before);
        HTSoftwareUpdateAlertModel model(c.withDownload ? download(c.automatic) : nullptr,
                                         c.scheduledOperation ? acceptedOperation() : nullptr);
        EXPECT_EQ(model.alertFlow(), c.flow) << c.what;
        if (c.saved)
            EXPECT_EQ(stored()[kHTSoftwareUpdateAlertFlowKey].integerValue(), static_cast<std::int64_t>(c.flow)) << c.what;
        else
            EXPECT_EQ(stored(), before) << c.what;
    }
    EXPECT_NE(log().find("Software update persistence initialized: "), std::string::npos);
    // Only the first case can produce this line, being the one that stores flow 3 and has no
    // download.
    EXPECT_NE(log().find("no SU download detected and had previous alert flow: \"InstallTonightWithCountdown\""),
              std::string::npos);
}

// Mistyped or missing values read as the defaults; a date needs a strategy other than 0.
TEST_F(HTSoftwareUpdateAlertModelTest, LoadTakesOnlyWellTypedValues)
{
    const FNDate date = FNDate::now().dateByAddingTimeInterval(600);
    // The flow is the string "2", which is not converted to a number and reads as 0. The flag next
    // to it is still taken, so one bad value does not discard the others. The date is well typed
    // but dropped because its strategy is 0.
    store(FNValue::dictionary({{kHTSoftwareUpdateAlertFlowKey, "2"},
                               {kHTSoftwareUpdateDownloadWasQueuedRemotelyKey, true},
                               {kHTSoftwareUpdateAlertRepopDateKey, date},
                               {kHTSoftwareUpdateAlertRepopStrategyKey, 0}}));
    // Loading happens in the constructor, so each stored state needs a persistence object of its
    // own.
    HTSoftwareUpdateStatePersistence withoutStrategy;
    EXPECT_EQ(withoutStrategy.alertFlow(), 0u);
    EXPECT_TRUE(withoutStrategy.downloadWasQueuedRemotely());
    EXPECT_FALSE(withoutStrategy.nextAlertDate());

    store(FNValue::dictionary({{kHTSoftwareUpdateAlertFlowKey, 4},
                               {kHTSoftwareUpdateAlertRepopDateKey, date},
                               {kHTSoftwareUpdateAlertRepopStrategyKey, 5}}));
    HTSoftwareUpdateStatePersistence withStrategy;
    EXPECT_EQ(withStrategy.alertFlow(), 4u);
    EXPECT_EQ(withStrategy.nextAlertDate(), date);
    EXPECT_EQ(withStrategy.nextAlertRepopStrategy(), 5u);

    // With a root that is no dictionary, every value checked falls back to its default.
    store(FNValue("not a dictionary"));
    HTSoftwareUpdateStatePersistence garbage;
    EXPECT_EQ(garbage.alertFlow(), 0u);
    EXPECT_FALSE(garbage.downloadWasQueuedRemotely());
}

// Every flow event from every flow; a change is saved and told once, a repeat does nothing.
TEST_F(HTSoftwareUpdateAlertModelTest, FlowEvents)
{
    struct Case {
        const char* what;
        std::uint64_t from;
        // Holding the event as a function lets calls with different arguments share one table and
        // one loop.
        std::function<void(HTSoftwareUpdateAlertModel&)> event;
        std::uint64_t to;
    };
    auto later = [](HTSoftwareUpdateAlertModel& m) { m.userSelectedRemindMeLater(); };
    auto expired = [](HTSoftwareUpdateAlertModel& m) { m.autoInstallOperationWasCancelledOrExpired(); };
    // Remind me later moves 2 and 3 to 4 and leaves 0, 1 and 4 alone. An expired operation moves 1
    // and 3 to 4 but not 2, the flow of a manual download with no install planned.
    const std::vector<Case> cases = {
        {"later from 2", 2, later, 4},
        {"later from 3", 3, later, 4},
        {"later from 1", 1, later, 1},
        {"later from 4", 4, later, 4},
        {"later from 0", 0, later, 0},
        {"expired from 1", 1, expired, 4},
        {"expired from 3", 3, expired, 4},
        {"expired from 2", 2, expired, 2},
        {"now", 1, [](HTSoftwareUpdateAlertModel& m) { m.willInstallWithType(HTSoftwareUpdateInstallTypeNow); }, 4},
        {"tonight", 2, [](HTSoftwareUpdateAlertModel& m) { m.willInstallWithType(HTSoftwareUpdateInstallTypeTonight); }, 3},
        {"reset", 3, [](HTSoftwareUpdateAlertModel& m) { m.reset(); }, 0},
        {"download", 0, [](HTSoftwareUpdateAlertModel& m) { m.didDownloadUpdate(download(false)); }, 2},
    };
    for (const Case& c : cases) {
        store(FNValue::dictionary({{kHTSoftwareUpdateAlertFlowKey, static_cast<std::int64_t>(c.from)}}));
        // The download has to match the stored flow, or start-up would mend it before the event: a
        // flow above 0 without a download is reset, and 0 with a manual one becomes 2.
        HTSoftwareUpdateAlertModel model(c.from == 0 ? nullptr : download(false), nullptr);
        ASSERT_EQ(model.alertFlow(), c.from) << c.what;
        auto delegate = std::make_shared<HTAlertModelRecordingDelegate>();
        // Set only after construction, so that the recorded changes come from the events alone.
        model.setDelegate(delegate);
        c.event(model);
        // The repeat starts from the flow that the first call reached, and must add no second
        // delegate call.
        c.event(model);
        EXPECT_EQ(model.alertFlow(), c.to) << c.what;
        EXPECT_EQ(stored()[kHTSoftwareUpdateAlertFlowKey].integerValue(), static_cast<std::int64_t>(c.to)) << c.what;
        // Fatal on a mismatch, because the lines below index the first recorded change.
        ASSERT_EQ(delegate->changes.size(), c.from == c.to ? 0u : 1u) << c.what;
        if (c.from != c.to) {
            EXPECT_EQ(delegate->changes[0].from, c.from) << c.what;
            EXPECT_EQ(delegate->changes[0].to, c.to) << c.what;
        }
    }
}

// The stored form: flow and flag always; date and strategy only together and with a strategy.
TEST_F(HTSoftwareUpdateAlertModelTest, SavedDictionaryCarriesTheDateOnlyWithAStrategy)
{
    // Nothing is stored beforehand, so the flow loads as 0 and the manual download brings it to 2.
    HTSoftwareUpdateAlertModel model(download(false), nullptr);
    const FNDate date = FNDate::now().dateByAddingTimeInterval(60);
    model.setInstallAlertRepopStrategy(HTSoftwareUpdateRepopStrategyOneMinute, date);
    EXPECT_EQ(stored()[kHTSoftwareUpdateAlertRepopDateKey].asDate(), date);
    EXPECT_EQ(stored()[kHTSoftwareUpdateAlertRepopStrategyKey].integerValue(), 4);
    // A second model built from the defaults has the date, which proves that the setter saved it
    // at once.
    HTSoftwareUpdateAlertModel reloaded(download(false), nullptr);
    EXPECT_EQ(reloaded.nextAlertDate(), date);

    model.setInstallAlertRepopStrategy(HTSoftwareUpdateRepopStrategyUntilAble, std::nullopt);
    const FNValue withoutDate = stored();
    // A count of 2, with the flow and the flag both present, leaves no room for the old date or
    // strategy: saving without a date removes what the earlier call stored.
    EXPECT_EQ(withoutDate.count(), 2u);
    EXPECT_TRUE(withoutDate.contains(kHTSoftwareUpdateAlertFlowKey));
    EXPECT_TRUE(withoutDate.contains(kHTSoftwareUpdateDownloadWasQueuedRemotelyKey));

    model.setDownloadWasQueuedRemotely(true);
    EXPECT_TRUE(stored()[kHTSoftwareUpdateDownloadWasQueuedRemotelyKey].boolValue());
    // A remotely queued manual download is announced as an automatic one.
    model.didDownloadUpdate(download(false));
    // The same manual download gives flow 2 while the flag is off, as in FlowEvents; with the flag
    // on it gives 1.
    EXPECT_EQ(model.alertFlow(), 1u);
    EXPECT_NE(log().find("[Persistence] Setting download was queued remotely: YES"), std::string::npos);
    EXPECT_NE(log().find("[Persistence] Install alert flow changed to: AutoDownloadNotify for reason: Download completed"),
              std::string::npos);
}

// Values outside a set are treated in two ways: an unknown flow such as 9 gives the text
// "Unknown", while strategy 7 and schedule type 4 give no string at all, so callers of those two
// must handle an empty optional.
TEST(HTSoftwareUpdateTypesTest, NamesOfTheValueSets)
{
    EXPECT_EQ(HTStringFromSoftwareUpdateAlertFlow(3), "InstallTonightWithCountdown");
    EXPECT_EQ(HTStringFromSoftwareUpdateAlertFlow(9), "Unknown");
    EXPECT_EQ(HTStringFromSoftwareUpdateRepopStrategy(3), "Immediate with small buffer");
    EXPECT_EQ(HTStringFromSoftwareUpdateRepopStrategy(7), std::nullopt);
    EXPECT_EQ(HTStringFromSoftwareUpdateInstallSource(1), "Automatic");
    EXPECT_EQ(HTStringFromSoftwareUpdateInstallType(1), "Install Tonight");
    EXPECT_EQ(HTStringFromAutoInstallForecastScheduleType(2), "TomorrowNight");
    EXPECT_EQ(HTStringFromAutoInstallForecastScheduleType(4), std::nullopt);
}

} // namespace
