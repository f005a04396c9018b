/*
 * Sets up the main display's controller and applies the rules that hang on whether a side element
 * floats over the primary. The start of a transition takes the overlay's deactivation assertion
 * and keyboard suppression; the common cleanup at its end compares the resulting layout with what
 * is held, then releases or acquires the assertions, the orientation lock and the wallpaper
 * styles. layoutHasSideOverlay() is the shared test behind many of these choices. View order is
 * put right outside transitions, with the adornment view on top. Dimming, taps and swipes on the
 * elements are answered from the same layout state.
 */
#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "applications/HTApplication.h"
#include "core/HTCommon.h"
#include "core/HTPlatformController.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTAppViewBackgroundView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWRemoteKeyboards.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

#include <algorithm>
#include <cmath>

namespace {

// Why every scene but the side application's resigns active beside a floating side application.
constexpr int kOverlayDeactivationReason = 7;
// The home-screen variant of the wallpaper.
constexpr int kHomescreenWallpaperVariant = 1;

void assertTransitioning(bool transitioning)
{
    if (!transitioning)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "[self _isCurrentlyTransitioning]"));
}

} // namespace

// On a device that isn't a mosaic device, or without a platform controller, the gesture manager,
// the recoil list and the deactivation assertion stay empty, and the other methods test for that
// before use.
HTMainDisplaySceneLayoutViewController::HTMainDisplaySceneLayoutViewController(std::shared_ptr<SHSDisplay> display)
    : HTSceneLayoutViewController(std::move(display), HTMainDisplayLayoutState::initialLayoutState(),
                                  "HTMainDisplaySceneLayoutViewController")
{
    auto platform = HTPlatformController::sharedInstance();
    if (platform && platform->isMosaicDevice()) {
        // The manager is handed a plain this, since shared_from_this() can't be used until a
        // shared_ptr owns the object.
        layoutGestureManager_ = HTMainDisplaySceneLayoutGestureManager::withSceneLayoutViewController(this);
        recoilRequesters_.resize(1);
        // Made here but not yet acquired: that happens when a transition to an overlay layout
        // begins.
        overlayDeactivationAssertion_ = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(kOverlayDeactivationReason);
    }
}

// The accessors hand these three helpers out as shared pointers, so others may still hold them.
// Dropping the fields alone wouldn't be sure to end their effect, hence the explicit calls.
HTMainDisplaySceneLayoutViewController::~HTMainDisplaySceneLayoutViewController()
{
    if (layoutGestureManager_)
        layoutGestureManager_->invalidate();
    if (hideHearthStatusBarAssertion_)
        hideHearthStatusBarAssertion_->invalidate();
    if (overlayDeactivationAssertion_)
        overlayDeactivationAssertion_->relinquish();
}

std::shared_ptr<HTMainDisplayLayoutState> HTMainDisplaySceneLayoutViewController::mainLayoutState() const
{
    return std::dynamic_pointer_cast<HTMainDisplayLayoutState>(layoutState());
}

// Both conditions count: a side element in another style gives false, and so does a null or
// foreign layout, as the cast then yields null. The style is read only when a side element exists.
bool HTMainDisplaySceneLayoutViewController::layoutHasSideOverlay(const std::shared_ptr<HTLayoutState>& layout)
{
    auto main = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(layout);
    return main && main->elementWithRole(HTLayoutRoleSide) &&
           main->sideAppPresentationStyle() == HTSideAppPresentationStyleOverlay;
}

bool HTMainDisplaySceneLayoutViewController::elementIsSideSwitcher(const std::shared_ptr<HTLayoutElement>& element)
{
    return element && element->identifier() == HTSideSwitcherLayoutIdentifier;
}

bool HTMainDisplaySceneLayoutViewController::anyLayoutGestureBusy() const
{
    return layoutGestureManager_ &&
           (layoutGestureManager_->anyLayoutGestureActive() || layoutGestureManager_->anyLayoutGestureWaitingToComplete());
}

// Views.

