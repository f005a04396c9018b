/*
 * Answers the messages of one port from a run loop, using a table of routines. An arrival signals
 * the source from the sending thread, and the loop then performs serveOne, which takes one
 * message, has the table serve it and sends the reply. The port's handler holds the source weakly,
 * so the port does not keep it alive.
 */
#include "ports/MPServerSource.h"

#include "foundation/FNLog.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"

std::shared_ptr<MPServerSource> MPServerSource::make(std::shared_ptr<const MPServerTable> table,
                                                     std::shared_ptr<MPPort> port, std::int64_t order)
{
    auto source = std::shared_ptr<MPServerSource>(new MPServerSource(std::move(table), std::move(port), order));
    std::weak_ptr<MPServerSource> weakSource = source;
    source->port_->setArrivalHandler([weakSource] {
        if (auto source = weakSource.lock())
            source->signal();
    });
    if (source->port_->queuedCount())
        source->signal();
    return source;
}

// The base is built before table_ and port_, so the lambda captures only this and reads them when
// it performs.
MPServerSource::MPServerSource(std::shared_ptr<const MPServerTable> table, std::shared_ptr<MPPort> port, std::int64_t order)
    : FNRunLoopSource(order, [this] { serveOne(); }), table_(std::move(table)), port_(std::move(port))
{
}

void MPServerSource::serveOne()
{
    std::optional<MPMessage> request = port_->tryReceive();
    if (!request)
        return;
    // Several arrivals may have led to one perform, so the source signals itself again while
    // messages remain.
    if (port_->queuedCount())
        signal();
    MPServerReply reply;
    const FNData received = request->receivedBytesWithAuditTrailer();
    if (request->bytes.size() > table_->maximumMessageSize()) {
        FNLog("Refusing a message of %zu bytes for %@: the largest it serves is %zu", request->bytes.size(),
              table_->name(), table_->maximumMessageSize());
        // The empty range 0 to 0 matches no identifier, so serve builds a plain error reply from
        // the header alone and no handler runs. Its result word, at 24 + 8 = 32, is then changed
        // to the bad-arguments code.
        MPServerTable refusing(table_->name(), 0, 0, {});
        reply = refusing.serve(std::span(received).first(kMPHeaderSize), request->ports, {});
        MPWriteWord(reply.bytes, 32, std::uint32_t(kMPResultBadArguments));
    } else {
        reply = table_->serve(received, request->ports, request->outOfLine);
        if (reply.result() == kMPResultBadIdentifier)
            FNLog("%@ has no routine for message %d", table_->name(), std::int32_t(MPReadWord(request->bytes, 20)));
        else if (reply.result() < 0)
            FNLog("%@ refused malformed message %d: %d", table_->name(), std::int32_t(MPReadWord(request->bytes, 20)),
                  reply.result());
    }
    // What the handler left of the request goes now, whatever it answered.
    request->ports.clear();
    request->outOfLine.clear();
    if (!request->replyTo)
        return;
    MPMessage message{std::move(reply.bytes), {}, std::move(reply.outOfLine), nullptr, nullptr};
    const int sent = request->replyTo->send(std::move(message), nullptr);
    if (sent != kMPSuccess)
        FNLog("%@ could not send its reply: 0x%x", table_->name(), sent);
}
