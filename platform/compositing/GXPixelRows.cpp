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

namespace {

// A pixel of the picture weighed down and laid over what lies beneath, as the painter lays a
// picture down through a constant mask: each channel scaled by the opacity, then what lies
// beneath scaled by what the scaled alpha leaves, added, clamped.
std::uint32_t overAtOpacity(std::uint32_t word, std::uint32_t under, std::uint32_t opacity)
{
    const std::uint32_t left = 0xff - scaledChannel(word >> 24, opacity);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = scaledChannel((word >> shift) & 0xff, opacity) + scaledChannel((under >> shift) & 0xff, left);
        result |= std::min<std::uint32_t>(sum, 0xff) << shift;
    }
    return result;
}

#if defined(__x86_64__)

// Eight 16-bit lanes of picture channels (two pixels) laid over two pixels' channels beneath.
inline __m128i overLanesSSE2(__m128i lanes, __m128i under, __m128i opacity)
{
    const __m128i scaled = scaledLanes(lanes, opacity);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xff), 0xff);
    return _mm_adds_epu8(scaled, scaledLanes(under, _mm_xor_si128(alpha, _mm_set1_epi16(0xff))));
}

// Columns [at, end) of a picture row weighed across, two a step; where it stopped.
std::size_t weighAcrossSSE2(const std::uint32_t* words, const int* near, const __m128i* weights, std::uint16_t* out,
                            std::size_t at, std::size_t end)
{
    const __m128i zero = _mm_setzero_si128();
    auto lanes = [&](std::size_t i) {
        const __m128i pair = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + near[i])), zero);
        return _mm_madd_epi16(_mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8)), weights[i]);
    };
    for (; at + 2 <= end; at += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at * 4), _mm_packs_epi32(lanes(at), lanes(at + 1)));
    return at;
}

// Two pixels' channels of a row weighed down from its two rows weighed across, as eight 16-bit lanes.
inline __m128i weighDownSSE2(const std::uint16_t* upper, const std::uint16_t* lower, std::size_t at, __m128i down)
{
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + at * 4));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at * 4));
    return _mm_packs_epi32(_mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(u, l), down), 14),
                           _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(u, l), down), 14));
}

// Pixels [at, count) of a row weighed down and written (opacity below 0) or laid over; where it stopped.
std::size_t writeRowSSE2(std::uint32_t* written, const std::uint16_t* upper, const std::uint16_t* lower, std::size_t at,
                         std::size_t count, std::uint32_t weight, int opacity)
{
    const __m128i down = _mm_set1_epi32(int((128 - weight) | (weight << 16)));
    const __m128i zero = _mm_setzero_si128();
    if (opacity < 0) {
        for (; at + 4 <= count; at += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(written + at),
                             _mm_packus_epi16(weighDownSSE2(upper, lower, at, down), weighDownSSE2(upper, lower, at + 2, down)));
        for (; at + 2 <= count; at += 2)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(written + at), _mm_packus_epi16(weighDownSSE2(upper, lower, at, down), zero));
        return at;
    }
    const __m128i by = _mm_set1_epi16(short(opacity));
    for (; at + 4 <= count; at += 4) {
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(written + at));
        const __m128i low = overLanesSSE2(weighDownSSE2(upper, lower, at, down), _mm_unpacklo_epi8(under, zero), by);
        const __m128i high = overLanesSSE2(weighDownSSE2(upper, lower, at + 2, down), _mm_unpackhi_epi8(under, zero), by);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(written + at), _mm_packus_epi16(low, high));
    }
    return at;
}

// The same steps eight and four words wide, for processors that have them; each lane is
// worked exactly as in the narrower steps.

// Two inside columns weighed across at once, their channels as eight 32-bit sums: the one's in
// the low half, the other's in the high.
__attribute__((target("avx2"))) inline __m256i weighPairAVX2(const std::uint32_t* words, int one, int other,
                                                             const std::uint32_t* weights)
{
    // Each column's near and far pixel's bytes side by side, channel by channel.
    const __m128i sideBySide = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + one)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + other)));
    return _mm256_madd_epi16(_mm256_cvtepu8_epi16(_mm_shuffle_epi8(bytes, sideBySide)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)));
}

// Columns [at, end) weighed across, four a step, with the weights of each four laid out as the
// step takes them (columns at and at + 2, then at + 1 and at + 3); where it stopped.
__attribute__((target("avx2"))) std::size_t weighAcrossAVX2(const std::uint32_t* words, const int* near,
                                                            const std::uint32_t* fourWeights, std::uint16_t* out,
                                                            std::size_t at, std::size_t end)
{
    for (const std::uint32_t* weights = fourWeights; at + 4 <= end; at += 4, weights += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at * 4),
                            _mm256_packs_epi32(weighPairAVX2(words, near[at], near[at + 2], weights),
                                               weighPairAVX2(words, near[at + 1], near[at + 3], weights + 8)));
    return at;
}

