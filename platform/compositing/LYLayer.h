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
    FNRect contentsRect() const { return looks().contentsRect; }
    void setContentsRect(const FNRect& rect) { setLooks(&Looks::contentsRect, rect); }
    // The part of the contents (unit coordinates) that stretches when the layer is larger than
    // them; the edges around it keep their size.
    FNRect contentsCenter() const { return looks().contentsCenter; }
    void setContentsCenter(const FNRect& rect) { setLooks(&Looks::contentsCenter, rect); }
    // Where the contents go when their size is not the bounds' (stretched to fill by default).
    GXContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(GXContentsGravity gravity) { contentsGravity_ = gravity; }
    // Whether the corner radius also cuts contents that show only a part of their image.
    bool allowsContentsRectCornerMasking() const { return allowsContentsRectCornerMasking_; }
    void setAllowsContentsRectCornerMasking(bool flag) { allowsContentsRectCornerMasking_ = flag; }
    const std::shared_ptr<LYLayer>& mask() const { return looks().mask; }
    void setMask(std::shared_ptr<LYLayer> mask) { setLooks(&Looks::mask, std::move(mask)); }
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
    const GXColor& borderColor() const { return looks().borderColor; }
    void setBorderColor(const GXColor& color) { setLooks(&Looks::borderColor, color); }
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
    const GXColor& shadowColor() const { return looks().shadowColor; }
    void setShadowColor(const GXColor& color) { setLooks(&Looks::shadowColor, color); }
    FNSize shadowOffset() const { return looks().shadowOffset; }
    void setShadowOffset(FNSize offset) { setLooks(&Looks::shadowOffset, offset); }
    double shadowRadius() const { return looks().shadowRadius; }
    void setShadowRadius(double radius) { setLooks(&Looks::shadowRadius, radius); }
    const std::optional<ShadowPath>& shadowPath() const { return looks().shadowPath; }
    void setShadowPath(std::optional<ShadowPath> path) { setLooks(&Looks::shadowPath, std::move(path)); }
    // The point of the bounds, in unit coordinates, about which the layer's transforms apply.
    FNPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(FNPoint point) { anchorPoint_ = point; }
    // The transform the layer gives its sublayers on top of their own, about its anchor point: a
    // scale or turn of everything inside it, or the perspective (m34) of a 3-D turn.
    const LYTransform3D& sublayerTransform() const { return shape().sublayerTransform; }
    void setSublayerTransform(const LYTransform3D& transform) { setShape(&Shape::sublayerTransform, transform); }
    // The warp of the layer's content (none: unwarped).
    const std::shared_ptr<const LYMutableMeshTransform>& meshTransform() const { return shape().meshTransform; }
    void setMeshTransform(std::shared_ptr<const LYMutableMeshTransform> mesh)
    {
        setShape(&Shape::meshTransform, std::move(mesh));
    }
    // The mesh shown now (or at another media time): the model's, moved by its animations.
    std::shared_ptr<const LYMutableMeshTransform> presentationMeshTransform(std::optional<double> mediaTime = {}) const;
    // A shape layer's outline, in the layer's own space, filled over its background with the fill
    // colour (none fills nothing) by the fill rule, at the contents scale (pixels per point). The
    // outline animates: a change inside an animating LYActionScope moves it element by element.
    const LYPathValue& path() const { return shape().path; }
    void setPath(LYPathValue path);
    LYPathValue presentationPath(std::optional<double> mediaTime = {}) const;
    const std::optional<GXColor>& fillColor() const { return shape().fillColor; }
    void setFillColor(std::optional<GXColor> color) { setShape(&Shape::fillColor, color); }
    const std::string& fillRule() const { return shape().fillRule; }
    void setFillRule(std::string rule) { setShape(&Shape::fillRule, std::move(rule)); }
    double contentsScale() const { return shape().contentsScale; }
    void setContentsScale(double scale) { setShape(&Shape::contentsScale, scale > 0 ? scale : 1); }
    // A distance-field layer's inputs: with a render mode set, the layer's contents are read as a
    // distance field (GXImage::distanceFieldImage) and the shape is shown in the foreground colour,
    // filled (any mode but kLYDistanceFieldRenderModeStroke) or stroked a line width wide, its
    // edge moved out by the offset and as sharp as told; inverted, the outside shows. The colour,
    // sharpness and offset animate.
    const std::string& renderMode() const { return shape().renderMode; }
    void setRenderMode(std::string mode) { setShape(&Shape::renderMode, std::move(mode)); }
    bool invertsShape() const { return shape().invertsShape; }
    void setInvertsShape(bool inverts) { setShape(&Shape::invertsShape, inverts); }
    const GXColor& foregroundColor() const { return shape().foregroundColor; }
    void setForegroundColor(const GXColor& color);
    double offset() const { return valueForKeyPath(kLYLayerOffsetKeyPath); }
    void setOffset(double offset) { setValueForKeyPath(offset, kLYLayerOffsetKeyPath); }
    double sharpness() const { return valueForKeyPath(kLYLayerSharpnessKeyPath); }
    void setSharpness(double sharpness) { setValueForKeyPath(sharpness, kLYLayerSharpnessKeyPath); }
    double lineWidth() const { return shape().lineWidth; }
    void setLineWidth(double width) { setShape(&Shape::lineWidth, width); }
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
    const std::string& compositingFilter() const { return looks().compositingFilter; }
    void setCompositingFilter(const std::string& filter) { setLooks(&Looks::compositingFilter, filter); }
    bool allowsGroupBlending() const { return allowsGroupBlending_; }
    void setAllowsGroupBlending(bool flag) { allowsGroupBlending_ = flag; }
    // Whether a change of the layer's geometry marks its view for layout.
    bool needsLayoutOnGeometryChange() const { return needsLayoutOnGeometryChange_; }
    void setNeedsLayoutOnGeometryChange(bool flag) { needsLayoutOnGeometryChange_ = flag; }
    // How the layer's content is drawn when shown larger than its pixels: "linear" or "nearest".
    const std::string& magnificationFilter() const { return looks().magnificationFilter; }
    void setMagnificationFilter(const std::string& filter) { setLooks(&Looks::magnificationFilter, filter); }
    const std::string& name() const { return looks().name; }
    void setName(const std::string& name) { setLooks(&Looks::name, name); }
    // The filters over the layer's picture, applied in order.
    const std::vector<std::shared_ptr<LYFilter>>& filters() const { return looks().filters; }
    void setFilters(std::vector<std::shared_ptr<LYFilter>> filters) { setLooks(&Looks::filters, std::move(filters)); }
    // A rectangle input of a filter, "filters.<name>.inputBounds"; false when no filter of that name
    // takes it.
    bool setRectForKeyPath(const FNRect& rect, const std::string& keyPath);
    std::optional<FNRect> rectForKeyPath(const std::string& keyPath) const;

    // Looks for animations that have run out now rather than on the main queue's next turn.
    static void _updateAnimationsForTesting();

