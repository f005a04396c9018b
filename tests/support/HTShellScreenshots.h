#pragma once

#include "compositing/GXImage.h"
#include "foundation/FNValue.h"
#include "support/HTShellProcess.h"
#include "support/HTTestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// A picture of the running shell's main display, taken by hearthctl into the test images and read
// back at the phone's scale; none when it could not be taken.
inline std::shared_ptr<GXImage> HTHearthctlScreenshot(const std::string& deviceRoot, const std::string& name)
{
    const std::string path = HTTestImagePath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const HTCtlRun run = HTRunHearthctl(deviceRoot, "screenshot " + path);
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream file(path, std::ifstream::binary);
    const FNData bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return GXImage::imageWithData(bytes, 2);
}

// The share of the pixels of the rows [top, bottom) (every second one, both ways) whose colours
// differ by more than the threshold, summed over the channels; all of them for pictures of two sizes.
inline double HTDifferingShare(const GXImage& one, const GXImage& other, int top, int bottom, double threshold)
{
    if (one.pixelWidth() != other.pixelWidth() || one.pixelHeight() != other.pixelHeight())
        return 1;
    std::size_t differing = 0, all = 0;
    for (int y = top; y < std::min(bottom, one.pixelHeight()); y += 2)
        for (int x = 0; x < one.pixelWidth(); x += 2) {
            const GXColor a = one.pixelAt(x, y), b = other.pixelAt(x, y);
            ++all;
            differing += std::fabs(a.red - b.red) + std::fabs(a.green - b.green) + std::fabs(a.blue - b.blue) > threshold;
        }
    return all ? double(differing) / double(all) : 0;
}
