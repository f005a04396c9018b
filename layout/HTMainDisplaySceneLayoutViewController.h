/*
 * Declares the controller that lays out the main display's split screen and ties system state to
 * the layout. A transition passes through _beginLayoutStateTransitionWithContext() and ends in
 * _doCommonCleanupUponEndingLayoutTransitionWithContext(), which calls the private helpers that
 * settle what is held. Those helpers share the assertions and the lock reason stored at the end of
 * the class. The gesture manager, the deactivation assertion and the recoil list are filled on
 * split-screen devices alone, so code that uses them must expect empty ones. The object has to be
 * owned by a shared_ptr before mainSelf() is called.
 */
#pragma once

#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSideAppState.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <string>

class HTSceneLayoutAnimationWrapperView;
class GWAnimationSettings;
class GWUIAnimationFactory;
class HTAppStatusBarSettingsAssertion;
class HTMainDisplayLayoutState;
class HTMainDisplaySceneLayoutGestureManager;
class _PWDynamicValueAnimation;
class HTUIAnimationController;
class HTWorkspaceTransitionRequest;
class SHUIApplicationSceneDeactivationAssertion;

// The identifier of the side switcher when it stands in the side role.
inline constexpr const char* HTSideSwitcherLayoutIdentifier = "com.varnel.Hearth.builtin.SideSwitcher";
// Names the suppression begun for an overlay; it is stopped at the end of the first transition
// whose layout has none.
inline constexpr const char* HTSuppressKeyboardForSideAppOverlay = "HTSuppressKeyboardForSideAppOverlay";
// Stopped at the end of a transition even when the side switcher stays in the layout, unlike the
// overlay's suppression.
inline constexpr const char* HTSuppressKeyboardForSideSwitcherGesture = "HTSuppressKeyboardForSideSwitcherGesture";
inline constexpr const char* HTOrientationLockForDisplayedOverlay = "HTOrientationLockForDisplayedOverlay";

// The main display's scene layout view controller: its layouts are main-display layout states.
// Beyond the base it owns the split screen: where each role stands (geometry), which animation
// carries one layout to the next and how the primary and side views move, and the system-wide
// side effects of a layout: which scenes stay active beside a floating side application, where
// the keyboard may appear, whether the shell's status bar and rotation are held back and which
// wallpaper style shows behind the applications. Main thread only.
class HTMainDisplaySceneLayoutViewController : public HTSceneLayoutViewController {
public:
    using Completion = std::function<void(bool finished)>;
    using Settings = std::shared_ptr<const GWAnimationSettings>;
    using Request = std::shared_ptr<HTWorkspaceTransitionRequest>;
    using Animation = std::shared_ptr<HTUIAnimationController>;

    // The display is moved on to the base, and the layout starts from the initial main-display
    // state.
    explicit HTMainDisplaySceneLayoutViewController(std::shared_ptr<SHSDisplay> display);
    ~HTMainDisplaySceneLayoutViewController() override;

    // Gives null when there is no layout state or it is of another kind, so the result has to be
    // tested before use.
    std::shared_ptr<HTMainDisplayLayoutState> mainLayoutState() const;
    std::shared_ptr<HTLayoutElementViewController> breadcrumbLayoutElementController() const
    {
        return _layoutElementControllerForLayoutRole(HTLayoutRoleBreadcrumb);
    }
    // None on a device without split screen.
    const std::shared_ptr<HTMainDisplaySceneLayoutGestureManager>& layoutGestureManager() const { return layoutGestureManager_; }
    // Null on a device without split screen. A non-null result doesn't mean that the assertion is
    // acquired.
    const std::shared_ptr<SHUIApplicationSceneDeactivationAssertion>& overlayDeactivationAssertion() const
    {
        return overlayDeactivationAssertion_;
    }
    // Non-null while the last cleanup found an element in the primary role.
    const std::shared_ptr<HTAppStatusBarSettingsAssertion>& hideHearthStatusBarAssertion() const
    {
        return hideHearthStatusBarAssertion_;
    }
    // Holds a value while the orientation lock override is on for an overlay.
    const std::optional<std::string>& preventIconRotationReason() const { return preventIconRotationReason_; }

