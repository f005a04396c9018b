/*
 * Chooses and builds the animation for a change of the main display's layout. The chooser compares
 * the primary and side elements of the old and new layout states, picks one factory, and returns
 * null with a log entry when no case fits. Each factory wraps one layout method in a transition
 * controller, so the work and its lookups happen when the animation runs, not when it is made. The
 * composing methods instead receive a finished zoom or dosido animation and group it with a
 * companion for the side element. Choosing, and building wrapper views, require a transition to be
 * in progress.
 */
#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "animations/HTDosidoAnimator.h"
#include "animations/HTUIBlockAnimationController.h"
#include "animations/HTUIAnimationControllerGroup.h"
#include "animations/HTUIAnimationZoomUpDown.h"
#include "animations/HTUISteppableAnimationControllerGroup.h"
#include "applications/HTActivationSettings.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTAnimationUtilities.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "layout/HTSceneLayoutElementAnimationWrapperView.h"
#include "layout/HTSceneLayoutTransitionAnimationController.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "toolkit/PWView.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

using Animation = HTMainDisplaySceneLayoutViewController::Animation;
using Settings = HTMainDisplaySceneLayoutViewController::Settings;

// A duration and nothing else, for the animations that need neither a delay nor the push and pop
// timing curve.
std::shared_ptr<const GWAnimationSettings> plainSettings(double duration)
{
    return GWAnimationSettings::settingsWithDuration(duration);
}

// Walks down the prototype settings and falls back to a quarter of a second when the root, the
// reduced-motion group or its central settings are missing, so callers get usable settings in
// those cases too.
std::shared_ptr<const GWAnimationSettings> reducedMotionAnimationSettings()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto reduced = root ? root->rootAnimationSettings()->reducedMotionSettings() : nullptr;
    auto central = reduced ? reduced->centralAnimationSettings() : nullptr;
    return central ? central->GWAnimationSettings() : plainSettings(0.25);
}

// Lets a companion animation run with the timing of the one it accompanies. An animation that is
// neither a zoom nor a block controller, or a null one, yields a duration of 0, so its companion
// would take no time.
std::shared_ptr<const GWAnimationSettings> settingsOf(const Animation& animation)
{
    if (auto zoom = std::dynamic_pointer_cast<HTUIAnimationZoomUpDown>(animation))
        return zoom->animationSettings();
    auto block = std::dynamic_pointer_cast<HTUIBlockAnimationController>(animation);
    return block ? block->animationSettings() : plainSettings(0);
}

// Used for the log text, where a transition to or from no application is normal and must not
// dereference null.
std::string bundleIdentifierOrEmpty(const std::shared_ptr<HTWorkspaceApplication>& application)
{
    return application ? application->bundleIdentifier() : std::string();
}

std::string elementIdentifierOrEmpty(const std::shared_ptr<HTLayoutElementViewController>& controller)
{
    return controller && controller->layoutElement() ? controller->layoutElement()->identifier() : std::string();
}

// Two missing elements do not count as the same. With no primary before and none after, this
// returns false, so the cases in the chooser that require an unchanged primary do not apply.
bool sameElement(const std::shared_ptr<HTLayoutElement>& a, const std::shared_ptr<HTLayoutElement>& b)
{
    return a && b && a->isEqual(b.get());
}

} // namespace

// No delay, and the shared push and pop curve, so that the slides built from it move alike.
Settings HTMainDisplaySceneLayoutViewController::_animationSettingsForPushAndPopWithDuration(double duration)
{
    return GWAnimationSettings::settingsWithDurationDelayTimingFunction(duration, 0, HTAnimationUtilities::timingFunctionForPushAndPop());
}

double HTMainDisplaySceneLayoutViewController::_defaultPushPopDuration()
{
    return HTDeviceIsTablet() ? 0.5 : 0.4;
}

