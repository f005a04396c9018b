/*
 * Cross-fades two pictures in place: preparation moves both to the origin with opposite alphas,
 * and the factory animation exchanges those alphas, tolerating the absence of either picture.
 */
#include "animations/HTReducedMotionDosidoAnimator.h"

#include "animations/HTZOrderAnimatableView.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"

void HTReducedMotionDosidoAnimator::_prepareDosido()
{
    HTDosidoAnimator::_prepareDosido();
    for (const auto& [view, alpha] : {std::pair{fromView(), 1.0}, std::pair{toView(), 0.0}}) {
        if (!view)
            continue;
        FNRect frame = view->frame();
        frame.origin = FNPoint{0, 0};
        view->setFrame(frame);
        view->setAlpha(alpha);
    }
    // With no outgoing picture the content view keeps the frame it already had.
    if (auto from = fromView())
        _transformedContentView()->setFrame(from->bounds());
}

void HTReducedMotionDosidoAnimator::_animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                        Completion completion)
{
    // The block holds the two pictures themselves, so it does not depend on the animator staying
    // alive.
    auto from = fromView(), to = toView();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [from, to] {
            if (from)
                from->setAlpha(0);
            if (to)
                to->setAlpha(1.0);
        },
        std::move(completion));
}
