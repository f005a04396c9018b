/*
 * Stacks the start view over the end view and fades between them once. The class operation builds
 * the stack with the end view transparent; crossfadeWithCompletion then either fades both views
 * (translucent) or shows the end view at once and fades only the start view off it. A shared
 * counter joins the fades, so the start view's touch state is restored and the caller told after
 * the last one.
 */
#include "animations/HTZoomableCrossfadeView.h"

#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"

namespace {

// The factory's duration and delay with a fixed pace instead of its own.
std::shared_ptr<GWUIAnimationFactory> withControlPoints(const std::shared_ptr<GWUIAnimationFactory>& factory, double x1,
                                                        double y1, double x2, double y2)
{
    // The factory must be non-null and have settings, as both are read unchecked.
    const auto& settings = factory->settings();
    return GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(
        settings->duration(), settings->delay(), LYMediaTimingFunction::functionWithControlPoints(x1, y1, x2, y2));
}

} // namespace

std::shared_ptr<HTZoomableCrossfadeView>
HTZoomableCrossfadeView::crossfadeViewWithStartViewEndViewTranslucent(std::shared_ptr<PWView> startView,
                                                                      std::shared_ptr<PWView> endView, bool translucent)
{
    auto view = std::make_shared<HTZoomableCrossfadeView>(std::move(startView), std::move(endView), translucent);
    // The end view goes in first so that the start view lies above it; the opaque fade depends on
    // this order.
    view->addSubview(view->endView_);
    view->addSubview(view->startView_);
    // A view handed over before its first layout has no size yet; both fill the crossfade at once.
    view->startView_->setFrame(view->bounds());
    view->endView_->setFrame(view->bounds());
    // Kept out of any surrounding view animation, so the end view is transparent at once instead
    // of fading out.
    PWView::performWithoutAnimation([&] { view->endView_->setAlpha(0); });
    return view;
}

// The base is initialised before the members, so the start view's frame is read before the pointer
// is moved away. The start view must not be null.
HTZoomableCrossfadeView::HTZoomableCrossfadeView(std::shared_ptr<PWView> startView, std::shared_ptr<PWView> endView,
                                                 bool translucent)
    : PWView(startView->frame()), animationFactory_(GWUIAnimationFactory::factoryWithDuration(0.35)),
      startView_(std::move(startView)), endView_(std::move(endView)), translucent_(translucent)
{
}

void HTZoomableCrossfadeView::layoutSubviews()
{
    startView_->setFrame(bounds());
    endView_->setFrame(bounds());
}

void HTZoomableCrossfadeView::crossfadeWithCompletion(std::function<void()> completion)
{
    if (crossfaded_)
        return;
    crossfaded_ = true;

    // Remembered here because touches are blocked on the start view only for the length of the
    // fade.
    const bool wasInteractive = startView_->isUserInteractionEnabled();
    const bool wasHitTestable = startView_->layer()->allowsHitTesting();
    startView_->setUserInteractionEnabled(false);
    startView_->layer()->setAllowsHitTesting(false);
    endView_->setHidden(false);

    // Every fade counts down one; the last restores the start view and reports.
    auto pending = std::make_shared<int>(1);
    std::weak_ptr<PWView> weakStart = startView_;
    // The lambda is copied into each fade, but the copies share one counter: with two fades it
    // goes 2, 1, 0 and only the second to end gets past the check.
    auto end = [pending, weakStart, wasInteractive, wasHitTestable, completion = std::move(completion)](bool) {
        if (--*pending != 0)
            return;
        if (auto start = weakStart.lock()) {
            start->layer()->setAllowsHitTesting(wasHitTestable);
            start->setUserInteractionEnabled(wasInteractive);
        }
        if (completion)
            completion();
    };

    auto fadeOutFactory = animationFactory_;
    // The count is raised before either fade starts, so one that ends immediately cannot report
    // for both.
    if (translucent_) {
        *pending = 2;
        startView_->layer()->setAllowsGroupOpacity(allowsGroupOpacityDuringCrossfade_);
        endView_->layer()->setAllowsGroupOpacity(allowsGroupOpacityDuringCrossfade_);
        auto fadeInFactory = animationFactory_;
        if (adaptsAnimationFactoryTimingFunction_) {
            // The curves mirror each other: the fade in is 0.6875 done after 0.3125 of the
            // duration, while the fade out is only 0.3125 done after 0.6875. The start view thus
            // stays mostly opaque until the end view has largely arrived.
            fadeInFactory = withControlPoints(animationFactory_, 0.25, 0.75, 0.25, 0.75);
            fadeOutFactory = withControlPoints(animationFactory_, 0.75, 0.25, 0.75, 0.25);
        }
        std::weak_ptr<PWView> weakEnd = endView_;
        GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
            fadeInFactory, PWViewAnimationOptionAllowUserInteraction, [this] { endView_->setAlpha(1); },
            [weakStart, weakEnd, end](bool finished) {
                if (auto start = weakStart.lock())
                    start->layer()->setAllowsGroupOpacity(false);
                if (auto endView = weakEnd.lock())
                    endView->layer()->setAllowsGroupOpacity(false);
                end(finished);
            });
    } else {
        // Already opaque beneath the start view, the end view keeps what lies behind the crossfade
        // from showing through midway.
        PWView::performWithoutAnimation([this] { endView_->setAlpha(1); });
    }
    GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(
        fadeOutFactory, PWViewAnimationOptionAllowUserInteraction, [this] { startView_->setAlpha(0); }, end);
}
