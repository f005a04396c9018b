#include "compositing/GXPixelRows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

namespace {

// A double to 16.16 fixed point, rounded to the nearest (halves to even), as the painter rounds.
std::int64_t toFixed(double value)
{
    return std::int64_t(std::nearbyint(value * 65536.0));
}

// The fixed-point map applied to a fixed-point point, rounded to the nearest as the painter does.
std::int64_t mapFixed(std::int64_t scale, std::int64_t translate, std::int64_t at)
{
    return (scale * at + translate * 65536 + 0x8000) >> 16;
}

} // namespace

namespace GXPixelRows {

ScaledSampling scaledSampling(double xx, double yy, double x0, double y0, long boxX0, long boxY0, long boxX1, long boxY1)
{
    // The map's translation is split into a whole-pixel offset and a remainder kept small, so
    // that rounding the scale costs little where the box lies.
    double tx = x0, ty = y0;
    double norm = std::max(std::fabs(tx), std::fabs(ty));
    for (int i = -1; i < 2; i += 2) {
        for (int j = -1; j < 2; j += 2) {
            double den = (xx + i) * (yy + j);
            if (std::fabs(den) < std::numeric_limits<double>::epsilon())
                continue;
            double x = -(yy + j) * x0;
            double y = -(xx + i) * y0;
            den = 1 / den;
            x *= den;
            y *= den;
            const double newNorm = std::max(std::fabs(x), std::fabs(y));
            if (norm > newNorm) {
                norm = newNorm;
                tx = x;
                ty = y;
            }
        }
    }
    tx = std::floor(tx);
    ty = std::floor(ty);
    const long offsetX = long(-tx), offsetY = long(-ty);
    const double mx0 = tx * xx + x0;
    const double my0 = ty * yy + y0;
    const std::int64_t fxx = toFixed(xx), fyy = toFixed(yy);
    std::int64_t fx0 = toFixed(mx0), fy0 = toFixed(my0);
    // The rounded map is made to agree with the exact one at the box's centre.
    const double xc = boxX0 + (boxX1 - boxX0) / 2., yc = boxY0 + (boxY1 - boxY0) / 2.;
    const double ixx = 1 / xx, iyy = 1 / yy;
    const double ix0 = -mx0 * ixx, iy0 = -my0 * iyy;
    for (int iteration = 0; iteration < 5; ++iteration) {
        const double x = double(mapFixed(fxx, fx0, toFixed(xc))) / 65536.0;
        const double y = double(mapFixed(fyy, fy0, toFixed(yc))) / 65536.0;
        double ex = ixx * x + ix0, ey = iyy * y + iy0;
        ex -= xc;
        ey -= yc;
        const std::int64_t dx = toFixed(xx * ex), dy = toFixed(yy * ey);
        fx0 -= dx;
        fy0 -= dy;
        if (dx == 0 && dy == 0)
            break;
    }
    ScaledSampling sampling;
    sampling.stepX = fxx;
    sampling.stepY = fyy;
    sampling.firstX = mapFixed(fxx, fx0, (boxX0 + offsetX) * 65536 + 0x8000) - 0x8000;
    sampling.firstY = mapFixed(fyy, fy0, (boxY0 + offsetY) * 65536 + 0x8000) - 0x8000;
    return sampling;
}

void copyScaledBilinear(std::uint32_t* target, std::size_t targetRowWords, long x0, long y0, long x1, long y1,
                        const std::uint32_t* picture, std::size_t pictureRowWords, int width, int height,
                        const ScaledSampling& sampling)
{
    if (x1 <= x0 || y1 <= y0 || width < 1 || height < 1)
        return;
    const std::size_t columns = std::size_t(x1 - x0);
    // Each column's left sample (one before the first pixel standing for the padded edge) and its
    // weights, the same on every row.
    std::vector<int> left(columns);
    std::vector<std::uint32_t> weights(columns);
    int lowest = width, highest = -1;
    for (std::size_t i = 0; i < columns; ++i) {
        const std::int64_t x = sampling.firstX + std::int64_t(i) * sampling.stepX;
        const int weight = int((x >> 9) & 0x7f);
        const std::int64_t whole = x >> 16;
        const int at = int(std::clamp<std::int64_t>(whole, -1, width - 1));
        left[i] = at;
        weights[i] = std::uint32_t(128 - weight) | (std::uint32_t(weight) << 16);
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
    }
    // One row of the two picture rows blended down, in 16-bit channels, with the edge pixel
    // repeated on either side.
    std::vector<std::uint16_t> blended(std::size_t(width + 2) * 4 + 8);
#if defined(__x86_64__)
    // Sixteen-byte lanes, held as such so that each is read whole.
    struct Lanes {
        __m128i lanes;
    };
    std::vector<Lanes> pairLanes(std::size_t(highest - lowest + 1));
    std::vector<Lanes> weightLanes(columns);
    for (std::size_t i = 0; i < columns; ++i)
        weightLanes[i].lanes = _mm_set1_epi32(int(weights[i]));
    __m128i* const pairs = &pairLanes.data()->lanes;
    const __m128i* const weightsOf = &weightLanes.data()->lanes;
    const int* const leftOf = left.data();
#endif
#if defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128();
#endif
    for (long row = y0; row < y1; ++row) {
        const std::int64_t y = sampling.firstY + std::int64_t(row - y0) * sampling.stepY;
        const int weight = int((y >> 9) & 0x7f);
        const std::int64_t whole = y >> 16;
        const int top = int(std::clamp<std::int64_t>(whole, 0, height - 1));
        const int bottom = int(std::clamp<std::int64_t>(whole + 1, 0, height - 1));
        const std::uint32_t* upper = picture + std::size_t(top) * pictureRowWords;
        const std::uint32_t* lower = picture + std::size_t(bottom) * pictureRowWords;
        // Only the picture's columns some pixel samples are blended.
        const int first = std::max(lowest, 0), end = std::min(highest + 2, width);
        std::uint16_t* out = blended.data() + 4;
        int column = first;
#if defined(__x86_64__)
        const __m128i upperWeight = _mm_set1_epi16(short(128 - weight));
        const __m128i lowerWeight = _mm_set1_epi16(short(weight));
        for (; column + 2 <= end; column += 2) {
            const __m128i u = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + column)), zero);
            const __m128i l = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + column)), zero);
            const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(u, upperWeight), _mm_mullo_epi16(l, lowerWeight));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + std::size_t(column) * 4), sum);
        }