    // A side element floats over the primary in that layout.
    static bool layoutHasSideOverlay(const std::shared_ptr<HTLayoutState>& layout);
    // Decided by the identifier alone, not by the element's role; null gives false.
    static bool elementIsSideSwitcher(const std::shared_ptr<HTLayoutElement>& element);

    // Views.
    const std::shared_ptr<PWView>& _adornmentView();
    // Turns the container with the interface orientation, so that what is placed in it can use the
    // layout's own axes.
    void _layoutAdornmentContainer();
    // Puts the element views in order of preferred level. Reordering in mid-transition could
    // disturb the views being animated, so the call does nothing then, nor while reordering is
    // disabled. A view that isn't loaded is left unloaded.
    void _checkSubviewOrdering();
    // Calls nest: two of them need two calls of _reenableSubviewReordering() before the order is
    // checked again.
    void _disableSubviewReordering() { ++disableSubviewReorderingCount_; }
    void _reenableSubviewReordering();
    // Returns false when there is no gesture manager, and otherwise whatever the dismissal of the
    // grabbers reports.
    bool handleMenuButtonPress() override;
    // An app container asks to stand higher or lower.
    void appViewControllerPreferredLayoutLevelDidChange() { _checkSubviewOrdering(); }

    // Geometry.
    static bool getAnchorEdgeForLayoutRoleShouldReverseLayoutDirection(int* edge, HTLayoutRole role, bool reverse);
    static int convertAnchorEdgeToLayoutOrientation(int edge, int orientation);
    bool shouldReverseLayoutDirection() const;
    bool getAnchorEdgeForLayoutRole(int* edge, HTLayoutRole role) const;
    int anchorEdgeForLayoutRole(HTLayoutRole role) const;
    int anchorEdgeForPrimaryLayoutRole() const { return anchorEdgeForLayoutRole(HTLayoutRolePrimary); }
    int anchorEdgeForSideLayoutRole() const { return anchorEdgeForLayoutRole(HTLayoutRoleSide); }
    int layoutSpaceAnchorEdgeForPrimaryLayoutRole() const;
    int layoutSpaceAnchorEdgeForSideLayoutRole() const;
    int _edgeToAlignLayoutFrameForRoleInLayoutState(HTLayoutRole role, const std::shared_ptr<HTLayoutState>& state) const;
    static double _separatorWidth() { return 10.0; }
    static double _defaultWidthForSideApp();
    // Half of what a pinned pair leaves of that width, on the pixel grid.
    static double _halfWidthForLayoutWidth(double width);
    double _layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(HTLayoutRole role, HTSideAppPresentationStyle style,
                                                                          HTSideAppPresentationWidth width) const;
    double _layoutWidthForLayoutRoleInLayoutState(HTLayoutRole role, const std::shared_ptr<HTLayoutState>& state) const;
    FNSize _layoutSizeForRoleWithLayoutContext(HTLayoutRole role, const std::shared_ptr<HTLayoutState>& context) const;
    FNRect _layoutFrameForSizeWithRoleInLayoutState(FNSize size, HTLayoutRole role, const std::shared_ptr<HTLayoutState>& state) const;
    FNRect _visibleLayoutFrameForElementInLayoutState(const std::shared_ptr<HTLayoutElement>& element,
                                                     const std::shared_ptr<HTLayoutState>& state) const;
    FNSize _referenceSizeForRoleWithLayoutContext(HTLayoutRole role, const std::shared_ptr<HTLayoutState>& context) const;
    FNSize _referenceSizeForLayoutElementInLayoutState(const std::shared_ptr<HTLayoutElement>& element,
                                                       const std::shared_ptr<HTLayoutState>& state) const;
    FNSize _referenceSizeForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                const std::shared_ptr<HTLayoutState>& state) const;
    FNRect _referenceFrameForLayoutElementInLayoutState(const std::shared_ptr<HTLayoutElement>& element,
                                                        const std::shared_ptr<HTLayoutState>& state) const;
    FNRect _visibleReferenceFrameForElementInLayoutState(const std::shared_ptr<HTLayoutElement>& element,
                                                         const std::shared_ptr<HTLayoutState>& state) const;
    FNRect referenceFrameForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                const std::shared_ptr<HTLayoutState>& layoutState) const override;
    // The swipe test treats the result as a frame in orientation 1 and turns it to the layout's
    // orientation before comparing.
    FNRect referenceFrameForIdentifierInLayoutState(const std::string& identifier,
                                                    const std::shared_ptr<HTLayoutState>& layoutState) const override;
    FNRect referenceBoundsForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                 const std::shared_ptr<HTLayoutState>& layoutState) const override;
    FNRect referenceBoundsForIdentifierInLayoutState(const std::string& identifier,
                                                     const std::shared_ptr<HTLayoutState>& layoutState) const override;
    FNAffineTransform _transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
        HTLayoutRole role, const FNRect& frame, const FNAffineTransform& base, const std::shared_ptr<HTLayoutState>& state) const;
    bool _canResizeToHalfScreen() const;
    double _normalizedNarrowAppLocation() const;
    static double _normalizedHalfScreenAppLocation() { return 0.5; }
    // Where a divider drag starts to suspend the primary or the side application.
    double normalizedSuspendPrimaryLocation() const;
    double normalizedSuspendSideLocation() const;
    double _distanceFromEdgeForSideAppView() const;
    FNAffineTransform _slidingTransformForSideAppViewWithNewDistance(double distance) const;
    // Spring-like settles of a dragged side application or side switcher, made new for each use.
    static std::shared_ptr<_PWDynamicValueAnimation> _newSidePullDynamicAnimationForTargetValueWithStartValueWithInitialVelocityUnitSize(
        double target, double start, double velocity, double unitSize);
    std::shared_ptr<_PWDynamicValueAnimation> _newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(
        double target, double start, double velocity) const;
    std::shared_ptr<_PWDynamicValueAnimation> _newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(
        double target, double start, double velocity) const;
    std::shared_ptr<_PWDynamicValueAnimation> _newSideSwitcherDynamicAnimationForPresenting(bool presenting) const;

    // Choice and composition of the transition animation.
    Animation animationControllerForTransitionRequest(const Request& request);
    Animation animationControllerForRotatingWithTransitionRequest(const Request& request);
    Animation composedAnimationControllerForZoomingUpWithTransitionRequestUsing(const Request& request, const Animation& zoom);
    Animation composedAnimationControllerForZoomingDownWithTransitionRequestUsing(const Request& request, const Animation& zoom);
    Animation composedAnimationControllerForDosidoWithTransitionRequestUsing(const Request& request, const Animation& dosido);
    bool shouldPerformFullscreenAnimationForTransitionRequest(const Request& request) const;
    // A picture of the layout's elements in the roles of the mask, each at its reference frame in
    // the layout, an application's with an app view of its own (in its default mode until the
    // transition sets one).
    std::shared_ptr<HTSceneLayoutAnimationWrapperView> animationWrapperViewForLayoutStateRoleMask(
        const std::shared_ptr<HTLayoutState>& layout, HTLayoutRoleMask mask);
    // The same of every element.
    std::shared_ptr<HTSceneLayoutAnimationWrapperView> animationWrapperViewForLayoutState(const std::shared_ptr<HTLayoutState>& layout)
    {
        // The complement of 1 sets the bits other than the lowest, so bit 0 is the one left out of
        // the mask.
        return animationWrapperViewForLayoutStateRoleMask(layout, ~HTLayoutRoleMask{1});
    }
    static Settings _animationSettingsForPushAndPopWithDuration(double duration);
    static double _defaultPushPopDuration();

    Animation _rotateAppsAnimationControllerWithTransitionRequest(const Request& request);
    Animation _resizeAppsAnimationControllerWithTransitionRequest(const Request& request);
    Animation _sideOverlaySlideInAnimationControllerWithTransitionRequest(const Request& request);
    Animation _sideAppPopOffAnimationControllerWithTransitionRequest(const Request& request);
    Animation _sideAppMakePrimaryAnimationControllerWithTransitionRequest(const Request& request);
    Animation _primaryAppSlideOverAnimationControllerWithTransitionRequest(const Request& request);
    Animation _primaryAppPopOffAnimationControllerWithTransitionRequest(const Request& request);
    Animation _sideSwitcherPresentationAnimationControllerWithTransitionRequest(const Request& request);
    Animation _sideSwitcherDismissalAnimationControllerWithTransitionRequest(const Request& request);
    Animation _sideAppPresentationAnimationControllerWithTransitionRequestAnimationSettings(const Request& request,
                                                                                          const Settings& settings);
    Animation _sideAppDismissalAnimationControllerWithTransitionRequestAnimationSettings(const Request& request,
                                                                                        const Settings& settings);
    Animation _zoomDownAnimationControllerWithTransitionRequestAnimationSettings(const Request& request, const Settings& settings);

    // Animations of the element views.
    void pushLayoutElementViewControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<HTLayoutElementViewController>& controller, const Settings& settings, Completion completion);
    void popLayoutElementViewControllerWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _pushSideAppOverlayControllerDimOtherViewsWithAnimationSettingsFadeInCompletion(
        const std::shared_ptr<HTLayoutElementViewController>& controller, bool dim, const Settings& settings, bool fadeIn,
        Completion completion);
    void _pushSideAppOverlayControllerWithAnimationSettingsCompletion(
        const std::shared_ptr<HTLayoutElementViewController>& controller, const Settings& settings, Completion completion);
    void _pushSideAppControllerForSwitcherWithAnimationSettingsFadeInCompletion(
        const std::shared_ptr<HTLayoutElementViewController>& controller, const Settings& settings, bool fadeIn,
        Completion completion);
    void _popSideAppControllerWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _makeSideAppControllerPrimaryWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _slideInSideAppWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _fadeInSideAppWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _slideOutSideAppWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _fadeOutSideAppWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _slideOutScenesForZoomDownWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _fadeOutScenesForZoomDownWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _fadeInLayoutElementViewInRoleWithAnimationSettingsCompletion(HTLayoutRole role, const Settings& settings,
                                                                       Completion completion);
    void _fadeOutLayoutElementViewInRoleWithAnimationSettingsCompletion(HTLayoutRole role, const Settings& settings,
                                                                        Completion completion);
    // Rotation and resizing: they reach their end at once.
    void _rotateAppViewsWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    void _resizeAppViewsWithAnimationSettingsCompletion(const Settings& settings, Completion completion);
    // The side application shrinks into its page of the side switcher (presenting), or the chosen
    // page grows into the side application, on the side-switcher spring.
    void _transitionToOrFromSideSwitcherForPresentingCompletion(bool presenting, Completion completion);

    // Recoil: the layout shrinks a little (0.98) while anyone asks, with the home wallpaper behind.
    // Only priority 0 exists.
    void setRecoilForPriorityWithAnimationFactory(bool recoil, unsigned priority,
                                                  const std::shared_ptr<GWUIAnimationFactory>& factory)
    {
        // The amount is passed on withdrawal too, because it is the key by which the entry is
        // found; beginning and ending a recoil must therefore use the same figure.
        setRecoilAmountForPriorityWithAnimationFactory(recoil, 0.98, priority, factory);
    }
    // Requests are counted, so a call with recoil true needs a matching one with false and the
    // same amount and priority. Where the list is filled, the priority must be below its size,
    // which is 1. Even a withdrawal that matches nothing applies the wallpaper and the scale
    // again.
    void setRecoilAmountForPriorityWithAnimationFactory(bool recoil, double amount, unsigned priority,
                                                        const std::shared_ptr<GWUIAnimationFactory>& factory);
    // The list is tested first because front() on an empty vector is undefined. Requests are
    // looked for in the first slot alone.
    bool isRecoiling() const { return !recoilRequesters_.empty() && !recoilRequesters_.front().empty(); }
    // Works from the list as it stands, so the requesters must be updated before the call. The
    // wallpaper is dealt with first, so the home style has been asked for before the layout
    // shrinks and uncovers it.
    void _recoilByHighestPriorityWithAnimationFactory(const std::shared_ptr<GWUIAnimationFactory>& factory);
    // The scale is absolute, not multiplied onto the last one, so 1 restores full size. Nothing
    // happens if the controller has gone or its view isn't loaded when the actions run.
    void _recoilMainSceneLayoutWithAnimationFactory(double scale, const std::shared_ptr<GWUIAnimationFactory>& factory);

    // HTLayoutElementViewControllerDelegate
    // A tap on a dimmed element puts an overlay side application away, or returns to the breadcrumb
    // application beside a pinned one.
    void handleDimmingViewTapForLayoutElementViewController(HTLayoutElementViewController& controller) override;
    // Only in the primary beside a side application, and well clear of it.
    bool shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(FNPoint location,
                                                                                   HTLayoutElementViewController& controller) override;
    // An overlay side application's scene stands above the others.
    void layoutElementViewControllerConfigureDisplayLayoutElement(HTLayoutElementViewController& controller,
                                                                  SHDisplayLayoutElement& element) override;

    // HTSceneLayoutViewController
    // The base's app view, with its status bar hidden in every role but the primary.
    std::shared_ptr<HTAppView> appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
        const std::shared_ptr<HTApplication>& application, HTLayoutRole role, const std::shared_ptr<HTLayoutState>& layoutState,
        const std::shared_ptr<HTAppViewHostRequester>& requester) override;
    // What this takes for an overlay outlasts the transition; the common cleanup lets go of it
    // once a layout without an overlay has been reached.
    void _beginLayoutStateTransitionWithContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context) override;
    // An overlay raises the level of the elements beneath it by one: from 0 to 1, and the
    // breadcrumb's from 1 to 2.
    int _dimmingLevelForElementInLayout(const std::shared_ptr<HTLayoutElement>& element,
                                        const std::shared_ptr<HTLayoutState>& layout) const override;
    // To be called during a transition only; outside one it raises an internal inconsistency.
    bool _presentationChangesSignificantlyOnTransitioningFromLayoutElementToLayoutElement(
        const std::shared_ptr<HTLayoutElement>& from, const std::shared_ptr<HTLayoutElement>& to) const override;
    // While the user resizes, the answer is no for whatever view is given. While a layout gesture
    // is busy, the side view alone, recognised by its address, is left to the gesture and other
    // views may be repositioned.
    bool _shouldRepositionViewAfterTransition(PWView& view) const override;
    // Stricter than the repositioning test: a busy gesture holds back the affordances of the
    // primary as well as the side view, so the argument plays no part.
    bool _shouldAdjustViewAffordancesAfterTransition(PWView& view) const override;
    bool _shouldRotateToLayoutOrientation(int orientation) const override;

    // PWViewController
    void loadView() override;
    // The adornment container and the order of the views are settled before the base lays out.
    // During a transition the order check returns at once, while the container is still fitted to
    // the view.
    void viewWillLayoutSubviews() override;

