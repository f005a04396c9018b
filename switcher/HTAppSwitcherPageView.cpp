/*
 * Stacks a card's shadow, content, darkening layer, overlay and touch cover, and keeps them
 * aligned and equally scaled. Setters push their values to whichever of these views exist at that
 * moment, while geometry is left to layoutSubviews, which sizes the content by the delegate's
 * policy, centres the layers and applies the scale last. The soft shadow and the darkening view
 * are made on first need, so their accessors answer 0, false or an empty rect before that.
 * Lifecycle and transition calls reach the held view only when it is a page content.
 */
#include "switcher/HTAppSwitcherPageView.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "switcher/HTAppSwitcherPageContentView.h"
#include "switcher/HTAppSwitcherSoftOutlineShadowView.h"
#include "toolkit/PWColor.h"

namespace {

constexpr double kContentCrossfadeDuration = 0.35;

// Moves each edge out by the given amount, so width and height grow by twice that: a 100 by 200
// rect at the origin, outset by 22, becomes 144 by 244 at (-22, -22).
FNRect outset(const FNRect& rect, double by)
{
    return FNRect::make(rect.minX() - by, rect.minY() - by, rect.width() + 2 * by, rect.height() + 2 * by);
}

} // namespace

// The cover is created here but not yet added, so setBlocksTouches works even before
// _addHitTestBlocker has run.
HTAppSwitcherPageView::HTAppSwitcherPageView(const FNRect& frame) : PWView(frame), hitTestBlocker_(std::make_shared<PWView>())
{
    setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
    hitTestBlocker_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
}

void HTAppSwitcherPageView::_addHitTestBlocker()
{
    if (!hitTestBlocker_->superview())
        addSubview(hitTestBlocker_);
}

// Null both for an empty page and for a view of another class, which is why callers test the
// result. The pointer is borrowed from view_ and must not be kept across a change of content.
HTAppSwitcherPageContentView* HTAppSwitcherPageView::content() const
{
    return dynamic_cast<HTAppSwitcherPageContentView*>(view_.get());
}

void HTAppSwitcherPageView::setViewAnimated(const std::shared_ptr<PWView>& view, bool animated)
{
    if (view == view_)
        return;
    // This copy keeps the outgoing view alive after view_ moves on, until it has been taken out
    // and reset.
    auto old = view_;
    if (animated) {
        view_ = view;
        // The new view must be at alpha 0 and fully laid out before the fade starts; otherwise a
        // caller's surrounding animation would also animate its size and position. The old view is
        // no longer view_, so layout leaves it alone and the reordering puts it behind the new
        // one.
        PWView::performWithoutAnimation([&] {
            if (view) {
                view->setAlpha(0);
                addSubview(view);
            }
            setNeedsLayout();
            layoutIfNeeded();
        });
        std::weak_ptr<PWView> weakNew = view;
        PWView::animateWithDurationAnimationsCompletion(
            kContentCrossfadeDuration,
            [weakNew] {
                if (auto added = weakNew.lock())
                    added->setAlpha(1);
            },
            [old](bool) {
                if (old) {
                    old->removeFromSuperview();
                    // Layout left the delegate's scale on this view, so it is cleared before the
                    // view can be shown elsewhere.
                    old->setTransform(FNAffineTransform::identity());
                }
            });
        return;
    }
    PWView::performWithoutAnimation([&] {
        if (old) {
            old->removeFromSuperview();
            old->setTransform(FNAffineTransform::identity());
        }
        view_ = view;
        if (view)
            addSubview(view);
        // Laying out inside the block gives the new content its final size and scale at once, even
        // when the caller is itself animating.
        setNeedsLayout();
        layoutIfNeeded();
    });
}

void HTAppSwitcherPageView::setOverlay(const std::shared_ptr<PWView>& overlay)
{
    if (overlay == overlay_)
        return;
    if (overlay_) {
        overlay_->setTransform(FNAffineTransform::identity());
        // The overlay may have been added to another view in the meantime; it is then left where
        // it is.
        if (overlay_->superview().get() == this)
            overlay_->removeFromSuperview();
    }
    overlay_ = overlay;
    if (overlay_)
        addSubview(overlay_);
    // The new overlay was just added on top, so the stack is reordered to bring the touch cover
    // back above it.
    _orderSubviews();
    setNeedsLayout();
}

void HTAppSwitcherPageView::setBlocksTouches(bool blocks)
{
    // The cover stays in the hierarchy and only its layer's flag changes; with the flag off,
    // touches pass through to the views below. The layer is the sole store of this state.
    hitTestBlocker_->layer()->setAllowsHitTesting(blocks);
}

bool HTAppSwitcherPageView::blocksTouches() const
{
    return hitTestBlocker_->layer()->allowsHitTesting();
}

