#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTemporaryDevice.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPClient.h"
#include "ports/MPPort.h"
#include "ports/MPServerSource.h"
#include "ports/MPServerTable.h"
#include "ports/MPSocketClient.h"
#include "ports/MPSocketTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using enum MPArgument;

constexpr char kEchoService[] = "com.varnel.test.echo";
constexpr char kSinkService[] = "com.varnel.test.sink";

// A device with the transport listening in its /tmp, an echo service on the main run loop (a
// text and the sender's pid and session back; bytes back) and a sink that is never served.
class MPSocketTransportTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(device.host("/tmp"));
        transport = MPSocketTransport::listenAtDevicePath("/tmp/hearth.sock", FNRunLoop::main());
        ASSERT_NE(transport, nullptr);
        auto echoPort = MPBootstrap::registerName(kEchoService);
        echoPort->setQueueLimit(64);
        echoSource = MPServerSource::make(echoTable, echoPort, 0);
        FNRunLoop::main()->addSourceForMode(echoSource, kFNRunLoopCommonModes);
        sink = MPBootstrap::registerName(kSinkService);
    }
    void TearDown() override
    {
        echoSource->invalidate();
        transport.reset();
    }

    std::unique_ptr<MPSocketClient> connect() const
    {
        std::string error;
        auto client = MPSocketClient::connectToHostPath(device.host("/tmp/hearth.sock"), &error);
        EXPECT_NE(client, nullptr) << error;
        return client;
    }

    // Runs the peer's work on a thread of its own while this thread's main run loop serves it;
    // the deadline only guards against a hang.
    void asPeer(const std::function<void()>& work)
    {
        std::atomic<bool> done{false};
        std::thread peer([&] {
            work();
            done = true;
            FNRunLoop::main()->stop();
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < deadline)
            FNRunLoop::main()->runInMode(kFNRunLoopDefaultMode, 0.1);
        peer.join();
    }

    // Serves until the condition holds (or the guard's deadline).
    void serveUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            FNRunLoop::main()->runInMode(kFNRunLoopDefaultMode, 0.05, true);
    }

    static MPMessage echo(const std::string& text) { return MPRequestBuilder(500).string(text).build(); }

    FNTemporaryDevice device;
    FNLogCapture log;
    std::shared_ptr<MPSocketTransport> transport;
    std::shared_ptr<MPServerSource> echoSource;
    std::shared_ptr<MPPort> sink;
    std::shared_ptr<MPServerTable> echoTable = std::make_shared<MPServerTable>(
        "echo", 500, 503,
        std::map<std::int32_t, MPRoutine>{
            {500, {"echo", {{String}, {String}, false}, [](MPServerCall& call) {
                       return call.setString(0, call.string(0).value_or("?")) ? 0 : 4;
                   }}},
            {502, {"who", {{}, {Int32, Int32}, true}, [](MPServerCall& call) {
                       call.setInt32(0, call.token()->pid());
                       call.setInt32(1, std::int32_t(call.token()->asid()));
                       return 0;
                   }}},
            {501, {"bytes", {{Data}, {Data}, false}, [](MPServerCall& call) {
                       call.setBytes(0, FNData(call.bytes(0).begin(), call.bytes(0).end()));
                       return 0;
                   }}},
        });
};

// A raw packet socket to the transport, for frames no client would write.
int rawConnection(const std::string& hostPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, hostPath.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return fd;
}

} // namespace

// A look-up, a request and its reply cross the socket; the sender is this process by its socket's
// credentials, in the outside session, until the resolver maps it onto a simulated process.
TEST_F(MPSocketTransportTest, RequestsCarryTheTokenOfTheSocketsCredentials)
{
    asPeer([&] {
        auto client = connect();
        auto echoService = client->lookUp(kEchoService);
        ASSERT_EQ(echoService.result, kMPSuccess);
        auto reply = client->request(echoService.handle, echo("hello"));
        ASSERT_TRUE(reply) << client->lastError();
        EXPECT_EQ(reply->string(), "hello");
        auto who = client->request(echoService.handle, MPRequestBuilder(502).build());
        ASSERT_TRUE(who) << client->lastError();
        EXPECT_EQ(std::int32_t(who->word(0)), std::int32_t(::getpid()));
        EXPECT_EQ(who->word(1), 0xFFFFFFFFu);
    });
    transport->setTokenResolver([](const MPPeerCredentials& credentials) {
        return credentials.pid == ::getpid() ? GWAuditToken::tokenWithFields({.pid = 4242}) : nullptr;
    });
    asPeer([&] {
        auto client = connect();
        auto who = client->request(client->lookUp(kEchoService).handle, MPRequestBuilder(502).build());
        ASSERT_TRUE(who) << client->lastError();
        EXPECT_EQ(who->word(0), 4242u);
        EXPECT_EQ(who->word(1), 0u);
    });
}

// Out-of-line bytes travel as memory files both ways.
TEST_F(MPSocketTransportTest, OutOfLineBytesCrossBothWays)
{
    asPeer([&] {
        auto client = connect();
        FNData bytes(200000);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i * 7);
        auto reply = client->request(client->lookUp(kEchoService).handle, MPRequestBuilder(501).outOfLine(bytes).build());
        ASSERT_TRUE(reply) << client->lastError();
        EXPECT_EQ(reply->data(), bytes);
    });
}

