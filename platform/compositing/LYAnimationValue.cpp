/*
 * Does the arithmetic on animation values: blending two of them, measuring how far apart they are,
 * and laying one over another. Each of the three public functions compares the kinds of its two
 * values first, so that once the first is known to hold a kind, reading the same kind from the
 * second cannot throw. The blend works down to plain numbers through small helpers, and meshes and
 * outlines must also match in shape before they are mixed. Keyframe pacing builds on the distance,
 * additive keyframes on the sum.
 */
#include "compositing/LYAnimationValue.h"

#include "compositing/LYMutableMeshTransform.h"

#include <cmath>

namespace {

double mixNumbers(double from, double to, double fraction)
{
    // The fraction is not clamped: from 10 to 20, 0.5 gives 15 and 1.2 gives 22.
    return from + (to - from) * fraction;
}

FNPoint mixPoints(FNPoint from, FNPoint to, double fraction)
{
    return {mixNumbers(from.x, to.x, fraction), mixNumbers(from.y, to.y, fraction)};
}

LYMeshTransformValue mixMeshes(const LYMeshTransformValue& from, const LYMeshTransformValue& to, double fraction)
{
    // A missing mesh has no vertices to move, so it too switches at 1 instead of blending. The
    // null tests must stay ahead of the counts.
    if (!from || !to || from->vertexCount() != to->vertexCount() || from->faceCount() != to->faceCount())
        return fraction < 1 ? from : to;
    // The ends are shared and must not change, so the blend goes into a copy. Just the vertices
    // are replaced below; the rest of the copy stems from the first mesh.
    auto mixed = from->mutableCopy();
    for (std::size_t i = 0; i < from->vertexCount(); ++i) {
        const LYMeshVertex& a = from->vertexAtIndex(i);
        const LYMeshVertex& b = to->vertexAtIndex(i);
        mixed->replaceVertexAtIndexWithVertex(i, LYMeshVertex{mixPoints(a.from, b.from, fraction), mixNumbers(a.toX, b.toX, fraction),
                                                              mixNumbers(a.toY, b.toY, fraction), mixNumbers(a.toZ, b.toZ, fraction)});
    }
    return mixed;
}

bool samePathElements(const GXPath& from, const GXPath& to)
{
    const auto& a = from.elements();
    const auto& b = to.elements();
    if (a.size() != b.size())
        return false;
    // The drawing direction is compared as well as the kind, since a flag has no halfway state to
    // blend through.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].clockwise != b[i].clockwise)
            return false;
    return true;
}

LYPathValue mixPaths(const LYPathValue& from, const LYPathValue& to, double fraction)
{
    if (!from || !to || !samePathElements(*from, *to))
        return fraction < 1 ? from : to;
    GXPath mixed;
    const auto& a = from->elements();
    const auto& b = to->elements();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Starting from the first outline's element carries over its kind and direction, which the
        // check above found equal in both.
        GXPath::Element element = a[i];
        element.point = mixPoints(a[i].point, b[i].point, fraction);
        element.radius = mixNumbers(a[i].radius, b[i].radius, fraction);
        element.startAngle = mixNumbers(a[i].startAngle, b[i].startAngle, fraction);
        element.endAngle = mixNumbers(a[i].endAngle, b[i].endAngle, fraction);
        mixed.appendElement(element);
    }
    return std::make_shared<const GXPath>(std::move(mixed));
}

} // namespace

LYAnimationValue LYAnimationValueMix(const LYAnimationValue& from, const LYAnimationValue& to, double fraction)
{
    if (from.index() != to.index())
        return fraction < 1 ? from : to;
    if (const auto* a = std::get_if<double>(&from))
        return mixNumbers(*a, std::get<double>(to), fraction);
    if (const auto* a = std::get_if<FNPoint>(&from))
        return mixPoints(*a, std::get<FNPoint>(to), fraction);
    if (const auto* a = std::get_if<FNRect>(&from)) {
        const FNRect& b = std::get<FNRect>(to);
        return FNRect{mixPoints(a->origin, b.origin, fraction),
                      {mixNumbers(a->size.width, b.size.width, fraction), mixNumbers(a->size.height, b.size.height, fraction)}};
    }
    if (const auto* a = std::get_if<LYMeshTransformValue>(&from))
        return mixMeshes(*a, std::get<LYMeshTransformValue>(to), fraction);
    if (const auto* a = std::get_if<LYPathValue>(&from))
        return mixPaths(*a, std::get<LYPathValue>(to), fraction);
    if (const auto* a = std::get_if<GXColor>(&from)) {
        const GXColor& b = std::get<GXColor>(to);
        return GXColor{mixNumbers(a->red, b.red, fraction), mixNumbers(a->green, b.green, fraction),
                       mixNumbers(a->blue, b.blue, fraction), mixNumbers(a->alpha, b.alpha, fraction)};
    }
    // Six of the seven kinds are handled above, which leaves the transform. A kind added to the
    // variant needs its own branch before this line, or std::get throws.
    return std::get<LYTransform3D>(from).interpolating(std::get<LYTransform3D>(to), fraction);
}

double LYAnimationValueDistance(const LYAnimationValue& from, const LYAnimationValue& to)
{
    // A fixed step of 1 gives such a pair a share of the time when keyframes are paced by
    // distance.
    if (from.index() != to.index())
        return 1;
    if (const auto* a = std::get_if<double>(&from))
        return std::fabs(std::get<double>(to) - *a);
    if (const auto* a = std::get_if<FNPoint>(&from))
        return std::hypot(std::get<FNPoint>(to).x - a->x, std::get<FNPoint>(to).y - a->y);
    // The size does not count: a rectangle that grows in place has moved by 0.
    if (const auto* a = std::get_if<FNRect>(&from))
        return std::hypot(std::get<FNRect>(to).origin.x - a->origin.x, std::get<FNRect>(to).origin.y - a->origin.y);
    // Transforms, meshes, outlines and colours land here, even when both values are equal.
    return 1;
}

LYAnimationValue LYAnimationValueAdding(const LYAnimationValue& under, const LYAnimationValue& value)
{
    if (under.index() != value.index() || std::holds_alternative<LYMeshTransformValue>(under) ||
        std::holds_alternative<LYPathValue>(under))
        return under;
    if (const auto* a = std::get_if<double>(&under))
        return *a + std::get<double>(value);
    if (const auto* a = std::get_if<FNPoint>(&under))
        return FNPoint{a->x + std::get<FNPoint>(value).x, a->y + std::get<FNPoint>(value).y};
    if (const auto* a = std::get_if<FNRect>(&under)) {
        const FNRect& b = std::get<FNRect>(value);
        return FNRect::make(a->origin.x + b.origin.x, a->origin.y + b.origin.y, a->size.width + b.size.width,
                            a->size.height + b.size.height);
    }
    if (const auto* a = std::get_if<GXColor>(&under)) {
        const GXColor& b = std::get<GXColor>(value);
        return GXColor{a->red + b.red, a->green + b.green, a->blue + b.blue, a->alpha + b.alpha};
    }
    // Concatenation depends on the order, so the added transform has to stay on the left.
    return std::get<LYTransform3D>(value).concatenating(std::get<LYTransform3D>(under));
}
