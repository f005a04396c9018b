/*
 * Turns live views into pictures. A view and its subviews are copied recursively into a tree of
 * render nodes holding the values shown at that moment, and the layer renderer draws that tree
 * into an image. Masks are drawn to images of their own on the way, while portals add a copy of
 * their source's tree. The screen functions gather the visible windows of a screen under one root
 * node, and the snapshot wraps such a picture in a new view.
 */
#include "toolkit/PWViewRendering.h"

#include "compositing/LYLayer.h"
#include "compositing/LYMutableMeshTransform.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWDrawTimeContentView.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWPortalView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWVisualEffectView.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWViewLayerOwner.h"

std::optional<GXColor> PWColorToGXColor(const std::shared_ptr<PWColor>& color)
{
    if (!color)
        return std::nullopt;
    double r = 0, g = 0, b = 0, a = 0;
    // RGB is tried first, then white with alpha, whose one level fills all three channels: white
    // 0.5 with alpha 1 gives {0.5, 0.5, 0.5, 1}. A colour that answers neither counts as no
    // colour.
    if (color->getRedGreenBlueAlpha(&r, &g, &b, &a))
        return GXColor{r, g, b, a};
    if (color->getWhiteAlpha(&r, &a))
        return GXColor{r, r, r, a};
    return std::nullopt;
}

namespace {

// What a backdrop shows of what lies below it: blurred by the radius at its settings' scale (held
// inside its bounds where the settings ask for hard edges), saturated, under its tints; nothing
// when it shows no backdrop.
std::optional<GXBackdrop> backdropLook(const std::shared_ptr<_PWBackdropViewSettings>& settings, double radius)
{
    // A radius of zero drops the whole look, tints included, not just the blur.
    if (!settings || !settings->isBackdropVisible() || radius <= 0)
        return std::nullopt;
    GXBackdrop look;
    look.radius = radius;
    look.saturation = settings->saturationDeltaFactor();
    look.scale = settings->scale();
    look.hardEdges = settings->blurHardEdges() > 0;
    const auto pixels = [](const std::shared_ptr<PWImage>& image) { return image ? image->bitmap() : nullptr; };
    look.filterMask = pixels(settings->filterMaskImage());
    // Tints are listed in a fixed order, grayscale, darkening, then colour, and one that is
    // switched off leaves no entry.
    if (settings->grayscaleTintAlpha() > 0) {
        const double level = settings->grayscaleTintLevel();
        look.tints.emplace_back(GXColor{level, level, level, settings->grayscaleTintAlpha()},
                                pixels(settings->grayscaleTintMaskImage()));
    }
    if (settings->darkeningTintAlpha() > 0) {
        const double v = settings->darkeningTintBrightness();
        look.tints.emplace_back(GXColor{v, v, v, settings->darkeningTintAlpha()});
    }
    if (settings->colorTint())
        look.tints.emplace_back(*settings->colorTint(), pixels(settings->colorTintMaskImage()));
    return look;
}

// The mesh as a flat picture shows it: each vertex's depth (a share of the layer's height or
// width, as the mesh's depth normalisation says) seen through the perspective of the layer's own
// transform (about its anchor) and of its superlayer's sublayer transform (about that layer's
// anchor); without perspective depth shows nothing and the mesh is kept as it is.
std::shared_ptr<const LYMutableMeshTransform> meshAsSeen(const std::shared_ptr<const LYMutableMeshTransform>& mesh,
                                                        const std::shared_ptr<PWView>& view, const GXRenderNode& node)
{
    if (!mesh)
        return mesh;
    // m34 is the perspective term of a 3D transform; zero means depth does not change where a
    // point is seen.
    const double own = view->layer()->presentationTransform().m34;
    auto superview = view->superview();
    const double parent = superview ? superview->layer()->sublayerTransform().m34 : 0;
    const FNSize size = node.bounds.size;
    if ((own == 0 && parent == 0) || size.width <= 0 || size.height <= 0)
        return mesh;
    const double depthScale = mesh->depthNormalization() == kLYDepthNormalizationWidth ? size.width : size.height;
    FNPoint parentAnchor{0, 0};
    if (superview) {
        // The anchor is a share of the bounds, so it is turned into a point: bounds from 0 with a
        // width of 200 and an anchor of 0.5 give x = 100.
        const FNRect outer = superview->layer()->presentationBounds();
        const FNPoint unit = superview->layer()->anchorPoint();
        parentAnchor = {outer.origin.x + outer.size.width * unit.x, outer.origin.y + outer.size.height * unit.y};
    }
    // Divides an offset from the vanishing point by the perspective factor. With m34 = -0.002 and
    // a depth of 100, w is 0.8 and an offset of 40 is seen at 50. At a depth of 500 w would reach
    // 0, so the floor of 0.05 prevents a division by zero or a flip and limits the enlargement to
    // 20 times.
    const auto seen = [](double offset, double depth, double m34) {
        const double w = std::max(1 + m34 * depth, 0.05);
        return offset / w;
    };
    auto projected = mesh->mutableCopy();
    bool moved = false;
    for (std::size_t i = 0; i < mesh->vertexCount(); ++i) {
        LYMeshVertex vertex = mesh->vertexAtIndex(i);
        // With no depth w is 1 in both steps, so the vertex would come out where it was.
        if (vertex.toZ == 0)
            continue;
        const double depth = vertex.toZ * depthScale;
        // In the layer's points from its anchor, then in its superlayer's space.
        double x = seen((vertex.toX - node.anchorPoint.x) * size.width, depth, own);
        double y = seen((vertex.toY - node.anchorPoint.y) * size.height, depth, own);
        // The offset is moved into the superlayer's space, measured from that layer's anchor,
        // projected and moved back. With centre 100, x = 40, parent anchor 160 and w = 0.8: 100 +
        // 40 - 160 = -20 becomes -25, and 160 - 25 - 100 gives x = 35.
        x = parentAnchor.x + seen(node.center.x + x - parentAnchor.x, depth, parent) - node.center.x;
        y = parentAnchor.y + seen(node.center.y + y - parentAnchor.y, depth, parent) - node.center.y;
        vertex.toX = node.anchorPoint.x + x / size.width;
        vertex.toY = node.anchorPoint.y + y / size.height;
        // The depth is now spent in toX and toY; leaving it would let it count a second time.
        vertex.toZ = 0;
        projected->replaceVertexAtIndexWithVertex(i, vertex);
        moved = true;
    }
    return moved ? std::shared_ptr<const LYMutableMeshTransform>(std::move(projected)) : mesh;
}

} // namespace

