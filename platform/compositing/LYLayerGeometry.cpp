/*
 * Converts a rectangle by way of the root: one matrix climbs from the source layer to its root,
 * another from the target to its own, and the first is followed by the inverse of the second. Each
 * climb is a product of single steps from a layer to its superlayer.
 */
#include "compositing/LYLayerGeometry.h"

#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"

namespace {

FNAffineTransform invertedTransform(const FNAffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    // A zero determinant, as from a layer scaled to nothing, has no inverse; identity then leaves
    // the caller's rectangle in root coordinates.
    if (det == 0)
        return FNAffineTransform::identity();
    return {t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det, (t.b * t.tx - t.a * t.ty) / det};
}

FNRect boundsOf(const LYLayer& layer, bool presentation)
{
    return presentation ? layer.presentationBounds() : layer.bounds();
}

// From the layer's own space to its superlayer's.
FNAffineTransform toSuperlayer(const LYLayer& layer, bool presentation)
{
    const FNRect bounds = boundsOf(layer, presentation);
    const FNPoint anchor = layer.anchorPoint();
    // The transform acts about the anchor, so that point goes to the origin first and to the
    // position last. With bounds (0, 0, 100, 50), anchor (0.5, 0.5), position (200, 100) and no
    // transform, mid is (50, 25) and the layer's origin lands at (150, 75).
    const FNPoint mid{bounds.origin.x + anchor.x * bounds.size.width, bounds.origin.y + anchor.y * bounds.size.height};
    const FNPoint position = presentation ? layer.presentationPosition() : layer.position();
    const FNAffineTransform transform = (presentation ? layer.presentationTransform() : layer.transform()).affine();
    FNAffineTransform placement = FNAffineTransform::translation(-mid.x, -mid.y)
                                      .concatenating(transform)
                                      .concatenating(FNAffineTransform::translation(position.x, position.y));
    auto above = layer.superlayer();
    if (!above)
        return placement;
    const FNAffineTransform inside = above->sublayerTransform().affine();
    if (inside.isIdentity())
        return placement;
    const FNRect aboveBounds = boundsOf(*above, presentation);
    const FNPoint aboveAnchor{aboveBounds.origin.x + aboveBounds.size.width * above->anchorPoint().x,
                              aboveBounds.origin.y + aboveBounds.size.height * above->anchorPoint().y};
    return placement.concatenating(FNAffineTransform::translation(-aboveAnchor.x, -aboveAnchor.y))
        .concatenating(inside)
        .concatenating(FNAffineTransform::translation(aboveAnchor.x, aboveAnchor.y));
}

// From the layer's space to its root's.
FNAffineTransform toRoot(const LYLayer& layer, bool presentation, const LYLayer** root)
{
    FNAffineTransform total = FNAffineTransform::identity();
    const LYLayer* current = &layer;
    std::shared_ptr<LYLayer> keep;
    // Ends at the layer without a superlayer, whose own position and transform stay out of the
    // product; a root layer yields identity.
    while (auto above = current->superlayer()) {
        total = total.concatenating(toSuperlayer(*current, presentation));
        // Owns the layer current points at; the one below is released only after its step is
        // computed.
        keep = std::move(above);
        current = keep.get();
    }
    *root = current;
    return total;
}

} // namespace

FNRect LYLayerConvertRectToLayer(const LYLayer& from, const FNRect& rect, const LYLayer* to, bool presentation)
{
    const LYLayer* fromRoot = nullptr;
    const FNAffineTransform up = toRoot(from, presentation, &fromRoot);
    if (!to)
        return up.apply(rect);
    const LYLayer* toRootLayer = nullptr;
    const FNAffineTransform down = toRoot(*to, presentation, &toRootLayer);
    // The root pointers are no longer owned here and serve only for this comparison.
    if (toRootLayer != fromRoot)
        return up.apply(rect);
    return up.concatenating(invertedTransform(down)).apply(rect);
}