private:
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
    struct FilledPath {
        GXPath path;
        FNSize size;
        GXColor color;
        bool evenOdd = false;
        double scale = 1;
        std::shared_ptr<GXImage> image;
    };
    struct ShadedField {
        std::shared_ptr<GXImage> field;
        GXImage::DistanceFieldStyle style;
        std::shared_ptr<GXImage> image;
    };
    // What few layers set lives apart, in two parts made on the first change from their defaults, so
    // that the layer a view makes, and each part, is small enough for the allocator's quick bins; a
    // layer without a part reads its defaults. The looks: shadow, border, contents' part, mask,
    // filters and names.
    struct Looks {
        GXColor shadowColor{0, 0, 0, 1};
        GXColor borderColor{0, 0, 0, 1};
        FNSize shadowOffset{0, 0};
        double shadowRadius = 3;
        std::optional<ShadowPath> shadowPath;
        FNRect contentsRect = FNRect::make(0, 0, 1, 1);
        FNRect contentsCenter = FNRect::make(0, 0, 1, 1);
        std::shared_ptr<LYLayer> mask;
        std::string compositingFilter;
        std::string magnificationFilter = "linear";
        std::string name;
        std::vector<std::shared_ptr<LYFilter>> filters;
    };
    // The shape: sublayers' transform, mesh, outline and distance field, with their draw caches.
    struct Shape {
        LYTransform3D sublayerTransform;
        std::shared_ptr<const LYMutableMeshTransform> meshTransform;
        LYPathValue path;
        std::optional<GXColor> fillColor{GXColor{0, 0, 0, 1}};
        std::string fillRule = kLYFillRuleNonZero;
        double contentsScale = 1;
        std::string renderMode;
        bool invertsShape = false;
        GXColor foregroundColor{0, 0, 0, 1};
        double lineWidth = 0;
        std::unique_ptr<FilledPath> filledPath;
        std::unique_ptr<ShadedField> shadedField;
    };
    template <typename Part> static const Part& defaultPart()
    {
        static const Part defaults;
        return defaults;
    }
    template <typename Part> static const Part& part(const std::unique_ptr<Part>& held)
    {
        return held ? *held : defaultPart<Part>();
    }
    template <typename Part> static Part& mutablePart(std::unique_ptr<Part>& held)
    {
        if (!held)
            held = std::make_unique<Part>();
        return *held;
    }
    // A change to what the defaults hold already makes nothing.
    template <typename Part, typename Member, typename Value>
    static void setPart(std::unique_ptr<Part>& held, Member Part::*member, Value&& value)
    {
        if (!held && defaultPart<Part>().*member == value)
            return;
        mutablePart(held).*member = std::forward<Value>(value);
    }
    const Looks& looks() const { return part(looks_); }
    const Shape& shape() const { return part(shape_); }
    template <typename Member, typename Value> void setLooks(Member Looks::*member, Value&& value)
    {
        setPart(looks_, member, std::forward<Value>(value));
    }
    template <typename Member, typename Value> void setShape(Member Shape::*member, Value&& value)
    {
        setPart(shape_, member, std::forward<Value>(value));
    }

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
    std::unique_ptr<Looks> looks_;
    std::unique_ptr<Shape> shape_;
    GXContentsGravity contentsGravity_ = GXContentsGravity::Resize;
    bool allowsContentsRectCornerMasking_ = false;
    bool allowsEdgeAntialiasing_ = true;
    bool masksToBounds_ = false;
    bool allowsGroupOpacity_ = true;
    bool allowsHitTesting_ = true;
    bool hitTestsAsOpaque_ = false;
    bool allowsDisplayCompositing_ = true;
    bool allowsGroupBlending_ = true;
    bool needsLayoutOnGeometryChange_ = true;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1.0;
    unsigned edgeAntialiasingMask_ = 15;
    unsigned nextAnonymousKey_ = 0;
    FNPoint anchorPoint_{0.5, 0.5};
    FNPoint position_;
    LYTransform3D transform_;
    FNRect bounds_;
    double opacity_ = 1;
    double beginTime_ = 0;
    double speed_ = 1;
    double timeOffset_ = 0;
    std::map<std::string, double, std::less<>> values_;
    std::vector<Held> animations_;
    // Where the animation clock lists this layer (past its list's end when it does not), so that
    // noting a layer with animations costs no lookup.
    std::size_t clockSlot_ = static_cast<std::size_t>(-1);
    std::weak_ptr<LYLayer> superlayer_;
};
