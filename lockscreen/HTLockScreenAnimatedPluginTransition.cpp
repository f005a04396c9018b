/*
 * Swaps the lock screen's plug-in for another as a chain of closures: the old side's half, the new
 * side's half, then the clean-up. beginTransition first puts the new view, background and overlay
 * in place, then builds the chain back to front, because each step is handed the next as its
 * callback. A plug-in's block starts its animation and returns the length, which the overlay
 * change, the auxiliary block and the status bar's time then follow. When neither side has a
 * block, the overlay change and the auxiliary blocks run at once and the chain isn't built.
 */
#include "lockscreen/HTLockScreenAnimatedPluginTransition.h"

#include "core/HTCommon.h"
#include "groundwork/GWCommon.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockOverlayTransition.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPlugin.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWView.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace {

// Prefers the controller the manager holds at the moment of the call; the fallback serves when
// there is no manager or the cast gives null.
std::shared_ptr<HTLockScreenViewController> animatedTransitionManagedLockScreen(const std::shared_ptr<HTLockScreenViewController>& fallback)
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto managed = manager ? HTSafeCast<HTLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
    return managed ? managed : fallback;
}

// A half that takes no time animates nothing.
std::shared_ptr<GWUIAnimationFactory> animatedTransitionFactoryForDuration(double duration)
{
    // The paths without a block pass a null factory too, so a half of length 0 looks the same to
    // the overlay change and the auxiliary blocks as no animation at all.
    if (GWFloatEqualToFloat(static_cast<float>(duration), 0))
        return nullptr;
    return GWUIAnimationFactory::factoryWithDuration(duration);
}

void animatedTransitionRunAuxiliary(const HTLockScreenPluginAnimationBlock& block, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    if (block)
        block(factory);
}

} // namespace

