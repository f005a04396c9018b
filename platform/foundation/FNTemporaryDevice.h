#pragma once

#include "foundation/FNDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A device directory of its own for the life of a test: empty, or a copy of a bundled device.
// It becomes the device root while it lives and is removed afterwards (tests only).
class FNTemporaryDevice {
public:
    explicit FNTemporaryDevice(const std::string& copyOfHostDirectory = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hearth-device-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        if (!copyOfHostDirectory.empty())
            std::filesystem::copy(copyOfHostDirectory, root_, std::filesystem::copy_options::recursive);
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
    bool exists(const std::string& devicePath) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(host(devicePath), ignored));
    }
    // Writes a file inside the device, making its directories.
    void write(const std::string& devicePath, const std::string& contents) const
    {
        std::filesystem::create_directories(std::filesystem::path(host(devicePath)).parent_path());
        std::ofstream(host(devicePath), std::ofstream::binary) << contents;
    }
    std::string read(const std::string& devicePath) const
    {
        std::ifstream stream(host(devicePath), std::ifstream::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

private:
    std::string root_;
};
