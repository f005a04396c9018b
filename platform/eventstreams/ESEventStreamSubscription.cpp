/*
 * Ties a socket file in a stream's folder to the lifetime of an object. The subscribe method does
 * the work that can fail, in order: check the name and path length, open the folder, clear a
 * leftover file, bind. Only then does it build the object, which takes over both descriptors and
 * removes the file when destroyed. Reading drains whatever has queued up and checks it again,
 * since any process able to reach the socket can send to it without going through the directory's
 * post.
 */
#include "eventstreams/ESEventStreamSubscription.h"

#include "eventstreams/ESEventStreamDirectory.h"
#include "foundation/FNLog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

std::shared_ptr<ESEventStreamSubscription> ESEventStreamSubscription::subscribe(const ESEventStreamDirectory& directory,
                                                                                const std::string& stream)
{
    if (!ESEventStreamDirectory::isValidStreamName(stream)) {
        FNLogError("event streams: refused to subscribe to a bad stream name");
        return nullptr;
    }
    // The bind below uses a short address through the open folder, so it would not notice an
    // overlong path. Checking first refuses it before any folder is made, and lets the log line
    // after a failed bind dereference the path.
    if (!directory.socketPath(stream, ::getpid())) {
        FNLogError("event streams: the socket path for %s under %s is too long", stream, directory.hostPath());
        return nullptr;
    }
    // Bound through the folder opened here, so the socket lands beneath the directory and nowhere else.
    FNFileDescriptor folder = directory.openStreamFolder(stream, true);
    if (!folder) {
        FNLogError("event streams: cannot make the directory of %s under %s: %s", stream, directory.hostPath(),
                   std::strerror(errno));
        return nullptr;
    }
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        FNLogError("event streams: cannot make a socket for %s: %s", stream, std::strerror(errno));
        return nullptr;
    }
    // A socket under our process id can only be left by a dead process that had the same id.
    const std::string name = std::to_string(::getpid());
    ::unlinkat(folder.get(), name.c_str(), 0);
    const std::string path = ESEventStreamDirectory::socketPathInFolder(folder, ::getpid());
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        FNLogError("event streams: cannot bind %s: %s", *directory.socketPath(stream, ::getpid()), std::strerror(errno));
        ::close(socket);
        return nullptr;
    }
    return std::make_shared<ESEventStreamSubscription>(stream, std::move(folder), name, socket);
}

// Takes ownership of a socket already bound under socketName in the folder; the destructor closes
// it, so the caller must not.
ESEventStreamSubscription::ESEventStreamSubscription(std::string stream, FNFileDescriptor folder, std::string socketName,
                                                     int socket)
    : stream_(std::move(stream)), folder_(std::move(folder)), socketName_(std::move(socketName)), socket_(socket)
{
}

// Removing the file by way of the kept descriptor reaches the folder the socket was bound in, even
// if that was renamed since. The file is named by process id alone, so an older subscription of
// this process to the same stream must be gone before a new one is made.
ESEventStreamSubscription::~ESEventStreamSubscription()
{
    ::unlinkat(folder_.get(), socketName_.c_str(), 0);
    ::close(socket_);
}

std::vector<std::string> ESEventStreamSubscription::receiveEvents()
{
    std::vector<std::string> events;
    char buffer[ESEventStreamDirectory::kMaximumEventNameLength + 1];
    for (;;) {
        // MSG_TRUNC makes recv return the datagram's real length even when the buffer holds less.
        // A 4000-byte datagram returns 4000 with 1025 bytes copied, so the length check below
        // catches it, and the std::min keeps the string within the buffer.
        const ssize_t length = ::recv(socket_, buffer, sizeof(buffer), MSG_DONTWAIT | MSG_TRUNC);
        // An empty queue ends the loop here as an error. A length of 0 is an empty datagram, not
        // the end, and goes on to be dropped as malformed.
        if (length < 0)
            break;
        std::string name(buffer, std::min(static_cast<std::size_t>(length), sizeof(buffer)));
        if (static_cast<std::size_t>(length) > ESEventStreamDirectory::kMaximumEventNameLength
            || !ESEventStreamDirectory::isValidEventName(name)) {
            FNLogError("event streams: dropped a malformed event on %s", stream_);
            continue;
        }
        events.push_back(std::move(name));
    }
    return events;
}