void HTAppSwitcherPageView::setCornerRadius(double radius)
{
    if (radius == cornerRadius_)
        return;
    cornerRadius_ = radius;
    _updateCornerRadius();
    // The layer outline has the radius built into its shadow path, so the path must be made again.
    _updateShadow();
}

void HTAppSwitcherPageView::setShadowStyle(int style)
{
    if (style == shadowStyle_)
        return;
    shadowStyle_ = style;
    _updateShadow();
}

void HTAppSwitcherPageView::setShadowAlpha(double alpha)
{
    if (alpha == shadowAlpha_)
        return;
    shadowAlpha_ = alpha;
    _updateShadow();
}

double HTAppSwitcherPageView::overlayAlpha() const
{
    return overlay_ ? overlay_->alpha() : 0;
}

// Without an overlay the value is dropped, not remembered: an overlay set later keeps its own
// alpha.
void HTAppSwitcherPageView::setOverlayAlpha(double alpha)
{
    if (overlay_)
        overlay_->setAlpha(alpha);
}

double HTAppSwitcherPageView::contentAlpha() const
{
    return view_ ? view_->alpha() : 0;
}

void HTAppSwitcherPageView::setContentAlpha(double alpha)
{
    if (view_)
        view_->setAlpha(alpha);
}

double HTAppSwitcherPageView::darkeningAlpha() const
{
    return darkeningView_ ? darkeningView_->alpha() : 0;
}

void HTAppSwitcherPageView::setDarkeningAlpha(double alpha)
{
    // An alpha of 0 never creates the view, so merely clearing the darkening costs nothing.
    if (alpha > 0 && !darkeningView_) {
        darkeningView_ = std::make_shared<PWView>(bounds());
        PWView::performWithoutAnimation([&] {
            darkeningView_->setBackgroundColor(PWColor::blackColor());
            // Starting at 0 outside any animation lets the setAlpha below fade in from clear when
            // the caller is animating.
            darkeningView_->setAlpha(0);
            addSubview(darkeningView_);
        });
        _orderSubviews();
        setNeedsLayout();
    }
    if (darkeningView_)
        darkeningView_->setAlpha(alpha);
}

bool HTAppSwitcherPageView::shouldClipShadow() const
{
    return shadowView_ && shadowView_->shouldClip();
}

void HTAppSwitcherPageView::setShouldClipShadow(bool clip)
{
    if (shadowView_)
        shadowView_->setShouldClip(clip);
}

FNRect HTAppSwitcherPageView::shadowClippingFrame() const
{
    // The clipping frame is stored in the shadow view's own coordinates and exposed in the page's.
    // With content filling the page at no scale, the page's (0, 0) is (22, 22) in the shadow view,
    // because that view reaches 22 points further out.
    return shadowView_ ? shadowView_->convertRectToView(shadowView_->clippingFrame(), this) : FNRect{};
}

void HTAppSwitcherPageView::setShadowClippingFrame(const FNRect& frame)
{
    if (shadowView_)
        shadowView_->setClippingFrame(shadowView_->convertRectFromView(frame, this));
}

void HTAppSwitcherPageView::invalidate()
{
    // The content has to hear this before setView drops it; afterwards content() is null, so a
    // second call passes nothing on.
    if (auto page = content())
        page->invalidate();
    setView(nullptr);
}

void HTAppSwitcherPageView::prepareToBecomeVisibleIfNecessary()
{
    if (auto page = content())
        page->prepareToBecomeVisibleIfNecessary();
}

void HTAppSwitcherPageView::respondToBecomingInvisibleIfNecessary()
{
    if (auto page = content())
        page->respondToBecomingInvisibleIfNecessary();
}

void HTAppSwitcherPageView::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    if (auto page = content())
        page->viewPresentingWithInteractionAndInitialProgressForTransitionRequest(item, interactive, progress, request);
}

void HTAppSwitcherPageView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    if (auto page = content())
        page->viewDismissingWithInteractionAndInitialProgressForTransitionRequest(item, interactive, progress, request);
}

void HTAppSwitcherPageView::updateTransitionProgress(double progress)
{
    if (auto page = content())
        page->updateTransitionProgress(progress);
}

void HTAppSwitcherPageView::interactionDidEnd(bool committed)
{
    if (auto page = content())
        page->interactionDidEnd(committed);
}

void HTAppSwitcherPageView::transitionDidEndForPresentation(bool success, bool presentation)
{
    if (auto page = content())
        page->transitionDidEndForPresentation(success, presentation);
    // Dropping the view makes darkeningAlpha read 0 again, and the next positive alpha builds a
    // fresh one.
    if (darkeningView_) {
        darkeningView_->removeFromSuperview();
        darkeningView_ = nullptr;
    }
}

FNPoint HTAppSwitcherPageView::_centerForSubviewLayout() const
{
    return {bounds().midX(), bounds().midY()};
}

