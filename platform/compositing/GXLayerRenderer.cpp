#include "compositing/GXLayerRenderer.h"

#include "compositing/GXContext.h"
#include "compositing/LYMutableMeshTransform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace {

// Contents drawn in nine parts: corners keep their size, edges stretch one way, the centre both.
void drawStretchedContents(const GXImage& image, const FNRect& center, const FNRect& bounds, GXContext& context)
{
    const FNSize size = image.size();
    const double left = center.minX() * size.width, right = (1 - center.maxX()) * size.width;
    const double top = center.minY() * size.height, bottom = (1 - center.maxY()) * size.height;
    const double xs[] = {0, center.minX(), center.maxX(), 1};
    const double ys[] = {0, center.minY(), center.maxY(), 1};
    const double dx[] = {bounds.minX(), bounds.minX() + left, bounds.maxX() - right, bounds.maxX()};
    const double dy[] = {bounds.minY(), bounds.minY() + top, bounds.maxY() - bottom, bounds.maxY()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const FNRect part = FNRect::make(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
            const FNRect into = FNRect::make(dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]);
            if (part.width() > 0 && part.height() > 0 && into.width() > 0 && into.height() > 0)
                context.drawImagePart(image, part, into);
        }
}

// What each backdrop of one picture shows, made once per picture whoever asks: what lies below
// it in the frame's space, blurred and saturated.
struct GXBackdropPictures {
    const GXRenderNode* frame = nullptr;
    double scale = 1;
    struct Picture {
        std::shared_ptr<GXImage> image;
        FNRect area;
    };
    std::map<const GXRenderNode*, Picture> pictures;
};

// One pass over a framed tree: where the node being painted stands in the frame, and where the
// pass stops (at a node, or at the first of some identities) to leave only what lies below it.
struct Painting {
    GXBackdropPictures* pictures = nullptr;
    FNAffineTransform toFrame;
    const GXRenderNode* stopAt = nullptr;
    const std::vector<const void*>* stopAtIdentities = nullptr;
    bool stopped = false;
    // Inside a group being drawn to be kept: the groups within it are not kept apart.
    bool keepingGroup = false;

    bool stopsAt(const GXRenderNode& node) const
    {
        return &node == stopAt || (stopAtIdentities && node.identity &&
                                   std::find(stopAtIdentities->begin(), stopAtIdentities->end(), node.identity) !=
                                       stopAtIdentities->end());
    }
};

// Paints a node, in its own bounds space, into the context.
void paintNode(Painting& painting, const GXRenderNode& node, GXContext& context);

FNAffineTransform inverted(const FNAffineTransform& t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    if (std::fabs(determinant) < 1e-12)
        return FNAffineTransform::identity();
    const double a = t.d / determinant, b = -t.b / determinant, c = -t.c / determinant, d = t.a / determinant;
    return {a, b, c, d, -(t.tx * a + t.ty * c), -(t.tx * b + t.ty * d)};
}

FNRect intersection(const FNRect& one, const FNRect& other)
{
    const double x0 = std::max(one.minX(), other.minX()), y0 = std::max(one.minY(), other.minY());
    const double x1 = std::min(one.maxX(), other.maxX()), y1 = std::min(one.maxY(), other.maxY());
    return x1 > x0 && y1 > y0 ? FNRect::make(x0, y0, x1 - x0, y1 - y0) : FNRect{};
}

// What the frame paints before the pass reaches its stop, over an area of the frame. The area is
// stretched over whole pixels, so that none at its edges is only partly painted (and blurs in
// see-through).
std::shared_ptr<GXImage> paintBelow(Painting& pass, const FNRect& area, double scale)
{
    const double width = std::ceil(area.width() * scale - 1e-6) / scale;
    const double height = std::ceil(area.height() * scale - 1e-6) / scale;
    GXContext below({width, height}, scale);
    below.concatTransform(FNAffineTransform::translation(-area.origin.x, -area.origin.y)
                              .concatenating(FNAffineTransform::scale(width / area.width(), height / area.height())));
    paintNode(pass, *pass.pictures->frame, below);
    return below.takeImage();
}

// The backdrop's picture: the frame below it over its bounds grown by the blur radius (so the
// blur reaches in from outside them; not with hard edges), at its share of the resolution,
// blurred and saturated.
const GXBackdropPictures::Picture& backdropPicture(Painting& painting, const GXRenderNode& node)
{
    auto& pictures = painting.pictures->pictures;
    if (const auto found = pictures.find(&node); found != pictures.end())
        return found->second;
    const GXBackdrop& look = *node.backdrop;
    const double grow = look.hardEdges ? 0.0 : std::max(look.radius, 0.0);
    const FNRect grown = FNRect::make(node.bounds.minX() - grow, node.bounds.minY() - grow,
                                      node.bounds.width() + 2 * grow, node.bounds.height() + 2 * grow);
    GXBackdropPictures::Picture picture;
    picture.area = intersection(painting.toFrame.apply(grown), painting.pictures->frame->bounds);
    if (picture.area.width() > 0 && picture.area.height() > 0) {
        Painting pass;
        pass.pictures = painting.pictures;
        pass.stopAt = &node;
        const double scale = painting.pictures->scale * std::clamp(look.scale, 0.05, 1.0);
        picture.image = paintBelow(pass, picture.area, scale);
        if (look.radius > 0 || look.saturation != 1)
            picture.image = picture.image->blurredImage(look.radius, look.saturation);
    }
    return pictures.emplace(&node, std::move(picture)).first->second;
}

// A backdrop's bounds filled with its picture where it stands, then its tints.
void paintBackdrop(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    context.save();
    if (node.cornerRadius > 0)
        context.clipToRoundedRect(node.bounds, node.cornerRadius);
    else
        context.clipToRect(node.bounds);
    const GXBackdrop& look = *node.backdrop;
    if (painting.pictures) {
        const auto& picture = backdropPicture(painting, node);
        if (picture.image) {
            if (look.filterMask)
                context.beginTransparencyLayer();
            context.save();
            context.concatTransform(inverted(painting.toFrame));
            context.drawImage(*picture.image, picture.area);
            context.restore();
            if (look.filterMask) {
                context.drawImage(*look.filterMask, node.bounds, GXBlendMode::DestinationIn);
                context.endTransparencyLayer(1);
            }
        }
    }
    for (const GXBackdropTint& tint : look.tints) {
        if (!tint.mask) {
            context.fillRect(node.bounds, tint.color);
            continue;
        }
        context.beginTransparencyLayer();
        context.fillRect(node.bounds, tint.color);
        context.drawImage(*tint.mask, node.bounds, GXBlendMode::DestinationIn);
        context.endTransparencyLayer(1);
    }
    context.restore();
}

// Takes the child's bounds space to its parent's: the anchor point goes to the centre, turned and
// scaled by the transform about it.
FNAffineTransform placementInParent(const GXRenderNode& child)
{
    return FNAffineTransform::translation(-child.bounds.size.width * child.anchorPoint.x - child.bounds.origin.x,
                                          -child.bounds.size.height * child.anchorPoint.y - child.bounds.origin.y)
        .concatenating(child.transform)
        .concatenating(FNAffineTransform::translation(child.center.x, child.center.y));
}

