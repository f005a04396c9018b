#include "toolkit/PWView.h"

#include "compositing/LYActionScope.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"
#include "foundation/FNAssert.h"
#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWViewAnimationGroup.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWViewLayerOwner.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace {

// The subviews as they stand when a walk over them starts, so that the walk may change them; a
// short list is kept on the stack, since these walks run over every view many times a frame.
class SubviewsSnapshot {
public:
    using Element = std::shared_ptr<PWView>;
    explicit SubviewsSnapshot(const std::vector<Element>& subviews) : count_(subviews.size())
    {
        if (count_ > kInline) {
            spilled_ = subviews;
            return;
        }
        std::uninitialized_copy(subviews.begin(), subviews.end(), inlineElements());
    }
    ~SubviewsSnapshot()
    {
        if (count_ <= kInline)
            std::destroy_n(inlineElements(), count_);
    }
    SubviewsSnapshot(const SubviewsSnapshot&) = delete;
    SubviewsSnapshot& operator=(const SubviewsSnapshot&) = delete;

    const Element* begin() const { return count_ <= kInline ? inlineElements() : spilled_.data(); }
    const Element* end() const { return begin() + count_; }

private:
    static constexpr std::size_t kInline = 16;
    Element* inlineElements() const
    {
        return std::launder(reinterpret_cast<Element*>(const_cast<unsigned char*>(storage_)));
    }

    std::size_t count_;
    // Left unmade beyond the views copied in: most views have few subviews or none.
    alignas(Element) unsigned char storage_[kInline * sizeof(Element)];
    std::vector<Element> spilled_;
};

constexpr std::size_t kFirstSubviewCapacity = 4;

FNAffineTransform inverted(const FNAffineTransform& t)
{
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0)
        return FNAffineTransform::identity();
    return {t.d / det, -t.b / det, -t.c / det, t.a / det, (t.c * t.ty - t.d * t.tx) / det,
            (t.b * t.tx - t.a * t.ty) / det};
}

FNPoint midPoint(const FNRect& rect)
{
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

// Views marked for layout since the last pass. A queued pass holds a copy of the token, so a pass
// dropped with the main queue's blocks (a test's reset) does not keep later ones from being queued.
// A pass hands its emptied list back as the spare, so that the lists are not grown anew each time.
struct LayoutPass {
    std::vector<std::weak_ptr<FNObject>> views;
    std::vector<std::weak_ptr<FNObject>> spare;
    const std::shared_ptr<int> token = std::make_shared<int>(0);
    bool isQueued() const { return token.use_count() > 1; }
};

LayoutPass& layoutPass()
{
    static LayoutPass* pass = new LayoutPass;
    return *pass;
}

// Counts marks for layout (on the main thread, as views are), so a walk can tell whether any
// were made while it went over a view's subviews.
std::uint64_t& layoutMarks()
{
    static std::uint64_t marks = 0;
    return marks;
}

void runLayoutPass()
{
    LayoutPass& pass = layoutPass();
    auto views = std::move(pass.spare);
    views.swap(pass.views);
    for (const auto& weak : views) {
        auto view = std::static_pointer_cast<PWView>(weak.lock());
        if (!view || !view->needsLayout())
            continue;
        while (auto superview = view->superview())
            view = superview;
        view->layoutIfNeeded();
    }
    views.clear();
    if (views.capacity() > pass.spare.capacity())
        pass.spare = std::move(views);
}

} // namespace

FNRect PWRectCenteredIntegralRect(const FNRect& inner, const FNRect& outer)
{
    return FNRect::make(outer.origin.x + std::floor((outer.size.width - inner.size.width) * 0.5),
                        outer.origin.y + std::floor((outer.size.height - inner.size.height) * 0.5), inner.size.width,
                        inner.size.height);
}

FNAffineTransform PWIntegralTransform(const FNAffineTransform& transform)
{
    const auto snap = [](double value) {
        for (double whole : {-1.0, 0.0, 1.0})
            if (std::fabs(value - whole) < 1e-9)
                return whole;
        return value;
    };
    return {snap(transform.a), snap(transform.b), snap(transform.c), snap(transform.d), std::round(transform.tx),
            std::round(transform.ty)};
}

