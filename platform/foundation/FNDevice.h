#pragma once

#include <optional>
#include <string>
#include <string_view>

// The simulated device is a directory on the host. Every absolute path the system names
// ("/tmp/...", "/Library/...", "/Applications/...", the user's home) lives inside it, and this is
// the one place that turns such a device path into a host path.
class FNDevice {
public:
    // The host directory of the device; set once at start (and by tests).
    static void setRootPath(const std::string& hostPath);
    static std::string rootPath();
    static bool hasRootPath();

    // The host path of an absolute device path, lexically normalised; nothing for a relative
    // path or one that climbs out of the device with "..".
    static std::optional<std::string> hostPath(std::string_view devicePath);
    // The device path of a host path inside the device, nothing otherwise.
    static std::optional<std::string> devicePath(std::string_view hostPath);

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
