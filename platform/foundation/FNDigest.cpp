#include "foundation/FNDigest.h"

#include <algorithm>
#include <bit>
#include <random>

namespace {

constexpr std::array<std::uint32_t, 64> kSHA256RoundConstants{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
    0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
    0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

class FNSHA256Hasher {
public:
    void update(std::span<const std::uint8_t> bytes)
    {
        for (std::uint8_t byte : bytes) {
            block_[filled_++] = byte;
            if (filled_ == block_.size()) {
                compress();
                filled_ = 0;
            }
        }
        length_ += bytes.size();
    }

    FNSHA256Digest finish()
    {
        const std::uint64_t bits = length_ * 8;
        const std::uint8_t one = 0x80;
        update({&one, 1});
        const std::uint8_t zero = 0;
        while (filled_ != 56)
            update({&zero, 1});
        for (int shift = 56; shift >= 0; shift -= 8) {
            const auto byte = static_cast<std::uint8_t>(bits >> shift);
            update({&byte, 1});
        }
        FNSHA256Digest digest{};
        for (std::size_t word = 0; word < 8; ++word)
            for (std::size_t byte = 0; byte < 4; ++byte)
                digest[word * 4 + byte] = static_cast<std::uint8_t>(state_[word] >> (24 - 8 * byte));
        return digest;
    }

private:
    void compress()
    {
        std::array<std::uint32_t, 64> schedule{};
        for (std::size_t i = 0; i < 16; ++i)
            schedule[i] = std::uint32_t(block_[i * 4]) << 24 | std::uint32_t(block_[i * 4 + 1]) << 16 |
                          std::uint32_t(block_[i * 4 + 2]) << 8 | std::uint32_t(block_[i * 4 + 3]);
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = std::rotr(schedule[i - 15], 7) ^ std::rotr(schedule[i - 15], 18) ^ (schedule[i - 15] >> 3);
            const std::uint32_t s1 = std::rotr(schedule[i - 2], 17) ^ std::rotr(schedule[i - 2], 19) ^ (schedule[i - 2] >> 10);
            schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
        }
        auto [a, b, c, d, e, f, g, h] = state_;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                                     kSHA256RoundConstants[i] + schedule[i];
            const std::uint32_t t2 = (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<std::uint32_t, 8> added{a, b, c, d, e, f, g, h};
        for (std::size_t i = 0; i < 8; ++i)
            state_[i] += added[i];
    }

    std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t filled_ = 0;
    std::uint64_t length_ = 0;
};

} // namespace

FNSHA256Digest FNSHA256(std::span<const std::uint8_t> bytes)
{
    FNSHA256Hasher hasher;
    hasher.update(bytes);
    return hasher.finish();
}

FNSHA256Digest FNHMACSHA256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message)
{
    std::array<std::uint8_t, 64> block{};
    if (key.size() > block.size()) {
        const FNSHA256Digest shortened = FNSHA256(key);
        std::copy(shortened.begin(), shortened.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<std::uint8_t, 64> inner{};
    std::array<std::uint8_t, 64> outer{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        inner[i] = block[i] ^ 0x36;
        outer[i] = block[i] ^ 0x5c;
    }
    FNSHA256Hasher innerHash;
    innerHash.update(inner);
    innerHash.update(message);
    const FNSHA256Digest innerDigest = innerHash.finish();
    FNSHA256Hasher outerHash;
    outerHash.update(outer);
    outerHash.update(innerDigest);
    return outerHash.finish();
}

std::vector<std::uint8_t> FNPBKDF2SHA256(std::string_view secret, std::span<const std::uint8_t> salt,
                                         std::uint32_t rounds, std::size_t length)
{
    const std::span<const std::uint8_t> key{reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()};
    std::vector<std::uint8_t> derived;
    derived.reserve(length);
    for (std::uint32_t blockIndex = 1; derived.size() < length; ++blockIndex) {
        std::vector<std::uint8_t> first(salt.begin(), salt.end());
        for (int shift = 24; shift >= 0; shift -= 8)
            first.push_back(static_cast<std::uint8_t>(blockIndex >> shift));
        FNSHA256Digest u = FNHMACSHA256(key, first);
        FNSHA256Digest t = u;
        for (std::uint32_t round = 1; round < std::max<std::uint32_t>(rounds, 1); ++round) {
            u = FNHMACSHA256(key, u);
            for (std::size_t i = 0; i < t.size(); ++i)
                t[i] ^= u[i];
        }
        for (std::size_t i = 0; i < t.size() && derived.size() < length; ++i)
            derived.push_back(t[i]);
    }
    return derived;
}

bool FNConstantTimeEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    if (a.size() != b.size())
        return false;
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= a[i] ^ b[i];
    return difference == 0;
}

std::vector<std::uint8_t> FNRandomBytes(std::size_t count)
{
    std::random_device source;
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(source());
    return bytes;
}

std::string FNRandomUUIDString()
{
    std::vector<std::uint8_t> bytes = FNRandomBytes(16);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        text += kDigits[bytes[index] >> 4];
        text += kDigits[bytes[index] & 0x0F];
    }
    return text;
}

std::optional<std::string> FNUUIDStringFromString(std::string_view text)
{
    static constexpr std::size_t kLength = 36;
    if (text.size() != kLength)
        return std::nullopt;
    std::string canonical;
    canonical.reserve(kLength);
    for (std::size_t index = 0; index < kLength; ++index) {
        const char c = text[index];
        const bool dashPlace = index == 8 || index == 13 || index == 18 || index == 23;
        if (dashPlace != (c == '-'))
            return std::nullopt;
        if (dashPlace) {
            canonical += c;
            continue;
        }
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
            canonical += c;
        else if (c >= 'a' && c <= 'f')
            canonical += static_cast<char>(c - 'a' + 'A');
        else
            return std::nullopt;
    }
    return canonical;
}