void HTMainDisplaySceneLayoutViewController::loadView()
{
    // The base goes first because _adornmentView() asks for view() to size and attach its
    // container.
    HTSceneLayoutViewController::loadView();
    if (layoutGestureManager_)
        layoutGestureManager_->installAccessoriesInView(_adornmentView());
}

const std::shared_ptr<PWView>& HTMainDisplaySceneLayoutViewController::_adornmentView()
{
    // Made on first use with the root's plain bounds; the layout pass asked for below then turns
    // it to the interface orientation.
    if (!layoutOrientedAdornmentContainer_) {
        auto root = view();
        layoutOrientedAdornmentContainer_ = std::make_shared<PWView>(root->bounds());
        layoutOrientedAdornmentContainer_->setUserInteractionEnabled(false);
        root->addSubview(layoutOrientedAdornmentContainer_);
        root->setNeedsLayout();
    }
    return layoutOrientedAdornmentContainer_;
}

void HTMainDisplaySceneLayoutViewController::viewWillLayoutSubviews()
{
    _layoutAdornmentContainer();
    _checkSubviewOrdering();
    HTSceneLayoutViewController::viewWillLayoutSubviews();
}

void HTMainDisplaySceneLayoutViewController::_layoutAdornmentContainer()
{
    const auto& container = _adornmentView();
    FNRect bounds = view()->bounds();
    const int orientation = layoutState()->interfaceOrientation();
    const double angle = HTRotationAngleForInterfaceOrientation(orientation);
    // The centre is taken before the sides are swapped. For bounds of 1024 by 768 at the origin in
    // orientation 3 it is (512, 384), while the container's own bounds become 768 by 1024. Taken
    // afterwards it would be (384, 512), off the middle of the root view.
    const FNPoint center{bounds.midX(), bounds.midY()};
    if (orientation == 3 || orientation == 4)
        bounds.size = {bounds.size.height, bounds.size.width};
    container->setTransform(angle == 0 ? FNAffineTransform::identity() : PWIntegralTransform(FNAffineTransform::rotation(angle)));
    // Bounds and centre describe the view apart from its transform, so the rotation doesn't
    // distort the size given here.
    container->setBounds({{0, 0}, bounds.size});
    container->setCenter(center);
}

void HTMainDisplaySceneLayoutViewController::_checkSubviewOrdering()
{
    if (_isCurrentlyTransitioning() || disableSubviewReorderingCount_ > 0 || !isViewLoaded())
        return;
    std::vector<std::shared_ptr<HTLayoutElementViewController>> controllers;
    HTLayoutRoleEnumerateMainRoles([&](HTLayoutRole role) {
        if (auto controller = _layoutElementControllerForLayoutRole(role))
            controllers.push_back(controller);
    });
    // Raising the views in ascending level leaves the highest on top. The sort is stable, so equal
    // levels keep the order of the roles: levels 1, 0, 1 for A, B, C are raised as B, A, C, and C
    // ends in front.
    std::stable_sort(controllers.begin(), controllers.end(),
                     [](const auto& a, const auto& b) { return a->preferredLayoutLevel() < b->preferredLayoutLevel(); });
    const auto& container = sceneContainerView();
    for (const auto& controller : controllers)
        container->bringSubviewToFront(controller->view());
    // A floating side view goes above the other elements whatever its preferred level.
    if (layoutHasSideOverlay(layoutState()))
        if (auto side = sideLayoutElementController())
            container->bringSubviewToFront(side->view());
    view()->bringSubviewToFront(_adornmentView());
}

void HTMainDisplaySceneLayoutViewController::_reenableSubviewReordering()
{
    // The counter is unsigned, so a surplus call must not take it below zero, where it would wrap
    // to a huge value and block reordering.
    if (disableSubviewReorderingCount_ == 0)
        return;
    // Order checks were skipped while the count was above zero; the last release makes up for
    // them.
    if (--disableSubviewReorderingCount_ == 0)
        _checkSubviewOrdering();
}

bool HTMainDisplaySceneLayoutViewController::handleMenuButtonPress()
{
    return layoutGestureManager_ && layoutGestureManager_->dismissGrabbersWithStyleAnimated(0, true);
}

// Answers to the base.

