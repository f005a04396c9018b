/*
 * Ties a device to one test through device_, so the path and write helpers work only between SetUp
 * and TearDown, while reading takes a full host path.
 */
#pragma once

#include "foundation/FNTemporaryDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// A fixture whose device is a fresh temporary directory with a home library, removed when the
// test ends.
class FNTemporaryDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        device_ = std::make_unique<FNTemporaryDevice>();
        root_ = device_->root();
        std::filesystem::create_directories(root_ + "/home/Library");
    }
    // Destroying the device also clears the root path set in FNDevice.
    void TearDown() override { device_.reset(); }

    std::string hostPath(const std::string& devicePath) const { return device_->host(devicePath); }
    void writeHostFile(const std::string& devicePath, const std::string& contents) const
    {
        // Makes no directories: /home/Library/a.txt works at once, /home/Library/Sub/a.txt only
        // once Sub exists.
        std::ofstream(hostPath(devicePath), std::ofstream::binary) << contents;
    }
    std::string readHostFile(const std::string& hostFile) const
    {
        std::ifstream in(hostFile, std::ifstream::binary);
        // A file that cannot be opened reads as empty text.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<FNTemporaryDevice> device_;
    std::string root_;
};
