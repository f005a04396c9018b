/*
 * Carries messages from send rights to the receive right of a port, all within one process. An
 * MPPort and its MPSendRights share one Core, whose mutex guards the queue, the limit, the handler
 * and the alive flag. A send checks and stamps the message, queues it, then wakes waiting
 * receivers and calls the arrival handler with the lock released. Invalidating the port, or
 * destroying it, empties the queue and fires the dead-name notices. MPBootstrap finds ports by
 * name through weak pointers, so being registered does not keep a port alive.
 */
#include "ports/MPPort.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>

// Outlives the MPPort while a send right still holds it, which is how a send to a dead port can be
// answered with an error. The name is set in make before the port is shared, so it is read without
// the mutex; the other data needs it.
struct MPPort::Core {
    std::uint32_t name = 0;
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MPMessage> queue;
    std::uint32_t limit = kMPDefaultQueueLimit;
    bool alive = true;
    std::function<void()> arrivalHandler;
    // Weak, so a caller that lets go of its notice no longer hears of the port's death. Expired
    // entries are pruned at the next request.
    std::vector<std::weak_ptr<MPDeadNameNotice>> notices;
};

namespace {

std::uint32_t newPortName()
{
    // Odd numbers, so a port name is never mistaken for the null port or a small count.
    static std::atomic<std::uint32_t> next{0x103};
    // The atomic step gives concurrent callers different names: 0x103, then 0x105, and so on.
    // Adding 2 keeps the value odd even when it wraps, so 0 is not handed out.
    return next.fetch_add(2);
}

struct BootstrapTable {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<MPPort>> ports;
};

// Never destroyed, so ports released by threads during the exit handlers find it.
BootstrapTable& bootstrapTable()
{
    static BootstrapTable* const table = new BootstrapTable;
    return *table;
}

// Clearing only frees the names: the entries are weak, so ports held elsewhere keep working.
const FNProcessStateReset kResetBootstrap([] {
    std::lock_guard lock(bootstrapTable().mutex);
    bootstrapTable().ports.clear();
});

} // namespace

std::uint32_t MPReadWord(const FNData& bytes, std::size_t offset)
{
    // A read past the end gives 0, so a caller that must tell a short message from a zero word has
    // to check the size itself.
    if (offset + 4 > bytes.size())
        return 0;
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 | std::uint32_t(bytes[offset + 2]) << 16 |
           std::uint32_t(bytes[offset + 3]) << 24;
}

// Grows the buffer when the word would end past it, which is what lets MPAppendWord write at the
// very end.
void MPWriteWord(FNData& bytes, std::size_t offset, std::uint32_t word)
{
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = std::uint8_t(word >> (8 * i));
}

void MPAppendWord(FNData& bytes, std::uint32_t word)
{
    MPWriteWord(bytes, bytes.size(), word);
}

FNData MPMessage::receivedBytesWithAuditTrailer() const
{
    FNData received = bytes;
    // A 30-byte message is padded to 32 and ends up 84 bytes long with its 52-byte trailer. The
    // size word in the header still says 30; MPServerTable::serve rounds it up to find the trailer
    // again.
    received.resize((received.size() + 3) & ~std::size_t(3), 0);
    const std::size_t trailer = received.size();
    MPAppendWord(received, 0); // format
    MPAppendWord(received, kMPAuditTrailerSize);
    MPAppendWord(received, 0); // sequence number
    // Without a sender the words are all zero, and the trailer keeps its full length. The five
    // words before the token make up the 20 bytes of kMPAuditTrailerTokenOffset.
    const GWAuditToken::Words words = sender ? sender->words() : GWAuditToken::Words{};
    MPAppendWord(received, words[1]); // security token: effective user and group
    MPAppendWord(received, words[2]);
    for (std::uint32_t word : words)
        MPAppendWord(received, word);
    (void)trailer;
    return received;
}

// Works only until fire has taken the block; one already handed to the queue is out of reach.
void MPDeadNameNotice::cancel()
{
    std::lock_guard lock(mutex_);
    block_ = nullptr;
    queue_ = nullptr;
}

void MPDeadNameNotice::fire()
{
    std::function<void()> block;
    std::shared_ptr<FNQueue> queue;
    {
        // Taking both under the lock settles a race with cancel or a second fire: only one caller
        // gets the block.
        std::lock_guard lock(mutex_);
        block = std::exchange(block_, nullptr);
        queue = std::exchange(queue_, nullptr);
    }
    if (block && queue)
        queue->async(std::move(block));
}

std::shared_ptr<MPPort> MPPort::make()
{
    auto core = std::make_shared<Core>();
    core->name = newPortName();
    return std::shared_ptr<MPPort>(new MPPort(std::move(core)));
}

MPPort::MPPort(std::shared_ptr<Core> core) : core_(std::move(core)) {}

MPPort::~MPPort()
{
    invalidate();
}

bool MPPort::isValid() const
{
    std::lock_guard lock(core_->mutex);
    return core_->alive;
}