namespace {

// Each view's layer, back to its view.
std::unordered_map<const LYLayer*, PWView*>& layerOwners()
{
    static std::unordered_map<const LYLayer*, PWView*> owners;
    return owners;
}

} // namespace

std::shared_ptr<PWView> _PWViewOwningLayer(const LYLayer* layer)
{
    const auto& owners = layerOwners();
    const auto found = owners.find(layer);
    return found == owners.end() ? nullptr : std::static_pointer_cast<PWView>(found->second->weak_from_this().lock());
}

PWView::PWView() : layer_(std::make_shared<LYLayer>())
{
    layerOwners().emplace(layer_.get(), this);
}

PWView::PWView(const FNRect& frame) : PWView()
{
    // A view made inside an animation block starts where it is made.
    LYActionScope still(nullptr);
    layer_->setBounds({{0, 0}, frame.size});
    layer_->setPosition(midPoint(frame));
}

PWView::~PWView()
{
    layerOwners().erase(layer_.get());
}

FNRect PWView::bounds() const
{
    return layer_->bounds();
}

double PWView::alpha() const
{
    return layer_->opacity();
}

FNPoint PWView::center() const
{
    return layer_->position();
}

FNAffineTransform PWView::transform() const
{
    return layer_->transform().affine();
}

namespace {

// From a view's bounds space to its superview's: the bounds' anchor point moved to the centre,
// with the transform about it.
FNAffineTransform viewToSuperview(const FNRect& bounds, FNPoint anchor, FNPoint center, const FNAffineTransform& transform)
{
    const FNPoint mid{bounds.origin.x + anchor.x * bounds.size.width, bounds.origin.y + anchor.y * bounds.size.height};
    return FNAffineTransform::translation(-mid.x, -mid.y)
        .concatenating(transform)
        .concatenating(FNAffineTransform::translation(center.x, center.y));
}

} // namespace

FNRect PWView::frame() const
{
    // The frame is the view's own geometry: the superview's sublayer transform is not part of it.
    return viewToSuperview(layer_->bounds(), layer_->anchorPoint(), layer_->position(), transform()).apply(layer_->bounds());
}

void PWView::setFrame(const FNRect& frame)
{
    FNSize size = frame.size;
    const FNAffineTransform transform_ = transform();
    if (!transform_.isIdentity()) {
        // The frame's sides are the transformed bounds' extents; solve for the bounds' sides.
        const double a = std::fabs(transform_.a), b = std::fabs(transform_.b);
        const double c = std::fabs(transform_.c), d = std::fabs(transform_.d);
        const double det = a * d - b * c;
        if (std::fabs(det) < 1e-12)
            size = layer_->bounds().size;
        else
            size = {(frame.size.width * d - c * frame.size.height) / det,
                    (a * frame.size.height - b * frame.size.width) / det};
    }
    // The centre is where the layer's anchor lands; the frame's middle is the bounds' middle moved
    // by the transform about that anchor.
    const FNPoint mid = midPoint(frame);
    const FNPoint anchor = layer_->anchorPoint();
    const double offsetX = (0.5 - anchor.x) * size.width, offsetY = (0.5 - anchor.y) * size.height;
    PWView::setCenter({mid.x - transform_.tx - (transform_.a * offsetX + transform_.c * offsetY),
                       mid.y - transform_.ty - (transform_.b * offsetX + transform_.d * offsetY)});
    PWView::setBounds({layer_->bounds().origin, size});
}

void PWView::setBounds(const FNRect& bounds)
{
    const FNRect& old = layer_->bounds();
    if (bounds == old)
        return;
    recordAnimation(AnimatedBounds);
    const bool resized = bounds.size != old.size;
    layer_->setBounds(bounds);
    if (resized)
        setNeedsLayout();
}