// Takes the space the node's children are placed in to its bounds space: the sublayer transform
// about the anchor point.
FNAffineTransform childrenPlacement(const GXRenderNode& node)
{
    if (node.sublayerTransform.isIdentity())
        return node.sublayerTransform;
    const FNPoint anchor{node.bounds.origin.x + node.bounds.size.width * node.anchorPoint.x,
                         node.bounds.origin.y + node.bounds.size.height * node.anchorPoint.y};
    return FNAffineTransform::translation(-anchor.x, -anchor.y)
        .concatenating(node.sublayerTransform)
        .concatenating(FNAffineTransform::translation(anchor.x, anchor.y));
}

// Where the node's contents go in its bounds: the shown part of them, placed by the gravity.
FNRect contentsPlacement(const GXRenderNode& node)
{
    if (!node.contents || node.contentsGravity == GXContentsGravity::Resize)
        return node.bounds;
    const FNSize size = node.contents->size();
    return GXContentsRectForGravity(node.contentsGravity,
                                    {size.width * node.contentsRect.width(), size.height * node.contentsRect.height()},
                                    node.bounds);
}

FNRect unionRect(const FNRect& one, const FNRect& other)
{
    const double x0 = std::min(one.minX(), other.minX()), y0 = std::min(one.minY(), other.minY());
    return FNRect::make(x0, y0, std::max(one.maxX(), other.maxX()) - x0, std::max(one.maxY(), other.maxY()) - y0);
}

bool isShown(const GXRenderNode& node)
{
    return !node.hidden && node.opacity > 0;
}

bool isWarped(const GXRenderNode& node)
{
    return node.meshTransform && node.meshTransform->faceCount() > 0;
}

// What a node's subtree can paint, in its bounds space: children reach past unclipped bounds
// (badges, close boxes and glows overhang their views).
FNRect paintedExtent(const GXRenderNode& node)
{
    FNRect extent = node.bounds;
    if (node.shadowOpacity > 0) {
        const FNRect outline = node.shadowRect.value_or(node.bounds);
        const double grow = std::max(node.shadowRadius, 0.0);
        const double x0 = std::min(extent.minX(), outline.minX() + node.shadowOffset.width - grow);
        const double y0 = std::min(extent.minY(), outline.minY() + node.shadowOffset.height - grow);
        const double x1 = std::max(extent.maxX(), outline.maxX() + node.shadowOffset.width + grow);
        const double y1 = std::max(extent.maxY(), outline.maxY() + node.shadowOffset.height + grow);
        extent = FNRect::make(x0, y0, x1 - x0, y1 - y0);
    }
    // A warped node's picture is its bounds' picture, moved about inside them.
    if (node.clipsToBounds || node.mask || isWarped(node))
        return extent;
    // Contents filling past the bounds (an aspect fill, a picture against a corner) show past them.
    if (node.contents)
        extent = unionRect(extent, contentsPlacement(node));
    const FNAffineTransform inside = childrenPlacement(node);
    for (const GXRenderNode& child : node.children) {
        if (!isShown(child))
            continue;
        const FNRect reach = placementInParent(child).concatenating(inside).apply(paintedExtent(child));
        extent = unionRect(extent, reach);
    }
    return extent;
}

bool meets(const FNRect& one, const FNRect& other)
{
    return intersection(one, other).width() > 0;
}

// A clear background paints nothing.
bool fillsBackground(const GXRenderNode& node)
{
    return node.backgroundColor && node.backgroundColor->alpha > 0;
}

bool paintsItself(const GXRenderNode& node)
{
    return fillsBackground(node) || node.contents || node.borderWidth > 0 || node.backdrop || node.shadowOpacity > 0;
}

// What a node's subtree paints, in its bounds space, often tighter than its painted extent: a node
// that paints nothing of its own reaches only as far as its children do (a group fading it need
// cover no more).
FNRect inkExtent(const GXRenderNode& node)
{
    if (paintsItself(node) || node.mask || isWarped(node) || node.blurRadius > 0 || node.monochromeAmount > 0)
        return paintedExtent(node);
    std::optional<FNRect> extent;
    const FNAffineTransform inside = childrenPlacement(node);
    for (const GXRenderNode& child : node.children) {
        if (!isShown(child))
            continue;
        const FNRect reach = placementInParent(child).concatenating(inside).apply(inkExtent(child));
        extent = extent ? unionRect(*extent, reach) : reach;
    }
    if (!extent)
        return {};
    return node.clipsToBounds ? intersection(*extent, node.bounds) : *extent;
}

constexpr std::size_t kMostInkPieces = 12;

// Where a subtree paints, in the space the transform takes its bounds to, as a few rectangles
// rather than the one around them all: a node that paints nothing of its own is looked through
// to its children. False when that finds one piece, or more than a handful.
bool inkPieces(const GXRenderNode& node, const FNAffineTransform& toOuter, std::vector<FNRect>& pieces, bool top = false)
{
    const bool whole = paintsItself(node) || node.mask || isWarped(node) || node.blurRadius > 0 ||
                       node.monochromeAmount > 0 || node.children.empty();
    if (whole) {
        if (top)
            return false;
        const FNRect extent = toOuter.apply(inkExtent(node));
        if (extent.width() > 0 && extent.height() > 0)
            pieces.push_back(extent);
        return pieces.size() <= kMostInkPieces;
    }
    const FNAffineTransform inside = childrenPlacement(node).concatenating(toOuter);
    for (const GXRenderNode& child : node.children) {
        if (isShown(child) && !inkPieces(child, placementInParent(child).concatenating(inside), pieces))
            return false;
    }
    return !top || pieces.size() > 1;
}

bool isInvertible(const FNAffineTransform& t)
{
    return std::fabs(t.a * t.d - t.b * t.c) >= 1e-12;
}

bool holds(const FNRect& outer, const FNRect& inner)
{
    constexpr double slack = 1e-9;
    return outer.minX() <= inner.minX() + slack && outer.minY() <= inner.minY() + slack &&
           outer.maxX() >= inner.maxX() - slack && outer.maxY() >= inner.maxY() - slack;
}

// Clips to what the node's bounds let show of its painting.
void clipToNode(const GXRenderNode& node, GXContext& context)
{
    if (node.clipsToBounds && node.cornerRadius > 0)
        context.clipToRoundedRect(node.bounds, node.cornerRadius);
    else if (node.clipsToBounds || node.mask)
        context.clipToRect(node.bounds);
}

bool stretchesContents(const GXRenderNode& node)
{
    return node.contentsCenter != FNRect::make(0, 0, 1, 1);
}

// Whether the node's contents, or its background, paint every point of the clip (in its bounds
// space) opaque.
bool contentsCover(const GXRenderNode& node, const FNRect& clip)
{
    return node.contents && !stretchesContents(node) && holds(contentsPlacement(node), clip) && node.contents->isOpaque();
}

bool backgroundCovers(const GXRenderNode& node, const FNRect& clip)
{
    return fillsBackground(node) && node.backgroundColor->alpha >= 1 && node.cornerRadius <= 0 && holds(node.bounds, clip);
}

// Whether the pass stops at the node or anywhere inside it.
bool holdsStop(const Painting& painting, const GXRenderNode& node)
{
    return painting.stopsAt(node) ||
           std::any_of(node.children.begin(), node.children.end(), [&](const GXRenderNode& child) { return holdsStop(painting, child); });
}

