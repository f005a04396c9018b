#pragma once

#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"

#include <memory>
#include <string>

// What the real shell says once it runs on its device.
inline constexpr const char* kHearthIsRunning = "Hearth is running on the device";

// Starts the real binary on the device directory, logging at debug level and with no window
// whatever display there is, and waits until it runs.
inline std::unique_ptr<TSChildProcess> HTStartShellProcess(const std::string& deviceRoot)
{
    TSChildProcess::Options options;
    options.binary = TSBinaryDirectory() + "/hearth";
    options.arguments = std::vector<std::string>{options.binary, "--device", deviceRoot, "--verbose", "--no-window"};
    auto process = TSChildProcess::start(options);
    process->waitForLine(kHearthIsRunning);
    return process;
}
