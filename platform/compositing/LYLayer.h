#pragma once

#include "compositing/LYAnimationValue.h"
#include "compositing/GXContentsGravity.h"
#include "compositing/GXImage.h"
#include "compositing/LYFilter.h"
#include "compositing/LYTransform3D.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GXImage;
class LYAnimation;

// Key paths of the point and transform a layer keeps (position.x and position.y are the
// position's coordinates, as numbers).
inline constexpr const char* kLYLayerPositionKeyPath = "position";
inline constexpr const char* kLYLayerTransformKeyPath = "transform";
inline constexpr const char* kLYLayerBoundsKeyPath = "bounds";
// Key paths of the numeric properties a layer keeps.
inline constexpr const char* kLYLayerOpacityKeyPath = "opacity";
inline constexpr const char* kLYLayerPositionXKeyPath = "position.x";
inline constexpr const char* kLYLayerPositionYKeyPath = "position.y";
inline constexpr const char* kLYLayerZPositionKeyPath = "zPosition";
inline constexpr const char* kLYLayerCornerRadiusKeyPath = "cornerRadius";
inline constexpr const char* kLYLayerShadowOpacityKeyPath = "shadowOpacity";
inline constexpr const char* kLYLayerBorderWidthKeyPath = "borderWidth";
// The key path of the mesh transform (keyframe animations move it through meshes).
inline constexpr const char* kLYLayerMeshTransformKeyPath = "meshTransform";
// The key path of the outline a shape layer fills, and the rules it fills by.
inline constexpr const char* kLYLayerPathKeyPath = "path";
inline constexpr const char* kLYFillRuleNonZero = "non-zero";
inline constexpr const char* kLYFillRuleEvenOdd = "even-odd";
// The key paths of a distance-field layer's animatable inputs, and its render modes.
inline constexpr const char* kLYLayerForegroundColorKeyPath = "foregroundColor";
inline constexpr const char* kLYLayerSharpnessKeyPath = "sharpness";
inline constexpr const char* kLYLayerOffsetKeyPath = "offset";
inline constexpr const char* kLYDistanceFieldRenderModeFill = "fill";
inline constexpr const char* kLYDistanceFieldRenderModeStroke = "stroke";
// Compositing filters the renderer blends with.
inline constexpr const char* kLYFilterOverlayBlendMode = "overlayBlendMode";
inline constexpr const char* kLYFilterColorDodgeBlendMode = "colorDodgeBlendMode";
inline constexpr const char* kLYFilterColorBurnBlendMode = "colorBurnBlendMode";
inline constexpr const char* kLYFilterPlusD = "plusD";
inline constexpr const char* kLYFilterPlusL = "plusL";

// One node of a compositing tree: what the compositor draws for a view, how it caches it, its
// numeric properties (model values, and presentation values while animations run) and its
// timing. A layer's local time is its superlayer's (media time at the root) moved by its timing:
// local = (parent - beginTime) × speed + timeOffset, so speed 0 holds every animation of the
// subtree still and the time offset then picks the moment shown. Main thread only.
class LYMutableMeshTransform;

class LYLayer : public FNObject {
public:
    ~LYLayer() override;

