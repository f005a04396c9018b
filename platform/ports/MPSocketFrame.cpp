#include "ports/MPSocketFrame.h"

#include "foundation/FNFileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A region as a memory file the receiver can read but no longer change.
FNFileDescriptor memoryFileWithBytes(const FNData& bytes)
{
    FNFileDescriptor file(::memfd_create("hearth-region", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!file)
        return file;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return FNFileDescriptor();
        }
        written += std::size_t(count);
    }
    ::fcntl(file.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return file;
}

// The region's bytes, bounded: nothing for a descriptor that is no regular file or memory file,
// or one bigger than what is left of the bound.
std::optional<FNData> bytesOfRegion(int fd, std::size_t& budget)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 || std::size_t(info.st_size) > budget)
        return std::nullopt;
    FNData bytes(std::size_t(info.st_size));
    std::size_t read = 0;
    while (read < bytes.size()) {
        const ssize_t count = ::pread(fd, bytes.data() + read, bytes.size() - read, off_t(read));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return std::nullopt;
        read += std::size_t(count);
    }
    budget -= bytes.size();
    return bytes;
}

} // namespace

bool MPWriteFrame(int socket, const MPFrame& frame)
{
    if (frame.outOfLine.size() > kMPFrameMaximumDescriptors || frame.payload.size() > kMPMaximumMessageSize) {
        errno = EMSGSIZE;
        return false;
    }
    FNData bytes;
    MPAppendWord(bytes, std::uint32_t(frame.kind));
    MPAppendWord(bytes, frame.a);
    MPAppendWord(bytes, frame.b);
    bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());

    std::vector<FNFileDescriptor> files;
    for (const FNData& region : frame.outOfLine) {
        files.push_back(memoryFileWithBytes(region));
        if (!files.back())
            return false;
    }
    iovec vector{bytes.data(), bytes.size()};
    msghdr header{};
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMPFrameMaximumDescriptors)] = {};
    if (!files.empty()) {
        header.msg_control = control;
        header.msg_controllen = CMSG_SPACE(sizeof(int) * files.size());
        cmsghdr* message = CMSG_FIRSTHDR(&header);
        message->cmsg_level = SOL_SOCKET;
        message->cmsg_type = SCM_RIGHTS;
        message->cmsg_len = CMSG_LEN(sizeof(int) * files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const int fd = files[i].get();
            std::memcpy(CMSG_DATA(message) + i * sizeof(int), &fd, sizeof fd);
        }
    }
    ssize_t sent;
    do
        sent = ::sendmsg(socket, &header, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == ssize_t(bytes.size());
}

std::optional<MPFrame> MPReadFrame(int socket)
{
    // One buffer a thread, big enough to tell an oversized frame: no frame costs a fresh one.
    thread_local FNData bytes(kMPFrameMaximumSize + 1);
    iovec vector{bytes.data(), bytes.size()};
    msghdr header{};
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMPFrameMaximumDescriptors)];
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t received;
    do
        received = ::recvmsg(socket, &header, MSG_CMSG_CLOEXEC);
    while (received < 0 && errno == EINTR);
    if (received < 0)
        return std::nullopt;

    // Whatever came, every descriptor is owned here and closed.
    std::vector<FNFileDescriptor> files;
    for (cmsghdr* message = CMSG_FIRSTHDR(&header); message; message = CMSG_NXTHDR(&header, message)) {
        if (message->cmsg_level != SOL_SOCKET || message->cmsg_type != SCM_RIGHTS)
            continue;
        const std::size_t count = (message->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(message) + i * sizeof(int), sizeof fd);
            files.emplace_back(fd);
        }
    }
    if (received == 0 && files.empty()) {
        errno = 0;
        return std::nullopt;
    }
    if ((header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || std::size_t(received) < kMPFrameHeaderSize ||
        std::size_t(received) > kMPFrameMaximumSize) {
        errno = EBADMSG;
        return std::nullopt;
    }
    MPFrame frame;
    frame.kind = MPFrameKind(MPReadWord(bytes, 0));
    frame.a = MPReadWord(bytes, 4);
    frame.b = MPReadWord(bytes, 8);
    frame.payload.assign(bytes.begin() + kMPFrameHeaderSize, bytes.begin() + received);
    std::size_t budget = kMPMaximumOutOfLineSize;
    for (const FNFileDescriptor& file : files) {
        auto region = bytesOfRegion(file.get(), budget);
        if (!region) {
            errno = EBADMSG;
            return std::nullopt;
        }
        frame.outOfLine.push_back(std::move(*region));
    }
    return frame;
}
