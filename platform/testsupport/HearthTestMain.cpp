#include "foundation/FNProcessState.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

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

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new HearthTestIsolation);
    return RUN_ALL_TESTS();
}
