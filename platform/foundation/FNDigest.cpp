/*
 * Computes SHA-256 and builds HMAC, PBKDF2, byte comparison, random bytes and UUID text beside it.
 * Everything hashed goes through one block-compression step with two interchangeable engines,
 * portable code and the x86 SHA instructions, which give the same digests. The hasher buffers
 * input into 64-byte blocks and pads the end, while the HMAC key keeps two precomputed states that
 * each signature copies and continues from. PBKDF2 signs salt and block index with such a key,
 * then folds the further rounds in, on x86 without leaving the registers. No state is shared
 * between calls except the cached processor check.
 */
#include "foundation/FNDigest.h"

#include <algorithm>
#include <bit>
#include <random>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

// Both engines use this table: the portable rounds read one word at a time, the SHA instructions
// four in a row from index group * 4, so the order and the 32-bit layout matter to both.
constexpr std::array<std::uint32_t, 64> kSHA256RoundConstants{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
    0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
    0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

using FNSHA256State = std::array<std::uint32_t, 8>;

constexpr FNSHA256State kSHA256InitialState{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Updates the state in place from blocks * 64 readable bytes; with zero blocks it leaves the state
// as it was.
void compressPortable(FNSHA256State& state, const std::uint8_t* data, std::size_t blocks)
{
    for (; blocks > 0; --blocks, data += 64) {
        std::array<std::uint32_t, 64> schedule;
        // Words are read big-endian whatever the host's byte order: 61 62 63 80 becomes
        // 0x61626380.
        for (std::size_t i = 0; i < 16; ++i)
            schedule[i] = std::uint32_t(data[i * 4]) << 24 | std::uint32_t(data[i * 4 + 1]) << 16 |
                          std::uint32_t(data[i * 4 + 2]) << 8 | std::uint32_t(data[i * 4 + 3]);
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = std::rotr(schedule[i - 15], 7) ^ std::rotr(schedule[i - 15], 18) ^ (schedule[i - 15] >> 3);
            const std::uint32_t s1 = std::rotr(schedule[i - 2], 17) ^ std::rotr(schedule[i - 2], 19) ^ (schedule[i - 2] >> 10);
            schedule[i] = schedule[i - 16] + s0 + schedule[i - 7] + s1;
        }
        // This binding copies the state, so the rounds work on the copies and the old values are
        // still there for the final addition.
        auto [a, b, c, d, e, f, g, h] = state;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                                     kSHA256RoundConstants[i] + schedule[i];
            const std::uint32_t t2 = (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The shift runs from h up to a so that each variable takes its neighbour's value from
            // before this round; t1 and t2 had to be computed first for the same reason.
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
            state[i] += added[i];
    }
}

#if defined(__x86_64__)
// The instructions keep the state as ABEF and CDGH; a digest's words run A to H.
struct FNSHA256Lanes {
    // The first letter sits in the highest 32-bit lane, so A is at the top here and C at the top
    // of the other.
    __m128i abef;
    __m128i cdgh;
};

// Takes the words as loaded from memory, A and E in the lowest lanes, and regroups them for the
// round instructions. wordsOfLanes is the exact reverse.
__attribute__((target("sha,sse4.1"))) inline FNSHA256Lanes lanesOfWords(__m128i abcd, __m128i efgh)
{
    const __m128i cdab = _mm_shuffle_epi32(abcd, 0xB1);
    const __m128i hgfe = _mm_shuffle_epi32(efgh, 0x1B);
    return {_mm_alignr_epi8(cdab, hgfe, 8), _mm_blend_epi16(hgfe, cdab, 0xF0)};
}

__attribute__((target("sha,sse4.1"))) inline void wordsOfLanes(const FNSHA256Lanes& lanes, __m128i& abcd, __m128i& efgh)
{
    const __m128i feba = _mm_shuffle_epi32(lanes.abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(lanes.cdgh, 0xB1);
    abcd = _mm_blend_epi16(feba, dchg, 0xF0);
    efgh = _mm_alignr_epi8(dchg, feba, 8);
}

// One block's 64 rounds on the processor's SHA instructions, its sixteen words already in order.
__attribute__((target("sha,sse4.1"))) inline void roundsWithSHAExtensions(FNSHA256Lanes& lanes, __m128i w0, __m128i w1,
                                                                           __m128i w2, __m128i w3)
{
    const FNSHA256Lanes before = lanes;
    // A ring of the last sixteen schedule words. From the fifth group on, the slot at group % 4
    // holds the oldest four, which are replaced by the next four.
    __m128i words[4] = {w0, w1, w2, w3};
    for (std::size_t group = 0; group < 16; ++group) {
        __m128i& w = words[group % 4];
        if (group >= 4) {
            const __m128i& previous = words[(group + 3) % 4];
            __m128i next = _mm_sha256msg1_epu32(w, words[(group + 1) % 4]);
            // Shifting the two newest vectors by one word picks out the words seven places back,
            // the term the two message instructions leave to be added by hand.
            next = _mm_add_epi32(next, _mm_alignr_epi8(previous, words[(group + 2) % 4], 4));
            w = _mm_sha256msg2_epu32(next, previous);
        }
        const __m128i message =
            _mm_add_epi32(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kSHA256RoundConstants[group * 4])));
        // Each instruction does two rounds and returns the new ABEF, while the old ABEF serves as
        // the next CDGH. The two fields therefore swap roles here and swap back on the next line,
        // so their names are right again after four rounds.
        lanes.cdgh = _mm_sha256rnds2_epu32(lanes.cdgh, lanes.abef, message);
        // The instruction reads only the two low words of the message, so the shuffle brings the
        // upper two down.
        lanes.abef = _mm_sha256rnds2_epu32(lanes.abef, lanes.cdgh, _mm_shuffle_epi32(message, 0x0E));
    }
    lanes.abef = _mm_add_epi32(lanes.abef, before.abef);
    lanes.cdgh = _mm_add_epi32(lanes.cdgh, before.cdgh);
}

__attribute__((target("sha,sse4.1"))) inline __m128i bigEndianWords(const std::uint8_t* bytes)
{
    // Reverses the bytes inside each 32-bit word. The shuffle undoes itself, which is why PBKDF2
    // uses the same mask to write its result.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), byteSwap);
}

// The processor's own SHA-256 rounds, several times the portable rounds' speed: a passcode's
// thousands of rounds are what a device unlock waits for.
__attribute__((target("sha,sse4.1"))) void compressWithSHAExtensions(FNSHA256State& state, const std::uint8_t* data,
                                                                      std::size_t blocks)
{
    // The state is regrouped once on entry and once on exit, not for every block. The loads are
    // unaligned, so neither the state nor the data needs 16-byte alignment.
    FNSHA256Lanes lanes = lanesOfWords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])));
    for (; blocks > 0; --blocks, data += 64)
        roundsWithSHAExtensions(lanes, bigEndianWords(data), bigEndianWords(data + 16), bigEndianWords(data + 32),
                                bigEndianWords(data + 48));
    __m128i abcd, efgh;
    wordsOfLanes(lanes, abcd, efgh);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), abcd);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), efgh);
}

