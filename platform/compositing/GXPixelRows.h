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