Animation HTMainDisplaySceneLayoutViewController::makeLayoutAnimation(const char* name, const Request& request,
                                                                     const Settings& settings, Action action)
{
    // The controller is built with mainSelf(), which is why the layout it later hands to the
    // action can be cast down without a runtime check. Building it with another layout controller
    // would make that cast undefined.
    auto animation = std::make_shared<HTSceneLayoutTransitionAnimationController>(
        request, mainSelf(), settings,
        [action = std::move(action)](const auto&, const std::shared_ptr<HTSceneLayoutViewController>& layout,
                                     const Settings& given, std::function<void(bool)> completion) {
            // The action must pass the completion on to the layout method it calls, for that is
            // how the controller learns that the animation has ended. The layout reference is
            // meant for the duration of the call.
            action(static_cast<HTMainDisplaySceneLayoutViewController&>(*layout), given, std::move(completion));
        });
    animation->setAnimationName(name);
    return animation;
}

// Factories.

Animation HTMainDisplaySceneLayoutViewController::_rotateAppsAnimationControllerWithTransitionRequest(const Request& request)
{
    // Rotation brings its timing with the request. Without a request or context the settings are
    // null rather than a default, so the rotating method has to accept that.
    auto context = request ? request->applicationContext() : nullptr;
    return makeLayoutAnimation("rotateApps", request, context ? context->animationSettings() : nullptr,
                               [](auto& layout, const Settings& s, Completion c) {
                                   layout._rotateAppViewsWithAnimationSettingsCompletion(s, std::move(c));
                               });
}

Animation HTMainDisplaySceneLayoutViewController::_resizeAppsAnimationControllerWithTransitionRequest(const Request& request)
{
    // A fixed quarter of a second: neither the request nor the device changes it.
    return makeLayoutAnimation("resizeApps", request, plainSettings(0.25), [](auto& layout, const Settings& s, Completion c) {
        layout._resizeAppViewsWithAnimationSettingsCompletion(s, std::move(c));
    });
}

Animation HTMainDisplaySceneLayoutViewController::_sideOverlaySlideInAnimationControllerWithTransitionRequest(const Request& request)
{
    return makeLayoutAnimation("sideOverlaySlideIn", request, _animationSettingsForPushAndPopWithDuration(_defaultPushPopDuration()),
                               [](auto& layout, const Settings& s, Completion c) {
                                   // The side controller is looked up when the animation runs.
                                   // Looking it up in the factory could capture the controller
                                   // from before the transition installed the new one.
                                   layout._pushSideAppOverlayControllerWithAnimationSettingsCompletion(
                                       layout._layoutElementControllerForLayoutRole(HTLayoutRoleSide), s, std::move(c));
                               });
}

Animation HTMainDisplaySceneLayoutViewController::_sideAppPopOffAnimationControllerWithTransitionRequest(const Request& request)
{
    // Uses the push and pop duration but not its curve, unlike the slide-in: 0.5 seconds on a
    // tablet and 0.4 elsewhere, with plain settings.
    return makeLayoutAnimation("sideAppPopOff", request, plainSettings(_defaultPushPopDuration()), [](auto& layout, const Settings& s, Completion c) {
        layout._popSideAppControllerWithAnimationSettingsCompletion(s, std::move(c));
    });
}

Animation HTMainDisplaySceneLayoutViewController::_sideAppMakePrimaryAnimationControllerWithTransitionRequest(const Request& request)
{
    // The side element stays on screen and takes over the primary place, so this is a short change
    // rather than a slide with the push and pop timing.
    return makeLayoutAnimation("sideAppMakePrimary", request, plainSettings(0.25), [](auto& layout, const Settings& s, Completion c) {
        layout._makeSideAppControllerPrimaryWithAnimationSettingsCompletion(s, std::move(c));
    });
}

Animation HTMainDisplaySceneLayoutViewController::_primaryAppSlideOverAnimationControllerWithTransitionRequest(const Request& request)
{
    return makeLayoutAnimation("primaryAppSlideOver", request, _animationSettingsForPushAndPopWithDuration(_defaultPushPopDuration()),
                               [](auto& layout, const Settings& s, Completion c) {
                                   // As with the side overlay, the primary controller is resolved
                                   // at run time, so the push receives whichever controller holds
                                   // the role by then.
                                   layout.pushLayoutElementViewControllerWithAnimationSettingsCompletion(
                                       layout._layoutElementControllerForLayoutRole(HTLayoutRolePrimary), s, std::move(c));
                               });
}

