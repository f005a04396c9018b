#pragma once

#include <memory>

class TZBitmap;

// A new surface of the source scaled by the factor (sizes truncated to whole pixels), drawn on the
// processor; none for a factor of 0 or less, or a result with no pixels.
std::shared_ptr<TZBitmap> HTCreateScaledSharesurf(const std::shared_ptr<TZBitmap>& surface, float factor);
// An image of the surface: the surface itself when wrapping, else a copy of its pixels. A factor
// other than 1 (0 or less counts as 1) first scales it; a failed scaling gives none.
std::shared_ptr<TZBitmap> HTCreateImageFromSharesurf(const std::shared_ptr<TZBitmap>& surface, bool wrap, float factor);
