/*
 * Runs client and server ends of a connection in one process, both on the main queue, and checks
 * calls, endings and bad input. The fixture starts a listener under a test service name, and
 * connect() opens a client whose pid and entitlement the test picks. The server delegate refuses
 * or sets up the new connection, then keeps it for the test to use. Nothing is delivered until the
 * run loop is drained, so each test sends, runs until idle, and only then reads the recorded
 * notes, callers, sums and errors.
 */
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "ports/FNIPCConnection.h"
#include "ports/FNIPCInterface.h"
#include "ports/FNIPCListener.h"
#include "ports/MPPort.h"

#include <gtest/gtest.h>

namespace {

constexpr char kIPCTestService[] = "com.varnel.test.ipc";

// Both ends' exported object: it answers "add:reply:" with the sum and keeps every "note:".
class IPCTestPeer : public FNObject {
public:
    std::vector<std::string> notes;
    // One pid for each accepted "add:reply:", in order of arrival.
    std::vector<std::int32_t> callers;
};

// Both ends use this one interface for what they export and what they expect of the other, which
// is why calls can go either way. A handler returns false when the arguments do not fit.
std::shared_ptr<FNIPCInterface> ipcTestPeerInterface()
{
    auto interface = std::make_shared<FNIPCInterface>("IPCTestPeer");
    interface->addMessage("add:reply:", true, [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply& reply) {
        // The count is tested before the elements are indexed, and nothing is recorded or replied
        // until the types fit too.
        if (arguments.size() != 2 || !arguments[0].isInteger() || !arguments[1].isInteger())
            return false;
        // The downcast relies on the exported object being an IPCTestPeer, which both ends set.
        // The current connection is asked for inside the handler, while the call is being served.
        static_cast<IPCTestPeer&>(exported).callers.push_back(FNIPCConnection::currentConnection()->processIdentifier());
        reply(FNValue(arguments[0].integerValue() + arguments[1].integerValue()));
        return true;
    });
    interface->addMessage("note:", false, [](FNObject& exported, const FNValue::Array& arguments, const FNIPCInterface::Reply&) {
        if (arguments.size() != 1 || !arguments[0].isString())
            return false;
        static_cast<IPCTestPeer&>(exported).notes.push_back(arguments[0].stringValue());
        return true;
    });
    return interface;
}

// A listener that takes every peer with the "test.ipc" entitlement and keeps its connections.
class IPCTestServer : public FNObject, public FNIPCListenerDelegate {
public:
    bool listenerShouldAcceptNewConnection(const std::shared_ptr<FNIPCListener>&,
                                           const std::shared_ptr<FNIPCConnection>& connection) override
    {
        // A refused connection returns here before it is set up or stored, so it never shows in
        // connections.
        if (!connection->valueForEntitlement("test.ipc").boolValue())
            return false;
        connection->setExportedInterface(ipcTestPeerInterface());
        connection->setExportedObject(exported);
        connection->setRemoteObjectInterface(ipcTestPeerInterface());
        connection->setQueue(FNQueue::main());
        // The handler holds the counter weakly, so it does not keep it alive and does nothing once
        // the server object is gone.
        auto weakEnded = std::weak_ptr<int>(ended);
        connection->setInvalidationHandler([weakEnded] {
            if (auto count = weakEnded.lock())
                ++*count;
        });
        // Storing and resuming wait for a later turn of the main queue, after this method has
        // answered. The block's own reference keeps the connection alive until then.
        FNQueue::main()->async([this, connection] {
            connections.push_back(connection);
            connection->resume();
        });
        return true;
    }
    std::shared_ptr<IPCTestPeer> exported = std::make_shared<IPCTestPeer>();
    std::vector<std::shared_ptr<FNIPCConnection>> connections;
    std::shared_ptr<int> ended = std::make_shared<int>(0);
};

class FNIPCConnectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        listener = std::make_shared<FNIPCListener>(kIPCTestService);
        listener->setDelegate(server);
        ASSERT_TRUE(listener->resume());
    }
    void TearDown() override
    {
        // Ends the server side first, then drains the loop, so that handlers still queued run
        // while the fixture they capture exists.
        for (const auto& connection : server->connections)
            connection->invalidate();
        listener->invalidate();
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    std::shared_ptr<FNIPCConnection> connect(std::int32_t pid, bool entitled)
    {
        GWAuditToken::Fields fields;
        fields.pid = pid;
        auto token = GWAuditToken::tokenWithFields(fields);
        // The entitlement has to be registered before the connection is made, since the delegate
        // looks it up when deciding.
        GWEntitlementsRegistry::sharedInstance()->setEntitlementsForAuditToken(token, FNValue::dictionary({{"test.ipc", entitled}}));
        auto connection = FNIPCConnection::withMachServiceName(kIPCTestService, token);
        connection->setQueue(FNQueue::main());
        connection->setExportedInterface(ipcTestPeerInterface());
        connection->setExportedObject(clientPeer);
        connection->setRemoteObjectInterface(ipcTestPeerInterface());
        // One counter serves every client a test opens, so its expected values add up across them.
        connection->setInvalidationHandler([this] { ++clientEnded; });
        connection->resume();
        // After this drain the listener's decision has taken effect, and callers can check
        // isValid() or the server's connections at once.
        FNRunLoopTesting::runUntilIdleForTesting();
        return connection;
    }

    std::shared_ptr<IPCTestServer> server = std::make_shared<IPCTestServer>();
    std::shared_ptr<FNIPCListener> listener;
    std::shared_ptr<IPCTestPeer> clientPeer = std::make_shared<IPCTestPeer>();
    int clientEnded = 0;
};

