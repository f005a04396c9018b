#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class GWAuditToken;
class MPSendRight;

// Results a table's stubs answer for themselves.
inline constexpr int kMPResultBadIdentifier = -303;
inline constexpr int kMPResultBadArguments = -304;
inline constexpr int kMPResultTypeError = -300;
inline constexpr int kMPResultTrailerError = -309;
inline constexpr std::size_t kMPMaximumStringCount = 1024;
inline constexpr std::int32_t kMPReplyIdentifierOffset = 100;

// The kinds of a routine's arguments. A byte is read from the first byte of its word; texts travel
// inline (at most 1024 bytes with their NUL); property lists and other bytes travel out of line.
enum class MPArgument { Int32, UInt32, Float, UInt8, Double, String, PropertyList, Data, SendRight };

struct MPRoutineSignature {
    std::vector<MPArgument> inputs;
    std::vector<MPArgument> outputs;
    bool takesToken = false;
};

// One request as its handler sees it: the checked inputs by position, the caller's token, and the
// outputs the handler fills. Out-of-line inputs are only valid during the handler.
class MPServerCall {
public:
    std::int32_t int32(std::size_t index) const;
    std::uint32_t uint32(std::size_t index) const;
    float float32(std::size_t index) const;
    std::uint8_t uint8(std::size_t index) const;
    double float64(std::size_t index) const;
    // Nothing when the bytes are no valid UTF-8.
    std::optional<std::string> string(std::size_t index) const;
    std::span<const std::uint8_t> bytes(std::size_t index) const;
    // Takes the right out of the request; one left in it is destroyed with the request.
    std::shared_ptr<MPSendRight> takeRight(std::size_t index);
    // The caller's audit token (routines that take it); the all-zero token otherwise.
    const std::shared_ptr<GWAuditToken>& token() const { return token_; }

    void setInt32(std::size_t output, std::int32_t value);
    void setUInt8(std::size_t output, std::uint8_t value);
    void setFloat(std::size_t output, float value);
    void setDouble(std::size_t output, double value);
    // False (and nothing set) when the text with its NUL does not fit 1024 bytes.
    bool setString(std::size_t output, const std::string& text);
    void setBytes(std::size_t output, FNData bytes);

private:
    friend class MPServerTable;
    // One argument; the field its kind uses is set.
    struct Value {
        std::uint32_t word = 0;
        double real = 0;
        std::string text;
        FNData bytes;
        std::shared_ptr<MPSendRight> right;
    };
    std::vector<Value> inputs_;
    std::vector<Value> outputs_;
    std::shared_ptr<GWAuditToken> token_;
};

using MPHandler = std::function<int(MPServerCall&)>;

struct MPRoutine {
    std::string name;
    MPRoutineSignature signature;
    MPHandler handler;
};

// A reply ready to send: its bytes and, for a complex reply, the out-of-line region.
struct MPServerReply {
    FNData bytes;
    std::vector<FNData> outOfLine;
    bool handled = false;
    int result() const;
};

// A server table: identifiers first ... end-1, a routine per identifier that has one. serve() is the
// table's server routine: it checks the request's shape against the routine's signature, runs the
// handler only for a well-formed request and builds the reply.
class MPServerTable : public FNObject {
public:
    MPServerTable(std::string name, std::int32_t first, std::int32_t end, std::map<std::int32_t, MPRoutine> routines);

    const std::string& name() const { return name_; }
    std::int32_t firstIdentifier() const { return first_; }
    std::int32_t endIdentifier() const { return end_; }
    // The largest request or reply of any routine.
    std::size_t maximumMessageSize() const { return maximumSize_; }
    const MPRoutine* routineForIdentifier(std::int32_t identifier) const;

    // `received` is the request as received (audit trailer included); `ports` and `outOfLine` are
    // what its descriptors carried, in order; rights the handler does not take stay in `ports`.
    MPServerReply serve(std::span<const std::uint8_t> received, std::vector<std::shared_ptr<MPSendRight>>& ports,
                        const std::vector<FNData>& outOfLine) const;

    static std::size_t maximumRequestSize(const MPRoutineSignature& signature);
    static std::size_t maximumReplySize(const MPRoutineSignature& signature);

private:
    const std::string name_;
    const std::int32_t first_;
    const std::int32_t end_;
    const std::map<std::int32_t, MPRoutine> routines_;
    std::size_t maximumSize_ = 0;
};
