#pragma once

#include "groundwork/GWAuditToken.h"
#include "ports/MPPort.h"
#include "ports/MPServerTable.h"

#include <cstdint>
#include <memory>
#include <span>

// Any bytes as a request: sent through the transport (with one region and one right attached, so
// descriptors can match) and, when it takes them, served by a table of every argument kind whose
// handlers read every input and fill every output. Also served raw, as a received buffer. Returns
// false when a reply breaks its bounds.
inline bool MPServeFuzzRequest(std::span<const std::uint8_t> data)
{
    using enum MPArgument;
    static const auto table = std::make_shared<MPServerTable>(
        "fuzz", 10, 14,
        std::map<std::int32_t, MPRoutine>{
            {10, {"strings", {{String, Int32, String}, {String}, true}, [](MPServerCall& call) {
                      return call.setString(0, call.string(0).value_or("") + call.string(2).value_or("")) ? 0 : 4;
                  }}},
            {11, {"scalars", {{UInt8, Float, Double, UInt32}, {Double, Int32}, false}, [](MPServerCall& call) {
                      call.setDouble(0, call.float64(2) + call.float32(1));
                      call.setInt32(1, std::int32_t(call.uint32(3) + call.uint8(0)));
                      return 0;
                  }}},
            {12, {"bytes", {{PropertyList, SendRight, String}, {Data}, true}, [](MPServerCall& call) {
                      auto right = call.takeRight(1);
                      call.setBytes(0, FNData(call.bytes(0).begin(), call.bytes(0).end()));
                      return right ? 0 : 5;
                  }}},
            {13, {"bare", {{}, {Int32}, false}, [](MPServerCall& call) {
                      call.setInt32(0, 1);
                      return 0;
                  }}},
        });
    auto check = [&](const MPServerReply& reply) {
        return reply.bytes.size() >= 36 && reply.bytes.size() <= table->maximumMessageSize() &&
               reply.outOfLine.size() <= 1;
    };
    std::vector<std::shared_ptr<MPSendRight>> none;
    if (!check(table->serve(data, none, {})))
        return false;
    auto port = MPPort::make();
    auto client = MPPort::make();
    MPMessage message{FNData(data.begin(), data.end()), {client->makeSendRight()}, {FNData{1, 2, 3}}, nullptr, nullptr};
    if (port->makeSendRight()->send(std::move(message), GWAuditToken::tokenWithFields({.pid = 7})) != kMPSuccess)
        return true;
    auto received = port->tryReceive();
    if (!received)
        return false;
    return check(table->serve(received->receivedBytesWithAuditTrailer(), received->ports, received->outOfLine));
}
