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
    // Off with "--no-window": no window opens even where the host has a display.
    bool window = true;

    // Nothing (and the reason) for arguments it cannot take.
    static std::optional<SHDeviceLaunchOptions> parse(int argc, char** argv, std::string* error);
    // The one usage line.
    static std::string usage();
    // What each option does, where the demo devices' copies are kept and what a device directory
    // holds, for --help.
    static std::string help();
};

// Where the copies of the demo devices are kept without "--state".
std::string SHDefaultStateDirectory();

// The host directory of the bundled demo device of that name.
std::string SHBundledDeviceDirectory(const std::string& name);

// Lays this build's plug-in code into the plug-in bundles a copy of a demo device carries (the
// source tree's devices hold only the bundles' descriptions). A bundle the copy lacks is skipped;
// false, with a log line, when code could not be written.
bool SHInstallBuiltPlugins(const std::string& deviceRoot);

// Sets up logging and the device root from the options; false, with a log line, when the device
// cannot be used.
bool SHPrepareDevice(const SHDeviceLaunchOptions& options);
