#include "ports/MPSocketTransport.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "foundation/FNThread.h"
#include "groundwork/GWAuditToken.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounds of one peer: what waits to be written to it (past this it is not read, nor are its
// ports drained), the frames and messages one turn of the loop takes from it, its names.
constexpr std::size_t kMaximumOutgoingFrames = 16;
constexpr int kFramesPerTurn = 32;
constexpr std::size_t kMaximumNamesPerPeer = 4096;
constexpr std::size_t kMaximumPeers = 64;
// The audit session of processes from outside the simulated device.
constexpr std::uint32_t kOutsideSession = 0xFFFFFFFFu;

// A host path reaching the entry through its directory's descriptor, short enough for an address.
std::string addressPath(int directory, const std::string& name)
{
    return "/proc/self/fd/" + std::to_string(directory) + "/" + name;
}

bool fillAddress(sockaddr_un& address, const std::string& path)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

MPFrame answer(MPFrameKind kind, std::uint32_t a, std::uint32_t b = 0)
{
    MPFrame frame;
    frame.kind = kind;
    frame.a = a;
    frame.b = b;
    return frame;
}

} // namespace

struct MPSocketTransport::Peer {
    struct Entry {
        std::shared_ptr<MPPort> port; // a port of the peer's: its messages are written to it
        std::shared_ptr<MPSendRight> right;
    };

    FNFileDescriptor socket;
    MPPeerCredentials credentials;
    std::map<std::uint32_t, Entry> names;
    std::uint32_t nextName = 0x3;
    std::deque<MPFrame> outgoing;

    std::optional<std::uint32_t> add(Entry entry)
    {
        if (names.size() >= kMaximumNamesPerPeer)
            return std::nullopt;
        const std::uint32_t name = nextName;
        nextName += 2;
        names.emplace(name, std::move(entry));
        return name;
    }
};

std::shared_ptr<GWAuditToken> MPSocketTransport::unknownPeerToken(const MPPeerCredentials& credentials)
{
    return GWAuditToken::tokenWithFields({.auid = credentials.uid,
                                          .euid = credentials.uid,
                                          .egid = credentials.gid,
                                          .ruid = credentials.uid,
                                          .rgid = credentials.gid,
                                          .pid = credentials.pid,
                                          .asid = kOutsideSession});
}

bool MPSocketTransport::isOutsidePeerToken(const std::shared_ptr<GWAuditToken>& token)
{
    return token && token->asid() == kOutsideSession;
}

MPSocketTransport::MPSocketTransport(std::string devicePath, std::shared_ptr<FNRunLoop> runLoop)
    : devicePath_(std::move(devicePath)), runLoop_(std::move(runLoop))
{
}

