#include "lockscreen/HTLockScreenPluginTransition.h"

#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenPlugin.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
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
    // The animated change is not built yet: every change is the plain one.
    return std::make_shared<HTLockScreenPluginTransition>(context);
}