// Calls go both ways; a reply comes back once; the server knows the caller by the transport's
// stamp; a message outside the interface fails on the sender's side.
TEST_F(FNIPCConnectionTest, MessagesAndReplies)
{
    auto client = connect(4242, true);
    std::vector<std::int64_t> sums;
    std::vector<std::string> errors;
    auto proxy = client->remoteObjectProxyWithErrorHandler([&](const std::string& error) { errors.push_back(error); });
    proxy->sendWithReply("add:reply:", {FNValue(2), FNValue(3)}, [&](const FNValue& sum) { sums.push_back(sum.integerValue()); });
    proxy->send("note:", {FNValue("hello")});
    // The interface has no "shout:", so this is the one send expected to reach the error handler.
    proxy->send("shout:", {FNValue("hello")});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(sums, std::vector<std::int64_t>{5});
    EXPECT_EQ(server->exported->notes, std::vector<std::string>{"hello"});
    EXPECT_EQ(server->exported->callers, std::vector<std::int32_t>{4242});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("shout:"), std::string::npos);

    ASSERT_EQ(server->connections.size(), 1u);
    // The same "note:" now travels from server to client and lands in clientPeer, not in the
    // server's exported object.
    server->connections[0]->remoteObjectProxyWithErrorHandler(nullptr)->send("note:", {FNValue("back")});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(clientPeer->notes, std::vector<std::string>{"back"});
}

// Either end going ends the other once; a refused client ends at once; sends afterwards fail.
TEST_F(FNIPCConnectionTest, EndsReachThePeer)
{
    auto refused = connect(1, false);
    EXPECT_FALSE(refused->isValid());
    EXPECT_EQ(clientEnded, 1);
    EXPECT_TRUE(server->connections.empty());

    auto client = connect(2, true);
    ASSERT_EQ(server->connections.size(), 1u);
    client->invalidate();
    FNRunLoopTesting::runUntilIdleForTesting();
    // The server's own count is 1, as the refused client never had the server's handler installed.
    EXPECT_EQ(*server->ended, 1);
    EXPECT_FALSE(server->connections[0]->isValid());

    auto other = connect(3, true);
    ASSERT_EQ(server->connections.size(), 2u);
    server->connections[1]->invalidate();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_FALSE(other->isValid());
    // The three are the refused client, the one that invalidated itself and the one ended by the
    // server; a local invalidate() counts as well.
    EXPECT_EQ(clientEnded, 3);
    std::vector<std::string> errors;
    other->remoteObjectProxyWithErrorHandler([&](const std::string& error) { errors.push_back(error); })->send("note:", {FNValue("late")});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(errors.size(), 1u);
}

// Bytes that are not a well-formed request, or arguments that do not decode, are dropped with a
// line in the log; the service goes on serving.
TEST_F(FNIPCConnectionTest, MalformedInputIsDropped)
{
    FNLogCapture log;
    auto service = MPBootstrap::lookUp(kIPCTestService);
    GWAuditToken::Fields fields;
    fields.pid = 9;
    const auto token = GWAuditToken::tokenWithFields(fields);
    // A length past the end, and a request to connect that brings no right to answer on.
    MPMessage longer = *FNIPCMessageWithPropertyList(FNValue::dictionary({{"kind", "connect"}}));
    // Overwrites the first word after the header with 4096, far more than this small message
    // holds.
    MPWriteWord(longer.bytes, kMPHeaderSize, 4096);
    service->send(std::move(longer), token);
    service->send(*FNIPCMessageWithPropertyList(FNValue::dictionary({{"kind", "connect"}})), token);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(log.countContaining("Dropping a malformed connection request"), 2u);

    auto client = connect(4, true);
    auto proxy = client->remoteObjectProxyWithErrorHandler(nullptr);
    // An integer fails the isString() check in the "note:" handler, so no note is kept.
    proxy->send("note:", {FNValue(7)});
    bool replied = false;
    // The string "2" is not converted to a number: the handler returns false before calling reply,
    // and replied stays false.
    proxy->sendWithReply("add:reply:", {FNValue("2"), FNValue(3)}, [&](const FNValue&) { replied = true; });
    proxy->send("note:", {FNValue("fine")});
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(log.countContaining("its arguments do not decode"), 2u);
    EXPECT_FALSE(replied);
    // The last note arriving shows that the two bad calls before it did not end the connection.
    EXPECT_EQ(server->exported->notes, std::vector<std::string>{"fine"});
}

} // namespace
