/*
 * Checks a raw request against the signature of its routine, decodes the inputs, calls the handler
 * and encodes the reply. MPServerTable::serve finds the routine by identifier and fills an
 * MPServerCall with one input per signature entry; the handler reads those and sets outputs
 * through the call's accessors. A failed check or a nonzero handler result ends in simpleReply,
 * which carries just a result code. messageSize serves both the request checks and the largest
 * size a table works out when it is built. The state of a call lives in locals, so a table keeps
 * nothing from one request to the next.
 */
#include "ports/MPServerTable.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListCodec.h"
#include "groundwork/GWAuditToken.h"
#include "ports/MPPort.h"

#include <algorithm>
#include <cstring>

namespace {

bool travelsInDescriptor(MPArgument kind)
{
    return kind == MPArgument::PropertyList || kind == MPArgument::Data || kind == MPArgument::SendRight;
}

std::size_t roundedToWord(std::size_t size)
{
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    return (size + 3) & ~std::size_t(3);
}

std::size_t descriptorCount(const std::vector<MPArgument>& arguments)
{
    return std::size_t(std::count_if(arguments.begin(), arguments.end(), travelsInDescriptor));
}

// Inline bytes of one argument, strings at their largest.
std::size_t inlineSize(MPArgument kind, bool largest)
{
    switch (kind) {
    case MPArgument::Double:
        return 8;
    case MPArgument::String:
        // The 8 bytes are an offset word and a count word; the characters follow them.
        return 8 + (largest ? kMPMaximumStringCount : 0);
    case MPArgument::SendRight:
        return 0;
    default:
        return 4; // scalars, and the count word of out-of-line bytes
    }
}

std::size_t messageSize(const std::vector<MPArgument>& arguments, std::size_t fixedPart, bool largest)
{
    const std::size_t descriptors = descriptorCount(arguments);
    // The descriptor count word is there only when there are descriptors. A request with one
    // scalar and one Data input takes 24 + (4 + 12) + 8 + 4 + 4 = 56 bytes.
    std::size_t size = kMPHeaderSize + (descriptors ? 4 + descriptors * kMPDescriptorSize : 0) + kMPNDRSize + fixedPart;
    for (MPArgument kind : arguments)
        size += inlineSize(kind, largest);
    return size;
}

// Unlike MPReadWord this does no range check: the caller must know that offset + 4 lies within the
// span.
std::uint32_t readWord(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 | std::uint32_t(bytes[offset + 2]) << 16 |
           std::uint32_t(bytes[offset + 3]) << 24;
}

double readDouble(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // The low word comes first: 1.0, whose bits are 0x3ff0000000000000, travels as 0 and then
    // 0x3ff00000. Copying the bits with memcpy avoids alignment and aliasing trouble.
    const std::uint64_t raw = std::uint64_t(readWord(bytes, offset)) | std::uint64_t(readWord(bytes, offset + 4)) << 32;
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

void appendDouble(FNData& bytes, double value)
{
    std::uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    MPAppendWord(bytes, std::uint32_t(raw));
    MPAppendWord(bytes, std::uint32_t(raw >> 32));
}

// The reply header: the request's reply disposition, destination and identifier + 100.
FNData replyHeader(std::span<const std::uint8_t> request)
{
    // A request too short to hold a field gives 0 in its place, so even a truncated message gets a
    // well-formed header.
    FNData reply;
    MPAppendWord(reply, request.size() >= 4 ? readWord(request, 0) & 0x1f : 0);
    MPAppendWord(reply, 0); // size, set last
    MPAppendWord(reply, request.size() >= 12 ? readWord(request, 8) : 0);
    MPAppendWord(reply, 0);
    MPAppendWord(reply, 0);
    MPAppendWord(reply, request.size() >= 24 ? readWord(request, 20) + kMPReplyIdentifierOffset : kMPReplyIdentifierOffset);
    return reply;
}

void appendNDR(FNData& bytes)
{
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, 0x00000001); // little-endian integers, the usual floating-point and characters
}

MPServerReply simpleReply(std::span<const std::uint8_t> request, int result, bool handled)
{
    // The result is 24 + 8 + 4 = 36 bytes, with the code at offset 32, where MPServerReply::result
    // looks for it. The size word is written last, once the length is known.
    MPServerReply reply{replyHeader(request), {}, handled};
    appendNDR(reply.bytes);
    MPAppendWord(reply.bytes, std::uint32_t(result));
    MPWriteWord(reply.bytes, 4, std::uint32_t(reply.bytes.size()));
    return reply;
}

} // namespace