Animation HTMainDisplaySceneLayoutViewController::_primaryAppPopOffAnimationControllerWithTransitionRequest(const Request& request)
{
    // The counterpart of the slide-over, with the same duration and curve, so going back mirrors
    // going forward.
    return makeLayoutAnimation("primaryAppPopOff", request, _animationSettingsForPushAndPopWithDuration(_defaultPushPopDuration()),
                               [](auto& layout, const Settings& s, Completion c) {
                                   layout.popLayoutElementViewControllerWithAnimationSettingsCompletion(s, std::move(c));
                               });
}

Animation HTMainDisplaySceneLayoutViewController::_sideSwitcherPresentationAnimationControllerWithTransitionRequest(const Request& request)
{
    // The settings parameter is left unnamed because the layout method takes none. The 0.5 seconds
    // reach the transition controller only; changing them here does not pass a new duration to the
    // method.
    return makeLayoutAnimation("sideSwitcherPresentation", request, plainSettings(0.5), [](auto& layout, const Settings&, Completion c) {
        layout._transitionToOrFromSideSwitcherForPresentingCompletion(true, std::move(c));
    });
}

Animation HTMainDisplaySceneLayoutViewController::_sideSwitcherDismissalAnimationControllerWithTransitionRequest(const Request& request)
{
    // Shares its layout method with the presentation; the false flag selects the opposite
    // direction.
    return makeLayoutAnimation("sideSwitcherDismissal", request, plainSettings(0.5), [](auto& layout, const Settings&, Completion c) {
        layout._transitionToOrFromSideSwitcherForPresentingCompletion(false, std::move(c));
    });
}

Animation HTMainDisplaySceneLayoutViewController::_sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(
    const Request& request, const Settings& settings)
{
    return makeLayoutAnimation("sideAppPresentation", request, settings, [](auto& layout, const Settings& s, Completion c) {
        // Reduced motion is checked when the animation runs, so a change of the setting after
        // creation still counts. The fade then ignores the given settings and uses the
        // reduced-motion ones, which means it may last a different time from an animation grouped
        // with it.
        if (HTReduceMotionEnabled())
            layout._fadeInSideAppWithAnimationSettingsCompletion(reducedMotionAnimationSettings(), std::move(c));
        else
            layout._slideInSideAppWithAnimationSettingsCompletion(s, std::move(c));
    });
}

Animation HTMainDisplaySceneLayoutViewController::_sideAppDismissalAnimationControllerWithTransitionRequestAnimationSettings(
    const Request& request, const Settings& settings)
{
    return makeLayoutAnimation("sideAppDismissal", request, settings, [](auto& layout, const Settings& s, Completion c) {
        // The same late check as for the presentation: a fade replaces the slide and brings its
        // own timing.
        if (HTReduceMotionEnabled())
            layout._fadeOutSideAppWithAnimationSettingsCompletion(reducedMotionAnimationSettings(), std::move(c));
        else
            layout._slideOutSideAppWithAnimationSettingsCompletion(s, std::move(c));
    });
}

Animation HTMainDisplaySceneLayoutViewController::_zoomDownAnimationControllerWithTransitionRequestAnimationSettings(
    const Request& request, const Settings& settings)
{
    // Moves the layout's scenes out alongside a zoom that is animated elsewhere. With reduced
    // motion they fade in place of sliding, again with their own settings.
    return makeLayoutAnimation("zoomDown", request, settings, [](auto& layout, const Settings& s, Completion c) {
        if (HTReduceMotionEnabled())
            layout._fadeOutScenesForZoomDownWithAnimationSettingsCompletion(reducedMotionAnimationSettings(), std::move(c));
        else
            layout._slideOutScenesForZoomDownWithAnimationSettingsCompletion(s, std::move(c));
    });
}

// The choice.

