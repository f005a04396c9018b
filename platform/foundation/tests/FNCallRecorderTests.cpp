#include "foundation/FNCallRecorder.h"

#include <gtest/gtest.h>

// The record keeps the latest calls in order, so a long session's record stays bounded while what a
// test just caused is still there.
TEST(FNCallRecorderTest, KeepsTheLatestCallsInOrder)
{
    FNCallRecorder recorder;
    const std::size_t made = FNCallRecorder::kKeptCalls + 10;
    for (std::size_t index = 0; index < made; ++index)
        recorder.record(index % 2 ? "Odd" : "Even", {FNValue(int64_t(index))});
    const std::vector<FNRecordedCall> calls = recorder.calls();
    ASSERT_EQ(calls.size(), FNCallRecorder::kKeptCalls);
    EXPECT_EQ(calls.front().arguments[0].integerValue(), 10);
    EXPECT_EQ(calls.back().description(), "Odd(" + std::to_string(made - 1) + ")");
    EXPECT_EQ(recorder.callsNamed("Odd").size(), FNCallRecorder::kKeptCalls / 2);
    recorder.clear();
    EXPECT_TRUE(recorder.calls().empty());
}
