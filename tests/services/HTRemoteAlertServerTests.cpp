#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "foundation/FNLog.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "ports/MPPort.h"
#include "services/HTRemoteAlertServer.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHSystemServiceFacility.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kServerAlertService = "com.varnel.test.remote";
constexpr const char* kServerAlertClass = "CheckViewController";

// One peer process of the remote-alert service, with its open connection.
struct Peer {
    std::shared_ptr<SHApplicationProcess> process;
    std::shared_ptr<SHSystemServiceFacilityConnection> connection;

    std::vector<SHSystemServiceFacilityConnection::Received> received(std::int64_t type) const
    {
        std::vector<SHSystemServiceFacilityConnection::Received> found;
        for (auto& message : connection->receivedMessages())
            if (message.type == type)
                found.push_back(message);
        return found;
    }
};

class HTRemoteAlertServerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass(kServerAlertService, kServerAlertClass);
    }
    Peer peer(const std::string& bundleIdentifier, const std::vector<std::string>& entitlements = {HTSRemoteAlertEntitlement})
    {
        Peer made{HTStartEntitledDaemon(bundleIdentifier, entitlements), nullptr};
        made.connection = SHSystemServiceFacilityConnection::connect(HTSRemoteAlertServiceIdentifier, made.process->auditToken());
        EXPECT_TRUE(made.connection);
        return made;
    }
    static FNValue configuration(FNValue userInfo = FNValue(), bool forCar = false)
    {
        HTSRemoteAlertConfiguration made(kServerAlertService, kServerAlertClass);
        made.setUserInfo(std::move(userInfo));
        made.setForAutocast(forCar);
        return made.encoded();
    }
    // The handle infos of a lookup's reply; nothing when no reply came.
    std::optional<FNValue> lookUp(Peer& from, bool createIfNone, FNValue given = configuration())
    {
        std::optional<FNValue> reply;
        from.connection->sendMessage(0,
                                     FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyConfiguration, given},
                                                          {kHTSRemoteAlertServiceClientMessageKeyCreateIfNone, createIfNone}}),
                                     [&](FNValue answer) { reply = answer[kHTSRemoteAlertServiceServerMessageKeyHandleInfos]; });
        runUntilIdle();
        return reply;
    }
    static std::shared_ptr<MPSendRight> handle(const FNValue& infos, std::size_t index = 0)
    {
        return infos[index][kHTSRemoteAlertServiceMessageKeyHandleToken].asObjectOf<MPSendRight>();
    }
    void send(Peer& from, std::int64_t type, FNValue payload)
    {
        from.connection->sendMessage(type, std::move(payload));
        runUntilIdle();
    }
    void activate(Peer& from, const std::shared_ptr<MPSendRight>& token)
    {
        send(from, 2, FNValue::dictionary({{kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token)}}));
    }
    static std::shared_ptr<HTRemoteAlertAdapter> activeRemote()
    {
        return std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    }
    std::size_t alerts() { return HTRemoteAlertServer::sharedInstance()->controllerCountForTesting(); }
};

// The user info of the configuration that made the alert reaches the serving view controller.
TEST_F(HTRemoteAlertServerTest, TheServiceHearsTheUserInfo)
{
    Peer client = peer("com.varnel.test.first");
    auto created = lookUp(client, true, configuration(FNValue::dictionary({{"route", 7}})));
    ASSERT_TRUE(created && created->count() == 1u);
    activate(client, handle(*created));
    runTransitions();
    auto remote = activeRemote();
    ASSERT_TRUE(remote && remote->remoteViewController());
    EXPECT_EQ(remote->remoteViewController()->userInfo(), FNValue::dictionary({{"route", 7}}));
}

