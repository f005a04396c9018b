// What the notification centre's pages cost: one animated row insertion into a table that shows
// a section of 1,000 rows, and the notifications page switching 1,000 bulletins from application
// sections to days (a whole rebuild from the page's store).
#include "BenchShell.h"

#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationsViewController.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWWindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Both benchmarks here run on one booted demo phone, made at the first call of
// PagesBenchWorld::shared() and kept from then on. The first fills a window and table of its own
// with the plain row and section classes below, so the bulletins play no part in its rows. The
// second makes a notifications page and flips the bulletin server's section order rule under it.
// Each undoes its change with the timing paused, so that an iteration starts from 1,000 rows, or
// from rule 1, like the one before it.
constexpr int kPagesBenchRows = 1000;
// Bulletins go round the sections by number % 20, so 1,000 of them make 50 in each.
constexpr int kPagesBenchSections = 20;

// A 60-point row that shows a plain cell.
class PagesBenchRow : public HTRowInfo {
public:
    explicit PagesBenchRow(int number) : HTRowInfo(nullptr), identifier_("row-" + std::to_string(number)) {}
    std::string identifier() const override { return identifier_; }
    ViewFactory reusableViewClass() const override
    {
        return [](const std::string& reuse) { return std::make_shared<PWTableViewCell>(0, reuse); };
    }
    double heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(const HTNCTableViewController*, int,
                                                                                                int) override
    {
        return 60;
    }

private:
    std::string identifier_;
};

class PagesBenchSection : public HTSectionInfo {
public:
    PagesBenchSection() : HTSectionInfo(nullptr) {}
    std::string identifier() const override { return "section"; }
};

std::shared_ptr<POBulletin> pagesBenchBulletin(int number)
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID("pages-bench-" + std::to_string(number));
    bulletin->setSectionID("com.varnel.bench" + std::to_string(number % kPagesBenchSections));
    bulletin->setTitle("Bulletin " + std::to_string(number));
    bulletin->setMessage("A message long enough to take a second line of the row, as mail does.");
    // One every ten minutes, over about a week.
    bulletin->setDate(FNDate::now().timeIntervalSinceReferenceDate - number * 600.0);
    return bulletin;
}

// The demo phone at rest with 1,000 bulletins published; made once.
struct PagesBenchWorld {
    PagesBenchWorld()
    {
        // The clock, device and log capture members are constructed before this body runs, in the
        // order they are declared, so the boot already has them in place.
        shell = BenchBootToHomeScreen();
        for (int number = 0; number < kPagesBenchRows; ++number)
            POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(pagesBenchBulletin(number), 0x1, false);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    static PagesBenchWorld& shared()
    {
        // Held through a pointer that is never deleted, so no destructor of the world runs at
        // process exit, when other statics are being torn down.
        static PagesBenchWorld* world = new PagesBenchWorld();
        return *world;
    }

    FNVirtualClockScope clock;
    FNTemporaryDevice device{TSDemoDevicePath("demo-phone")};
    FNLogCapture quiet;
    std::shared_ptr<Hearth> shell;
};

void animatedInsertionIntoAThousandRows(benchmark::State& state)
{
    PagesBenchWorld::shared();
    auto window = std::make_shared<PWWindow>();
    window->setFrame(FNRect::make(0, 0, 375, 667));
    window->setHidden(false);
    auto table = std::make_shared<HTNCTableViewController>();
    window->addSubview(table->view());
    table->setTableViewFrame(FNRect::make(0, 0, 375, 667));
    auto section = std::make_shared<PagesBenchSection>();
    table->insertSectionBeforeSection(section, nullptr);
    // The 1,000 starting rows go in without animation; only the timed insertions are meant to
    // animate.
    table->performOperationsWithoutAnimation([&] {
        for (int number = 0; number < kPagesBenchRows; ++number)
            table->addRowInSection(std::make_shared<PagesBenchRow>(number), section);
    });
    table->view()->layoutIfNeeded();
    // Numbering goes on from 1,000, after "row-0" to "row-999", and is not reused after a removal,
    // so no two rows share an identifier.
    int number = kPagesBenchRows;
    for (auto _ : state) {
        auto row = std::make_shared<PagesBenchRow>(number++);
        // front() needs a section that isn't empty; the removal below takes out just the new row,
        // so 1,000 are left each time.
        table->insertRowBeforeRowInSection(row, table->rowsInSectionWithIdentifier("section")->front(), section);
        // Only the insertion call is timed. The removal, the half second of clock time and the
        // drained run loop happen while the timing is paused.
        state.PauseTiming();
        table->removeRowInSection(row, section);
        FNRunLoopTesting::advanceTimeForTesting(0.5);
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
    }
    if (table->tableView()->_inconsistentBatchCount() != 0)
        state.SkipWithError("a batch did not add up");
}

void thousandBulletinsSwitchedToDays(benchmark::State& state)
{
    PagesBenchWorld::shared();
    auto page = HTNCColumnViewController::make<HTNotificationsViewController>();
    page->view()->setFrame(FNRect::make(0, 0, 375, 667));
    // Start from rule 1, so that the first switch to rule 2 is a real change.
    POServer::sharedInstance()->setSectionOrderRule(1);
    FNRunLoopTesting::runUntilIdleForTesting();
    for (auto _ : state) {
        POServer::sharedInstance()->setSectionOrderRule(2);
        FNRunLoopTesting::runUntilIdleForTesting();
        page->view()->layoutIfNeeded();
        state.PauseTiming();
        if (!page->orderedChronologicalSectionIDs() || page->orderedChronologicalSectionIDs()->size() < 7)
            state.SkipWithError("not arranged by day");
        // Without this return to rule 1, the next iteration would set the rule already in force
        // and have nothing to rearrange.
        POServer::sharedInstance()->setSectionOrderRule(1);
        FNRunLoopTesting::runUntilIdleForTesting();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPagesBenchRows);
}

} // namespace

BENCHMARK(animatedInsertionIntoAThousandRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(thousandBulletinsSwitchedToDays)->Unit(benchmark::kMillisecond);
