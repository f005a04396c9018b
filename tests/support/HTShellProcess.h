#pragma once

#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"

#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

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

// One run of build/hearthctl: its exit status (-1 when it did not exit) and what it wrote.
struct HTCtlRun {
    int status = -1;
    std::string output;
};

// hearthctl on the device with the arguments (as a shell would split them); its every wait is
// bounded by its own timeout.
inline HTCtlRun HTRunHearthctl(const std::string& deviceRoot, const std::string& arguments)
{
    const std::string command = TSBinaryDirectory() + "/hearthctl --timeout 10 --device '" + deviceRoot + "' " + arguments + " 2>&1";
    HTCtlRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, count);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Asks until the answer holds the text (or, with holds false, no longer does), each try after a
// tenth of a second of the shell's own clock; false after the tries.
inline bool HTHearthctlUntil(const std::string& deviceRoot, const std::string& arguments, const std::string& text, bool holds = true,
                             int tries = 100)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        if ((HTRunHearthctl(deviceRoot, arguments).output.find(text) != std::string::npos) == holds)
            return true;
        HTRunHearthctl(deviceRoot, "wait 0.1");
    }
    return false;
}
