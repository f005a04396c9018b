#include "compositing/GXPixelRows.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A channel's share of what lies beneath, scaled by the byte and rounded to the nearest.
inline std::uint32_t scaledChannel(std::uint32_t channel, std::uint32_t by)
{
    const std::uint32_t product = channel * by + 0x80;
    return (product + (product >> 8)) >> 8;
}

inline std::uint32_t overWord(std::uint32_t under, std::uint32_t color, std::uint32_t left)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((color >> shift) & 0xff) + scaledChannel((under >> shift) & 0xff, left);
        result |= std::min<std::uint32_t>(sum, 0xff) << shift;
    }
    return result;
}

void blendColorOverPortable(std::uint32_t* to, const std::uint32_t* from, std::size_t count, std::uint32_t color)
{
    const std::uint32_t left = 0xff - (color >> 24);
    for (std::size_t i = 0; i < count; ++i)
        to[i] = overWord(from[i], color, left);
}

#if defined(__x86_64__)

// Sixteen-bit lanes: (x * by + 0x80) scaled by 257 / 65536 is the portable rounding, exactly.
inline __m128i scaledLanes(__m128i lanes, __m128i by)
{
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(lanes, by), _mm_set1_epi16(0x80)), _mm_set1_epi16(0x0101));
}

void blendColorOverSSE2(std::uint32_t* to, const std::uint32_t* from, std::size_t count, std::uint32_t color)
{
    const __m128i left = _mm_set1_epi16(short(0xff - (color >> 24)));
    const __m128i source = _mm_set1_epi32(int(color));
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i low = scaledLanes(_mm_unpacklo_epi8(under, zero), left);
        const __m128i high = scaledLanes(_mm_unpackhi_epi8(under, zero), left);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_adds_epu8(_mm_packus_epi16(low, high), source));
    }
    blendColorOverPortable(to + i, from + i, count - i, color);
}

#endif

std::uint32_t channelShort(double value)
{
    // The painter keeps each part as sixteen bits and takes the high byte.
    return std::uint32_t(value * 65535.0 + 0.5) >> 8;
}

double clampedPart(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

namespace GXPixelRows {

std::uint32_t premultipliedWord(double red, double green, double blue, double alpha)
{
    const double a = clampedPart(alpha);
    return channelShort(a) << 24 | channelShort(clampedPart(red) * a) << 16 | channelShort(clampedPart(green) * a) << 8 |
           channelShort(clampedPart(blue) * a);
}

void blendColorOver(std::uint32_t* to, const std::uint32_t* from, std::size_t count, std::uint32_t color)
{
#if defined(__x86_64__)
    // Eight words a step in the wider registers would be quicker here, but their heavy multiplies
    // slow the processor's clock for all that follows in the frame.
    blendColorOverSSE2(to, from, count, color);
#else
    blendColorOverPortable(to, from, count, color);
#endif
}

} // namespace GXPixelRows