// Four pixels' channels weighed down, as sixteen 16-bit lanes in their order.
__attribute__((target("avx2"))) inline __m256i weighDownAVX2(const std::uint16_t* upper, const std::uint16_t* lower,
                                                             std::size_t at, __m256i down)
{
    const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + at * 4));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + at * 4));
    return _mm256_packs_epi32(_mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(u, l), down), 14),
                              _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(u, l), down), 14));
}

__attribute__((target("avx2"))) inline __m256i scaledLanesAVX2(__m256i lanes, __m256i by)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(lanes, by), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x0101));
}

__attribute__((target("avx2"))) inline __m256i overLanesAVX2(__m256i lanes, __m256i under, __m256i opacity)
{
    const __m256i scaled = scaledLanesAVX2(lanes, opacity);
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(scaled, 0xff), 0xff);
    return _mm256_adds_epu8(scaled, scaledLanesAVX2(under, _mm256_xor_si256(alpha, _mm256_set1_epi16(0xff))));
}

// Pixels [at, count) weighed down and written or laid over, eight a step; where it stopped.
__attribute__((target("avx2"))) std::size_t writeRowAVX2(std::uint32_t* written, const std::uint16_t* upper,
                                                         const std::uint16_t* lower, std::size_t at, std::size_t count,
                                                         std::uint32_t weight, int opacity)
{
    const __m256i down = _mm256_set1_epi32(int((128 - weight) | (weight << 16)));
    const __m256i by = _mm256_set1_epi16(short(std::max(opacity, 0)));
    for (; at + 8 <= count; at += 8) {
        __m256i first = weighDownAVX2(upper, lower, at, down), second = weighDownAVX2(upper, lower, at + 4, down);
        if (opacity >= 0) {
            const __m128i* under = reinterpret_cast<const __m128i*>(written + at);
            first = overLanesAVX2(first, _mm256_cvtepu8_epi16(_mm_loadu_si128(under)), by);
            second = overLanesAVX2(second, _mm256_cvtepu8_epi16(_mm_loadu_si128(under + 1)), by);
        }
        // The pack works within each half: the four pairs of pixels come out first, third, second, fourth.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(written + at),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8));
    }
    return at;
}

bool hasWideSteps()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

#endif

