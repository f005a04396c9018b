#pragma once

#include "foundation/FNLog.h"

#include <optional>
#include <string>

// How the simulated device is chosen before the system application starts: "--device DIR" boots
// DIR; without it the bundled demo device is copied, on first run, into a state directory and that
// copy boots, so the repository's copy is never written.
struct SHDeviceLaunchOptions {
    std::string deviceDirectory;
    std::string stateDirectory;
    std::string demoDevice = "demo-phone";
    std::string logFile;
    FNLogLevel logLevel = FNLogLevel::Default;

    // Nothing (and the reason) for arguments it cannot take.
    static std::optional<SHDeviceLaunchOptions> parse(int argc, char** argv, std::string* error);
    static std::string usage();
};

// The host directory of the bundled demo device of that name.
std::string SHBundledDeviceDirectory(const std::string& name);

// Sets up logging and the device root from the options; false, with a log line, when the device
// cannot be used.
bool SHPrepareDevice(const SHDeviceLaunchOptions& options);