protected:
    void _addLayoutElementViewControllerForLayoutElementEntity(const std::shared_ptr<HTLayoutElementViewController>& controller,
                                                               const std::shared_ptr<HTLayoutElement>& element,
                                                               const std::shared_ptr<HTWorkspaceEntity>& entity) override;
    void _doCommonCleanupUponEndingLayoutTransitionWithContext(const std::shared_ptr<HTWorkspaceTransitionContext>& context) override;

private:
    using AnimationBlock = std::function<void(const std::shared_ptr<HTLayoutState>& from, const std::shared_ptr<HTLayoutState>& to,
                                              const std::shared_ptr<HTLayoutElementViewController>& controller, Completion completion)>;
    using Precondition = std::function<bool(const std::shared_ptr<HTLayoutState>& from, const std::shared_ptr<HTLayoutState>& to)>;
    using Action = std::function<void(HTMainDisplaySceneLayoutViewController& layout, const Settings& settings, Completion completion)>;

    // Lets blocks take a weak_ptr of this type. shared_from_this() needs a living shared_ptr
    // owner, so this isn't for use in the constructor or the destructor.
    std::shared_ptr<HTMainDisplaySceneLayoutViewController> mainSelf()
    {
        return std::static_pointer_cast<HTMainDisplaySceneLayoutViewController>(shared_from_this());
    }
    // Gestures waiting to complete count as busy too, so the end of a transition leaves the side
    // view alone until the gesture has finished with it.
    bool anyLayoutGestureBusy() const;
    Animation makeLayoutAnimation(const char* name, const Request& request, const Settings& settings, Action action);
    // Keeps the assertion while the layout still has an overlay. When one overlay follows another,
    // the beginning of the next transition acquires it again with the new side identifier.
    void _dropResignActiveAssertionForEndingLayoutStateTransition();
    // The overlay's suppression outlasts the transition while a side element floats; the side
    // switcher's ends here whatever the layout.
    void _stopSuppressingKeyboardForEndingLayoutStateTransition();
    void _acquireOrReleaseHideHearthStatusBarAssertionIfNecessary();
    // Acts only on a change: the override is enabled on reaching an overlay layout and disabled on
    // leaving it, so repeated calls with the same kind of layout do nothing.
    void _acquireOrReleaseOrientationLockIfNecessary();
    // Works at priority 3, apart from the recoil's entry at priority 5, so setting or removing the
    // one is not a change to the other.
    void _updateWallpaperStyle();
    // Applications still in the layout get their style at priority 1, and those that only took
    // part in the transition lose it. The entry at priority 2 is removed for both. If A gives way
    // to B, A loses 1 and 2, while B is set at 1 and loses 2.
    void _updatePerApplicationHomescreenWallpaperStyles();
    std::shared_ptr<_HTSceneLayoutCoordinateSpace> coordinateSpaceForState(const std::shared_ptr<HTLayoutState>& state) const;
    FNRect frameOfControllerInState(const std::shared_ptr<HTLayoutElementViewController>& controller,
                                    const std::shared_ptr<HTLayoutState>& state) const;
    void _animateInLayoutElementViewInRole(HTLayoutRole role, const Settings& settings, AnimationBlock block, Completion completion);
    void _animateOutLayoutElementViewInRole(HTLayoutRole role, const Settings& settings, AnimationBlock block, Completion completion);
    void _animateLayoutElementViewController(const std::shared_ptr<HTLayoutElementViewController>& controller,
                                             const Settings& settings, const Precondition& precondition,
                                             const AnimationBlock& block, Completion completion);
    static void reportFailedPreconditions(Completion& completion);
    void checkAnimationPreconditions() const;

    // Made with a plain pointer to this object, so the destructor has to invalidate it.
    std::shared_ptr<HTMainDisplaySceneLayoutGestureManager> layoutGestureManager_;
    // Made by the first call of _adornmentView(). Go through that method and not the field, which
    // may still be null.
    std::shared_ptr<PWView> layoutOrientedAdornmentContainer_;
    // While this is above zero, _checkSubviewOrdering() does nothing.
    unsigned disableSubviewReorderingCount_ = 0;
    // Made once, then acquired and relinquished as overlays come and go.
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> overlayDeactivationAssertion_;
    // Unlike the deactivation assertion, made anew for each stretch with a primary element. The
    // pointer itself records whether the assertion is held, so repeated calls with an unchanged
    // layout take no second one.
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideHearthStatusBarAssertion_;
    // The reason the override was enabled with, kept so that it is disabled under the same one.
    std::optional<std::string> preventIconRotationReason_;
    // Per priority, the amounts asked for; none on a device without split screen.
    std::vector<std::multiset<double>> recoilRequesters_;
    std::shared_ptr<_PWDynamicValueAnimation> sideSwitcherTransitionAnimation_;
};