// May run twice, as when the destructor follows an explicit call: the second pass finds nothing
// left to drop or fire.
void MPPort::invalidate()
{
    std::deque<MPMessage> dropped;
    std::vector<std::weak_ptr<MPDeadNameNotice>> notices;
    {
        // The flag falls in the same locked step that empties the queue, and send tests it under
        // this mutex, so no message slips in after the drain. Swapping the queue out also breaks
        // the cycle made by a queued message that carries a right to this same port.
        std::lock_guard lock(core_->mutex);
        core_->alive = false;
        core_->arrivalHandler = nullptr;
        dropped.swap(core_->queue);
        notices.swap(core_->notices);
    }
    // Done outside the lock, so the destructors of the messages' rights do not run while the mutex
    // is held.
    dropped.clear();
    for (const auto& weakNotice : notices)
        if (auto notice = weakNotice.lock())
            notice->fire();
}

std::uint32_t MPPort::name() const
{
    return core_->name;
}

std::shared_ptr<MPSendRight> MPPort::makeSendRight() const
{
    return std::shared_ptr<MPSendRight>(new MPSendRight(core_, false));
}

std::shared_ptr<MPSendRight> MPPort::makeSendOnceRight() const
{
    return std::shared_ptr<MPSendRight>(new MPSendRight(core_, true));
}

std::uint32_t MPPort::queueLimit() const
{
    std::lock_guard lock(core_->mutex);
    return core_->limit;
}

void MPPort::setQueueLimit(std::uint32_t limit)
{
    std::lock_guard lock(core_->mutex);
    // A limit of 0 becomes 1. A limit below the number already queued drops nothing; sends are
    // refused until the queue has shrunk below it.
    core_->limit = std::clamp<std::uint32_t>(limit, 1, kMPMaximumQueueLimit);
}

std::size_t MPPort::queuedCount() const
{
    std::lock_guard lock(core_->mutex);
    return core_->queue.size();
}

std::optional<MPMessage> MPPort::tryReceive()
{
    std::lock_guard lock(core_->mutex);
    if (core_->queue.empty())
        return std::nullopt;
    MPMessage message = std::move(core_->queue.front());
    core_->queue.pop_front();
    return message;
}

std::optional<MPMessage> MPPort::receiveWaitingAtMost(double seconds)
{
    std::unique_lock lock(core_->mutex);
    // The predicate covers spurious wakeups and a message that another receiver took first: the
    // wait then goes on for the time that is left. If a message is already queued there is no
    // wait.
    core_->arrived.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !core_->queue.empty(); });
    if (core_->queue.empty())
        return std::nullopt;
    MPMessage message = std::move(core_->queue.front());
    core_->queue.pop_front();
    return message;
}

void MPPort::setArrivalHandler(std::function<void()> handler)
{
    std::lock_guard lock(core_->mutex);
    core_->arrivalHandler = std::move(handler);
}

std::string MPPort::description() const
{
    return FNFormat("<MPPort: 0x%x; queued %zu>", name(), queuedCount());
}

std::uint32_t MPSendRight::portName() const
{
    return core_->name;
}

bool MPSendRight::isDead() const
{
    std::lock_guard lock(core_->mutex);
    return !core_->alive;
}

namespace {

// Checks the descriptors against what is attached and writes what the receiver will see: each
// port's name and received disposition, each region's size.
int stampDescriptors(MPMessage& message)
{
    FNData& bytes = message.bytes;
    const bool complex = MPReadWord(bytes, 0) & kMPMessageComplex;
    // Without descriptors nothing in the bytes could name an attachment, so a simple message must
    // carry none.
    if (!complex)
        return message.ports.empty() && message.outOfLine.empty() ? kMPSuccess : kMPSendInvalidData;
    if (bytes.size() < kMPHeaderSize + 4)
        return kMPSendInvalidData;
    const std::uint32_t count = MPReadWord(bytes, kMPHeaderSize);
    // Dividing, not multiplying, keeps a huge count from overflowing. A 64-byte message has room
    // for (64 - 24 - 4) / 12 = 3 descriptors.
    if (count > (bytes.size() - kMPHeaderSize - 4) / kMPDescriptorSize)
        return kMPSendInvalidData;
    std::size_t port = 0, region = 0, regionBytes = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The descriptor at i = 1 starts at 24 + 4 + 12 = 40, with its disposition in byte 50 and
        // its type in byte 51.
        const std::size_t at = kMPHeaderSize + 4 + i * kMPDescriptorSize;
        const std::uint8_t type = bytes[at + 11];
        if (type == kMPDescriptorPort) {
            if (port >= message.ports.size())
                return kMPSendInvalidData;
            const std::uint8_t disposition = bytes[at + 10];
            std::uint8_t received;
            // The receiver is told what it now holds, not how the sender came by it: copy-send
            // (19) and make-send (20) both arrive as move-send (17).
            if (disposition == kMPDispositionMoveSend || disposition == kMPDispositionCopySend ||
                disposition == kMPDispositionMakeSend)
                received = kMPDispositionMoveSend;
            else if (disposition == kMPDispositionMoveSendOnce || disposition == kMPDispositionMakeSendOnce)
                received = kMPDispositionMoveSendOnce;
            else
                return kMPSendInvalidData;
            const auto& right = message.ports[port++];
            MPWriteWord(bytes, at, right ? right->portName() : 0);
            bytes[at + 10] = received;
        } else if (type == kMPDescriptorOutOfLine) {
            if (region >= message.outOfLine.size())
                return kMPSendInvalidData;
            const std::size_t size = message.outOfLine[region].size();
            regionBytes += size;
            // The limit is on the sum of the regions, not on each one.
            if (regionBytes > kMPMaximumOutOfLineSize)
                return kMPSendTooLarge;
            MPWriteWord(bytes, at, std::uint32_t(region + 1)); // the receiver's handle for the region
            MPWriteWord(bytes, at + 4, std::uint32_t(size));
            ++region;
        } else {
            return kMPSendInvalidData;
        }
    }
    return port == message.ports.size() && region == message.outOfLine.size() ? kMPSuccess : kMPSendInvalidData;
}

} // namespace

