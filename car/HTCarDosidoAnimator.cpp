/*
 * Swaps two views by sliding them sideways as a pair. Both are unhidden first, then each is put in
 * a wrapper inside the content view, the incoming one on the left. The content view then moves
 * right through the animation factory while a separate keyframe animation pushes its layer back
 * and brings it forward again. Clean-up drops the layer's animations before the base class does
 * its part.
 */
#include "car/HTCarDosidoAnimator.h"

#include "animations/HTZOrderAnimatableView.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "compositing/LYKeyframeAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"

#include <cmath>

HTCarDosidoAnimator::HTCarDosidoAnimator(std::shared_ptr<PWView> parentView, int fromOrientation,
                                         std::shared_ptr<HTAurigaScreenController> screenController)
    : HTDosidoAnimator(std::move(parentView), fromOrientation), screenController_(std::move(screenController))
{
}

void HTCarDosidoAnimator::_prepareDosido()
{
    // The pictures are laid out when they move.
    for (const auto& view : {fromView(), toView()})
        if (view)
            view->setHidden(false);
}

void HTCarDosidoAnimator::_animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion)
{
    const auto& container = animationContainerView();
    const auto& content = _transformedContentView();
    auto from = fromView();
    auto to = toView();
    // The incoming view starts outside the container, and the wrappers may reach past the content
    // view, so clipping would cut them off.
    container->setClipsToBounds(false);
    content->setClipsToBounds(false);
    const double spacing = spacingBetweenViews();
    // The right edge is used rather than the width, so an offset inside the wrapper fits too: a
    // view at x 44 that is 356 wide needs a wrapper of 400.
    const double fromWidth = from ? from->frame().maxX() : 0;
    const double toWidth = to ? to->frame().maxX() : 0;
    const double height = from ? from->bounds().size.height : 0;
    auto fromWrapper = std::make_shared<PWView>(FNRect::make(0, 0, fromWidth, height));
    auto toWrapper = std::make_shared<PWView>(FNRect::make(0, 0, toWidth, height));
    if (from)
        fromWrapper->addSubview(from);
    if (to)
        toWrapper->addSubview(to);
    content->addSubview(fromWrapper);
    content->addSubview(toWrapper);
    const double total = spacing + fromWidth + toWidth;
    // Lines up the right edges, so the surplus hangs out to the left. With a container of 400, two
    // views of 356 at x 0 and a spacing of 20, the total is 732 and the content view starts at
    // -332.
    content->setFrame(FNRect::make(container->bounds().size.width - total, 0, total, content->bounds().size.height));
    const bool rightJustified = screenController_ && screenController_->sessionConfiguration() &&
                                screenController_->sessionConfiguration()->layoutJustification() == 1;
    const double fromBoundsWidth = from ? from->bounds().size.width : 0;
    // The room the outgoing view leaves free, here 400 - 356 = 44. Taking it off moves that view
    // from container x 44 to x 0.
    const double inset = rightJustified ? std::floor(container->frame().size.width - fromBoundsWidth) : 0;
    FNRect fromFrame = fromWrapper->frame();
    fromFrame.origin = FNPoint{content->frame().size.width - inset - fromWidth, 0};
    fromWrapper->setFrame(fromFrame);
    // The incoming picture sits to the left of the outgoing one.
    const double x = fromWrapper->convertPointToView(from ? from->frame().origin : FNPoint{}, content.get()).x;
    FNRect toFrame = toWrapper->frame();
    // Measured from the outgoing view's own left edge, not its wrapper's, so an offset inside the
    // wrapper does not widen the gap.
    toFrame.origin = FNPoint{x - spacing - toWidth, 0};
    toWrapper->setFrame(toFrame);

    // In the same example the shift is 20 + 356 = 376 either way. Without right justification the
    // incoming view goes from -332 to 44, with it from -376 to 0: in both cases to where the
    // outgoing view stood.
    const double shift = rightJustified ? spacing + toWidth : spacing + fromBoundsWidth;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory, [content, shift] { content->setTransform(FNAffineTransform::translation(shift, 0)); }, std::move(completion));

    // The dip runs for defaultDuration() whatever the factory's timing, and the completion follows
    // the slide alone. It starts and ends at depth 0, so the layer's own value need not change.
    auto dip = LYKeyframeAnimation::animationWithKeyPath(kLYLayerZPositionKeyPath);
    dip->setValues({0.0, -100.0, 0.0});
    dip->setKeyTimes({0, 0.5, 1.0});
    dip->setCalculationMode(kLYAnimationCubicPaced);
    dip->setDuration(defaultDuration());
    dip->setTimingFunction(LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.252, 1.0));
    dip->setRepeatCount(0);
    dip->setAutoreverses(false);
    dip->setFillMode(kLYFillModeBackwards);
    content->layer()->addAnimationForKey(dip, kZPositionAnimationKey);
}

void HTCarDosidoAnimator::_cleanupDosido()
{
    // A repeated call returns before it touches the content view.
    if (isCleanedUp())
        return;
    _transformedContentView()->layer()->removeAllAnimations();
    HTDosidoAnimator::_cleanupDosido();
}
