/*
 * Ties a finger on the divider between two applications to one workspace layout change. During the
 * drag a location becomes a region, and location and region together yield frames or transforms
 * for the primary and side views. When the gesture ends, its state, region, distance and touch
 * count select one final action, which is turned into a transition context, run as a child
 * transaction and followed by an animation. Timers, completion queues and view caches are shared
 * by successive touch-downs, because one transaction can serve several of them.
 */
#pragma once

#include "foundation/FNGeometry.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTMainDisplaySceneLayoutResizeUIManager.h"
#include "layout/HTSideAppState.h"
#include "workspace/HTSystemGestureWorkspaceTransaction.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Forward declarations are enough here because a shared_ptr member can be declared, copied and
// destroyed while its type is incomplete. Code that calls into one of these objects has to include
// the real header.
class FNTimer;
class GWAnimationSettings;
class GWUIAnimationFactory;
class HTLayoutElementContainerView;
class HTLayoutElementViewController;
class HTMainDisplayLayoutState;
class HTLayoutState;
class HTMainDisplaySceneLayoutViewController;
class HTSceneResizeSnakebiteGestureRecognizer;
class HTWorkspaceApplicationTransitionContext;
class SHUIApplicationSceneDeactivationAssertion;
class _HTSceneLayoutCoordinateSpace;
class _PWDynamicValueAnimation;

// What a divider location stands for.
enum HTAppResizeGestureRegion : unsigned {
    // Zero is also the initial value of lastResizeGestureRegion_, so a transaction that has not
    // yet recorded a region reads as None. The other values run from losing the primary
    // application (1) to losing the side one (6), with the two split layouts in the middle.
    HTAppResizeGestureRegionNone = 0,
    HTAppResizeGestureRegionWillSuspendPrimary = 1,
    HTAppResizeGestureRegionSlidePrimaryOff = 2,
    HTAppResizeGestureRegionHalfAndHalf = 3,
    HTAppResizeGestureRegionNarrow = 4,
    HTAppResizeGestureRegionSlideSideOff = 5,
    HTAppResizeGestureRegionWillSuspendSide = 6,
};
// Regions travel through this class as plain unsigned. The enum converts to it without a cast, but
// the way back needs one, and the compiler does not check that a number is a listed region.
std::string HTStringFromAppResizeGestureRegion(unsigned region);

// What the end of a divider gesture does.
enum HTAppResizeFinalAction : unsigned {
    // Actions and regions are both passed as unsigned, so mixing them up compiles. The numbers
    // even agree in places: 3 and 4 mean half and narrow in both enums, but 5 is SlideSideOff as a
    // region and PinSide as an action.
    HTAppResizeFinalActionNone = 0,
    HTAppResizeFinalActionSuspendPrimary = 1,
    // Suspending the side application has two values, 2 for a pinned one and 6 for an overlay one.
    // A test for the side application going away has to cover both.
    HTAppResizeFinalActionSuspendPinnedSide = 2,
    HTAppResizeFinalActionResizeSideToHalf = 3,
    HTAppResizeFinalActionResizeSideToNarrow = 4,
    HTAppResizeFinalActionPinSide = 5,
    HTAppResizeFinalActionSuspendOverlaySide = 6,
    HTAppResizeFinalActionUnpinSide = 7,
    HTAppResizeFinalActionUnsupportedPinSide = 8,
};
std::string HTStringFromAppResizeFinalAction(unsigned action);

// A cache key: an element controller with the size its view had when the key was made, so a
// cached view is reused only while the element keeps its size.
class HTAppResizeElementControllerCacheKey {
public:
    // The size is sampled once, here, and there is no setter, so a lookup after a resize needs a
    // newly built key. The default argument makes this the default constructor as well, giving a
    // key with no controller.
    explicit HTAppResizeElementControllerCacheKey(std::shared_ptr<HTLayoutElementViewController> controller = nullptr);

