/*
 * Scales a surface or hands it out as an image; both functions answer null for a null surface.
 */
#include "core/HTSharesurfFunctions.h"

#include "foundation/FNLog.h"
#include "tessera/TZBitmap.h"

#include <cmath>

std::shared_ptr<TZBitmap> HTCreateScaledSharesurf(const std::shared_ptr<TZBitmap>& surface, float factor)
{
    // Written as a negation so that a NaN factor is turned away along with 0 and negatives.
    if (!surface || !(factor > 0))
        return nullptr;
    // No hardware scaler on this device: always the processor's path.
    FNLogInfo("HTCreateScaledSharesurf: Failed to initalize hardware scaler, falling back to CPU scaling");
    return TZBitmap::createScaled(*surface, static_cast<std::size_t>(factor * surface->width()),
                                  static_cast<std::size_t>(factor * surface->height()));
}

std::shared_ptr<TZBitmap> HTCreateImageFromSharesurf(const std::shared_ptr<TZBitmap>& surface, bool wrap, float factor)
{
    if (!surface)
        return nullptr;
    // Factors within 0.0001 of 1 skip the scaling, so rounding noise such as 1.00005 still lets a
    // wrapped surface be shared.
    if (factor > 0 && std::fabs(factor - 1.0f) > 1e-4f)
        return HTCreateScaledSharesurf(surface, factor);
    return wrap ? surface : surface->copyOfRect(0, 0, surface->width(), surface->height());
}