// PBKDF2's rounds after the first on the processor's instructions, every digest kept in registers:
// each round signs the last digest (one block inside the key's inner state, one in its outer) and
// folds it into `sum`. A digest after a key block is padded the same way every round.
__attribute__((target("sha,sse4.1"))) void pbkdf2RoundsWithSHAExtensions(const FNSHA256State& inner,
                                                                          const FNSHA256State& outer,
                                                                          const FNSHA256Digest& first,
                                                                          FNSHA256Digest& sum, std::uint32_t rounds)
{
    const FNSHA256Lanes innerLanes = lanesOfWords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&inner[0])),
                                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(&inner[4])));
    const FNSHA256Lanes outerLanes = lanesOfWords(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&outer[0])),
                                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(&outer[4])));
    // The padding bit goes in the lowest lane, directly after the eight digest words, and the bit
    // count in the highest lane, the block's last word: (64 + 32) * 8 = 768.
    const __m128i padding = _mm_set_epi32(0, 0, 0, static_cast<int>(0x80000000u));
    const __m128i length = _mm_set_epi32((64 + 32) * 8, 0, 0, 0);
    __m128i abcd = bigEndianWords(first.data());
    __m128i efgh = bigEndianWords(first.data() + 16);
    __m128i sumABCD = abcd;
    __m128i sumEFGH = efgh;
    // Counting starts at 1 because the first digest is already in the sum; with one round the loop
    // does not run and the sum is that digest.
    for (std::uint32_t round = 1; round < rounds; ++round) {
        // The key's lanes are copied afresh for each half, since the rounds overwrite what they
        // are given.
        FNSHA256Lanes lanes = innerLanes;
        roundsWithSHAExtensions(lanes, abcd, efgh, padding, length);
        wordsOfLanes(lanes, abcd, efgh);
        lanes = outerLanes;
        roundsWithSHAExtensions(lanes, abcd, efgh, padding, length);
        wordsOfLanes(lanes, abcd, efgh);
        sumABCD = _mm_xor_si128(sumABCD, abcd);
        sumEFGH = _mm_xor_si128(sumEFGH, efgh);
    }
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum.data()), _mm_shuffle_epi8(sumABCD, byteSwap));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum.data() + 16), _mm_shuffle_epi8(sumEFGH, byteSwap));
}
#endif