Animation HTMainDisplaySceneLayoutViewController::animationControllerForTransitionRequest(const Request& request)
{
    if (!_isCurrentlyTransitioning())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyTransitioning]"));
    FN_PARAMETER_ASSERT(request && request->applicationContext());
    auto& context = *request->applicationContext();
    // A layout state of another type casts to null, and its elements then count as absent. P
    // stands for primary and S for side, 0 for before and 1 for after.
    auto from = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(context.previousLayoutState());
    auto to = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(context.layoutState());
    auto P0 = from ? from->elementWithRole(HTLayoutRolePrimary) : nullptr;
    auto S0 = from ? from->elementWithRole(HTLayoutRoleSide) : nullptr;
    auto P1 = to ? to->elementWithRole(HTLayoutRolePrimary) : nullptr;
    auto S1 = to ? to->elementWithRole(HTLayoutRoleSide) : nullptr;
    auto prevApp = context.previousApplicationForLayoutRole(HTLayoutRolePrimary);
    auto newApp = context.applicationForLayoutRole(HTLayoutRolePrimary);
    const bool gesture = anyLayoutGestureBusy();
    const bool revealGesture = layoutGestureManager_ && layoutGestureManager_->sideSwitcherRevealGestureActive();

    Animation chosen;
    // Must come before the resize case: a rotation with both elements unchanged would match that
    // one too and be animated as a resize.
    if (P0 && sameElement(P0, P1) && _isCurrentlyRotating()) {
        // Asks only that the primary stay the same; the side element may change during the
        // rotation.
        chosen = _rotateAppsAnimationControllerWithTransitionRequest(request);
    } else if (P0 && S0 && sameElement(P0, P1) && sameElement(S0, S1)) {
        // Both layout states are non-null here, since each supplied an element that matched. If
        // the presentation style differs, nothing is chosen and the request ends in the log below.
        if (from->sideAppPresentationStyle() == to->sideAppPresentationStyle())
            chosen = _resizeAppsAnimationControllerWithTransitionRequest(request);
    } else if (!S0 && S1) {
        // A busy layout gesture suppresses the slide-in, so the chooser does not start a second
        // movement of the same views.
        if (!gesture)
            chosen = _sideOverlaySlideInAnimationControllerWithTransitionRequest(request);
    } else if (S0 && !S1) {
        // Compares identifiers rather than whole elements, because the element has changed its
        // role. With Mail as side before and as primary after, Mail is made primary; if the old
        // primary stays instead, the side is popped off. Only the pop is held back by a gesture.
        if (P1 && P1->identifier() == S0->identifier())
            chosen = _sideAppMakePrimaryAnimationControllerWithTransitionRequest(request);
        else if (!gesture)
            chosen = _sideAppPopOffAnimationControllerWithTransitionRequest(request);
    } else if (P0 && S0 && S1 && sameElement(P0, P1)) {
        // Earlier cases have taken equal sides, so the side element has changed here. Presenting
        // is tested before dismissing. During a reveal gesture both tests fail, and even a change
        // to or from the switcher gets the ordinary side presentation.
        if (elementIsSideSwitcher(S1) && !revealGesture)
            chosen = _sideSwitcherPresentationAnimationControllerWithTransitionRequest(request);
        else if (elementIsSideSwitcher(S0) && !revealGesture)
            chosen = _sideSwitcherDismissalAnimationControllerWithTransitionRequest(request);
        else
            chosen = _sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(
                request, plainSettings(HTDosidoAnimator::defaultDuration()));
    } else {
        // Reached when neither layout has a side element, or when both have one but the primary is
        // not the same. The leaving controller must still show the previous application, or the
        // push and pop would animate the wrong view.
        auto leaving = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary);
        auto E = leaving ? leaving->layoutElement() : nullptr;
        const std::optional<std::string> prevIdentifier = prevApp ? prevApp->layoutIdentifier() : std::nullopt;
        const bool leavingIsPrevApp = E && E->identifier() == prevIdentifier.value_or("");
        // When the previous and new applications share an identity there is nothing to slide, so
        // nothing is chosen.
        if (leavingIsPrevApp && !(prevApp && newApp && prevApp->hasSameIdentityAsElement(newApp))) {
            auto breadcrumb = _transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRoleBreadcrumb);
            auto B = breadcrumb ? breadcrumb->layoutElement() : nullptr;
            // Tells back from forward. If the breadcrumb controller holds the application that
            // becomes primary, the user returns to it and the present one pops off. If it holds
            // another, or nothing, the new one slides over.
            const bool returning = B && newApp && B->identifier() == newApp->layoutIdentifier().value_or("");
            chosen = returning ? _primaryAppPopOffAnimationControllerWithTransitionRequest(request)
                               : _primaryAppSlideOverAnimationControllerWithTransitionRequest(request);
        }
    }
    if (chosen)
        return chosen;
    // No case matched, or a matched case declined. Both applications and both controllers are
    // logged, since the null result alone does not tell the caller which comparison failed.
    auto logger = SHWorkspaceLogger::sharedInstance();
    logger->logAtLevel(3, "SHWorkspaceLog",
                       FNFormat("asked to transition from %@ to %@ but couldn't", bundleIdentifierOrEmpty(prevApp),
                                bundleIdentifierOrEmpty(newApp)));
    logger->logAtLevel(3, "SHWorkspaceLog",
                       FNFormat("_primary is %@, _visible is %@", elementIdentifierOrEmpty(primaryLayoutElementController()),
                                elementIdentifierOrEmpty(breadcrumbLayoutElementController())));
    return nullptr;
}

