#pragma once

#include "foundation/FNValue.h"
#include "ports/MPPort.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The named ports over a Unix-domain packet socket: each packet is one frame of three words (its
// kind and two arguments) and a payload. A peer holds ports and rights through handles the
// shell's side gives it; a message travels in the same layout as in-process, its port descriptors
// naming handles, its out-of-line regions as file descriptors passed with the frame, in
// descriptor order.
inline constexpr std::size_t kMPFrameHeaderSize = 12;
inline constexpr std::size_t kMPFrameMaximumSize = kMPFrameHeaderSize + kMPMaximumMessageSize;
inline constexpr std::size_t kMPFrameMaximumDescriptors = 16;
inline constexpr std::size_t kMPFrameMaximumServiceNameLength = 128;

enum class MPFrameKind : std::uint32_t {
    // From a peer.
    LookUp = 1, // payload: the service name; answered by Name
    MakePort = 2, // a: the queue limit; answered by Name
    Send = 3, // a: the destination's handle, b: the reply port's handle or 0; payload: the message; answered by Sent
    Release = 4, // a: the handle given up; not answered
    // From the shell's side.
    Name = 101, // a: the result, b: the handle
    Sent = 103, // a: the send's result
    Message = 104, // a: the handle of the peer's port it reached, b: the handle of its reply right or 0
    Error = 106, // a: the result; payload: the reason. The connection ends after it.
};

// A refusal of a frame itself (not of a message it carries).
inline constexpr int kMPFrameDamaged = 0x10000011;

struct MPPeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// One frame as it travels: the three words and the payload; the regions the descriptors carry.
struct MPFrame {
    MPFrameKind kind = MPFrameKind::Error;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    FNData payload;
    std::vector<FNData> outOfLine;
};

// Writes the frame on the socket, its regions as sealed memory files; false (errno set) when the
// socket did not take it whole. EAGAIN on a non-blocking socket that is full.
bool MPWriteFrame(int socket, const MPFrame& frame);
// Reads one frame: the frame, or nothing with errno set (0 for the peer's end, EBADMSG for a
// damaged frame: cut short, oversized, too many or unreadable descriptors, regions past the bounds).
// Every descriptor received is closed.
std::optional<MPFrame> MPReadFrame(int socket);