// Lookups that differ only in user info find one alert; each client is added once and hears the
// activation once; a client's invalidation reaches every client with reason 2 and the token's
// port dies 10 s later.
TEST_F(HTRemoteAlertServerTest, LookUpCreatesOnceActivatesAndInvalidatesForEveryClient)
{
    Peer first = peer("com.varnel.test.first");
    Peer second = peer("com.varnel.test.second");
    ASSERT_EQ(lookUp(first, false)->count(), 0u);
    EXPECT_EQ(alerts(), 0u);

    auto created = lookUp(first, true);
    ASSERT_EQ(created->count(), 1u);
    EXPECT_FALSE((*created)[0][kHTSRemoteAlertServiceServerMessageKeyActive].boolValue(true));
    auto token = handle(*created);
    auto again = lookUp(first, true, configuration(FNValue::dictionary({{"other", 1}})));
    auto fromSecond = lookUp(second, false);
    ASSERT_EQ(again->count(), 1u);
    ASSERT_EQ(fromSecond->count(), 1u);
    EXPECT_EQ(handle(*again)->portName(), token->portName());
    EXPECT_EQ(handle(*fromSecond)->portName(), token->portName());
    EXPECT_EQ(alerts(), 1u);

    activate(second, token);
    ASSERT_TRUE(activeRemote());
    EXPECT_EQ(activeRemote()->remoteViewController()->className(), kServerAlertClass);
    const auto served = activeRemote()->remoteViewController();
    EXPECT_TRUE(served->isConnected());
    for (Peer* each : {&first, &second}) {
        auto changes = each->received(0);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_TRUE(changes[0].payload[kHTSRemoteAlertServiceServerMessageKeyActive].boolValue());
        EXPECT_EQ(changes[0].payload[kHTSRemoteAlertServiceMessageKeyHandleToken].asObjectOf<MPSendRight>()->portName(), token->portName());
    }

    send(second, 3, FNValue::dictionary({{kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token)}}));
    for (Peer* each : {&first, &second}) {
        auto ends = each->received(1);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].payload[kHTSRemoteAlertServiceServerMessageKeyInvalidationReason].integerValue(), 2);
        EXPECT_FALSE(ends[0].payload.contains(kHTSRemoteAlertServiceServerMessageKeyInvalidationUnderlyingError));
    }
    EXPECT_EQ(alerts(), 0u);
    EXPECT_FALSE(activeRemote()) << "the alert's service view ends with it";
    EXPECT_FALSE(served->isConnected()) << "the ended alert disconnected its service";
    EXPECT_FALSE(served->contentView());
    advance(9.9);
    EXPECT_FALSE(token->isDead());
    advance(0.2);
    runUntilIdle();
    EXPECT_TRUE(token->isDead());
    // A later word about the dead alert finds nothing and changes nothing.
    FNLogCapture log;
    activate(first, handle(*again));
    EXPECT_TRUE(log.contains("malformed or dead activate/invalidate message received and discarded"));
}

// Unknown message types, and callers without the entitlement, get nothing and change nothing.
TEST_F(HTRemoteAlertServerTest, UnknownTypesAndUnentitledCallersChangeNothing)
{
    Peer entitled = peer("com.varnel.test.entitled");
    ASSERT_EQ(lookUp(entitled, true)->count(), 1u);
    for (std::int64_t type : {4, -1}) {
        FNLogCapture log;
        bool replied = false;
        entitled.connection->sendMessage(type, FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyCreateIfNone, true}}),
                                         [&](FNValue) { replied = true; });
        runUntilIdle();
        EXPECT_FALSE(replied) << type;
        EXPECT_TRUE(log.contains(" ****==== ")) << type;
    }
    EXPECT_EQ(alerts(), 1u);
    EXPECT_TRUE(entitled.connection->receivedMessages().empty());

    Peer stranger = peer("com.varnel.test.stranger", {});
    FNLogCapture log;
    EXPECT_EQ(lookUp(stranger, true)->count(), 0u) << "a refused lookup gets an empty list";
    EXPECT_TRUE(log.contains("Entitlement com.varnel.hearth.remote-alert required to create remoteAlert with configuration="));
    auto token = MPPort::make();
    auto held = token->makeSendRight();
    send(stranger, 1, FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyConfiguration, configuration()},
                                           {kHTSRemoteAlertServiceClientMessageKeyRemoteAlertToken, FNValue(token)}}));
    token.reset();
    auto refused = stranger.received(1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].payload[kHTSRemoteAlertServiceServerMessageKeyInvalidationReason].integerValue(), 1);
    EXPECT_EQ(alerts(), 1u);
}

