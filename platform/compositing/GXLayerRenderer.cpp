#include "compositing/GXLayerRenderer.h"

#include "compositing/GXContext.h"

namespace {

// Paints a node, in its own bounds space, into the context.
void paintNode(const GXRenderNode& node, GXContext& context);

void paintChild(const GXRenderNode& child, GXContext& context)
{
    if (child.hidden || child.opacity <= 0)
        return;
    // Render the child on its own and composite it, so its opacity and mask cover its subtree.
    GXContext layer(context.size(), context.scale());
    layer.concatTransform(FNAffineTransform::translation(child.center.x, child.center.y));
    layer.concatTransform(child.transform);
    layer.concatTransform(FNAffineTransform::translation(-child.bounds.size.width / 2 - child.bounds.origin.x,
                                                         -child.bounds.size.height / 2 - child.bounds.origin.y));
    paintNode(child, layer);
    context.drawImage(*layer.target(), FNRect::make(0, 0, context.size().width, context.size().height),
                      GXBlendMode::Normal, child.opacity);
}

void paintNode(const GXRenderNode& node, GXContext& context)
{
    context.save();
    if (node.clipsToBounds && node.cornerRadius > 0)
        context.clipToRoundedRect(node.bounds, node.cornerRadius);
    else if (node.clipsToBounds || node.mask)
        context.clipToRect(node.bounds);
    if (node.backgroundColor && node.cornerRadius > 0)
        context.fillRoundedRect(node.bounds, node.cornerRadius, *node.backgroundColor);
    else if (node.backgroundColor)
        context.fillRect(node.bounds, *node.backgroundColor);
    if (node.contents)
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