    const std::shared_ptr<HTLayoutElementViewController>& elementViewController() const { return elementViewController_; }
    // The size is kept as float while the gesture geometry below works in double, so a double
    // compared with it should first be narrowed in the same way.
    float elementViewWidth() const { return width_; }
    float elementViewHeight() const { return height_; }
    bool operator==(const HTAppResizeElementControllerCacheKey& other) const;
    // This ordering is what the two std::map caches use to find an entry; they call neither
    // operator== nor hash(). It must stay a strict weak ordering and treat as equivalent exactly
    // the keys that operator== calls equal.
    bool operator<(const HTAppResizeElementControllerCacheKey& other) const;
    std::size_t hash() const;
    std::string description() const;

private:
    // A strong reference: a key stored in a cache keeps its controller alive, so the address
    // cannot be reused by another controller while the entry exists.
    std::shared_ptr<HTLayoutElementViewController> elementViewController_;
    float width_ = 0;
    float height_ = 0;
};

// The transaction of one interactive use of the divider between the primary and the side
// application: while the finger moves it shows the resize placeholders and stretches, slides and
// dims the two application views; at the end it runs one layout change (resize, pin, unpin or
// suspend) as a child transaction, animates the views to their final frames and dismisses the
// placeholders, which completes it. A new touch-down on the same recognizer restarts the
// placeholders inside the same transaction. Main thread.
class HTAppResizeGestureWorkspaceTransaction : public HTSystemGestureWorkspaceTransaction,
                                               public HTMainDisplaySceneLayoutResizeUIManagerDelegate {
public:
    using Block = std::function<void()>;
    using Completion = std::function<void()>;

    HTAppResizeGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                           const std::shared_ptr<HTMainDisplaySceneLayoutViewController>& layoutViewController);
    explicit HTAppResizeGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTAppResizeGestureWorkspaceTransaction() override;

    // Static, so the zoom can be matched by code that has no transaction at hand. The settings are
    // handed out as const, so a caller who wants a variation has to make its own object.
    static std::shared_ptr<const GWAnimationSettings> resizeGestureZoomAnimationSettings();
    static std::shared_ptr<GWUIAnimationFactory> resizeGestureZoomAnimationFactory();
    // Returned by value because this class has no field for the recognizer, unlike the accessors
    // below, which return references to members.
    std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer> resizeGestureRecognizer() const;

    // This and the other accessors returning a const shared_ptr reference expose the member
    // itself. Copy the pointer before calling anything that may replace or reset the member, or
    // the reference will show the new value.
    const std::shared_ptr<HTMainDisplaySceneLayoutViewController>& layoutViewController() const { return layoutViewController_; }
    const std::shared_ptr<HTLayoutElementViewController>& primaryLayoutElementController() const { return primaryLayoutElementController_; }
    const std::shared_ptr<HTLayoutElementViewController>& sideLayoutElementController() const { return sideLayoutElementController_; }
    const std::shared_ptr<SHUIApplicationSceneDeactivationAssertion>& appDeactivationAssertion() const
    {
        return appDeactivationAssertion_;
    }
    const std::shared_ptr<HTMainDisplaySceneLayoutResizeUIManager>& resizeUIManager() const { return resizeUIManager_; }
    unsigned lastResizeGestureRegion() const { return lastResizeGestureRegion_; }
    const std::shared_ptr<HTMainWorkspaceTransaction>& currentWorkspaceTransaction() const { return currentWorkspaceTransaction_; }
    double currentWorkspaceTransactionStartDate() const { return currentWorkspaceTransactionStartDate_; }
    bool isResizingSpeculatively() const { return resizingSpeculatively_; }
    bool hasResizedSpeculatively() const { return hasResizedSpeculatively_; }
    bool isSlidingOffOverlaySideApp() const { return slidingOffOverlaySideApp_; }
    bool isFinishingWithOverlaySideAppDismissal() const { return finishingWithOverlaySideAppDismissal_; }
    bool lastGestureWasFullResizeGesture() const { return lastGestureWasFullResizeGesture_; }
    bool isPerformingFinalAction() const { return performingFinalAction_; }
    const std::shared_ptr<FNTimer>& longPressPinTimer() const { return longPressPinTimer_; }
    const std::shared_ptr<FNTimer>& pinUnpinTapTimer() const { return pinUnpinTapTimer_; }
    unsigned pendingFinalActionCount() const { return pendingFinalActionCount_; }
    unsigned currentGestureIdentifier() const { return currentGestureIdentifier_; }

    // Geometry of the gesture (pure: reads the layout, changes nothing).
    unsigned _resizeGestureRegionForLocation(double location) const;
    // Takes the location and not the region, so the speculative range does not have to coincide
    // with region borders.
    bool _isResizeGestureInSpeculativeResizeRegionForLocation(double location) const;
    HTSideAppPresentationWidth _sideAppWidthForResizeGestureRegion(unsigned region) const;
    // The layout state is an argument, not read from _layoutState(), so the question can also be
    // put about a layout that is not the current one.
    bool _canTransitionIntoFullResizeWithLayoutState(const std::shared_ptr<HTLayoutState>& state) const;
    static double _rubberbandingStartScreenEdgeMargin();
    double _maxRubberBandOffsetForAppWidth(double width) const;
    // The maximum comes before the minimum, and since the first four arguments are doubles a swap
    // compiles silently. For limits of 100 and 500 the call is (offset, 500, 100, range,
    // &outside). The last argument is an output, separate from the returned offset.
    static double _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(double offset, double maximum, double minimum,
                                                                          double range, bool* outside);
    // Location comes before region here, but region before location in the transform variant
    // below. Both convert implicitly, so swapped arguments compile: a location of 512.0 would
    // become region 512, and region 3 would become location 3.0.
    void _getPrimaryAppFrameSideAppFrameGrabberHorizontalOffsetForResizeGestureLocationRegionAllowRubberbanding(
        FNRect* primaryFrame, FNRect* sideFrame, double* grabberOffset, double location, unsigned region, bool rubberband) const;
    void _getPrimaryAppTransformSideAppTransformGrabberHorizontalOffsetForResizeGestureRegionLocationAllowRubberbanding(
        FNAffineTransform* primary, FNAffineTransform* side, double* grabberOffset, unsigned region, double location,
        bool rubberband) const;
    // The four amounts are ordered by application and then by kind: primary translation, primary
    // scale, side translation, side scale. The two functions below take the same pairs for one
    // application each.
    void _getPrimaryAppTransformSideAppTransformForPrimaryTranslationAmountPrimaryScaleAmountSideTranslationAmountSideScaleAmount(
        FNAffineTransform* primary, FNAffineTransform* side, double primaryTranslation, double primaryScale,
        double sideTranslation, double sideScale) const;
    void _getPrimaryAppTransformForPrimaryTranslationAmountPrimaryScaleAmount(FNAffineTransform* primary, double translation,
                                                                           double scale) const;
    void _getSideAppTransformForSideTranslationAmountSideScaleAmount(FNAffineTransform* side, double translation,
                                                                  double scale) const;
    // Style and width are passed in beside the state, so a frame can be computed for an
    // arrangement that is not in effect yet, such as the one a drag is heading for.
    FNRect _appFrameForElementWithRoleInLayoutStateWithSideAppPresentationStyleSideAppWidthInCoordinateSpaceWithHeight(
        HTLayoutRole role, const std::shared_ptr<HTLayoutState>& state, HTSideAppPresentationStyle style,
        HTSideAppPresentationWidth width, const std::shared_ptr<_HTSceneLayoutCoordinateSpace>& space, double height) const;

    // The end of a gesture.
    void _resizeGestureFinishedWithStateDividerPositionVelocityAbsoluteDistanceTraveledDirectionalDistanceTraveledNumberOfTouches(
        int state, double position, double velocity, double absoluteDistance, double directionalDistance, unsigned touches);
    // Works from a region and one distance, where the form above takes a divider position and both
    // an absolute and a directional distance. These inputs, less the velocity, are the ones the
    // choice of final action needs.
    void _resizeGestureFinishedWithStateGestureRegionVelocityDistanceTraveledNumberOfTouches(int state, unsigned region,
                                                                                          double velocity, double distance,
                                                                                          unsigned touches);
    // Only chooses; being const, it leaves the running to
    // _performFinalActionVelocityCompletionHandler. Velocity is not among its arguments: it is
    // passed on to the animation instead.
    unsigned _finalActionForGestureStateGestureRegionDistanceTraveledNumberOfTouches(int state, unsigned region,
                                                                                   double distance, unsigned touches) const;
    void _performFinalActionVelocityCompletionHandler(unsigned action, double velocity, Completion completion);
    unsigned _affectedLayoutRolesForFinalAction(unsigned action) const;
    // Describes the layout change without starting it. The context still has to be made into a
    // transaction by _transactionForExecutingApplicationTransitionContextEventLabel, and
    // _contextShowsAnEndedApplication can be asked about it before that.
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> _transitionContextForFinalAction(unsigned action) const;
    static bool _shouldObscureAppsBeforePerformingFinalAction(unsigned action);
    // The placeholder interface has two checkpoints in a final action: one state it must reach
    // before the views animate, and another, given by the next function, before it is dismissed.
    // This one is a member and can consult the current layout; the next is static and depends on
    // the action alone.
    unsigned _requiredResizeUIStateBeforeAnimatingViewsForFinalAction(unsigned action) const;
    static unsigned _requiredResizeUIStateBeforeDismissingResizeUIForFinalAction(unsigned action);
    void _animateElementViewsForFinalActionAnimationFactoryInitialVelocityCompletionHandler(
        unsigned action, const std::shared_ptr<GWUIAnimationFactory>& factory, double velocity, Completion completion);

    // HTSystemGestureWorkspaceTransaction
    void systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // HTMainDisplaySceneLayoutResizeUIManagerDelegate
    std::shared_ptr<PWView> resizeUIManagerCachedSceneSnapshotViewForLayoutElementViewController(
        HTMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<HTLayoutElementViewController>& controller) override;
    // The other half of the cached-view query above: a view reported here can be stored and handed
    // back when the manager next asks. The cache belongs to the transaction, so its views do not
    // depend on the manager's lifetime.
    void resizeUIManagerDidCreateSceneSnapshotViewForLayoutElementViewController(
        HTMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<PWView>& view,
        const std::shared_ptr<HTLayoutElementViewController>& controller) override;
    std::shared_ptr<HTAppResizingPlaceholderView> resizeUIManagerCachedResizingPlaceholderViewForLayoutElementViewController(
        HTMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<HTLayoutElementViewController>& controller) override;
    // Placeholders have their own map, apart from the snapshots, so an element can have a cached
    // view of one kind and none of the other.
    void resizeUIManagerDidCreateResizingPlacholderViewForLayoutElementViewController(
        HTMainDisplaySceneLayoutResizeUIManager& manager, const std::shared_ptr<HTAppResizingPlaceholderView>& view,
        const std::shared_ptr<HTLayoutElementViewController>& controller) override;
    void resizeUIManagerWillChangeToState(HTMainDisplaySceneLayoutResizeUIManager&, unsigned) override {}
    void resizeUIManagerWillChangeDisplayModeOfAppControllerToDisplayMode(HTMainDisplaySceneLayoutResizeUIManager&,
                                                                          const std::shared_ptr<HTAppContainerViewController>&,
                                                                          int) override
    {
    }

