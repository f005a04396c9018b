#include "compositing/GXLayerRenderer.h"

#include "compositing/GXContext.h"
#include "compositing/LYMutableMeshTransform.h"

#include <algorithm>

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

// Paints a node, in its own bounds space, into the context.
void paintNode(const GXRenderNode& node, GXContext& context);

// Takes the child's bounds space to its parent's: the anchor point goes to the centre, turned and
// scaled by the transform about it.
FNAffineTransform placementInParent(const GXRenderNode& child)
{
    return FNAffineTransform::translation(-child.bounds.size.width * child.anchorPoint.x - child.bounds.origin.x,
                                          -child.bounds.size.height * child.anchorPoint.y - child.bounds.origin.y)
        .concatenating(child.transform)
        .concatenating(FNAffineTransform::translation(child.center.x, child.center.y));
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
    for (const GXRenderNode& child : node.children) {
        if (!isShown(child))
            continue;
        const FNRect reach = placementInParent(child).apply(paintedExtent(child));
        const double x0 = std::min(extent.minX(), reach.minX()), y0 = std::min(extent.minY(), reach.minY());
        extent = FNRect::make(x0, y0, std::max(extent.maxX(), reach.maxX()) - x0,
                              std::max(extent.maxY(), reach.maxY()) - y0);
    }
    return extent;
}

// The rectangle around a face's corners, in unit coordinates of the layer: where they come from
// or where they go.
FNRect faceRect(const LYMutableMeshTransform& mesh, const LYMeshFace& face, bool destination)
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::size_t corner = 0; corner < face.indices.size(); ++corner) {
        const LYMeshVertex& vertex = mesh.vertexAtIndex(face.indices[corner]);
        const double x = destination ? vertex.toX : vertex.from.x;
        const double y = destination ? vertex.toY : vertex.from.y;
        minX = corner == 0 ? x : std::min(minX, x);
        maxX = corner == 0 ? x : std::max(maxX, x);
        minY = corner == 0 ? y : std::min(minY, y);
        maxY = corner == 0 ? y : std::max(maxY, y);
    }
    return FNRect::make(minX, minY, maxX - minX, maxY - minY);
}

// Paints a node through its mesh: its own picture first, then each face of it where it goes.
void paintWarpedNode(const GXRenderNode& node, GXContext& context)
{
    const FNRect bounds = node.bounds;
    GXContext flat(bounds.size, context.scale());
    flat.concatTransform(FNAffineTransform::translation(-bounds.origin.x, -bounds.origin.y));
    paintNode(node, flat);
    const auto picture = flat.image();
    const LYMutableMeshTransform& mesh = *node.meshTransform;
    for (std::size_t i = 0; i < mesh.faceCount(); ++i) {
        const LYMeshFace& face = mesh.faceAtIndex(i);
        if (std::any_of(face.indices.begin(), face.indices.end(), [&](std::size_t index) { return index >= mesh.vertexCount(); }))
            continue;
        const FNRect from = faceRect(mesh, face, false);
        const FNRect to = faceRect(mesh, face, true);
        if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0)
            continue;
        context.drawImagePart(*picture, from,
                              FNRect::make(bounds.minX() + to.minX() * bounds.width(), bounds.minY() + to.minY() * bounds.height(),
                                           to.width() * bounds.width(), to.height() * bounds.height()));
    }
}

// A node's picture where it stands: through its mesh when it has one.
void paintPlacedNode(const GXRenderNode& node, GXContext& context)
{
    if (isWarped(node))
        paintWarpedNode(node, context);
    else
        paintNode(node, context);
}

// Paints a blurred node: its picture apart, the blurred part put in place of the sharp one, then
// the picture where the node stands.
void paintBlurredNode(const GXRenderNode& node, GXContext& context)
{
    const FNRect extent = paintedExtent(node);
    if (extent.width() <= 0 || extent.height() <= 0)
        return;
    GXContext flat(extent.size, context.scale());
    flat.concatTransform(FNAffineTransform::translation(-extent.origin.x, -extent.origin.y));
    paintPlacedNode(node, flat);
    const FNRect blurred = node.blurBounds.value_or(node.bounds);
    const double x0 = std::max(blurred.minX(), extent.minX()), y0 = std::max(blurred.minY(), extent.minY());
    const double x1 = std::min(blurred.maxX(), extent.maxX()), y1 = std::min(blurred.maxY(), extent.maxY());
    if (x1 > x0 && y1 > y0) {
        const FNRect region = FNRect::make(x0, y0, x1 - x0, y1 - y0);
        const FNRect local = FNRect::make(x0 - extent.minX(), y0 - extent.minY(), x1 - x0, y1 - y0);
        const auto part = flat.image()->croppedImage(local)->blurredImage(node.blurRadius, node.blurSaturation);
        flat.save();
        flat.clipToRect(region);
        flat.drawImage(*part, region, GXBlendMode::Copy);
        flat.restore();
    }
    context.drawImage(*flat.image(), extent);
}

