#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNError.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct stat;

enum class FNFileType { Regular, Directory, SymbolicLink, Other };

// What the file manager tells about one item; a symbolic link describes itself, not its target.
struct FNFileAttributes {
    FNFileType type = FNFileType::Regular;
    std::uint64_t size = 0;
    FNDate modificationDate;
    std::uint32_t posixPermissions = 0;
};

// One entry of a directory; a symbolic link describes itself, not its target.
struct FNDirectoryEntry {
    std::string name;
    FNFileType type = FNFileType::Other;
};

// Files and directories of the simulated device, named by device paths. A path that does not map
// into the device, or that leads out of it through a symbolic link, fails with an error (code
// EPERM) and nothing outside the device is touched. Errors are in the POSIX domain with errno codes.
class FNFileManager : public FNObject {
public:
    static std::shared_ptr<FNFileManager> defaultManager();

    // An existing directory is a success only with intermediate directories.
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                               FNError* error = nullptr) const;
    // Names in the directory, sorted, without "." and "..".
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                      FNError* error = nullptr) const;
    // The same, each name with what it is, told by the one listing (no look at each entry). When
    // asked, the status of the directory listed (a link's target), taken from the listing's own
    // open before it is read.
    std::optional<std::vector<FNDirectoryEntry>> entriesOfDirectoryAtPath(const std::string& path,
                                                                          FNError* error = nullptr,
                                                                          struct stat* status = nullptr) const;
    // Follows a final symbolic link; one that leads out of the device counts as nothing.
    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;
    bool isSymbolicLinkAtPath(const std::string& path) const;
    // The path with every symbolic link along it followed inside the device ("." and ".." taken
    // out, never above the device's root; a relative link read from its folder, an absolute one
    // from the device's root). What does not exist is kept as it stands; a path whose links loop
    // comes back unchanged.
    std::string stringByResolvingSymlinksInPath(const std::string& path) const;
    std::optional<FNFileAttributes> attributesOfItemAtPath(const std::string& path, FNError* error = nullptr) const;
    std::optional<FNDate> modificationDateForPath(const std::string& path) const;

    // Fails when something is already at the destination.
    bool moveItemAtPath(const std::string& from, const std::string& to, FNError* error = nullptr) const;
    // Sets the item aside as the path with the suffix, or with the suffix and "-1", "-2", ... when
    // that name is taken, so nothing set aside before is lost; the new path, or nothing.
    std::optional<std::string> moveItemAsideAtPath(const std::string& path, const std::string& suffix,
                                                   FNError* error = nullptr) const;
    // Recursive; symbolic links are removed themselves, never what they point to.
    bool removeItemAtPath(const std::string& path, FNError* error = nullptr) const;
    // Recursive, symbolic links copied as links; fails when the destination exists. The copy
    // appears at the destination whole or not at all.
    bool copyItemAtPath(const std::string& from, const std::string& to, FNError* error = nullptr) const;
    // The same between two host paths, for seeding a device directory from outside it.
    bool copyItemAtHostPath(const std::string& hostFrom, const std::string& hostTo, FNError* error = nullptr) const;
};
