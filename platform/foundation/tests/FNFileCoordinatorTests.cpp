#include "foundation/FNClock.h"
#include "foundation/FNFileCoordinator.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPlan = "file:///Documents/plan.txt";
constexpr const char* kOther = "file:///Documents/other.txt";

class FNFileCoordinatorTest : public testing::Test {
protected:
    FNVirtualClockScope clock;
};

} // namespace

// A read is granted on its queue once no writer holds its file: another file's writer does not
// hold it back, and two writers of one file must both end. The waiting read keeps its coordinator.
TEST_F(FNFileCoordinatorTest, ReadsWaitForTheirFileWriters)
{
    struct Case {
        const char* name;
        std::vector<std::string> writers;
        std::size_t grantedAfter; // writers of the file ended when the grant comes
    };
    const Case cases[] = {
        {"free", {}, 0},
        {"other file", {kOther}, 0},
        {"one writer", {kPlan}, 1},
        {"two writers", {kPlan, kPlan}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<FNObject>> writers;
        for (const auto& url : c.writers)
            writers.push_back(FNFileCoordinator::beginWritingItemAtURL(url));
        auto coordinator = std::make_shared<FNFileCoordinator>();
        std::optional<std::size_t> grantedAfter;
        std::optional<FNError> heard;
        std::size_t ended = 0;
        coordinator->coordinateAccessWithIntentsQueueByAccessor(
            {FNFileAccessIntent::readingIntentWithURLOptions(kPlan, 0)}, FNQueue::main(),
            [&](const std::optional<FNError>& error) {
                grantedAfter = ended;
                heard = error;
            });
        // The accessor runs on its queue, never inside the call.
        EXPECT_FALSE(grantedAfter);
        coordinator.reset();
        FNRunLoopTesting::runUntilIdleForTesting();
        for (auto& writer : writers) {
            if (writer && c.writers[ended] == kPlan) {
                writer.reset();
                ++ended;
                FNRunLoopTesting::runUntilIdleForTesting();
            }
        }
        EXPECT_EQ(grantedAfter, std::optional<std::size_t>(c.grantedAfter));
        EXPECT_FALSE(heard);
    }
}

// Cancelling a waiting read answers it with the user's cancel, and a cancelled coordinator
// grants nothing more, not even a read of a free file.
TEST_F(FNFileCoordinatorTest, CancelEndsTheWaitAndLaterReads)
{
    auto writer = FNFileCoordinator::beginWritingItemAtURL(kPlan);
    auto coordinator = std::make_shared<FNFileCoordinator>();
    std::vector<std::optional<std::int64_t>> heard;
    auto note = [&heard](const std::optional<FNError>& error) {
        heard.push_back(error ? std::optional<std::int64_t>(error->code) : std::nullopt);
    };
    coordinator->coordinateAccessWithIntentsQueueByAccessor({FNFileAccessIntent::readingIntentWithURLOptions(kPlan, 0)},
                                                            FNQueue::main(), note);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(heard.empty());
    coordinator->cancel();
    FNRunLoopTesting::runUntilIdleForTesting();
    coordinator->coordinateAccessWithIntentsQueueByAccessor({FNFileAccessIntent::readingIntentWithURLOptions(kOther, 0)},
                                                            FNQueue::main(), note);
    writer.reset();
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, (std::vector<std::optional<std::int64_t>>{kFNUserCancelledError, kFNUserCancelledError}));
    EXPECT_TRUE(coordinator->isCancelled());
}
