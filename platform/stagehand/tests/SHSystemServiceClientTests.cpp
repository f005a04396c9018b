#include "SHStagehandTestSupport.h"

#include "groundwork/GWAuditToken.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHSSystemService.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHSystemServiceClient.h"
#include "stagehand/SHSystemServiceDelegate.h"

namespace {

// Answers every open request with the requester's pid and notes whether it held an entitlement.
class OpenRequestRecorder : public SHSystemServiceDelegate {
public:
    void systemServiceHandleOpenApplicationRequestOptionsOriginWithResult(const std::shared_ptr<SHSystemService>&,
                                                                         const std::optional<std::string>& bundleIdentifier,
                                                                         const FNValue& options,
                                                                         const std::shared_ptr<SHProcessHandle>& origin,
                                                                         ResultBlock result) override
    {
        requested = bundleIdentifier.value_or("(nil)");
        receivedOptions = options;
        entitled = origin->hasEntitlement("com.example.open");
        fromSystemApplication = origin->isSystemApplication();
        result(answerWith.value_or(origin->pid()));
    }
    std::string requested;
    FNValue receivedOptions;
    bool entitled = false;
    bool fromSystemApplication = false;
    std::optional<int> answerWith;
};

class SHSystemServiceClientTest : public SHStagehandTest {
protected:
    void TearDown() override { SHSystemService::sharedInstance()->setDelegate(nullptr); }
    std::shared_ptr<OpenRequestRecorder> recorder_ = std::make_shared<OpenRequestRecorder>();
};

// The delegate hears the request on a later turn with the sender's own token, whatever the
// options say, and the answer comes back on a later turn still.
TEST_F(SHSystemServiceClientTest, RequestCarriesTheSendersToken)
{
    SHSystemService::sharedInstance()->setDelegate(recorder_);
    processes_->setEntitlementsForBundleIdentifier("com.example.helper", FNValue::dictionary({{"com.example.open", true}}));
    auto process = processes_->startDaemonProcessForBundleIdentifier("com.example.helper");
    SHSystemServiceClient client(process);
    std::optional<int> answer;
    client.openApplication("com.example.target", FNValue::dictionary({{"pid", 1}}), [&](int code) { answer = code; });
    EXPECT_EQ(recorder_->requested, "");
    runUntilIdle();
    EXPECT_EQ(recorder_->requested, "com.example.target");
    EXPECT_TRUE(recorder_->entitled);
    EXPECT_EQ(answer, std::optional<int>(process->pid()));
}

// A process without the entitlement is seen as such; one that has gone, or a service without a
// delegate, is answered as not supported.
TEST_F(SHSystemServiceClientTest, UnentitledGoneAndUnservedRequests)
{
    SHSystemService::sharedInstance()->setDelegate(recorder_);
    auto plain = processes_->startDaemonProcessForBundleIdentifier("com.example.plain");
    std::optional<int> answer;
    SHSystemServiceClient(plain).openApplication(std::nullopt, FNValue(), [&](int code) { answer = code; });
    runUntilIdle();
    EXPECT_FALSE(recorder_->entitled);
    EXPECT_EQ(recorder_->requested, "(nil)");

    processes_->simulateExitOfProcess(plain, 0x10);
    runUntilIdle();
    answer.reset();
    SHSystemServiceClient(plain).openURL("maps://", std::nullopt, FNValue(), [&](int code) { answer = code; });
    runUntilIdle();
    EXPECT_EQ(answer, std::optional<int>(1));

    SHSystemService::sharedInstance()->setDelegate(nullptr);
    auto other = processes_->startDaemonProcessForBundleIdentifier("com.example.other");
    answer.reset();
    SHSystemServiceClient(other).canActivateApplication("com.example.target", [&](int code) { answer = code; });
    runUntilIdle();
    EXPECT_EQ(answer, std::optional<int>(1));
}

// The shell's own open requests reach the delegate as the system application's, on a later turn;
// one naming the shell itself comes as a request for no application. A refusal is an error with
// its code, and without a delegate the request is not supported.
TEST_F(SHSystemServiceClientTest, TheShellsOwnRequestsComeAsTheSystemApplications)
{
    SHSystemService::sharedInstance()->setDelegate(recorder_);
    struct Case {
        const char* bundleIdentifier;
        std::optional<int> answer;
        const char* requested;
        std::optional<std::int64_t> errorCode;
    };
    for (const Case& tested : {Case{kSHSystemApplicationBundleIdentifier, 0, "(nil)", std::nullopt},
                               Case{"com.example.target", 4, "com.example.target", 4}}) {
        SCOPED_TRACE(tested.bundleIdentifier);
        recorder_->requested.clear();
        recorder_->answerWith = tested.answer;
        std::optional<std::optional<FNError>> heard;
        SHSSystemService().openApplicationOptionsWithResult(tested.bundleIdentifier, FNValue::dictionary({{"k", 1}}),
                                                            [&](std::optional<FNError> error) { heard = error; });
        EXPECT_EQ(recorder_->requested, "");
        runUntilIdle();
        EXPECT_EQ(recorder_->requested, tested.requested);
        EXPECT_TRUE(recorder_->fromSystemApplication);
        EXPECT_EQ(recorder_->receivedOptions, FNValue::dictionary({{"k", 1}}));
        ASSERT_TRUE(heard.has_value());
        ASSERT_EQ(heard->has_value(), tested.errorCode.has_value());
        if (tested.errorCode) {
            EXPECT_EQ((*heard)->domain, kSHSOpenRequestErrorDomain);
            EXPECT_EQ((*heard)->code, *tested.errorCode);
        }
    }

    // A simulated process is never taken for the shell, even with the shell's pid.
    auto process = processes_->startDaemonProcessForBundleIdentifier("com.example.helper");
    SHSystemServiceClient(process).openApplication(std::nullopt, FNValue(), [](int) {});
    runUntilIdle();
    EXPECT_FALSE(recorder_->fromSystemApplication);
    GWAuditToken::Fields fields = SHProcessHandle::systemApplicationHandle()->realToken()->fields();
    fields.asid = 0;
    EXPECT_FALSE(SHProcessHandle::processHandleForAuditToken(GWAuditToken::tokenWithFields(fields))->isSystemApplication());
    EXPECT_EQ(SHProcessHandle::systemApplicationHandle()->bundleIdentifier(), kSHSystemApplicationBundleIdentifier);

    SHSystemService::sharedInstance()->setDelegate(nullptr);
    std::optional<std::optional<FNError>> heard;
    SHSSystemService().openApplicationOptionsWithResult("com.example.target", FNValue(),
                                                        [&](std::optional<FNError> error) { heard = error; });
    runUntilIdle();
    ASSERT_TRUE(heard.has_value() && heard->has_value());
    EXPECT_EQ((*heard)->code, 1);
}

} // namespace
