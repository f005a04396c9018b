/*
 * Keeps the requested wallpaper styles by priority for each variant and turns the winning one into
 * an effect view over the wallpaper. A setter or remover changes one priority slot, then
 * _updateEffectViewForVariantWithFactory asks resolveEffectViewForVariant which views to use and
 * animates from the old to the new. Only the displayed variant animates; the other is updated in
 * place. Home screen updates can be held back by named reasons, and requests made for a bundle
 * identifier go through the coordinator. Motion effects are suspended while the current state
 * calls for it.
 */
#include "wallpaper/HTWallpaperController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTUICommon.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "wallpaper/HTWallpaperStyleInfo.h"

namespace {

constexpr const char* kWallpaperStyleHiddenReason = "WallpaperStyleHidden";
constexpr const char* kDarkBlurReason = "HTWallpaperViewHasDarkBlurReason";

} // namespace

// Variants other than 0 and 1 have no style info, and the setters and removers here answer false
// for a null result.
std::shared_ptr<HTWallpaperStyleInfo> HTWallpaperController::wallpaperStyleInfoForVariant(int variant) const
{
    if (variant == 0)
        return lockscreenStyleInfo_;
    if (variant == 1)
        return homescreenStyleInfo_;
    return nullptr;
}

HTWallpaperStyleTransitionState HTWallpaperController::currentHomescreenStyleTransitionState() const
{
    return homescreenStyleInfo_ ? homescreenStyleInfo_->styleTransitionState() : HTWallpaperStyleTransitionState{};
}

// The slot has to be written before the update, which reads the slots again to find the winner. A
// request below the current highest priority is therefore stored but changes nothing on screen
// until the higher ones are removed. The priority must lie between 0 and
// HTWallpaperStylePriorityCount - 1.
bool HTWallpaperController::setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
    HTWallpaperStyleTransitionState state, int priority, int variant, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    FN_ASSERT(priority >= 0 && priority < HTWallpaperStylePriorityCount, "invalid wallpaper style priority (%i)", priority);
    auto info = wallpaperStyleInfoForVariant(variant);
    if (!info)
        return false;
    if (HTFWallpaperLoggingEnabled())
        FNLog("Set wallpaper style state for priority %li for variant %@ to %@", static_cast<long>(priority),
              HTFStringForWallpaperVariant(variant), HTStringFromWallpaperStyleTransitionState(state));
    info->setPriorityInfoForPriority({true, state}, priority);
    return _updateEffectViewForVariantWithFactory(variant, factory);
}

bool HTWallpaperController::setWallpaperStyleForPriorityForVariantWithAnimationFactory(
    HTWallpaperStyle style, int priority, int variant, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    // A plain style is a transition that starts and ends at the same style, with fraction 0.
    return setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        HTWallpaperStyleTransitionStateMake(style, style, 0), priority, variant, factory);
}

bool HTWallpaperController::removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
    int priority, int variant, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    FN_ASSERT(priority >= 0 && priority < HTWallpaperStylePriorityCount, "invalid wallpaper style priority (%i)", priority);
    auto info = wallpaperStyleInfoForVariant(variant);
    if (!info)
        return false;
    info->removePriorityInfoForPriority(priority);
    return _updateEffectViewForVariantWithFactory(variant, factory);
}

void HTWallpaperController::beginDelayingHomescreenStyleChangesForReason(const std::optional<std::string>& reason)
{
    FN_PARAMETER_ASSERT(reason);
    homescreenStyleChangeDelayReasons_.insert(*reason);
}

// Updates only when this call removes the last reason. With reasons a and b held, ending a does
// nothing and ending b brings variant 1 up to date; ending a reason that was not held has no
// effect. The reason must have a value, as in the begin call.
void HTWallpaperController::endDelayingHomescreenStyleChangesForReasonAnimationFactory(
    const std::optional<std::string>& reason, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    FN_PARAMETER_ASSERT(reason);
    if (homescreenStyleChangeDelayReasons_.erase(*reason) && homescreenStyleChangeDelayReasons_.empty())
        _updateEffectViewForVariantWithFactory(1, factory);
}

bool HTWallpaperController::setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
    HTWallpaperStyle style, const std::optional<std::string>& bundleIdentifier, int priority,
    const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    return coordinator_->setHomescreenStyleForBundleIDPriorityAnimationFactory(style, bundleIdentifier, priority, factory);
}

bool HTWallpaperController::setHomescreenStyleTransitionStateForBundleIdentifierWithPriorityAnimationFactory(
    HTWallpaperStyleTransitionState state, const std::optional<std::string>& bundleIdentifier, int priority,
    const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    return coordinator_->setHomescreenStyleTransitionStateForBundleIDPriorityAnimationFactory(state, bundleIdentifier,
                                                                                             priority, factory);
}