GXRenderNode PWViewRenderNode(const std::shared_ptr<PWView>& view)
{
    // What shows now, mid-animation included.
    if (auto drawTime = dynamic_cast<PWDrawTimeContentView*>(view.get()))
        drawTime->willBeDrawn();
    // Read only after willBeDrawn, so that what the call changes in the layer is already in this
    // node.
    const std::shared_ptr<LYLayer>& layer = view->layer();
    GXRenderNode node;
    node.bounds = layer->presentationBounds();
    node.center = layer->presentationPosition();
    node.anchorPoint = layer->anchorPoint();
    // Only the affine part goes into the node; the perspective of the full transform comes in
    // through meshAsSeen below.
    node.transform = layer->presentationTransform().affine();
    node.sublayerTransform = layer->sublayerTransform().affine();
    node.opacity = layer->presentationOpacity();
    node.hidden = view->presentationIsHidden();
    node.backgroundColor = PWColorToGXColor(view->backgroundColor());
    node.clipsToBounds = view->clipsToBounds() || layer->masksToBounds();
    node.cornerRadius = layer->presentationValueForKeyPath(kLYLayerCornerRadiusKeyPath);
    node.contents = layer->presentationContents();
    node.contentsRect = layer->contentsRect();
    node.contentsCenter = layer->contentsCenter();
    node.contentsGravity = layer->contentsGravity();
    // meshAsSeen reads the node's bounds, centre and anchor point, so these must be filled in
    // before this call.
    node.meshTransform = meshAsSeen(layer->presentationMeshTransform(), view, node);
    node.borderWidth = layer->presentationValueForKeyPath(kLYLayerBorderWidthKeyPath);
    node.borderColor = layer->borderColor();
    node.shadowOpacity = layer->presentationValueForKeyPath(kLYLayerShadowOpacityKeyPath);
    node.shadowColor = layer->shadowColor();
    node.shadowOffset = layer->shadowOffset();
    node.shadowRadius = layer->shadowRadius();
    if (const auto& path = layer->shadowPath()) {
        node.shadowRect = path->rect;
        node.shadowCornerRadius = path->cornerRadius;
    }
    // A node has one blend mode; a filter not named here leaves it at its default.
    if (layer->compositingFilter() == kLYFilterOverlayBlendMode)
        node.blendMode = GXBlendMode::Overlay;
    else if (layer->compositingFilter() == kLYFilterColorDodgeBlendMode)
        node.blendMode = GXBlendMode::ColorDodge;
    else if (layer->compositingFilter() == kLYFilterColorBurnBlendMode)
        node.blendMode = GXBlendMode::ColorBurn;
    else if (layer->compositingFilter() == kLYFilterPlusD)
        node.blendMode = GXBlendMode::PlusDarker;
    else if (layer->compositingFilter() == kLYFilterPlusL)
        node.blendMode = GXBlendMode::PlusLighter;
    // Where several filters of one type are set, the last one wins. A blur without a positive
    // radius is skipped and does not reset an earlier one.
    for (const auto& filter : layer->filters()) {
        if (filter && filter->type() == kLYFilterGaussianBlur && filter->inputRadius() > 0) {
            node.blurRadius = filter->inputRadius();
            node.blurBounds = filter->inputBounds();
        }
        if (filter && filter->type() == kLYFilterColorMonochrome) {
            node.monochromeAmount = filter->inputAmount();
            node.monochromeBias = filter->inputBias();
        }
    }
    // A mask layer with a picture masks with the picture over this view's bounds. A mask view, or
    // a view's layer without a picture of its own made the mask, masks with its whole tree as it
    // shows now (part-way through animations, stretched images included).
    std::shared_ptr<PWView> maskView = view->maskView();
    // A mask view takes precedence: the mask layer is looked at only when there is none.
    if (const auto& maskLayer = layer->mask(); maskLayer && !maskView) {
        node.mask = maskLayer->contents();
        if (!node.mask)
            maskView = _PWViewOwningLayer(maskLayer.get());
    }
    // The extra root has this view's bounds and its centre in their middle, so the mask view keeps
    // its place in this view's coordinates: bounds of 100 by 50 from 0 give the centre (50, 25).
    // The mask is drawn at scale 2 whatever scale the caller renders at.
    if (maskView) {
        GXRenderNode maskRoot;
        maskRoot.bounds = node.bounds;
        maskRoot.center = {node.bounds.midX(), node.bounds.midY()};
        maskRoot.children.push_back(PWViewRenderNode(maskView));
        node.mask = GXLayerRenderer::renderImage(maskRoot, 2);
    }
    // Nodes are rebuilt on each call, but the layer's address stays the same for as long as the
    // layer lives.
    node.identity = layer.get();
    // A backdrop view gives its own effective radius, whereas an effect view takes the radius
    // straight from its settings.
    if (auto backdrop = dynamic_cast<const _PWBackdropView*>(view.get()))
        node.backdrop = backdropLook(backdrop->inputSettings(), backdrop->effectiveBlurRadius());
    else if (auto effectView = dynamic_cast<const PWVisualEffectView*>(view.get()); effectView && effectView->backdropSettings())
        node.backdrop = backdropLook(effectView->backdropSettings(), effectView->backdropSettings()->blurRadius());
    for (const std::shared_ptr<PWView>& subview : view->subviews())
        node.children.push_back(PWViewRenderNode(subview));
    if (auto portal = dynamic_cast<const PWPortalView*>(view.get())) {
        // Over its own subviews, filling its bounds; a portal inside its source would draw itself.
        if (auto source = portal->sourceView(); source && !portal->isDescendantOfView(source.get())) {
            GXRenderNode shown = PWViewRenderNode(source);
            // A hidden source still shows through its portal; its opacity is kept unless the
            // portal sets one.
            shown.hidden = false;
            if (const auto opacity = portal->sourceOpacity())
                shown.opacity = *opacity;
            shown.anchorPoint = {0.5, 0.5};
            shown.transform = FNAffineTransform::identity();
            // The source's own position and transform are dropped, and its top left corner goes to
            // the portal's origin at the source's own size. A source of 80 by 40 in a portal with
            // origin (0, 0) gets the centre (40, 20).
            shown.center = {node.bounds.origin.x + shown.bounds.size.width / 2, node.bounds.origin.y + shown.bounds.size.height / 2};
            node.children.push_back(std::move(shown));
        }
    }
    return node;
}

