#include "lockscreen/HTLockScreenPluginTransition.h"

#include "device/HTBacklightController.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenAnimatedPluginTransition.h"
#include "lockscreen/HTLockScreenPlugin.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <utility>

namespace {

void pluginTransitionRemoveViewFromHierarchy(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return;
    view->setAlpha(0);
    view->removeFromSuperview();
}

void pluginTransitionRunAnimationBlock(HTLockScreenPluginAnimationBlock& block)
{
    // Cleared first: the work runs once even if it enables or disables plug-ins itself.
    auto work = std::exchange(block, nullptr);
    if (work)
        work(nullptr);
}

} // namespace

void HTLockScreenPluginTransition::beginTransition()
{
    _removeFromView();
    if (context_->fromPlugin)
        pluginTransitionRunAnimationBlock(context_->fromPlugin->auxiliaryDeactivationAnimationBlock());
    _addToView();
    if (context_->toPlugin)
        pluginTransitionRunAnimationBlock(context_->toPlugin->auxiliaryActivationAnimationBlock());
}

void HTLockScreenPluginTransition::_removeFromView()
{
    const auto& owner = context_->lockScreenViewController;
    auto view = owner ? owner->lockScreenView() : nullptr;
    if (view)
        pluginTransitionRemoveViewFromHierarchy(view->pluginBackgroundView());
    const auto& from = context_->fromPlugin;
    if (from) {
        const auto& old = from->controller();
        pluginTransitionRemoveViewFromHierarchy(old->backgroundView());
        if (old->isViewLoaded())
            pluginTransitionRemoveViewFromHierarchy(old->view());
        old->viewDidDisappear(false);
    }
    if (owner)
        owner->removeOverlayTransitionIfNecessaryAnimatedCompletion(from ? from->overlay() : nullptr, true, false, nullptr);
}

void HTLockScreenPluginTransition::_addToView()
{
    const auto& owner = context_->lockScreenViewController;
    auto view = owner ? owner->lockScreenView() : nullptr;
    const auto& to = context_->toPlugin;
    if (!to) {
        if (view) {
            view->setPluginBackgroundView(nullptr);
            view->setPluginViewPresentationStyleNotificationBehavior(nullptr, 0, 0);
        }
        return;
    }
    const auto& next = to->controller();
    if (auto application = PWApplication::sharedApplication())
        next->setOrientation(application->statusBarOrientation());
    auto pluginView = next->view();
    next->viewWillAppear(false);
    pluginView->setUserInteractionEnabled(true);
    auto background = next->backgroundView();
    if (view) {
        view->setPluginBackgroundView(background);
        view->setPluginViewPresentationStyleNotificationBehavior(
            pluginView, static_cast<std::uint32_t>(next->effectivePresentationStyle()), next->notificationBehavior());
        if (!view->pluginViewHidden()) {
            if (background)
                background->setAlpha(1);
            pluginView->setAlpha(1);
        }
    }
    next->viewDidAppear(false);
    if (owner)
        owner->addOverlayTransitionIfNecessaryAnimatedCompletion(to->overlay(), true, false, nullptr);
}

std::shared_ptr<HTLockScreenPluginTransition>
HTLockScreenPluginTransitionFactory::transitionWithContext(const std::shared_ptr<HTLockScreenPluginTransitionContext>& context) const
{
    // A plug-in animates itself only where it can be seen.
    const auto backlight = HTBacklightController::sharedInstanceIfExists();
    const bool screenOn = backlight && backlight->screenIsOn();
    const auto& from = context->fromPlugin;
    const auto& to = context->toPlugin;
    const bool disableBlock = from && from->controller() && from->controller()->disableTransitionBlock();
    const bool enableBlock = to && to->controller() && to->controller()->enableTransitionBlock();
    if (screenOn && (disableBlock || enableBlock))
        return std::make_shared<HTLockScreenAnimatedPluginTransition>(context);
    return std::make_shared<HTLockScreenPluginTransition>(context);
}
