#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNQueue;
class GWAuditToken;
class MPSendRight;

// Message layout shared by both ends: 32-bit little-endian words.
inline constexpr std::uint32_t kMPMessageComplex = 0x80000000u;
inline constexpr std::size_t kMPHeaderSize = 24;
inline constexpr std::size_t kMPDescriptorSize = 12;
inline constexpr std::size_t kMPNDRSize = 8;
// Format word, size word, sequence number, security token, then the sender's audit token.
inline constexpr std::size_t kMPAuditTrailerSize = 52;
inline constexpr std::size_t kMPAuditTrailerTokenOffset = 20;
// Bigger messages are refused at the send, so nothing unbounded is ever queued.
inline constexpr std::size_t kMPMaximumMessageSize = 64 * 1024;
inline constexpr std::size_t kMPMaximumOutOfLineSize = 64 * 1024 * 1024;
inline constexpr std::uint32_t kMPDefaultQueueLimit = 5;
inline constexpr std::uint32_t kMPMaximumQueueLimit = 1024;

// A descriptor is three words: a port's name (or a region's handle), 0 (or the region's size), and
// a word whose top byte is the type and whose third byte is a port's disposition.
inline constexpr std::uint8_t kMPDescriptorPort = 0;
inline constexpr std::uint8_t kMPDescriptorOutOfLine = 1;
inline constexpr std::uint8_t kMPDispositionMoveSend = 17;
inline constexpr std::uint8_t kMPDispositionMoveSendOnce = 18;
inline constexpr std::uint8_t kMPDispositionCopySend = 19;
inline constexpr std::uint8_t kMPDispositionMakeSend = 20;
inline constexpr std::uint8_t kMPDispositionMakeSendOnce = 21;

// Results of a send.
inline constexpr int kMPSuccess = 0;
inline constexpr int kMPSendInvalidData = 0x10000002;
inline constexpr int kMPSendInvalidDestination = 0x10000003;
inline constexpr int kMPSendQueueFull = 0x10000004;
inline constexpr int kMPSendTooLarge = 0x1000000a;

// One message in flight: its bytes (header first), the rights and out-of-line regions its
// descriptors carry (in descriptor order), the right a reply goes to, and who sent it. The transport
// stamps the sender; nothing in the bytes can claim another.
struct MPMessage {
    FNData bytes;
    std::vector<std::shared_ptr<MPSendRight>> ports;
    std::vector<FNData> outOfLine;
    std::shared_ptr<MPSendRight> replyTo;
    std::shared_ptr<GWAuditToken> sender;

    // The bytes as a server receives them: the body, padded to a word, then the audit trailer of
    // the sender.
    FNData receivedBytesWithAuditTrailer() const;
};

std::uint32_t MPReadWord(const FNData& bytes, std::size_t offset);
void MPWriteWord(FNData& bytes, std::size_t offset, std::uint32_t word);
void MPAppendWord(FNData& bytes, std::uint32_t word);

// A cancellable request to hear, once, that the port a send right names has lost its receiver.
class MPDeadNameNotice : public FNObject {
public:
    void cancel();

private:
    friend class MPPort;
    friend class MPSendRight;
    std::mutex mutex_;
    std::shared_ptr<FNQueue> queue_;
    std::function<void()> block_;
    // Runs the block on its queue unless cancelled or fired already.
    void fire();
};

// A receive right: the one end that takes the messages sent to the port, in order, up to its queue
// limit. When it goes, the port is dead: queued messages are destroyed (their rights with them),
// sends fail and every dead-name notice fires. Any thread.
class MPPort : public FNObject {
public:
    static std::shared_ptr<MPPort> make();
    ~MPPort() override;

    std::uint32_t name() const;
    // Whether the port still takes messages; invalidate kills it now, as letting it go does.
    bool isValid() const;
    void invalidate();
    // A send right, or a send-once right good for a single message.
    std::shared_ptr<MPSendRight> makeSendRight() const;
    std::shared_ptr<MPSendRight> makeSendOnceRight() const;

    std::uint32_t queueLimit() const;
    // Clamped to 1 ... kMPMaximumQueueLimit.
    void setQueueLimit(std::uint32_t limit);
    std::size_t queuedCount() const;

    std::optional<MPMessage> tryReceive();
    // Waits for a message at most the given real seconds: a bound for a peer on another thread,
    // never a measure of time.
    std::optional<MPMessage> receiveWaitingAtMost(double seconds);
    // Called on the sending thread after each message is queued (a server source signals itself).
    void setArrivalHandler(std::function<void()> handler);

    std::string description() const override;

    struct Core;

private:
    explicit MPPort(std::shared_ptr<Core> core);
    const std::shared_ptr<Core> core_;
};

// A send right to a port. A send-once right is spent by its first successful send.
class MPSendRight : public FNObject {
public:
    std::uint32_t portName() const;
    bool isSendOnce() const { return once_; }
    bool isDead() const;
    // Queues the message, stamped as sent by `sender` (a send-once right spends itself).
    int send(MPMessage message, const std::shared_ptr<GWAuditToken>& sender);
    // The block runs once on the queue when the port is (or already was) dead.
    std::shared_ptr<MPDeadNameNotice> requestDeadNameNotice(const std::shared_ptr<FNQueue>& queue,
                                                            std::function<void()> block);

    std::string description() const override;

private:
    friend class MPPort;
    MPSendRight(std::shared_ptr<MPPort::Core> core, bool once) : core_(std::move(core)), once_(once) {}
    const std::shared_ptr<MPPort::Core> core_;
    const bool once_;
    std::mutex mutex_;
    bool spent_ = false;
};

// The bootstrap service: names to ports, process-wide and thread-safe. A name stays taken while
// its receive right lives.
class MPBootstrap {
public:
    // A new receive right registered under the name; nil when a live port holds the name.
    static std::shared_ptr<MPPort> registerName(const std::string& name);
    // A send right to the port of the name; nil when nothing (alive) is registered.
    static std::shared_ptr<MPSendRight> lookUp(const std::string& name);
};