std::shared_ptr<MPSocketTransport> MPSocketTransport::listenAtDevicePath(const std::string& devicePath,
                                                                         std::shared_ptr<FNRunLoop> runLoop)
{
    auto entry = FNDevice::openEntry(devicePath, O_PATH);
    if (!entry) {
        FNLogError("Cannot listen at %@: %s", devicePath, std::strerror(errno));
        return nullptr;
    }
    const int directory = entry->directory.get();
    sockaddr_un address;
    if (!fillAddress(address, addressPath(directory, entry->name))) {
        FNLogError("Cannot listen at %@: the name is too long", devicePath);
        return nullptr;
    }
    struct stat existing {};
    if (::fstatat(directory, entry->name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            FNLogError("Refusing to listen at %@: something other than a socket lies there", devicePath);
            return nullptr;
        }
        FNFileDescriptor probe(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
        if (probe && ::connect(probe.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            FNLogError("Cannot listen at %@: another process serves it", devicePath);
            return nullptr;
        }
        // An earlier run's socket that nobody serves any more.
        ::unlinkat(directory, entry->name.c_str(), 0);
    }
    FNFileDescriptor listening(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    FNFileDescriptor wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    // bind never follows a link at the last name: one planted since the check makes it fail.
    if (!listening || !wake || ::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening.get(), 16) != 0) {
        FNLogError("Cannot listen at %@: %s", devicePath, std::strerror(errno));
        return nullptr;
    }

    auto transport = std::shared_ptr<MPSocketTransport>(new MPSocketTransport(devicePath, std::move(runLoop)));
    transport->listening_ = listening.release();
    transport->wake_ = wake.release();
    transport->directory_ = entry->directory.release();
    transport->entryName_ = entry->name;
    std::weak_ptr<MPSocketTransport> weakTransport = transport;
    transport->source_ = std::make_shared<FNRunLoopSource>(0, [weakTransport] {
        if (auto strong = weakTransport.lock())
            strong->perform();
    });
    transport->runLoop_->addSourceForMode(transport->source_, kFNRunLoopCommonModes);
    transport->rewatch();
    transport->watcher_ = FNStartThread("MPSocketTransport", [raw = transport.get()] { raw->watch(); });
    FNLogInfo("Serving the named ports at %@", devicePath);
    return transport;
}

MPSocketTransport::~MPSocketTransport()
{
    invalidate();
}

void MPSocketTransport::invalidate()
{
    {
        std::lock_guard lock(watchMutex_);
        stopping_ = true;
    }
    watchChanged_.notify_all();
    if (wake_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
    if (watcher_.joinable())
        watcher_.join();
    if (source_) {
        source_->invalidate();
        source_.reset();
    }
    peers_.clear();
    if (listening_ >= 0) {
        ::close(std::exchange(listening_, -1));
        ::unlinkat(directory_, entryName_.c_str(), 0);
    }
    if (directory_ >= 0)
        ::close(std::exchange(directory_, -1));
    if (wake_ >= 0)
        ::close(std::exchange(wake_, -1));
}

void MPSocketTransport::watch()
{
    std::uint64_t seen = 0;
    bool waitForPerform = false;
    std::vector<pollfd> descriptors;
    while (true) {
        {
            std::unique_lock lock(watchMutex_);
            if (waitForPerform)
                watchChanged_.wait(lock, [&] { return generation_ != seen || stopping_; });
            if (stopping_)
                return;
            seen = generation_;
            descriptors.assign(1, pollfd{wake_, POLLIN, 0});
            for (const auto& [fd, events] : watched_)
                descriptors.push_back(pollfd{fd, events, 0});
        }
        if (::poll(descriptors.data(), descriptors.size(), -1) < 0 && errno != EINTR)
            return;
        if (descriptors[0].revents) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t read = ::read(wake_, &count, sizeof count);
        }
        waitForPerform = false;
        for (std::size_t i = 1; i < descriptors.size(); ++i)
            waitForPerform |= descriptors[i].revents != 0;
        if (waitForPerform) {
            std::lock_guard lock(watchMutex_);
            if (source_)
                source_->signal();
        }
    }
}

void MPSocketTransport::rewatch()
{
    {
        std::lock_guard lock(watchMutex_);
        watched_.clear();
        if (peers_.size() < kMaximumPeers)
            watched_.emplace_back(listening_, POLLIN);
        for (const auto& [fd, peer] : peers_) {
            // A peer whose answers wait is not read until it takes them.
            const bool backedUp = peer->outgoing.size() >= kMaximumOutgoingFrames;
            watched_.emplace_back(fd, short((backedUp ? 0 : POLLIN) | (peer->outgoing.empty() ? 0 : POLLOUT)));
        }
        ++generation_;
    }
    watchChanged_.notify_all();
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void MPSocketTransport::perform()
{
    acceptPeers();
    std::vector<std::pair<int, const char*>> ended;
    for (auto& [fd, peer] : peers_) {
        if (!flush(*peer)) {
            ended.emplace_back(fd, "it stopped reading");
            continue;
        }
        if (peer->outgoing.size() < kMaximumOutgoingFrames && !readFrames(*peer)) {
            flush(*peer);
            ended.emplace_back(fd, "its connection ended");
            continue;
        }
        forwardMessages(*peer);
        if (!flush(*peer))
            ended.emplace_back(fd, "it stopped reading");
    }
    for (const auto& [fd, why] : ended)
        closePeer(fd, why);
    rewatch();
}

void MPSocketTransport::acceptPeers()
{
    while (peers_.size() < kMaximumPeers) {
        FNFileDescriptor socket(::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket)
            return;
        ucred credentials{};
        socklen_t length = sizeof credentials;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
            FNLog("Refusing a peer whose credentials cannot be read: %s", std::strerror(errno));
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->credentials = {credentials.pid, credentials.uid, credentials.gid};
        FNLogDebug("A peer connected to the named ports: pid %d uid %u", int(credentials.pid), unsigned(credentials.uid));
        const int fd = socket.get();
        peer->socket = std::move(socket);
        peers_.emplace(fd, std::move(peer));
    }
}

bool MPSocketTransport::readFrames(Peer& peer)
{
    for (int count = 0; count < kFramesPerTurn; ++count) {
        if (peer.outgoing.size() >= kMaximumOutgoingFrames)
            return true;
        auto frame = MPReadFrame(peer.socket.get());
        if (!frame) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            if (errno == EBADMSG) {
                FNLog("Ending the connection of pid %d: a damaged frame", int(peer.credentials.pid));
                MPFrame error = answer(MPFrameKind::Error, std::uint32_t(kMPFrameDamaged));
                const std::string reason = "damaged frame";
                error.payload.assign(reason.begin(), reason.end());
                peer.outgoing.push_back(std::move(error));
            }
            return false;
        }
        if (!handleFrame(peer, std::move(*frame)))
            return false;
    }
    // More may wait: another turn, after the loop's other sources.
    source_->signal();
    return true;
}

bool MPSocketTransport::handleFrame(Peer& peer, MPFrame frame)
{
    switch (frame.kind) {
    case MPFrameKind::LookUp: {
        const std::string name(frame.payload.begin(), frame.payload.end());
        if (name.empty() || name.size() > kMPFrameMaximumServiceNameLength || name.find('\0') != std::string::npos ||
            !frame.outOfLine.empty())
            break;
        auto right = MPBootstrap::lookUp(name);
        auto handle = right ? peer.add({nullptr, std::move(right)}) : std::nullopt;
        peer.outgoing.push_back(handle ? answer(MPFrameKind::Name, kMPSuccess, *handle)
                                       : answer(MPFrameKind::Name, std::uint32_t(kMPSendInvalidDestination)));
        return true;
    }
    case MPFrameKind::MakePort: {
        if (!frame.payload.empty() || !frame.outOfLine.empty())
            break;
        auto port = MPPort::make();
        port->setQueueLimit(frame.a ? frame.a : kMPDefaultQueueLimit);
        std::weak_ptr<FNRunLoopSource> weakSource = source_;
        port->setArrivalHandler([weakSource] {
            if (auto source = weakSource.lock())
                source->signal();
        });
        auto handle = peer.add({std::move(port), nullptr});
        peer.outgoing.push_back(handle ? answer(MPFrameKind::Name, kMPSuccess, *handle)
                                       : answer(MPFrameKind::Name, std::uint32_t(kMPSendQueueFull)));
        return true;
    }
    case MPFrameKind::Send:
        handleSend(peer, frame);
        return true;
    case MPFrameKind::Release:
        if (!frame.payload.empty() || !frame.outOfLine.empty())
            break;
        peer.names.erase(frame.a);
        return true;
    default:
        break;
    }
    FNLog("Ending the connection of pid %d: a frame of kind %u that cannot be", int(peer.credentials.pid),
          unsigned(frame.kind));
    MPFrame error = answer(MPFrameKind::Error, std::uint32_t(kMPFrameDamaged));
    const std::string reason = "damaged frame";
    error.payload.assign(reason.begin(), reason.end());
    peer.outgoing.push_back(std::move(error));
    return false;
}

void MPSocketTransport::handleSend(Peer& peer, MPFrame& frame)
{
    const auto refuse = [&](int result) { peer.outgoing.push_back(answer(MPFrameKind::Sent, std::uint32_t(result))); };
    auto destination = peer.names.find(frame.a);
    if (destination == peer.names.end())
        return refuse(kMPSendInvalidDestination);
    std::shared_ptr<MPSendRight> right = destination->second.right;
    if (!right && destination->second.port)
        right = destination->second.port->makeSendRight();

    MPMessage message;
    message.bytes = std::move(frame.payload);
    FNData& bytes = message.bytes;
    if (bytes.size() < kMPHeaderSize)
        return refuse(kMPSendInvalidData);
    // The rights the descriptors name, by handle; moved rights leave the peer once the send took.
    std::vector<std::uint32_t> moved;
    std::size_t regions = 0;
    if (MPReadWord(bytes, 0) & kMPMessageComplex) {
        if (bytes.size() < kMPHeaderSize + 4)
            return refuse(kMPSendInvalidData);
        const std::uint32_t count = MPReadWord(bytes, kMPHeaderSize);
        if (count > (bytes.size() - kMPHeaderSize - 4) / kMPDescriptorSize)
            return refuse(kMPSendInvalidData);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = kMPHeaderSize + 4 + i * kMPDescriptorSize;
            const std::uint8_t type = bytes[at + 11];
            if (type == kMPDescriptorOutOfLine) {
                if (regions >= frame.outOfLine.size() || MPReadWord(bytes, at + 4) != frame.outOfLine[regions].size())
                    return refuse(kMPSendInvalidData);
                ++regions;
                continue;
            }
            if (type != kMPDescriptorPort)
                return refuse(kMPSendInvalidData);
            const std::uint32_t handle = MPReadWord(bytes, at);
            auto named = peer.names.find(handle);
            if (named == peer.names.end())
                return refuse(kMPSendInvalidData);
            const std::uint8_t disposition = bytes[at + 10];
            const Peer::Entry& entry = named->second;
            std::shared_ptr<MPSendRight> carried;
            if (disposition == kMPDispositionMakeSend && entry.port)
                carried = entry.port->makeSendRight();
            else if (disposition == kMPDispositionMakeSendOnce && entry.port)
                carried = entry.port->makeSendOnceRight();
            else if ((disposition == kMPDispositionCopySend || disposition == kMPDispositionMoveSend) && entry.right &&
                     !entry.right->isSendOnce())
                carried = entry.right;
            else if (disposition == kMPDispositionMoveSendOnce && entry.right && entry.right->isSendOnce())
                carried = entry.right;
            else
                return refuse(kMPSendInvalidData);
            if (disposition == kMPDispositionMoveSend || disposition == kMPDispositionMoveSendOnce)
                moved.push_back(handle);
            message.ports.push_back(std::move(carried));
        }
    }
    if (regions != frame.outOfLine.size())
        return refuse(kMPSendInvalidData);
    message.outOfLine = std::move(frame.outOfLine);
    if (frame.b) {
        auto reply = peer.names.find(frame.b);
        if (reply == peer.names.end() || !reply->second.port)
            return refuse(kMPSendInvalidData);
        message.replyTo = reply->second.port->makeSendOnceRight();
    }
    std::shared_ptr<GWAuditToken> sender = resolver_ ? resolver_(peer.credentials) : nullptr;
    if (!sender)
        sender = unknownPeerToken(peer.credentials);
    const int result = right->send(std::move(message), sender);
    if (result == kMPSuccess) {
        for (std::uint32_t handle : moved)
            peer.names.erase(handle);
        if (right->isSendOnce())
            peer.names.erase(frame.a);
    }
    refuse(result);
}

void MPSocketTransport::forwardMessages(Peer& peer)
{
    int forwarded = 0;
    std::vector<std::pair<std::uint32_t, std::shared_ptr<MPPort>>> ports;
    for (const auto& [name, entry] : peer.names)
        if (entry.port)
            ports.emplace_back(name, entry.port);
    for (const auto& [name, port] : ports) {
        while (peer.outgoing.size() < kMaximumOutgoingFrames) {
            if (forwarded == kFramesPerTurn) {
                source_->signal();
                return;
            }
            auto message = port->tryReceive();
            if (!message)
                break;
            ++forwarded;
            MPFrame frame = answer(MPFrameKind::Message, name);
            FNData& bytes = message->bytes;
            // Each carried right becomes a name of the peer's, written where its descriptor names it.
            std::size_t carried = 0;
            bool complete = true;
            if (MPReadWord(bytes, 0) & kMPMessageComplex) {
                const std::uint32_t count = MPReadWord(bytes, kMPHeaderSize);
                for (std::uint32_t i = 0; i < count && carried < message->ports.size(); ++i) {
                    const std::size_t at = kMPHeaderSize + 4 + i * kMPDescriptorSize;
                    if (bytes[at + 11] != kMPDescriptorPort)
                        continue;
                    auto& right = message->ports[carried++];
                    auto handle = right ? peer.add({nullptr, std::move(right)}) : std::optional<std::uint32_t>(0);
                    complete &= handle.has_value();
                    MPWriteWord(bytes, at, handle.value_or(0));
                }
            }
            if (message->replyTo) {
                auto handle = peer.add({nullptr, std::move(message->replyTo)});
                complete &= handle.has_value();
                frame.b = handle.value_or(0);
            }
            if (!complete)
                FNLog("pid %d holds too many names: a message to it loses its rights", int(peer.credentials.pid));
            frame.payload = std::move(bytes);
            frame.outOfLine = std::move(message->outOfLine);
            peer.outgoing.push_back(std::move(frame));
        }
    }
}

bool MPSocketTransport::flush(Peer& peer)
{
    while (!peer.outgoing.empty()) {
        if (!MPWriteFrame(peer.socket.get(), peer.outgoing.front()))
            return errno == EAGAIN || errno == EWOULDBLOCK;
        peer.outgoing.pop_front();
    }
    return true;
}

void MPSocketTransport::closePeer(int socket, const char* why)
{
    auto found = peers_.find(socket);
    if (found == peers_.end())
        return;
    const MPPeerCredentials credentials = found->second->credentials;
    FNLogDebug("The peer pid %d left the named ports: %s", int(credentials.pid), why);
    // Its ports die with it (their senders hear it); the rights it held go.
    peers_.erase(found);
    if (peerClosed_)
        peerClosed_(credentials);
}

std::string MPSocketTransport::description() const
{
    return FNFormat("<MPSocketTransport: %s; %zu peers>", devicePath_.c_str(), peers_.size());
}
