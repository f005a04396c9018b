/*
 * Boots a demo phone with one extra application and checks what the shell tells the
 * user-notification server, and how the server acts on pushes and authorization requests. One
 * fixture writes the application, boots and keeps the server; two parameterized fixtures derive
 * from it, each run over a table of bundle identifiers. Questions to the state provider are posted
 * as blocks on the server's queue, which write into locals of the test, so the test pumps the
 * shell until idle before it reads them. The push test calls the server directly and collects its
 * answers through completion blocks.
 */
#include "core/Hearth.h"
#include "foundation/FNQueue.h"
#include "postwall/PODataProviderConnection.h"
#include "foundation/FNValue.h"
#include "support/HTShellTestCase.h"
#include "usernotifications/UESystemStateProviding.h"
#include "usernotifications/UEUserNotificationServer.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Shared by the property list and the Courier row of both tables, so the rows cannot drift from
// the application that is installed.
constexpr const char* kUserNotificationCourier = "com.example.courier";

// The booted demo phone with one more user application, which declares that pushes may wake it.
class HTUserNotificationStateShellTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // Written before boot() so that the application is already in place when the shell starts.
        // The Courier rows that expect remote notifications and a delivered push rest on the
        // background mode declared here.
        writePlist("/Applications/Courier.app/Info.plist",
                   FNValue::dictionary({{"FCBundleIdentifier", FNValue(kUserNotificationCourier)},
                                        {"FCBundleDisplayName", FNValue("Courier")},
                                        {"FCBundleExecutable", FNValue("Courier")},
                                        {"FCBundleVersion", FNValue("1.0")},
                                        {"HTApplicationType", FNValue("User")},
                                        {"PWBackgroundModes", FNValue::array({FNValue("remote-notification")})}}));
        boot();
        // Fetched after boot() because this accessor can come back empty. A fatal assertion in
        // SetUp keeps the test body from running, so the tests use server_ without checking it
        // again.
        server_ = UEUserNotificationServer::sharedInstanceIfExists();
        ASSERT_NE(server_, nullptr) << "the launch starts the user-notification server";
    }

    std::shared_ptr<UEUserNotificationServer> server_;
};

// Asked from its own queue, the server is handed the shell's bulletin data-provider connection and
// the queue it serves its providers on.
TEST_F(HTUserNotificationStateShellTest, OffersTheShellsDataProviderConnection)
{
    auto provider = server_->systemStateProvider();
    std::shared_ptr<PODataProviderConnection> connection;
    std::shared_ptr<FNQueue> queue;
    // The two results are captured by reference, so the block has to run before the test reads
    // them or returns.
    server_->queue()->async([&, provider] {
        connection = provider->dataProviderConnection();
        queue = provider->postwallQueue();
    });
    runUntilIdle();
    // The empty synchronous block lines up behind the one above; on a serial queue, its return
    // means the results have been written.
    server_->queue()->sync([] {});
    auto shell = Hearth::sharedApplicationIfExists();
    ASSERT_TRUE(shell);
    // Without this check, two null pointers would compare equal below and the test would pass with
    // no connection at all. The queue gets the same guard.
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection, shell->postwallConnection());
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue, shell->postwallQueue());
}

// One row: the identifier to ask about, then the expected answers. Rows are filled by position,
// and swapped flags would still compile, so a new field or a new order means editing each row.
struct UserNotificationStateCase {
    const char* bundleIdentifier;
    bool installed;
    bool system;
    bool remoteNotifications;
    bool defaultDataProvider;
    bool suppressesPermissionAlert;
    const char* displayName;
};

// The shell fixture already brings in the test base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class HTUserNotificationStateAnswersTest : public HTUserNotificationStateShellTest,
                                           public testing::WithParamInterface<UserNotificationStateCase> {};

} // namespace