void PWView::setCenter(FNPoint center)
{
    if (center == layer_->position())
        return;
    recordAnimation(AnimatedPosition);
    layer_->setPosition(center);
}

void PWView::setTransform(const FNAffineTransform& transform)
{
    const LYTransform3D transform3D = LYTransform3D::fromAffine(transform);
    if (transform3D == layer_->transform())
        return;
    recordAnimation(AnimatedTransform);
    layer_->setTransform(transform3D);
}

void PWView::setAlpha(double alpha)
{
    if (alpha == layer_->opacity())
        return;
    recordAnimation(AnimatedOpacity);
    layer_->setOpacity(alpha);
}

void PWView::setDrawsAsBackdropOverlayWithBlendMode(int blendMode)
{
    backdropOverlayBlendMode_ = blendMode;
    layer_->setCompositingFilter(blendMode == 3   ? kLYFilterOverlayBlendMode
                                 : blendMode == 7 ? kLYFilterColorDodgeBlendMode
                                                  : "");
}

void PWView::setContentMode(PWViewContentMode mode)
{
    contentMode_ = mode;
    static constexpr GXContentsGravity gravities[] = {
        GXContentsGravity::Resize,      GXContentsGravity::ResizeAspect, GXContentsGravity::ResizeAspectFill,
        GXContentsGravity::Resize,      GXContentsGravity::Center,       GXContentsGravity::Top,
        GXContentsGravity::Bottom,      GXContentsGravity::Left,         GXContentsGravity::Right,
        GXContentsGravity::TopLeft,     GXContentsGravity::TopRight,     GXContentsGravity::BottomLeft,
        GXContentsGravity::BottomRight,
    };
    const auto index = static_cast<std::size_t>(mode);
    layer_->setContentsGravity(index < std::size(gravities) ? gravities[index] : GXContentsGravity::Resize);
}

void PWView::setBackgroundColor(const std::shared_ptr<PWColor>& color)
{
    const bool same = color == backgroundColor_ || (color && backgroundColor_ && color->isEqual(backgroundColor_.get()));
    if (same)
        return;
    recordAnimation(AnimatedBackgroundColor);
    backgroundColor_ = color;
}

std::shared_ptr<PWWindow> PWView::window() const
{
    // A loop, not a recursion through enclosingWindow: asked for every view at every frame.
    for (auto view = superview_.lock(); view; view = view->superview_.lock())
        if (view->isWindow_)
            return std::static_pointer_cast<PWWindow>(std::move(view));
    return nullptr;
}

std::shared_ptr<PWWindow> PWView::enclosingWindow() const
{
    if (isWindow_)
        return std::static_pointer_cast<PWWindow>(std::const_pointer_cast<FNObject>(shared_from_this()));
    return window();
}

bool PWView::isDescendantOfView(const PWView* view) const
{
    // This view itself needs no reference: only its ancestors are held while the walk goes up.
    if (this == view)
        return true;
    for (auto current = superview_.lock(); current; current = current->superview_.lock())
        if (current.get() == view)
            return true;
    return false;
}

std::size_t PWView::indexOfSubview(const PWView* view) const
{
    const auto found = std::find_if(subviews_.begin(), subviews_.end(),
                                    [view](const std::shared_ptr<PWView>& subview) { return subview.get() == view; });
    return static_cast<std::size_t>(found - subviews_.begin());
}

void PWView::addSubview(const std::shared_ptr<PWView>& view)
{
    insertSubviewAtIndex(view, subviews_.size());
}

void PWView::insertSubviewAtIndex(const std::shared_ptr<PWView>& view, std::size_t index)
{
    FN_PARAMETER_ASSERT(view != nullptr);
    if (view->superview().get() == this)
        moveSubview(view, index);
    else
        insertSubview(view, index);
}

void PWView::insertSubviewAboveSubview(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWView>& sibling)
{
    const std::size_t at = sibling ? indexOfSubview(sibling.get()) : subviews_.size();
    insertSubviewAtIndex(view, at == subviews_.size() ? at : at + 1);
}