// Whether the subtree paints every point of the clip (in its bounds space) opaque, so that nothing
// painted before it shows there. Sought only through nodes whose bounds hold the clip (the
// full-screen views a picture fills), which keeps the search short. Inside the node's own group
// its opacity is not yet applied, so there it is left out. On a pass that stops short (given),
// only what is painted before the stop counts.
bool coversOpaquely(const GXRenderNode& node, const FNRect& clip, bool insideOwnGroup = false, const Painting* stopping = nullptr)
{
    if (!isShown(node) || (node.opacity < 1 && !insideOwnGroup) || node.mask || node.blendMode != GXBlendMode::Normal || isWarped(node) ||
        node.blurRadius > 0 || node.monochromeAmount > 0 || node.backdrop || !holds(node.bounds, clip) ||
        (node.clipsToBounds && node.cornerRadius > 0) || (stopping && stopping->stopsAt(node)))
        return false;
    if (backgroundCovers(node, clip) || contentsCover(node, clip))
        return true;
    const FNAffineTransform inside = childrenPlacement(node);
    for (std::size_t index = node.children.size(); index-- > 0;) {
        const GXRenderNode& child = node.children[index];
        const FNAffineTransform toNode = placementInParent(child).concatenating(inside);
        if (isInvertible(toNode) && coversOpaquely(child, inverted(toNode).apply(clip), false, stopping))
            return !stopping || std::none_of(node.children.begin(), node.children.begin() + std::ptrdiff_t(index),
                                             [&](const GXRenderNode& before) { return holdsStop(*stopping, before); });
    }
    return false;
}

// What of a node's painting a later drawing of its own hides where the context's clip (already
// the node's) lets it show: its background and backdrop under contents that cover the clip, all
// of its own and the children before a child that covers it. Only where the clip lets whole
// pixels through (at a part-covered pixel the hidden drawing would show). On a pass that stops
// short (what lies below a backdrop) a child hides what comes before it only when it covers before
// the stop and the stop lies in none of what it would hide.
struct HiddenDrawings {
    bool background = false;
    bool contents = false;
    std::size_t firstChild = 0;
};

HiddenDrawings hiddenDrawings(const Painting& painting, const GXRenderNode& node, const GXContext& context)
{
    HiddenDrawings hidden;
    const bool stops = painting.stopAt || painting.stopAtIdentities;
    const FNRect clip = context.clipBounds();
    if (clip.width() <= 0 || clip.height() <= 0)
        return hidden;
    const FNAffineTransform inside = childrenPlacement(node);
    for (std::size_t index = node.children.size(); index-- > 0;) {
        const GXRenderNode& child = node.children[index];
        const FNAffineTransform toNode = placementInParent(child).concatenating(inside);
        if (isInvertible(toNode) && coversOpaquely(child, inverted(toNode).apply(clip), false, stops ? &painting : nullptr)) {
            if (!stops || std::none_of(node.children.begin(), node.children.begin() + std::ptrdiff_t(index),
                                       [&](const GXRenderNode& before) { return holdsStop(painting, before); }))
                hidden = {true, true, index};
            break;
        }
    }
    if (!hidden.background && (node.backdrop || fillsBackground(node)) && contentsCover(node, clip))
        hidden.background = true;
    if ((hidden.background || hidden.contents || hidden.firstChild > 0) && !context.clipsToWholePixels())
        return {};
    return hidden;
}

// How many drawings the subtree lays where the context's clip (in the node's bounds space, as
// its painting will find it) lets them show, counted up to two; drawings a later one hides do not
// count. What mixes drawings of its own (a mask, a blend, a filter, a warp, a shadow's rings, a
// backdrop, a stretched picture's parts) counts as two.
int drawingsWithin(const Painting& painting, const GXRenderNode& node, GXContext& context)
{
    if (node.mask || node.blendMode != GXBlendMode::Normal || node.blurRadius > 0 || node.monochromeAmount > 0 ||
        isWarped(node) || node.backdrop || node.shadowOpacity > 0)
        return 2;
    context.save();
    clipToNode(node, context);
    const HiddenDrawings hidden = hiddenDrawings(painting, node, context);
    int drawings = (fillsBackground(node) && !hidden.background ? 1 : 0) + (node.borderWidth > 0 ? 1 : 0);
    if (node.contents && !hidden.contents)
        drawings += stretchesContents(node) ? 2 : 1;
    if (!node.sublayerTransform.isIdentity())
        context.concatTransform(childrenPlacement(node));
    for (std::size_t index = hidden.firstChild; index < node.children.size() && drawings <= 1; ++index) {
        const GXRenderNode& child = node.children[index];
        if (!isShown(child))
            continue;
        context.save();
        context.concatTransform(placementInParent(child));
        if (meets(paintedExtent(child), context.clipBounds()))
            drawings += drawingsWithin(painting, child, context);
        context.restore();
    }
    context.restore();
    return drawings;
}

// The rectangle around a face's corners, in unit coordinates of the layer: where they come from
// or where they go.
FNRect faceRect(const std::array<LYMeshVertex, 4>& corners, bool destination)
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        const double x = destination ? corners[corner].toX : corners[corner].from.x;
        const double y = destination ? corners[corner].toY : corners[corner].from.y;
        minX = corner == 0 ? x : std::min(minX, x);
        maxX = corner == 0 ? x : std::max(maxX, x);
        minY = corner == 0 ? y : std::min(minY, y);
        maxY = corner == 0 ? y : std::max(maxY, y);
    }
    return FNRect::make(minX, minY, maxX - minX, maxY - minY);
}

// Whether the face is a rectangle both where it comes from and where it goes, each corner going to
// the matching corner: then it is only stretched, and drawn as such.
bool isStretchedRectangle(const std::array<LYMeshVertex, 4>& corners, const FNRect& from, const FNRect& to)
{
    for (const LYMeshVertex& corner : corners) {
        const bool fromLeft = corner.from.x == from.minX(), fromTop = corner.from.y == from.minY();
        if ((!fromLeft && corner.from.x != from.maxX()) || (!fromTop && corner.from.y != from.maxY()))
            return false;
        const bool toLeft = corner.toX == to.minX(), toTop = corner.toY == to.minY();
        if ((!toLeft && corner.toX != to.maxX()) || (!toTop && corner.toY != to.maxY()))
            return false;
        if (fromLeft != toLeft || fromTop != toTop)
            return false;
    }
    return true;
}

// Whether the four corners, in order around the face, make a parallelogram (so one affine map
// carries the whole face).
bool isParallelogram(FNPoint p0, FNPoint p1, FNPoint p2, FNPoint p3)
{
    return std::fabs(p0.x + p2.x - p1.x - p3.x) < 1e-9 && std::fabs(p0.y + p2.y - p1.y - p3.y) < 1e-9;
}

// A point of a face between its corners (in order around it), each corner pulling as hard as its
// weight: equal weights give the plain bilinear blend, a heavier corner draws the inside towards
// itself. Weights are taken relative to the heaviest (so the largest finite ones stay finite);
// none above zero counts as equal.
FNPoint weightedBilinear(const std::array<FNPoint, 4>& corners, const std::array<double, 4>& weights, double u, double v)
{
    const std::array<double, 4> blend = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
    const double heaviest = *std::max_element(weights.begin(), weights.end());
    double x = 0, y = 0, total = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double share = blend[i] * (heaviest > 0 ? std::max(weights[i], 0.0) / heaviest : 1);
        x += corners[i].x * share;
        y += corners[i].y * share;
        total += share;
    }
    if (total <= 0)
        return weightedBilinear(corners, {1, 1, 1, 1}, u, v);
    return {x / total, y / total};
}

