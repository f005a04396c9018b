#include "ports/MPSocketClient.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

std::unique_ptr<MPSocketClient> MPSocketClient::connectToHostPath(const std::string& hostPath, std::string* error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (hostPath.size() >= sizeof address.sun_path) {
        if (error)
            *error = "the socket path is too long: " + hostPath;
        return nullptr;
    }
    std::memcpy(address.sun_path, hostPath.c_str(), hostPath.size() + 1);
    FNFileDescriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!socket || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (error)
            *error = "no shell serves " + hostPath + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    return std::unique_ptr<MPSocketClient>(new MPSocketClient(std::move(socket)));
}

bool MPSocketClient::write(const MPFrame& frame)
{
    if (MPWriteFrame(socket_.get(), frame))
        return true;
    lastError_ = std::string("the shell's socket did not take the frame: ") + std::strerror(errno);
    return false;
}

std::optional<MPFrame> MPSocketClient::readFrame(double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd descriptor{socket_.get(), POLLIN, 0};
        const int ready = ::poll(&descriptor, 1, int(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            lastError_ = "the shell did not answer in time";
            return std::nullopt;
        }
        auto frame = MPReadFrame(socket_.get());
        if (!frame) {
            lastError_ = errno == 0 ? "the shell ended the connection" : std::string("unreadable answer: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (frame->kind == MPFrameKind::Error) {
            lastError_ = "the shell ended the connection: " + std::string(frame->payload.begin(), frame->payload.end());
            return std::nullopt;
        }
        return frame;
    }
}

std::optional<MPFrame> MPSocketClient::answer(MPFrameKind kind, double seconds)
{
    while (auto frame = readFrame(seconds)) {
        if (frame->kind == kind)
            return frame;
        if (frame->kind == MPFrameKind::Message)
            messages_.push_back(std::move(*frame));
    }
    return std::nullopt;
}

MPSocketClient::Named MPSocketClient::lookUp(const std::string& serviceName, double seconds)
{
    MPFrame frame;
    frame.kind = MPFrameKind::LookUp;
    frame.payload.assign(serviceName.begin(), serviceName.end());
    if (!write(frame))
        return {};
    auto named = answer(MPFrameKind::Name, seconds);
    if (!named)
        return {};
    if (named->a != kMPSuccess)
        lastError_ = "no service named " + serviceName;
    return {int(named->a), named->b};
}

MPSocketClient::Named MPSocketClient::makePort(std::uint32_t queueLimit, double seconds)
{
    MPFrame frame;
    frame.kind = MPFrameKind::MakePort;
    frame.a = queueLimit;
    if (!write(frame))
        return {};
    auto named = answer(MPFrameKind::Name, seconds);
    return named ? Named{int(named->a), named->b} : Named{};
}

void MPSocketClient::release(std::uint32_t handle)
{
    MPFrame frame;
    frame.kind = MPFrameKind::Release;
    frame.a = handle;
    write(frame);
}

int MPSocketClient::send(std::uint32_t destination, const MPMessage& message, std::uint32_t replyPort, double seconds)
{
    MPFrame frame;
    frame.kind = MPFrameKind::Send;
    frame.a = destination;
    frame.b = replyPort;
    frame.payload = message.bytes;
    frame.outOfLine = message.outOfLine;
    if (!write(frame))
        return kMPSendInvalidDestination;
    auto sent = answer(MPFrameKind::Sent, seconds);
    if (!sent)
        return kMPSendInvalidDestination;
    return int(sent->a);
}

std::optional<MPSocketClient::Received> MPSocketClient::receive(double seconds)
{
    std::optional<MPFrame> frame;
    if (!messages_.empty()) {
        frame = std::move(messages_.front());
        messages_.pop_front();
    } else {
        frame = answer(MPFrameKind::Message, seconds);
    }
    if (!frame)
        return std::nullopt;
    return Received{frame->a, frame->b, MPReply{std::move(frame->payload), std::move(frame->outOfLine)}};
}

std::optional<MPReply> MPSocketClient::request(std::uint32_t destination, const MPMessage& message, int* sendResult,
                                               double seconds)
{
    if (!replyPort_) {
        const Named port = makePort(1, seconds);
        if (port.result != kMPSuccess || !port.handle) {
            if (sendResult)
                *sendResult = kMPSendInvalidDestination;
            return std::nullopt;
        }
        replyPort_ = port.handle;
    }
    const int sent = send(destination, message, replyPort_, seconds);
    if (sendResult)
        *sendResult = sent;
    if (sent != kMPSuccess) {
        if (lastError_.empty())
            lastError_ = "the send was refused";
        return std::nullopt;
    }
    while (auto received = receive(seconds))
        if (received->port == replyPort_)
            return std::move(received->reply);
    return std::nullopt;
}
