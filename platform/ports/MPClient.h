#pragma once

#include "foundation/FNValue.h"
#include "ports/MPPort.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class GWAuditToken;

// Builds a request word by word, as a client library (or a hostile peer) lays it out: header,
// descriptors, NDR record, inline arguments. The descriptor count and complex flag follow the
// descriptors added unless set on purpose.
class MPRequestBuilder {
public:
    explicit MPRequestBuilder(std::int32_t identifier);

    MPRequestBuilder& int32(std::int32_t value);
    MPRequestBuilder& uint32(std::uint32_t value);
    MPRequestBuilder& float32(float value);
    MPRequestBuilder& uint8(std::uint8_t value);
    MPRequestBuilder& float64(double value);
    // The text with its NUL; or any count and bytes.
    MPRequestBuilder& string(std::string_view text);
    MPRequestBuilder& rawString(std::uint32_t count, const FNData& bytes);
    // A send right in a port descriptor.
    MPRequestBuilder& port(std::shared_ptr<MPSendRight> right, std::uint8_t disposition = kMPDispositionCopySend);
    // Out-of-line bytes: the descriptor, and the count word inline (the region's size unless given).
    MPRequestBuilder& outOfLine(FNData bytes, std::optional<std::uint32_t> countWord = std::nullopt);
    MPRequestBuilder& propertyList(const FNValue& value);
    MPRequestBuilder& rawBytes(const FNData& bytes);
    MPRequestBuilder& complex(bool complex);
    MPRequestBuilder& descriptorCount(std::uint32_t count);

    MPMessage build() const;

private:
    std::int32_t identifier_;
    FNData descriptors_;
    FNData inline_;
    MPMessage attachments_;
    std::optional<bool> complex_;
    std::optional<std::uint32_t> descriptorCount_;
    std::uint32_t descriptorsAdded_ = 0;
};

// A reply as received: header fields, result and outputs read by offset.
struct MPReply {
    FNData bytes;
    std::vector<FNData> outOfLine;

    std::int32_t identifier() const { return std::int32_t(MPReadWord(bytes, 20)); }
    bool isComplex() const { return MPReadWord(bytes, 0) & kMPMessageComplex; }
    // 0 for a complex reply, which only success sends.
    std::int32_t result() const;
    // The outputs after the result word, as words, doubles or the string at the start.
    std::uint32_t word(std::size_t index) const { return MPReadWord(bytes, 36 + 4 * index); }
    double float64At(std::size_t wordIndex) const;
    std::optional<std::string> string() const;
    FNData data() const { return outOfLine.empty() ? FNData() : outOfLine.front(); }
};

// One simulated process talking to the named services: each request carries a send-once right to
// a reply port of its own, and the transport stamps it with the process's token.
class MPClient {
public:
    explicit MPClient(std::shared_ptr<GWAuditToken> sender) : sender_(std::move(sender)) {}

    struct Pending {
        int sendResult = kMPSendInvalidDestination;
        std::shared_ptr<MPPort> replyPort;
        // The reply if it has come.
        std::optional<MPReply> take() const;
        // Waits at most the given real seconds (a bound for a server on another thread).
        std::optional<MPReply> wait(double seconds = 10) const;
    };

    Pending send(const std::string& serviceName, MPMessage request) const;
    Pending send(const std::shared_ptr<MPSendRight>& service, MPMessage request) const;

private:
    const std::shared_ptr<GWAuditToken> sender_;
};