#endif
        for (; column < end; ++column)
            for (int channel = 0; channel < 4; ++channel) {
                const int shift = channel * 8;
                out[std::size_t(column) * 4 + std::size_t(channel)] =
                    std::uint16_t(((upper[column] >> shift) & 0xff) * std::uint32_t(128 - weight) +
                                  ((lower[column] >> shift) & 0xff) * std::uint32_t(weight));
            }
        // The padded edges: one before the first column, one past the last.
        for (int channel = 0; channel < 4; ++channel) {
            out[-4 + channel] = out[channel];
            out[std::size_t(width) * 4 + std::size_t(channel)] = out[std::size_t(width - 1) * 4 + std::size_t(channel)];
        }
        std::uint32_t* written = target + std::size_t(row) * targetRowWords + x0;
        std::size_t i = 0;
#if defined(__x86_64__)
        // Each sampled column's channels beside its right neighbour's, made once for the row: a
        // picture drawn larger weighs each such pair for several pixels.
        for (int at = lowest; at <= highest; ++at)
            pairs[at - lowest] =
                _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + std::ptrdiff_t(at) * 4)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + std::ptrdiff_t(at + 1) * 4)));
        const __m128i* pairOf = pairs - lowest;
        for (; i + 2 <= columns; i += 2) {
            const __m128i one = _mm_srli_epi32(_mm_madd_epi16(pairOf[leftOf[i]], weightsOf[i]), 14);
            const __m128i two = _mm_srli_epi32(_mm_madd_epi16(pairOf[leftOf[i + 1]], weightsOf[i + 1]), 14);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(written + i), _mm_packus_epi16(_mm_packs_epi32(one, two), zero));
        }
        if (i < columns) {
            const __m128i one = _mm_srli_epi32(_mm_madd_epi16(pairOf[leftOf[i]], weightsOf[i]), 14);
            written[i] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(one, zero), zero)));
        }
#else
        for (; i < columns; ++i) {
            const std::uint16_t* pair = out + std::ptrdiff_t(left[i]) * 4;
            const std::uint32_t near = weights[i] & 0xffff, far = weights[i] >> 16;
            std::uint32_t word = 0;
            for (int channel = 0; channel < 4; ++channel)
                word |= ((pair[channel] * near + pair[4 + channel] * far) >> 14) << (channel * 8);
            written[i] = word;
        }
#endif
    }
}

} // namespace GXPixelRows
