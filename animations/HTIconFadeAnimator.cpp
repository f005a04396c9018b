#include "animations/HTIconFadeAnimator.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTIconAnimationSettings.h"
#include "toolkit/PWWindow.h"

namespace {

std::shared_ptr<PWView> checkedFadeCrossfadeView(std::shared_ptr<PWView> crossfadeView)
{
    FN_PARAMETER_ASSERT(crossfadeView != nullptr);
    return crossfadeView;
}

} // namespace

HTIconFadeAnimator::HTIconFadeAnimator(std::shared_ptr<HTFolderController> folderController,
                                       std::shared_ptr<PWView> crossfadeView)
    : HTIconAnimator(std::move(folderController)), crossfadeView_(checkedFadeCrossfadeView(std::move(crossfadeView)))
{
    if (crossfadeView_->window())
        return;
    if (auto container = animationContext() ? animationContext()->fallbackIconContainer() : nullptr)
        container->addSubview(crossfadeView_);
    if (crossfadeView_->window())
        addedToWindow_ = true;
    else
        FNLogWrite(FNLogLevel::Default, "Fade icon animator was not attached to heierarchy!");
}

void HTIconFadeAnimator::_prepareAnimation()
{
    if (crossfadeView_)
        crossfadeView_->setHidden(false);
    HTIconAnimator::_prepareAnimation();
}

void HTIconFadeAnimator::_applyAlphaForFraction(float fraction)
{
    if (crossfadeView_)
        crossfadeView_->setAlpha(fraction);
    referenceView()->setAlpha(1 - fraction);
}

void HTIconFadeAnimator::_setAnimationFraction(float fraction)
{
    HTIconAnimator::_setAnimationFraction(fraction);
    _applyAlphaForFraction(fraction);
}

unsigned HTIconFadeAnimator::_numberOfSignificantAnimations() { return HTIconAnimator::_numberOfSignificantAnimations() + 1; }

void HTIconFadeAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay,
                                                                         Completion shared)
{
    HTIconAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    auto factory = GWUIAnimationFactory::factoryWithSettings(settings()->centralAnimationSettings()->GWAnimationSettings());
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        factory, delay, 2, _weakStep(&HTIconFadeAnimator::_applyAlphaForFraction, fraction), std::move(shared));
}

void HTIconFadeAnimator::_cleanupAnimation()
{
    if (crossfadeView_) {
        if (addedToWindow_)
            crossfadeView_->removeFromSuperview();
        crossfadeView_->setAlpha(1);
    }
    HTIconAnimator::_cleanupAnimation();
}