bool hasSHAExtensions()
{
#if defined(__x86_64__)
    // Asked of the processor once. Both SSE4.1 and the SHA extensions must be reported, because
    // the functions above are compiled for the pair; a CPUID leaf that is not there counts as no.
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1))
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA) != 0;
    }();
    return has;
#else
    return false;
#endif
}

// Does not check the processor itself: on x86-64 the Processor engine may be passed only where
// hasSHAExtensions is true. On other platforms either engine runs the portable code.
void compressBlocks(FNSHA256Engine engine, FNSHA256State& state, const std::uint8_t* data, std::size_t blocks)
{
#if defined(__x86_64__)
    if (engine == FNSHA256Engine::Processor) {
        compressWithSHAExtensions(state, data, blocks);
        return;
    }
#endif
    (void)engine;
    compressPortable(state, data, blocks);
}

FNSHA256Engine fastestEngine()
{
    return hasSHAExtensions() ? FNSHA256Engine::Processor : FNSHA256Engine::Portable;
}

// Between calls the buffer holds fewer than 64 bytes, and the state covers the full blocks before
// them. Finishing pads into that state, so afterwards a hasher can only be used again through
// resume.
class FNSHA256Hasher {
public:
    explicit FNSHA256Hasher(FNSHA256Engine engine = fastestEngine())
        : engine_(engine)
    {
    }

    // Input may come in pieces of any size. With 10 bytes waiting and 120 arriving, 54 complete
    // the buffered block, one block is hashed straight from the input, and 2 bytes stay behind.
    void update(std::span<const std::uint8_t> bytes)
    {
        length_ += bytes.size();
        if (filled_ > 0) {
            const std::size_t taken = std::min(bytes.size(), block_.size() - filled_);
            std::copy_n(bytes.begin(), taken, block_.begin() + filled_);
            filled_ += taken;
            bytes = bytes.subspan(taken);
            // Without this return the code below would take the empty remainder as the new tail
            // and set the fill count to zero, losing the buffered bytes.
            if (filled_ < block_.size())
                return;
            compressBlocks(engine_, state_, block_.data(), 1);
            filled_ = 0;
        }
        const std::size_t whole = bytes.size() / block_.size();
        if (whole > 0)
            compressBlocks(engine_, state_, bytes.data(), whole);
        const auto rest = bytes.subspan(whole * block_.size());
        std::copy(rest.begin(), rest.end(), block_.begin());
        filled_ = rest.size();
    }