// Paints a node through its mesh: its own picture first, then each face of it where it goes. A
// face's corners run around it; a face that is no parallelogram on either side is drawn as a grid
// of small ones between its corners.
void paintWarpedNode(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    const FNRect bounds = node.bounds;
    GXContext flat(bounds.size, context.scale());
    flat.concatTransform(FNAffineTransform::translation(-bounds.origin.x, -bounds.origin.y));
    paintNode(painting, node, flat);
    const auto picture = flat.takeImage();
    const LYMutableMeshTransform& mesh = *node.meshTransform;
    for (std::size_t i = 0; i < mesh.faceCount(); ++i) {
        const LYMeshFace& face = mesh.faceAtIndex(i);
        if (std::any_of(face.indices.begin(), face.indices.end(), [&](std::size_t index) { return index >= mesh.vertexCount(); }))
            continue;
        std::array<LYMeshVertex, 4> corners;
        for (std::size_t corner = 0; corner < 4; ++corner)
            corners[corner] = mesh.vertexAtIndex(face.indices[corner]);
        const FNRect from = faceRect(corners, false);
        const FNRect to = faceRect(corners, true);
        if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0)
            continue;
        const bool evenCorners = std::all_of(face.weights.begin(), face.weights.end(), [&](float w) { return w == face.weights[0]; });
        if (evenCorners && isStretchedRectangle(corners, from, to)) {
            context.drawImagePart(*picture, from,
                                  FNRect::make(bounds.minX() + to.minX() * bounds.width(), bounds.minY() + to.minY() * bounds.height(),
                                               to.width() * bounds.width(), to.height() * bounds.height()));
            continue;
        }
        std::array<FNPoint, 4> source, destination;
        for (std::size_t corner = 0; corner < 4; ++corner) {
            source[corner] = {corners[corner].from.x * bounds.width(), corners[corner].from.y * bounds.height()};
            destination[corner] = {bounds.minX() + corners[corner].toX * bounds.width(),
                                   bounds.minY() + corners[corner].toY * bounds.height()};
        }
        const std::array<double, 4> weights = {face.weights[0], face.weights[1], face.weights[2], face.weights[3]};
        // A face that is a parallelogram both ways under even weights is one affine map; any
        // other is drawn as a grid of small ones, finer for each subdivision step asked.
        const bool flat = evenCorners && isParallelogram(source[0], source[1], source[2], source[3]) &&
                          isParallelogram(destination[0], destination[1], destination[2], destination[3]);
        const int cells = flat ? 1 : 8 * static_cast<int>(std::min<std::size_t>(mesh.subdivisionSteps() + 1, 8));
        const std::array<double, 4> even = {1, 1, 1, 1};
        for (int row = 0; row < cells; ++row)
            for (int column = 0; column < cells; ++column) {
                const double u0 = double(column) / cells, u1 = double(column + 1) / cells;
                const double v0 = double(row) / cells, v1 = double(row + 1) / cells;
                // The picture is read evenly; the weights bend where it goes.
                const std::array<FNPoint, 4> cellFrom = {weightedBilinear(source, even, u0, v0), weightedBilinear(source, even, u1, v0),
                                                         weightedBilinear(source, even, u1, v1), weightedBilinear(source, even, u0, v1)};
                const std::array<FNPoint, 4> cellTo = {
                    weightedBilinear(destination, weights, u0, v0), weightedBilinear(destination, weights, u1, v0),
                    weightedBilinear(destination, weights, u1, v1), weightedBilinear(destination, weights, u0, v1)};
                context.drawImageTriangle(*picture, {cellFrom[0], cellFrom[1], cellFrom[2]}, {cellTo[0], cellTo[1], cellTo[2]});
                context.drawImageTriangle(*picture, {cellFrom[0], cellFrom[2], cellFrom[3]}, {cellTo[0], cellTo[2], cellTo[3]});
            }
    }
}

// A node's picture where it stands: through its mesh when it has one.
void paintPlacedNode(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    if (isWarped(node))
        paintWarpedNode(painting, node, context);
    else
        paintNode(painting, node, context);
}

// Paints a blurred node: its picture apart, the blurred part put in place of the sharp one, then
// the picture where the node stands.
void paintBlurredNode(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    const FNRect extent = paintedExtent(node);
    if (extent.width() <= 0 || extent.height() <= 0)
        return;
    GXContext flat(extent.size, context.scale());
    flat.concatTransform(FNAffineTransform::translation(-extent.origin.x, -extent.origin.y));
    paintPlacedNode(painting, node, flat);
    const FNRect blurred = node.blurBounds.value_or(node.bounds);
    const double x0 = std::max(blurred.minX(), extent.minX()), y0 = std::max(blurred.minY(), extent.minY());
    const double x1 = std::min(blurred.maxX(), extent.maxX()), y1 = std::min(blurred.maxY(), extent.maxY());
    if (x1 > x0 && y1 > y0) {
        const FNRect region = FNRect::make(x0, y0, x1 - x0, y1 - y0);
        const FNRect local = FNRect::make(x0 - extent.minX(), y0 - extent.minY(), x1 - x0, y1 - y0);
        const auto part = flat.target()->croppedImage(local)->blurredImage(node.blurRadius, node.blurSaturation);
        flat.save();
        flat.clipToRect(region);
        flat.drawImage(*part, region, GXBlendMode::Copy);
        flat.restore();
    }
    context.drawImage(*flat.takeImage(), extent);
}

void paintBlurredOrPlacedNode(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    if (node.blurRadius > 0)
        paintBlurredNode(painting, node, context);
    else
        paintPlacedNode(painting, node, context);
}

// Paints a greyed node: its picture apart, then greyed where the node stands.
void paintMonochromeNode(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    const FNRect extent = paintedExtent(node);
    if (extent.width() <= 0 || extent.height() <= 0)
        return;
    GXContext flat(extent.size, context.scale());
    flat.concatTransform(FNAffineTransform::translation(-extent.origin.x, -extent.origin.y));
    paintBlurredOrPlacedNode(painting, node, flat);
    context.drawImage(*flat.takeImage()->monochromeImage(node.monochromeAmount, node.monochromeBias), extent);
}

void paintFilteredNode(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    if (node.monochromeAmount > 0)
        paintMonochromeNode(painting, node, context);
    else
        paintBlurredOrPlacedNode(painting, node, context);
}

// Whether the subtree draws a picture at other than its own pixels' size (the transform takes
// the node's bounds to the frame, drawn at the scale). The graphics library resamples a picture
// and fades it in one pass far slower than it resamples it onto a group and lays the group down
// at the opacity, so such a fade keeps its group.
bool resamplesPicture(const GXRenderNode& node, const FNAffineTransform& toFrame, double scale)
{
    if (node.contents) {
        const FNRect placed = toFrame.apply(contentsPlacement(node));
        const double across = node.contents->pixelWidth() * node.contentsRect.width();
        const double down = node.contents->pixelHeight() * node.contentsRect.height();
        if (std::fabs(placed.width() * scale - across) > 1e-6 || std::fabs(placed.height() * scale - down) > 1e-6)
            return true;
    }
    const FNAffineTransform inside = childrenPlacement(node).concatenating(toFrame);
    return std::any_of(node.children.begin(), node.children.end(), [&](const GXRenderNode& child) {
        return isShown(child) && resamplesPicture(child, placementInParent(child).concatenating(inside), scale);
    });
}