// The index counts the signature's inputs, descriptors included. This and the other accessors use
// at(), so an index past the signature throws std::out_of_range.
std::int32_t MPServerCall::int32(std::size_t index) const
{
    return std::int32_t(inputs_.at(index).word);
}

std::uint32_t MPServerCall::uint32(std::size_t index) const
{
    return inputs_.at(index).word;
}

float MPServerCall::float32(std::size_t index) const
{
    const std::uint32_t raw = inputs_.at(index).word;
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

std::uint8_t MPServerCall::uint8(std::size_t index) const
{
    // Keeps the low 8 bits of the word: 0x1ff reads as 0xff.
    return std::uint8_t(inputs_.at(index).word);
}

double MPServerCall::float64(std::size_t index) const
{
    return inputs_.at(index).real;
}

std::optional<std::string> MPServerCall::string(std::size_t index) const
{
    const std::string& text = inputs_.at(index).text;
    // Bad UTF-8 does not fail the request in serve; the handler gets nothing here and decides what
    // to answer.
    if (!FNIsValidUTF8(text))
        return std::nullopt;
    return text;
}

// The span points into the call's own copy, so it must not be kept after the handler returns.
std::span<const std::uint8_t> MPServerCall::bytes(std::size_t index) const
{
    return inputs_.at(index).bytes;
}

std::shared_ptr<MPSendRight> MPServerCall::takeRight(std::size_t index)
{
    // Leaves null behind, so a second take gives nothing. After the handler, serve copies what is
    // left back into the request's ports, which keeps a taken right from being held there as well.
    return std::exchange(inputs_.at(index).right, nullptr);
}

void MPServerCall::setInt32(std::size_t output, std::int32_t value)
{
    outputs_.at(output).word = std::uint32_t(value);
}

void MPServerCall::setUInt8(std::size_t output, std::uint8_t value)
{
    outputs_.at(output).word = std::uint32_t(value);
}

void MPServerCall::setFloat(std::size_t output, float value)
{
    std::uint32_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    outputs_.at(output).word = raw;
}

void MPServerCall::setDouble(std::size_t output, double value)
{
    outputs_.at(output).real = value;
}

bool MPServerCall::setString(std::size_t output, const std::string& text)
{
    // The terminating NUL counts towards the maximum, and a NUL inside would cut the text short
    // for the reader. On false the output keeps its former value.
    if (text.size() + 1 > kMPMaximumStringCount || text.find('\0') != std::string::npos)
        return false;
    outputs_.at(output).text = text;
    return true;
}

void MPServerCall::setBytes(std::size_t output, FNData bytes)
{
    outputs_.at(output).bytes = std::move(bytes);
}

int MPServerReply::result() const
{
    // In serve only a successful call sets the complex bit, and such a reply has no result word,
    // so the bit itself means 0.
    if (MPReadWord(bytes, 0) & kMPMessageComplex)
        return 0;
    return bytes.size() >= 36 ? int(std::int32_t(MPReadWord(bytes, 32))) : kMPResultBadArguments;
}

// The limit covers replies as well as requests, taking strings at their largest.
MPServerTable::MPServerTable(std::string name, std::int32_t first, std::int32_t end, std::map<std::int32_t, MPRoutine> routines)
    : name_(std::move(name)), first_(first), end_(end), routines_(std::move(routines))
{
    for (const auto& [identifier, routine] : routines_)
        maximumSize_ = std::max({maximumSize_, maximumRequestSize(routine.signature), maximumReplySize(routine.signature)});
}

const MPRoutine* MPServerTable::routineForIdentifier(std::int32_t identifier) const
{
    // The range is half open: first_ is served, end_ is not. An entry with an empty handler counts
    // as no routine.
    if (identifier < first_ || identifier >= end_)
        return nullptr;
    auto found = routines_.find(identifier);
    return found == routines_.end() || !found->second.handler ? nullptr : &found->second;
}

std::size_t MPServerTable::maximumRequestSize(const MPRoutineSignature& signature)
{
    return messageSize(signature.inputs, 0, true);
}

std::size_t MPServerTable::maximumReplySize(const MPRoutineSignature& signature)
{
    // Matches the region reply that serve builds: 24 + 4 + 12 + 8 + 4 = 52 bytes, with no result
    // word. The region itself travels outside the message and is not counted.
    if (descriptorCount(signature.outputs))
        return kMPHeaderSize + 4 + kMPDescriptorSize + kMPNDRSize + 4;
    return messageSize(signature.outputs, 4, true);
}

MPServerReply MPServerTable::serve(std::span<const std::uint8_t> received, std::vector<std::shared_ptr<MPSendRight>>& ports,
                                   const std::vector<FNData>& outOfLine) const
{
    if (received.size() < kMPHeaderSize)
        return simpleReply(received, kMPResultBadArguments, false);
    const std::uint32_t bits = readWord(received, 0);
    // This is the length of the message alone; received may go on with padding and the audit
    // trailer. Parsing is held to body, so trailer bytes are not read as arguments.
    const std::size_t size = readWord(received, 4);
    const std::int32_t identifier = std::int32_t(readWord(received, 20));
    const MPRoutine* routine = routineForIdentifier(identifier);
    if (!routine)
        return simpleReply(received, kMPResultBadIdentifier, false);
    if (size < kMPHeaderSize || size > received.size())
        return simpleReply(received, kMPResultBadArguments, true);
    const MPRoutineSignature& signature = routine->signature;
    const std::span<const std::uint8_t> body = received.first(size);

    // Shape: complex exactly when descriptors are expected, and the right descriptors.
    const std::size_t descriptors = descriptorCount(signature.inputs);
    const bool complex = bits & kMPMessageComplex;
    if (complex != (descriptors > 0))
        return simpleReply(received, kMPResultBadArguments, true);
    std::size_t offset = kMPHeaderSize;
    std::vector<std::size_t> descriptorAt;
    if (complex) {
        // The tests run left to right: the count word is read only once it is known to fit, and
        // the descriptors only once their whole array is.
        if (size < offset + 4 || readWord(body, offset) != descriptors || size < offset + 4 + descriptors * kMPDescriptorSize)
            return simpleReply(received, kMPResultBadArguments, true);
        offset += 4;
        for (MPArgument kind : signature.inputs) {
            if (!travelsInDescriptor(kind))
                continue;
            // Byte 11 holds the type and byte 10 the disposition. A send has already turned the
            // send kinds into move-send, so a send-once right does not pass here and gives a type
            // error.
            const std::uint8_t type = body[offset + 11];
            const bool fits = kind == MPArgument::SendRight
                                  ? type == kMPDescriptorPort && body[offset + 10] == kMPDispositionMoveSend
                                  : type == kMPDescriptorOutOfLine;
            if (!fits)
                return simpleReply(received, kMPResultTypeError, true);
            descriptorAt.push_back(offset);
            offset += kMPDescriptorSize;
        }
    }
    // Fixed-size requests must be exactly their size; strings make the size follow their counts.
    const bool variable = std::count(signature.inputs.begin(), signature.inputs.end(), MPArgument::String) > 0;
    // For strings this size is only a lower bound, as it counts 8 bytes for each; the decoding
    // loop checks the rest.
    if (!variable && size != messageSize(signature.inputs, 0, false))
        return simpleReply(received, kMPResultBadArguments, true);
    if (variable && size < messageSize(signature.inputs, 0, false))
        return simpleReply(received, kMPResultBadArguments, true);
    // The NDR bytes are skipped without being looked at.
    offset += kMPNDRSize;

    MPServerCall call;
    // Sized before the handler runs, so each output index in the signature can be set; an output
    // left unset is sent with its initial value.
    call.outputs_.resize(signature.outputs.size());
    std::size_t descriptor = 0, portIndex = 0;
    for (MPArgument kind : signature.inputs) {
        switch (kind) {
        case MPArgument::Double:
            if (offset + 8 > size)
                return simpleReply(received, kMPResultBadArguments, true);
            call.inputs_.emplace_back().real = readDouble(body, offset);
            offset += 8;
            break;
        case MPArgument::String: {
            if (offset + 8 > size)
                return simpleReply(received, kMPResultBadArguments, true);
            // The offset word before the count is ignored. For "hello" the count is 6 with its
            // NUL, and the characters take 8 bytes after rounding, so the argument spans 16 bytes.
            const std::size_t count = readWord(body, offset + 4);
            offset += 8;
            if (count > kMPMaximumStringCount || offset + roundedToWord(count) > size)
                return simpleReply(received, kMPResultBadArguments, true);
            const auto text = body.subspan(offset, count);
            // The text ends at the first NUL, and bytes after it within the count are dropped. A
            // count of 0 has no NUL and is refused.
            const auto nul = std::find(text.begin(), text.end(), std::uint8_t(0));
            if (nul == text.end())
                return simpleReply(received, kMPResultBadArguments, true);
            call.inputs_.emplace_back().text = std::string(text.begin(), nul);
            offset += roundedToWord(count);
            break;
        }
        case MPArgument::SendRight: {
            // A right has no inline bytes but does own a descriptor, so the index has to move on,
            // or a later Data argument would read the wrong one.
            ++descriptor;
            std::shared_ptr<MPSendRight> right = portIndex < ports.size() ? ports[portIndex] : nullptr;
            call.inputs_.emplace_back().right = std::move(right);
            ++portIndex;
            break;
        }
        case MPArgument::PropertyList:
        case MPArgument::Data: {
            if (offset + 4 > size)
                return simpleReply(received, kMPResultBadArguments, true);
            const std::size_t at = descriptorAt[descriptor++];
            const std::uint32_t handle = readWord(body, at);
            const std::uint32_t regionSize = readWord(body, at + 4);
            // The length is stated twice, in the descriptor and inline, and the two must agree.
            if (readWord(body, offset) != regionSize)
                return simpleReply(received, kMPResultTypeError, true);
            // Handles start at 1, as the send stamps them: handle 1 is outOfLine[0]. If the region
            // is not there or has another size, the handler still runs and sees empty bytes.
            const bool known = handle >= 1 && handle <= outOfLine.size() && outOfLine[handle - 1].size() == regionSize;
            call.inputs_.emplace_back().bytes = known ? outOfLine[handle - 1] : FNData();
            offset += 4;
            break;
        }
        default:
            if (offset + 4 > size)
                return simpleReply(received, kMPResultBadArguments, true);
            call.inputs_.emplace_back().word = readWord(body, offset);
            offset += 4;
            break;
        }
    }
    // The arguments must use up the message exactly; bytes left over are refused.
    if (offset != size)
        return simpleReply(received, kMPResultBadArguments, true);

    if (signature.takesToken) {
        // The trailer starts at the next word boundary: a 50-byte message has it at 52. The length
        // test comes first, so the reads that follow stay inside received.
        const std::size_t trailer = roundedToWord(size);
        if (trailer + kMPAuditTrailerSize > received.size() || readWord(received, trailer) != 0 ||
            readWord(received, trailer + 4) < 32)
            return simpleReply(received, kMPResultTrailerError, true);
        GWAuditToken::Words words;
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = readWord(received, trailer + kMPAuditTrailerTokenOffset + 4 * i);
        call.token_ = GWAuditToken::tokenWithWords(words);
    } else {
        // A handler whose signature does not ask for the token sees one of zero words, not the
        // sender's.
        call.token_ = GWAuditToken::tokenWithWords({});
    }

    const int result = routine->handler(call);
    // Rights the handler took are its own now; the rest go with the request.
    for (std::size_t i = 0, port = 0; i < signature.inputs.size(); ++i)
        if (signature.inputs[i] == MPArgument::SendRight && port < ports.size())
            ports[port++] = call.inputs_[i].right;
    // On failure whatever outputs the handler set are dropped and only its code is sent.
    if (result != 0)
        return simpleReply(received, result, true);

    MPServerReply reply{replyHeader(received), {}, true};
    if (descriptorCount(signature.outputs)) {
        // Only the first output is sent in this form, so a signature that returns a region must
        // list it first.
        FNData data = std::move(call.outputs_[0].bytes);
        MPWriteWord(reply.bytes, 0, MPReadWord(reply.bytes, 0) | kMPMessageComplex);
        MPAppendWord(reply.bytes, 1);
        MPAppendWord(reply.bytes, 1); // the region's handle
        MPAppendWord(reply.bytes, std::uint32_t(data.size()));
        MPAppendWord(reply.bytes, std::uint32_t(kMPDescriptorOutOfLine) << 24);
        appendNDR(reply.bytes);
        MPAppendWord(reply.bytes, std::uint32_t(data.size()));
        reply.outOfLine.push_back(std::move(data));
    } else {
        appendNDR(reply.bytes);
        MPAppendWord(reply.bytes, 0);
        for (std::size_t i = 0; i < signature.outputs.size(); ++i) {
            const auto& value = call.outputs_[i];
            if (signature.outputs[i] == MPArgument::Double) {
                appendDouble(reply.bytes, value.real);
            } else if (signature.outputs[i] == MPArgument::String) {
                const std::string& text = value.text;
                MPAppendWord(reply.bytes, 0);
                MPAppendWord(reply.bytes, std::uint32_t(text.size() + 1));
                reply.bytes.insert(reply.bytes.end(), text.begin(), text.end());
                // The resize adds the NUL and the padding together: "abcd" grows from 4 bytes to
                // 8, "hello" from 5 to 8. Word alignment holds again for the next output.
                reply.bytes.resize(roundedToWord(reply.bytes.size() + 1), 0);
            } else {
                MPAppendWord(reply.bytes, value.word);
            }
        }
    }
    // Written last, because strings make the length known only now.
    MPWriteWord(reply.bytes, 4, std::uint32_t(reply.bytes.size()));
    return reply;
}
