#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Whether this program, and so the programs it starts (built alike), runs under the address
// sanitizer, whose runtime needs descriptors and far more address space of its own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kTSAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kTSAddressSanitizer = true;
#else
inline constexpr bool kTSAddressSanitizer = false;
#endif
#else
inline constexpr bool kTSAddressSanitizer = false;
#endif

// One run of a real program as a child process, for tests that need a process of its own: its
// standard error on a pipe (or closed), its environment this process's with given values put
// over it, nothing else inherited. Every wait is on an event (output, exit, a file changing)
// with a deadline that only guards against a hang.
class TSChildProcess {
public:
    static constexpr double kDeadline = 10.0;

    struct Options {
        std::string binary;
        // The argument vector, argv[0] included; none starts the program with no arguments at all.
        std::optional<std::vector<std::string>> arguments;
        std::map<std::string, std::string> environment;
        bool closeStandardError = false;
        // The child's limit of open file descriptors.
        std::optional<unsigned> fileDescriptorLimit;
        // The child's limit of address space, in bytes; not set under the address sanitizer.
        std::optional<std::size_t> addressSpaceLimit;
    };

    static std::unique_ptr<TSChildProcess> start(const Options& options);
    ~TSChildProcess();
    TSChildProcess(const TSChildProcess&) = delete;
    TSChildProcess& operator=(const TSChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Everything it wrote to standard error so far.
    const std::string& output() const { return output_; }

    // Reads standard error until a line holding the text has arrived; false when the process
    // closed it or the deadline passed first.
    bool waitForLine(std::string_view text, double seconds = kDeadline);
    // Stops reading its standard error, as a reader that goes away does.
    void closeOutput();
    void sendSignal(int signal) const;
    // The wait status once the process ended; nothing at the deadline.
    std::optional<int> waitForExit(double seconds = kDeadline);

    // Waits until the file at the host path holds the text; false at the deadline.
    static bool waitForFileText(const std::string& hostPath, std::string_view text, double seconds = kDeadline);

private:
    TSChildProcess(pid_t pid, int pidDescriptor, int errorPipe);
    bool waitForEvent(double deadline);
    void readAvailableOutput();
    bool hasLine(std::string_view text) const;

    pid_t pid_;
    int pidDescriptor_;
    int errorPipe_;
    std::string output_;
    std::optional<int> status_;
};