FNAffineTransform HTAppSwitcherPageView::_scaleTransform() const
{
    auto owner = delegate();
    return owner ? owner->contentViewTransformForPageView(const_cast<HTAppSwitcherPageView&>(*this))
                 : FNAffineTransform::identity();
}

void HTAppSwitcherPageView::_orderSubviews()
{
    // Goes from back to front: each view is raised above the previous ones, so the cover ends on
    // top and the shadow lowest of these. Views that are absent or sit in another parent are
    // skipped.
    for (const auto& view : {std::static_pointer_cast<PWView>(shadowView_), view_, darkeningView_, overlay_, hitTestBlocker_})
        if (view && view->superview().get() == this)
            bringSubviewToFront(view);
}

void HTAppSwitcherPageView::layoutSubviews()
{
    _orderSubviews();
    hitTestBlocker_->setFrame(bounds());
    if (darkeningView_)
        darkeningView_->setFrame(bounds());
    // Transforms must be cleared before any measuring, because the frame of a scaled view is its
    // scaled box and the shadow is placed from the content's frame.
    for (const auto& view : {view_, overlay_, std::static_pointer_cast<PWView>(shadowView_)})
        if (view)
            view->setTransform(FNAffineTransform::identity());
    if (view_) {
        auto owner = delegate();
        const int policy = owner ? owner->resizingPolicyForPageView(*this) : HTAppSwitcherPageResizeToFit;
        switch (policy) {
        case HTAppSwitcherPageResizeToFit:
            view_->sizeToFit();
            break;
        case HTAppSwitcherPageResizeToBounds:
            view_->setBounds(FNRect{{0, 0}, bounds().size});
            break;
        // Only a delegate can answer this policy, since the fallback is fit, so owner is not null
        // here. A delegate that supplies no size leaves the content's bounds as they were.
        case HTAppSwitcherPageResizeToDelegateSize:
            if (owner->respondsToContentViewSizeForPageView())
                view_->setBounds(FNRect{{0, 0}, owner->contentViewSizeForPageView(*this)});
            break;
        default:
            break;
        }
    }
    const FNPoint center = _centerForSubviewLayout();
    for (const auto& view : {view_, darkeningView_, overlay_})
        if (view)
            view->setCenter(center);
    // Needs the content centred but not yet scaled. Content of 300 by 600 at the page's origin
    // gives a shadow of 344 by 644 at (-22, -22); both then take the same scale, so the outline
    // shrinks along with the card.
    if (shadowView_ && view_)
        shadowView_->setFrame(outset(view_->frame(), shadowOutset()));
    const FNAffineTransform scale = _scaleTransform();
    if (view_)
        view_->setTransform(scale);
    if (shadowView_)
        shadowView_->setTransform(scale);
    if (overlay_)
        overlay_->setTransform(_overlayTransform());
}

void HTAppSwitcherPageView::_updateShadow()
{
    switch (shadowStyle_) {
    case HTAppSwitcherPageShadowStyleNone:
        layer()->setShadowOpacity(0);
        layer()->setShadowOffset({0, 0});
        break;
    case HTAppSwitcherPageShadowStyleLayerOutline: {
        layer()->setShadowOpacity(shadowAlpha_);
        layer()->setShadowColor(GXColor{0, 0, 0, 0.1});
        layer()->setShadowOffset({0, 0});
        layer()->setShadowRadius(0);
        // One device pixel past the card on every side.
        const double pixel = 1.0 / HTScreenScaleOrOne();
        // At a screen scale of 2 a pixel is 0.5 points, so a 300 point wide card gets a path 301
        // points wide. A negative radius is treated as 0.
        layer()->setShadowPath(LYLayer::ShadowPath{outset(_viewFrame(), pixel), cornerRadius_ > 0 ? cornerRadius_ : 0});
        break;
    }
    case HTAppSwitcherPageShadowStyleSoftOutline:
        if (!shadowView_) {
            shadowView_ = HTAppSwitcherSoftOutlineShadowView::shadowView();
            // Radius changes made before this view existed could not reach it, so it takes the
            // current one now.
            shadowView_->setClippingCornerRadius(cornerRadius_);
            addSubview(shadowView_);
            _orderSubviews();
            setNeedsLayout();
        }
        shadowView_->setAlpha(shadowAlpha_);
        break;
    default:
        break;
    }
}

void HTAppSwitcherPageView::_updateCornerRadius()
{
    layer()->setCornerRadius(cornerRadius_);
    // The content rounds itself through its own method, while the overlay and the auxiliary view
    // are rounded on their layers.
    if (auto page = content())
        page->setCornerRadius(cornerRadius_);
    if (overlay_)
        overlay_->layer()->setCornerRadius(cornerRadius_);
    if (auto auxiliary = auxiliaryView())
        auxiliary->layer()->setCornerRadius(cornerRadius_);
    if (shadowView_)
        shadowView_->setClippingCornerRadius(cornerRadius_);
}
