/*
 * Runs a table of audit tokens through the system and application authenticators, against a shared
 * process manager that has started one daemon and one application. For each token it compares the
 * answers of both authenticators and of an entitlement check, then looks at the account given for
 * an unknown pid and at a daemon that has ended.
 */
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAuditToken.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHServiceClientAuthenticator.h"

#include <gtest/gtest.h>

// Each authenticator takes its own kind of running process and fails closed for the rest: unknown,
// forged (another pid version), ended; the result handler has run when the call returns.
TEST(SHServiceClientAuthenticator, TakesOnlyRunningProcessesOfItsKind)
{
    auto manager = SHProcessManager::sharedInstance();
    manager->setEntitlementsForBundleIdentifier("com.varnel.daemon", FNValue::dictionary({{"com.varnel.granted", true}}));
    auto daemon = manager->startDaemonProcessForBundleIdentifier("com.varnel.daemon");
    auto application = manager->launchApplicationProcessForBundleIdentifier("com.varnel.app", FNValue::dictionary(), {});
    FNRunLoopTesting::runUntilIdleForTesting();
    // Same pid as the running daemon but pid version 9, so matching by pid alone would wrongly
    // accept it.
    auto forged = GWAuditToken::tokenWithFields({.pid = daemon->pid(), .pidVersion = 9});
    auto unknown = GWAuditToken::tokenWithFields({.pid = 4242});
    auto system = SHServiceClientAuthenticator::sharedSystemClientAuthenticator();
    auto applications = SHServiceClientAuthenticator::sharedUIAppClientAuthenticator();
    struct Case {
        const char* what;
        std::shared_ptr<GWAuditToken> token;
        bool system, application, entitled;
    } cases[] = {
        {"daemon", daemon->auditToken(), true, false, true},
        {"application", application->auditToken(), false, true, false},
        {"forged", forged, false, false, false},
        {"unknown", unknown, false, false, false},
        {"none", nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        // Reset for each token, so a handler call from an earlier row cannot count.
        bool told = false;
        std::string account;
        auto record = [&](bool, const std::string& text) {
            told = true;
            account = text;
        };
        EXPECT_EQ(system->authenticateAuditTokenWithResult(c.token, record), c.system) << c.what;
        EXPECT_TRUE(told) << c.what;
        // An empty handler is allowed; the answer then comes only as the return value.
        EXPECT_EQ(applications->authenticateAuditTokenWithResult(c.token, {}), c.application) << c.what;
        EXPECT_EQ(system->authenticateAuditTokenForEntitlementWithResult(c.token, "com.varnel.granted", {}), c.entitled)
            << c.what;
    }
    std::string account;
    system->authenticateAuditTokenWithResult(unknown, [&](bool, const std::string& text) { account = text; });
    EXPECT_EQ(account, "<unknown process: pid 4242>");
    manager->simulateCrashOfProcess(daemon);
    // No run loop turn lies between the crash and this call, so the refusal cannot depend on later
    // cleanup.
    EXPECT_FALSE(system->authenticateAuditTokenWithResult(daemon->auditToken(), {})) << "an ended process is refused at once";
}
