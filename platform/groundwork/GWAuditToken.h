#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// Who sent an IPC message, as the kernel stamps it: eight 32-bit words (audit user, effective
// user and group, real user and group, process id, audit session, process id version). A value:
// immutable, equal when the words are.
class GWAuditToken : public FNObject {
public:
    using Words = std::array<std::uint32_t, 8>;
    static constexpr std::size_t byteCount = 32;

    struct Fields {
        std::uint32_t auid = 0;
        std::uint32_t euid = 0;
        std::uint32_t egid = 0;
        std::uint32_t ruid = 0;
        std::uint32_t rgid = 0;
        std::int32_t pid = 0;
        std::uint32_t asid = 0;
        std::uint32_t pidVersion = 0;
    };

    explicit GWAuditToken(const Words& words);

    static std::shared_ptr<GWAuditToken> tokenWithWords(const Words& words);
    static std::shared_ptr<GWAuditToken> tokenWithFields(const Fields& fields);
    // The 32 bytes as received, words in little-endian order; anything but 32 bytes is refused
    // with a log line and gives nil.
    static std::shared_ptr<GWAuditToken> tokenWithBytes(std::span<const std::uint8_t> bytes);

    const Words& words() const { return words_; }
    FNData bytes() const;
    Fields fields() const;
    std::uint32_t auid() const { return words_[0]; }
    std::uint32_t euid() const { return words_[1]; }
    std::uint32_t egid() const { return words_[2]; }
    std::uint32_t ruid() const { return words_[3]; }
    std::uint32_t rgid() const { return words_[4]; }
    std::int32_t pid() const { return static_cast<std::int32_t>(words_[5]); }
    std::uint32_t asid() const { return words_[6]; }
    std::uint32_t pidVersion() const { return words_[7]; }

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Words words_;
};