// A car alert from an entitled peer while no car screen is attached is refused with reason 1, to
// the sender only and without a log line; a malformed create is discarded.
TEST_F(HTRemoteAlertServerTest, CarAlertWithoutCarIsRefusedToTheSenderOnly)
{
    Peer car = peer("com.varnel.test.car", {HTSRemoteCarAlertEntitlement});
    Peer other = peer("com.varnel.test.other");
    ASSERT_EQ(lookUp(other, true)->count(), 1u);
    FNLogCapture log;
    auto token = MPPort::make();
    send(car, 1, FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyConfiguration, configuration(FNValue(), true)},
                                      {kHTSRemoteAlertServiceClientMessageKeyRemoteAlertToken, FNValue(token)}}));
    auto refused = car.received(1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].payload[kHTSRemoteAlertServiceServerMessageKeyInvalidationReason].integerValue(), 1);
    EXPECT_EQ(refused[0].payload[kHTSRemoteAlertServiceMessageKeyHandleToken].asObjectOf<MPSendRight>()->portName(), token->name());
    EXPECT_TRUE(other.connection->receivedMessages().empty());
    EXPECT_FALSE(log.contains("Entitlement"));

    send(car, 1, FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyConfiguration, configuration(FNValue(), true)},
                                      {kHTSRemoteAlertServiceClientMessageKeyRemoteAlertToken, "not a port"}}));
    EXPECT_TRUE(log.contains("malformed or dead create message received and discarded"));
    EXPECT_EQ(car.received(1).size(), 1u);
    EXPECT_EQ(alerts(), 1u);
}

// Activations sent before the view service answers run once it does; the service's dismissal ends
// the alert with reason 3, its failure with reason 5 and the error; a service that has no such
// class fails the request with reason 4.
TEST_F(HTRemoteAlertServerTest, PendedActivationsAndTheServiceEnds)
{
    auto service = HTSUIRemoteViewService::sharedInstance();
    service->setReplyDelay(1.0);
    Peer client = peer("com.varnel.test.client");
    auto token = handle(*lookUp(client, true));
    activate(client, token);
    EXPECT_FALSE(activeRemote());
    advance(1.0);
    runUntilIdle();
    ASSERT_TRUE(activeRemote());
    activeRemote()->remoteViewController()->dismiss();
    runUntilIdle();
    ASSERT_EQ(client.received(1).size(), 1u);
    EXPECT_EQ(client.received(1)[0].payload[kHTSRemoteAlertServiceServerMessageKeyInvalidationReason].integerValue(), 3);
    EXPECT_EQ(client.received(0).size(), 1u) << "once ended, its going down is not reported";

    token = handle(*lookUp(client, true));
    advance(1.0);
    activate(client, token);
    ASSERT_TRUE(activeRemote());
    activeRemote()->remoteViewController()->terminateWithError(FNError{"TestDomain", 7, "gone"});
    runUntilIdle();
    ASSERT_EQ(client.received(1).size(), 2u);
    const FNValue failed = client.received(1)[1].payload;
    EXPECT_EQ(failed[kHTSRemoteAlertServiceServerMessageKeyInvalidationReason].integerValue(), 5);
    auto error = HTSRemoteAlertDecodeError(failed[kHTSRemoteAlertServiceServerMessageKeyInvalidationUnderlyingError]);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, "TestDomain");
    EXPECT_EQ(error->code, 7);

    HTSRemoteAlertConfiguration missing(kServerAlertService, "NoSuchViewController");
    lookUp(client, true, missing.encoded());
    advance(1.0);
    runUntilIdle();
    ASSERT_EQ(client.received(1).size(), 3u);
    EXPECT_EQ(client.received(1)[2].payload[kHTSRemoteAlertServiceServerMessageKeyInvalidationReason].integerValue(), 4);
    EXPECT_EQ(alerts(), 0u);
}

// An alert invalidated before its adapter arrives terminates the adapter at once; a client that
// disconnects hears nothing more while the alert goes on for the others.
TEST_F(HTRemoteAlertServerTest, LateAdapterAndDisconnectedClient)
{
    auto service = HTSUIRemoteViewService::sharedInstance();
    service->setReplyDelay(1.0);
    Peer leaving = peer("com.varnel.test.leaving");
    Peer staying = peer("com.varnel.test.staying");
    auto token = handle(*lookUp(leaving, true));
    activate(leaving, token);
    send(leaving, 3, FNValue::dictionary({{kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token)}}));
    advance(1.0);
    runUntilIdle();
    EXPECT_FALSE(activeRemote()) << "the pended activation is dropped";

    token = handle(*lookUp(leaving, true));
    lookUp(staying, false);
    advance(1.0);
    runUntilIdle();
    leaving.connection->invalidate();
    runUntilIdle();
    const std::size_t heardBefore = leaving.connection->receivedMessages().size();
    activate(staying, token);
    ASSERT_TRUE(activeRemote());
    EXPECT_EQ(staying.received(0).size(), 1u);
    EXPECT_EQ(leaving.connection->receivedMessages().size(), heardBefore);
    EXPECT_EQ(alerts(), 1u);
}

} // namespace