void HTLockScreenAnimatedPluginTransition::beginTransition()
{
    // Needs this object to be owned by a shared_ptr. The closures below copy self, which is what
    // holds the transition while the plug-ins animate.
    auto self = std::static_pointer_cast<HTLockScreenAnimatedPluginTransition>(shared_from_this());
    const auto from = context()->fromPlugin;
    const auto to = context()->toPlugin;
    const auto fromController = from ? from->controller() : nullptr;
    const auto toController = to ? to->controller() : nullptr;
    const auto owner = context()->lockScreenViewController;
    const auto lockView = owner ? owner->lockScreenView() : nullptr;
    // These two blocks choose the path: a side that has one times its own half, and a side without
    // one is passed over at once.
    const auto disableBlock = fromController ? fromController->disableTransitionBlock() : nullptr;
    const auto enableBlock = toController ? toController->enableTransitionBlock() : nullptr;
    // Taken now: each runs once, with this change.
    const HTLockScreenPluginAnimationBlock activation = to ? std::exchange(to->auxiliaryActivationAnimationBlock(), nullptr) : nullptr;
    const HTLockScreenPluginAnimationBlock deactivation =
        from ? std::exchange(from->auxiliaryDeactivationAnimationBlock(), nullptr) : nullptr;
    const auto fromOverlay = from ? from->overlay() : nullptr;
    const auto toOverlay = to ? to->overlay() : nullptr;

    std::shared_ptr<PWView> toView;
    if (toController) {
        toView = toController->view();
        if (toView) {
            toView->setUserInteractionEnabled(true);
            if (lockView)
                lockView->setPluginViewPresentationStyleNotificationBehavior(
                    toView, static_cast<std::uint32_t>(toController->effectivePresentationStyle()), toController->notificationBehavior());
            if (auto application = PWApplication::sharedApplication())
                toController->setOrientation(application->statusBarOrientation());
        }
        // By now the view has its interaction, presentation style and orientation, so the
        // controller hears of the appearance with those in place.
        toController->viewWillAppear(true);
    }
    // Read before the slot is overwritten below, because finish needs the previous background to
    // take it out at the end.
    const auto oldBackground = lockView ? lockView->pluginBackgroundView() : nullptr;
    const auto toBackground = toController ? toController->backgroundView() : nullptr;
    if (lockView && toBackground)
        lockView->setPluginBackgroundView(toBackground);

    // The stack changes at once; the halves' overlay transitions make the change seen.
    if (owner) {
        owner->removeOverlayTransitionIfNecessaryAnimatedCompletion(fromOverlay, false, false, nullptr);
        owner->addOverlayTransitionIfNecessaryAnimatedCompletion(toOverlay, false, false, nullptr);
    }

    if (!disableBlock && !enableBlock) {
        if (owner) {
            auto transition = std::make_shared<HTLockOverlayTransition>(fromOverlay, toOverlay, owner);
            activeOverlayTransition_ = transition;
            // The completion empties the slot only if it still holds this same transition, so a
            // late completion can't drop a newer one.
            transition->performTransitionWithAnimationFactoryCompletion(nullptr, [self, transition] {
                if (self->activeOverlayTransition_ == transition)
                    self->activeOverlayTransition_ = nullptr;
            });
        }
        animatedTransitionRunAuxiliary(deactivation, nullptr);
        animatedTransitionRunAuxiliary(activation, nullptr);
        return;
    }

    auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
    const bool wasEnabled = statusBar->isTimeEnabled();
    const auto managed = animatedTransitionManagedLockScreen(owner);
    // Asked after the overlay stack has changed above. If the time is shown and should stay shown,
    // changed is false and neither the halves nor the completion touch it.
    const bool wanted = managed && managed->shouldShowLockStatusBarTime();
    const bool changed = wanted != wasEnabled;
    auto timeUpdated = std::make_shared<bool>(false);
    // The first half to get here sets the time, and the shared flag makes later calls do nothing.
    // With halves of 0.3 and 0.2 run in turn, the time cross-fades over 0.3; with 0 and 0.2 it
    // switches without a fade in the first half, and the second leaves it alone.
    auto updateTimeForHalf = [statusBar, wanted, changed, timeUpdated](double duration) {
        if (!changed || *timeUpdated)
            return;
        statusBar->enableTimeCrossfadeCrossfadeDuration(wanted, duration > 0, duration);
        *timeUpdated = true;
    };

    auto finish = [self, oldBackground] {
        if (oldBackground)
            oldBackground->removeFromSuperview();
        self->_finalizeAndClearPluginAnimationContext();
    };
    // Handed to the new plug-in's block as its "done" callback. The time is set here without a
    // fade when no half has set it yet, as when neither block has returned its length by now.
    auto completion = [finish, statusBar, wanted, changed, timeUpdated] {
        finish();
        if (changed && !*timeUpdated)
            statusBar->enableTime(wanted);
    };
    // Runs the overlay part of one half. The slot is a pointer to member, so the same code can
    // hold the transition in either the "from" or the "to" field and empty that field when it
    // ends.
    auto runHalfOverlay = [self, owner](std::shared_ptr<HTLockOverlayContext> start, std::shared_ptr<HTLockOverlayContext> end,
                                        const std::shared_ptr<GWUIAnimationFactory>& factory,
                                        std::shared_ptr<HTLockOverlayTransition> HTLockScreenAnimatedPluginTransition::*slot) {
        if (!owner)
            return;
        auto transition = std::make_shared<HTLockOverlayTransition>(std::move(start), std::move(end), owner);
        (*self).*slot = transition;
        transition->performTransitionWithAnimationFactoryCompletion(factory, [self, slot, transition] {
            if ((*self).*slot == transition)
                (*self).*slot = nullptr;
        });
    };

    std::function<void()> enableStep;
    if (enableBlock) {
        enableStep = [=] {
            // Undoes the zero alpha set at the end of beginTransition if the plug-in view has been
            // unhidden by the time this half starts.
            if (lockView && !lockView->pluginViewHidden()) {
                if (toBackground)
                    toBackground->setAlpha(1);
                if (toView)
                    toView->setAlpha(1);
            }
            // The block must run before the rest of the half, since its return value is the length
            // the overlay and the auxiliary block animate with.
            const double duration = enableBlock(completion);
            const auto factory = animatedTransitionFactoryForDuration(duration);
            // With both blocks the overlay goes out in the first half (from to nothing) and in
            // during the second (nothing to new). With one block, that single half carries the
            // whole change from old to new.
            runHalfOverlay(disableBlock ? nullptr : fromOverlay, toOverlay, factory,
                           &HTLockScreenAnimatedPluginTransition::activeToOverlayTransition_);
            animatedTransitionRunAuxiliary(activation, factory);
            updateTimeForHalf(duration);
        };
    } else {
        // With no block on the new side there is nothing to wait for: the activation runs
        // unanimated and the clean-up follows in the same call.
        enableStep = [activation, completion] {
            animatedTransitionRunAuxiliary(activation, nullptr);
            completion();
        };
    }

    std::function<void()> disableStep;
    if (disableBlock) {
        disableStep = [=] {
            // The old plug-in calls enableStep when it has finished, and that call is what starts
            // the second half.
            const double duration = disableBlock(enableStep);
            const auto factory = animatedTransitionFactoryForDuration(duration);
            runHalfOverlay(fromOverlay, enableBlock ? nullptr : toOverlay, factory,
                           &HTLockScreenAnimatedPluginTransition::activeFromOverlayTransition_);
            animatedTransitionRunAuxiliary(deactivation, factory);
            updateTimeForHalf(duration);
        };
    } else if (deactivation) {
        // The old side has no block but does have an auxiliary block, which runs unanimated before
        // the new side starts.
        disableStep = [deactivation, enableStep] {
            deactivation(nullptr);
            enableStep();
        };
    } else {
        disableStep = enableStep;
    }

    disableStep();

    // Comes after the chain has started. If the plug-in view is hidden now, the new views wait at
    // zero alpha; a half that starts later puts them back to 1 once the view is no longer hidden.
    if (lockView && lockView->pluginViewHidden()) {
        if (toBackground)
            toBackground->setAlpha(0);
        if (toView)
            toView->setAlpha(0);
    }
}

