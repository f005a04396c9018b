#include "foundation/FNDevice.h"
#include "foundation/FNDeviceRootGeneration.h"

#include "foundation/FNLog.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <deque>
#include <linux/openat2.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <vector>

namespace {

// The device directory, held open for as long as it is the device.
struct Root {
    std::string path;
    FNFileDescriptor directory;
};

std::mutex& rootMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Root>& rootStorage()
{
    static auto* root = new std::shared_ptr<Root>; // outlives every static that touches files while it dies
    return *root;
}

std::atomic<std::uint64_t> rootGenerationCounter{0};

std::shared_ptr<const Root> currentRoot()
{
    std::lock_guard lock(rootMutex());
    std::shared_ptr<Root>& root = rootStorage();
    // A device directory made after it was named is opened on first use.
    if (root && !root->directory)
        root->directory = FNFileDescriptor(::open(root->path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return root;
}

// Whether openat2 works here: unknown until first tried (0), works (1), missing (2). Some sandboxes
// refuse system calls they do not know with EPERM rather than ENOSYS.
std::atomic<int> kernelResolution{0};
std::atomic<bool> kernelResolutionForbidden{false};

constexpr int kResolveRetries = 16;

void logRefusal(std::string_view devicePath, const char* why)
{
    FNLogError("Refused the device path %@: %s", FNLogQuoted(devicePath), why);
}

// Beneath the root in the kernel: EXDEV for any way out, never a magic link of /proc.
int resolveInKernel(int root, const char* relative, int flags, mode_t mode)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0; attempt < kResolveRetries; ++attempt) {
        const long fd = ::syscall(SYS_openat2, root, relative, &how, sizeof how);
        if (fd >= 0)
            return static_cast<int>(fd);
        // EAGAIN: a rename raced the resolution of "..".
        if (errno != EAGAIN)
            return -1;
    }
    return -1;
}

std::deque<std::string> componentsOf(std::string_view path)
{
    std::deque<std::string> parts;
    for (std::size_t position = 0; position <= path.size();) {
        std::size_t end = path.find('/', position);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > position)
            parts.emplace_back(path.substr(position, end - position));
        position = end + 1;
    }
    return parts;
}

