#include "kernel/KNMemoryPressureSource.h"

#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A resumed source reports every status of the simulated device on its queue, as its data;
// statuses outside its mask, and anything after a cancel, are not delivered.
TEST(KNMemoryPressureSource, ReportsTheSimulatedStatusOnItsQueue)
{
    FNVirtualClockScope clock;
    EXPECT_FALSE(KNMemoryPressureSource::create(0, FNQueue::main()));
    EXPECT_FALSE(KNMemoryPressureSource::create(kKNMemoryPressureMaskAll, nullptr));

    auto all = KNMemoryPressureSource::create(kKNMemoryPressureMaskAll, FNQueue::main());
    auto warnOnly = KNMemoryPressureSource::create(kKNMemoryPressureWarn, FNQueue::main());
    std::vector<unsigned> allReports, warnReports;
    all->setEventHandler([&] { allReports.push_back(all->data()); });
    warnOnly->setEventHandler([&] { warnReports.push_back(warnOnly->data()); });
    EXPECT_EQ(all->data(), kKNMemoryPressureNormal);

    KNMemoryPressureSource::setSimulatedStatus(kKNMemoryPressureWarn); // before resuming: not seen
    all->resume();
    warnOnly->resume();
    for (unsigned status : {kKNMemoryPressureWarn, kKNMemoryPressureWarn, kKNMemoryPressureNormal})
        KNMemoryPressureSource::setSimulatedStatus(status);
    EXPECT_TRUE(allReports.empty()); // delivered on the queue, not in the call
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(allReports, (std::vector<unsigned>{2, 2, 1}));
    EXPECT_EQ(warnReports, (std::vector<unsigned>{2, 2}));

    all->cancel();
    KNMemoryPressureSource::setSimulatedStatus(kKNMemoryPressureWarn);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(allReports.size(), 3u);
    EXPECT_EQ(warnReports.size(), 3u);
}

} // namespace