std::shared_ptr<HTAppView> HTMainDisplaySceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
    const std::shared_ptr<HTApplication>& application, HTLayoutRole role, const std::shared_ptr<HTLayoutState>& layoutState,
    const std::shared_ptr<HTAppViewHostRequester>& requester)
{
    auto view = HTSceneLayoutViewController::appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(application, role,
                                                                                                           layoutState, requester);
    // Without a view, or with a layout that isn't a main-display one, the base's answer is
    // returned unchanged.
    auto main = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(layoutState);
    if (!view || !main)
        return view;
    // A styled layout draws the wallpaper apart: the view's background stands in for it.
    if (main->wallpaperModeForLayoutRole(role) != HTLayoutWallpaperModeUnstyled)
        if (auto* background = dynamic_cast<HTAppViewBackgroundViewProtocol*>(view->backgroundView().get()))
            background->setHasDiscreteWallpaperEffect(true);
    view->setForcesStatusBarHidden(!main->includesStatusBarForLayoutRole(role));
    return view;
}

// The element must not be null, while a null layout counts as one without an overlay. The floating
// element is recognised by identity and so stays at 0 while the elements around it are dimmed.
int HTMainDisplaySceneLayoutViewController::_dimmingLevelForElementInLayout(const std::shared_ptr<HTLayoutElement>& element,
                                                                           const std::shared_ptr<HTLayoutState>& layout) const
{
    const bool breadcrumb = element->role() == HTLayoutRoleBreadcrumb;
    auto side = layout ? layout->elementWithRole(HTLayoutRoleSide) : nullptr;
    if (layoutHasSideOverlay(layout) && !(side && side->hasSameIdentityAsElement(element)))
        return breadcrumb ? 2 : 1;
    return breadcrumb ? 1 : 0;
}

// Adds one case to the base's: an application that is the side application both before and after
// but changes its presentation style. The current layout state serves as the destination, so the
// second argument matters to the base alone.
bool HTMainDisplaySceneLayoutViewController::_presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
    const std::shared_ptr<HTLayoutElement>& from, const std::shared_ptr<HTLayoutElement>& to) const
{
    assertTransitioning(_isCurrentlyTransitioning());
    if (HTSceneLayoutViewController::_presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(from, to))
        return true;
    if (from->role() != HTLayoutRoleSide)
        return false;
    auto fromState = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(_transitioningFromLayoutState());
    auto toState = mainLayoutState();
    if (!fromState || !toState)
        return false;
    const std::optional<std::string> identifier = from->identifier();
    return fromState->sideAppState()->sideAppIdentifier() == identifier &&
           toState->sideAppState()->sideAppIdentifier() == identifier &&
           fromState->sideAppPresentationStyle() != toState->sideAppPresentationStyle();
}

bool HTMainDisplaySceneLayoutViewController::_shouldRepositionViewAfterTransition(PWView& view) const
{
    if (isUserResizing())
        return false;
    if (anyLayoutGestureBusy()) {
        auto side = sideLayoutElementController();
        return !side || side->view().get() != &view;
    }
    return true;
}

bool HTMainDisplaySceneLayoutViewController::_shouldAdjustViewAffordancesAfterTransition(PWView&) const
{
    return !isUserResizing() && !anyLayoutGestureBusy();
}

// The questions are asked in order and the first that applies decides: a refusal by the base (no),
// a floating side application (no), two or more elements (yes), no primary controller (yes).
// Otherwise the primary is asked which orientations it supports.
bool HTMainDisplaySceneLayoutViewController::_shouldRotateToLayoutOrientation(int orientation) const
{
    if (!HTSceneLayoutViewController::_shouldRotateToLayoutOrientation(orientation))
        return false;
    const auto layout = layoutState();
    if (layoutHasSideOverlay(layout))
        return false;
    if (layout->elements().size() >= 2)
        return true;
    auto primary = primaryLayoutElementController();
    if (!primary)
        return true;
    // Orientation 3 gives 1 << 3, that is 8. A value outside 1 to 4 gives an empty mask, which
    // matches nothing and so refuses the rotation.
    const unsigned mask = orientation >= 1 && orientation <= 4 ? 1u << orientation : 0u;
    return (primary->supportedInterfaceOrientations() & mask) != 0;
}

void HTMainDisplaySceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(
    const std::shared_ptr<HTLayoutElementViewController>& controller, const std::shared_ptr<HTLayoutElement>& element,
    const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    HTSceneLayoutViewController::_addLayoutElementViewControllerForLayoutElementEntity(controller, element, entity);
    // A newly added view may cover the floating side view, and _checkSubviewOrdering() does
    // nothing during a transition, so the side view is raised here directly.
    if (layoutHasSideOverlay(layoutState()))
        if (auto side = sideLayoutElementController())
            sceneContainerView()->bringSubviewToFront(side->view());
}

// Beginning and end of a layout transition.

void HTMainDisplaySceneLayoutViewController::_beginLayoutStateTransitionWithContext(
    const std::shared_ptr<HTWorkspaceTransitionContext>& context)
{
    // Once the base has begun the transition, layoutState() is the layout being entered, and the
    // assertion and suppressions below are chosen by it.
    HTSceneLayoutViewController::_beginLayoutStateTransitionWithContext(context);
    const auto layout = layoutState();
    auto side = layout->elementWithRole(HTLayoutRoleSide);
    if (layoutHasSideOverlay(layout)) {
        if (overlayDeactivationAssertion_) {
            const std::string sideIdentifier = side->identifier();
            // The identifier is captured by value, so the predicate stays valid after this call
            // returns. Scenes of the side application are spared; scenes of other bundles, and
            // those without a client process, match.
            overlayDeactivationAssertion_->acquireWithPredicate([sideIdentifier](const std::shared_ptr<SHScene>& scene) {
                const auto& process = scene->clientProcess();
                return !process || process->bundleIdentifier() != sideIdentifier;
            });
        }
        if (auto applicationContext = std::dynamic_pointer_cast<HTWorkspaceApplicationTransitionContext>(context)) {
            auto entity = applicationContext->applicationForLayoutRole(HTLayoutRoleSide);
            std::shared_ptr<HTApplication> sideApplication = entity ? entity->application() : nullptr;
            // Matches scenes other than the side application's main scene. When the context names
            // no side application the predicate is true for whatever scene it is given, so none is
            // exempt.
            HTKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(
                HTSuppressKeyboardForSideAppOverlay, [sideApplication](const std::shared_ptr<SHScene>& scene) {
                    return !sideApplication || scene->identifier() != sideApplication->mainSceneID();
                });
        }
    }
    // This test accepts a null side element, so it needs no overlay or even a side element to be
    // present.
    if (elementIsSideSwitcher(side))
        HTKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(
            HTSuppressKeyboardForSideSwitcherGesture, nullptr);
}

void HTMainDisplaySceneLayoutViewController::_doCommonCleanupUponEndingLayoutTransitionWithContext(
    const std::shared_ptr<HTWorkspaceTransitionContext>& context)
{
    // Goes ahead of the base's cleanup because it reads the controllers of the transition that is
    // ending.
    _updatePerApplicationHomescreenWallpaperStyles();
    HTSceneLayoutViewController::_doCommonCleanupUponEndingLayoutTransitionWithContext(context);
    // This helper and the four after it read layoutState() afresh, so they follow the layout that
    // resulted and not what the beginning of the transition saw.
    _dropResignActiveAssertionForEndingLayoutStateTransition();
    _stopSuppressingKeyboardForEndingLayoutStateTransition();
    _acquireOrReleaseHideHearthStatusBarAssertionIfNecessary();
    _acquireOrReleaseOrientationLockIfNecessary();
    _updateWallpaperStyle();

    const auto layout = layoutState();
    // The grabber is taken from the primary and given to the side element, unless that is the side
    // switcher. Either view keeps what it has while the user resizes or a layout gesture is busy.
    if (auto primary = primaryLayoutElementController())
        if (_shouldAdjustViewAffordancesAfterTransition(*primary->view()))
            primary->setWantsPinResizeGrabber(false);
    if (auto side = sideLayoutElementController())
        if (_shouldAdjustViewAffordancesAfterTransition(*side->view()))
            side->setWantsPinResizeGrabber(!elementIsSideSwitcher(layout->elementWithRole(HTLayoutRoleSide)));
    // The coming layout pass runs the order check again through viewWillLayoutSubviews(), in case
    // the direct call below is refused.
    view()->setNeedsLayout();
    _checkSubviewOrdering();
}

