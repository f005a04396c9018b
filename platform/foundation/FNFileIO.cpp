#include "foundation/FNFileIO.h"
#include "foundation/FNFileExchange.h"

#include "foundation/FNDevice.h"
#include "foundation/FNDurableWriteBatch.h"
#include "foundation/FNFileDescriptor.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdio.h>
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

// Why a device path could not be opened; the device's refusals read as such.
std::string errnoText(int number)
{
    if (number == EXDEV || number == ENODEV)
        return "not a path on the device";
    return std::system_category().message(number);
}

// The text of an error number, taken only when a message is made.
struct ErrnoText {
    int number;
};
inline std::string shown(const ErrnoText& text) { return errnoText(text.number); }
template <typename T> const T& shown(const T& value) { return value; }

// A failure whose message is made only for a caller that asks for it: a missing file is an everyday
// answer, read by the hundred at a first boot.
template <typename... Args> bool fail(std::string* error, std::string_view format, const Args&... args)
{
    if (error)
        *error = FNFormat(format, shown(args)...);
    return false;
}

// Non-blocking so that a FIFO planted at the path cannot hang the open.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

std::optional<FNData> readFile(const FNFileDescriptor& file, const std::string& shownPath, std::string* error,
                               std::size_t maxBytes, struct stat* opened = nullptr)
{
    if (!file) {
        const int number = errno;
        fail(error, "Could not read %s: %s", shownPath, ErrnoText{number});
        errno = number; // callers tell a missing file from others by it
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        fail(error, "Could not read %s: %s", shownPath, ErrnoText{errno});
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(error, "Could not read %s: not a regular file", shownPath);
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        fail(error, "Could not read %s: %lld bytes is more than the %zu allowed", shownPath,
             static_cast<long long>(status.st_size), maxBytes);
        errno = EFBIG;
        return std::nullopt;
    }
    if (opened)
        *opened = status;
    FNData data(static_cast<std::size_t>(status.st_size));
    std::size_t length = 0;
    for (;;) {
        if (length == data.size()) {
            // The file may have grown since fstat; read on, up to the limit.
            if (length >= maxBytes) {
                std::uint8_t probe;
                const ssize_t extra = ::read(file.get(), &probe, 1);
                if (extra > 0) {
                    fail(error, "Could not read %s: more than the %zu bytes allowed", shownPath, maxBytes);
                    errno = EFBIG;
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
            fail(error, "Could not read %s: %s", shownPath, ErrnoText{errno});
            return std::nullopt;
        }
        if (count == 0)
            break;
        length += static_cast<std::size_t>(count);
        // What fstat told is read: the file as it stood then, without one more read to find its end.
        if (length == static_cast<std::size_t>(status.st_size) && length > 0)
            break;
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

// The thread's open batch: how deep, and one directory of each file system its writes went to.
struct DurableBatch {
    int depth = 0;
    std::map<dev_t, FNFileDescriptor> fileSystems;
};

DurableBatch& durableBatch()
{
    thread_local DurableBatch batch;
    return batch;
}

// Whether the write in the directory waits for the batch to sync it.
bool syncedByBatch(const FNFileDescriptor& folder)
{
    DurableBatch& batch = durableBatch();
    if (batch.depth == 0)
        return false;
    struct stat status {};
    if (::fstat(folder.get(), &status) != 0)
        return false;
    if (!batch.fileSystems.contains(status.st_dev)) {
        FNFileDescriptor kept(::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
        if (!kept)
            return false;
        batch.fileSystems.emplace(status.st_dev, std::move(kept));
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

// Everything happens relative to the open directory, so a directory swapped meanwhile cannot send
// the temporary file and the rename to different places.
bool writeFile(const FNData& data, const FNFileDescriptor& folder, const std::string& name,
               const std::string& shownPath, std::string* error, const std::function<void()>& beforeReplacing = {})
{
    if (!folder)
        return fail(error, FNFormat("Could not write %s: its directory cannot be opened: %s", shownPath,
                                    errnoText(errno)));
    if (name.empty() || name == "." || name == "..")
        return fail(error, FNFormat("Could not write %s: not a file path", shownPath));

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

    FNFileDescriptor file(fd);
    auto abandon = [&](const char* step) {
        const std::string reason = errnoText(errno);
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return fail(error, FNFormat("Could not write %s: %s failed: %s", shownPath, step, reason));
    };
    if (!writeAll(file.get(), data))
        return abandon("write");
    const bool batched = syncedByBatch(folder);
    if (!batched && ::fsync(file.get()) != 0)
        return abandon("fsync");
    if (file.close() != 0)
        return abandon("close");
    // The new contents are whole (on disk, unless a batch syncs them later): only now may the
    // caller move what it replaces.
    if (beforeReplacing)
        beforeReplacing();
    // rename replaces whatever is at the name, a symbolic link included, without following it.
    if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0)
        return abandon("rename");
    // Makes the rename itself durable; a failure here leaves the new file in place, so it is not an error.
    if (!batched)
        ::fsync(folder.get());
    return true;
}

} // namespace

FNDurableWriteBatch::FNDurableWriteBatch()
{
    ++durableBatch().depth;
}

FNDurableWriteBatch::~FNDurableWriteBatch()
{
    DurableBatch& batch = durableBatch();
    if (--batch.depth > 0)
        return;
    if (batch.fileSystems.empty())
        return;
    // One flush of each file system makes every file written and every rename durable; the writer
    // does not wait for the disk.
    auto folders = std::make_shared<std::map<dev_t, FNFileDescriptor>>(std::move(batch.fileSystems));
    batch.fileSystems.clear();
    static const std::shared_ptr<FNQueue> flushes = FNQueue::serial("com.varnel.foundation.durable-batch");
    flushes->async([folders] {
        for (const auto& [device, folder] : *folders)
            ::syncfs(folder.get());
    });
}

std::optional<FNData> FNDataWithContentsOfFile(const std::string& devicePath, std::string* error, std::size_t maxBytes,
                                               struct stat* status)
{
    return readFile(FNDevice::open(devicePath, kReadFlags), devicePath, error, maxBytes, status);
}

std::optional<FNData> FNDataWithContentsOfFileAtHostPath(const std::string& hostPath, std::string* error,
                                                         std::size_t maxBytes)
{
    return readFile(FNFileDescriptor(::open(hostPath.c_str(), kReadFlags)), hostPath, error, maxBytes);
}

bool FNDataWriteToFile(const FNData& data, const std::string& devicePath, std::string* error)
{
    return FNDataWriteToFileReplacing(data, devicePath, {}, error);
}

bool FNDataWriteToFileReplacing(const FNData& data, const std::string& devicePath,
                                const std::function<void()>& beforeReplacing, std::string* error)
{
    std::optional<FNDeviceEntry> entry = FNDevice::openEntry(devicePath, O_RDONLY);
    if (!entry && !FNNormalizedAbsolutePath(devicePath))
        return fail(error, FNFormat("Could not write %s: not a path on the device", devicePath));
    if (!entry)
        return fail(error, FNFormat("Could not write %s: its directory cannot be opened: %s", devicePath,
                                    errnoText(errno)));
    return writeFile(data, entry->directory, entry->name, devicePath, error, beforeReplacing);
}

bool FNDataWriteOverSpareAndExchange(const FNData& data, const std::string& devicePath, const std::string& spareDevicePath)
{
    std::optional<FNDeviceEntry> target = FNDevice::openEntry(devicePath, O_RDONLY);
    std::optional<FNDeviceEntry> spare = target ? FNDevice::openEntry(spareDevicePath, O_RDONLY) : std::nullopt;
    if (!spare)
        return false;
    FNFileDescriptor file(::openat(spare->directory.get(), spare->name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat spareStatus {}, targetStatus {};
    if (!file || ::fstat(file.get(), &spareStatus) != 0 ||
        ::fstatat(target->directory.get(), target->name.c_str(), &targetStatus, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // A second name of another file (the target's own included) is never written through.
    if (!S_ISREG(spareStatus.st_mode) || spareStatus.st_nlink != 1 || !S_ISREG(targetStatus.st_mode) ||
        spareStatus.st_dev != targetStatus.st_dev || spareStatus.st_ino == targetStatus.st_ino)
        return false;
    // The room is taken first (the size too, so a file size limit counts), so a full disk stops
    // the write before the spare's contents are touched.
    if (!data.empty() && ::fallocate(file.get(), 0, 0, off_t(data.size())) != 0)
        return false;
    if (!writeAll(file.get(), data) || ::ftruncate(file.get(), off_t(data.size())) != 0)
        return false;
    const bool batched = syncedByBatch(spare->directory);
    if (!batched && ::fdatasync(file.get()) != 0)
        return false;
    if (file.close() != 0)
        return false;
    if (::renameat2(spare->directory.get(), spare->name.c_str(), target->directory.get(), target->name.c_str(),
                    RENAME_EXCHANGE) != 0)
        return false;
    if (!batched) {
        ::fsync(target->directory.get());
        struct stat targetFolder {}, spareFolder {};
        if (::fstat(target->directory.get(), &targetFolder) != 0 || ::fstat(spare->directory.get(), &spareFolder) != 0 ||
            targetFolder.st_ino != spareFolder.st_ino)
            ::fsync(spare->directory.get());
    }
    return true;
}

bool FNDataWriteToFileAtHostPath(const FNData& data, const std::string& hostPath, std::string* error)
{
    const std::size_t slash = hostPath.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    return writeFile(data, FNFileDescriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), name,
                     hostPath, error);
}