bool HTWallpaperController::removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
    const std::optional<std::string>& bundleIdentifier, int priority, const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    return coordinator_->removeHomescreenStyleForBundleIDPriorityAnimationFactory(bundleIdentifier, priority, factory);
}

bool HTWallpaperController::_updateEffectViewForVariantWithFactory(int variant,
                                                                   const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    // The new style is already in its slot, so nothing is lost by stopping here: the update runs
    // when the last delay reason ends. True is returned although nothing has changed on screen
    // yet.
    if (variant == 1 && shouldDelayHomescreenStyleUpdates())
        return true;
    HTWallpaperStyleTransitionState oldState, newState;
    std::shared_ptr<HTWallpaperEffectView> oldView, newView;
    if (!resolveEffectViewForVariant(variant, &oldState, &newState, &oldView, &newView))
        return false;
    std::weak_ptr<HTWallpaperController> weak = self();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [this, newState, oldView, newView] {
            // Suspension ends as the animation starts but begins only in the completion, so motion
            // effects are not stopped before a state that needs it has been reached.
            if (!HTWallpaperStyleTransitionStateNeedsMotionEffectSuspension(newState))
                _endBlurMotionEffectSuspension();
            _beginDisallowRasterizationBlock();
            if (newView) {
                newView->setAlpha(1);
                newView->setTransitionState(newState);
            }
            // An opaque new view covers the old one by itself. If both faded, then halfway, at
            // alpha 0.5 each, a quarter of the wallpaper behind would show through; keeping the
            // old view at full alpha prevents that. The completion removes it afterwards.
            if (oldView && oldView != newView && !(newView && newView->currentTransitionStateIsOpaque()))
                oldView->setAlpha(0);
        },
        [weak, newState, oldView, newView](bool) {
            auto controller = weak.lock();
            if (!controller)
                return;
            if (oldView && oldView != newView)
                oldView->removeFromSuperview();
            // Balances the begin call made in the animation block.
            controller->_endDisallowRasterizationBlock();
            controller->_updateBlurMotionEffectSuspensionForState(newState);
        });
    return true;
}

