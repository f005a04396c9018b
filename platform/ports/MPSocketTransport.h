#pragma once

#include "foundation/FNObject.h"
#include "ports/MPSocketFrame.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FNRunLoop;
class FNRunLoopSource;
class GWAuditToken;

// The named ports reachable from other processes: a Unix-domain packet socket inside the device,
// each connected peer holding ports and rights of this process through handles. A peer looks up
// services by name, makes ports of its own (whose messages are written to it), and sends messages
// stamped with the token its socket's credentials map to, never one it names. A damaged frame
// ends that peer's connection with an Error frame; a peer that does not read gets nothing more
// until it does, so its ports fill to their limits and their senders hear it; a peer's end
// releases everything it held. The socket is read by a run-loop source on the loop given (a
// watcher thread only waits on the descriptors and signals it). Made and used on that loop's thread.
class MPSocketTransport : public FNObject {
public:
    using TokenResolver = std::function<std::shared_ptr<GWAuditToken>(const MPPeerCredentials&)>;
    using PeerHandler = std::function<void(const MPPeerCredentials&)>;

    // Listens at the device path; nil, with a log line, when the path leaves the device, its
    // directory is missing, something other than a socket lies there (a planted link) or another
    // process serves it. A stale socket of an earlier run is replaced.
    static std::shared_ptr<MPSocketTransport> listenAtDevicePath(const std::string& devicePath,
                                                                 std::shared_ptr<FNRunLoop> runLoop);
    ~MPSocketTransport() override;

    // Who a peer's messages come from (unknownPeerToken when none is set or it answers nil).
    void setTokenResolver(TokenResolver resolver) { resolver_ = std::move(resolver); }
    // A peer's connection ended, for whatever reason.
    void setPeerClosedHandler(PeerHandler handler) { peerClosed_ = std::move(handler); }
    // The token of a process the device does not know: its credentials, in a session no simulated
    // process has, so it never equals a simulated process's token.
    static std::shared_ptr<GWAuditToken> unknownPeerToken(const MPPeerCredentials& credentials);
    static bool isOutsidePeerToken(const std::shared_ptr<GWAuditToken>& token);

    const std::string& devicePath() const { return devicePath_; }
    std::size_t peerCount() const { return peers_.size(); }
    // Closes every connection and the socket, and removes its entry.
    void invalidate();

    std::string description() const override;

    struct Peer;

private:
    MPSocketTransport(std::string devicePath, std::shared_ptr<FNRunLoop> runLoop);
    void perform();
    void acceptPeers();
    // False when the peer is done with.
    bool readFrames(Peer& peer);
    bool handleFrame(Peer& peer, MPFrame frame);
    void handleSend(Peer& peer, MPFrame& frame);
    void forwardMessages(Peer& peer);
    bool flush(Peer& peer);
    void closePeer(int socket, const char* why);
    void watch();
    void rewatch();

    const std::string devicePath_;
    const std::shared_ptr<FNRunLoop> runLoop_;
    std::shared_ptr<FNRunLoopSource> source_;
    int listening_ = -1;
    int directory_ = -1;
    std::string entryName_;
    int wake_ = -1;
    TokenResolver resolver_;
    PeerHandler peerClosed_;
    std::map<int, std::unique_ptr<Peer>> peers_;

    // Shared with the watcher thread.
    std::mutex watchMutex_;
    std::condition_variable watchChanged_;
    std::vector<std::pair<int, short>> watched_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::thread watcher_;
};