protected:
    void _begin() override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child) override;
    // Interruption is accepted at any moment, so it can arrive in the middle of a drag, with a
    // timer running or a child transaction still under way.
    bool _canBeInterrupted() const override { return true; }
    void _didInterruptWithReason(const std::string& reason) override;
    void _finishWithCompletionType(int completionType) override;

private:
    // shared_from_this() yields a base class pointer, and the static cast is unchecked but valid
    // because this object is of the target type. The object must already be owned by a shared_ptr,
    // so this cannot be used in the constructor or the destructor.
    std::shared_ptr<HTAppResizeGestureWorkspaceTransaction> self()
    {
        return std::static_pointer_cast<HTAppResizeGestureWorkspaceTransaction>(shared_from_this());
    }
    // For callbacks stored by objects this transaction owns, such as its timers: a strong capture
    // there would form a cycle and keep both alive. It goes through self(), so the same ownership
    // precondition applies.
    std::weak_ptr<HTAppResizeGestureWorkspaceTransaction> weakSelf() { return self(); }
    std::shared_ptr<HTMainDisplayLayoutState> _layoutState() const;
    HTSideAppPresentationStyle _sideStyle() const;
    HTSideAppPresentationWidth _sideWidth() const;
    bool _primaryHasAttributes(unsigned attributes) const;
    bool _sideIsSideSwitcher() const;
    static bool _pinningEnabled();
    std::shared_ptr<HTLayoutElementContainerView> _primaryView() const;
    std::shared_ptr<HTLayoutElementContainerView> _sideView() const;

    void _resizeGestureDidUpdate(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer);
    void _restartResizeUIWithGestureRecognizer(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer);
    void _longPressPinTimerDidFire();
    void _pinUnpinTapTimerDidFire();
    // Deals with both timers together. The transaction is reused for a new touch-down, so a timer
    // left over from one gesture could otherwise fire during the next.
    void _invalidateTimers();
    void _updateResizeUIFromGestureRecognizer(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer);
    void _updateFullResizeUIFromGestureRecognizer(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer);
    void _updateSlideOffUIFromGestureRecognizer(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer);
    // The distance is a separate argument, so the slide can be drawn for a distance other than the
    // one the recognizer reports.
    void _updateSlideOffUIWithDistanceGestureRecognizer(double distance,
                                                        const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer);
    void _beginSpeculativeResizeIfAppropriate();
    // Whether the context would show an application whose process ended during the gesture: its
    // exit waits behind this transaction, which must not launch it again first.
    static bool _contextShowsAnEndedApplication(const HTWorkspaceApplicationTransitionContext& context);
    std::shared_ptr<HTMainWorkspaceTransaction> _transactionForExecutingApplicationTransitionContextEventLabel(
        const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context, const std::string& label);
    void _addChildWorkspaceTransaction(const std::shared_ptr<HTMainWorkspaceTransaction>& child);
    // Waits for the layout change alone, whereas the function below waits for the whole final
    // action, which also includes the view animation. Choose by what the block needs to find
    // finished.
    void _performWhenCurrentWorkspaceTransactionCompletesUsingBlock(Block block);
    void _performWhenCurrentFinalActionCompletesUsingBlock(Block block);
    void _dismissResizeUIAnimated(bool animated);
    void _dismissResizeUI() { _dismissResizeUIAnimated(true); }

    // A block that queues another while this list is being run can make the vector reallocate,
    // which invalidates iterators and references into it.
    std::vector<Block> transactionCompletionBlocks_;
    std::vector<Block> finalActionCompletionBlocks_;
    // An element that changes size gets a new key, so entries for its earlier sizes remain,
    // holding their controller and view, until they are erased.
    std::map<HTAppResizeElementControllerCacheKey, std::shared_ptr<PWView>> cachedSnapshotViews_;
    std::map<HTAppResizeElementControllerCacheKey, std::shared_ptr<HTAppResizingPlaceholderView>> cachedPlaceholderViews_;
    // Tells whether a speculative resize is in progress now; the next flag remembers that one has
    // taken place.
    bool resizingSpeculatively_ = false;
    bool hasResizedSpeculatively_ = false;
    bool slidingOffOverlaySideApp_ = false;
    bool finishingWithOverlaySideAppDismissal_ = false;
    bool lastGestureWasFullResizeGesture_ = false;
    bool performingFinalAction_ = false;
    std::shared_ptr<HTMainDisplaySceneLayoutViewController> layoutViewController_;
    std::shared_ptr<HTLayoutElementViewController> primaryLayoutElementController_;
    std::shared_ptr<HTLayoutElementViewController> sideLayoutElementController_;
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> appDeactivationAssertion_;
    std::shared_ptr<HTMainDisplaySceneLayoutResizeUIManager> resizeUIManager_;
    unsigned lastResizeGestureRegion_ = 0;
    std::shared_ptr<HTMainWorkspaceTransaction> currentWorkspaceTransaction_;
    // Meaningful only together with currentWorkspaceTransaction_; the initial 0 is not a real
    // start time.
    double currentWorkspaceTransactionStartDate_ = 0;
    std::shared_ptr<FNTimer> longPressPinTimer_;
    std::shared_ptr<FNTimer> pinUnpinTapTimer_;
    // Unsigned, so increments and decrements must balance: one decrement too many at 0 wraps to
    // 4294967295 with a 32-bit unsigned, and the count would then not look finished.
    unsigned pendingFinalActionCount_ = 0;
    // Distinguishes the successive touch-downs served by one transaction, so deferred work can
    // compare the number it started with against the current one.
    unsigned currentGestureIdentifier_ = 0;
    // The physical slide of an overlay side application flung away, held while it runs.
    std::shared_ptr<_PWDynamicValueAnimation> sideSlideAnimation_;
};
