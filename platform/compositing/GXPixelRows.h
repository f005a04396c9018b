#pragma once

#include <cstddef>
#include <cstdint>

// Runs of premultiplied ARGB words blended as the painter blends them, byte for byte, in wide
// steps where the processor has them: for drawings the painter lays down a pixel at a time.
namespace GXPixelRows {

// The painter's word for a straight colour at an alpha (each part clamped to 0...1), premultiplied
// and rounded as it rounds them.
std::uint32_t premultipliedWord(double red, double green, double blue, double alpha);

// Each word of the run from with the premultiplied colour laid over it (source over), written to
// the run to (the same run, or one apart): every channel becomes the colour's plus the word's own
// scaled by what the colour's alpha leaves, rounded.
void blendColorOver(std::uint32_t* to, const std::uint32_t* from, std::size_t count, std::uint32_t color);

} // namespace GXPixelRows

namespace GXPixelRows {

// Where a straight scale samples its picture, in the painter's 16.16 fixed point: the sample under
// the first pixel of a box and the step from one pixel to the next, across and down.
struct ScaledSampling {
    std::int64_t firstX = 0, firstY = 0;
    std::int64_t stepX = 0, stepY = 0;
};

// The painter's sampling of a picture drawn through the device-to-picture map (scale and
// translation only) into the box [x0, x1) by [y0, y1) of a target whose drawn region is that box:
// the map rounded to fixed point as it rounds it, then made to agree with the exact map at the
// box's centre.
ScaledSampling scaledSampling(double scaleX, double scaleY, double translateX, double translateY, long x0, long y0,
                              long x1, long y1);

// How wide a step the rows below take: the widest the processor has, or the plain 128-bit steps
// every such processor has (the same bytes either way).
enum class RowSteps { Widest, Narrow };

// Rows [y0, y1) and columns [x0, x1) of the target written with the picture (premultiplied words,
// width by height, rowWords apart) sampled bilinearly, its edge pixels repeated outwards, as the
// painter samples it with 7-bit weights: each channel the weighted sum of four pixels, truncated.
void copyScaledBilinear(std::uint32_t* target, std::size_t targetRowWords, long x0, long y0, long x1, long y1,
                        const std::uint32_t* picture, std::size_t pictureRowWords, int width, int height,
                        const ScaledSampling& sampling, RowSteps steps = RowSteps::Widest);

// The same samples laid over the target's pixels at the opacity byte, as the painter lays a
// group down through a constant mask (source over): each channel of a sample scaled by the
// opacity, plus the target's scaled by what the sample's scaled alpha leaves, rounded, clamped.
void blendScaledBilinear(std::uint32_t* target, std::size_t targetRowWords, long x0, long y0, long x1, long y1,
                         const std::uint32_t* picture, std::size_t pictureRowWords, int width, int height,
                         const ScaledSampling& sampling, std::uint32_t opacity, RowSteps steps = RowSteps::Widest);

} // namespace GXPixelRows