    // A rasterized layer is drawn once into a bitmap of its bounds times this scale and reused
    // until its content changes; 1 by default, so a rasterized layer on a 2x screen looks soft
    // unless told the screen's scale.
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double scale);
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool flag);

    // What the layer shows over its background: an image filling its bounds, the part of it shown
    // (unit coordinates), and a layer whose contents' alpha limits what this layer's subtree shows.
    const std::shared_ptr<GXImage>& contents() const
    {
        if (contentsMaker_)
            makeContents();
        return contents_;
    }
    void setContents(std::shared_ptr<GXImage> contents)
    {
        contentsMaker_ = nullptr;
        contents_ = std::move(contents);
    }
    // Contents that cost something to make and may never be looked at (a picture off screen): the
    // maker runs once, when the contents are first asked for (a draw, a snapshot), and what it
    // answers stays. Setting the contents or another maker drops a maker that has not run.
    void setContentsMaker(std::function<std::shared_ptr<GXImage>()> maker)
    {
        contents_ = nullptr;
        contentsMaker_ = std::move(maker);
    }
    bool hasContentsMaker() const { return bool(contentsMaker_); }
    FNRect contentsRect() const { return contentsRect_; }
    void setContentsRect(const FNRect& rect) { contentsRect_ = rect; }
    // The part of the contents (unit coordinates) that stretches when the layer is larger than
    // them; the edges around it keep their size.
    FNRect contentsCenter() const { return contentsCenter_; }
    void setContentsCenter(const FNRect& rect) { contentsCenter_ = rect; }
    // Where the contents go when their size is not the bounds' (stretched to fill by default).
    GXContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(GXContentsGravity gravity) { contentsGravity_ = gravity; }
    // Whether the corner radius also cuts contents that show only a part of their image.
    bool allowsContentsRectCornerMasking() const { return allowsContentsRectCornerMasking_; }
    void setAllowsContentsRectCornerMasking(bool flag) { allowsContentsRectCornerMasking_ = flag; }
    const std::shared_ptr<LYLayer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<LYLayer> mask) { mask_ = std::move(mask); }
    bool allowsEdgeAntialiasing() const { return allowsEdgeAntialiasing_; }
    void setAllowsEdgeAntialiasing(bool flag) { allowsEdgeAntialiasing_ = flag; }

    // The tree, as the toolkit's views build it; the superlayer is held weakly.
    std::shared_ptr<LYLayer> superlayer() const { return superlayer_.lock(); }
    void _setSuperlayer(const std::shared_ptr<LYLayer>& superlayer);

    // Timing.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double time);
    double speed() const { return speed_; }
    void setSpeed(double speed);
    double timeOffset() const { return timeOffset_; }
    void setTimeOffset(double offset);
    // The layer's local time at a media time, through its superlayers.
    double localTimeForMediaTime(double mediaTime) const;
    double localTime() const;

    // Model values by key path (0 for one never set, 1 for opacity).
    double valueForKeyPath(const std::string& keyPath) const;
    void setValueForKeyPath(double value, const std::string& keyPath);
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    // What is on screen now (or at another media time): the model value changed by the
    // animations of that key path that have started (or fill backwards), in the order added, each
    // over what the ones before it made.
    double presentationValueForKeyPath(const std::string& keyPath, std::optional<double> mediaTime = {}) const;
    FNPoint presentationPosition(std::optional<double> mediaTime = {}) const;
    LYTransform3D presentationTransform(std::optional<double> mediaTime = {}) const;
    FNRect presentationBounds(std::optional<double> mediaTime = {}) const;
    double presentationOpacity(std::optional<double> mediaTime = {}) const
    {
        return presentationValueForKeyPath(kLYLayerOpacityKeyPath, mediaTime);
    }
    // Any key path's shown value, of the kind its model value is.
    LYAnimationValue presentationAnimationValueForKeyPath(const std::string& keyPath,
                                                          std::optional<double> mediaTime = {}) const;

    // Where the anchor point lies in the superlayer's space, the transform applied about it, and
    // the rectangle of the layer's own space it shows. Changes animate inside an animating
    // LYActionScope.
    FNPoint position() const { return position_; }
    void setPosition(FNPoint position);
    const LYTransform3D& transform() const { return transform_; }
    void setTransform(const LYTransform3D& transform);
    const FNRect& bounds() const { return bounds_; }
    void setBounds(const FNRect& bounds);
    // Whether an animation made by a change of the key path (in an LYActionScope) still runs.
    bool hasActionAnimationForKeyPath(const std::string& keyPath) const;
    // Ends every animation that changes of properties made; explicit ones stay.
    void removeActionAnimations();
    // Ends the animations that changes of the key path made; answers whether there was one.
    bool removeActionAnimationsForKeyPath(const std::string& keyPath);

    // Animations by key. The layer keeps a copy, whose begin time 0 becomes the local time of the
    // add; an empty key gets one of its own. A new animation under a held key replaces the old,
    // which stops unfinished. The delegate of each is told on the main queue when it stops.
    void addAnimationForKey(const std::shared_ptr<LYAnimation>& animation, const std::string& key);
    std::shared_ptr<LYAnimation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;

    // Depth and corners, numeric so they can animate.
    double zPosition() const { return valueForKeyPath(kLYLayerZPositionKeyPath); }
    void setZPosition(double z) { setValueForKeyPath(z, kLYLayerZPositionKeyPath); }
    double cornerRadius() const { return valueForKeyPath(kLYLayerCornerRadiusKeyPath); }
    void setCornerRadius(double radius) { setValueForKeyPath(radius, kLYLayerCornerRadiusKeyPath); }
    // The line drawn just inside the bounds' edge, round with the corner radius, over the contents
    // and sublayers: its width (0 draws none; animatable) and colour.
    double borderWidth() const { return valueForKeyPath(kLYLayerBorderWidthKeyPath); }
    void setBorderWidth(double width) { setValueForKeyPath(width, kLYLayerBorderWidthKeyPath); }
    const GXColor& borderColor() const { return borderColor_; }
    void setBorderColor(const GXColor& color) { borderColor_ = color; }
    // The shadow drawn under the layer: its strength (0 draws none; animatable), colour, offset,
    // blur radius and outline, a rectangle of the layer's space rounded by its radius (the bounds
    // with the layer's corner radius when none is given).
    struct ShadowPath {
        FNRect rect;
        double cornerRadius = 0;
        bool operator==(const ShadowPath&) const = default;
    };
    double shadowOpacity() const { return valueForKeyPath(kLYLayerShadowOpacityKeyPath); }
    void setShadowOpacity(double opacity) { setValueForKeyPath(opacity, kLYLayerShadowOpacityKeyPath); }
    const GXColor& shadowColor() const { return shadowColor_; }
    void setShadowColor(const GXColor& color) { shadowColor_ = color; }
    FNSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(FNSize offset) { shadowOffset_ = offset; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { shadowRadius_ = radius; }
    const std::optional<ShadowPath>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<ShadowPath> path) { shadowPath_ = std::move(path); }
    // The point of the bounds, in unit coordinates, about which the layer's transforms apply.
    FNPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(FNPoint point) { anchorPoint_ = point; }
    // The transform the layer gives its sublayers on top of their own, about its anchor point: a
    // scale or turn of everything inside it, or the perspective (m34) of a 3-D turn.
    const LYTransform3D& sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const LYTransform3D& transform) { sublayerTransform_ = transform; }
    // The warp of the layer's content (none: unwarped).
    const std::shared_ptr<const LYMutableMeshTransform>& meshTransform() const { return meshTransform_; }
    void setMeshTransform(std::shared_ptr<const LYMutableMeshTransform> mesh) { meshTransform_ = std::move(mesh); }
    // The mesh shown now (or at another media time): the model's, moved by its animations.
    std::shared_ptr<const LYMutableMeshTransform> presentationMeshTransform(std::optional<double> mediaTime = {}) const;
    // A shape layer's outline, in the layer's own space, filled over its background with the fill
    // colour (none fills nothing) by the fill rule, at the contents scale (pixels per point). The
    // outline animates: a change inside an animating LYActionScope moves it element by element.
    const LYPathValue& path() const { return path_; }
    void setPath(LYPathValue path);
    LYPathValue presentationPath(std::optional<double> mediaTime = {}) const;
    const std::optional<GXColor>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<GXColor> color) { fillColor_ = color; }
    const std::string& fillRule() const { return fillRule_; }
    void setFillRule(std::string rule) { fillRule_ = std::move(rule); }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale > 0 ? scale : 1; }
    // A distance-field layer's inputs: with a render mode set, the layer's contents are read as a
    // distance field (GXImage::distanceFieldImage) and the shape is shown in the foreground colour,
    // filled (any mode but kLYDistanceFieldRenderModeStroke) or stroked a line width wide, its
    // edge moved out by the offset and as sharp as told; inverted, the outside shows. The colour,
    // sharpness and offset animate.
    const std::string& renderMode() const { return renderMode_; }
    void setRenderMode(std::string mode) { renderMode_ = std::move(mode); }
    bool invertsShape() const { return invertsShape_; }
    void setInvertsShape(bool inverts) { invertsShape_ = inverts; }
    const GXColor& foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(const GXColor& color);
    double offset() const { return valueForKeyPath(kLYLayerOffsetKeyPath); }
    void setOffset(double offset) { setValueForKeyPath(offset, kLYLayerOffsetKeyPath); }
    double sharpness() const { return valueForKeyPath(kLYLayerSharpnessKeyPath); }
    void setSharpness(double sharpness) { setValueForKeyPath(sharpness, kLYLayerSharpnessKeyPath); }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    // What the layer shows now (or at another media time): its outline filled as it stands then,
    // when it has one; its distance field shaded, when it is a distance-field layer; else its
    // contents. The last picture made is kept while its inputs stay the same.
    std::shared_ptr<GXImage> presentationContents(std::optional<double> mediaTime = {}) const;
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool flag) { masksToBounds_ = flag; }
    bool allowsGroupOpacity() const { return allowsGroupOpacity_; }
    void setAllowsGroupOpacity(bool flag) { allowsGroupOpacity_ = flag; }
    bool allowsHitTesting() const { return allowsHitTesting_; }
    void setAllowsHitTesting(bool flag) { allowsHitTesting_ = flag; }
    // Claims the touches in its bounds as an opaque layer would, however transparent it is drawn
    // (a window that must keep the touches from what lies beneath while it shows nothing yet).
    bool hitTestsAsOpaque() const { return hitTestsAsOpaque_; }
    void setHitTestsAsOpaque(bool flag) { hitTestsAsOpaque_ = flag; }
    unsigned edgeAntialiasingMask() const { return edgeAntialiasingMask_; }
    void setEdgeAntialiasingMask(unsigned mask) { edgeAntialiasingMask_ = mask; }
    // Whether the layer's content is composited by the display hardware directly.
    bool allowsDisplayCompositing() const { return allowsDisplayCompositing_; }
    void setAllowsDisplayCompositing(bool flag) { allowsDisplayCompositing_ = flag; }
    // How the layer is blended onto what lies beneath (one of the kLYFilter...BlendMode filters,
    // kLYFilterPlusD or kLYFilterPlusL; empty, or a name the compositor does not know, for ordinary
    // source-over), and whether its sublayers may blend as one group first.
    const std::string& compositingFilter() const { return compositingFilter_; }
    void setCompositingFilter(const std::string& filter) { compositingFilter_ = filter; }
    bool allowsGroupBlending() const { return allowsGroupBlending_; }
    void setAllowsGroupBlending(bool flag) { allowsGroupBlending_ = flag; }
    // Whether a change of the layer's geometry marks its view for layout.
    bool needsLayoutOnGeometryChange() const { return needsLayoutOnGeometryChange_; }
    void setNeedsLayoutOnGeometryChange(bool flag) { needsLayoutOnGeometryChange_ = flag; }
    // How the layer's content is drawn when shown larger than its pixels: "linear" or "nearest".
    const std::string& magnificationFilter() const { return magnificationFilter_; }
    void setMagnificationFilter(const std::string& filter) { magnificationFilter_ = filter; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // The filters over the layer's picture, applied in order.
    const std::vector<std::shared_ptr<LYFilter>>& filters() const { return filters_; }
    void setFilters(std::vector<std::shared_ptr<LYFilter>> filters) { filters_ = std::move(filters); }
    // A rectangle input of a filter, "filters.<name>.inputBounds"; false when no filter of that name
    // takes it.
    bool setRectForKeyPath(const FNRect& rect, const std::string& keyPath);
    std::optional<FNRect> rectForKeyPath(const std::string& keyPath) const;

    // Looks for animations that have run out now rather than on the main queue's next turn.
    static void _updateAnimationsForTesting();

private:
    GXColor shadowColor_{0, 0, 0, 1};
    GXColor borderColor_{0, 0, 0, 1};
    FNSize shadowOffset_{0, 0};
    double shadowRadius_ = 3;
    std::optional<ShadowPath> shadowPath_;
    friend class LYAnimationClock;
    struct Held {
        Held(std::string_view key, std::shared_ptr<LYAnimation> animation, bool action)
            : key(key), animation(std::move(animation)), action(action)
        {
        }
        std::string key;
        std::shared_ptr<LYAnimation> animation;
        bool told = false;
        // Made by a change of its key path, under that key.
        bool action = false;
    };

    LYAnimationValue modelValueForKeyPath(const std::string& keyPath) const;
    // The value changed by the animations of that key path, in the order added.
    LYAnimationValue presentationOver(std::string_view keyPath, LYAnimationValue value,
                                      std::optional<double> mediaTime) const;
    // Before a model change of the key path (model: its value still): animates it inside an
    // animating action scope, else ends the running change of it.
    void willChangeKeyPath(std::string_view keyPath, const LYAnimationValue& model, const LYAnimationValue& to);
    void hold(std::string_view key, std::shared_ptr<LYAnimation> animation, bool action);
    // Local time = mediaTime × first + second.
    std::pair<double, double> timeMapping() const;
    void timingChanged();
    // A change superseded by a later one with the same delegate reports itself finished.
    void stop(std::vector<Held>::iterator held, bool superseded = false);

    void makeContents() const;

    mutable std::shared_ptr<GXImage> contents_;
    mutable std::function<std::shared_ptr<GXImage>()> contentsMaker_;
    FNRect contentsRect_ = FNRect::make(0, 0, 1, 1);
    FNRect contentsCenter_ = FNRect::make(0, 0, 1, 1);
    GXContentsGravity contentsGravity_ = GXContentsGravity::Resize;
    bool allowsContentsRectCornerMasking_ = false;
    std::shared_ptr<LYLayer> mask_;
    bool allowsEdgeAntialiasing_ = true;
    FNPoint anchorPoint_{0.5, 0.5};
    FNPoint position_;
    LYTransform3D transform_;
    FNRect bounds_;
    double opacity_ = 1;
    LYTransform3D sublayerTransform_;
    std::shared_ptr<const LYMutableMeshTransform> meshTransform_;
    LYPathValue path_;
    std::optional<GXColor> fillColor_{GXColor{0, 0, 0, 1}};
    std::string fillRule_ = kLYFillRuleNonZero;
    double contentsScale_ = 1;
    struct FilledPath {
        GXPath path;
        FNSize size;
        GXColor color;
        bool evenOdd = false;
        double scale = 1;
        std::shared_ptr<GXImage> image;
    };
    // The draw caches of shape and distance-field layers live apart: most layers are neither, and
    // a layer small enough for the allocator's quick bins is made and freed much faster.
    mutable std::unique_ptr<FilledPath> filledPath_;
    std::string renderMode_;
    bool invertsShape_ = false;
    GXColor foregroundColor_{0, 0, 0, 1};
    double lineWidth_ = 0;
    struct ShadedField {
        std::shared_ptr<GXImage> field;
        GXImage::DistanceFieldStyle style;
        std::shared_ptr<GXImage> image;
    };
    mutable std::unique_ptr<ShadedField> shadedField_;
    bool masksToBounds_ = false;
    bool allowsGroupOpacity_ = true;
    bool allowsHitTesting_ = true;
    bool hitTestsAsOpaque_ = false;
    unsigned edgeAntialiasingMask_ = 15;
    bool allowsDisplayCompositing_ = true;
    bool allowsGroupBlending_ = true;
    std::string compositingFilter_;
    bool needsLayoutOnGeometryChange_ = true;
    std::string name_;
    std::string magnificationFilter_ = "linear";
    double rasterizationScale_ = 1.0;
    bool shouldRasterize_ = false;
    double beginTime_ = 0;
    double speed_ = 1;
    double timeOffset_ = 0;
    std::map<std::string, double, std::less<>> values_;
    std::vector<std::shared_ptr<LYFilter>> filters_;
    std::vector<Held> animations_;
    unsigned nextAnonymousKey_ = 0;
    // Where the animation clock lists this layer (past its list's end when it does not), so that
    // noting a layer with animations costs no lookup.
    std::size_t clockSlot_ = static_cast<std::size_t>(-1);
    std::weak_ptr<LYLayer> superlayer_;
};
