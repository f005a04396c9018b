#include "foundation/FNFileIO.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFormat.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Names the length at most a temporary name borrows from the target's, so it stays under NAME_MAX.
constexpr std::size_t kTemporaryStemLength = 200;
constexpr int kTemporaryNameAttempts = 64;

bool fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

std::string errnoText(int number)
{
    return std::system_category().message(number);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error close gives, which for a written file can be the write's.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::optional<FNData> readFile(const std::string& hostPath, const std::string& shownPath, std::string* error,
                               std::size_t maxBytes)
{
    // Non-blocking so that a FIFO planted at the path cannot hang the open.
    Descriptor file(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        fail(error, FNFormat("Could not read %s: %s", shownPath, errnoText(errno)));
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        fail(error, FNFormat("Could not read %s: %s", shownPath, errnoText(errno)));
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(error, FNFormat("Could not read %s: not a regular file", shownPath));
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        fail(error, FNFormat("Could not read %s: %lld bytes is more than the %zu allowed", shownPath,
                             static_cast<long long>(status.st_size), maxBytes));
        return std::nullopt;
    }
    FNData data(static_cast<std::size_t>(status.st_size));
    std::size_t length = 0;
    for (;;) {
        if (length == data.size()) {
            // The file may have grown since fstat; read on, up to the limit.
            if (length >= maxBytes) {
                std::uint8_t probe;
                const ssize_t extra = ::read(file.get(), &probe, 1);
                if (extra > 0) {
                    fail(error, FNFormat("Could not read %s: more than the %zu bytes allowed", shownPath, maxBytes));
                    return std::nullopt;
                }
                if (extra < 0 && errno == EINTR)
                    continue;
                break;
            }
            data.resize(std::min(maxBytes, std::max<std::size_t>(4096, data.size() * 2)));
        }
        const ssize_t count = ::read(file.get(), data.data() + length, data.size() - length);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail(error, FNFormat("Could not read %s: %s", shownPath, errnoText(errno)));
            return std::nullopt;
        }
        if (count == 0)
            break;
        length += static_cast<std::size_t>(count);
    }
    data.resize(length);
    return data;
}

bool writeAll(int fd, const FNData& data)
{
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t count = ::write(fd, data.data() + written, data.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

std::string temporaryName(const std::string& name)
{
    static std::atomic<std::uint64_t> counter{0};
    thread_local std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    return FNFormat(".%s.%x.%llx.tmp", name.substr(0, kTemporaryStemLength), counter.fetch_add(1),
                    static_cast<unsigned long long>(generator()));
}

bool writeFile(const FNData& data, const std::string& hostPath, const std::string& shownPath, std::string* error)
{
    const std::size_t slash = hostPath.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return fail(error, FNFormat("Could not write %s: not a file path", shownPath));

    // Everything below happens relative to the directory, so a directory swapped meanwhile cannot
    // send the temporary file and the rename to different places.
    Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return fail(error, FNFormat("Could not write %s: its directory cannot be opened: %s", shownPath,
                                    errnoText(errno)));

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryName(name);
        // O_EXCL with O_NOFOLLOW: anything already at the name, a planted link included, is left alone.
        fd = ::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return fail(error, FNFormat("Could not write %s: %s", shownPath, errnoText(errno)));
    }
    if (fd < 0)
        return fail(error, FNFormat("Could not write %s: no free temporary name", shownPath));

    Descriptor file(fd);
    auto abandon = [&](const char* step) {
        const std::string reason = errnoText(errno);
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return fail(error, FNFormat("Could not write %s: %s failed: %s", shownPath, step, reason));
    };
    if (!writeAll(file.get(), data))
        return abandon("write");
    if (::fsync(file.get()) != 0)
        return abandon("fsync");
    if (file.close() != 0)
        return abandon("close");
    // rename replaces whatever is at the name, a symbolic link included, without following it.
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
        return abandon("rename");
    // Makes the rename itself durable; a failure here leaves the new file in place, so it is not an error.
    ::fsync(folder.get());
    return true;
}

} // namespace

std::optional<FNData> FNDataWithContentsOfFile(const std::string& devicePath, std::string* error, std::size_t maxBytes)
{
    std::optional<std::string> hostPath = FNDevice::hostPath(devicePath);
    if (!hostPath) {
        fail(error, FNFormat("Could not read %s: not a path on the device", devicePath));
        return std::nullopt;
    }
    return readFile(*hostPath, devicePath, error, maxBytes);
}

std::optional<FNData> FNDataWithContentsOfFileAtHostPath(const std::string& hostPath, std::string* error,
                                                         std::size_t maxBytes)
{
    return readFile(hostPath, hostPath, error, maxBytes);
}

bool FNDataWriteToFile(const FNData& data, const std::string& devicePath, std::string* error)
{
    std::optional<std::string> hostPath = FNDevice::hostPath(devicePath);
    if (!hostPath)
        return fail(error, FNFormat("Could not write %s: not a path on the device", devicePath));
    return writeFile(data, *hostPath, devicePath, error);
}

bool FNDataWriteToFileAtHostPath(const FNData& data, const std::string& hostPath, std::string* error)
{
    return writeFile(data, hostPath, hostPath, error);
}
