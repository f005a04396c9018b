// The shell's named services on the booted demo phone: a watchdog round trip (send, a turn of the
// main run loop, the reply), the home-screen metrics and the icon state (a property list out of
// the whole icon model), a user notification's round trip (the request shows its alert, a
// cancel of its token ends it, the reply comes), and the PNG images of the home screen's icons
// from the icon-generation thread.
#include "BenchShell.h"

#include "alerts/HTAlertItemsController.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNClock.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "groundwork/GWAuditToken.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "ports/MPClient.h"
#include "services/HTMachServices.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "testsupport/TSDirectories.h"

#include <benchmark/benchmark.h>

namespace {

// A booted demo phone and a peer of its services: a daemon holding the entitlement, or a process
// the shell does not know.
struct BenchServicePeer {
    explicit BenchServicePeer(const char* entitlement = nullptr) : client(peerToken(entitlement)) {}
    ~BenchServicePeer() { BenchShutDown(shell); }

    static std::shared_ptr<GWAuditToken> peerToken(const char* entitlement)
    {
        if (!entitlement)
            return GWAuditToken::tokenWithFields({.pid = 4242});
        auto manager = SHProcessManager::sharedInstance();
        manager->setEntitlementsForBundleIdentifier("com.varnel.bench", FNValue::dictionary({{entitlement, true}}));
        auto token = manager->startDaemonProcessForBundleIdentifier("com.varnel.bench")->auditToken();
        FNRunLoopTesting::runUntilIdleForTesting();
        return token;
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell = BenchBootToHomeScreen();
    const MPClient client;
};

} // namespace

static void BM_WatchdogRoundTrip(benchmark::State& state)
{
    BenchServicePeer peer;
    const MPClient& client = peer.client;
    for (auto _ : state) {
        auto pending = client.send(kHTWatchdogServiceName, MPRequestBuilder(1000000).build());
        FNRunLoopTesting::runUntilIdleForTesting();
        auto reply = pending.take();
        if (!reply || reply->word(0) != 1)
            state.SkipWithError("the watchdog did not answer");
    }
}
BENCHMARK(BM_WatchdogRoundTrip)->Unit(benchmark::kMicrosecond);

static void BM_HomeScreenMetricsRoundTrip(benchmark::State& state)
{
    BenchServicePeer peer;
    const MPClient& client = peer.client;
    for (auto _ : state) {
        auto pending = client.send(kHTMainServiceName, MPRequestBuilder(2000073).build());
        FNRunLoopTesting::runUntilIdleForTesting();
        auto reply = pending.take();
        if (!reply || reply->result() != 0)
            state.SkipWithError("no metrics");
    }
}
BENCHMARK(BM_HomeScreenMetricsRoundTrip)->Unit(benchmark::kMicrosecond);

static void BM_IconStateRoundTrip(benchmark::State& state)
{
    BenchServicePeer peer("com.varnel.hearth.iconState");
    const MPClient& client = peer.client;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto pending = client.send(kHTMainServiceName, MPRequestBuilder(2000074).uint8(2).build());
        FNRunLoopTesting::runUntilIdleForTesting();
        auto reply = pending.take();
        if (!reply || reply->result() != 0)
            state.SkipWithError("no icon state");
        else
            bytes += reply->data().size();
    }
    state.counters["plist_bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IconStateRoundTrip)->Unit(benchmark::kMicrosecond);

// A request's bytes as a client lays them out: the 28-byte header with the flags, then the
// dictionary.
static MPMessage benchUserNotificationRequest(std::uint32_t flags, const FNValue& dictionary)
{
    FNData bytes;
    for (std::uint32_t word : {std::uint32_t(kMPDispositionMakeSendOnce), 0u, 0u, 0u, 0u, flags, 0u})
        MPAppendWord(bytes, word);
    auto payload = FNPropertyListSerialization::dataWithPropertyList(dictionary, FNPropertyListFormat::Binary);
    bytes.insert(bytes.end(), payload->begin(), payload->end());
    return MPMessage{std::move(bytes), {}, {}, nullptr, nullptr};
}

static void BM_UserNotificationRoundTrip(benchmark::State& state)
{
    BenchServicePeer peer(HTUserNotificationEntitlement);
    const MPClient& client = peer.client;
    const FNValue request = FNValue::dictionary({{kFCUserNotificationTokenKey, 7},
                                                 {kFCUserNotificationAlertHeaderKey, "Bench"},
                                                 {kFCUserNotificationDefaultButtonTitleKey, "OK"}});
    for (auto _ : state) {
        auto pending = client.send(kFCUserNotificationPortName, benchUserNotificationRequest(0, request));
        FNRunLoopTesting::runUntilIdleForTesting();
        if (!HTAlertItemsController::sharedInstance()->hasVisibleAlert())
            state.SkipWithError("the alert did not show");
        client.send(kFCUserNotificationPortName, benchUserNotificationRequest(kFCUserNotificationCancelFlag, request));
        FNRunLoopTesting::runUntilIdleForTesting();
        auto reply = pending.take();
        if (!reply || MPReadWord(reply->bytes, 20) != kFCUserNotificationCancelResponse)
            state.SkipWithError("the alert did not answer");
    }
}
BENCHMARK(BM_UserNotificationRoundTrip)->Unit(benchmark::kMicrosecond);

static void BM_100IconPNGs(benchmark::State& state)
{
    BenchServicePeer peer("com.varnel.hearth.iconState");
    const MPClient& client = peer.client;
    std::vector<std::string> identifiers;
    for (const auto& icon : HTIconController::sharedInstance()->model()->leafIcons())
        if (icon->leafIdentifier())
            identifiers.push_back(*icon->leafIdentifier());
    if (identifiers.empty()) {
        state.SkipWithError("no icons");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto pending = client.send(kHTIconGenerationServiceName,
                                       MPRequestBuilder(6000000).string(identifiers[i % identifiers.size()]).uint8(0).build());
            std::optional<MPReply> reply;
            // The image is taken on the main queue, so it turns while the thread asks.
            while (pending.replyPort && !(reply = pending.wait(0.001)))
                FNRunLoopTesting::runUntilIdleForTesting();
            if (!reply || reply->result() != 0)
                state.SkipWithError("no image");
            else
                bytes += reply->data().size();
        }
    }
    state.counters["png_bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_100IconPNGs)->Unit(benchmark::kMillisecond);