// Whether the group a fading subtree would be drawn on lies on whole pixels, where drawing onto
// it and laying it down gives the same bytes as fading the drawing in place.
bool groupClipsToWholePixels(const GXRenderNode& node, GXContext& context)
{
    context.save();
    context.clipToRect(inkExtent(node));
    const bool whole = context.clipsToWholePixels();
    context.restore();
    return whole;
}

// What a fading group's pixels depend on, written out as words to tell one frame's drawing from
// the next: where and under which clip it is drawn, and every field of every node of its subtree
// (its own opacity aside, which only lays the group down). Pictures and what backdrops show of the
// frame are listed apart: a picture whose pixels carry the stamp they had is unchanged, any other
// is told by a digest of its pixels. Each picture also says where its pixels land in the group, so
// that a change to it alone can be drawn again over that part of the group.
struct GroupDrawing {
    std::vector<std::uint64_t> words;
    // Where a picture's pixels land: its pixel space taken to the group's, and whether only its
    // inked pixels reach the group (a picture laid over, or masking, what lies there: its clear
    // pixels leave the same pixels whatever the rest holds) or all of it does.
    struct Reach {
        FNAffineTransform pixelsToGroup;
        bool byInk = false;
        // The clip of the nodes it lies in, in the group's space.
        std::optional<FNRect> within;
    };
    struct Picture {
        const GXImage* image;
        std::uint64_t stamp;
        Reach reach;
    };
    std::vector<Picture> pictures;
    std::vector<std::pair<const GXRenderNode*, FNAffineTransform>> backdrops;
    // Where each backdrop's picture shows in the group.
    std::vector<FNRect> backdropReach;
    // Where the next picture added lands.
    Reach reach;

    void add(std::uint64_t word) { words.push_back(word); }
    void add(double value) { words.push_back(std::bit_cast<std::uint64_t>(value)); }
    void add(const FNPoint& point) { add(point.x), add(point.y); }
    void add(const FNSize& size) { add(size.width), add(size.height); }
    void add(const FNRect& rect) { add(rect.origin), add(rect.size); }
    void add(const FNAffineTransform& t)
    {
        for (double value : {t.a, t.b, t.c, t.d, t.tx, t.ty})
            add(value);
    }
    void add(const GXColor& color)
    {
        for (double value : {color.red, color.green, color.blue, color.alpha})
            add(value);
    }
    void add(const std::shared_ptr<GXImage>& image)
    {
        if (!image)
            return add(std::uint64_t(0));
        add((std::uint64_t(image->pixelWidth()) << 32) | std::uint32_t(image->pixelHeight()));
        add(image->scale());
        add(std::uint64_t(image->isAlphaOnly()));
        const std::uint64_t stamp = image->pixelStamp();
        // Their maker's word on their opacity steers what is drawn.
        if (stamp == 0)
            add(std::uint64_t(image->isOpaque()));
        pictures.push_back({image.get(), stamp, reach});
    }
};

// A picture's pixels stretched over a rectangle (in the node's space), the unit part of them filling it.
GroupDrawing::Reach pictureReach(const GXImage& image, const FNRect& unitPart, const FNRect& rect, const FNAffineTransform& toGroup,
                                 bool byInk)
{
    const double across = unitPart.width() * image.pixelWidth(), down = unitPart.height() * image.pixelHeight();
    const double sx = across > 0 ? rect.width() / across : 0, sy = down > 0 ? rect.height() / down : 0;
    const FNAffineTransform toNode{sx, 0, 0, sy, rect.minX() - unitPart.minX() * image.pixelWidth() * sx,
                                   rect.minY() - unitPart.minY() * image.pixelHeight() * sy};
    return {toNode.concatenating(toGroup), byInk, std::nullopt};
}

// Every field of the node is written; a field added to the node must be added here.
static_assert(sizeof(GXRenderNode) == 688, "a new node field must be written into a group's drawing");

// False for a subtree whose drawing cannot be told apart so (a warp's mesh may change in place).
// The second transform takes the node's space to the group's; the clip is the one of the nodes
// above in the group's space, and within a blurred node, every picture reaches as far as the
// blur's picture does.
bool describeSubtree(const GXRenderNode& node, const FNAffineTransform& toFrame, const FNAffineTransform& toGroup,
                     std::optional<FNRect> clip, std::optional<FNRect> blurred, GroupDrawing& drawing, bool top)
{
    if (!isShown(node))
        return drawing.add(std::uint64_t(0xdead)), true;
    if (node.meshTransform)
        return false;
    // A blur spreads what lies inside it past any clip of its own or below it.
    if (node.blurRadius > 0 && !blurred)
        blurred = toGroup.apply(paintedExtent(node));
    else if ((node.clipsToBounds || node.mask) && !blurred)
        clip = clip ? intersection(*clip, toGroup.apply(node.bounds)) : toGroup.apply(node.bounds);
    // Where each of the node's pictures lands, unless a blur spreads it.
    const auto reach = [&](const GXImage* image, const FNRect& unitPart, const FNRect& rect, bool byInk) {
        if (!image)
            return;
        drawing.reach = blurred ? pictureReach(*image, FNRect::make(0, 0, 1, 1), *blurred, FNAffineTransform::identity(), false)
                                : pictureReach(*image, unitPart, rect, toGroup, byInk);
        drawing.reach.within = clip;
    };
    drawing.add(node.bounds), drawing.add(node.center), drawing.add(node.anchorPoint);
    drawing.add(node.transform), drawing.add(node.sublayerTransform);
    drawing.add(top ? 1.0 : node.opacity);
    drawing.add(node.backgroundColor ? std::uint64_t(1) : std::uint64_t(0));
    if (node.backgroundColor)
        drawing.add(*node.backgroundColor);
    if (stretchesContents(node))
        reach(node.contents.get(), FNRect::make(0, 0, 1, 1), contentsPlacement(node), false);
    else
        reach(node.contents.get(), node.contentsRect, contentsPlacement(node), true);
    drawing.add(node.contents), drawing.add(node.contentsRect), drawing.add(node.contentsCenter);
    drawing.add(std::uint64_t(node.contentsGravity)), drawing.add(std::uint64_t(node.clipsToBounds));
    drawing.add(node.cornerRadius), drawing.add(node.borderWidth), drawing.add(node.borderColor);
    reach(node.mask.get(), FNRect::make(0, 0, 1, 1), node.bounds, true);
    drawing.add(node.mask);
    drawing.add(node.shadowOpacity), drawing.add(node.shadowColor), drawing.add(node.shadowOffset);
    drawing.add(node.shadowRadius), drawing.add(node.shadowRect.value_or(FNRect::make(-1, -1, -1, -1)));
    drawing.add(std::uint64_t(node.shadowRect.has_value())), drawing.add(node.shadowCornerRadius);
    drawing.add(std::uint64_t(node.blendMode)), drawing.add(node.blurRadius);
    drawing.add(node.blurBounds.value_or(FNRect::make(-1, -1, -1, -1))), drawing.add(std::uint64_t(node.blurBounds.has_value()));
    drawing.add(node.blurSaturation), drawing.add(node.monochromeAmount), drawing.add(node.monochromeBias);
    drawing.add(std::uint64_t(node.backdrop.has_value()));
    if (node.backdrop) {
        const GXBackdrop& look = *node.backdrop;
        drawing.add(look.radius), drawing.add(look.saturation), drawing.add(look.scale);
        reach(look.filterMask.get(), FNRect::make(0, 0, 1, 1), node.bounds, false);
        drawing.add(std::uint64_t(look.hardEdges)), drawing.add(look.filterMask);
        drawing.add(std::uint64_t(look.tints.size()));
        for (const GXBackdropTint& tint : look.tints) {
            reach(tint.mask.get(), FNRect::make(0, 0, 1, 1), node.bounds, false);
            drawing.add(tint.color), drawing.add(tint.mask);
        }
        drawing.backdrops.emplace_back(&node, toFrame);
        const FNRect shown = blurred.value_or(toGroup.apply(node.bounds));
        drawing.backdropReach.push_back(clip ? intersection(shown, *clip) : shown);
    }
    drawing.add(std::uint64_t(node.children.size()));
    const FNAffineTransform inside = childrenPlacement(node).concatenating(toFrame);
    const FNAffineTransform insideGroup = childrenPlacement(node).concatenating(toGroup);
    for (const GXRenderNode& child : node.children)
        if (!describeSubtree(child, placementInParent(child).concatenating(inside),
                             placementInParent(child).concatenating(insideGroup), clip, blurred, drawing, false))
            return false;
    return true;
}