void paintBlurredOrPlacedNode(const GXRenderNode& node, GXContext& context)
{
    if (node.blurRadius > 0)
        paintBlurredNode(node, context);
    else
        paintPlacedNode(node, context);
}

// Paints a greyed node: its picture apart, then greyed where the node stands.
void paintMonochromeNode(const GXRenderNode& node, GXContext& context)
{
    const FNRect extent = paintedExtent(node);
    if (extent.width() <= 0 || extent.height() <= 0)
        return;
    GXContext flat(extent.size, context.scale());
    flat.concatTransform(FNAffineTransform::translation(-extent.origin.x, -extent.origin.y));
    paintBlurredOrPlacedNode(node, flat);
    context.drawImage(*flat.image()->monochromeImage(node.monochromeAmount, node.monochromeBias), extent);
}

void paintFilteredNode(const GXRenderNode& node, GXContext& context)
{
    if (node.monochromeAmount > 0)
        paintMonochromeNode(node, context);
    else
        paintBlurredOrPlacedNode(node, context);
}

void paintChild(const GXRenderNode& child, GXContext& context)
{
    if (!isShown(child))
        return;
    context.save();
    context.concatTransform(placementInParent(child));
    // An opacity, a mask or a blend covers the subtree as one picture, so only then is it drawn apart, on a
    // group no larger than what the subtree paints; everything else goes straight onto the parent.
    if (child.opacity < 1 || child.mask || child.blendMode != GXBlendMode::Normal) {
        context.clipToRect(paintedExtent(child));
        context.beginTransparencyLayer();
        paintFilteredNode(child, context);
        context.endTransparencyLayer(child.opacity, child.blendMode);
    } else {
        paintFilteredNode(child, context);
    }
    context.restore();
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

void paintNode(const GXRenderNode& node, GXContext& context)
{
    paintShadow(node, context);
    context.save();
    if (node.clipsToBounds && node.cornerRadius > 0)
        context.clipToRoundedRect(node.bounds, node.cornerRadius);
    else if (node.clipsToBounds || node.mask)
        context.clipToRect(node.bounds);
    if (node.backgroundColor && node.cornerRadius > 0)
        context.fillRoundedRect(node.bounds, node.cornerRadius, *node.backgroundColor);
    else if (node.backgroundColor)
        context.fillRect(node.bounds, *node.backgroundColor);
    const bool stretches = node.contentsCenter != FNRect::make(0, 0, 1, 1);
    if (node.contents && stretches && node.contentsRect == FNRect::make(0, 0, 1, 1))
        drawStretchedContents(*node.contents, node.contentsCenter, node.bounds, context);
    else if (node.contents)
        context.drawImagePart(*node.contents, node.contentsRect, node.bounds);
    for (const GXRenderNode& child : node.children)
        paintChild(child, context);
    if (node.mask)
        context.drawImage(*node.mask, node.bounds, GXBlendMode::DestinationIn);
    context.restore();
}

} // namespace

std::shared_ptr<GXImage> GXLayerRenderer::renderImage(const GXRenderNode& root, double scale,
                                                      std::optional<FNSize> size)
{
    GXContext context(size.value_or(root.bounds.size), scale);
    GXRenderNode placed = root;
    placed.center = {placed.bounds.size.width / 2, placed.bounds.size.height / 2};
    placed.anchorPoint = {0.5, 0.5};
    placed.transform = FNAffineTransform::identity();
    GXRenderNode frame;
    frame.bounds = {{0, 0}, context.size()};
    frame.children.push_back(std::move(placed));
    paintNode(frame, context);
    return context.image();
}

bool GXLayerRenderer::writePNGToHostPath(const GXRenderNode& root, double scale, const std::string& hostPath,
                                         std::string* error)
{
    return renderImage(root, scale)->writePNGToHostPath(hostPath, error);
}