// Ends the change for both controllers, the new one first. Either side may be missing, as in a
// change to or from no plug-in.
void HTLockScreenAnimatedPluginTransition::_finalizeAndClearPluginAnimationContext()
{
    const auto& to = context()->toPlugin;
    const auto& from = context()->fromPlugin;
    if (to && to->controller()) {
        to->controller()->viewDidAppear(true);
        if (auto managed = animatedTransitionManagedLockScreen(context()->lockScreenViewController))
            managed->setPasscodeLockVisibleAnimated(false, false);
    }
    if (from && from->controller()) {
        const auto& old = from->controller();
        auto background = old->backgroundView();
        if (background)
            background->removeFromSuperview();
        // The view is asked for only when it is loaded, so the clean-up doesn't bring one into
        // being just to remove it.
        auto oldView = old->isViewLoaded() ? old->view() : nullptr;
        if (oldView)
            oldView->removeFromSuperview();
        old->viewDidDisappear(true);
        // A change to no plug-in leaves the old views in the lock screen's slots: empty them.
        const auto& owner = context()->lockScreenViewController;
        if (auto lockView = owner ? owner->lockScreenView() : nullptr) {
            // Compared by identity, so a slot that already holds the new plug-in's view keeps it.
            if (oldView && lockView->pluginView() == oldView)
                lockView->setPluginViewPresentationStyleNotificationBehavior(nullptr, 0, 0);
            if (background && lockView->pluginBackgroundView() == background)
                lockView->setPluginBackgroundView(nullptr);
        }
    }
}