Animation HTMainDisplaySceneLayoutViewController::animationControllerForRotatingWithTransitionRequest(const Request& request)
{
    // Two preconditions, each raising on its own, so the message names the one that was not met.
    // After that no elements are compared, unlike in the general chooser, where a changed primary
    // would rule the rotation out.
    if (!_isCurrentlyTransitioning())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyTransitioning]"));
    if (!_isCurrentlyRotating())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyRotating]"));
    return _rotateAppsAnimationControllerWithTransitionRequest(request);
}

// Compositions.

std::shared_ptr<HTSceneLayoutAnimationWrapperView> HTMainDisplaySceneLayoutViewController::animationWrapperViewForLayoutStateRoleMask(
    const std::shared_ptr<HTLayoutState>& layout, HTLayoutRoleMask mask)
{
    if (!_isCurrentlyTransitioning())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyTransitioning]"));
    // Covers the whole scene container, so the element frames can be used in it as they are.
    auto wrapper = std::make_shared<HTSceneLayoutAnimationWrapperView>(sceneContainerView()->bounds());
    // An unset orientation is 0, which is replaced by 1 so that the app views are made with a
    // definite value.
    const int orientation = layout->interfaceOrientation() ? layout->interfaceOrientation() : 1;
    for (const auto& element : layout->elements()) {
        if (!HTLayoutRoleMaskContainsRole(mask, element->role()))
            continue;
        // Taken from the given layout state rather than from the current views. This lets a caller
        // build the arrangement the transition is leading to as well as the one it is leaving.
        const FNRect frame = referenceFrameForIdentifierInLayoutState(element->identifier(), layout);
        // Its own app view, asking for hosting in its own name, so letting it go takes nothing
        // from the layout's views.
        auto entity = std::dynamic_pointer_cast<HTWorkspaceApplication>(element->workspaceEntity());
        auto appView = entity && entity->application() ? HTAppView::make(entity->application(), frame.size, orientation, display())
                                                       : nullptr;
        // An element without an application still gets its wrapper, with a null app view, so its
        // place in the layout is kept.
        wrapper->addElementWrapperView(HTSceneLayoutElementAnimationWrapperView::make(frame, element, appView));
    }
    return wrapper;
}

Animation HTMainDisplaySceneLayoutViewController::composedAnimationControllerForZoomingUpWithTransitionRequestUsing(
    const Request& request, const Animation& zoom)
{
    // Zooming up ends in the new layout, so that state decides. The request and its application
    // context must be non-null here; they are not checked.
    auto to = request->applicationContext()->layoutState();
    // A single element is handled by the zoom alone. With a primary and a side the count is 2 and
    // a companion is needed.
    if (!to || to->elements().size() < 2)
        return zoom;
    // The wrapper holds the primary only, because the side element gets its own animation below;
    // including it would show it twice. This changes the zoom that was passed in.
    if (auto upDown = std::dynamic_pointer_cast<HTUIAnimationZoomUpDown>(zoom))
        upDown->setAnimatableWrapperView(animationWrapperViewForLayoutStateRoleMask(to, HTLayoutRoleMaskForRole(HTLayoutRolePrimary)));
    // Borrows the settings of the zoom, so both parts of the group have the same timing unless
    // reduced motion replaces it.
    auto side = _sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(request, settingsOf(zoom));
    if (!side)
        return zoom;
    return std::make_shared<HTUIAnimationControllerGroup>(std::vector<Animation>{zoom, side});
}

