#include "SentreldProcess.h"

#include "foundation/FNClock.h"
#include "testsupport/TSDirectories.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

std::unique_ptr<SentreldProcess> SentreldProcess::start(const std::optional<std::string>& programPath,
                                                        const std::map<std::string, std::string>& environment)
{
    // Everything the child needs is built before the fork.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment)
        merged[name] = value;
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : merged)
        environmentTexts.push_back(name + "=" + value);
    std::vector<char*> environmentVector;
    for (std::string& text : environmentTexts)
        environmentVector.push_back(text.data());
    environmentVector.push_back(nullptr);
    std::string argumentZero = programPath.value_or("");
    std::vector<char*> argumentVector;
    if (programPath)
        argumentVector.push_back(argumentZero.data());
    argumentVector.push_back(nullptr);
    const std::string binary = TSBinaryDirectory() + "/daemon/sentreld";

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::execve(binary.c_str(), argumentVector.data(), environmentVector.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    const int pidDescriptor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidDescriptor < 0)
        throw std::runtime_error(std::string("pidfd_open failed: ") + std::strerror(errno));
    return std::unique_ptr<SentreldProcess>(new SentreldProcess(pid, pidDescriptor, pipeEnds[0]));
}

SentreldProcess::SentreldProcess(pid_t pid, int pidDescriptor, int errorPipe)
    : pid_(pid), pidDescriptor_(pidDescriptor), errorPipe_(errorPipe)
{
}

SentreldProcess::~SentreldProcess()
{
    if (!status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    ::close(pidDescriptor_);
    if (errorPipe_ >= 0)
        ::close(errorPipe_);
}

void SentreldProcess::sendSignal(int signal) const
{
    ::kill(pid_, signal);
}

bool SentreldProcess::hasLine(std::string_view text) const
{
    std::size_t start = 0;
    while (start < output_.size()) {
        const std::size_t end = output_.find('\n', start);
        if (end == std::string::npos)
            return false;
        if (std::string_view(output_).substr(start, end - start).find(text) != std::string_view::npos)
            return true;
        start = end + 1;
    }
    return false;
}

void SentreldProcess::readAvailableOutput()
{
    char buffer[4096];
    for (;;) {
        pollfd readable = {errorPipe_, POLLIN, 0};
        if (errorPipe_ < 0 || ::poll(&readable, 1, 0) <= 0)
            return;
        const ssize_t count = ::read(errorPipe_, buffer, sizeof(buffer));
        if (count <= 0) {
            ::close(errorPipe_);
            errorPipe_ = -1;
            return;
        }
        output_.append(buffer, static_cast<std::size_t>(count));
    }
}

bool SentreldProcess::waitForEvent(double deadline)
{
    const double remaining = deadline - FNClock::current().uptime();
    if (remaining <= 0)
        return false;
    pollfd events[2] = {{pidDescriptor_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
    const int ready = ::poll(events, errorPipe_ >= 0 ? 2 : 1, static_cast<int>(std::ceil(remaining * 1000)));
    if (ready < 0 && errno != EINTR)
        throw std::runtime_error("poll failed");
    readAvailableOutput();
    if (events[0].revents & POLLIN) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
    }
    return ready != 0;
}

bool SentreldProcess::waitForLine(std::string_view text, double seconds)
{
    const double deadline = FNClock::current().uptime() + seconds;
    readAvailableOutput();
    while (!hasLine(text)) {
        if (errorPipe_ < 0 || !waitForEvent(deadline))
            return hasLine(text);
    }
    return true;
}

std::optional<int> SentreldProcess::waitForExit(double seconds)
{
    const double deadline = FNClock::current().uptime() + seconds;
    while (!status_) {
        if (!waitForEvent(deadline))
            break;
    }
    readAvailableOutput();
    return status_;
}
