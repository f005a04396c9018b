#include "foundation/FNDevice.h"

#include "foundation/FNLog.h"

#include <atomic>
#include <cerrno>
#include <linux/openat2.h>
#include <memory>
#include <mutex>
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

bool isSymbolicLinkAt(int directory, const std::string& name)
{
    struct stat status {};
    return ::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// One component at a time, refusing every symbolic link: without openat2 there is no safe way to
// follow one.
int resolveByComponents(int root, const std::string& relative, int flags, mode_t mode, bool& refused)
{
    std::vector<std::string> parts;
    for (std::size_t position = 0; position < relative.size();) {
        std::size_t end = relative.find('/', position);
        if (end == std::string::npos)
            end = relative.size();
        if (end > position && relative.compare(position, end - position, ".") != 0)
            parts.push_back(relative.substr(position, end - position));
        position = end + 1;
    }
    if (parts.empty())
        return ::openat(root, ".", flags, mode);
    FNFileDescriptor current;
    int at = root;
    for (std::size_t index = 0; index + 1 < parts.size(); ++index) {
        FNFileDescriptor next(::openat(at, parts[index].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            const int number = errno;
            if (isSymbolicLinkAt(at, parts[index])) {
                refused = true;
                errno = ELOOP;
            } else {
                errno = number;
            }
            return -1;
        }
        current = std::move(next);
        at = current.get();
    }
    const bool followLast = !(flags & O_NOFOLLOW);
    const int fd = ::openat(at, parts.back().c_str(), flags | O_NOFOLLOW, mode);
    if (fd < 0) {
        const int number = errno;
        if (followLast && (number == ELOOP || number == ENOTDIR || number == EEXIST) &&
            isSymbolicLinkAt(at, parts.back())) {
            refused = true;
            errno = ELOOP;
            return -1;
        }
        errno = number;
        return -1;
    }
    if (followLast && (flags & O_PATH)) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISLNK(status.st_mode)) {
            ::close(fd);
            refused = true;
            errno = ELOOP;
            return -1;
        }
    }
    return fd;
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
}

std::string FNDevice::rootPath()
{
    std::lock_guard lock(rootMutex());
    const std::shared_ptr<Root>& root = rootStorage();
    return root ? root->path : std::string();
}

bool FNDevice::hasRootPath()
{
    return !rootPath().empty();
}

FNFileDescriptor FNDevice::open(std::string_view devicePath, int flags, mode_t mode)
{
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(devicePath);
    if (!normalized) {
        if (!devicePath.empty() && devicePath.front() == '/' && devicePath.find('\0') == std::string_view::npos)
            logRefusal(devicePath, "it climbs out of the device");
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
            logRefusal(*normalized, "it leads outside the device");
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
        logRefusal(*normalized, "it goes through a symbolic link");
        errno = ELOOP;
    }
    return FNFileDescriptor(fd);
}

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
    FNFileDescriptor directory = open(FNPathByDeletingLastComponent(*normalized), directoryFlags | O_DIRECTORY);
    if (!directory)
        return std::nullopt;
    return FNDeviceEntry{std::move(directory), FNLastPathComponent(*normalized)};
}

void FNDevice::setKernelResolutionEnabledForTesting(bool enabled)
{
    kernelResolutionForbidden.store(!enabled);
}

std::optional<std::string> FNNormalizedAbsolutePath(std::string_view path)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos)
        return std::nullopt;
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
    std::string result(path);
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    if (result.empty())
        return std::string(component);
    if (result.back() != '/')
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
