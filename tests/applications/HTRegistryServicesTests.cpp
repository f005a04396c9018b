#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "services/HTApplicationServer.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationTerminationAssertionService.h"
#include "stagehand/SHUIApplicationService.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The demo phone's registry, as other processes reach it through the services.
class HTRegistryServicesTest : public testing::Test {
protected:
    HTRegistryServicesTest() { registry_ = HTApplicationController::sharedInstance(); }
    std::shared_ptr<HTApplication> application(const std::string& identifier)
    {
        return registry_->applicationWithBundleIdentifier(identifier);
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    FNLogCapture log_;
    std::shared_ptr<HTApplicationController> registry_;
};

constexpr const char* kUserApp = "com.example.puzzler";
constexpr const char* kSystemApp = "com.varnel.calculator";

} // namespace

// Whether a termination assertion may be taken, by reason and the application's state: critical
// always; installation unless the application is in front (or records or plays); cache deletion
// only for a known application no further than suspended; any other reason never.
TEST_F(HTRegistryServicesTest, TerminationAssertionsByReasonAndState)
{
    struct Case {
        const char* what;
        const char* bundleID;
        int reason;
        std::uint32_t state;
        std::optional<std::int64_t> refusal;
    };
    const Case cases[] = {
        {"critical, in front", kUserApp, SHSApplicationTerminationAssertionReasonCritical, 8, std::nullopt},
        {"installation, in front", kUserApp, SHSApplicationTerminationAssertionReasonInstallation, 8, -1},
        {"installation, in the background", kUserApp, SHSApplicationTerminationAssertionReasonInstallation, 4, std::nullopt},
        {"installation, unknown", "com.example.none", SHSApplicationTerminationAssertionReasonInstallation, 1, std::nullopt},
        {"cache deletion, unknown", "com.example.none", SHSApplicationTerminationAssertionReasonCacheDeletion, 1, -2},
        {"cache deletion, suspended", kUserApp, SHSApplicationTerminationAssertionReasonCacheDeletion, 2, std::nullopt},
        {"cache deletion, terminated", kUserApp, SHSApplicationTerminationAssertionReasonCacheDeletion, 1, std::nullopt},
        {"cache deletion, running in the background", kUserApp, SHSApplicationTerminationAssertionReasonCacheDeletion, 4, -1},
        {"another reason", kUserApp, SHSApplicationTerminationAssertionReasonOther, 1, -1},
    };
    auto service = SHApplicationTerminationAssertionService::sharedInstance();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        if (auto target = application(test.bundleID))
            target->setApplicationState(test.state);
        FNError error;
        auto assertion = service->acquireAssertion(test.bundleID, test.reason, &error);
        EXPECT_EQ(assertion == nullptr, test.refusal.has_value());
        if (test.refusal) {
            EXPECT_EQ(error.domain, SHSApplicationTerminationAssertionErrorDomain);
            EXPECT_EQ(error.code, *test.refusal);
        }
        if (assertion)
            service->relinquishAssertion(assertion);
    }
}

// An assertion taken records itself on the application, whose icon reads the cleaning label only
// while a cache deletion holds it; given back, it goes. One for an unknown identifier is only
// logged.
TEST_F(HTRegistryServicesTest, AcquiredAssertionsAreRecorded)
{
    auto service = SHApplicationTerminationAssertionService::sharedInstance();
    auto target = application(kUserApp);
    auto install = service->acquireAssertion(kUserApp, SHSApplicationTerminationAssertionReasonInstallation);
    ASSERT_TRUE(install);
    EXPECT_TRUE(target->isAnyTerminationAssertionHeld());
    EXPECT_EQ(target->iconDisplayNameForLocation(nullptr, 1), target->displayName());
    auto cleaning = service->acquireAssertion(kUserApp, SHSApplicationTerminationAssertionReasonCacheDeletion);
    ASSERT_TRUE(cleaning);
    EXPECT_EQ(target->iconDisplayNameForLocation(nullptr, 1), "Cleaning\u2026");
    EXPECT_FALSE(target->iconAllowsLaunch(nullptr));
    service->relinquishAssertion(cleaning);
    service->relinquishAssertion(install);
    EXPECT_FALSE(target->isAnyTerminationAssertionHeld());
    EXPECT_TRUE(target->iconAllowsLaunch(nullptr));

    EXPECT_TRUE(service->acquireAssertion("com.example.none", SHSApplicationTerminationAssertionReasonCritical));
}

// Badges set and read by other processes reach the application; an unknown one answers null.
TEST_F(HTRegistryServicesTest, BadgesThroughTheApplicationService)
{
    auto service = SHUIApplicationService::sharedInstance();
    service->setBadgeValue(FNValue(3), kUserApp);
    EXPECT_EQ(application(kUserApp)->badgeNumberOrString(), FNValue(3));
    EXPECT_EQ(service->badgeValue(kUserApp), FNValue(3));
    EXPECT_TRUE(service->badgeValue("com.example.none").isNull());
}

// A next wake date another process sets reaches the application and schedules its wake; an
// unknown application is ignored.
TEST_F(HTRegistryServicesTest, WakeDatesThroughTheApplicationService)
{
    auto service = SHUIApplicationService::sharedInstance();
    const FNDate when = FNClock::current().now().dateByAddingTimeInterval(60);
    service->setNextWakeDate(when, kUserApp);
    ASSERT_TRUE(application(kUserApp)->applicationNextWakeDate());
    EXPECT_EQ(application(kUserApp)->applicationNextWakeDate()->timeIntervalSinceDate(when), 0);
    EXPECT_TRUE(application(kUserApp)->hasApplicationWakeTimer());
    service->setNextWakeDate(std::nullopt, kUserApp);
    EXPECT_FALSE(application(kUserApp)->applicationNextWakeDate());
    service->setNextWakeDate(when, "com.example.none");
}

// Removability, on the main thread: 0 unknown, 3 not removable, 1 removable, 2 once removal is
// not allowed; a fetch without a completion looks nothing up.
TEST_F(HTRegistryServicesTest, RemovabilityOfApplications)
{
    auto server = HTApplicationServer::sharedInstance();
    auto delegate = server->delegate();
    ASSERT_TRUE(delegate);
    const auto removability = [&](const std::string& identifier) {
        HTApplicationRemovability answer = -1;
        delegate->applicationServerFetchRemovabilityForBundleIdentifierWithCompletion(
            server, identifier, [&](HTApplicationRemovability value) { answer = value; });
        FNRunLoopTesting::runUntilIdleForTesting();
        return answer;
    };
    EXPECT_EQ(removability("com.example.none"), 0);
    EXPECT_EQ(removability(kSystemApp), 3);
    EXPECT_EQ(removability(kUserApp), 1);
    delegate->applicationServerSetRemovalAllowedForBundleIdentifier(server, false, kUserApp);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(removability(kUserApp), 2);
    delegate->applicationServerFetchRemovabilityForBundleIdentifierWithCompletion(server, kUserApp, nullptr);
}
