/*
 * Keeps the record of who is subscribed to a stream purely in the file system; the object itself
 * holds nothing but the host path. Listing and posting both go through openStreamFolder, which
 * checks the stream name and yields a descriptor, and the later steps work relative to that
 * descriptor instead of the path. The folder that was checked is therefore the folder that is
 * used, even if its name changes in between. Posting also tidies up, because a send that finds no
 * reader removes the socket's file.
 */
#include "eventstreams/ESEventStreamDirectory.h"

#include "foundation/FNLog.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaximumStreamNameLength = 128;

// The whole name has to be a positive number: "4242" gives 4242, while "42a" stops at the "a",
// "-5" is not positive, and "." and ".." do not parse at all. This is what keeps the folder's
// other entries from being taken for subscribers.
std::optional<pid_t> processIdOfEntry(const char* name)
{
    pid_t pid = 0;
    const char* end = name + std::strlen(name);
    const auto [next, error] = std::from_chars(name, end, pid);
    if (error != std::errc() || next != end || pid <= 0)
        return std::nullopt;
    return pid;
}

// Whether the bytes are UTF-8 with no control characters.
bool isPrintableUTF8(const std::string& text)
{
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot lead.
        // For "é" (C3 A9), C3 >> 5 is 6, so the length is 2 and one continuation byte must follow.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The length test comes before the continuation bytes are read, so a sequence cut off at
        // the end, such as E2 82, is refused without reading past the text. Leads C0 and C1 could
        // only encode ASCII in two bytes, and leads above F4 lie beyond Unicode's range.
        if (length == 0 || index + length > text.size() || (length == 2 && lead < 0xC2) || (length == 4 && lead > 0xF4))
            return false;
        if (length == 1 && (lead < 0x20 || lead == 0x7F))
            return false;
        for (std::size_t next = 1; next < length; ++next)
            if ((static_cast<unsigned char>(text[index + next]) & 0xC0) != 0x80)
                return false;
        index += length;
    }
    return true;
}

std::vector<pid_t> subscribersInFolder(const FNFileDescriptor& folder)
{
    std::vector<pid_t> pids;
    // The listing gets a descriptor of its own, so the folder's stays usable after it.
    DIR* listing = ::fdopendir(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return pids;
    while (const dirent* entry = ::readdir(listing))
        if (const auto pid = processIdOfEntry(entry->d_name))
            pids.push_back(*pid);
    ::closedir(listing);
    // readdir promises no order, so the ascending order callers are told of comes from here.
    std::sort(pids.begin(), pids.end());
    return pids;
}

} // namespace

ESEventStreamDirectory::ESEventStreamDirectory(std::string hostPath) : hostPath_(std::move(hostPath)) {}

std::string ESEventStreamDirectory::systemPath()
{
    // A variable that is set but empty counts as unset, here and for the runtime directory below.
    if (const char* configured = std::getenv("HEARTH_EVENT_STREAMS"); configured && *configured)
        return configured;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/hearth-event-streams";
    return "/tmp/hearth-event-streams-" + std::to_string(::getuid());
}

bool ESEventStreamDirectory::isValidStreamName(const std::string& stream)
{
    if (stream.empty() || stream.size() > kMaximumStreamNameLength || stream == "." || stream == "..")
        return false;
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they miss the
    // lower bound, as positive ones the upper. Refusing "/" here and the dot names above keeps the
    // name a single component below the host path.
    return std::all_of(stream.begin(), stream.end(), [](char c) { return c > 0x20 && c < 0x7F && c != '/'; });
}

bool ESEventStreamDirectory::isValidEventName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaximumEventNameLength && isPrintableUTF8(name);
}

std::optional<std::string> ESEventStreamDirectory::socketPath(const std::string& stream, pid_t pid) const
{
    std::string path = hostPath_ + "/" + stream + "/" + std::to_string(pid);
    // A path as long as sun_path is already too long, since the terminating null needs a byte too.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::nullopt;
    return path;
}

FNFileDescriptor ESEventStreamDirectory::openStreamFolder(const std::string& stream, bool create) const
{
    if (!isValidStreamName(stream))
        return FNFileDescriptor();
    // An existing entry is accepted because another process may have made it first; the opens
    // below decide whether it really is a folder. Only the last component of the host path is
    // made, so its parent must exist.
    if (create && ::mkdir(hostPath_.c_str(), 0755) != 0 && errno != EEXIST)
        return FNFileDescriptor();
    const FNFileDescriptor top(::open(hostPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top)
        return FNFileDescriptor();
    if (create && ::mkdirat(top.get(), stream.c_str(), 0755) != 0 && errno != EEXIST)
        return FNFileDescriptor();
    // O_NOFOLLOW covers just the final component, which here is the stream's name alone, so the
    // host path itself may still lead through links.
    FNFileDescriptor folder(::openat(top.get(), stream.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Other failures stay quiet; a missing folder merely means that nobody has subscribed yet.
    if (!folder && (errno == ELOOP || errno == ENOTDIR))
        FNLogError("event streams: the folder of %s under %s is not a folder of its own; refused", stream, hostPath_);
    return folder;
}

// With descriptor 7 and process 4242 this gives "/proc/self/fd/7/4242". The address works only in
// this process and only while the folder stays open, and its length does not depend on the host
// path.
std::string ESEventStreamDirectory::socketPathInFolder(const FNFileDescriptor& folder, pid_t pid)
{
    return "/proc/self/fd/" + std::to_string(folder.get()) + "/" + std::to_string(pid);
}

std::vector<pid_t> ESEventStreamDirectory::subscribers(const std::string& stream) const
{
    const FNFileDescriptor folder = openStreamFolder(stream, false);
    return folder ? subscribersInFolder(folder) : std::vector<pid_t>();
}

std::size_t ESEventStreamDirectory::post(const std::string& stream, const std::string& eventName) const
{
    if (!isValidStreamName(stream) || !isValidEventName(eventName)) {
        FNLogError("event streams: refused to post a malformed event on %s", isValidStreamName(stream) ? stream : "a bad stream name");
        return 0;
    }
    // One unbound socket serves all the sends, as each names its own destination.
    const int sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sender < 0) {
        FNLogError("event streams: cannot make a socket to post on %s: %s", stream, std::strerror(errno));
        return 0;
    }
    std::size_t delivered = 0;
    const FNFileDescriptor folder = openStreamFolder(stream, false);
    for (const pid_t pid : folder ? subscribersInFolder(folder) : std::vector<pid_t>()) {
        const std::string path = socketPathInFolder(folder, pid);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        // MSG_DONTWAIT keeps a subscriber with a full queue from holding up the rest; its event is
        // logged as undelivered and its socket stays.
        const ssize_t sent = ::sendto(sender, eventName.data(), eventName.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        if (sent == static_cast<ssize_t>(eventName.size())) {
            delivered += 1;
        } else if (errno == ECONNREFUSED || errno == ENOENT) {
            // Nobody reads the socket any more: its process is gone.
            ::unlinkat(folder.get(), std::to_string(pid).c_str(), 0);
        } else {
            FNLogError("event streams: event %s on %s not delivered to process %d: %s", eventName, stream, pid,
                       std::strerror(errno));
        }
    }
    ::close(sender);
    // Counts the sockets that accepted the event, which says nothing of whether their processes
    // have read it yet.
    return delivered;
}