// What the kernel does with RESOLVE_BENEATH, one component at a time where openat2 is missing: every
// step opens one name in a directory already held, without following it; a link is read and its
// target walked in its place, ".." goes back to a directory held before, and anything that would
// climb above the device or start at the host's root is refused (refused set, EXDEV).
int resolveByComponents(int root, const std::string& relative, int flags, mode_t mode, bool& refused)
{
    std::deque<std::string> pending = componentsOf(relative);
    std::vector<FNFileDescriptor> held;
    const auto at = [&] { return held.empty() ? root : held.back().get(); };
    // As the kernel does: O_NOFOLLOW keeps a last link itself, and O_CREAT with O_EXCL never follows it.
    const bool followLast = !(flags & O_NOFOLLOW) && !((flags & O_CREAT) && (flags & O_EXCL));
    int links = 0;
    while (!pending.empty()) {
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (held.empty()) {
                refused = true;
                errno = EXDEV;
                return -1;
            }
            held.pop_back();
            continue;
        }
        const bool last = pending.empty();
        const int fd = last ? ::openat(at(), part.c_str(), flags | O_NOFOLLOW, mode)
                            : ::openat(at(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int number = errno;
        struct stat status {};
        bool isLink = false;
        if (fd >= 0) {
            // O_PATH with O_NOFOLLOW opens a link itself.
            if (!(last && (flags & O_PATH) && followLast && ::fstat(fd, &status) == 0 && S_ISLNK(status.st_mode))) {
                if (last)
                    return fd;
                held.emplace_back(fd);
                continue;
            }
            ::close(fd);
            isLink = true;
        } else {
            isLink = (!last || followLast) && (number == ELOOP || number == ENOTDIR || number == EEXIST) &&
                     ::fstatat(at(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
        }
        if (!isLink) {
            errno = number;
            return -1;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(at(), part.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target || ++links > 40) {
            errno = ELOOP;
            return -1;
        }
        if (target[0] == '/') {
            refused = true;
            errno = EXDEV;
            return -1;
        }
        std::deque<std::string> spliced = componentsOf(std::string_view(target, static_cast<std::size_t>(length)));
        pending.insert(pending.begin(), spliced.begin(), spliced.end());
    }
    // The path ended at a directory already held (the root, or after "..").
    return ::openat(at(), ".", flags & ~(O_CREAT | O_EXCL | O_NOFOLLOW), mode);
}

} // namespace

void FNDevice::setRootPath(const std::string& hostPath)
{
    std::string path = FNNormalizedAbsolutePath(hostPath).value_or(hostPath);
    std::shared_ptr<Root> root;
    if (!path.empty() && path != "/") {
        root = std::make_shared<Root>();
        root->path = std::move(path);
        root->directory = FNFileDescriptor(::open(root->path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    std::lock_guard lock(rootMutex());
    rootStorage() = std::move(root);
    rootGenerationCounter.fetch_add(1, std::memory_order_release);
}

std::uint64_t FNDeviceRootGeneration()
{
    return rootGenerationCounter.load(std::memory_order_acquire);
}

std::string FNDevice::rootPath()
{
    std::lock_guard lock(rootMutex());
    const std::shared_ptr<Root>& root = rootStorage();
    return root ? root->path : std::string();
}

bool FNDevice::hasRootPath()
{
    return !rootPathIs({});
}

bool FNDevice::rootPathIs(std::string_view hostPath)
{
    // Asked at every read of a store or a defaults domain: each thread keeps the path it last saw
    // and takes the lock only once the root has moved on since.
    // A store read by an object torn down at exit can come after the thread's own copy is gone:
    // that read takes the lock and keeps nothing.
    thread_local bool seenGone = false;
    struct Seen {
        std::optional<std::uint64_t> generation;
        std::string path;
        ~Seen() { seenGone = true; }
    };
    thread_local Seen seen;
    if (seenGone) {
        std::lock_guard lock(rootMutex());
        const std::shared_ptr<Root>& root = rootStorage();
        return root ? root->path == hostPath : hostPath.empty();
    }
    if (seen.generation != rootGenerationCounter.load(std::memory_order_acquire)) {
        std::lock_guard lock(rootMutex());
        const std::shared_ptr<Root>& root = rootStorage();
        seen.path = root ? root->path : std::string();
        seen.generation = rootGenerationCounter.load(std::memory_order_relaxed); // moves on under the lock only
    }
    return seen.path == hostPath;
}

namespace {

// Opens the device path; a refusal is logged as one of the path asked for, which may be longer.
FNFileDescriptor openBeneath(std::string_view devicePath, std::string_view askedPath, int flags, mode_t mode);

} // namespace

FNFileDescriptor FNDevice::open(std::string_view devicePath, int flags, mode_t mode)
{
    return openBeneath(devicePath, devicePath, flags, mode);
}

namespace {

FNFileDescriptor openBeneath(std::string_view devicePath, std::string_view askedPath, int flags, mode_t mode)
{
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(devicePath);
    if (!normalized) {
        if (!devicePath.empty() && devicePath.front() == '/' && devicePath.find('\0') == std::string_view::npos)
            logRefusal(askedPath, "it climbs out of the device");
        errno = devicePath.empty() || devicePath.front() != '/' ? EINVAL : EXDEV;
        return {};
    }
    const std::shared_ptr<const Root> root = currentRoot();
    if (!root || !root->directory) {
        errno = root ? ENOENT : ENODEV;
        return {};
    }
    const std::string relative = *normalized == "/" ? std::string(".") : normalized->substr(1);
    flags |= O_CLOEXEC;
    if (kernelResolution.load(std::memory_order_relaxed) == 0) {
        const int probe = resolveInKernel(root->directory.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
        kernelResolution.store(probe >= 0 ? 1 : errno == ENOSYS || errno == EPERM ? 2 : 0);
        if (probe >= 0)
            ::close(probe);
    }
    if (kernelResolution.load(std::memory_order_relaxed) != 2 &&
        !kernelResolutionForbidden.load(std::memory_order_relaxed)) {
        const int fd = resolveInKernel(root->directory.get(), relative.c_str(), flags, mode);
        if (fd >= 0)
            return FNFileDescriptor(fd);
        if (errno == EXDEV) {
            logRefusal(askedPath, "it leads outside the device");
            errno = EXDEV;
            return {};
        }
        if (errno != ENOSYS)
            return {};
        kernelResolution.store(2);
    }
    bool refused = false;
    const int fd = resolveByComponents(root->directory.get(), relative, flags, mode, refused);
    if (fd < 0 && refused) {
        logRefusal(askedPath, "it leads outside the device");
        errno = EXDEV;
    }
    return FNFileDescriptor(fd);
}

} // namespace

std::optional<FNDeviceEntry> FNDevice::openEntry(std::string_view devicePath, int directoryFlags)
{
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(devicePath);
    if (normalized && *normalized == "/") {
        errno = EINVAL;
        return std::nullopt;
    }
    if (!normalized) {
        open(devicePath, O_PATH); // refuses and logs it the same way
        return std::nullopt;
    }
    FNFileDescriptor directory =
        openBeneath(FNPathByDeletingLastComponent(*normalized), *normalized, directoryFlags | O_DIRECTORY, 0);
    if (!directory)
        return std::nullopt;
    return FNDeviceEntry{std::move(directory), FNLastPathComponent(*normalized)};
}

void FNDevice::setKernelResolutionEnabledForTesting(bool enabled)
{
    kernelResolutionForbidden.store(!enabled);
}

namespace {

// Whether the absolute path is already in normal form, as nearly every path asked for is.
bool isNormalAbsolutePath(std::string_view path)
{
    if (path == "/")
        return true;
    if (path.back() == '/')
        return false;
    for (std::size_t slash = 0; slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
        const std::string_view part = path.substr(slash + 1, path.find('/', slash + 1) - slash - 1);
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> FNNormalizedAbsolutePath(std::string_view path)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (isNormalAbsolutePath(path))
        return std::string(path);
    std::vector<std::string_view> parts;
    std::size_t position = 0;
    while (position < path.size()) {
        while (position < path.size() && path[position] == '/')
            ++position;
        std::size_t end = path.find('/', position);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(position, end - position);
        position = end;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string normalized;
    for (std::string_view part : parts) {
        normalized += '/';
        normalized += part;
    }
    return normalized.empty() ? std::string("/") : normalized;
}

std::optional<std::string> FNDevice::hostPath(std::string_view devicePath)
{
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(devicePath);
    if (!normalized)
        return std::nullopt;
    const std::string root = rootPath();
    if (root.empty())
        return std::nullopt;
    return *normalized == "/" ? root : root + *normalized;
}

std::optional<std::string> FNDevice::devicePath(std::string_view hostPath)
{
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(hostPath);
    const std::string root = rootPath();
    if (!normalized || root.empty())
        return std::nullopt;
    if (*normalized == root)
        return std::string("/");
    if (normalized->size() > root.size() && normalized->compare(0, root.size(), root) == 0 &&
        (*normalized)[root.size()] == '/')
        return normalized->substr(root.size());
    return std::nullopt;
}

std::string FNPathByAppendingComponent(std::string_view path, std::string_view component)
{
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    if (path.empty())
        return std::string(component);
    // Sized once: paths are built a piece at a time on many a tap.
    std::string result;
    result.reserve(path.size() + 1 + component.size());
    result += path;
    if (path.back() != '/')
        result += '/';
    result += component;
    return result;
}

std::string FNLastPathComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1));
}

std::string FNPathByDeletingLastComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string FNPathExtension(std::string_view path)
{
    const std::string last = FNLastPathComponent(path);
    const std::size_t dot = last.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : last.substr(dot + 1);
}