void HTMainDisplaySceneLayoutViewController::_updatePerApplicationHomescreenWallpaperStyles()
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (!wallpaper)
        return;
    const auto current = layoutElementControllers();
    // The list starts from the controllers of the transition, since those leaving are no longer
    // among the current ones; the remaining current ones are added without duplicates.
    auto all = _transitioningLayoutElementControllers();
    for (const auto& controller : current)
        if (std::ranges::find(all, controller) == all.end())
            all.push_back(controller);
    for (const auto& controller : all) {
        // Controllers that aren't application containers, or hold no application, have no bundle
        // identifier to file a style under.
        auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller);
        if (!container || !container->application())
            continue;
        const std::string bundleIdentifier = container->application()->bundleIdentifier();
        if (std::ranges::find(current, controller) != current.end())
            wallpaper->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(container->application()->wallpaperStyle(),
                                                                                         bundleIdentifier, 1, nullptr);
        else
            wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(bundleIdentifier, 1, nullptr);
        wallpaper->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(bundleIdentifier, 2, nullptr);
    }
}

void HTMainDisplaySceneLayoutViewController::_dropResignActiveAssertionForEndingLayoutStateTransition()
{
    if (overlayDeactivationAssertion_ && !layoutHasSideOverlay(layoutState()))
        overlayDeactivationAssertion_->relinquish();
}

void HTMainDisplaySceneLayoutViewController::_stopSuppressingKeyboardForEndingLayoutStateTransition()
{
    auto keyboards = HTKeyboardSuppressionManager::sharedInstance();
    if (!layoutHasSideOverlay(layoutState()))
        keyboards->stopSuppressingKeyboardWithReason(HTSuppressKeyboardForSideAppOverlay);
    keyboards->stopSuppressingKeyboardWithReason(HTSuppressKeyboardForSideSwitcherGesture);
    // With the side switcher in place, the keyboard is sent away when the arbiter scene prefers a
    // host other than the system application. A missing scene, no host or an empty host name
    // leaves the keyboard alone.
    auto arbiter = SHSceneManager::sharedInstance()->sceneWithIdentifier(_PWKeyboardArbiter_SceneIdentifier);
    const auto host = arbiter ? arbiter->clientSettings()->preferredSceneHostIdentifier() : std::nullopt;
    if (elementIsSideSwitcher(layoutState()->elementWithRole(HTLayoutRoleSide)) && host && !host->empty() &&
        *host != kSHSystemApplicationBundleIdentifier)
        _PWRemoteKeyboards::sharedRemoteKeyboards()->forceKeyboardAway();
}

void HTMainDisplaySceneLayoutViewController::_acquireOrReleaseHideHearthStatusBarAssertionIfNecessary()
{
    const bool hasPrimary = layoutState()->elementWithRole(HTLayoutRolePrimary) != nullptr;
    if (hasPrimary && !hideHearthStatusBarAssertion_) {
        hideHearthStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(
            true, 3, FNFormat("%@: primary element", className()));
    } else if (!hasPrimary && hideHearthStatusBarAssertion_) {
        // Invalidated before the pointer is dropped, because the accessor may have given others a
        // share in the assertion.
        hideHearthStatusBarAssertion_->invalidate();
        hideHearthStatusBarAssertion_ = nullptr;
    }
}

void HTMainDisplaySceneLayoutViewController::_acquireOrReleaseOrientationLockIfNecessary()
{
    const bool overlay = layoutHasSideOverlay(layoutState());
    if (overlay && !preventIconRotationReason_) {
        preventIconRotationReason_ = HTOrientationLockForDisplayedOverlay;
        HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(true, *preventIconRotationReason_);
    } else if (!overlay && preventIconRotationReason_) {
        HTOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(false, *preventIconRotationReason_);
        preventIconRotationReason_.reset();
    }
}