// Fading groups kept from the frames before, a few, the least lately used given up first.
struct KeptGroup {
    const void* identity = nullptr;
    std::vector<std::uint64_t> words;
    // Each picture's stamp, and its digest where one was taken.
    std::vector<std::uint64_t> stamps;
    std::vector<std::optional<std::uint64_t>> digests;
    // The inked pixels of each picture (in its pixels), where they were read.
    std::vector<std::optional<FNRect>> inks;
    // What each backdrop showed: its picture's digest and place; unknown when not looked at.
    std::optional<std::vector<std::uint64_t>> backdrops;
    // The group's pixels, kept only when its drawing had held still.
    std::shared_ptr<GXKeptTransparencyLayer> layer;
    std::uint64_t used = 0;
    // How many times running the drawing was found changed, and the frames left before it is
    // looked at again.
    int changes = 0;
    int framesUnlooked = 0;
};

constexpr std::size_t kMostKeptGroups = 6;
constexpr std::size_t kMostKeptGroupBytes = std::size_t(48) << 20;

struct KeptGroups {
    std::vector<KeptGroup> groups;
    std::uint64_t uses = 0;

    KeptGroup* find(const void* identity)
    {
        const auto found = std::find_if(groups.begin(), groups.end(), [&](const KeptGroup& kept) { return kept.identity == identity; });
        return found == groups.end() ? nullptr : &*found;
    }

    void forget(const void* identity)
    {
        std::erase_if(groups, [&](const KeptGroup& kept) { return kept.identity == identity; });
    }

    void keep(KeptGroup group)
    {
        group.used = ++uses;
        forget(group.identity);
        groups.push_back(std::move(group));
        const auto bytes = [&] {
            std::size_t total = 0;
            for (const KeptGroup& kept : groups)
                total += kept.layer ? kept.layer->byteCount() : 0;
            return total;
        };
        while (!groups.empty() && (groups.size() > kMostKeptGroups || bytes() > kMostKeptGroupBytes))
            groups.erase(std::min_element(groups.begin(), groups.end(),
                                          [](const KeptGroup& one, const KeptGroup& other) { return one.used < other.used; }));
    }
};

KeptGroups& keptGroups()
{
    thread_local KeptGroups kept;
    return kept;
}

std::vector<std::uint64_t> backdropsShown(Painting& painting, const GroupDrawing& drawing)
{
    std::vector<std::uint64_t> shown;
    const FNAffineTransform toFrame = painting.toFrame;
    for (const auto& [node, nodeToFrame] : drawing.backdrops) {
        painting.toFrame = nodeToFrame;
        const auto& picture = backdropPicture(painting, *node);
        shown.push_back(picture.image ? picture.image->pixelDigest() : 0);
        for (double value : {picture.area.origin.x, picture.area.origin.y, picture.area.size.width, picture.area.size.height})
            shown.push_back(std::bit_cast<std::uint64_t>(value));
    }
    painting.toFrame = toFrame;
    return shown;
}

// Whether the kept group holds the drawing, its words already alike; changed when it is known not
// to. The pictures not known unchanged by their stamps are digested smallest first, up to the
// first that differs; what was learnt is written into the new record. False, and no record, where
// digesting would cost more than drawing the group (pictures far larger than it).
bool keptGroupHolds(Painting& painting, const GroupDrawing& drawing, const KeptGroup& kept, double groupPixels,
                    KeptGroup& record, bool& worthKeeping, bool& changed)
{
    std::vector<std::size_t> toDigest;
    double pixels = 0;
    for (std::size_t i = 0; i < drawing.pictures.size(); ++i) {
        const auto& picture = drawing.pictures[i];
        if (picture.stamp != 0 && picture.stamp == kept.stamps[i]) {
            record.digests[i] = kept.digests[i];
            continue;
        }
        toDigest.push_back(i);
        pixels += double(picture.image->pixelWidth()) * picture.image->pixelHeight();
    }
    if (pixels > 1.25 * groupPixels) {
        worthKeeping = false;
        return false;
    }
    std::sort(toDigest.begin(), toDigest.end(), [&](std::size_t one, std::size_t other) {
        const GXImage& a = *drawing.pictures[one].image;
        const GXImage& b = *drawing.pictures[other].image;
        return double(a.pixelWidth()) * a.pixelHeight() < double(b.pixelWidth()) * b.pixelHeight();
    });
    bool holds = true;
    for (std::size_t i : toDigest) {
        record.digests[i] = drawing.pictures[i].image->pixelDigest();
        // A digest not known before is learnt for the next frame, one a frame (the drawing may yet
        // turn out to change); a known one that differs says it is changing.
        if (!kept.digests[i]) {
            holds = false;
            break;
        }
        if (kept.digests[i] != record.digests[i]) {
            changed = true;
            return false;
        }
    }
    if (!drawing.backdrops.empty()) {
        record.backdrops = backdropsShown(painting, drawing);
        changed = kept.backdrops && kept.backdrops != record.backdrops;
        holds = holds && kept.backdrops == record.backdrops;
    }
    return holds;
}