int MPSendRight::send(MPMessage message, const std::shared_ptr<GWAuditToken>& sender)
{
    if (message.bytes.size() < kMPHeaderSize)
        return kMPSendInvalidData;
    if (message.bytes.size() > kMPMaximumMessageSize)
        return kMPSendTooLarge;
    if (const int stamped = stampDescriptors(message); stamped != kMPSuccess)
        return stamped;
    // Whatever the caller wrote in these three words is replaced: the true size, the reply port's
    // name or 0, and the destination's name.
    MPWriteWord(message.bytes, 4, std::uint32_t(message.bytes.size()));
    MPWriteWord(message.bytes, 8, message.replyTo ? message.replyTo->portName() : 0);
    MPWriteWord(message.bytes, 12, core_->name);
    message.sender = sender ? sender : GWAuditToken::tokenWithWords({});
    std::function<void()> arrival;
    {
        // The right's mutex is taken before the port's. Holding both makes the spent test, the
        // push and the spent mark one step, so two threads cannot both succeed with one send-once
        // right. A send refused as full or dead leaves the right unspent.
        std::lock_guard spentLock(mutex_);
        if (once_ && spent_)
            return kMPSendInvalidDestination;
        std::lock_guard lock(core_->mutex);
        if (!core_->alive)
            return kMPSendInvalidDestination;
        if (core_->queue.size() >= core_->limit)
            return kMPSendQueueFull;
        core_->queue.push_back(std::move(message));
        spent_ = true;
        arrival = core_->arrivalHandler;
    }
    // No lock is held from here on: std::mutex is not recursive, so a handler that calls
    // queuedCount would otherwise deadlock. The handler is a copy and may still run just after it
    // was replaced or the port invalidated.
    core_->arrived.notify_all();
    if (arrival)
        arrival();
    return kMPSuccess;
}

std::shared_ptr<MPDeadNameNotice> MPSendRight::requestDeadNameNotice(const std::shared_ptr<FNQueue>& queue,
                                                                    std::function<void()> block)
{
    auto notice = std::make_shared<MPDeadNameNotice>();
    notice->queue_ = queue;
    notice->block_ = std::move(block);
    bool dead;
    {
        std::lock_guard lock(core_->mutex);
        // Decided under the port's mutex: either the notice is listed before invalidate swaps the
        // list out, or the port is seen dead and the notice fires below. A death cannot fall
        // between the two.
        dead = !core_->alive;
        if (!dead) {
            std::erase_if(core_->notices, [](const auto& weak) { return weak.expired(); });
            core_->notices.push_back(notice);
        }
    }
    if (dead)
        notice->fire();
    return notice;
}

std::string MPSendRight::description() const
{
    return FNFormat("<MPSendRight: 0x%x%s%s>", portName(), once_ ? "; once" : "", isDead() ? "; dead" : "");
}

std::shared_ptr<MPPort> MPBootstrap::registerName(const std::string& name)
{
    BootstrapTable& table = bootstrapTable();
    std::lock_guard lock(table.mutex);
    // An unknown name gets an empty slot, which counts as expired, so a new name and one whose
    // port is gone take the same path.
    auto& slot = table.ports[name];
    if (!slot.expired()) {
        FNLog("Bootstrap name %@ is already registered", name);
        return nullptr;
    }
    auto port = MPPort::make();
    slot = port;
    return port;
}

std::shared_ptr<MPSendRight> MPBootstrap::lookUp(const std::string& name)
{
    BootstrapTable& table = bootstrapTable();
    std::lock_guard lock(table.mutex);
    auto found = table.ports.find(name);
    if (found == table.ports.end())
        return nullptr;
    auto port = found->second.lock();
    return port ? port->makeSendRight() : nullptr;
}