void PWView::insertSubviewBelowSubview(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWView>& sibling)
{
    const std::size_t at = sibling ? indexOfSubview(sibling.get()) : subviews_.size();
    insertSubviewAtIndex(view, at == subviews_.size() ? 0 : at);
}

void PWView::bringSubviewToFront(const std::shared_ptr<PWView>& view)
{
    if (view && view->superview().get() == this)
        moveSubview(view, subviews_.size());
}

void PWView::sendSubviewToBack(const std::shared_ptr<PWView>& view)
{
    if (view && view->superview().get() == this)
        moveSubview(view, 0);
}

void PWView::moveSubview(const std::shared_ptr<PWView>& view, std::size_t index)
{
    const std::size_t from = indexOfSubview(view.get());
    auto keep = view;
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts the views as they were, the moved one included.
    if (index > from)
        --index;
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
}

void PWView::insertSubview(const std::shared_ptr<PWView>& view, std::size_t index)
{
    // Only a view with subviews can have this one below it.
    FN_ASSERT(this != view.get() && (view->subviews_.empty() || !isDescendantOfView(view.get())),
              "a view cannot be added into itself or one of its subviews: %@", view.get());
    auto self = std::static_pointer_cast<PWView>(shared_from_this());
    auto oldSuperview = view->superview();
    auto oldWindow = oldSuperview ? oldSuperview->enclosingWindow() : nullptr;
    auto newWindow = enclosingWindow();
    view->willMoveToSuperview(self);
    if (oldWindow != newWindow)
        view->willMoveToWindowBelow(newWindow);
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(view);
        std::erase(oldSuperview->subviews_, view);
    }
    // A view that takes one subview mostly takes a few: room for them at once, not one doubling each.
    if (subviews_.capacity() == 0)
        subviews_.reserve(kFirstSubviewCapacity);
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    view->superview_ = self;
    if (view->needsLayout_ || view->subviewNeedsLayout_)
        markSubtreeNeedsLayoutAbove();
    // Layer timing runs down the view tree, so the layers stand in the same tree.
    view->layer_->_setSuperlayer(layer_);
    if (oldWindow != newWindow)
        view->didMoveToWindowBelow(newWindow);
    view->didMoveToSuperview();
    didAddSubview(view);
}

void PWView::removeFromSuperview()
{
    auto superview = superview_.lock();
    if (!superview)
        return;
    auto self = std::static_pointer_cast<PWView>(shared_from_this());
    auto oldWindow = superview->enclosingWindow();
    superview->willRemoveSubview(self);
    willMoveToSuperview(nullptr);
    if (oldWindow)
        willMoveToWindowBelow(nullptr);
    std::erase(superview->subviews_, self);
    superview_.reset();
    layer_->_setSuperlayer(nullptr);
    if (oldWindow)
        didMoveToWindowBelow(nullptr);
    didMoveToSuperview();
}

void PWView::willMoveToWindowBelow(const std::shared_ptr<PWWindow>& window)
{
    willMoveToWindow(window);
    for (const auto& subview : SubviewsSnapshot(subviews_))
        subview->willMoveToWindowBelow(window);
}

void PWView::didMoveToWindowBelow(const std::shared_ptr<PWWindow>& window)
{
    didMoveToWindow();
    if (auto controller = _viewDelegate())
        controller->_viewDidMoveToWindow(window);
    for (const auto& subview : SubviewsSnapshot(subviews_))
        subview->didMoveToWindowBelow(window);
}

void PWView::setNeedsLayout()
{
    needsLayout_ = true;
    ++layoutMarks();
    if (auto superview = superview_.lock())
        superview->markSubtreeNeedsLayoutAbove();
    // A view still being made is laid out with whatever it joins.
    auto self = weak_from_this();
    if (self.expired())
        return;
    LayoutPass& pass = layoutPass();
    pass.views.push_back(std::move(self));
    if (!pass.isQueued())
        FNQueue::main()->async([token = pass.token] { runLayoutPass(); });
}

