#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// One run of the real sentreld binary as a child process, under a chosen program path, with its
// standard error on a pipe. Every wait is on an event (output, exit) with a deadline that only
// guards against a hang.
class SentreldProcess {
public:
    static constexpr double kDeadline = 10.0;

    // Starts the binary with argv[0] set to the program path, or with no arguments at all when
    // there is none; the environment is this process's with the given values put over it.
    static std::unique_ptr<SentreldProcess> start(const std::optional<std::string>& programPath,
                                                  const std::map<std::string, std::string>& environment);
    ~SentreldProcess();
    SentreldProcess(const SentreldProcess&) = delete;
    SentreldProcess& operator=(const SentreldProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Everything it wrote to standard error so far.
    const std::string& output() const { return output_; }

    // Reads standard error until a line holding the text has arrived; false when the process
    // closed it or the deadline passed first.
    bool waitForLine(std::string_view text, double seconds = kDeadline);
    void sendSignal(int signal) const;
    // The wait status once the process ended; nothing at the deadline.
    std::optional<int> waitForExit(double seconds = kDeadline);

private:
    SentreldProcess(pid_t pid, int pidDescriptor, int errorPipe);
    // Waits for output or the exit; false at the deadline.
    bool waitForEvent(double deadline);
    void readAvailableOutput();
    bool hasLine(std::string_view text) const;

    pid_t pid_;
    int pidDescriptor_;
    int errorPipe_;
    std::string output_;
    std::optional<int> status_;
};
