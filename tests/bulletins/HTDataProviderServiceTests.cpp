/*
 * Drives a bulletin service on a booted device through its named port and checks both its answers
 * and what the bulletin server then holds. Each test gets a sender's audit token, sends a
 * dictionary whose "action" says what to do, and reads the reply. An empty dictionary means
 * success, while a refusal carries its reason under "error". The section comes from the sender's
 * token, not from the request.
 */
#include "groundwork/GWAuditToken.h"
#include "ports/MPClient.h"
#include "ports/MPPropertyListMessage.h"
#include "postwall/PODataProviderService.h"
#include "postwall/POServer.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

namespace {

constexpr char kService[] = "com.varnel.hearth.PODataProvider";

// The booted phone's data-provider service, asked as a process would through the named ports.
class HTDataProviderServiceTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }

    // The answer to the request from the sender.
    FNValue ask(const std::shared_ptr<GWAuditToken>& sender, const FNValue& request)
    {
        auto pending = MPClient(sender).send(kService, MPMessageWithPropertyList(kPODataProviderRequest, request));
        // The send only yields a pending reply; transitions must run before take() so that the
        // service gets its turn to answer.
        runTransitions();
        auto reply = pending.take();
        // No reply and a reply without a readable property list both end as a default FNValue, so
        // a caller cannot tell them apart.
        if (!reply)
            return FNValue();
        MPMessage message{reply->bytes, {}, reply->outOfLine, nullptr, nullptr};
        return MPPropertyListOfMessage(message, kPODataProviderReply).value_or(FNValue());
    }
    static std::shared_ptr<GWAuditToken> messages()
    {
        // The process is really started, so its token belongs to a process the device knows.
        return SHProcessManager::sharedInstance()->startDaemonProcessForBundleIdentifier("com.varnel.Messages")->auditToken();
    }
    static std::vector<std::string> published(const std::string& identifier, const std::string& section)
    {
        return POServer::sharedInstance()->bulletinIDsWithPublisherBulletinIDInSection(identifier, section);
    }
    static FNValue post(const std::string& identifier)
    {
        return FNValue::dictionary({{"action", "post"}, {"identifier", identifier}, {"title", "Anna"}, {"message", "Lunch?"}});
    }
};

} // namespace

// A process publishes into its own section, by its publisher identifier, and takes the bulletin back.
TEST_F(HTDataProviderServiceTest, AProcessPublishesAndWithdrawsInItsOwnSection)
{
    const auto sender = messages();
    runTransitions();
    EXPECT_EQ(ask(sender, post("lunch")), FNValue::dictionary());
    EXPECT_EQ(published("lunch", "com.varnel.Messages").size(), 1u);
    FNValue update = post("lunch");
    update.set("action", "update");
    EXPECT_EQ(ask(sender, update), FNValue::dictionary());
    EXPECT_EQ(ask(sender, FNValue::dictionary({{"action", "withdraw"}, {"identifier", "lunch"}})), FNValue::dictionary());
    EXPECT_TRUE(published("lunch", "com.varnel.Messages").empty());
}

// Refusals name their reason: a stranger, a section named in the request (ignored: the sender's own
// is used), a request that is no dictionary, an unknown action, texts that are not texts.
TEST_F(HTDataProviderServiceTest, RefusalsNameTheirReason)
{
    // The request is a well-formed post, so only the sender, a hand-made token with no process
    // started for it, can cause the refusal.
    const auto stranger = GWAuditToken::tokenWithFields({.pid = 4242});
    EXPECT_EQ(ask(stranger, post("x"))["error"].stringValue(), "only a process the device knows publishes bulletins");
    const auto sender = messages();
    runTransitions();
    FNValue elsewhere = post("y");
    elsewhere.set("section", "com.varnel.Mailer");
    EXPECT_EQ(ask(sender, elsewhere), FNValue::dictionary());
    EXPECT_TRUE(published("y", "com.varnel.Mailer").empty());
    // The empty Mailer section alone would also fit a dropped post; finding one bulletin here
    // shows that it was redirected.
    EXPECT_EQ(published("y", "com.varnel.Messages").size(), 1u);
    FNValue unknown = post("z");
    unknown.set("action", "shout");
    EXPECT_EQ(ask(sender, unknown)["error"].stringValue(), "an action is post, update or withdraw");
    FNValue numbers = post("z");
    numbers.set("title", 7);
    EXPECT_EQ(ask(sender, numbers)["error"].stringValue(), "a bulletin needs an identifier, and its title and message are texts");
    // ask() can only send property lists, so this request is built by hand with a bare integer and
    // its reply is unpacked here.
    auto pending = MPClient(sender).send(kService, MPRequestBuilder(kPODataProviderRequest).int32(1).build());
    runTransitions();
    auto reply = pending.take();
    ASSERT_TRUE(reply);
    MPMessage message{reply->bytes, {}, reply->outOfLine, nullptr, nullptr};
    EXPECT_EQ(MPPropertyListOfMessage(message, kPODataProviderReply).value_or(FNValue())["error"].stringValue(),
              "a request is a dictionary out of line");
}