// Asked from the server's own queue, the provider answers from the application controller: what
// it does not know answers no, and the permission prompt is always the opposite of suppressing it.
TEST_P(HTUserNotificationStateAnswersTest, AnswersFromTheApplications)
{
    const auto& c = GetParam();
    struct Answers {
        bool installed, system, internal, refresh, remote, defaultProvider, suppress, show, gazette, throttle;
        std::string name;
    };
    // Stays empty until the block has run, which tells "never asked" apart from a set of answers
    // that are all no.
    std::optional<Answers> answers;
    auto provider = server_->systemStateProvider();
    const std::string bundleIdentifier = c.bundleIdentifier;
    server_->queue()->async([&answers, provider, bundleIdentifier] {
        std::uint32_t count = 0;
        std::int32_t day = 0;
        // Filled by position in the order the fields are declared, and braces evaluate left to
        // right, so the questions are also asked in that order.
        answers = Answers{provider->isApplicationInstalled(bundleIdentifier),
                          provider->isSystemApplication(bundleIdentifier),
                          provider->isInternalApplication(bundleIdentifier),
                          provider->isBackgroundAppRefreshSupportedForApplication(bundleIdentifier),
                          provider->isRemoteNotificationBackgroundModeSupportedForApplication(bundleIdentifier),
                          provider->shouldUseDefaultDataProviderForBundleIdentifier(bundleIdentifier),
                          provider->shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(bundleIdentifier),
                          provider->shouldShowUserNotificationPermissionAlertForBundleIdentifier(bundleIdentifier),
                          provider->isGazetteApplication(bundleIdentifier),
                          provider->shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
                              bundleIdentifier, 0, &count, &day),
                          provider->displayNameForApplication(bundleIdentifier)};
    });
    runUntilIdle();
    ASSERT_TRUE(answers);
    EXPECT_EQ(answers->installed, c.installed);
    EXPECT_EQ(answers->system, c.system);
    EXPECT_FALSE(answers->internal);
    // Background refresh has no column of its own: in these rows it goes with the
    // remote-notification mode, yes for Courier and no for the other three.
    EXPECT_EQ(answers->refresh, c.remoteNotifications);
    EXPECT_EQ(answers->remote, c.remoteNotifications);
    EXPECT_EQ(answers->defaultProvider, c.defaultDataProvider);
    EXPECT_EQ(answers->suppress, c.suppressesPermissionAlert);
    // Mailer suppresses the alert, so show must be false; the unknown identifier does not suppress
    // it, so show must be true even though nothing is installed under it.
    EXPECT_EQ(answers->show, !c.suppressesPermissionAlert);
    EXPECT_FALSE(answers->gazette);
    EXPECT_FALSE(answers->throttle);
    EXPECT_EQ(answers->name, c.displayName);
}

// Courier and Puzzler differ in the background mode alone, Mailer is the system application, and
// the last row is not installed.
INSTANTIATE_TEST_SUITE_P(Applications, HTUserNotificationStateAnswersTest,
                         testing::Values(UserNotificationStateCase{kUserNotificationCourier, true, false, true, true, false, "Courier"},
                                         UserNotificationStateCase{"com.example.puzzler", true, false, false, true, false, "Puzzler"},
                                         UserNotificationStateCase{"com.varnel.Mailer", true, true, false, false, true, "Mail"},
                                         UserNotificationStateCase{"com.example.unknown", false, false, false, false, false, ""}), TSParamName());

namespace {

struct UserNotificationPushCase {
    const char* bundleIdentifier;
    UEUserNotificationServer::PushResult result;
    bool prompted;
};

class HTUserNotificationPushTest : public HTUserNotificationStateShellTest, public testing::WithParamInterface<UserNotificationPushCase> {};

} // namespace

// A content push reaches only an installed application that declares the background mode, and
// its completion comes back; only a user application asking to notify is prompted.
TEST_P(HTUserNotificationPushTest, DeliversPushesAndPromptsAsTheApplicationsSay)
{
    const auto& c = GetParam();
    std::optional<UEUserNotificationServer::PushResult> result;
    std::optional<bool> prompted;
    server_->deliverContentAvailablePush(c.bundleIdentifier, FNValue::dictionary({{"aps", FNValue("content")}}), 10,
                                         [&result](UEUserNotificationServer::PushResult answer) { result = answer; });
    server_->requestAuthorization(c.bundleIdentifier, [&prompted](bool answer) { prompted = answer; });
    runUntilIdle();
    // A delivered push launches the application to fetch; the server hears back once it answers
    // or the watchdog gives up on it.
    advance(HTDefaults::localDefaults()->applicationDefaults()->backgroundMultitaskingWatchdogTimeout());
    // An empty optional equals no value, so a completion that never ran fails here, even in the
    // rows that expect prompted to be false.
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(prompted, c.prompted);
}

// Puzzler shows that the two answers are independent: its push is refused as not supported, yet
// its request still prompts.
INSTANTIATE_TEST_SUITE_P(
    Pushes, HTUserNotificationPushTest,
    testing::Values(UserNotificationPushCase{kUserNotificationCourier, UEUserNotificationServer::PushResult::Delivered, true},
                    UserNotificationPushCase{"com.example.puzzler", UEUserNotificationServer::PushResult::NotSupported, true},
                    UserNotificationPushCase{"com.varnel.Mailer", UEUserNotificationServer::PushResult::NotSupported, false},
                    UserNotificationPushCase{"com.example.unknown", UEUserNotificationServer::PushResult::NotInstalled, false}), TSParamName());
