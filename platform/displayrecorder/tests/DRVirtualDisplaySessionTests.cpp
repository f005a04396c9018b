/*
 * Drives recording sessions on a temporary device with a virtual clock, so times in the video can
 * be compared with exact seconds. The fixture puts a red window on the screen; the tests start a
 * session, advance the clock, change the window and read the finished file back frame by frame.
 * Completions and captures are queued on the main queue, so the run loop has to turn before their
 * effects are checked.
 */
#include "displayrecorder/DRVirtualDisplaySession.h"

#include "compositing/GXImage.h"
#include "compositing/LYTransaction.h"
#include "foundation/FNClock.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "media/MDVideoReader.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

// The smallest options that create() accepts: the file-writer sink and a destination.
FNValue drTestOptions(const std::string& destination)
{
    return FNValue::dictionary({{kDRVirtualDisplaySinkTypeKey, kDRVirtualDisplaySinkTypeFileWriter},
                                {kDRVirtualDisplayDestinationKey, destination}});
}

// A screen showing one window of one colour.
class DRVirtualDisplaySessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_shared<PWWindow>();
        window_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.9, 0.1, 0.1, 1));
        window_->makeKeyAndVisible();
        // Commits the window before a test starts recording, so the first picture already shows it
        // red.
        LYTransaction::flush();
    }
    // Reads the frames of a video and checks that it opens, ends without an error and has a
    // duration above zero.
    static std::vector<MDVideoReader::Frame> framesOf(const std::string& path)
    {
        std::vector<MDVideoReader::Frame> frames;
        std::string error;
        auto reader = MDVideoReader::readerWithContentsOfFile(path, &error);
        EXPECT_TRUE(reader) << error;
        // The limit ends the loop even if the reader keeps returning frames; a two-second video at
        // 30 a second has about 60.
        while (reader && frames.size() < 1000)
            if (auto frame = reader->nextFrame(&error))
                frames.push_back(*frame);
            else
                break;
        // No frame can mean the end or a failure, and the error text tells them apart.
        EXPECT_TRUE(error.empty()) << error;
        if (reader) {
            EXPECT_GT(reader->duration(), 0) << "the video lasts as long as the recording";
        }
        return frames;
    }

    // Members are destroyed in reverse order, so the window goes first, while the clock and the
    // device still exist.
    FNTemporaryDevice device_;
    FNVirtualClockScope clock_;
    std::shared_ptr<PWWindow> window_;
};

} // namespace

// A file-writer session makes its file at the start and writes a video of what the screen showed at
// the stop; options that name no file writer or no destination make no session.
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
    // Starts at 1 so that the 0 expected below proves the completion ran.
    int heard = 1;
    EXPECT_EQ(session->start(drTestOptions("/tmp/a.mov"), [&](int error) { heard = error; }), 0);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, 0);
    // Checked before the stop: the start itself makes the file.
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath("/tmp/a.mov"));
    // One second of unchanged red, long enough for the captures to settle, so the blue has to be
    // picked up through its commit.
    FNRunLoopTesting::advanceTimeForTesting(1);
    FNRunLoopTesting::runUntilIdleForTesting();
    // A change of what the screen shows, committed, is taken as it happens.
    LYTransaction::begin();
    window_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.9, 1));
    LYTransaction::commit();
    FNRunLoopTesting::runUntilIdleForTesting();
    FNRunLoopTesting::advanceTimeForTesting(1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(session->stop(), 0);
    // The first stop ended the run, so a second has nothing to write.
    EXPECT_EQ(session->stop(), kDRVirtualDisplayErrorNotRunning);

    const auto frames = framesOf("/tmp/a.mov");
    ASSERT_GE(frames.size(), 2u);
    const double scale = PWScreen::mainScreen()->scale();
    // Clearing the lowest bit rounds down to an even width: 1179 becomes 1178, and 1178 stays.
    EXPECT_EQ(frames.front().image->pixelWidth(), int(PWScreen::mainScreen()->bounds().size.width * scale) & ~1);
    const GXColor first = frames.front().image->pixelAt(20, 20);
    const GXColor last = frames.back().image->pixelAt(20, 20);
    // The window's components are 0.9 and 0.1; limits of 0.8 and 0.2 leave room for what encoding
    // does to colours.
    EXPECT_GT(first.red, 0.8);
    EXPECT_LT(first.blue, 0.2);
    EXPECT_LT(last.red, 0.2);
    EXPECT_GT(last.blue, 0.8);
    // The blue came in at one second, and lasted to the stop at two.
    const auto blue = std::find_if(frames.begin(), frames.end(), [](const auto& frame) { return frame.image->pixelAt(20, 20).blue > 0.8; });
    ASSERT_NE(blue, frames.end());
    // One frame interval of tolerance, since captures are spaced by up to that much.
    EXPECT_NEAR(blue->time, 1.0, 1.0 / 30);
    // A frame is expected near the stop too, although the picture last changed at one second.
    EXPECT_NEAR(frames.back().time, 2.0, 1.0 / 30);
}

// The writer never takes over a file already at its destination; the simulation's failures come once.
TEST_F(DRVirtualDisplaySessionTest, RefusalsAndFailures)
{
    FNFileManager::defaultManager()->createDirectoryAtPath("/tmp", true);
    // Recognisable bytes, compared after the refused start to show that the file was left as it
    // was.
    ASSERT_TRUE(FNDataWriteToFile(FNData{1, 2, 3}, "/tmp/taken.mov"));
    std::shared_ptr<DRVirtualDisplaySession> session;
    ASSERT_EQ(DRVirtualDisplaySession::create(drTestOptions("/tmp/taken.mov"), session), 0);
    // Starts at 0, the value for success, so the refusal's code can only come from the completion.
    int heard = 0;
    EXPECT_EQ(session->start(drTestOptions("/tmp/taken.mov"), [&](int error) { heard = error; }), kDRVirtualDisplayErrorDestinationExists);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(heard, kDRVirtualDisplayErrorDestinationExists);
    EXPECT_EQ(FNDataWithContentsOfFile("/tmp/taken.mov"), (FNData{1, 2, 3}));

    DRVirtualDisplaySession::setCreateErrorForSimulation(-1);
    EXPECT_EQ(DRVirtualDisplaySession::create(drTestOptions("/tmp/b.mov"), session), -1);
    // The same call works now because the simulated error was used up by the one before.
    ASSERT_EQ(DRVirtualDisplaySession::create(drTestOptions("/tmp/b.mov"), session), 0);
    DRVirtualDisplaySession::setStartErrorForSimulation(-2);
    // A null completion is allowed; the start checks it before calling.
    EXPECT_EQ(session->start(drTestOptions("/tmp/b.mov"), nullptr), -2);
    EXPECT_FALSE(session->isRunning());
    // The simulated failure came before the destination was made, so this path is still free.
    EXPECT_EQ(session->start(drTestOptions("/tmp/b.mov"), nullptr), 0);
    // The start takes a picture before it returns, so the stop has something to write though the
    // run loop has not turned.
    EXPECT_EQ(session->stop(), 0);
}
