#include "car/HTUIAurigaStartupToLockoutAnimation.h"

#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "compositing/LYMediaTimingFunction.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

HTUIAurigaStartupToLockoutAnimation::HTUIAurigaStartupToLockoutAnimation(std::shared_ptr<PWView> fromLockoutView,
                                                                         std::shared_ptr<HTAurigaLockOutView> toLockoutView,
                                                                         std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaStartupAnimation(std::move(fromLockoutView), std::move(aurigaScreenController)), toLockoutView_(std::move(toLockoutView))
{
}

void HTUIAurigaStartupToLockoutAnimation::_prepareAnimation()
{
    viewsToSlideUp_.clear();
    if (!toLockoutView_)
        return;
    for (const std::shared_ptr<PWView>& view :
         {std::static_pointer_cast<PWView>(toLockoutView_->titleLabel()), std::static_pointer_cast<PWView>(toLockoutView_->imageView()),
          std::static_pointer_cast<PWView>(toLockoutView_->messageLabel()), std::static_pointer_cast<PWView>(toLockoutView_->backToOEMButton())})
        if (view)
            viewsToSlideUp_.push_back(view);
    // Each lower one starts a little further down.
    for (std::size_t index = 0; index < viewsToSlideUp_.size(); ++index) {
        viewsToSlideUp_[index]->setTransform(FNAffineTransform::translation(0, 50 + 15 * static_cast<double>(index)));
        viewsToSlideUp_[index]->setAlpha(0);
    }
}

void HTUIAurigaStartupToLockoutAnimation::_startAnimation()
{
    auto from = fromLockoutView();
    const double delay = from ? 0 : kDelayWithoutFromView;
    auto slide = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(
        kSlideDuration, delay, LYMediaTimingFunction::functionWithControlPoints(0.2551, 0.737, 0.0255, 1.0));
    auto fade = GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(
        kSlideDuration, delay, LYMediaTimingFunction::functionWithControlPoints(0.0102, 0.753, 0.25, 1.0));
    const std::size_t count = viewsToSlideUp_.size();
    double total = count ? delay + static_cast<double>(count - 1) * kDelayIncrement + kSlideDuration : 0;
    double reportedDelay = delay;
    if (from) {
        // Nothing slides before the old view has gone.
        ++significantAnimationsRemaining_;
        auto weak = _weakSelfAs<HTUIAurigaStartupToLockoutAnimation>();
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithDuration(kFromViewFadeDuration), [from] { from->setAlpha(0); },
            [weak, slide, fade](bool) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->_slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(slide, fade, kDelayIncrement);
                self->_noteSignificantAnimationFinished();
            });
        total += kFromViewFadeDuration;
        reportedDelay = 0;
    } else {
        _slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(slide, fade, kDelayIncrement);
    }
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(total, reportedDelay));
}

void HTUIAurigaStartupToLockoutAnimation::_slideUpViewsWithSlideFactoryFadeFactoryDelayIncrement(
    const std::shared_ptr<GWUIAnimationFactory>& slide, const std::shared_ptr<GWUIAnimationFactory>& fade, double increment)
{
    significantAnimationsRemaining_ += static_cast<long>(viewsToSlideUp_.size()) + 1;
    auto controller = aurigaScreenController();
    auto weak = _weakSelfAs<HTUIAurigaStartupToLockoutAnimation>();
    auto views = viewsToSlideUp_;
    auto partDone = [weak](bool) {
        if (auto self = weak.lock())
            self->_noteSignificantAnimationFinished();
    };
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        slide,
        [views] {
            for (const auto& view : views)
                view->setTransform(FNAffineTransform::identity());
        },
        partDone);
    // With the knob the focus starts on the back-to-vehicle button, now in its place.
    if ((controller->sessionConfiguration()->interactionAffordances() & HTAurigaInteractionAffordanceKnob) && toLockoutView_)
        if (auto focus = PWFocusSystem::focusSystemForView(*toLockoutView_)) {
            focus->setNeedsFocusUpdateInEnvironment(toLockoutView_);
            focus->updateFocusIfNeeded();
        }
    double additionalDelay = slide->settings()->delay();
    for (const auto& view : views) {
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(fade, additionalDelay, [view] { view->setAlpha(1); },
                                                                                 partDone);
        additionalDelay += increment;
    }
}

void HTUIAurigaStartupToLockoutAnimation::_noteSignificantAnimationFinished()
{
    if (--significantAnimationsRemaining_ == 0 && _animationState() == HTUIAnimationStateRunning)
        _noteAnimationDidFinish();
}

void HTUIAurigaStartupToLockoutAnimation::_cleanupAnimation()
{
    if (toLockoutView_) {
        for (const std::shared_ptr<PWView>& view : {std::static_pointer_cast<PWView>(toLockoutView_->titleLabel()),
                                                    std::static_pointer_cast<PWView>(toLockoutView_->messageLabel()),
                                                    std::static_pointer_cast<PWView>(toLockoutView_->imageView())})
            if (view)
                view->setTransform(FNAffineTransform::identity());
    }
    for (const auto& view : viewsToSlideUp_) {
        view->setTransform(FNAffineTransform::identity());
        view->setAlpha(1);
    }
    HTUIAurigaStartupAnimation::_cleanupAnimation();
}
