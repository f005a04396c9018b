/*
 * Appends drawn pictures to a writer at chosen times, finishes the file on a temporary device and
 * reads it back through MDVideoReader to compare times, sizes and colours. A second, table-driven
 * test runs attempts that have to fail, some when the writer is made, others when a frame is added
 * or the file is finished.
 */
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNTemporaryDevice.h"
#include "media/MDVideoReader.h"
#include "media/MDVideoWriter.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture of one colour with a white square in a corner, so a frame's place can be told too.
std::shared_ptr<GXImage> mdPicture(const GXColor& colour, int width = 160, int height = 120)
{
    GXContext context(FNSize{double(width), double(height)}, 1, true);
    context.fill(colour);
    context.fillRect(FNRect::make(0, 0, 32, 32), GXColor{1, 1, 1, 1});
    return context.takeImage();
}

// Collects frames until the reader hands out no more. An empty result can mean that the file did
// not open or that no frame could be read, so a caller prints error to tell the two apart.
std::vector<MDVideoReader::Frame> mdReadBack(const std::string& path, std::string* error)
{
    std::vector<MDVideoReader::Frame> frames;
    auto reader = MDVideoReader::readerWithContentsOfFile(path, error);
    if (!reader)
        return frames;
    while (auto frame = reader->nextFrame(error))
        frames.push_back(*frame);
    return frames;
}

// Lossy encoding shifts colours a little: 0.06 allows about 15 steps out of 255 in each channel.
// Alpha is not compared.
void mdExpectColour(const GXColor& seen, const GXColor& expected)
{
    EXPECT_NEAR(seen.red, expected.red, 0.06);
    EXPECT_NEAR(seen.green, expected.green, 0.06);
    EXPECT_NEAR(seen.blue, expected.blue, 0.06);
}

} // namespace

// Pictures written at their times come back from the file in order, each held until the next, and
// the last until the end; a picture in the slot of the one before replaces it.
TEST(MDVideoWriter, WritesAVideoTheReaderPlaysBack)
{
    FNTemporaryDevice device;
    std::string error;
    // Both sides are odd, so 161 by 121 becomes 160 by 120, which is also mdPicture's default
    // size.
    auto writer = MDVideoWriter::writerWithPixelSize(161, 121, &error);
    ASSERT_TRUE(writer) << error;
    EXPECT_EQ(writer->pixelWidth(), 160);
    EXPECT_EQ(writer->pixelHeight(), 120);
    const GXColor red{0.9, 0.1, 0.1, 1}, green{0.1, 0.8, 0.2, 1}, blue{0.1, 0.2, 0.9, 1};
    ASSERT_TRUE(writer->appendFrame(*mdPicture(red), 0, &error)) << error;
    // At 60 slots a second, 0.5 falls on slot 30 and 0.505 on 30.3, the same slot. The black
    // picture must therefore give way to the green one and appear nowhere in the file.
    ASSERT_TRUE(writer->appendFrame(*mdPicture(GXColor{0, 0, 0, 1}), 0.5, &error)) << error;
    ASSERT_TRUE(writer->appendFrame(*mdPicture(green), 0.505, &error)) << error;
    // Another size is scaled to the video's.
    ASSERT_TRUE(writer->appendFrame(*mdPicture(blue, 320, 240), 1.0, &error)) << error;
    // The last accepted frame is at 1.0, so 0.9 goes backwards. The refusal must leave the earlier
    // frames alone, which the read-back below confirms.
    EXPECT_FALSE(writer->appendFrame(*mdPicture(red), 0.9, &error)) << "time goes forward";
    ASSERT_TRUE(writer->finishWritingToFile("/Recording.mov", 1.5, &error)) << error;
    // The time 2 lies after all the others, so here it is the finished state that refuses the
    // frame, not the order of times.
    EXPECT_FALSE(writer->appendFrame(*mdPicture(red), 2, &error));

    auto reader = MDVideoReader::readerWithContentsOfFile("/Recording.mov", &error);
    ASSERT_TRUE(reader) << error;
    EXPECT_NEAR(reader->duration(), 1.5, 0.05);
    const auto frames = mdReadBack("/Recording.mov", &error);
    ASSERT_EQ(frames.size(), 4u) << error;
    // Three pictures survive but four frames come back: the blue one is repeated in the last slot
    // before the end, at 1.5 - 1/60, about 1.483, so that it lasts until 1.5.
    const std::vector<std::pair<double, GXColor>> expected{{0, red}, {0.5, green}, {1.0, blue}, {1.5 - 1.0 / 60, blue}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(frames[i].time, expected[i].first, 1e-3);
        EXPECT_EQ(frames[i].image->pixelWidth(), 160);
        // The point (120, 90) lies outside the white square and shows the fill colour, while (8,
        // 8) lies inside it. The 320 by 240 picture is halved, which shrinks its square to 16 by
        // 16, still enough to cover (8, 8).
        mdExpectColour(frames[i].image->pixelAt(120, 90), expected[i].second);
        mdExpectColour(frames[i].image->pixelAt(8, 8), GXColor{1, 1, 1, 1});
    }
}