// Where a drawing whose words match the kept group's can differ from it: about the inked pixels of
// each picture not known unchanged, as it is now and as it was (all of it where that was not
// read), where they land in the group; the new record learns the inks read. Nothing when what
// changed shows nowhere (clear before and after).
std::vector<FNRect> changedPicturesDamage(const GroupDrawing& drawing, const KeptGroup& kept, KeptGroup& record)
{
    std::vector<FNRect> damage;
    for (std::size_t i = 0; i < drawing.pictures.size(); ++i) {
        const auto& picture = drawing.pictures[i];
        const bool sameStamp = picture.stamp != 0 && picture.stamp == kept.stamps[i];
        const bool sameDigest = record.digests[i] && kept.digests[i] && *record.digests[i] == *kept.digests[i];
        if (sameStamp || sameDigest) {
            record.inks[i] = kept.inks[i];
            continue;
        }
        const GXImage& image = *picture.image;
        const FNRect whole = FNRect::make(0, 0, image.pixelWidth(), image.pixelHeight());
        const FNRect landsWhole = picture.reach.pixelsToGroup.apply(whole);
        const FNRect shows = picture.reach.within ? intersection(landsWhole, *picture.reach.within) : landsWhole;
        FNRect reached = whole;
        // Its ink is read only where it might narrow what shows of it (not for a screen's picture
        // seen through a button), and not where reading would paint rows nobody asked for.
        if (picture.reach.byInk && !image.paintsRowsWhenRead() &&
            shows.width() * shows.height() >= 0.25 * landsWhole.width() * landsWhole.height()) {
            record.inks[i] = image.inkPixelBounds();
            const FNRect before = kept.inks[i].value_or(whole);
            const bool now = record.inks[i]->width() > 0, then = before.width() > 0;
            if (!now && !then)
                continue;
            reached = now && then ? unionRect(*record.inks[i], before) : now ? *record.inks[i] : before;
            // A picture sampled between its pixels reaches a pixel past its ink.
            reached = FNRect::make(reached.minX() - 2, reached.minY() - 2, reached.width() + 4, reached.height() + 4);
        }
        FNRect landed = picture.reach.pixelsToGroup.apply(reached);
        if (picture.reach.within)
            landed = intersection(landed, *picture.reach.within);
        if (landed.width() > 0 && landed.height() > 0)
            damage.push_back(landed);
    }
    return damage;
}

// Where a drawing whose words match the kept group's differs from it, when only some of its
// pictures changed over little of the group (a caption's glint moving over the lock screen);
// nothing where that cannot be told or would not gain: a backdrop showing something else, or
// changes over much of the group.
std::optional<std::vector<FNRect>> keptGroupDamage(Painting& painting, const GXRenderNode& child, const GroupDrawing& drawing,
                                                   const KeptGroup& kept, KeptGroup& record)
{
    std::vector<FNRect> damage = changedPicturesDamage(drawing, kept, record);
    // A backdrop showing something else is drawn again over its bounds.
    if (!drawing.backdrops.empty()) {
        if (!record.backdrops)
            record.backdrops = backdropsShown(painting, drawing);
        if (!kept.backdrops || kept.backdrops->size() != record.backdrops->size())
            return std::nullopt;
        const std::size_t words = record.backdrops->size() / drawing.backdrops.size();
        for (std::size_t i = 0; i < drawing.backdrops.size(); ++i)
            if (!std::equal(record.backdrops->begin() + i * words, record.backdrops->begin() + (i + 1) * words,
                            kept.backdrops->begin() + i * words))
                damage.push_back(drawing.backdropReach[i]);
    }
    double damaged = 0;
    for (const FNRect& rect : damage)
        damaged += rect.width() * rect.height();
    const FNRect extent = inkExtent(child);
    if (damaged > 0.5 * extent.width() * extent.height())
        return std::nullopt;
    return damage;
}

// Draws the kept group again over the damage alone and lays it down; the kept group takes the
// new record's pictures. False where its pixels cannot be drawn into so.
bool redrawKeptGroup(Painting& painting, const GXRenderNode& child, GXContext& context, const std::vector<FNRect>& damage,
                     KeptGroup& kept, KeptGroup& record)
{
    if (damage.empty()) {
        context.layDownKeptTransparencyLayer(*kept.layer, child.opacity, child.blendMode);
    } else {
        if (!context.beginRedrawingKeptTransparencyLayer(*kept.layer, damage))
            return false;
        const bool wasKeeping = painting.keepingGroup;
        painting.keepingGroup = true;
        paintFilteredNode(painting, child, context);
        painting.keepingGroup = wasKeeping;
        context.endRedrawingKeptTransparencyLayer(*kept.layer, child.opacity, child.blendMode);
    }
    kept.used = ++keptGroups().uses;
    kept.stamps = std::move(record.stamps);
    kept.digests = std::move(record.digests);
    kept.inks = std::move(record.inks);
    kept.backdrops = std::move(record.backdrops);
    return true;
}

// Paints a fading (or mixing) subtree on a group of its own, laid down at its opacity. A group
// whose drawing is the same as the last frame's is not drawn again: its kept pixels are laid
// down at the new opacity (a lock screen fading out over a zoom).
void paintGroup(Painting& painting, const GXRenderNode& child, GXContext& context, bool mixes)
{
    GroupDrawing drawing;
    double groupPixels = 0;
    bool keeps = child.identity && !painting.stopAt && !painting.stopAtIdentities && !painting.keepingGroup;
    // A drawing found changed frame after frame (a zoom's moving picture) is looked at again only
    // after a few frames, each change waiting longer.
    KeptGroup* kept = keeps ? keptGroups().find(child.identity) : nullptr;
    if (kept && kept->framesUnlooked > 0) {
        --kept->framesUnlooked;
        keeps = false;
    }
    keeps = keeps && context.describeDrawingState(drawing.words, groupPixels) && (drawing.add(painting.toFrame), true) &&
            describeSubtree(child, painting.toFrame, FNAffineTransform::identity(), std::nullopt, std::nullopt, drawing, true);
    KeptGroup record;
    bool steady = false;
    if (keeps) {
        record.identity = child.identity;
        for (const auto& picture : drawing.pictures)
            record.stamps.push_back(picture.stamp);
        record.digests.resize(drawing.pictures.size());
        record.inks.resize(drawing.pictures.size());
        bool changed = !kept || kept->words != drawing.words || kept->stamps.size() != drawing.pictures.size();
        const bool alike = !changed;
        if (!changed && keptGroupHolds(painting, drawing, *kept, groupPixels, record, keeps, changed) && kept->layer) {
            kept->used = ++keptGroups().uses;
            kept->stamps = std::move(record.stamps);
            kept->digests = std::move(record.digests);
            context.layDownKeptTransparencyLayer(*kept->layer, child.opacity, child.blendMode);
            return;
        }
        if (!keeps)
            keptGroups().forget(child.identity);
        // Only some of its pictures changed, over little of it: they are drawn again where they
        // land, over the kept pixels, and a group not kept is kept for the next frame to do so.
        if (const auto damage = keeps && alike ? keptGroupDamage(painting, child, drawing, *kept, record) : std::nullopt) {
            if (kept->layer && redrawKeptGroup(painting, child, context, *damage, *kept, record))
                return;
            changed = false;
        }
        // Only a drawing that held still since the last frame has its pixels kept: one that
        // changes each frame would hold a screen's worth of memory for nothing.
        steady = !changed;
        if (changed && kept) {
            record.changes = std::min(kept->changes + 1, 3);
            record.framesUnlooked = (1 << record.changes) - 1;
        }
    }
    // A subtree painting in pieces far apart (a lock screen's clock, caption and buttons) has
    // only the pixels of those pieces cleared and laid down: elsewhere its group holds
    // nothing, which changes nothing under a plain blend.
    std::vector<FNRect> pieces;
    if (child.blendMode == GXBlendMode::Normal && !inkPieces(child, FNAffineTransform::identity(), pieces, true))
        pieces.clear();
    // A fading subtree that paints over all of its group need not have the group cleared.
    if (!mixes && coversOpaquely(child, context.clipBounds(), true))
        context.beginCoveredTransparencyLayer();
    else
        context.beginTransparencyLayer(pieces);
    const bool wasKeeping = painting.keepingGroup;
    painting.keepingGroup = keeps;
    paintFilteredNode(painting, child, context);
    painting.keepingGroup = wasKeeping;
    if (!keeps)
        return context.endTransparencyLayer(child.opacity, child.blendMode);
    record.words = std::move(drawing.words);
    if (steady)
        record.layer = context.endTransparencyLayerKeeping(child.opacity, child.blendMode);
    else
        context.endTransparencyLayer(child.opacity, child.blendMode);
    keptGroups().keep(std::move(record));
}