    FNSHA256Digest finish()
    {
        // Padding is written straight into the block, so it never enters this count.
        const std::uint64_t bits = length_ * 8;
        block_[filled_++] = 0x80;
        // The last 8 bytes are needed for the length. A 55-byte tail plus its marker just fits in
        // 56; a 56-byte tail makes 57 and needs a further block.
        if (filled_ > 56) {
            std::fill(block_.begin() + static_cast<std::ptrdiff_t>(filled_), block_.end(), 0);
            compressBlocks(engine_, state_, block_.data(), 1);
            filled_ = 0;
        }
        std::fill(block_.begin() + static_cast<std::ptrdiff_t>(filled_), block_.begin() + 56, 0);
        // The length goes in big-endian, highest byte first at index 56.
        for (std::size_t i = 0; i < 8; ++i)
            block_[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        compressBlocks(engine_, state_, block_.data(), 1);
        filled_ = 0;
        return digestOfState(state_);
    }

    // Carries on after one block already hashed into `state` (a HMAC key's padded block).
    void resume(const FNSHA256State& state)
    {
        state_ = state;
        // The key block counts towards the total length, so the padding must include its 64 bytes.
        length_ = 64;
        filled_ = 0;
    }

    static FNSHA256Digest digestOfState(const FNSHA256State& state)
    {
        FNSHA256Digest digest{};
        for (std::size_t word = 0; word < 8; ++word)
            for (std::size_t byte = 0; byte < 4; ++byte)
                digest[word * 4 + byte] = static_cast<std::uint8_t>(state[word] >> (24 - 8 * byte));
        return digest;
    }

private:
    FNSHA256Engine engine_;
    FNSHA256State state_ = kSHA256InitialState;
    std::array<std::uint8_t, 64> block_{};
    std::size_t filled_ = 0;
    std::uint64_t length_ = 0;
};

// HMAC's key turned into its two padded blocks, each hashed once: every message after costs only
// its own blocks.
class FNHMACSHA256Key {
public:
    FNHMACSHA256Key(std::span<const std::uint8_t> key, FNSHA256Engine engine)
        : engine_(engine)
    {
        std::array<std::uint8_t, 64> block{};
        // A key of up to 64 bytes is used as it is, with zeros after it; a longer one is replaced
        // by its 32-byte digest.
        if (key.size() > block.size()) {
            FNSHA256Hasher shortened(engine);
            shortened.update(key);
            const FNSHA256Digest digest = shortened.finish();
            std::copy(digest.begin(), digest.end(), block.begin());
        } else {
            std::copy(key.begin(), key.end(), block.begin());
        }
        std::array<std::uint8_t, 64> pad;
        for (std::size_t i = 0; i < block.size(); ++i)
            pad[i] = block[i] ^ 0x36;
        // Both states start from the SHA-256 initial state and take exactly one block, which is
        // what resume and the fixed 96-byte padding rely on.
        compressBlocks(engine, inner_, pad.data(), 1);
        for (std::size_t i = 0; i < block.size(); ++i)
            pad[i] = block[i] ^ 0x5c;
        compressBlocks(engine, outer_, pad.data(), 1);
    }

    // Works on a copy of the inner state, so one key can sign any number of messages.
    FNSHA256Digest sign(std::span<const std::uint8_t> message) const
    {
        FNSHA256Hasher inner = continuing(inner_);
        inner.update(message);
        return signInnerDigest(inner.finish());
    }

    // PBKDF2's rounds after the first: each signs the digest before it, and all are folded by XOR
    // with the first.
    FNSHA256Digest foldRounds(const FNSHA256Digest& first, std::uint32_t rounds) const
    {
        FNSHA256Digest sum = first;
#if defined(__x86_64__)
        // Both paths give the same sum; this one avoids turning the digest into bytes and back
        // every round.
        if (engine_ == FNSHA256Engine::Processor) {
            pbkdf2RoundsWithSHAExtensions(inner_, outer_, first, sum, rounds);
            return sum;
        }
#endif
        FNSHA256Digest u = first;
        for (std::uint32_t round = 1; round < rounds; ++round) {
            // Each digest feeds the next, so the rounds cannot be reordered or run side by side.
            u = signDigest(u);
            for (std::size_t i = 0; i < sum.size(); ++i)
                sum[i] ^= u[i];
        }
        return sum;
    }

private:
    // A message of one digest, as each PBKDF2 round signs: one block inside, one outside.
    FNSHA256Digest signDigest(const FNSHA256Digest& message) const
    {
        FNSHA256State state = inner_;
        compressBlocks(engine_, state, paddedDigestBlock(message).data(), 1);
        return signInnerDigest(FNSHA256Hasher::digestOfState(state));
    }

    // The outer half of HMAC, shared by messages of any length and by the one-digest rounds.
    FNSHA256Digest signInnerDigest(const FNSHA256Digest& innerDigest) const
    {
        FNSHA256State state = outer_;
        compressBlocks(engine_, state, paddedDigestBlock(innerDigest).data(), 1);
        return FNSHA256Hasher::digestOfState(state);
    }