// Refusals of a message keep the connection: unknown services and handles, descriptors that name
// nothing, regions that do not match their descriptor.
TEST_F(MPSocketTransportTest, RefusedMessagesLeaveTheConnectionServing)
{
    asPeer([&] {
        auto client = connect();
        EXPECT_EQ(client->lookUp("com.varnel.test.nothing").result, kMPSendInvalidDestination);
        const auto echoService = client->lookUp(kEchoService).handle;
        EXPECT_EQ(client->send(999, echo("x")), kMPSendInvalidDestination);
        MPMessage namesNothing = MPRequestBuilder(500).port(nullptr).build();
        MPWriteWord(namesNothing.bytes, kMPHeaderSize + 4, 999);
        EXPECT_EQ(client->send(echoService, namesNothing), kMPSendInvalidData);
        MPMessage wrongRegion = MPRequestBuilder(501).outOfLine(FNData(8, 1)).build();
        wrongRegion.outOfLine.front().resize(4);
        EXPECT_EQ(client->send(echoService, wrongRegion), kMPSendInvalidData);
        EXPECT_EQ(client->send(echoService, echo("x"), 999), kMPSendInvalidData);
        auto reply = client->request(echoService, echo("still here"));
        ASSERT_TRUE(reply) << client->lastError();
        EXPECT_EQ(reply->string(), "still here");
    });
}

