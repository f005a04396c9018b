/*
 * Carries out the file manager's work on device paths, and one copy between host paths, with
 * system calls relative to open directories. A public method that changes an entry first turns the
 * path into an open directory and a name through entryFor, then hands both to a helper such as
 * removeAt, copyWhole or renameWithoutReplacing, so the work happens in the very directory that
 * was resolved. The helpers answer 0 or an errno, and the methods turn that into an FNError with a
 * sentence naming the paths. Errors from opening a device path pass through failOpening instead,
 * which folds several codes into EPERM. Copies are built under a partial name and renamed at the
 * end, and listings all go through entriesIn, which sorts them.
 */
#include "foundation/FNFileManager.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileDescriptor.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <deque>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <string_view>
#include <vector>

namespace {

// Compares text only, so both paths must be normalized first. The slash test keeps siblings apart:
// "/a/bc" starts with "/a/b" but has 'c' where the slash must be, so it is not inside. A root of
// "/" would match nothing but itself, and the caller turns that away beforehand.
bool isInside(const std::string& path, const std::string& root)
{
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// The file manager's error for a device path that failed to open: EPERM for one that does not map or
// leads out of the device, errno otherwise.
bool failOpening(FNError* error, const std::string& devicePath, int number, const std::string& what)
{
    // Most callers ask for no error: a missing folder looked for at every boot costs no message.
    if (!error)
        return false;
    // These codes are read as a bad device path only because they come from opening one. An EXDEV
    // from a rename means two file systems, so the methods report rename failures through
    // FNError::posix and not through here.
    if (number == EXDEV || number == EINVAL || number == ENODEV)
        return FNSetError(error, {kFNPOSIXErrorDomain, EPERM, "'" + devicePath + "' is not a path on the device"});
    if (number == ELOOP)
        return FNSetError(error, {kFNPOSIXErrorDomain, EPERM, "'" + devicePath + "' goes through a symbolic link"});
    return FNSetError(error, FNError::posix(number, what));
}

// The entry a path names, with its directory open; the device root itself has no entry.
std::optional<FNDeviceEntry> entryFor(const std::string& devicePath, FNError* error, const std::string& what,
                                      int directoryFlags = O_PATH)
{
    // The root is turned away before openEntry, since it has no name in a parent directory that
    // could be renamed, removed or copied over. A path that does not normalize goes on to
    // openEntry and gets its error from there.
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(devicePath);
    if (normalized && *normalized == "/") {
        FNSetError(error, {kFNPOSIXErrorDomain, EPERM, "'" + devicePath + "' is the device itself"});
        return std::nullopt;
    }
    std::optional<FNDeviceEntry> entry = FNDevice::openEntry(devicePath, directoryFlags);
    if (!entry)
        failOpening(error, devicePath, errno, what);
    return entry;
}

// Any failure gives nothing, not just a missing entry, and errno is left for the caller: copyAt
// and copyItemAtPath read it straight after. A final link is described itself, so a dangling link
// still counts as something that is there.
std::optional<struct stat> statAt(int directory, const std::string& name)
{
    struct stat status {};
    if (::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

// Renames without replacing what is at the destination; 0 or an errno.
int renameWithoutReplacing(int fromDirectory, const std::string& from, int toDirectory, const std::string& to)
{
    if (::renameat2(fromDirectory, from.c_str(), toDirectory, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS are the answers where the no-replace flag or the call itself is not
    // supported, so they lead to the plain rename below. Moving a directory into itself also gives
    // EINVAL; if the destination is free, renameat then refuses it with the same code.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot refuse by itself.
    if (statAt(toDirectory, to))
        return EEXIST;
    return ::renameat(fromDirectory, from.c_str(), toDirectory, to.c_str()) == 0 ? 0 : errno;
}

FNFileType typeOf(mode_t mode)
{
    return S_ISREG(mode)   ? FNFileType::Regular
           : S_ISDIR(mode) ? FNFileType::Directory
           : S_ISLNK(mode) ? FNFileType::SymbolicLink
                           : FNFileType::Other;
}

// The first sixteen bytes of a name as two big-endian words, zero past its end: comparing them
// orders names as their bytes do, so most comparisons of a sort never reach the names themselves.
struct NamePrefix {
    // The first eight bytes of the name are in high and the next eight in low; index is the
    // entry's place in the unsorted list, which leads back to the full name and to the entry to
    // move.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t index = 0;
};

// Up to eight bytes of the name from the given offset, as a number that compares as the bytes do.
// "ab" gives 0x6162000000000000, which is below the 0x6200000000000000 of "b"; a name that ends
// before the offset gives 0. On a little-endian machine the swap is needed, or the last byte would
// weigh most.
std::uint64_t bigEndianWord(std::string_view name, std::size_t from)
{
    unsigned char bytes[8] = {};
    if (from < name.size())
        std::memcpy(bytes, name.data() + from, std::min<std::size_t>(8, name.size() - from));
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

// The entries in the order of their names' bytes. A listing sorts for every bundle read, so the
// names are ordered by their prefixes and moved into place once, not swapped string by string.
std::vector<FNDirectoryEntry> sortedByName(std::vector<FNDirectoryEntry> entries)
{
    std::vector<NamePrefix> order(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
        order[index] = {bigEndianWord(entries[index].name, 0), bigEndianWord(entries[index].name, 8),
                        static_cast<std::uint32_t>(index)};
    // The comparison reads the entries through their index, so they must stay in place until the
    // sort is done; they are moved out only afterwards, each one once.
    std::sort(order.begin(), order.end(), [&entries](const NamePrefix& a, const NamePrefix& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // Reached when the first sixteen bytes agree, as for two long names with a common
        // beginning. The string comparison also goes by unsigned bytes, so it continues the same
        // order.
        return entries[a.index].name < entries[b.index].name;
    });
    std::vector<FNDirectoryEntry> sorted;
    sorted.reserve(entries.size());
    for (const NamePrefix& prefix : order)
        sorted.push_back(std::move(entries[prefix.index]));
    return sorted;
}

// The entries of the directory, which it takes over and closes, sorted by name; read straight from
// the kernel, as one listing is done for every bundle. What each entry is comes with the listing; only
// where the file system does not tell is the entry itself looked at, never followed.
std::vector<FNDirectoryEntry> entriesIn(FNFileDescriptor directory)
{
    // The directory is taken by value, so its descriptor closes on return. A descriptor that is
    // not open makes the first call fail and gives an empty list, which is why
    // entriesOfDirectoryAtPath tests its open before coming here.
    std::vector<FNDirectoryEntry> entries;
    // The kernel packs records that begin with 64-bit fields into this buffer, so it has to be
    // aligned for them.
    alignas(8) char buffer[16384];
    for (;;) {
        const long count = ::syscall(SYS_getdents64, directory.get(), buffer, sizeof buffer);
        if (count <= 0)
            break;
        for (long offset = 0; offset < count;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + offset);
            // Records vary in length, so the step comes from the record itself. It is taken before
            // the "." and ".." test; otherwise the continue there would meet the same record again
            // without end.
            offset += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            FNFileType type = entry->d_type == DT_REG   ? FNFileType::Regular
                              : entry->d_type == DT_DIR ? FNFileType::Directory
                              : entry->d_type == DT_LNK ? FNFileType::SymbolicLink
                                                        : FNFileType::Other;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat status {};
                if (::fstatat(directory.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
                    type = typeOf(status.st_mode);
            }
            // The name is copied into a string here because the view points into the buffer, which
            // the next call overwrites.
            entries.push_back({std::string(name), type});
        }
    }
    return sortedByName(std::move(entries));
}

std::vector<std::string> namesIn(FNFileDescriptor directory)
{
    std::vector<std::string> names;
    for (FNDirectoryEntry& entry : entriesIn(std::move(directory)))
        names.push_back(std::move(entry.name));
    return names;
}

// Removes the entry and, for a directory, everything in it; links are removed, never entered.
// 0 or an errno.
int removeAt(int directory, const std::string& name)
{
    // Tries a plain unlink first, which settles files and links in one call. Linux answers EISDIR
    // for a directory and POSIX allows EPERM, so only those two go on to the directory case; a
    // missing entry returns ENOENT at once.
    if (::unlinkat(directory, name.c_str(), 0) == 0)
        return 0;
    if (errno != EISDIR && errno != EPERM)
        return errno;
    FNFileDescriptor inner(::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // The entry turned out not to be a directory, so the EPERM that unlink gave was a real refusal
    // and is given back as such.
    if (!inner)
        return errno == ELOOP || errno == ENOTDIR ? EPERM : errno;
    int failure = 0;
    // Listing uses up its own descriptor, since namesIn closes what it is given, while inner stays
    // open to remove the children by name. All names are gathered before the first child goes, so
    // removal does not disturb the listing.
    FNFileDescriptor listing(::openat(inner.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A child that cannot be removed does not stop its siblings from being tried. The first
    // failure is the one returned, and the directory itself is then left in place.
    for (const std::string& child : namesIn(std::move(listing)))
        if (const int result = removeAt(inner.get(), child); result != 0 && failure == 0)
            failure = result;
    if (failure != 0)
        return failure;
    return ::unlinkat(directory, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Copies the entry into the directory under the name; links are copied as links. 0 or an errno.
int copyAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to)
{
    // Decides by the entry itself: a link is made anew with the same target text, a directory is
    // copied child by child, a regular file by its bytes, and anything else, such as a socket or a
    // pipe, fails with EINVAL. On failure, what was already made stays behind; copyWhole clears
    // it.
    const std::optional<struct stat> status = statAt(fromDirectory, from);
    if (!status)
        return errno;
    if (S_ISLNK(status->st_mode)) {
        std::string target(static_cast<std::size_t>(status->st_size) + 1, '\0');
        const ssize_t length = ::readlinkat(fromDirectory, from.c_str(), target.data(), target.size());
        if (length < 0)
            return errno;
        target.resize(static_cast<std::size_t>(length));
        return ::symlinkat(target.c_str(), toDirectory, to.c_str()) == 0 ? 0 : errno;
    }
    if (S_ISDIR(status->st_mode)) {
        FNFileDescriptor source(::openat(fromDirectory, from.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!source)
            return errno;
        // The directory must be new: an existing one fails with EEXIST, so two trees are never
        // merged. The mode is the source's, less what the process umask takes away.
        if (::mkdirat(toDirectory, to.c_str(), status->st_mode & 07777) != 0)
            return errno;
        FNFileDescriptor destination(
            ::openat(toDirectory, to.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!destination)
            return errno;
        for (const std::string& child :
             namesIn(FNFileDescriptor(::openat(source.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))))
            if (const int failure = copyAt(source.get(), child, destination.get(), child); failure != 0)
                return failure;
        return 0;
    }
    if (!S_ISREG(status->st_mode))
        return EINVAL;
    // The entry may have changed since its status was taken: O_NOFOLLOW refuses a link now in its
    // place, and O_NONBLOCK keeps the open from waiting on a pipe.
    FNFileDescriptor source(::openat(fromDirectory, from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!source)
        return errno;
    // O_EXCL makes the open fail if the name exists, so no existing file is written over. The mask
    // 0777 leaves set-user-ID, set-group-ID and sticky bits out of the copy.
    FNFileDescriptor destination(
        ::openat(toDirectory, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 status->st_mode & 0777));
    if (!destination)
        return errno;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(source.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            break;
        // A write may take less than it was given. If 65536 bytes were read and 40000 written, the
        // next round writes the remaining 25536 from offset 40000.
        for (ssize_t written = 0; written < count;) {
            const ssize_t step =
                ::write(destination.get(), buffer + written, static_cast<std::size_t>(count - written));
            if (step < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            written += step;
        }
    }
    // Some file systems report a failed write only on close, so its result counts as part of the
    // copy.
    return destination.close() == 0 ? 0 : errno;
}

// Copies whole or not at all: into a partial name beside the destination, then renamed into place.
int copyWhole(int fromDirectory, const std::string& from, int toDirectory, const std::string& to)
{
    // An early answer that spares a long copy when the name is taken; the rename at the end still
    // refuses a name that was taken meanwhile.
    if (statAt(toDirectory, to))
        return EEXIST;
    static std::atomic<unsigned> counter{0};
    // The process number and the counter keep copies running at the same time apart. The name is
    // cut to 200 bytes so that the additions still fit in the usual limit of 255 bytes for a file
    // name. Being in the destination's directory, the partial copy can be renamed without crossing
    // file systems.
    const std::string partial = "." + to.substr(0, 200) + ".partial-" + std::to_string(::getpid()) + "-" +
                                std::to_string(++counter);
    int failure = copyAt(fromDirectory, from, toDirectory, partial);
    if (failure == 0)
        failure = renameWithoutReplacing(toDirectory, partial, toDirectory, to);
    if (failure != 0)
        removeAt(toDirectory, partial);
    return failure;
}

// Whether the directory the first entry names holds the second (or is it): one cannot be copied into itself.
bool contains(int outerDirectory, const std::string& outerName, int innerDirectory)
{
    // Climbs from the inner directory through ".." and compares device and inode numbers, so links
    // or other spellings in the paths make no difference. Copying /a to /a/b/c starts at /a/b,
    // climbs to /a and finds the match. A source that is not a directory can hold nothing and ends
    // the check at once.
    const std::optional<struct stat> outer = statAt(outerDirectory, outerName);
    if (!outer || !S_ISDIR(outer->st_mode))
        return false;
    FNFileDescriptor walk(::openat(innerDirectory, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int depth = 0; walk && depth < 4096; ++depth) {
        struct stat here {};
        if (::fstat(walk.get(), &here) != 0)
            return false;
        if (here.st_dev == outer->st_dev && here.st_ino == outer->st_ino)
            return true;
        FNFileDescriptor up(::openat(walk.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        // At the root, ".." is the same directory again, which ends the climb.
        if (!up || ::fstat(up.get(), &above) != 0 || (above.st_dev == here.st_dev && above.st_ino == here.st_ino))
            return false;
        walk = std::move(up);
    }
    return false;
}

} // namespace

std::shared_ptr<FNFileManager> FNFileManager::defaultManager()
{
    // Made on first use, which the language keeps to one thread, and shared from then on. The
    // class declares no data of its own and its operations are const, so callers share no state
    // through it.
    static const std::shared_ptr<FNFileManager> manager = std::make_shared<FNFileManager>();
    return manager;
}

bool FNFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                          FNError* error) const
{
    const std::string what = "Cannot create the directory '" + path + "'";
    std::optional<std::string> normalized = FNNormalizedAbsolutePath(path);
    if (!normalized) {
        FNDevice::open(path, O_PATH); // logs a path that climbs out
        return failOpening(error, path, EXDEV, what);
    }
    // Without intermediate directories the parent must exist, and mkdirat itself reports an
    // existing entry as EEXIST.
    if (!withIntermediateDirectories) {
        std::optional<FNDeviceEntry> entry = entryFor(*normalized, error, what);
        if (!entry)
            return false;
        return ::mkdirat(entry->directory.get(), entry->name.c_str(), 0755) == 0 ||
               FNSetError(error, FNError::posix(errno, what));
    }
    // The deepest directory that exists, then each missing one made in the one above it, never
    // through a link planted meanwhile.
    std::vector<std::string> missing;
    // Shortens the path until a directory opens, noting each name cut off. For /a/b/c with only /a
    // present, missing holds c then b, and the loop after it runs backwards to make b, then c.
    std::string existing = *normalized;
    FNFileDescriptor directory;
    for (;;) {
        directory = FNDevice::open(existing, O_PATH | O_DIRECTORY);
        if (directory)
            break;
        // Only a missing directory is a reason to climb; any other error ends the search, and so
        // does a root that will not open. ENOTDIR for the full path is reported as EEXIST, because
        // something that is not a directory is in the way.
        if (errno != ENOENT || existing == "/")
            return failOpening(error, path, errno == ENOTDIR && existing == *normalized ? EEXIST : errno, what);
        missing.push_back(FNLastPathComponent(existing));
        existing = FNPathByDeletingLastComponent(existing);
    }
    for (auto name = missing.rbegin(); name != missing.rend(); ++name) {
        // EEXIST is accepted here because another process may have made the directory since the
        // search. The open that follows proves that it really is a directory and not a link, and
        // otherwise reports EEXIST.
        if (::mkdirat(directory.get(), name->c_str(), 0755) != 0 && errno != EEXIST)
            return FNSetError(error, FNError::posix(errno, what));
        FNFileDescriptor next(::openat(directory.get(), name->c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return FNSetError(error, FNError::posix(errno == ENOTDIR || errno == ELOOP ? EEXIST : errno, what));
        directory = std::move(next);
    }
    return true;
}

std::optional<std::vector<std::string>> FNFileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                                 FNError* error) const
{
    std::optional<std::vector<FNDirectoryEntry>> entries = entriesOfDirectoryAtPath(path, error);
    if (!entries)
        return std::nullopt;
    std::vector<std::string> names;
    names.reserve(entries->size());
    for (FNDirectoryEntry& entry : *entries)
        names.push_back(std::move(entry.name));
    return names;
}

std::optional<std::vector<FNDirectoryEntry>> FNFileManager::entriesOfDirectoryAtPath(const std::string& path,
                                                                                  FNError* error,
                                                                                  struct stat* status) const
{
    FNFileDescriptor directory = FNDevice::open(path, O_RDONLY | O_DIRECTORY);
    if (!directory) {
        if (error)
            failOpening(error, path, errno, "Cannot list '" + path + "'");
        return std::nullopt;
    }
    // Taken from the open directory before entriesIn takes it over and closes it.
    if (status && ::fstat(directory.get(), status) != 0) {
        if (error)
            failOpening(error, path, errno, "Cannot list '" + path + "'");
        return std::nullopt;
    }
    return entriesIn(std::move(directory));
}

bool FNFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const
{
    // O_PATH needs no read permission on the item itself, so an unreadable file still exists.
    // isDirectory is written only when the answer is true; on false the caller's value is
    // untouched.
    FNFileDescriptor item = FNDevice::open(path, O_PATH);
    struct stat status {};
    if (!item || ::fstat(item.get(), &status) != 0)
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

std::string FNFileManager::stringByResolvingSymlinksInPath(const std::string& path) const
{
    // As many links as the kernel follows on one path.
    constexpr int kMaximumLinks = 40;
    // Works through the path one component at a time: pending holds what is still to be read,
    // resolved what is settled and free of links. For /a/link/x with link pointing to ../b, the
    // link is dropped from resolved, pending becomes .., b, x, the ".." removes a, and the result
    // is /b/x.
    std::deque<std::string> pending;
    const auto push = [&pending](const std::string& text) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('/', start), text.size());
            if (end > start)
                parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // Put in front, so that a link's target is read before the components that came after the
        // link. Empty parts were skipped, so doubled and trailing slashes disappear.
        pending.insert(pending.begin(), parts.begin(), parts.end());
    };
    if (path.empty() || path.front() != '/')
        return path;
    push(path);
    std::vector<std::string> resolved;
    const auto joined = [&resolved] {
        std::string text;
        for (const auto& part : resolved)
            text += "/" + part;
        return text.empty() ? std::string("/") : text;
    };
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (!resolved.empty())
                resolved.pop_back();
            continue;
        }
        resolved.push_back(part);
        // Everything before the last component is already resolved, so O_NOFOLLOW concerns just
        // the newest one, and a link is opened itself for the status and readlinkat below.
        FNFileDescriptor item = FNDevice::open(joined(), O_PATH | O_NOFOLLOW);
        struct stat status {};
        if (!item || ::fstat(item.get(), &status) != 0) {
            // Missing from here on: the rest stands as it is.
            for (auto& rest : pending)
                resolved.push_back(std::move(rest));
            break;
        }
        if (!S_ISLNK(status.st_mode))
            continue;
        // Forty links are still followed and the next one gives up, which is what ends a loop of
        // links.
        if (++links > kMaximumLinks)
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(item.get(), "", target, sizeof target);
        // readlinkat cuts a long target short without saying so, so a full buffer is treated as a
        // failure. Refusing an empty result also lets front() be called below.
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            return path;
        // The link's own name goes, leaving its folder as the starting point for a relative
        // target; an absolute target clears that too and starts at the device's root.
        resolved.pop_back();
        const std::string destination(target, static_cast<std::size_t>(length));
        if (destination.front() == '/')
            resolved.clear();
        push(destination);
    }
    return joined();
}

std::optional<FNFileAttributes> FNFileManager::attributesOfItemAtPath(const std::string& path, FNError* error) const
{
    // O_PATH with O_NOFOLLOW opens a final link itself, so one resolution describes the item.
    FNFileDescriptor item = FNDevice::open(path, O_PATH | O_NOFOLLOW);
    struct stat status {};
    const std::string what = "Cannot read the attributes of '" + path + "'";
    if (!item) {
        failOpening(error, path, errno, what);
        return std::nullopt;
    }
    if (::fstat(item.get(), &status) != 0) {
        FNSetError(error, FNError::posix(errno, what));
        return std::nullopt;
    }
    FNFileAttributes attributes;
    attributes.type = typeOf(status.st_mode);
    attributes.size = static_cast<std::uint64_t>(status.st_size);
    // Seconds and nanoseconds are joined into one fraction: 10 s and 500000000 ns give 10.5.
    attributes.modificationDate = FNDate::withTimeIntervalSince1970(static_cast<double>(status.st_mtim.tv_sec) +
                                                                    status.st_mtim.tv_nsec / 1e9);
    // The mask drops the file type bits, so a regular file's 0100644 becomes 0644; set-ID and
    // sticky bits are kept.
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
    const std::string what = "Cannot move '" + from + "' to '" + to + "'";
    std::optional<FNDeviceEntry> source = entryFor(from, error, what);
    // The destination is looked up only once the source was found, so the error set is about the
    // first path that failed.
    std::optional<FNDeviceEntry> destination = source ? entryFor(to, error, what) : std::nullopt;
    if (!destination)
        return false;
    const int failure =
        renameWithoutReplacing(source->directory.get(), source->name, destination->directory.get(), destination->name);
    return failure == 0 || FNSetError(error, FNError::posix(failure, what));
}

std::optional<std::string> FNFileManager::moveItemAsideAtPath(const std::string& path, const std::string& suffix,
                                                             FNError* error) const
{
    const std::string what = "Cannot set '" + path + "' aside";
    std::optional<FNDeviceEntry> entry = entryFor(path, error, what);
    if (!entry)
        return std::nullopt;
    // The rename itself refuses a taken name, so nothing set aside before is ever replaced.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // With the suffix ".old", an item named db becomes db.old, then db.old-1, db.old-2 and so
        // on up to db.old-9999, after which the method gives up with EEXIST.
        const std::string tail = suffix + (attempt == 0 ? std::string() : "-" + std::to_string(attempt));
        const int failure =
            renameWithoutReplacing(entry->directory.get(), entry->name, entry->directory.get(), entry->name + tail);
        if (failure == 0)
            return FNNormalizedAbsolutePath(path).value_or(path) + tail;
        // Both codes mean that the name is taken, ENOTEMPTY being the other answer a rename may
        // give for a directory with contents. Any other failure would repeat under every name, so
        // it ends the search.
        if (failure != EEXIST && failure != ENOTEMPTY) {
            FNSetError(error, FNError::posix(failure, what));
            return std::nullopt;
        }
    }
    FNSetError(error, FNError::posix(EEXIST, what));
    return std::nullopt;
}

bool FNFileManager::removeItemAtPath(const std::string& path, FNError* error) const
{
    const std::string what = "Cannot remove '" + path + "'";
    std::optional<FNDeviceEntry> entry = entryFor(path, error, what);
    if (!entry)
        return false;
    // The entry is named without following it, so a link given as the path is removed itself. An
    // item that is not there fails with ENOENT and does not count as removed.
    const int failure = removeAt(entry->directory.get(), entry->name);
    return failure == 0 || FNSetError(error, FNError::posix(failure, what));
}

bool FNFileManager::copyItemAtPath(const std::string& from, const std::string& to, FNError* error) const
{
    const std::string what = "Cannot copy '" + from + "' to '" + to + "'";
    std::optional<FNDeviceEntry> source = entryFor(from, error, what);
    std::optional<FNDeviceEntry> destination = source ? entryFor(to, error, what) : std::nullopt;
    if (!destination)
        return false;
    // Checked first so that a missing source is reported as ENOENT even when the destination is
    // taken.
    if (!statAt(source->directory.get(), source->name))
        return FNSetError(error, FNError::posix(errno, what));
    if (statAt(destination->directory.get(), destination->name))
        return FNSetError(error, FNError::posix(EEXIST, what));
    // Without this check the partial copy would be made inside the tree being copied, turn up in
    // its listing and be copied into itself again and again.
    if (contains(source->directory.get(), source->name, destination->directory.get()))
        return FNSetError(error, FNError::posix(EINVAL, what));
    const int failure =
        copyWhole(source->directory.get(), source->name, destination->directory.get(), destination->name);
    return failure == 0 || FNSetError(error, FNError::posix(failure, what));
}

bool FNFileManager::copyItemAtHostPath(const std::string& hostFrom, const std::string& hostTo, FNError* error) const
{
    std::optional<std::string> from = FNNormalizedAbsolutePath(hostFrom);
    std::optional<std::string> to = FNNormalizedAbsolutePath(hostTo);
    const std::string what = "Cannot copy '" + hostFrom + "' to '" + hostTo + "'";
    // Both paths need a parent directory and a last name, which "/" does not have.
    if (!from || !to || *from == "/" || *to == "/")
        return FNSetError(error, {kFNPOSIXErrorDomain, EINVAL, what + ": not absolute paths"});
    // Compared as normalized text, and equal paths count as inside, so copying an item onto itself
    // is refused with EINVAL.
    if (isInside(*to, *from))
        return FNSetError(error, FNError::posix(EINVAL, what));
    // Only the parents are opened here, by plain host paths and not through FNDevice. The last
    // names go to copyWhole, which treats a final link as a link and refuses a destination that
    // exists.
    const auto openDirectory = [](const std::string& path) {
        return FNFileDescriptor(::open(FNPathByDeletingLastComponent(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    };
    FNFileDescriptor fromDirectory = openDirectory(*from);
    FNFileDescriptor toDirectory = openDirectory(*to);
    if (!fromDirectory || !toDirectory)
        return FNSetError(error, FNError::posix(errno, what));
    const int failure =
        copyWhole(fromDirectory.get(), FNLastPathComponent(*from), toDirectory.get(), FNLastPathComponent(*to));
    return failure == 0 || FNSetError(error, FNError::posix(failure, what));
}
