/*
 * Builds raw request messages, sends them to a service with a reply port of their own, and reads
 * the answers by byte offset. The builder gathers descriptors and inline arguments separately, so
 * calls may mix them freely, and build() joins them in wire order. Sending yields a Pending that
 * owns the reply port, from which the answer is taken or awaited.
 */
#include "ports/MPClient.h"

#include "foundation/FNPropertyListSerialization.h"
#include "ports/MPServerTable.h"

#include <cstring>

MPRequestBuilder::MPRequestBuilder(std::int32_t identifier) : identifier_(identifier) {}

MPRequestBuilder& MPRequestBuilder::int32(std::int32_t value)
{
    MPAppendWord(inline_, std::uint32_t(value));
    return *this;
}

MPRequestBuilder& MPRequestBuilder::uint32(std::uint32_t value)
{
    MPAppendWord(inline_, value);
    return *this;
}

MPRequestBuilder& MPRequestBuilder::float32(float value)
{
    std::uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    MPAppendWord(inline_, raw);
    return *this;
}

MPRequestBuilder& MPRequestBuilder::uint8(std::uint8_t value)
{
    MPAppendWord(inline_, value);
    return *this;
}

MPRequestBuilder& MPRequestBuilder::float64(double value)
{
    std::uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    // The low word goes first, matching MPReply::float64At: 1.0 is written as 0 and then
    // 0x3FF00000.
    MPAppendWord(inline_, std::uint32_t(raw));
    MPAppendWord(inline_, std::uint32_t(raw >> 32));
    return *this;
}

MPRequestBuilder& MPRequestBuilder::string(std::string_view text)
{
    FNData bytes(text.begin(), text.end());
    bytes.push_back(0);
    return rawString(std::uint32_t(bytes.size()), bytes);
}

// Writes a zero word, the count and the bytes, then pads to a whole word. The count is not checked
// against the bytes, so the two may differ. For "abc", string() passes a count of 4 with the NUL,
// 12 bytes in all.
MPRequestBuilder& MPRequestBuilder::rawString(std::uint32_t count, const FNData& bytes)
{
    MPAppendWord(inline_, 0);
    MPAppendWord(inline_, count);
    inline_.insert(inline_.end(), bytes.begin(), bytes.end());
    inline_.resize((inline_.size() + 3) & ~std::size_t(3), 0);
    return *this;
}

// Descriptors and attachments are appended together, so the rights stay in the order of their
// descriptors.
MPRequestBuilder& MPRequestBuilder::port(std::shared_ptr<MPSendRight> right, std::uint8_t disposition)
{
    MPAppendWord(descriptors_, 0);
    MPAppendWord(descriptors_, 0);
    MPAppendWord(descriptors_, std::uint32_t(disposition) << 16 | std::uint32_t(kMPDescriptorPort) << 24);
    attachments_.ports.push_back(std::move(right));
    ++descriptorsAdded_;
    return *this;
}

MPRequestBuilder& MPRequestBuilder::outOfLine(FNData bytes, std::optional<std::uint32_t> countWord)
{
    // The size is read for both words before the bytes are moved away.
    MPAppendWord(descriptors_, 0);
    MPAppendWord(descriptors_, std::uint32_t(bytes.size()));
    MPAppendWord(descriptors_, std::uint32_t(kMPDescriptorOutOfLine) << 24);
    MPAppendWord(inline_, countWord.value_or(std::uint32_t(bytes.size())));
    attachments_.outOfLine.push_back(std::move(bytes));
    ++descriptorsAdded_;
    return *this;
}

MPRequestBuilder& MPRequestBuilder::propertyList(const FNValue& value)
{
    // A value that cannot be encoded goes as an empty region with a count of 0.
    return outOfLine(FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary).value_or(FNData()));
}

MPRequestBuilder& MPRequestBuilder::rawBytes(const FNData& bytes)
{
    inline_.insert(inline_.end(), bytes.begin(), bytes.end());
    return *this;
}

MPRequestBuilder& MPRequestBuilder::complex(bool complex)
{
    complex_ = complex;
    return *this;
}

MPRequestBuilder& MPRequestBuilder::descriptorCount(std::uint32_t count)
{
    descriptorCount_ = count;
    return *this;
}

// Copies the attachments, so a builder can build more than once. With complex(false) the
// descriptors stay out of the bytes although their attachments still travel; with complex(true)
// and none added, a count of 0 is written.
MPMessage MPRequestBuilder::build() const
{
    const bool complex = complex_.value_or(descriptorsAdded_ > 0);
    MPMessage message = attachments_;
    FNData& bytes = message.bytes;
    MPAppendWord(bytes, (complex ? kMPMessageComplex : 0) | kMPDispositionMakeSendOnce);
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, std::uint32_t(identifier_));
    if (complex) {
        MPAppendWord(bytes, descriptorCount_.value_or(descriptorsAdded_));
        bytes.insert(bytes.end(), descriptors_.begin(), descriptors_.end());
    }
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, 0x00000001);
    bytes.insert(bytes.end(), inline_.begin(), inline_.end());
    // Written last, when the total is known: a request with a single int32 has 24 header bytes, 8
    // more and 4 of argument, so 36.
    MPWriteWord(bytes, 4, std::uint32_t(bytes.size()));
    return message;
}

std::int32_t MPReply::result() const
{
    return isComplex() ? 0 : std::int32_t(MPReadWord(bytes, 32));
}

double MPReply::float64At(std::size_t wordIndex) const
{
    const std::uint64_t raw = std::uint64_t(word(wordIndex)) | std::uint64_t(word(wordIndex + 1)) << 32;
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

std::optional<std::string> MPReply::string() const
{
    const std::size_t count = word(1);
    // The count word is at byte 40 and the text at 44. A count of 4 needs 48 bytes and gives three
    // characters, leaving out the final NUL; a count of 0 or one past the end gives nothing.
    if (count == 0 || 44 + count > bytes.size())
        return std::nullopt;
    return std::string(bytes.begin() + 44, bytes.begin() + 44 + long(count) - 1);
}

std::optional<MPReply> MPClient::Pending::take() const
{
    if (!replyPort)
        return std::nullopt;
    auto message = replyPort->tryReceive();
    if (!message)
        return std::nullopt;
    return MPReply{std::move(message->bytes), std::move(message->outOfLine)};
}

std::optional<MPReply> MPClient::Pending::wait(double seconds) const
{
    // There is no port when the send failed, so this returns at once instead of waiting out the
    // time.
    if (!replyPort)
        return std::nullopt;
    auto message = replyPort->receiveWaitingAtMost(seconds);
    if (!message)
        return std::nullopt;
    return MPReply{std::move(message->bytes), std::move(message->outOfLine)};
}

MPClient::Pending MPClient::send(const std::string& serviceName, MPMessage request) const
{
    return send(MPBootstrap::lookUp(serviceName), std::move(request));
}

MPClient::Pending MPClient::send(const std::shared_ptr<MPSendRight>& service, MPMessage request) const
{
    Pending pending;
    // An absent service leaves the default result, kMPSendInvalidDestination, and no reply port.
    if (!service)
        return pending;
    auto replyPort = MPPort::make();
    request.replyTo = replyPort->makeSendOnceRight();
    pending.sendResult = service->send(std::move(request), sender_);
    if (pending.sendResult == kMPSuccess)
        pending.replyPort = std::move(replyPort);
    return pending;
}