// Rows [y0, y1) and columns [x0, x1) of the target resampled from the picture and written
// (opacity below 0) or laid over at the opacity byte.
void resampleRows(std::uint32_t* target, std::size_t targetRowWords, long x0, long y0, long x1, long y1,
                  const std::uint32_t* picture, std::size_t pictureRowWords, int width, int height,
                  const GXPixelRows::ScaledSampling& sampling, int opacity, GXPixelRows::RowSteps steps)
{
    if (x1 <= x0 || y1 <= y0 || width < 1 || height < 1)
        return;
    const std::size_t columns = std::size_t(x1 - x0);
    // Each column's two samples, its edge pixels repeated outwards, and their weights: the same
    // on every row. The weighted sum is exact, so a row is weighed across first and the two rows
    // down after, and a picture row across serves every target row that samples it.
    std::vector<int> near(columns), far(columns);
    std::vector<std::uint32_t> weights(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        const std::int64_t x = sampling.firstX + std::int64_t(i) * sampling.stepX;
        const int weight = int((x >> 9) & 0x7f);
        const std::int64_t whole = x >> 16;
        near[i] = int(std::clamp<std::int64_t>(whole, 0, width - 1));
        far[i] = int(std::clamp<std::int64_t>(whole + 1, 0, width - 1));
        weights[i] = std::uint32_t(128 - weight) | (std::uint32_t(weight) << 16);
    }
    // Columns whose two samples lie side by side inside the picture, [inside, insideEnd).
    std::size_t inside = 0, insideEnd = columns;
    while (inside < columns && far[inside] != near[inside] + 1)
        ++inside;
    while (insideEnd > inside && far[insideEnd - 1] != near[insideEnd - 1] + 1)
        --insideEnd;
    for (std::size_t i = inside; i < insideEnd; ++i)
        if (far[i] != near[i] + 1)
            insideEnd = inside;
    // Two picture rows weighed across, in 16-bit channels (each at most 255 * 128), and which
    // rows they hold.
    std::vector<std::uint16_t> acrossRows[2] = {std::vector<std::uint16_t>(columns * 4 + 8),
                                               std::vector<std::uint16_t>(columns * 4 + 8)};
    int heldRow[2] = {-1, -1};
#if defined(__x86_64__)
    const bool wide = steps == GXPixelRows::RowSteps::Widest && hasWideSteps();
    // Each column's weights spread over its four channels' pairs, held whole.
    struct Lanes {
        __m128i lanes;
    };
    std::vector<Lanes> weightLanes(columns);
    for (std::size_t i = 0; i < columns; ++i)
        weightLanes[i].lanes = _mm_set1_epi32(int(weights[i]));
    // For the wide steps, each four inside columns' weights in the order the step takes them.
    std::vector<std::uint32_t> fourWeights;
    if (wide) {
        fourWeights.resize((insideEnd - inside) / 4 * 16);
        for (std::size_t four = 0; four < fourWeights.size() / 16; ++four)
            for (std::size_t lane = 0; lane < 4; ++lane) {
                const std::size_t at = inside + four * 4;
                fourWeights[four * 16 + lane] = weights[at];
                fourWeights[four * 16 + 4 + lane] = weights[at + 2];
                fourWeights[four * 16 + 8 + lane] = weights[at + 1];
                fourWeights[four * 16 + 12 + lane] = weights[at + 3];
            }
    }
#else
    (void)steps;
#endif
    auto weighAcross = [&](int row, std::uint16_t* out) {
        const std::uint32_t* words = picture + std::size_t(row) * pictureRowWords;
        auto one = [&](std::size_t i) {
            const std::uint32_t a = words[near[i]], b = words[far[i]];
            const std::uint32_t wa = weights[i] & 0xffff, wb = weights[i] >> 16;
            for (int channel = 0; channel < 4; ++channel)
                out[i * 4 + std::size_t(channel)] =
                    std::uint16_t(((a >> (channel * 8)) & 0xff) * wa + ((b >> (channel * 8)) & 0xff) * wb);
        };
        std::size_t i = 0;
        for (; i < inside; ++i)
            one(i);
#if defined(__x86_64__)
        if (wide)
            i = weighAcrossAVX2(words, near.data(), fourWeights.data(), out, i, insideEnd);
        i = weighAcrossSSE2(words, near.data(), &weightLanes.data()->lanes, out, i, insideEnd);
#endif
        for (; i < columns; ++i)
            one(i);
    };
    auto acrossRow = [&](int row, int keep) -> const std::uint16_t* {
        for (int slot = 0; slot < 2; ++slot)
            if (heldRow[slot] == row)
                return acrossRows[slot].data();
        const int slot = heldRow[0] == keep ? 1 : 0;
        heldRow[slot] = row;
        weighAcross(row, acrossRows[slot].data());
        return acrossRows[slot].data();
    };
    for (long row = y0; row < y1; ++row) {
        const std::int64_t y = sampling.firstY + std::int64_t(row - y0) * sampling.stepY;
        const std::uint32_t weight = std::uint32_t((y >> 9) & 0x7f);
        const std::int64_t whole = y >> 16;
        const int top = int(std::clamp<std::int64_t>(whole, 0, height - 1));
        const int bottom = int(std::clamp<std::int64_t>(whole + 1, 0, height - 1));
        const std::uint16_t* upper = acrossRow(top, bottom);
        const std::uint16_t* lower = acrossRow(bottom, top);
        std::uint32_t* written = target + std::size_t(row) * targetRowWords + x0;
        std::size_t i = 0;
#if defined(__x86_64__)
        if (wide)
            i = writeRowAVX2(written, upper, lower, i, columns, weight, opacity);
        i = writeRowSSE2(written, upper, lower, i, columns, weight, opacity);
#endif
        for (; i < columns; ++i) {
            std::uint32_t word = 0;
            for (std::size_t channel = 0; channel < 4; ++channel)
                word |= ((std::uint32_t(upper[i * 4 + channel]) * (128 - weight) + std::uint32_t(lower[i * 4 + channel]) * weight) >>
                         14)
                        << (channel * 8);
            written[i] = opacity < 0 ? word : overAtOpacity(word, written[i], std::uint32_t(opacity));
        }
    }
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
                        const ScaledSampling& sampling, RowSteps steps)
{
    resampleRows(target, targetRowWords, x0, y0, x1, y1, picture, pictureRowWords, width, height, sampling, -1, steps);
}

void blendScaledBilinear(std::uint32_t* target, std::size_t targetRowWords, long x0, long y0, long x1, long y1,
                         const std::uint32_t* picture, std::size_t pictureRowWords, int width, int height,
                         const ScaledSampling& sampling, std::uint32_t opacity, RowSteps steps)
{
    resampleRows(target, targetRowWords, x0, y0, x1, y1, picture, pictureRowWords, width, height, sampling,
                 int(std::min<std::uint32_t>(opacity, 0xff)), steps);
}

} // namespace GXPixelRows
