#pragma once

#include "foundation/FNFileDescriptor.h"

#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// A directory, open, and the name of one entry in it: what writing, renaming and removing an entry
// work on, so the entry is reached without following a link at its name.
struct FNDeviceEntry {
    FNFileDescriptor directory;
    std::string name;
};

// The simulated device is a directory on the host. Every absolute path the system names
// ("/tmp/...", "/Library/...", "/Applications/...", the user's home) lives inside it, and this is
// the one way from such a device path to a host file: the device directory is held open for the
// process and every path is resolved beneath it by the kernel, so neither a symbolic link nor ".."
// can lead outside, and nothing can be swapped between a check and the use.
class FNDevice {
public:
    // The host directory of the device; set once at start (and by tests). Empty unsets it.
    static void setRootPath(const std::string& hostPath);
    static std::string rootPath();
    static bool hasRootPath();
    // Whether the host directory is that path: what a store loaded for a device asks on every
    // read, without a copy of the path.
    static bool rootPathIs(std::string_view hostPath);

    // Opens the device path like openat(2) with the flags (O_CLOEXEC always added). A symbolic link
    // inside the device that stays inside is followed (not the last one with O_NOFOLLOW); a path
    // that would leave the device fails with EXDEV and is logged naming it. On failure the
    // descriptor is invalid and errno says why.
    static FNFileDescriptor open(std::string_view devicePath, int flags, mode_t mode = 0);
    // The directory holding the path's last component, opened with the flags (O_DIRECTORY added),
    // and that component's name; nothing for the device root itself (EINVAL) or when the directory
    // cannot be opened (errno).
    static std::optional<FNDeviceEntry> openEntry(std::string_view devicePath, int directoryFlags = O_PATH);

    // The host path of an absolute device path, lexically normalised; nothing for a relative path or
    // one that climbs out of the device with "..". For naming a file to people and other processes
    // only: a file is opened through open or openEntry, never through this path.
    static std::optional<std::string> hostPath(std::string_view devicePath);
    // The device path of a host path inside the device, nothing otherwise.
    static std::optional<std::string> devicePath(std::string_view hostPath);

    // Resolution walks the path one component at a time, reading links itself, as it does where
    // openat2 is missing (tests).
    static void setKernelResolutionEnabledForTesting(bool enabled);

    // Device paths of the standard directories.
    static std::string homeDirectory() { return "/home"; }
    static std::string temporaryDirectory() { return "/tmp"; }
    static std::string libraryDirectory() { return "/home/Library"; }
    static std::string cachesDirectory() { return "/home/Library/Caches"; }
    static std::string preferencesDirectory() { return "/home/Library/Preferences"; }
    static std::string applicationsDirectory() { return "/Applications"; }
    static std::string systemLibraryDirectory() { return "/System/Library"; }
};

// Lexical normalisation of an absolute path: no ".", no "..", no doubled or trailing slashes.
// Nothing when ".." would climb above the root or the path is not absolute.
std::optional<std::string> FNNormalizedAbsolutePath(std::string_view path);

// Joins a device path and a name ("a/b" + "c" = "a/b/c").
std::string FNPathByAppendingComponent(std::string_view path, std::string_view component);
std::string FNLastPathComponent(std::string_view path);
std::string FNPathByDeletingLastComponent(std::string_view path);
std::string FNPathExtension(std::string_view path);
