/*
 * Hosts one element's content in an orientation wrapper with an adornment view over it, and
 * forwards dimming and grabber settings to that adornment. Wrapper and adornment are created
 * together on first need, and on split-screen devices the dimming view then gets its tap and swipe
 * recognizers. Recognized gestures go through a handler to the container's delegate, which also
 * supplies the layout that decides on the pin/resize grabber and its vibrancy. Level, orientation
 * and grabber wishes are also kept in the container, so they can be read back without asking the
 * subviews.
 */
#include "layout/HTLayoutElementContainerView.h"

#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTLayoutElementPinResizeGrabberView.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneDimmingView.h"
#include "core/HTPlatformController.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"

namespace {

// The tap and the swipe on a dimmed element: both are its return action, the swipe only where
// the delegate allows one to start. The recognizers' actions hold it; it holds the container weakly.
class HTDimmingGestureHandler : public FNObject, public PWGestureRecognizerDelegate {
public:
    explicit HTDimmingGestureHandler(std::weak_ptr<HTLayoutElementContainerView> container) : container_(std::move(container)) {}

    static void attach(const std::shared_ptr<HTLayoutElementContainerView>& container, PWView& dimmingView)
    {
        auto handler = std::make_shared<HTDimmingGestureHandler>(container);
        auto tap = std::make_shared<PWTapGestureRecognizer>();
        auto swipe = std::make_shared<PWSwipeGestureRecognizer>();
        // Kept weakly because the swipe's action already holds the handler; a strong reference
        // back would form a cycle and neither would be freed.
        handler->swipe_ = swipe;
        for (const std::shared_ptr<PWGestureRecognizer>& recognizer : {std::shared_ptr<PWGestureRecognizer>(tap),
                                                                       std::shared_ptr<PWGestureRecognizer>(swipe)}) {
            recognizer->addTargetAction(handler, [handler](const std::shared_ptr<PWGestureRecognizer>& r) { handler->act(r); });
            recognizer->setDelegate(handler);
            dimmingView.addGestureRecognizer(recognizer);
        }
    }

    // A tap needs only a positive dimming level, while a swipe also needs a delegate that agrees
    // to its start point. The level is what counts, not the opacity, so a level of 1 at 0 percent
    // still passes.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override
    {
        auto container = container_.lock();
        if (!container || container->dimmingLevel() <= 0)
            return false;
        if (recognizer != swipe_.lock())
            return true;
        auto owner = container->delegate();
        // Prefers the first touch over the recognizer's overall location, falling back to the
        // latter when no touches are reported.
        const FNPoint start = recognizer->numberOfTouches() > 0 ? recognizer->locationOfTouchInView(0, container.get())
                                                                : recognizer->locationInView(container.get());
        return owner && owner->shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(start, *container);
    }

private:
    void act(const std::shared_ptr<PWGestureRecognizer>& recognizer)
    {
        // Actions can arrive for other states too; without this check one gesture could trigger
        // the return action more than once.
        if (recognizer->state() != PWGestureRecognizerState::Recognized)
            return;
        auto container = container_.lock();
        auto owner = container ? container->delegate() : nullptr;
        if (owner)
            owner->handleReturnActionForLayoutElementContainingView(*container);
    }

    std::weak_ptr<HTLayoutElementContainerView> container_;
    std::weak_ptr<PWGestureRecognizer> swipe_;
};

} // namespace

HTLayoutElementContainerView::HTLayoutElementContainerView(const FNRect& frame) : PWView(frame)
{
}

const std::shared_ptr<HTOrientationTransformWrapperView>& HTLayoutElementContainerView::_contentWrapperView()
{
    // The wrapper stands for both views: once it exists, nothing below runs again.
    if (!contentWrapperView_) {
        contentWrapperView_ = std::make_shared<HTOrientationTransformWrapperView>(bounds());
        contentWrapperView_->setContentOrientation(orientation_);
        addSubview(contentWrapperView_);
        adornmentView_ = HTLayoutElementAdornmentView::make(bounds());
        contentWrapperView_->addContentView(adornmentView_);
        auto platform = HTPlatformController::sharedInstance();
        // The lock gives null while no shared pointer owns the container. First use must therefore
        // come after it is shared, since the recognizers are attached only in this one pass.
        auto self = std::static_pointer_cast<HTLayoutElementContainerView>(weak_from_this().lock());
        if (self && platform && platform->isMosaicDevice())
            HTDimmingGestureHandler::attach(self, *adornmentView_->dimmingView());
    }
    return contentWrapperView_;
}

const std::shared_ptr<HTLayoutElementAdornmentView>& HTLayoutElementContainerView::adornmentView()
{
    _contentWrapperView();
    return adornmentView_;
}