// The walk holds the view it starts from; the views below are held by their superviews' walks.
void PWView::layoutIfNeeded()
{
    if (!needsLayout_ && !subviewNeedsLayout_)
        return;
    const auto self = shared_from_this();
    layoutIfNeededBelow(false);
}

void PWView::layoutBelowIfNeeded()
{
    const auto self = shared_from_this();
    layoutIfNeededBelow(true);
}

void PWView::markSubtreeNeedsLayoutAbove()
{
    ++layoutMarks();
    // A view that needs layout has every ancestor marked: a walk unmarks a view only once it is
    // done with the views below and nothing was marked meanwhile.
    if (subviewNeedsLayout_)
        return;
    subviewNeedsLayout_ = true;
    for (auto view = superview_.lock(); view && !view->subviewNeedsLayout_; view = view->superview_.lock())
        view->subviewNeedsLayout_ = true;
}

void PWView::layoutIfNeededBelow(bool always)
{
    if (!always && !needsLayout_ && !subviewNeedsLayout_)
        return;
    if (always || needsLayout_) {
        needsLayout_ = false;
        auto controller = _viewDelegate();
        if (controller)
            controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller)
            controller->viewDidLayoutSubviews();
    }
    // Read after the view's own layout, which may mark the views below it.
    if (!always && !subviewNeedsLayout_)
        return;
    const std::uint64_t marks = layoutMarks();
    for (const auto& subview : SubviewsSnapshot(subviews_))
        subview->layoutIfNeededBelow(always);
    if (layoutMarks() == marks)
        subviewNeedsLayout_ = false;
}

void PWView::sizeToFit()
{
    const FNRect bounds = layer_->bounds();
    setBounds({bounds.origin, sizeThatFits(bounds.size)});
}


FNAffineTransform PWView::transformToSuperview() const
{
    const FNAffineTransform placement = viewToSuperview(layer_->bounds(), layer_->anchorPoint(), layer_->position(), transform());
    const std::shared_ptr<PWView> above = superview_.lock();
    if (!above)
        return placement;
    // Where the superview shows its subviews: its sublayer transform, about its anchor point.
    const FNAffineTransform inside = above->layer_->sublayerTransform().affine();
    if (inside.isIdentity())
        return placement;
    const FNRect& aboveBounds = above->layer_->bounds();
    const FNPoint anchor{aboveBounds.origin.x + aboveBounds.size.width * above->layer_->anchorPoint().x,
                         aboveBounds.origin.y + aboveBounds.size.height * above->layer_->anchorPoint().y};
    return placement.concatenating(FNAffineTransform::translation(-anchor.x, -anchor.y))
        .concatenating(inside)
        .concatenating(FNAffineTransform::translation(anchor.x, anchor.y));
}

FNRect PWView::presentationBounds(std::optional<double> mediaTime) const
{
    return layer_->presentationBounds(mediaTime);
}

FNPoint PWView::presentationCenter(std::optional<double> mediaTime) const
{
    return layer_->presentationPosition(mediaTime);
}

FNAffineTransform PWView::presentationTransform(std::optional<double> mediaTime) const
{
    return layer_->presentationTransform(mediaTime).affine();
}

double PWView::presentationAlpha(std::optional<double> mediaTime) const
{
    return layer_->presentationOpacity(mediaTime);
}

FNRect PWView::presentationFrame(std::optional<double> mediaTime) const
{
    const FNRect bounds = presentationBounds(mediaTime);
    return viewToSuperview(bounds, layer_->anchorPoint(), presentationCenter(mediaTime), presentationTransform(mediaTime))
        .apply(bounds);
}

FNAffineTransform PWView::transformToRoot() const
{
    FNAffineTransform toRoot = transformToSuperview();
    for (auto view = superview(); view; view = view->superview())
        toRoot = toRoot.concatenating(view->transformToSuperview());
    return toRoot;
}