void HTMainDisplaySceneLayoutViewController::_updateWallpaperStyle()
{
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    auto layout = mainLayoutState();
    if (!wallpaper || !layout)
        return;
    // In the second call 2 is the style and 3 the priority, the same priority that the first call
    // clears.
    if (layout->wallpaperMode() == HTLayoutWallpaperModeUnstyled)
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(3, kHomescreenWallpaperVariant, nullptr);
    else
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(2, 3, kHomescreenWallpaperVariant, nullptr);
}

// Dimmed elements.

namespace {

// How far left of the side application a swipe in the dimmed primary must start.
constexpr double kMinimumSwipeDistanceFromSideApp = 100;

} // namespace

// An overlay takes the tap whichever dimmed element was hit. Without one, a tap counts only on the
// breadcrumb element, whose application is then activated.
void HTMainDisplaySceneLayoutViewController::handleDimmingViewTapForLayoutElementViewController(HTLayoutElementViewController& controller)
{
    if (sideLayoutElementController() && layoutHasSideOverlay(layoutState())) {
        // The request may outlive the controller, so the validator holds it weakly; a controller
        // that has gone makes the request invalid.
        std::weak_ptr<HTMainDisplaySceneLayoutViewController> weak = mainSelf();
        HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
            HTWorkspaceRequestOptionDeactivateSideApplication,
            [](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
                // The cast is unchecked, so the workspace has to supply a main workspace request
                // here.
                auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
                request->setSource(HTMainWorkspaceTransitionSourceNonInteractiveSystemGesture);
                request->setEventLabel("DismissSideAppForDimmingViewTap");
            },
            [weak](const std::shared_ptr<HTWorkspaceTransitionRequest>&) {
                // The overlay may have gone while the request waited.
                auto layout = weak.lock();
                return layout && layoutHasSideOverlay(layout->layoutState());
            });
        return;
    }
    if (&controller != breadcrumbLayoutElementController().get())
        return;
    if (auto container = dynamic_cast<HTAppContainerViewController*>(&controller); container && container->application())
        HTWorkspaceActivateApplication(container->application());
}

bool HTMainDisplaySceneLayoutViewController::shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
    FNPoint location, HTLayoutElementViewController& controller)
{
    auto side = sideLayoutElementController();
    if (&controller != primaryLayoutElementController().get() || !side || !side->layoutElement())
        return false;
    const auto state = layoutState();
    const int orientation = state ? state->interfaceOrientation() : 1;
    const FNSize reference = display() ? display()->referenceBounds().size : FNSize{};
    // The start point and the side frame are both turned from orientation 1 into the layout's
    // orientation, so that their x values can be compared along the layout's own horizontal axis.
    const FNPoint start = PWWindowConvertPointFromOrientationToOrientation(location, 1, orientation, reference);
    const FNRect sideFrame = _PWWindowConvertRectFromOrientationToOrientation(
        referenceFrameForIdentifierInLayoutState(side->layoutElement()->identifier(), state), 1, orientation, reference);
    // With a side frame starting at 704 the swipe must start below 604; 604 itself is refused.
    return start.x < sideFrame.origin.x - kMinimumSwipeDistanceFromSideApp;
}

void HTMainDisplaySceneLayoutViewController::layoutElementViewControllerConfigureDisplayLayoutElement(HTLayoutElementViewController& controller,
                                                                                                    SHDisplayLayoutElement& element)
{
    // The base fills in the element first, so the level set below replaces whatever it gave. The
    // shown element is matched by identifier, not by address, as the controller and the state may
    // hold separate objects.
    HTSceneLayoutViewController::layoutElementViewControllerConfigureDisplayLayoutElement(controller, element);
    const auto state = mainLayoutState();
    const auto side = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
    const auto& shown = controller.layoutElement();
    if (side && shown && shown->identifier() == side->identifier() && layoutHasSideOverlay(state))
        element.setLevel(2);
}
