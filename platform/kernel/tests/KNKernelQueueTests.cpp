#include "kernel/KNKernelQueue.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

// File-system conditions reach the queues registered for them through one read callback a time:
// conditions reported before a fetch come as one event with their flags merged, a callback waits
// until enabled again, and an unknown filter is refused.
TEST(KNKernelQueue, FileSystemEventsThroughTheReadCallback)
{
    FNVirtualClockScope clock;
    auto queue = KNKernelQueue::create();
    std::string error;
    EXPECT_FALSE(queue->registerEvent({0, -1, kKNEventAdd, 0, 0}, &error));
    EXPECT_EQ(error, "Invalid argument");
    ASSERT_TRUE(queue->registerEvent(
        {7, kKNEventFilterFileSystem, kKNEventAdd | kKNEventEnable | kKNEventClear, kKNFileSystemLowDisk | kKNFileSystemQuota, 0},
        &error));
    std::vector<KNKernelEvent> read;
    auto source = queue->runLoopSourceWithReadCallback([&] {
        while (auto event = queue->nextEvent())
            read.push_back(*event);
    });
    FNRunLoop::main()->addSourceForMode(source, kFNRunLoopDefaultMode);

    KNKernelQueue::postFileSystemEvent(kKNFileSystemLowDisk);
    KNKernelQueue::postFileSystemEvent(kKNFileSystemQuota);
    KNKernelQueue::postFileSystemEvent(0x2); // not asked for
    FNRunLoopTesting::runUntilIdleForTesting();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].ident, 7u);
    EXPECT_EQ(read[0].fflags, kKNFileSystemLowDisk | kKNFileSystemQuota);

    KNKernelQueue::postFileSystemEvent(kKNFileSystemLowDisk);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(read.size(), 1u) << "callbacks are off until enabled";
    queue->enableReadCallbacks();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(read.size(), 2u);
    FNRunLoop::main()->removeSourceForMode(source, kFNRunLoopDefaultMode);
}
