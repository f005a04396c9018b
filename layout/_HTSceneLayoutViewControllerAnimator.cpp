#include "layout/_HTSceneLayoutViewControllerAnimator.h"

void _HTSceneLayoutViewControllerAnimator::animateTransition(const std::shared_ptr<PWViewControllerTransitionContext>& context)
{
    if (context)
        context->__runAlongsideAnimations();
}