std::shared_ptr<GXImage> PWViewRenderImage(const std::shared_ptr<PWView>& view, double scale)
{
    return GXLayerRenderer::renderImage(PWViewRenderNode(view), scale);
}

std::vector<std::shared_ptr<PWWindow>> PWScreenVisibleWindows(const std::shared_ptr<PWScreen>& screen)
{
    auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true);
    // Removes the windows of other screens and keeps the order of the rest, which becomes the
    // drawing order of the callers' nodes.
    std::erase_if(windows, [&](const std::shared_ptr<PWWindow>& window) { return window->screen() != screen; });
    return windows;
}

std::shared_ptr<GXImage> PWScreenRenderImage(double scale)
{
    auto windows = PWScreenVisibleWindows(PWScreen::mainScreen());
    if (windows.empty())
        return nullptr;
    GXRenderNode screen;
    // The picture takes the bounds of the first window in the list, not those of the screen, which
    // is why an empty list has to return early.
    screen.bounds = windows.front()->bounds();
    for (const auto& window : windows)
        screen.children.push_back(PWViewRenderNode(window));
    return GXLayerRenderer::renderImage(screen, scale);
}

std::shared_ptr<GXImage> PWScreenRenderImageOfScreen(const std::shared_ptr<PWScreen>& screen)
{
    if (!screen)
        return nullptr;
    GXRenderNode root;
    root.bounds = screen->bounds();
    // Opaque black lies beneath the windows, so a screen without visible windows gives a black
    // picture rather than null.
    root.backgroundColor = GXColor{0, 0, 0, 1};
    for (const auto& window : PWScreenVisibleWindows(screen))
        root.children.push_back(PWViewRenderNode(window));
    return GXLayerRenderer::renderImage(root, screen->scale());
}