FNAffineTransform PWView::transformToView(const PWView* view) const
{
    if (!view)
        return transformToRoot();
    if (view == this)
        return FNAffineTransform::identity();
    // From the first view's space to that of the view above the last, along a view and its superviews.
    const auto along = [](const PWView* const* chain, std::size_t count) {
        FNAffineTransform transform = FNAffineTransform::identity();
        for (std::size_t index = 0; index < count; ++index)
            transform = index == 0 ? chain[0]->transformToSuperview() : transform.concatenating(chain[index]->transformToSuperview());
        return transform;
    };
    // From a view's space to that of one of its superviews.
    const auto upTo = [](const PWView* below, const PWView* ancestor) {
        FNAffineTransform transform = below->transformToSuperview();
        for (auto above = below->superview(); above && above.get() != ancestor; above = above->superview())
            transform = transform.concatenating(above->transformToSuperview());
        return transform;
    };
    // Only up to the nearest view both stand in: most conversions are between views close
    // together in a deep tree, and the transforms above that view cancel out.
    constexpr std::size_t kMaxDepth = 64;
    std::array<const PWView*, kMaxDepth> chain;
    std::size_t depth = 0;
    for (const PWView* current = this; current && depth < kMaxDepth; current = current->superview_.lock().get()) {
        if (current == view)
            return along(chain.data(), depth);
        chain[depth++] = current;
    }
    if (depth < kMaxDepth) {
        for (const PWView* current = view; current; current = current->superview_.lock().get()) {
            const auto shared = std::find(chain.begin(), chain.begin() + depth, current);
            if (shared == chain.begin() + depth)
                continue;
            const FNAffineTransform down = inverted(upTo(view, current));
            return shared == chain.begin() ? down : along(chain.data(), std::size_t(shared - chain.begin())).concatenating(down);
        }
    }
    return transformToRoot().concatenating(inverted(view->transformToRoot()));
}

FNPoint PWView::convertPointToView(FNPoint point, const PWView* view) const
{
    return transformToView(view).apply(point);
}

FNPoint PWView::convertPointFromView(FNPoint point, const PWView* view) const
{
    return inverted(transformToView(view)).apply(point);
}

FNRect PWView::convertRectToView(const FNRect& rect, const PWView* view) const
{
    return transformToView(view).apply(rect);
}

FNRect PWView::convertRectFromView(const FNRect& rect, const PWView* view) const
{
    return inverted(transformToView(view)).apply(rect);
}

std::shared_ptr<PWView> PWView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    if (hidden_ || !userInteractionEnabled_ || (alpha() < 0.01 && !layer_->hitTestsAsOpaque()) || !pointInsideWithEvent(point, event))
        return nullptr;
    // A view in motion, and all in it, takes no touches unless its animation lets it.
    for (const auto& weak : animations_)
        if (auto group = weak.lock(); group && !group->allowsUserInteraction)
            return nullptr;
    if (PWViewIsHeldByFactoryAnimation(this))
        return nullptr;
    for (auto subview = subviews_.rbegin(); subview != subviews_.rend(); ++subview)
        if (auto hit = (*subview)->hitTestWithEvent(inverted((*subview)->transformToSuperview()).apply(point), event))
            return hit;
    return std::static_pointer_cast<PWView>(shared_from_this());
}

bool PWView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>&) const
{
    return layer_->bounds().containsPoint(point);
}

std::string PWView::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(FNStringFromRect(frame()), "frame");
    if (const FNAffineTransform transform_ = transform(); !transform_.isIdentity())
        builder->appendString(FNFormat("[%g, %g, %g, %g, %g, %g]", transform_.a, transform_.b, transform_.c,
                                       transform_.d, transform_.tx, transform_.ty),
                              "transform");
    if (alpha() != 1)
        builder->appendDouble(alpha(), "alpha");
    builder->appendBoolIfYes(hidden_, "hidden");
    return builder->build();
}

bool PWView::_legacyRTLPreferenceEnabled()
{
    return FNUserDefaults::globalDomain()->boolForKey(kLegacyRTLPreferenceKey);
}
