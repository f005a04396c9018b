#pragma once

#include "foundation/FNFileDescriptor.h"
#include "foundation/FNObject.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The host directory through which processes meet on event streams: a folder per stream, and in it
// one datagram socket per subscribed process, named by its process id. Posting an event sends its
// name to every socket of the stream.
class ESEventStreamDirectory : public FNObject {
public:
    explicit ESEventStreamDirectory(std::string hostPath);

    // The system's directory: $HEARTH_EVENT_STREAMS when set, else "hearth-event-streams" in
    // $XDG_RUNTIME_DIR, else "/tmp/hearth-event-streams-<uid>".
    static std::string systemPath();

    const std::string& hostPath() const { return hostPath_; }

    // A stream name is one path component of printable characters, at most 128 bytes.
    static bool isValidStreamName(const std::string& stream);
    // An event name is valid UTF-8 without control characters, 1 to 1024 bytes.
    static bool isValidEventName(const std::string& name);
    static constexpr std::size_t kMaximumEventNameLength = 1024;

    // Where a process's socket for a stream lives; nothing when the path would not fit a socket address.
    std::optional<std::string> socketPath(const std::string& stream, pid_t pid) const;
    // The stream's folder, made first when asked; a folder planted as a link (which would put
    // sockets, or take them away, outside the directory) is refused, as is anything not a folder.
    FNFileDescriptor openStreamFolder(const std::string& stream, bool create) const;
    // The address of a socket in a folder opened above, which reaches that very folder whatever
    // its name leads to now.
    static std::string socketPathInFolder(const FNFileDescriptor& folder, pid_t pid);
    // The processes with a socket on the stream, in ascending order.
    std::vector<pid_t> subscribers(const std::string& stream) const;
    // Sends the event to every subscriber and removes the sockets of processes that are gone;
    // returns how many received it. A bad stream or event name is refused with a log line.
    std::size_t post(const std::string& stream, const std::string& eventName) const;

private:
    std::string hostPath_;
};
