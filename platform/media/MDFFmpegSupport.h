#pragma once

#include <cstdint>
#include <string>

// What the layer's readers and writers share over the FFmpeg libraries.

// The libraries' text for an error code.
std::string MDErrorText(int code);
// Their own messages would go past the system log; the layer reports its failures itself.
void MDQuietFFmpegLogs();
// The seek of an in-memory stream of the size: moves the position (or answers the size, for
// AVSEEK_SIZE); a negative error for a place outside the stream, leaving the position as it was.
std::int64_t MDMemoryStreamSeek(std::int64_t& position, std::int64_t size, std::int64_t offset, int whence);

// The buffer each in-memory stream hands the libraries.
inline constexpr int kMDIOBufferBytes = 64 * 1024;
