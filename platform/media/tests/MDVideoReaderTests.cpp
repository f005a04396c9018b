#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNTemporaryDevice.h"
#include "media/MDVideoReader.h"
#include "testsupport/TSDirectories.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace {

// The demo phone's live wallpaper: two seconds at 12 frames a second, at half the screen's pixels.
FNData demoVideo()
{
    std::optional<FNData> data = FNDataWithContentsOfFileAtHostPath(
        TSDemoDevicePath("demo-phone") + "/System/Library/Wallpaper/LiveDusk.mov");
    EXPECT_TRUE(data);
    return data.value_or(FNData());
}

std::vector<MDVideoReader::Frame> allFrames(MDVideoReader& reader, std::string* error = nullptr)
{
    std::vector<MDVideoReader::Frame> frames;
    while (auto frame = reader.nextFrame(error)) {
        frames.push_back(*frame);
        if (frames.size() > 1000)
            break;
    }
    return frames;
}

} // namespace

// A video read through the device mapping gives its frames in order, at their times, as pictures.
TEST(MDVideoReader, ReadsEveryFrameInOrder)
{
    FNTemporaryDevice device;
    const FNData bytes = demoVideo();
    device.write("/Video.mov", std::string(bytes.begin(), bytes.end()));
    std::string error;
    auto reader = MDVideoReader::readerWithContentsOfFile("/Video.mov", &error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->pixelWidth(), 375);
    EXPECT_EQ(reader->pixelHeight(), 667);
    EXPECT_NEAR(reader->duration(), 2.0, 1e-6);

    const auto frames = allFrames(*reader, &error);
    ASSERT_EQ(frames.size(), 24u) << error;
    EXPECT_TRUE(error.empty()) << error;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i].time, double(i) / 12, 1e-6);
        EXPECT_EQ(frames[i].image->pixelWidth(), 375);
        EXPECT_EQ(frames[i].image->pixelHeight(), 667);
    }
    // Opaque pixels of the picture: the sky at the top, the sun sinking out of one spot.
    const GXColor sky = frames.front().image->pixelAt(10, 10);
    EXPECT_NEAR(sky.red, 24 / 255.0, 0.02);
    EXPECT_NEAR(sky.blue, 82 / 255.0, 0.02);
    EXPECT_EQ(sky.alpha, 1);
    EXPECT_NE(frames.front().image->pixelDigest(), frames.back().image->pixelDigest());
    const GXColor sunFirst = frames.front().image->pixelAt(255, 340);
    const GXColor sunLast = frames.back().image->pixelAt(255, 340);
    EXPECT_GT(sunFirst.red + sunFirst.green, sunLast.red + sunLast.green + 0.3);
    // Past the end it stays ended.
    EXPECT_FALSE(reader->nextFrame());
}

struct MDRefusedVideo {
    std::string name;
    std::function<FNData()> bytes;
    MDVideoReader::Limits limits;
};

class MDVideoReaderRefusal : public testing::TestWithParam<MDRefusedVideo> {};

// Outside bytes that are no video, or a video past its bounds, are refused with a reason.
TEST_P(MDVideoReaderRefusal, IsRefusedWithAReason)
{
    std::string error;
    EXPECT_FALSE(MDVideoReader::readerWithData(GetParam().bytes(), &error, GetParam().limits));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Videos, MDVideoReaderRefusal,
    testing::Values(
        MDRefusedVideo{"Empty", [] { return FNData(); }, {}},
        MDRefusedVideo{"NotAVideo", [] { return FNData(4096, 0x5a); }, {}},
        MDRefusedVideo{"HeaderCutShort", [] { FNData v = demoVideo(); v.resize(40); return v; }, {}},
        // The index sits behind the frames: without it nothing says where a frame is.
        MDRefusedVideo{"IndexCutOff", [] { FNData v = demoVideo(); v.resize(v.size() - 300); return v; }, {}},
        MDRefusedVideo{"FileTooLarge", [] { return demoVideo(); }, {.maximumFileBytes = 1000}},
        MDRefusedVideo{"FramesTooLarge", [] { return demoVideo(); }, {.maximumPixelCount = 375.0 * 666}}),
    TSParamName());

// A frame damaged inside a good file ends the video there, with the frames before it kept.
TEST(MDVideoReader, ADamagedFrameEndsTheVideo)
{
    FNData bytes = demoVideo();
    // The frames follow one another as PNG pictures; spoil the sixth one's pixel data.
    std::vector<std::size_t> pictures;
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G'};
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::equal(std::begin(signature), std::end(signature), bytes.begin() + std::ptrdiff_t(i)))
            pictures.push_back(i);
    ASSERT_EQ(pictures.size(), 24u);
    for (std::size_t i = pictures[5] + 60; i < pictures[6]; ++i)
        bytes[i] = 0;
    std::string error;
    auto reader = MDVideoReader::readerWithData(bytes, &error);
    ASSERT_TRUE(reader) << error;
    const auto frames = allFrames(*reader, &error);
    EXPECT_GE(frames.size(), 5u);
    EXPECT_LT(frames.size(), 24u);
    EXPECT_FALSE(reader->nextFrame());
}

// A video longer than its reader allows ends at the limit.
TEST(MDVideoReader, EndsAtItsLongestDuration)
{
    std::string error;
    auto reader = MDVideoReader::readerWithData(demoVideo(), &error, {.maximumDuration = 1.0});
    ASSERT_TRUE(reader) << error;
    const auto frames = allFrames(*reader, &error);
    EXPECT_EQ(frames.size(), 13u);
    EXPECT_FALSE(error.empty());
}