void paintChild(Painting& painting, const GXRenderNode& child, GXContext& context)
{
    if (painting.stopped || !isShown(child))
        return;
    if (painting.stopsAt(child)) {
        painting.stopped = true;
        return;
    }
    const FNAffineTransform parentToFrame = painting.toFrame;
    painting.toFrame = placementInParent(child).concatenating(parentToFrame);
    context.save();
    context.concatTransform(placementInParent(child));
    // An opacity, a mask or a blend covers the subtree as one picture, so only then is it drawn apart, on a
    // group no larger than what the subtree paints; everything else goes straight onto the parent.
    // A subtree of one drawing only fades: that drawing takes the opacity into its own alpha.
    const bool mixes = child.mask || child.blendMode != GXBlendMode::Normal;
    if (!mixes && child.opacity < 1 && drawingsWithin(painting, child, context) <= 1 &&
        !(resamplesPicture(child, painting.toFrame, painting.pictures ? painting.pictures->scale : 1) &&
          groupClipsToWholePixels(child, context))) {
        const double alpha = context.alpha();
        context.setAlpha(alpha * child.opacity);
        paintFilteredNode(painting, child, context);
        context.setAlpha(alpha);
    } else if (mixes || child.opacity < 1) {
        context.clipToRect(inkExtent(child));
        paintGroup(painting, child, context, mixes);
    } else {
        paintFilteredNode(painting, child, context);
    }
    context.restore();
    painting.toFrame = parentToFrame;
}

// The shadow goes under the node's own picture; a blur is drawn as rings fading outwards.
void paintShadow(const GXRenderNode& node, GXContext& context)
{
    const double alpha = node.shadowColor.alpha * std::clamp(node.shadowOpacity, 0.0, 1.0);
    if (alpha <= 0)
        return;
    const FNRect outline = node.shadowRect.value_or(node.bounds);
    const double radius = node.shadowRect ? node.shadowCornerRadius : node.cornerRadius;
    const FNRect moved = FNRect::make(outline.minX() + node.shadowOffset.width, outline.minY() + node.shadowOffset.height,
                                      outline.width(), outline.height());
    const int rings = node.shadowRadius > 0 ? 4 : 1;
    for (int ring = rings; ring >= 1; --ring) {
        const double grow = rings == 1 ? 0 : node.shadowRadius * ring / rings;
        const FNRect rect = FNRect::make(moved.minX() - grow, moved.minY() - grow, moved.width() + 2 * grow,
                                         moved.height() + 2 * grow);
        GXColor color = node.shadowColor;
        color.alpha = alpha / rings;
        if (radius + grow > 0)
            context.fillRoundedRect(rect, radius + grow, color);
        else
            context.fillRect(rect, color);
    }
}

void paintNode(Painting& painting, const GXRenderNode& node, GXContext& context)
{
    paintShadow(node, context);
    context.save();
    clipToNode(node, context);
    const HiddenDrawings hidden = hiddenDrawings(painting, node, context);
    const auto children = std::span(node.children).subspan(hidden.firstChild);
    if (node.backdrop && !hidden.background)
        paintBackdrop(painting, node, context);
    if (!hidden.background && fillsBackground(node) && node.cornerRadius > 0)
        context.fillRoundedRect(node.bounds, node.cornerRadius, *node.backgroundColor);
    else if (!hidden.background && fillsBackground(node))
        context.fillRect(node.bounds, *node.backgroundColor);
    if (node.contents && !hidden.contents) {
        if (stretchesContents(node) && node.contentsRect == FNRect::make(0, 0, 1, 1))
            drawStretchedContents(*node.contents, node.contentsCenter, contentsPlacement(node), context);
        else
            context.drawImagePart(*node.contents, node.contentsRect, contentsPlacement(node));
    }
    if (node.sublayerTransform.isIdentity()) {
        for (const GXRenderNode& child : children)
            paintChild(painting, child, context);
    } else {
        const FNAffineTransform inside = childrenPlacement(node);
        const FNAffineTransform nodeToFrame = painting.toFrame;
        painting.toFrame = inside.concatenating(nodeToFrame);
        context.save();
        context.concatTransform(inside);
        for (const GXRenderNode& child : children)
            paintChild(painting, child, context);
        context.restore();
        painting.toFrame = nodeToFrame;
    }
    if (node.borderWidth > 0)
        context.fillRoundedRectBorder(node.bounds, node.cornerRadius, node.borderWidth, node.borderColor);
    if (node.mask)
        context.drawImage(*node.mask, node.bounds, GXBlendMode::DestinationIn);
    context.restore();
}

// The root as its picture frames it: filling a frame of the size from its top left corner.
GXRenderNode framed(const GXRenderNode& root, FNSize size)
{
    GXRenderNode placed = root;
    placed.center = {placed.bounds.size.width / 2, placed.bounds.size.height / 2};
    placed.anchorPoint = {0.5, 0.5};
    placed.transform = FNAffineTransform::identity();
    GXRenderNode frame;
    frame.bounds = {{0, 0}, size};
    frame.children.push_back(std::move(placed));
    return frame;
}

} // namespace

std::shared_ptr<GXImage> GXLayerRenderer::renderImage(const GXRenderNode& root, double scale,
                                                      std::optional<FNSize> size)
{
    const FNSize frameSize = size.value_or(root.bounds.size);
    const GXRenderNode frame = framed(root, frameSize);
    // A tree that paints every pixel opaquely leaves nothing of the image's first pixels showing,
    // so they are not cleared first.
    const auto wholePixels = [&](double points) { return std::fabs(points * scale - std::round(points * scale)) < 1e-9; };
    const bool covered = scale > 0 && wholePixels(frameSize.width) && wholePixels(frameSize.height) &&
                         coversOpaquely(frame, frame.bounds);
    auto context = covered ? std::make_unique<GXContext>(frameSize, scale, GXContext::Covered{})
                           : std::make_unique<GXContext>(frameSize, scale);
    GXBackdropPictures pictures{&frame, scale, {}};
    Painting painting;
    painting.pictures = &pictures;
    paintNode(painting, frame, *context);
    return context->takeImage();
}

std::shared_ptr<GXImage> GXLayerRenderer::renderImageBelow(const GXRenderNode& root, const std::vector<const void*>& identities,
                                                           const FNRect& area, double scale)
{
    const GXRenderNode frame = framed(root, root.bounds.size);
    const FNRect shown = intersection(area, frame.bounds);
    if (shown.width() <= 0 || shown.height() <= 0)
        return nullptr;
    GXBackdropPictures pictures{&frame, scale, {}};
    Painting pass;
    pass.pictures = &pictures;
    pass.stopAtIdentities = &identities;
    return paintBelow(pass, shown, scale);
}

bool GXLayerRenderer::writePNGToHostPath(const GXRenderNode& root, double scale, const std::string& hostPath,
                                         std::string* error)
{
    return renderImage(root, scale)->writePNGToHostPath(hostPath, error);
}
