#pragma once

#include "foundation/FNDate.h"

#include <optional>
#include <string>

// Small file questions and chores of the shell, over the device's file manager.

// Whether a symbolic link (not what it points to) is at the path.
bool HTFIsSymbolicLinkAtPath(const std::string& path);
// Nothing when no item is at the path.
std::optional<FNDate> HTFModificationDateForPath(const std::string& path);
// Makes the directory, with its parents, when it is missing. True when a directory is at the path
// afterwards; something else in the way, or a failure, is logged and gives false.
bool HTFEnsureDirectoryExistsAtPath(const std::string& path);
// The caches directory inside an application's sandbox ("<sandbox>/Library/Caches"); empty for an
// empty sandbox path (an application without a sandbox has no caches of its own).
std::string HTFCachesPathForSandboxPath(const std::string& sandboxPath);