    // A digest after one key block, padded: 96 bytes hashed in all.
    static std::array<std::uint8_t, 64> paddedDigestBlock(const FNSHA256Digest& digest)
    {
        std::array<std::uint8_t, 64> block{};
        std::copy(digest.begin(), digest.end(), block.begin());
        block[32] = 0x80;
        constexpr std::uint64_t bits = (64 + 32) * 8;
        // 768 is 0x0300, so the last two bytes are 3 and 0; the higher length bytes are already
        // zero.
        block[62] = static_cast<std::uint8_t>(bits >> 8);
        block[63] = static_cast<std::uint8_t>(bits);
        return block;
    }

    FNSHA256Hasher continuing(const FNSHA256State& state) const
    {
        FNSHA256Hasher hasher(engine_);
        hasher.resume(state);
        return hasher;
    }

    FNSHA256Engine engine_;
    FNSHA256State inner_ = kSHA256InitialState;
    FNSHA256State outer_ = kSHA256InitialState;
};

} // namespace

FNSHA256Digest FNSHA256(std::span<const std::uint8_t> bytes)
{
    return FNSHA256WithEngine(bytes, fastestEngine());
}

// The chosen engine must be one FNSHA256EngineAvailable accepts; FNSHA256 picks a suitable one
// itself.
FNSHA256Digest FNSHA256WithEngine(std::span<const std::uint8_t> bytes, FNSHA256Engine engine)
{
    FNSHA256Hasher hasher(engine);
    hasher.update(bytes);
    return hasher.finish();
}

bool FNSHA256EngineAvailable(FNSHA256Engine engine)
{
    return engine == FNSHA256Engine::Portable || hasSHAExtensions();
}

FNSHA256Digest FNHMACSHA256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message)
{
    return FNHMACSHA256Key(key, fastestEngine()).sign(message);
}

// Output is built from 32-byte blocks, the last one cut short: a length of 40 takes all of block 1
// and 8 bytes of block 2. A length of zero gives an empty result, and zero rounds count as one.
std::vector<std::uint8_t> FNPBKDF2SHA256(std::string_view secret, std::span<const std::uint8_t> salt,
                                         std::uint32_t rounds, std::size_t length)
{
    const std::span<const std::uint8_t> key{reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()};
    // The secret is processed into the key once and reused for every block and round.
    const FNHMACSHA256Key signer(key, fastestEngine());
    std::vector<std::uint8_t> derived;
    derived.reserve(length);
    for (std::uint32_t blockIndex = 1; derived.size() < length; ++blockIndex) {
        std::vector<std::uint8_t> first(salt.begin(), salt.end());
        // The block index follows the salt as four big-endian bytes, starting from 1: 00 00 00 01.
        for (int shift = 24; shift >= 0; shift -= 8)
            first.push_back(static_cast<std::uint8_t>(blockIndex >> shift));
        const FNSHA256Digest t = signer.foldRounds(signer.sign(first), std::max<std::uint32_t>(rounds, 1));
        for (std::size_t i = 0; i < t.size() && derived.size() < length; ++i)
            derived.push_back(t[i]);
    }
    return derived;
}

// Differences are gathered over the whole length instead of stopping at the first, so the loop's
// length does not depend on where the contents differ. Unequal sizes return at once, and two empty
// spans are equal.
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
    // One draw per byte, of which only the low eight bits are kept.
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(source());
    return bytes;
}

std::string FNRandomUUIDString()
{
    std::vector<std::uint8_t> bytes = FNRandomBytes(16);
    // Fixes the version and variant bits of a random UUID: the third group starts with 4 and the
    // fourth with 8, 9, A or B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Dashes before these bytes land at text positions 8, 13, 18 and 23, the places
        // FNUUIDStringFromString expects.
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        text += kDigits[bytes[index] >> 4];
        text += kDigits[bytes[index] & 0x0F];
    }
    return text;
}

// Checks the form only, not version or variant bits, and returns upper case, so texts differing
// only in letter case come out equal. Braces or surrounding spaces fail the length check.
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
        // Refuses both a dash in the wrong place and another character where a dash belongs.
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
