#include "displayrecorder/DRVirtualDisplaySession.h"

#include "foundation/FNClock.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FNValue drTestOptions(const std::string& destination)
{
    return FNValue::dictionary({{kDRVirtualDisplaySinkTypeKey, kDRVirtualDisplaySinkTypeFileWriter},
                                {kDRVirtualDisplayDestinationKey, destination}});
}

class DRVirtualDisplaySessionTest : public testing::Test {
protected:
    FNTemporaryDevice device_;
    FNVirtualClockScope clock_;
};

} // namespace

// A file-writer session makes its file at the start and writes the recording at the stop; options
// that name no file writer or no destination make no session.
TEST_F(DRVirtualDisplaySessionTest, RecordsIntoItsDestination)
{
    std::shared_ptr<DRVirtualDisplaySession> session;
    EXPECT_EQ(DRVirtualDisplaySession::create(FNValue::dictionary({{kDRVirtualDisplayDestinationKey, "/tmp/a.mov"}}), session),
              kDRVirtualDisplayErrorBadOptions);
    EXPECT_FALSE(session);
    EXPECT_EQ(DRVirtualDisplaySession::create(FNValue::dictionary({{kDRVirtualDisplaySinkTypeKey, "filewriter"}}), session),
              kDRVirtualDisplayErrorBadOptions);

    FNFileManager::defaultManager()->createDirectoryAtPath("/tmp", true);
    ASSERT_EQ(DRVirtualDisplaySession::create(drTestOptions("/tmp/a.mov"), session), 0);
    int heard = 1;
    EXPECT_EQ(session->start(drTestOptions("/tmp/a.mov"), [&](int error) { heard = error; }), 0);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath("/tmp/a.mov"));
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(session->stop(), 0);
    const auto written = FNDataWithContentsOfFile("/tmp/a.mov");
    ASSERT_TRUE(written);
    EXPECT_NE(std::string(written->begin(), written->end()).find("frames 120\n"), std::string::npos);
    EXPECT_EQ(session->stop(), kDRVirtualDisplayErrorNotRunning);
}

// The writer never takes over a file already at its destination; the simulation's failures come once.
TEST_F(DRVirtualDisplaySessionTest, RefusalsAndFailures)
{
    FNFileManager::defaultManager()->createDirectoryAtPath("/tmp", true);
    ASSERT_TRUE(FNDataWriteToFile(FNData{1, 2, 3}, "/tmp/taken.mov"));
    std::shared_ptr<DRVirtualDisplaySession> session;
    ASSERT_EQ(DRVirtualDisplaySession::create(drTestOptions("/tmp/taken.mov"), session), 0);
    int heard = 0;
    EXPECT_EQ(session->start(drTestOptions("/tmp/taken.mov"), [&](int error) { heard = error; }), kDRVirtualDisplayErrorDestinationExists);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, kDRVirtualDisplayErrorDestinationExists);
    EXPECT_EQ(FNDataWithContentsOfFile("/tmp/taken.mov"), (FNData{1, 2, 3}));

    DRVirtualDisplaySession::setCreateErrorForSimulation(-1);
    EXPECT_EQ(DRVirtualDisplaySession::create(drTestOptions("/tmp/b.mov"), session), -1);
    ASSERT_EQ(DRVirtualDisplaySession::create(drTestOptions("/tmp/b.mov"), session), 0);
    DRVirtualDisplaySession::setStartErrorForSimulation(-2);
    EXPECT_EQ(session->start(drTestOptions("/tmp/b.mov"), nullptr), -2);
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(session->start(drTestOptions("/tmp/b.mov"), nullptr), 0);
    EXPECT_EQ(session->stop(), 0);
}
