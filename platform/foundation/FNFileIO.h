#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNValue.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

struct stat;

// Whole-file reading and atomic writing. The plain functions take device paths, opened through
// FNDevice (resolved beneath the device directory; a path that leads outside fails); the
// ...AtHostPath ones are for host system paths outside any device, named as such by their callers
// (the daemon's published files, files under /proc). Failures return nothing or false and, when
// asked, a sentence saying why.

inline constexpr std::size_t kFNDataDefaultMaxBytes = 64 * 1024 * 1024;

// The contents of a regular file; fails for a missing file (errno ENOENT), a directory or other
// non-regular file (EISDIR, EINVAL), a file larger than maxBytes (EFBIG) or a path that leads out of
// the device (EXDEV). When asked, the status of what was read (a link's target) comes from the same
// open, taken before its contents are read, so a caller needs no separate look at the file.
std::optional<FNData> FNDataWithContentsOfFile(const std::string& devicePath, std::string* error = nullptr,
                                               std::size_t maxBytes = kFNDataDefaultMaxBytes,
                                               struct stat* status = nullptr);
std::optional<FNData> FNDataWithContentsOfFileAtHostPath(const std::string& hostPath, std::string* error = nullptr,
                                                         std::size_t maxBytes = kFNDataDefaultMaxBytes);

// Replaces the file atomically: readers see the old contents or the new, never a mix. The data goes
// to a fresh temporary file beside the target, is synced and renamed over it; a symbolic link at the
// target is replaced, never followed. The parent directory must exist.
bool FNDataWriteToFile(const FNData& data, const std::string& devicePath, std::string* error = nullptr);
// The same, with a step run once the new contents are whole and synced beside the target and just
// before they replace it; a write that fails before then (a full disk) never runs it.
bool FNDataWriteToFileReplacing(const FNData& data, const std::string& devicePath,
                                const std::function<void()>& beforeReplacing, std::string* error = nullptr);
bool FNDataWriteToFileAtHostPath(const FNData& data, const std::string& hostPath, std::string* error = nullptr);