std::shared_ptr<PWView> PWScreenSnapshotView(const std::shared_ptr<PWScreen>& screen, bool afterScreenUpdates)
{
    if (!screen)
        return nullptr;
    // Pending layout is carried out before the picture is taken; otherwise the snapshot shows the
    // views as last laid out.
    if (afterScreenUpdates)
        for (const auto& window : PWScreenVisibleWindows(screen))
            window->layoutIfNeeded();
    auto view = std::make_shared<PWView>(screen->bounds());
    // The contents are a finished picture, so later changes in the windows do not reach this view.
    view->layer()->setContents(PWScreenRenderImageOfScreen(screen));
    auto application = PWApplication::sharedApplication();
    // Without an application, or on a screen that does not rotate, orientation 1 (portrait) is
    // used.
    const int orientation = application && screen->_isRotatable() ? application->activeInterfaceOrientation() : 1;
    // The picture holds the interface as the screen shows it, turned with the windows: turning it
    // back shows it upright.
    const FNAffineTransform turn = PWWindowTransformForInterfaceOrientation(orientation);
    // Negating b and c inverts a pure rotation: a quarter turn (0, 1, -1, 0) becomes (0, -1, 1,
    // 0). This holds only while the window transform has no scale; its translation is left out.
    view->setTransform({turn.a, -turn.b, -turn.c, turn.d, 0, 0});
    return view;
}
