#include "testsupport/TSRunTests.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Puts every piece of process-wide state back after each test, so a program's tests can run in one
// process in any order. What the state's teardown writes lands in a scratch device.
class HearthTestIsolation : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override
    {
        FNTemporaryDevice scratch;
        FNProcessState::resetForTesting();
        FNProcessState::releaseRetired();
    }
};

} // namespace

int TSRunTests(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new HearthTestIsolation);
    const int result = RUN_ALL_TESTS();
    // A block still running on another thread would meet the process-wide objects while exit
    // destroys them: let the background work drain first, suspended queues' too, for a bounded while.
    FNQueue::drainForExit(std::chrono::seconds(10));
    return result;
}
