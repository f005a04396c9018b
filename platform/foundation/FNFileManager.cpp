#include "foundation/FNFileManager.h"

#include "foundation/FNDevice.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool isInside(const std::string& path, const std::string& root)
{
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

std::optional<std::string> realPath(const std::string& hostPath)
{
    char* real = ::realpath(hostPath.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string result(real);
    std::free(real);
    return result;
}

// The real path of the deepest part of the host path that exists; what does not exist yet cannot
// lead anywhere.
std::optional<std::string> realPathOfExistingPart(std::string hostPath)
{
    struct stat status;
    while (::lstat(hostPath.c_str(), &status) != 0) {
        if ((errno != ENOENT && errno != ENOTDIR) || hostPath == "/")
            return std::nullopt;
        hostPath = FNPathByDeletingLastComponent(hostPath);
    }
    return realPath(hostPath);
}

enum class Reach {
    Item,   // the entry itself: a final symbolic link is not followed
    Target, // what the entry leads to
};

// The host path of a device path, once it is certain that reaching it stays inside the device.
std::optional<std::string> confinedHostPath(const std::string& devicePath, Reach reach, FNError* error)
{
    std::optional<std::string> host = FNDevice::hostPath(devicePath);
    if (!host) {
        FNSetError(error, {kFNPOSIXErrorDomain, EPERM, "'" + devicePath + "' is not a path on the device"});
        return std::nullopt;
    }
    std::optional<std::string> root = realPath(FNDevice::rootPath());
    if (!root) {
        FNSetError(error, FNError::posix(errno, "The device directory " + FNDevice::rootPath() + " is unusable"));
        return std::nullopt;
    }
    const bool isRoot = *host == FNDevice::rootPath();
    std::optional<std::string> reached =
        realPathOfExistingPart(reach == Reach::Target || isRoot ? *host : FNPathByDeletingLastComponent(*host));
    if (!reached) {
        FNSetError(error, FNError::posix(errno, "Cannot resolve '" + devicePath + "'"));
        return std::nullopt;
    }
    if (!isInside(*reached, *root)) {
        FNSetError(error, {kFNPOSIXErrorDomain, EPERM, "'" + devicePath + "' leads outside the device"});
        return std::nullopt;
    }
    return host;
}

bool refuseRoot(const std::string& host, const std::string& devicePath, FNError* error)
{
    if (host != FNDevice::rootPath())
        return false;
    FNSetError(error, {kFNPOSIXErrorDomain, EPERM, "'" + devicePath + "' is the device itself"});
    return true;
}

bool exists(const std::string& host)
{
    struct stat status;
    return ::lstat(host.c_str(), &status) == 0;
}

// Renames without replacing what is at the destination; 0 or an errno.
int renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot refuse by itself.
    if (exists(to))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool copyHostItem(const std::string& from, const std::string& to, const std::string& fromName,
                  const std::string& toName, FNError* error)
{
    const std::string what = "Cannot copy '" + fromName + "' to '" + toName + "'";
    if (exists(to))
        return FNSetError(error, FNError::posix(EEXIST, what));
    if (isInside(to, from))
        return FNSetError(error, FNError::posix(EINVAL, what));
    static std::atomic<unsigned> counter{0};
    const std::string partial = to + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::error_code code;
    fs::copy(from, partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks, code);
    int failure = code ? code.value() : renameWithoutReplacing(partial, to);
    if (failure == 0)
        return true;
    fs::remove_all(partial, code);
    return FNSetError(error, FNError::posix(failure, what));
}

} // namespace

std::shared_ptr<FNFileManager> FNFileManager::defaultManager()
{
    static const std::shared_ptr<FNFileManager> manager = std::make_shared<FNFileManager>();
    return manager;
}

bool FNFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                          FNError* error) const
{
    std::optional<std::string> host = confinedHostPath(path, Reach::Target, error);
    if (!host)
        return false;
    const std::string what = "Cannot create the directory '" + path + "'";
    if (!withIntermediateDirectories)
        return ::mkdir(host->c_str(), 0755) == 0 || FNSetError(error, FNError::posix(errno, what));
    std::error_code code;
    fs::create_directories(*host, code);
    if (code)
        return FNSetError(error, FNError::posix(code.value(), what));
    struct stat status;
    if (::stat(host->c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return FNSetError(error, FNError::posix(EEXIST, what));
    return true;
}

std::optional<std::vector<std::string>> FNFileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                                 FNError* error) const
{
    std::optional<std::string> host = confinedHostPath(path, Reach::Target, error);
    if (!host)
        return std::nullopt;
    DIR* directory = ::opendir(host->c_str());
    if (!directory) {
        FNSetError(error, FNError::posix(errno, "Cannot list '" + path + "'"));
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

bool FNFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const
{
    std::optional<std::string> host = confinedHostPath(path, Reach::Target, nullptr);
    struct stat status;
    if (!host || ::stat(host->c_str(), &status) != 0)
        return false;
    if (isDirectory)
        *isDirectory = S_ISDIR(status.st_mode);
    return true;
}

bool FNFileManager::isSymbolicLinkAtPath(const std::string& path) const
{
    std::optional<FNFileAttributes> attributes = attributesOfItemAtPath(path);
    return attributes && attributes->type == FNFileType::SymbolicLink;
}

std::optional<FNFileAttributes> FNFileManager::attributesOfItemAtPath(const std::string& path, FNError* error) const
{
    std::optional<std::string> host = confinedHostPath(path, Reach::Item, error);
    if (!host)
        return std::nullopt;
    struct stat status;
    if (::lstat(host->c_str(), &status) != 0) {
        FNSetError(error, FNError::posix(errno, "Cannot read the attributes of '" + path + "'"));
        return std::nullopt;
    }
    FNFileAttributes attributes;
    attributes.type = S_ISREG(status.st_mode)   ? FNFileType::Regular
                      : S_ISDIR(status.st_mode) ? FNFileType::Directory
                      : S_ISLNK(status.st_mode) ? FNFileType::SymbolicLink
                                                : FNFileType::Other;
    attributes.size = static_cast<std::uint64_t>(status.st_size);
    attributes.modificationDate = FNDate::withTimeIntervalSince1970(static_cast<double>(status.st_mtim.tv_sec) +
                                                                    status.st_mtim.tv_nsec / 1e9);
    attributes.posixPermissions = status.st_mode & 07777;
    return attributes;
}

std::optional<FNDate> FNFileManager::modificationDateForPath(const std::string& path) const
{
    std::optional<FNFileAttributes> attributes = attributesOfItemAtPath(path);
    if (!attributes)
        return std::nullopt;
    return attributes->modificationDate;
}

bool FNFileManager::moveItemAtPath(const std::string& from, const std::string& to, FNError* error) const
{
    std::optional<std::string> hostFrom = confinedHostPath(from, Reach::Item, error);
    std::optional<std::string> hostTo = hostFrom ? confinedHostPath(to, Reach::Item, error) : std::nullopt;
    if (!hostTo || refuseRoot(*hostFrom, from, error) || refuseRoot(*hostTo, to, error))
        return false;
    const int failure = renameWithoutReplacing(*hostFrom, *hostTo);
    return failure == 0 || FNSetError(error, FNError::posix(failure, "Cannot move '" + from + "' to '" + to + "'"));
}

std::optional<std::string> FNFileManager::moveItemAsideAtPath(const std::string& path, const std::string& suffix,
                                                             FNError* error) const
{
    std::string aside = path + suffix;
    for (int attempt = 1; fileExistsAtPath(aside) || isSymbolicLinkAtPath(aside); ++attempt)
        aside = path + suffix + "-" + std::to_string(attempt);
    if (!moveItemAtPath(path, aside, error))
        return std::nullopt;
    return aside;
}

bool FNFileManager::removeItemAtPath(const std::string& path, FNError* error) const
{
    std::optional<std::string> host = confinedHostPath(path, Reach::Item, error);
    if (!host || refuseRoot(*host, path, error))
        return false;
    const std::string what = "Cannot remove '" + path + "'";
    if (!exists(*host))
        return FNSetError(error, FNError::posix(errno, what));
    // Removal walks directories without following links, so a link's target is never entered.
    std::error_code code;
    fs::remove_all(*host, code);
    return !code || FNSetError(error, FNError::posix(code.value(), what));
}

bool FNFileManager::copyItemAtPath(const std::string& from, const std::string& to, FNError* error) const
{
    std::optional<std::string> hostFrom = confinedHostPath(from, Reach::Item, error);
    std::optional<std::string> hostTo = hostFrom ? confinedHostPath(to, Reach::Item, error) : std::nullopt;
    if (!hostTo || refuseRoot(*hostTo, to, error))
        return false;
    return copyHostItem(*hostFrom, *hostTo, from, to, error);
}

bool FNFileManager::copyItemAtHostPath(const std::string& hostFrom, const std::string& hostTo, FNError* error) const
{
    std::optional<std::string> from = FNNormalizedAbsolutePath(hostFrom);
    std::optional<std::string> to = FNNormalizedAbsolutePath(hostTo);
    if (!from || !to)
        return FNSetError(error, {kFNPOSIXErrorDomain, EINVAL, "Cannot copy '" + hostFrom + "' to '" + hostTo +
                                                                   "': not absolute paths"});
    return copyHostItem(*from, *to, hostFrom, hostTo, error);
}
