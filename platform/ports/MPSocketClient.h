#pragma once

#include "foundation/FNFileDescriptor.h"
#include "ports/MPClient.h"
#include "ports/MPSocketFrame.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

// Another process's end of the socket transport: it looks up services, makes ports and sends
// messages by handle, each wait bounded by real seconds (a peer in another process, never a
// measure of time). Port descriptors of a message sent through it name handles. One thread.
class MPSocketClient {
public:
    // Nothing, and the reason, when no shell serves the host path.
    static std::unique_ptr<MPSocketClient> connectToHostPath(const std::string& hostPath, std::string* error);

    // A send right to the service, or the result that refused it (0 when the shell did not answer).
    struct Named {
        int result = 0;
        std::uint32_t handle = 0;
    };
    Named lookUp(const std::string& serviceName, double seconds = 10);
    Named makePort(std::uint32_t queueLimit = kMPDefaultQueueLimit, double seconds = 10);
    void release(std::uint32_t handle);
    // The send's result as the shell's side gave it; kMPSendInvalidDestination when it gave none.
    int send(std::uint32_t destination, const MPMessage& message, std::uint32_t replyPort = 0, double seconds = 10);

    // A message that reached one of the peer's ports.
    struct Received {
        std::uint32_t port = 0;
        std::uint32_t replyRight = 0;
        MPReply reply;
    };
    std::optional<Received> receive(double seconds = 10);
    // Sends with a reply port of the client's own and waits for what comes back on it.
    std::optional<MPReply> request(std::uint32_t destination, const MPMessage& message, int* sendResult = nullptr,
                                   double seconds = 10);

    // Why the last call came back empty-handed.
    const std::string& lastError() const { return lastError_; }
    int socket() const { return socket_.get(); }

private:
    explicit MPSocketClient(FNFileDescriptor socket) : socket_(std::move(socket)) {}
    bool write(const MPFrame& frame);
    // The next answer of the kind, keeping messages that come before it.
    std::optional<MPFrame> answer(MPFrameKind kind, double seconds);
    std::optional<MPFrame> readFrame(double seconds);

    FNFileDescriptor socket_;
    std::deque<MPFrame> messages_;
    std::uint32_t replyPort_ = 0;
    std::string lastError_;
};
