#pragma once

#include "compositing/GXContentsGravity.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"

#include <memory>
#include <optional>
#include <vector>

class LYMutableMeshTransform;

// A colour a backdrop lays over its blur; with a mask, only where the mask's alpha (stretched over
// the backdrop's bounds) covers.
struct GXBackdropTint {
    GXBackdropTint(GXColor color, std::shared_ptr<GXImage> mask = nullptr) : color(color), mask(std::move(mask)) {}
    GXColor color;
    std::shared_ptr<GXImage> mask;
};

// How a backdrop node shows what lies below it: blurred over the radius (points), its saturation
// scaled by the factor, worked at a share of the picture's resolution, then the tints laid over
// it in turn. With hard edges the blur takes in nothing from beyond the bounds (their edge pixels
// stand for what lies past them), so nothing outside bleeds over its sides. With a filter mask the
// blurred picture shows only where the mask covers.
struct GXBackdrop {
    double radius = 0;
    double saturation = 1;
    double scale = 1;
    std::vector<GXBackdropTint> tints;
    bool hardEdges = false;
    std::shared_ptr<GXImage> filterMask;
};

// What one node of a layer tree shows, taken at one moment: its bounds and their place in the
// parent (centre, and a transform about it), opacity, background, contents and clipping, and its
// children back to front. Whoever owns the live tree (the toolkit's views) fills these in.
struct GXRenderNode {
    FNRect bounds;
    FNPoint center;
    // The point of the bounds (in unit coordinates) that sits at the centre point and about which
    // the transform turns and scales.
    FNPoint anchorPoint{0.5, 0.5};
    FNAffineTransform transform;
    // Laid over the children's own placements, about the anchor point: what is inside the node
    // scales or turns as one.
    FNAffineTransform sublayerTransform;
    double opacity = 1;
    bool hidden = false;
    std::optional<GXColor> backgroundColor;
    std::shared_ptr<GXImage> contents;
    // The part of the contents shown, in unit coordinates.
    FNRect contentsRect = FNRect::make(0, 0, 1, 1);
    // The stretching part of the contents (unit coordinates); the edges keep their size.
    FNRect contentsCenter = FNRect::make(0, 0, 1, 1);
    // Where the contents go in the bounds when their size differs.
    GXContentsGravity contentsGravity = GXContentsGravity::Resize;
    bool clipsToBounds = false;
    // Rounds the corners of the background and, when clipping, of everything inside.
    double cornerRadius = 0;
    // A line just inside the bounds' edge, round with the corners, over the contents and children;
    // 0: none.
    double borderWidth = 0;
    GXColor borderColor{0, 0, 0, 1};
    // Only what this node's alpha covers of its subtree shows; it fills the bounds.
    std::shared_ptr<GXImage> mask;
    // The warp of the node's picture (its subtree included): each face shows the part of the
    // picture its vertices come from where they go, stretched, sheared or turned between its
    // corners, its inside drawn towards heavier corners and on a finer grid for each subdivision
    // step. Depth is flat here: whoever fills the node works a perspective into the vertices.
    std::shared_ptr<const LYMutableMeshTransform> meshTransform;
    // A shadow under the node: its colour at the opacity, in the outline (the bounds when none)
    // moved by the offset and softened over the radius.
    double shadowOpacity = 0;
    GXColor shadowColor{0, 0, 0, 1};
    FNSize shadowOffset{0, 0};
    double shadowRadius = 0;
    std::optional<FNRect> shadowRect;
    double shadowCornerRadius = 0;
    // How the subtree's picture combines with what lies beneath.
    GXBlendMode blendMode = GXBlendMode::Normal;
    // A gaussian blur of the node's picture (its subtree included) over the blur bounds (the
    // bounds when none); 0: sharp.
    double blurRadius = 0;
    std::optional<FNRect> blurBounds;
    // The blurred part's saturation, scaled by the factor (1 keeps it).
    double blurSaturation = 1;
    // The node's picture (its subtree included) greyed by the amount (0: in colour), its grey
    // lifted by the bias.
    double monochromeAmount = 0;
    double monochromeBias = 0;
    // A backdrop node first fills its bounds with what the tree painted before it (lower windows
    // included) there, under its look; its background, contents and children go over that.
    std::optional<GXBackdrop> backdrop;
    // Whom the node stands for (a view's layer), so a caller can name it to the renderer.
    const void* identity = nullptr;
    std::vector<GXRenderNode> children;
};

// Paints a layer tree into an image, as the compositor shows it at the moment the nodes were taken:
// each visible node's background, then its contents, then its children, at its opacity.
class GXLayerRenderer {
public:
    // The root's frame fills an image of the given size in points (the root's bounds size when
    // none) at the scale.
    static std::shared_ptr<GXImage> renderImage(const GXRenderNode& root, double scale,
                                                std::optional<FNSize> size = std::nullopt);
    // What the tree paints before the first node of the identities comes (all of it when none
    // does), over an area of the root's frame, at the scale: what lies below those nodes.
    static std::shared_ptr<GXImage> renderImageBelow(const GXRenderNode& root, const std::vector<const void*>& identities,
                                                     const FNRect& area, double scale);
    // The same picture written as a PNG file at a host path (a test's output, a person's look).
    static bool writePNGToHostPath(const GXRenderNode& root, double scale, const std::string& hostPath,
                                   std::string* error = nullptr);
};