Animation HTMainDisplaySceneLayoutViewController::composedAnimationControllerForZoomingDownWithTransitionRequestUsing(
    const Request& request, const Animation& zoom)
{
    // Zooming down starts from the old layout, so here the previous state supplies both the count
    // and the wrapped primary.
    auto from = request->applicationContext()->previousLayoutState();
    if (!from || from->elements().size() < 2)
        return zoom;
    if (auto upDown = std::dynamic_pointer_cast<HTUIAnimationZoomUpDown>(zoom))
        upDown->setAnimatableWrapperView(animationWrapperViewForLayoutStateRoleMask(from, HTLayoutRoleMaskForRole(HTLayoutRolePrimary)));
    const auto settings = settingsOf(zoom);
    auto down = _zoomDownAnimationControllerWithTransitionRequestAnimationSettings(request, settings);
    if (!down)
        return zoom;
    // A stepped zoom is driven by progress, so its companion has to be switched to stepping with
    // the same settings before the two are grouped. In an ordinary group the companion would not
    // follow the steps.
    if (zoom->isStepped()) {
        down->enableSteppingWithAnimationSettings(settings);
        return std::make_shared<HTUISteppableAnimationControllerGroup>(std::vector<Animation>{zoom, down});
    }
    return std::make_shared<HTUIAnimationControllerGroup>(std::vector<Animation>{zoom, down});
}

Animation HTMainDisplaySceneLayoutViewController::composedAnimationControllerForDosidoWithTransitionRequestUsing(
    const Request& request, const Animation& dosido)
{
    // A fullscreen change moves everything at once, so no separate side animation is added.
    if (shouldPerformFullscreenAnimationForTransitionRequest(request))
        return dosido;
    const auto settings = plainSettings(HTDosidoAnimator::defaultDuration());
    auto& context = *request->applicationContext();
    auto previousSide = context.previousEntityForLayoutRole(HTLayoutRoleSide);
    auto newSide = context.entityForLayoutRole(HTLayoutRoleSide);
    auto prevApp = context.previousApplicationForLayoutRole(HTLayoutRolePrimary);
    auto newApp = context.applicationForLayoutRole(HTLayoutRolePrimary);
    // The old presentation style comes from the layout controller's own record of the transition,
    // whereas the entities come from the request's context.
    auto from = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(_transitioningFromLayoutState());
    Animation extra;
    // An old side element is dismissed in two cases: the new primary cannot share the display, or
    // the side was an overlay. This is tested before the presentation, so when both would apply
    // the dismissal wins and just one companion is added.
    if (previousSide && ((newApp && !newApp->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable)) ||
                         (from && from->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay)))
        extra = _sideAppDismissalAnimationControllerWithTransitionRequestAnimationSettings(request, settings);
    else if (newSide && prevApp && !prevApp->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable))
        extra = _sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(request, settings);
    // When the side needs no separate movement the dosido is returned as it came, without a group
    // around it.
    if (!extra)
        return dosido;
    return std::make_shared<HTUIAnimationControllerGroup>(std::vector<Animation>{dosido, extra});
}

bool HTMainDisplaySceneLayoutViewController::shouldPerformFullscreenAnimationForTransitionRequest(const Request& request) const
{
    // The type query guards the static cast below, which checks nothing itself. A null request is
    // answered with false.
    if (!request || !request->isMainWorkspaceTransitionRequest())
        return false;
    auto main = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    auto& context = *request->applicationContext();
    auto newApp = context.applicationForLayoutRole(HTLayoutRolePrimary);
    // Either sign is enough to count as going back: the activation setting on the new primary
    // application or the source of the request.
    const bool back = (newApp && newApp->boolForActivationSetting(HTActivationSettingFromBreadcrumb)) ||
                      main->source() == HTMainWorkspaceTransitionSourceBreadcrumb;
    auto primary = context.entityForLayoutRole(HTLayoutRolePrimary);
    // Going back to the home screen is fullscreen whatever the counts are. Without a sign of going
    // back, the home screen gets no such exception.
    if (back && primary && primary->isHomeScreenEntity())
        return true;
    const auto before = context.previousApplications().size();
    const auto after = context.applications().size();
    // The direction decides which change in count qualifies. Forward from 1 application to 2 gives
    // true, and back from 2 to 1 gives true. Back from 1 to 2 gives false, and so do equal counts
    // in either direction.
    return back ? after < before : after > before;
}