struct MDRefusedWriting {
    std::string name;
    // Returns true when the writing went through, so false is the wanted result, and the reason
    // has to be left in error.
    std::function<bool(std::string* error)> attempt;
};

class MDVideoWriterRefusal : public testing::TestWithParam<MDRefusedWriting> {};

// What cannot make a video is refused with a reason, and no file is left behind.
TEST_P(MDVideoWriterRefusal, IsRefusedWithAReason)
{
    // Has to outlive the attempt, because the lookup of /Out.mov at the end is made on this same
    // device.
    FNTemporaryDevice device;
    std::string error;
    EXPECT_FALSE(GetParam().attempt(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FNDataWithContentsOfFile("/Out.mov"));
}

// In the first case a width of 1 loses its odd column, which leaves a video with no pixels at all.
INSTANTIATE_TEST_SUITE_P(
    Writings, MDVideoWriterRefusal,
    testing::Values(
        MDRefusedWriting{"NoPixels", [](std::string* error) { return bool(MDVideoWriter::writerWithPixelSize(1, 100, error)); }},
        MDRefusedWriting{"TooManyPixels",
                         [](std::string* error) {
                             // 200 by 200 is 40,000 pixels against a limit of 10,000.
                             return bool(MDVideoWriter::writerWithPixelSize(200, 200, error, {.maximumPixelCount = 100 * 100}));
                         }},
        MDRefusedWriting{"NoFrames",
                         [](std::string* error) {
                             // The size is fine here, so the writer is made, and the refusal has
                             // to come from finishing without a single frame.
                             auto writer = MDVideoWriter::writerWithPixelSize(64, 64, error);
                             return writer && writer->finishWritingToFile("/Out.mov", 1, error);
                         }},
        MDRefusedWriting{"TimeNotANumber",
                         [](std::string* error) {
                             auto writer = MDVideoWriter::writerWithPixelSize(64, 64, error);
                             // NaN compares false with every number, so a plain "earlier than the
                             // last frame" check would not stop it.
                             return writer && writer->appendFrame(*mdPicture({}, 64, 64), std::nan(""), error);
                         }},
        MDRefusedWriting{"PastItsLongestDuration",
                         [](std::string* error) {
                             auto writer = MDVideoWriter::writerWithPixelSize(64, 64, error, {.maximumDuration = 10});
                             return writer && writer->appendFrame(*mdPicture({}, 64, 64), 11, error);
                         }},
        // Pictures of noise do not compress: the file outgrows its limit and nothing is written.
        MDRefusedWriting{"OutgrowsItsLimit",
                         [](std::string* error) {
                             // Each picture has 32 by 32 blocks of random colour, 1,024 in all, so
                             // 30 pictures carry 30,720 blocks against 20,000 bytes. The refusal
                             // may come from appendFrame or from finishing; both paths return
                             // false.
                             auto writer = MDVideoWriter::writerWithPixelSize(128, 128, error, {.maximumFileBytes = 20000});
                             if (!writer)
                                 return false;
                             // A fixed seed gives the same noise on every run, so the encoded size
                             // does not vary by chance.
                             unsigned seed = 7;
                             for (int frame = 0; frame < 30; ++frame) {
                                 GXContext context(FNSize{128, 128}, 1, true);
                                 for (int y = 0; y < 128; y += 4)
                                     for (int x = 0; x < 128; x += 4) {
                                         // Unsigned arithmetic wraps around, as this generator
                                         // needs. The colours are taken from bit 8 upwards because
                                         // the lowest bits repeat soonest.
                                         seed = seed * 1103515245u + 12345u;
                                         context.fillRect(FNRect::make(x, y, 4, 4),
                                                          GXColor{(seed >> 8 & 255) / 255.0, (seed >> 16 & 255) / 255.0, (seed >> 24) / 255.0, 1});
                                     }
                                 if (!writer->appendFrame(*context.takeImage(), frame / 10.0, error))
                                     return false;
                             }
                             return writer->finishWritingToFile("/Out.mov", 4, error);
                         }}),
    TSParamName());