// Works out what the variant should show and makes the changes that need no animation. True tells
// the caller to animate with the four outputs, where either view may be null. False means nothing
// is left to animate, and the outputs must not be used, since some may not have been written.
bool HTWallpaperController::resolveEffectViewForVariant(int variant, HTWallpaperStyleTransitionState* oldStateOut,
                                                        HTWallpaperStyleTransitionState* newStateOut,
                                                        std::shared_ptr<HTWallpaperEffectView>* oldViewOut,
                                                        std::shared_ptr<HTWallpaperEffectView>* newViewOut)
{
    auto info = wallpaperStyleInfoForVariant(variant);
    if (!info)
        return false;
    HTWallpaperStyleTransitionState oldState = info->styleTransitionState();
    HTWallpaperStyleTransitionState newState;
    // The highest filled priority wins outright. With slots 1 and 3 filled, the state in 3 is used
    // and the one in 1 waits. A negative result means no style is set, and the default state
    // stands.
    if (const int highest = info->highestValidPriority(); highest >= 0)
        newState = info->priorityInfoForPriority(highest).styleTransitionState;
    // A required wallpaper may not be hidden, so Hidden gives way to the default state. The old
    // state is treated alike, or the checks below would act on a hide that no longer counts.
    if (isRequired()) {
        if (newState.involvesStyle(HTWallpaperStyleHidden))
            newState = {};
        if (oldState.involvesStyle(HTWallpaperStyleHidden))
            oldState = {};
    }
    info->setStyleTransitionState(newState);
    auto effectView = info->wallpaperEffectView();

    // A variant not on display takes its new state at once, with its effect view kept hidden, and
    // false spares the caller the animation.
    if (variant != displayedVariant_) {
        if (newState.involvesStyle(HTWallpaperStyleHidden)) {
            if (effectView)
                effectView->removeFromSuperview();
            info->setWallpaperEffectView(nullptr);
            _setWallpaperHiddenVariantReason(true, variant, kWallpaperStyleHiddenReason);
        } else {
            if (effectView)
                effectView->setTransitionState(newState);
            else {
                effectView = newWallpaperEffectViewForVariantTransitionState(variant, newState);
                info->setWallpaperEffectView(effectView);
            }
            effectView->setHidden(true);
            _setWallpaperHiddenVariantReason(false, variant, kWallpaperStyleHiddenReason);
        }
        return false;
    }

    *oldStateOut = oldState;
    *newStateOut = newState;
    const bool hiddenBefore = oldState.involvesStyle(HTWallpaperStyleHidden) || _isVariantHiddenForReasons(variant);

    // Starting at Hidden hides the wallpaper whatever the end style and fraction are.
    if (newState.startStyle == HTWallpaperStyleHidden) {
        _setWallpaperHiddenVariantReason(true, variant, kWallpaperStyleHiddenReason);
        if (effectView)
            effectView->removeFromSuperview();
        info->setWallpaperEffectView(nullptr);
        *oldViewOut = nullptr;
        *newViewOut = nullptr;
        _updateBlurMotionEffectSuspensionForState(newState);
        return true;
    }
    // Coming from or going to a hidden wallpaper, there is nothing to blend with. The old view is
    // dropped, and unless the end is Hidden a new one goes up directly, without the zero alpha
    // used for fades below.
    if (hiddenBefore || newState.endStyle == HTWallpaperStyleHidden) {
        const bool endHidden = newState.endStyle == HTWallpaperStyleHidden;
        if (effectView)
            effectView->removeFromSuperview();
        info->setWallpaperEffectView(nullptr);
        if (!endHidden)
            info->setWallpaperEffectView(newWallpaperEffectViewForVariantTransitionState(variant, newState));
        _setWallpaperHiddenVariantReason(endHidden, variant, kWallpaperStyleHiddenReason);
        *oldViewOut = nullptr;
        *newViewOut = nullptr;
        _updateBlurMotionEffectSuspensionForState(newState);
        return true;
    }

    if (oldState.startStyle == newState.startStyle && oldState.endStyle == newState.endStyle &&
        HTFloatEqualsFloat(oldState.transitionFraction, newState.transitionFraction))
        return false;
    const auto oldEffective = oldState.effectiveStyle();
    const auto newEffective = newState.effectiveStyle();
    // Leaving black first turns the container to the active orientation, so a view made below
    // copies bounds that are already turned. An empty effective style counts as not black.
    if (oldEffective == HTWallpaperStyleBlack && (!newEffective || *newEffective != HTWallpaperStyleBlack))
        _forceUpdateToHearthInterfaceOrientationWithAnimationDuration(0);

    std::shared_ptr<HTWallpaperEffectView> newView;
    // Style 0 at both ends needs no effect view: newView stays null, and the caller fades out the
    // old view and removes it.
    if (!(newState.startStyle == 0 && newState.endStyle == 0)) {
        HTWallpaperStyleTransitionState offered = newState;
        // The existing view may take on the new state and adjust the offered copy, which is used
        // only if the view accepts. The caller then gets the same view as old and new, and so
        // neither fades it out nor removes it.
        if (effectView && effectView->prepareToAnimateToTransitionState(&offered)) {
            newView = effectView;
            newState = offered;
            *newStateOut = newState;
        } else {
            newView = newWallpaperEffectViewForVariantTransitionState(variant, newState);
            // Starts invisible so that the caller's animation to alpha 1 shows as a fade.
            newView->setAlpha(0);
        }
    }
    info->setWallpaperEffectView(newView);
    *oldViewOut = effectView;
    *newViewOut = newView;
    return true;
}

// The view is added on top of the container's other subviews and sized once from its bounds; later
// rotations set its frame again.
std::shared_ptr<HTWallpaperEffectView> HTWallpaperController::newWallpaperEffectViewForVariantTransitionState(
    int variant, const HTWallpaperStyleTransitionState& state)
{
    auto view = HTWallpaperEffectView::withWallpaperVariant(variant);
    view->setTransitionState(state);
    view->setFrame(wallpaperContainerView_->bounds());
    wallpaperContainerView_->addSubview(view);
    return view;
}

// The flag keeps begin and end calls paired: several states in a row that need suspension begin it
// once, and one end call lifts it.
void HTWallpaperController::_updateBlurMotionEffectSuspensionForState(const HTWallpaperStyleTransitionState& state)
{
    const bool needed = HTWallpaperStyleTransitionStateNeedsMotionEffectSuspension(state);
    if (needed && !isSuspendingMotionEffectsForBlur_) {
        PWView::_beginSuspendingMotionEffectsForReason(kDarkBlurReason);
        isSuspendingMotionEffectsForBlur_ = true;
    } else if (!needed) {
        _endBlurMotionEffectSuspension();
    }
}

void HTWallpaperController::_endBlurMotionEffectSuspension()
{
    if (!isSuspendingMotionEffectsForBlur_)
        return;
    PWView::_endSuspendingMotionEffectsForReason(kDarkBlurReason);
    isSuspendingMotionEffectsForBlur_ = false;
}