// A damaged frame ends that peer's connection with an error, and only that one.
TEST_F(MPSocketTransportTest, DamagedFramesEndOnlyTheirConnection)
{
    struct Case {
        const char* name;
        std::function<void(int)> write;
    };
    const std::vector<Case> cases{
        {"a frame cut short", [](int fd) { ASSERT_EQ(::send(fd, "\x03\x00", 2, 0), 2); }},
        {"a kind that is none", [](int fd) {
             MPFrame frame;
             frame.kind = MPFrameKind(77);
             ASSERT_TRUE(MPWriteFrame(fd, frame));
         }},
        {"a look-up of an empty name", [](int fd) {
             MPFrame frame;
             frame.kind = MPFrameKind::LookUp;
             ASSERT_TRUE(MPWriteFrame(fd, frame));
         }},
        {"a region that is a pipe", [](int fd) {
             int pipe[2];
             ASSERT_EQ(::pipe(pipe), 0);
             char bytes[kMPFrameHeaderSize] = {3};
             iovec vector{bytes, sizeof bytes};
             alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
             msghdr header{};
             header.msg_iov = &vector;
             header.msg_iovlen = 1;
             header.msg_control = control;
             header.msg_controllen = sizeof control;
             cmsghdr* message = CMSG_FIRSTHDR(&header);
             message->cmsg_level = SOL_SOCKET;
             message->cmsg_type = SCM_RIGHTS;
             message->cmsg_len = CMSG_LEN(sizeof(int));
             std::memcpy(CMSG_DATA(message), &pipe[0], sizeof(int));
             ASSERT_EQ(::sendmsg(fd, &header, 0), ssize_t(sizeof bytes));
             ::close(pipe[0]);
             ::close(pipe[1]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asPeer([&] {
            auto healthy = connect();
            const auto echoService = healthy->lookUp(kEchoService).handle;
            const int hostile = rawConnection(device.host("/tmp/hearth.sock"));
            c.write(hostile);
            // The hostile peer hears why, then its end.
            pollfd descriptor{hostile, POLLIN, 0};
            ASSERT_EQ(::poll(&descriptor, 1, 10000), 1);
            auto frame = MPReadFrame(hostile);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->kind, MPFrameKind::Error);
            EXPECT_EQ(std::string(frame->payload.begin(), frame->payload.end()), "damaged frame");
            ASSERT_EQ(::poll(&descriptor, 1, 10000), 1);
            EXPECT_FALSE(MPReadFrame(hostile));
            ::close(hostile);
            auto reply = healthy->request(echoService, echo("served"));
            ASSERT_TRUE(reply) << healthy->lastError();
            EXPECT_EQ(reply->string(), "served");
        });
    }
}

// A flood past a port's queue limit is refused at the send, as in-process, and nothing piles up.
TEST_F(MPSocketTransportTest, FloodsPastTheQueueLimitAreRefused)
{
    asPeer([&] {
        auto client = connect();
        const auto sinkService = client->lookUp(kSinkService).handle;
        std::vector<int> results;
        for (int i = 0; i < 8; ++i)
            results.push_back(client->send(sinkService, echo("flood")));
        const std::vector<int> expected{kMPSuccess,       kMPSuccess,       kMPSuccess,       kMPSuccess,
                                        kMPSuccess,       kMPSendQueueFull, kMPSendQueueFull, kMPSendQueueFull};
        EXPECT_EQ(results, expected);
    });
    EXPECT_EQ(sink->queuedCount(), kMPDefaultQueueLimit);
}

// A peer that never reads its port: the transport holds a bounded backlog for it, then its port
// fills and senders hear it at once; other peers are served meanwhile.
TEST_F(MPSocketTransportTest, APeerThatNeverReadsFillsOnlyItsOwnPort)
{
    std::unique_ptr<MPSocketClient> client;
    asPeer([&] {
        client = connect();
        auto port = client->makePort(5);
        auto sinkService = client->lookUp(kSinkService);
        // The port's right goes to the sink, where this process takes it as the shell would.
        MPMessage carrying = MPRequestBuilder(1).port(nullptr, kMPDispositionMakeSend).build();
        MPWriteWord(carrying.bytes, kMPHeaderSize + 4, port.handle);
        // From here on the client never reads again.
        ASSERT_EQ(client->send(sinkService.handle, carrying), kMPSuccess);
    });
    auto carried = sink->tryReceive();
    ASSERT_TRUE(carried && carried->ports.size() == 1);
    auto toSilent = carried->ports.front();
    const MPMessage big = MPRequestBuilder(600).rawBytes(FNData(60000, 9)).build();
    int result = kMPSuccess;
    int sent = 0;
    while (result == kMPSuccess && sent < 1000) {
        result = toSilent->send(big, nullptr);
        sent += result == kMPSuccess;
        for (int turn = 0; turn < 4; ++turn)
            FNRunLoop::main()->runInMode(kFNRunLoopDefaultMode, 0, true);
    }
    EXPECT_EQ(result, kMPSendQueueFull);
    EXPECT_LT(sent, 100);
    asPeer([&] {
        auto other = connect();
        auto reply = other->request(other->lookUp(kEchoService).handle, echo("others are served"));
        ASSERT_TRUE(reply) << other->lastError();
    });
}

// A peer that dies mid-call: its request is still served, the reply finds its port dead, what it
// held is released and the shell serves the next peer.
TEST_F(MPSocketTransportTest, APeerThatDiesMidCallHoldsNothing)
{
    std::vector<MPPeerCredentials> closed;
    transport->setPeerClosedHandler([&](const MPPeerCredentials& credentials) { closed.push_back(credentials); });
    asPeer([&] {
        auto client = connect();
        auto port = client->makePort(5);
        const auto echoService = client->lookUp(kEchoService).handle;
        MPMessage carrying = MPRequestBuilder(1).port(nullptr, kMPDispositionMakeSend).build();
        MPWriteWord(carrying.bytes, kMPHeaderSize + 4, port.handle);
        ASSERT_EQ(client->send(client->lookUp(kSinkService).handle, carrying), kMPSuccess);
        MPFrame call;
        call.kind = MPFrameKind::Send;
        call.a = echoService;
        call.b = port.handle;
        call.payload = echo("never heard").bytes;
        ASSERT_TRUE(MPWriteFrame(client->socket(), call));
    });
    serveUntil([&] { return !closed.empty(); });
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed.front().pid, ::getpid());
    EXPECT_EQ(transport->peerCount(), 0u);
    auto carried = sink->tryReceive();
    ASSERT_TRUE(carried && carried->ports.size() == 1);
    EXPECT_TRUE(carried->ports.front()->isDead());
    asPeer([&] {
        auto client = connect();
        auto reply = client->request(client->lookUp(kEchoService).handle, echo("next"));
        ASSERT_TRUE(reply) << client->lastError();
    });
}

// The socket is made only at a name inside the device that nothing else holds: a planted link is
// refused and left as it was, a live socket is not taken over, a stale one is replaced.
TEST_F(MPSocketTransportTest, TheSocketPathIsTheDevicesOwn)
{
    const std::string outside = device.root() + "-outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink(outside + "/planted", device.host("/tmp/link.sock"));
    EXPECT_EQ(MPSocketTransport::listenAtDevicePath("/tmp/link.sock", FNRunLoop::main()), nullptr);
    EXPECT_TRUE(std::filesystem::is_symlink(device.host("/tmp/link.sock")));
    EXPECT_FALSE(std::filesystem::exists(outside + "/planted"));

    std::filesystem::create_directory_symlink(outside, device.host("/tmp/away"));
    EXPECT_EQ(MPSocketTransport::listenAtDevicePath("/tmp/away/hearth.sock", FNRunLoop::main()), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_EQ(MPSocketTransport::listenAtDevicePath("/../outside.sock", FNRunLoop::main()), nullptr);

    EXPECT_EQ(MPSocketTransport::listenAtDevicePath("/tmp/hearth.sock", FNRunLoop::main()), nullptr);
    transport.reset();
    EXPECT_FALSE(std::filesystem::exists(device.host("/tmp/hearth.sock")));
    {
        // A socket left behind by a run that ended without removing it.
        const int stale = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, device.host("/tmp/hearth.sock").c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    transport = MPSocketTransport::listenAtDevicePath("/tmp/hearth.sock", FNRunLoop::main());
    ASSERT_NE(transport, nullptr);
    asPeer([&] { EXPECT_EQ(connect()->lookUp(kEchoService).result, kMPSuccess); });
    std::filesystem::remove_all(outside);
}
