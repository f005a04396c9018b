// What a flood of one application's notifications costs the demo phone: publishing 10,000 through
// its data provider (each one interrupting, as a chatty application's do), withdrawing them one by
// one, and pulling the centre down over 10,000 listed ones.
#include "BenchShell.h"

#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "postwall/POBulletinRequest.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POSectionInfo.h"
#include "postwall/POServer.h"
#include "testsupport/TSDirectories.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times publishing, withdrawing and listing a large batch of bulletins in one section, against a
// single booted shell that all three benchmarks share. Bulletins go in through the provider's
// proxy, and the server is asked afterwards what the section holds. Since that state outlives each
// function, every pass or function has to leave the section empty: the publishing check expects
// exactly one batch there.
constexpr int kFloodBulletins = 10000;
constexpr const char* kFloodSection = "com.varnel.Messages";

class FloodProvider : public PORemoteDataProvider {
public:
    std::string sectionIdentifier() override { return kFloodSection; }
};

// The demo phone at rest, unlocked, its messages application registered as a provider; made once,
// as the benchmark library runs each function more than once.
struct FloodWorld {
    FloodWorld()
    {
        shell = BenchBootToHomeScreen();
        provider = std::make_shared<FloodProvider>();
        proxy = shell->postwallConnection()->addDataProvider(provider);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    static FloodWorld& shared()
    {
        // Held by a bare pointer and not deleted, so the shell is not torn down during static
        // destruction at exit.
        static FloodWorld* world = new FloodWorld();
        return *world;
    }
    void publish(int count, bool interrupt)
    {
        for (int index = 0; index < count; ++index) {
            auto bulletin = std::make_shared<POBulletinRequest>();
            bulletin->setPublisherBulletinID("flood-" + std::to_string(++number));
            bulletin->setTitle("Ada");
            bulletin->setMessage("Message " + std::to_string(number));
            // Dates lie one second apart in the past: number 1 is 9,999 s before now, 9,999 is 1 s
            // before, and 10,000 wraps to 10,000 s before. A full batch uses each offset once.
            bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - kFloodBulletins + number % kFloodBulletins);
            proxy->addBulletinInterrupt(bulletin, interrupt);
        }
        // Running the loop until idle puts the work the additions queued inside the caller's
        // timing.
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    // Empties the section in one call, using the server's own bulletin identifiers, not the
    // publisher's "flood-" ones.
    void withdrawAll()
    {
        std::set<std::string> identifiers;
        for (const auto& bulletin : POServer::sharedInstance()->_bulletinsInSection(kFloodSection))
            identifiers.insert(bulletin->bulletinID());
        POServer::sharedInstance()->invalidateBulletinIDs(identifiers);
        FNRunLoopTesting::runUntilIdleForTesting();
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    BenchQuietLog quiet;
    std::shared_ptr<Hearth> shell;
    std::shared_ptr<FloodProvider> provider;
    std::shared_ptr<PODataProviderProxy> proxy;
    // Last number used; it is not reset between batches, so publisher identifiers do not repeat
    // across benchmarks.
    int number = 0;
};

void publishingTenThousand(benchmark::State& state)
{
    auto& world = FloodWorld::shared();
    for (auto _ : state) {
        world.publish(kFloodBulletins, true);
        state.PauseTiming();
        if (POServer::sharedInstance()->_bulletinsInSection(kFloodSection).size() != std::size_t(kFloodBulletins))
            state.SkipWithError("not every bulletin published");
        // Clearing up is untimed, and the next pass needs the empty section for its count to
        // match.
        world.withdrawAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFloodBulletins);
}

void withdrawingTenThousandOneByOne(benchmark::State& state)
{
    auto& world = FloodWorld::shared();
    for (auto _ : state) {
        state.PauseTiming();
        // publish increments before use, so with number at 20,000 the batch is flood-20001 to
        // flood-30000.
        const int first = world.number + 1;
        world.publish(kFloodBulletins, true);
        state.ResumeTiming();
        for (int number = first; number <= world.number; ++number)
            world.proxy->withdrawBulletinWithPublisherBulletinID("flood-" + std::to_string(number));
        FNRunLoopTesting::runUntilIdleForTesting();
        if (!POServer::sharedInstance()->_bulletinsInSection(kFloodSection).empty())
            state.SkipWithError("bulletins left");
    }
    state.SetItemsProcessed(state.iterations() * kFloodBulletins);
}

void openingTheCentreOverTenThousand(benchmark::State& state)
{
    auto& world = FloodWorld::shared();
    // Published once without interrupting, before timing starts; each pass opens the centre over
    // the same list.
    world.publish(kFloodBulletins, false);
    auto centre = HTNotificationCenterController::sharedInstance();
    for (auto _ : state) {
        centre->presentAnimated(false);
        FNRunLoopTesting::runUntilIdleForTesting();
        auto column = centre->notificationsColumn();
        // Forces the layout now, so that its cost falls within the timed part.
        if (column)
            column->view()->layoutIfNeeded();
        state.PauseTiming();
        if (!column || !column->ncTableViewController()->rowsInSectionWithIdentifier(kFloodSection))
            state.SkipWithError("the section is not listed");
        centre->dismissAnimated(false);
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
    }
    // The world is shared, so bulletins left here would upset the counts of a later run.
    world.withdrawAll();
}

// Two passes are fixed for each benchmark, as one pass already handles 10,000 bulletins.
BENCHMARK(publishingTenThousand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(withdrawingTenThousandOneByOne)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(openingTheCentreOverTenThousand)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