void HTLayoutElementContainerView::setDimmingLevel(int level)
{
    // The gesture handler reads this copy to decide whether a tap or swipe may begin, so it has to
    // change together with the adornment's level.
    dimmingLevel_ = level;
    adornmentView()->setDimmingLevel(level);
}

void HTLayoutElementContainerView::setDimmingLevelWithPercent(int level, double percent)
{
    dimmingLevel_ = level;
    adornmentView()->setDimmingLevelWithPercent(level, percent);
}

void HTLayoutElementContainerView::setSideSwitcherGrabberStyle(int style)
{
    sideSwitcherGrabberStyle_ = style;
    adornmentView()->setSideSwitcherGrabberStyle(style);
}

void HTLayoutElementContainerView::setContentView(const std::shared_ptr<PWView>& view)
{
    // Setting the same view again leaves the hierarchy as it is and requests no layout.
    if (view == contentView_)
        return;
    if (contentView_)
        contentView_->removeFromSuperview();
    contentView_ = view;
    if (view) {
        // The orientation is set before the view goes in, so the wrapper already has it when it
        // receives the content.
        _contentWrapperView()->setContentOrientation(orientation_);
        _contentWrapperView()->addContentView(view);
    }
    // The new content was added after the adornment; the requested layout pass raises the
    // adornment over it again.
    setNeedsLayout();
}

void HTLayoutElementContainerView::setOrientation(int orientation)
{
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    // Without a wrapper the value is only stored, and _contentWrapperView applies it on creation.
    // Asking the field directly avoids creating the views just for a turn.
    if (contentWrapperView_)
        contentWrapperView_->setContentOrientation(orientation);
    setNeedsLayout();
}

void HTLayoutElementContainerView::setPinResizeGrabberHorizontalOffset(double offset)
{
    adornmentView()->setPinResizeGrabberHorizontalOffset(offset);
}

// The wish is judged against the layout at the time of the call and not again when the layout
// changes, so callers repeat it after a change. A missing delegate, layout or primary element
// refuses it. Granted at 0.4 the grabber gets alpha 0.4; refused, it gets 0 whatever the percent.
void HTLayoutElementContainerView::setWantsPinResizeGrabberWithPercent(bool wants, double percent)
{
    std::shared_ptr<HTLayoutState> layout;
    if (auto owner = delegate())
        layout = owner->layoutStateForLayoutElementContainingView(*this);
    auto primary = layout ? layout->elementWithRole(HTLayoutRolePrimary) : nullptr;
    wantsPinResizeGrabber_ = wants && primary &&
                             primary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable |
                                                          HTLayoutElementAttributeDynamicResizing);
    adornmentView()->setWantsPinResizeGrabberWithPercent(wantsPinResizeGrabber_, percent);
}

void HTLayoutElementContainerView::willBeginResize()
{
    // The flag is set first because the vibrancy update reads it. The plain setResizing changes
    // the flag without that update.
    resizing_ = true;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::didEndResize()
{
    resizing_ = false;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::willBeginTransition()
{
    // The vibrancy update does not read this flag; it is called to pick up a presentation style
    // that may differ around a transition.
    transitioning_ = true;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::didEndTransition()
{
    transitioning_ = false;
    updateVibrancyForPinResizeGrabberView();
}

void HTLayoutElementContainerView::updateVibrancyForPinResizeGrabberView()
{
    auto owner = delegate();
    auto layout = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(
        owner ? owner->layoutStateForLayoutElementContainingView(*this) : nullptr);
    const auto& grabber = adornmentView()->pinResizeGrabberView();
    // With another kind of layout, or none, the grabber keeps the vibrancy it had.
    if (!layout || !grabber)
        return;
    grabber->setVibrant(layout->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay || resizing_);
}

void HTLayoutElementContainerView::layoutSubviews()
{
    if (contentWrapperView_)
        contentWrapperView_->setFrame(bounds());
    // Works on the fields rather than the accessors, so a layout pass never creates the views. The
    // parent is looked up because the wrapper decides where the adornment is placed.
    if (adornmentView_)
        if (auto parent = adornmentView_->superview())
            parent->bringSubviewToFront(adornmentView_);
}

// The proposed size is ignored, and the content's current frame is reported without asking the
// content to fit.
FNSize HTLayoutElementContainerView::sizeThatFits(FNSize) const
{
    return contentView_ ? contentView_->frame().size : bounds().size;
}

// Orientation, delegate, grabber style and the pin/resize wish carry over to the next use; only
// what is reset here starts afresh.
void HTLayoutElementContainerView::prepareForReuse()
{
    setHidden(true);
    setTransform(FNAffineTransform());
    setDimmingLevel(0);
    if (contentView_) {
        contentView_->removeFromSuperview();
        contentView_ = nullptr;
    }
}
