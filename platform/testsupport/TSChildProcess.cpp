/*
 * Runs a program as a child process, collects its standard error, and waits up to a time limit for
 * a line, the exit or a file's text. start() hands the process id, a pidfd and the pipe's read end
 * to the object. Waits for a line or the exit loop over waitForEvent(), which polls both
 * descriptors, appends to output_ and fills status_ once the child is reaped. waitForFileText()
 * uses neither and watches directories with inotify. Destruction kills and reaps a child whose
 * status_ is still empty.
 */
#include "testsupport/TSChildProcess.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The steady clock keeps deadlines right when the system's time of day is changed.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Rounds up, so 0.2 ms left becomes 1 and not 0: zero means the deadline has passed.
int remainingMilliseconds(double deadline)
{
    const double remaining = deadline - now();
    return remaining <= 0 ? 0 : static_cast<int>(std::ceil(remaining * 1000));
}

// A file that cannot be opened reads as empty text, which lets waitForFileText() poll for one that
// does not exist yet.
std::string fileText(const std::string& hostPath)
{
    std::ifstream file(hostPath, std::ifstream::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

std::unique_ptr<TSChildProcess> TSChildProcess::start(const Options& options)
{
    // Everything the child needs is built before it is started.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Applied after the inherited variables, so an option replaces one of the same name.
    for (const auto& [name, value] : options.environment)
        merged[name] = value;
    // Owns the text that environmentVector points into, so it is filled completely first: growing
    // it later would move the strings.
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : merged)
        environmentTexts.push_back(name + "=" + value);
    std::vector<char*> environmentVector;
    for (std::string& text : environmentTexts)
        environmentVector.push_back(text.data());
    environmentVector.push_back(nullptr);
    // The binary's path is not put in front: the first argument given becomes argv[0].
    std::vector<std::string> arguments = options.arguments.value_or(std::vector<std::string>());
    std::vector<char*> argumentVector;
    for (std::string& argument : arguments)
        argumentVector.push_back(argument.data());
    argumentVector.push_back(nullptr);
    const char* binary = options.binary.c_str();

    // Both ends stay -1 when standard error is to be closed, and errorPipe_ then marks that there
    // is nothing to read.
    int pipeEnds[2] = {-1, -1};
    if (!options.closeStandardError && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    // The child shares the caller's memory until it runs the program (vfork), so starting it costs
    // the same from a test process of gigabytes as from a small one; a copy of the caller's address
    // space would be torn down again at exec, in the child's own time. Until the child has set every
    // handler back to the default, no signal may run a handler of the caller's on the shared stack.
    sigset_t all, callers;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &callers);
    // The caller is suspended until the child reaches execve or _exit. A program that cannot be
    // run therefore shows up as exit code 127, not as an exception here.
    const pid_t pid = ::vfork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        if (options.closeStandardError)
            ::close(STDERR_FILENO);
        else
            ::dup2(pipeEnds[1], STDERR_FILENO);
        // Nothing of the test's own descriptors reaches the program.
        if (::syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
            for (int fd = 3; fd < 1024; ++fd)
                ::close(fd);
        // Nor the signals it ignores or blocks: a test started in the background ignores SIGINT, and
        // a program that inherited that would outlive the SIGINT meant to end it.
        for (int signal = 1; signal < NSIG; ++signal)
            if (signal != SIGKILL && signal != SIGSTOP)
                ::signal(signal, SIG_DFL);
        // The signal mask survives exec, so the block set before vfork has to be lifted, and only
        // once the handlers are back to default.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.fileDescriptorLimit) {
            const rlimit limit = {*options.fileDescriptorLimit, *options.fileDescriptorLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        // AddressSanitizer reserves a huge range of addresses for its shadow memory, which such a
        // limit would refuse.
        if (options.addressSpaceLimit && !kTSAddressSanitizer) {
            const rlimit limit = {*options.addressSpaceLimit, *options.addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execve(binary, argumentVector.data(), environmentVector.data());
        ::_exit(127);
    }
    ::pthread_sigmask(SIG_SETMASK, &callers, nullptr);
    if (pid < 0)
        throw std::runtime_error("vfork failed");
    // While the caller held a write end too, reading would never reach the end of the output.
    if (pipeEnds[1] >= 0)
        ::close(pipeEnds[1]);
    // A pidfd becomes readable when the process exits, so one poll can cover both exit and output.
    const int pidDescriptor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidDescriptor < 0)
        throw std::runtime_error(std::string("pidfd_open failed: ") + std::strerror(errno));
    return std::unique_ptr<TSChildProcess>(new TSChildProcess(pid, pidDescriptor, pipeEnds[0]));
}

TSChildProcess::TSChildProcess(pid_t pid, int pidDescriptor, int errorPipe)
    : pid_(pid), pidDescriptor_(pidDescriptor), errorPipe_(errorPipe)
{
}

TSChildProcess::~TSChildProcess()
{
    // Once status_ is set the process has been reaped and its id may belong to another one, so it
    // must not be signalled.
    if (!status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    ::close(pidDescriptor_);
    closeOutput();
}

void TSChildProcess::closeOutput()
{
    if (errorPipe_ >= 0)
        ::close(errorPipe_);
    errorPipe_ = -1;
}

void TSChildProcess::sendSignal(int signal) const
{
    ::kill(pid_, signal);
}

// Only finished lines count: with "a\nready" in output_, "ready" is not found until its newline
// arrives.
bool TSChildProcess::hasLine(std::string_view text) const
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

void TSChildProcess::readAvailableOutput()
{
    char buffer[4096];
    for (;;) {
        // Polling with no timeout before each read keeps this from blocking on an empty pipe.
        pollfd readable = {errorPipe_, POLLIN, 0};
        if (errorPipe_ < 0 || ::poll(&readable, 1, 0) <= 0)
            return;
        const ssize_t count = ::read(errorPipe_, buffer, sizeof(buffer));
        if (count <= 0) {
            closeOutput();
            return;
        }
        output_.append(buffer, static_cast<std::size_t>(count));
    }
}

// False means the time is up. True only means something may have happened, an interrupting signal
// included, so callers check their condition again.
bool TSChildProcess::waitForEvent(double deadline)
{
    const int milliseconds = remainingMilliseconds(deadline);
    if (milliseconds == 0)
        return false;
    pollfd events[2] = {{pidDescriptor_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
    const int ready = ::poll(events, errorPipe_ >= 0 ? 2 : 1, milliseconds);
    if (ready < 0 && errno != EINTR)
        throw std::runtime_error("poll failed");
    readAvailableOutput();
    if (events[0].revents & POLLIN) {
        int status = 0;
        // status_ keeps the raw wait status: exit code 3 is stored as 768 and needs WEXITSTATUS to
        // be read.
        if (::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
    }
    return ready != 0;
}

bool TSChildProcess::waitForLine(std::string_view text, double seconds)
{
    const double deadline = now() + seconds;
    readAvailableOutput();
    while (!hasLine(text)) {
        // The last read may have brought the line along with the end of the pipe or the deadline,
        // hence the final look.
        if (errorPipe_ < 0 || !waitForEvent(deadline))
            return hasLine(text);
    }
    return true;
}

std::optional<int> TSChildProcess::waitForExit(double seconds)
{
    const double deadline = now() + seconds;
    while (!status_) {
        if (!waitForEvent(deadline))
            break;
    }
    // Picks up what the child wrote just before it ended. On a timeout the result is empty and the
    // child keeps running.
    readAvailableOutput();
    return status_;
}

bool TSChildProcess::waitForFileText(const std::string& hostPath, std::string_view text, double seconds)
{
    const double deadline = now() + seconds;
    const int watcher = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watcher < 0)
        throw std::runtime_error("inotify_init1 failed");
    // The directory, so that the file's creation counts too, and its parent, for the directory's.
    const std::string directory = hostPath.substr(0, hostPath.rfind('/'));
    // For "/tmp/a/log" the directory is "/tmp/a" and the parent "/tmp"; for "/tmp/log" the parent
    // is empty and "/" is watched.
    const std::string parent = directory.substr(0, directory.rfind('/'));
    constexpr std::uint32_t kChanges = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO;
    ::inotify_add_watch(watcher, parent.empty() ? "/" : parent.c_str(), IN_CREATE | IN_MOVED_TO);
    bool found = false;
    // The watch is set before the file is read, so a change after the read still wakes the poll.
    // Setting it each round catches a directory created meanwhile.
    for (;;) {
        ::inotify_add_watch(watcher, directory.c_str(), kChanges);
        if ((found = fileText(hostPath).find(text) != std::string::npos))
            break;
        pollfd changed = {watcher, POLLIN, 0};
        const int milliseconds = remainingMilliseconds(deadline);
        if (milliseconds == 0 || ::poll(&changed, 1, milliseconds) == 0)
            break;
        char events[4096];
        // The events' content is not used; emptying the queue lets the next poll sleep until a new
        // change.
        while (::read(watcher, events, sizeof events) > 0) {
        }
    }
    ::close(watcher);
    return found;
}
