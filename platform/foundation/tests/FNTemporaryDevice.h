#pragma once

#include "foundation/FNDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh, empty device directory for the life of a test; removed afterwards.
class FNTemporaryDevice {
public:
    FNTemporaryDevice()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hearth-device-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        FNDevice::setRootPath(root_);
    }
    ~FNTemporaryDevice()
    {
        FNDevice::setRootPath("");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FNTemporaryDevice(const FNTemporaryDevice&) = delete;
    FNTemporaryDevice& operator=(const FNTemporaryDevice&) = delete;

    const std::string& root() const { return root_; }
    // The host path of a device path.
    std::string host(const std::string& devicePath) const { return root_ + devicePath; }
    // Writes a host file inside the device, making its directories.
    void write(const std::string& devicePath, const std::string& contents) const
    {
        std::filesystem::create_directories(std::filesystem::path(host(devicePath)).parent_path());
        std::ofstream(host(devicePath), std::ios::binary) << contents;
    }
    std::string read(const std::string& devicePath) const
    {
        std::ifstream stream(host(devicePath), std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

private:
    std::string root_;
};
