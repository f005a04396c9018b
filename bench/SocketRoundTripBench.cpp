// A request and its reply to a named service served on a thread of its own, from a client in
// this process and from a client over the device's socket (the frames, the handles, the sender
// stamped from the socket's credentials), with and without a 64 KB region out of line.
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNThread.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPClient.h"
#include "ports/MPPort.h"
#include "ports/MPServerSource.h"
#include "ports/MPServerTable.h"
#include "ports/MPSocketClient.h"
#include "ports/MPSocketTransport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

namespace {

using enum MPArgument;

constexpr char kEchoService[] = "com.varnel.bench.echo";

// The echo service and the socket, on a run loop of their own thread.
class BenchSocketServer {
public:
    BenchSocketServer()
    {
        std::filesystem::create_directories(device_.host("/tmp"));
        std::promise<void> ready;
        thread_ = FNStartThread("BenchSocketServer", [this, &ready] {
            auto loop = FNRunLoop::current();
            {
                loop_ = loop;
                auto port = MPBootstrap::registerName(kEchoService);
                port->setQueueLimit(64);
                auto table = std::make_shared<MPServerTable>(
                    "echo", 700, 701,
                    std::map<std::int32_t, MPRoutine>{{700, {"echo", {{Int32, Data}, {Int32}, true}, [](MPServerCall& call) {
                                                                call.setInt32(0, call.int32(0) + int(call.bytes(1).size()));
                                                                return 0;
                                                            }}}});
                auto source = MPServerSource::make(table, std::move(port), 0);
                loop->addSourceForMode(source, kFNRunLoopCommonModes);
                auto transport = MPSocketTransport::listenAtDevicePath("/tmp/hearth.sock", loop);
                ready.set_value();
                while (!stopping_)
                    loop->runInMode(kFNRunLoopDefaultMode, 1);
                source->invalidate();
            }
        });
        ready.get_future().wait();
    }
    ~BenchSocketServer()
    {
        stopping_ = true;
        loop_->stop();
        thread_.join();
    }
    std::string socketPath() const { return device_.host("/tmp/hearth.sock"); }

private:
    FNTemporaryDevice device_;
    FNLogCapture quiet_;
    std::shared_ptr<FNRunLoop> loop_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

MPMessage echoRequest(std::size_t regionBytes)
{
    return MPRequestBuilder(700).int32(1).outOfLine(FNData(regionBytes, 7)).build();
}

void inProcessRoundTrip(benchmark::State& state)
{
    BenchSocketServer server;
    const MPClient client(GWAuditToken::tokenWithFields({.pid = 4242}));
    const MPMessage request = echoRequest(std::size_t(state.range(0)));
    for (auto _ : state) {
        auto reply = client.send(kEchoService, request).wait(10);
        if (!reply || reply->result() != 0)
            state.SkipWithError("no reply");
    }
}

void socketRoundTrip(benchmark::State& state)
{
    BenchSocketServer server;
    std::string error;
    auto client = MPSocketClient::connectToHostPath(server.socketPath(), &error);
    if (!client) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto service = client->lookUp(kEchoService).handle;
    const MPMessage request = echoRequest(std::size_t(state.range(0)));
    for (auto _ : state) {
        auto reply = client->request(service, request);
        if (!reply || reply->result() != 0)
            state.SkipWithError("no reply");
    }
}

} // namespace

BENCHMARK(inProcessRoundTrip)->Arg(0)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(socketRoundTrip)->Arg(0)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);
