#pragma once

#include "foundation/FNDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fixture whose device is a fresh temporary directory, removed when the test ends.
class FNTemporaryDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/hearth-device.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        FNDevice::setRootPath(root_);
        std::filesystem::create_directories(root_ + "/home/Library");
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::string hostPath(const std::string& devicePath) const { return root_ + devicePath; }

    void writeHostFile(const std::string& devicePath, const std::string& contents) const
    {
        std::ofstream(hostPath(devicePath), std::ios::binary) << contents;
    }

    std::string readHostFile(const std::string& hostFile) const
    {
        std::ifstream in(hostFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
};
