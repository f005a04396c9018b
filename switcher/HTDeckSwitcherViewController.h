/*
 * Runs the switcher's card deck and defines the small record kept for a card on its way in or out.
 * The switcher drives it with item lists, transitions, insertions and removals, while the scroll
 * view, the cards, the page view provider and the suggestion controller call back through the
 * delegate interfaces it implements. The long layout queries take an index and a scroll progress
 * as arguments, so they can measure a state the deck is not in; the short forms take the index
 * alone. The methods share the item list, the card map, the insertion statuses and the transition
 * flags, which have to stay in step.
 */
#pragma once

#include "switcher/HTSwitcherAppSuggestionViewController.h"

#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherPageViewProvider.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/_PWSettings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Each of these types appears below only inside a std::shared_ptr, which can be declared, copied
// and destroyed while its type is incomplete. An inline body that calls into one of them would
// need the full header.
class GWAnimationSettings;
class GWUIAnimationFactory;
class HTAppView;
class HTAppSwitcherScrollView;
class HTAppSwitcherSettings;
class HTDisplayItem;
class _PWDynamicValueAnimation;

// A card being inserted, removed or swiped away, and how far that has gone.
struct HTDeckInsertionRemovalStatus {
    // Style and direction are both plain std::uint32_t with the values 0 and 1, so the compiler
    // accepts one in place of the other.
    // _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress takes direction before style,
    // the reverse of the field order here, so arguments copied from an initializer of this struct
    // would be swapped.
    static constexpr std::uint32_t kStyleSlide = 0;
    static constexpr std::uint32_t kStyleKillDrag = 1;
    static constexpr std::uint32_t kDirectionBehind = 0;
    static constexpr std::uint32_t kDirectionInFront = 1;

    // A default-made record is a complete, valid status: a slide, behind, at progress 0.
    std::uint32_t style = kStyleSlide;
    std::uint32_t direction = kDirectionBehind;
    float progress = 0;
};

// The card-deck switcher: the display items as a stack of cards in one horizontal scroll view,
// card 0 in front at the trailing side. One normalized scroll progress places every card: its
// depth follows from the progress and its position, scale, blur and opacities from its depth.
// Cards have views only while visible or where they must stay in the view hierarchy (the home
// card, services, remote alerts, the card returned to, live applications); the deck keeps the
// card under a dragging finger and snaps flings to resting cards, slides cards in and out while
// the one looked at stays still, and zooms from and into the application it opens from or to.
class HTDeckSwitcherViewController : public PWViewController,
                                     public HTMainAppSwitcherContentViewControlling,
                                     public PWScrollViewDelegate,
                                     public HTDeckSwitcherItemContainerDelegate,
                                     public HTDeckSwitcherPageViewProviderDelegate,
                                     public HTSwitcherAppSuggestionViewControllerDelegate,
                                     public _PWSettingsKeyObserver {
public:
    using Items = HTMainAppSwitcherContentViewControlling::Items;
    using ScrollingCompletion = std::function<void(bool finished)>;
    // The conversion gives the largest std::size_t, so a test such as index < count rejects it
    // along with other indices out of range. Compare before doing arithmetic: kNotFound + 1 wraps
    // to 0 and would pass for the front card.
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    static constexpr const char* kParallaxDisablingReason = "HTAppSwitcherParallaxDisablingReason";
    static constexpr const char* kWallpaperAnimationDisablingReason = "HTAppSwitcherWallpaperAnimationDisablingReason";
    static constexpr const char* kWallpaperRequirementReason = "App Switcher Visible";
    static constexpr int kWallpaperStylePriority = 9;
    // Removal reasons: the main switcher's own, the user swiped the card away, the deck shortens
    // a dismissal.
    static constexpr int kRemovalReasonSystem = 0;
    // Reasons travel as a plain int through
    // removeDisplayItemUpdateScrollPositionForReasonCompletion, so a new one needs a value that
    // differs from 0, 1 and 2.
    static constexpr int kRemovalReasonUserKill = 1;
    static constexpr int kRemovalReasonShortenDismissal = 2;

    HTDeckSwitcherViewController();
    ~HTDeckSwitcherViewController() override;

    // The scale switcher snapshots are taken at on this device.
    static double snapshotScale();

    // HTMainAppSwitcherContentViewControlling
    std::shared_ptr<PWViewController> contentViewController() override;
    void invalidate() override;
    // The two bools stand side by side and a swapped call still compiles: interactive comes first,
    // then presenting. A gesture that leads into the deck is true, true; one that leads out of it
    // is true, false.
    void startInteractiveTransitionPresentingWithRequest(bool interactive, bool presenting,
                                                         const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    void endInteractionWithCommitment(bool commit) override;
    void setTransitionParameters(HTSwitcherTransitionParameters parameters) override;
    std::shared_ptr<HTDisplayItem> nextDisplayItem() override;
    void endTransitionWithSuccessCompletion(bool success, FinishedCompletion completion) override;
    // While transitioning_ is false the answer is false, whatever request is stored. Otherwise the
    // pointers are compared, so only the very same request object matches, not one with equal
    // contents; a null request matches a running transition that has none stored.
    bool isTransitioningForRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request) const override
    {
        return transitioning_ && transitionRequest_ == request;
    }
    void animatePresentationForTransitionRequestWithCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                               Completion completion) override;
    void animateDismissalToDisplayItemForTransitionRequestWithCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                         const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                         Completion completion) override;
    void insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, std::size_t index,
                                                                bool updateScrollPosition, FinishedCompletion completion) override;
    void removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item, bool updateScrollPosition,
                                                                  int reason, FinishedCompletion completion) override;
    void replaceDisplayItemWithDisplayItemCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                     const std::shared_ptr<HTDisplayItem>& replacement,
                                                     ReplaceCompletion completion) override;
    std::shared_ptr<HTDisplayItem> _returnToDisplayItem() const override { return returnToDisplayItem_; }
    // This setter and the ones below it down to _setInitialLayoutState just replace the stored
    // pointer; no layout or restyling follows from the call. Whoever changes an item while cards
    // are showing has to see to the layout as well. Null clears the value.
    void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override { returnToDisplayItem_ = item; }
    std::shared_ptr<HTDisplayItem> _returnToSideDisplayItem() const override { return returnToSideDisplayItem_; }
    void _setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override { returnToSideDisplayItem_ = item; }
    std::shared_ptr<HTDisplayItem> _initialDisplayItem() const override { return initialDisplayItem_; }
    void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override { initialDisplayItem_ = item; }
    std::shared_ptr<HTLayoutState> _initialLayoutState() const override { return initialLayoutState_; }
    void _setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state) override { initialLayoutState_ = state; }
    // Returns a reference to the deck's own list, so later insertions and removals show through
    // it. Take a copy before looping if the loop body can lead to a change of the list.
    const Items& displayItems() const override { return displayItems_; }
    void setDisplayItems(const Items& items) override;
    // Null if no delegate was set or it has since been destroyed, so test the result. Keep it in a
    // local variable across several calls: the shared pointer holds the delegate alive for that
    // long, while locking anew for each call may give null halfway.
    std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate>& delegate) override { delegate_ = delegate; }
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override { legibilitySettings_ = settings; }
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion() const override { return bestAppSuggestion_; }
    void setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion) override;
    // Answers for pageForDisplayItem, which a caller may use when this is true; the two have to
    // change together.
    bool respondsToPageForDisplayItem() const override { return true; }
    const std::shared_ptr<HTSwitcherAppSuggestionViewController>& suggestionViewController() const { return suggestionViewController_; }
    // HTSwitcherAppSuggestionViewControllerDelegate
    void suggestionViewControllerActivatedSuggestion(HTSwitcherAppSuggestionViewController& controller,
                                                     const std::shared_ptr<HTBestAppSuggestion>& suggestion) override;
    int orientationForSuggestionViewController(HTSwitcherAppSuggestionViewController& controller) override;
    std::shared_ptr<HTAppSwitcherPageView> pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;

    HTSwitcherTransitionParameters transitionParameters() const { return transitionParameters_; }
    bool isTransitioning() const { return transitioning_; }
    bool isPresenting() const { return presenting_; }
    bool isTransitionInteractive() const { return interactive_; }
    bool _isReadyForScrollViewLayout() const { return configuredScrollviewForThisPresentation_; }
    bool isInvalidated() const { return invalidated_; }
    const std::shared_ptr<PWView>& backgroundDarkeningView() const { return backgroundDarkeningView_; }

    // Cards.
    const std::map<std::string, std::shared_ptr<HTDeckSwitcherItemContainer>>& _visibleItemContainers() const
    {
        // This is the live map, not a copy. Erasing a card invalidates iterators to its entry, so
        // a loop that may remove cards has to collect the keys first or step past an entry before
        // erasing it.
        return visibleItemContainers_;
    }
    // Being const, this lookup cannot add a card to the map. The private
    // _itemContainerForDisplayItem, which differs in name only by the underscore, is not const and
    // so carries no such promise; check which of the two a call means.
    std::shared_ptr<HTDeckSwitcherItemContainer> itemContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    std::pair<std::uint32_t, std::uint32_t> _visibleItemRange() const { return visibleItemRange_; }
    const std::shared_ptr<HTDeckSwitcherPageViewProvider>& pageViewProvider() const { return pageViewProvider_; }
    bool _wantsToStayInViewHierarchy(const std::shared_ptr<HTDisplayItem>& item) const;
    void _updateVisibleItems();
    virtual void _applyStyleToItemContainerForceRealBlur(HTDeckSwitcherItemContainer& container, bool forceRealBlur);
    void _applyVisibleMarginToItemContainer(HTDeckSwitcherItemContainer& container);
    double _titleAndIconOpacity() const;
    // The card in front at a point of the scroll view's content.
    std::size_t _topIndexAtPoint(FNPoint point) const;

    // Scrolling.
    bool isScrolling() const { return scrolling_; }
    void setScrolling(bool scrolling);
    bool _scrollViewThinksItsScrolling();
    // The completion is taken by value because an animated scroll ends after this call has
    // returned. Anything it captures by reference must still exist then.
    void _setContentOffsetAnimatedCompletion(FNPoint offset, bool animated, ScrollingCompletion completion);
    void _cancelScrolling();
    void _updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(std::size_t index, bool animated,
                                                                       ScrollingCompletion completion);
    // The threshold is higher while the deck scrolls, so a slanted sideways drag is less apt to
    // swipe a card away. A travel of 50 passes on a deck at rest, where 30 is enough, but not
    // during scrolling, where 100 is needed. A scrolling_ flag left true would therefore also make
    // cards harder to remove.
    double _killGestureHysteresis() const { return scrolling_ ? 100 : 30; }
    virtual bool _shouldAdjustScrollViewTracking() const { return true; }
    // Gives kNotFound while no card is grabbed, so test it before using it as a subscript.
    std::size_t grabbedDraggingIndex() const { return grabbedDraggingIndex_; }
    // Takes three points of one type in a row: the proposed offset, the drag's start and the
    // finger's first location. Nothing but their order tells them apart.
    double _adjustedOffsetXForIndexOffsetStartOriginalLocationInView(std::size_t index, FNPoint offset, FNPoint start,
                                                                     FNPoint originalLocationInView);
    // The resting offset for a lift at the proposed target with that speed.
    FNPoint _snappedTargetContentOffsetForVelocity(FNPoint target, FNPoint velocity);

    // Insertion and removal bookkeeping: while any card has a status the front card keeps at
    // least the x origin and scale it had when the first began.
    void _beginInsertionOrRemovalOfDisplayItemDirectionStyleProgress(const std::shared_ptr<HTDisplayItem>& item,
                                                                     std::uint32_t direction, std::uint32_t style,
                                                                     float progress);
    // Changes the progress of a status that has been begun; style and direction are set at the
    // beginning and are not arguments here.
    void _updateProgressOfInsertingOrRemovingDisplayItemProgress(const std::shared_ptr<HTDisplayItem>& item, float progress);
    // Closes what the begin call opened for the same item. A begin without its end leaves
    // statuses_ non-empty, so _insertingOrRemovingDisplayItems stays true and the front card stays
    // held to its recorded minimums.
    void _endInsertionOrRemovalOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    bool _insertingOrRemovingDisplayItems() const { return !statuses_.empty(); }
    // Returns a copy, so writing to the result does not move the card; go through the update
    // method for that. The record has no field meaning "no status", and a default one looks like a
    // slide that has just begun.
    HTDeckInsertionRemovalStatus _insertionRemovalStatusForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;

    std::shared_ptr<PWScrollView> scrollView();
    std::shared_ptr<HTAppSwitcherScrollView> switcherScrollView();

    // Scroll progress and content offset.
    double _normalizedScrollProgress();
    void _setNormalizedScrollProgressAnimatedCompletion(double progress, bool animated, ScrollingCompletion completion);
    // Takes the count as an argument, so the size of a deck with one card more or less can be
    // worked out before the list itself changes.
    virtual FNSize _scrollViewContentSizeForDisplayItemCount(std::size_t count);
    double _contentSizeDeltaForItemDeletion();

    // Depth and its inverse.
    double _effectiveIndexForIndex(std::size_t index) const;
    double _effectiveInsertionRemovalSlideInProgressForIndex(std::size_t index) const;
    virtual bool _shouldUseDepth() const { return true; }
    double _depthForIndexDisplayItemsCountScrollProgressIgnoringKillOffset(std::size_t index, std::size_t count,
                                                                          double scrollProgress, bool ignoringKillOffset) const;
    // Undoes the depth calculation above, which holds only when both get the same index, count and
    // kill-offset flag. A change to one formula has to be matched in the other, or a progress
    // turned into a depth and back would land elsewhere.
    double _scrollProgressForIndexDisplayItemsCountDepthIgnoringKillOffset(std::size_t index, std::size_t count,
                                                                          double depth, bool ignoringKillOffset) const;

    // Positions.
    virtual float _leadingOffsetForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringKillingAdjustments(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringKillingAdjustments);
    // The last three arguments are all bools, in the order scroll offset, killing adjustments,
    // pinning, so a swapped pair compiles and yields a different frame.
    virtual FNRect _frameForIndexDisplayItemsCountTransitionParametersScrollProgressIgnoringScrollOffsetIgnoringKillingAdjustmentsIgnoringPinning(
        std::size_t index, std::size_t count, HTSwitcherTransitionParameters parameters, double scrollProgress,
        bool ignoringScrollOffset, bool ignoringKillingAdjustments, bool ignoringPinning);
    FNRect _frameForIndex(std::size_t index);
    // Goes the opposite way from the frame calculation: from a wanted frame origin to the scroll
    // progress that gives it. Both are virtual, so a subclass that places its cards differently
    // has to override them as a pair.
    virtual double _scrollProgressForIndexDisplayItemsCountProgressPresentedFrameOriginIgnoringScrollOffset(
        std::size_t index, std::size_t count, double progressPresented, double frameOrigin, bool ignoringScrollOffset);
    double _desiredXOriginForQuantizedTopPage();
    // How much of a card stays visible where cards rest on each other.
    virtual double _preferredRestingVisibleMarginForBounds(const FNRect& bounds) const;
    // The scroll progress that puts the card at the index in the middle, its predecessor resting
    // at the trailing side.
    double _scrollProgressForCenteringIndex(std::size_t index);

    // Scale.
    static double _scaleForPresentedProgress(double progress) { return 1 - progress + 0.75 * progress; }
    // For the presented progress, _scaleForPresentedProgress above runs from 1 at 0 through 0.875
    // at 0.5 to 0.75 at 1. It does not clamp: a progress of 1.2 gives 0.7, so a value that
    // overshoots carries on into the scale.
    double _scaleForTransformForIndexProgressPresentedScrollProgress(std::size_t index, double progressPresented,
                                                                     double scrollProgress) const;
    FNAffineTransform _transformForIndexProgressPresentedScrollProgress(std::size_t index, double progressPresented,
                                                                        double scrollProgress) const;
    FNAffineTransform _transformForIndex(std::size_t index);
    // Expects the frame before scaling. Handing in one that has already been through a transform
    // would shrink the card twice.
    FNRect _scaleTransformedFrameForIndexWithUntransformedFrameScrollProgress(std::size_t index, const FNRect& frame,
                                                                              double scrollProgress) const;
    FNRect _scaleTransformedFrameForIndex(std::size_t index);
    // The index is a float here, unlike the std::size_t of the other queries, so a place between
    // two cards can be asked for, such as 1.5. Do not pass kNotFound: as a float it is just a very
    // large position.
    double _scaleTransformedXOriginScrollProgress(float index, double scrollProgress);

    // Blur, opacity, titles.
    double _blurForIndexScrollProgress(std::size_t index, double scrollProgress) const;
    double _blurForIndex(std::size_t index);
    virtual double _opacityForIndexScrollProgress(std::size_t index, double scrollProgress) const;
    double _opacityForIndex(std::size_t index);
    virtual double _titleOpacityForIndexScrollProgress(std::size_t index, double scrollProgress) const;
    // Whether the cards show their own icons and titles (a deck may draw them apart).
    virtual bool _shouldShowIconAndTitleInItemContainers() const { return true; }
    // A card came on screen or went.
    virtual void _didAddVisibleItemContainerForDisplayItem(const std::shared_ptr<HTDeckSwitcherItemContainer>&,
                                                           const std::shared_ptr<HTDisplayItem>&)
    {
    }
    // Receives the item without its card, so an override that keeps something for each card has to
    // find it by item. This hook and the one for added cards have empty bodies, so an override
    // need not call the base.
    virtual void _didRemoveVisibleItemContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>&) {}
    double _titleOpacityForIndex(std::size_t index);

    // Visibility.
    bool _isIndexVisible(std::size_t index);
    bool _isItemVisible(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTDisplayItem> _topVisibleItem();

    // Page views inside cards.
    FNSize _contentSizeForPageViewOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    FNSize _sizeForPageViewOfDisplayItemProgressPresented(const std::shared_ptr<HTDisplayItem>& item, double progress);

    void _applyPrototypeSettingsToConstants();
    // Where the card's page lies inside it.
    FNRect _frameForPageViewOfDisplayItemFullyPresented(const std::shared_ptr<HTDisplayItem>& item, bool fullyPresented);

    // Insertion and removal.
    void _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(
        std::size_t prior, std::size_t subsequent, const std::function<void(Items&)>& mutation);
    // The list must be edited inside the mutation, so that the scroll position can be corrected
    // for exactly that change; edits made outside it would let the cards jump. The original index
    // is the one from before: with card 1 removed, the card at original index 2 is found at 1
    // afterwards. An empty function throws std::bad_function_call when called.
    void _updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(
        const std::shared_ptr<HTDisplayItem>& item, std::size_t originalIndex, const std::function<void(Items&)>& mutation);
    // The slide spring from 1 to 0; the applier gets each value.
    void _runInsertionRemovalSlideAnimation(std::function<void(double)> applier, std::function<void()> completion);

    // Transitions.
    std::size_t _indexForPresentationOrDismissalIsPresenting(bool presenting) const;
    void _minimizeScrollDistanceForDismissalToItem(const std::shared_ptr<HTDisplayItem>& item);
    // Virtual so that a subclass can leave the deck where it stands when it closes onto the item.
    virtual bool _shouldScrollForDismissalToItem(const std::shared_ptr<HTDisplayItem>& item);
    virtual std::shared_ptr<GWUIAnimationFactory> _animationFactoryForWallpaper() const;
    bool isWallpaperConfigured() const { return wallpaperConfigured_; }
    void _cleanupDisappearedItemContainers();
    // The side application goes off the screen while the deck shows, its live view kept hidden
    // here so it shows nowhere else, and comes back as the deck goes.
    void _hideSideAppForPresentation();
    void _unhostSideApp();
    void _revealSideAppForDismissalWithTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    virtual std::shared_ptr<const GWAnimationSettings> _animationSettingsForHidingSideAppForPresentation() const;
    virtual std::shared_ptr<const GWAnimationSettings> _animationSettingsForRevealingSideAppForDismissal() const;
    virtual bool _shouldFadeInToRevealSideAppForDismissal() const { return false; }
    // Sharing this pointer shares ownership: a caller that stores a copy keeps the live view alive
    // after the deck has let go of it.
    const std::shared_ptr<HTAppView>& hideSideAppView() const { return hideSideAppView_; }

    // HTDeckSwitcherItemContainerDelegate
    bool isDisplayItemOfContainerRemovable(HTDeckSwitcherItemContainer& container) override;
    bool shouldShowIconAndLabelOfContainer(HTDeckSwitcherItemContainer& container) override;
    void killDisplayItemOfContainerWithVelocity(HTDeckSwitcherItemContainer& container, float velocity) override;
    bool canSelectDisplayItemOfContainerNumberOfTaps(HTDeckSwitcherItemContainer& container, int taps) override;
    void selectedDisplayItemOfContainer(HTDeckSwitcherItemContainer& container) override;
    FNRect frameForPageViewOfContainerFullyPresented(HTDeckSwitcherItemContainer& container, bool fullyPresented) override;
    void scrollViewKillingProgressUpdatedOfContainer(float progress, HTDeckSwitcherItemContainer& container) override;
    float minimumVerticalTranslationForKillingOfContainer(HTDeckSwitcherItemContainer& container) override;
    // HTDeckSwitcherPageViewProviderDelegate
    int orientationForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) override;
    std::shared_ptr<HTDisplayItem> initialDisplayItemForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) override;
    std::shared_ptr<HTDisplayItem>
    nextDisplayItemForInteractiveTransitionForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) override;
    std::shared_ptr<HTLayoutState> initialLayoutStateForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) override;
    FNSize sizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>& item, HTDeckSwitcherPageViewProvider& provider) override;
    FNSize contentSizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>& item, HTDeckSwitcherPageViewProvider& provider) override;
    std::shared_ptr<PWViewController> containerViewControllerForPageViewFromProvider(HTDeckSwitcherPageViewProvider& provider) override;
    // PWScrollViewDelegate
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    // The target is passed by pointer so that the resting place can be changed: what is written
    // there replaces the offset the fling would have reached.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView, FNPoint velocity,
                                                                  FNPoint* targetContentOffset) override;
    // Without deceleration the movement is over here; with it, scrollViewDidEndDecelerating marks
    // the end, and a scroll started by code ends in scrollViewDidEndScrollingAnimation. Work that
    // waits for scrolling to end has to be reachable from all three.
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>& scrollView) override;
    // Returns the offset to use in place of the proposed one. The velocities come as pointers, so
    // they can be adjusted to match; otherwise a fling could leave at the finger's speed while the
    // content had been moving at another.
    FNPoint _scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
        const std::shared_ptr<PWScrollView>& scrollView, FNPoint offset, FNPoint translation, FNPoint startPoint,
        FNPoint locationInView, double* horizontalVelocity, double* verticalVelocity) override;
    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

protected:
    virtual void _updateScrollViewFrameAndContentSize();
    // Moves the transition parameters to the target and then calls the completion.
    virtual void _animateTransitionParametersToCompletion(HTSwitcherTransitionParameters target, std::function<void()> completion);
    // An index is good only until the next insertion or removal. Look the item up again after a
    // change of the list, above all in completions, which may run much later.
    std::size_t _indexOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;

private:
    // For callbacks that can outlive the current call, where a bare this might dangle. A strong
    // pointer captured in a closure that the deck itself stores, such as a pending scrolling
    // block, forms a cycle that keeps the deck alive until that closure is dropped. It needs an
    // existing shared owner, so it cannot serve in the constructor.
    std::shared_ptr<HTDeckSwitcherViewController> self();
    std::shared_ptr<HTDeckSwitcherItemContainer> _itemContainerForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    // The key comes by reference. If it is the key inside the map entry being removed, it dies
    // with the entry, so pass a copy when it comes from an iterator.
    void _removeItemContainerForKey(const std::string& key);
    void _layoutNow();
    void _requestLayout();
    void _restyleAllCards();
    bool _isAboveTransitioningItem(std::size_t index, bool duringPresentation, bool endingOffScreen);
    void _sendViewPresentingOrDismissingToPageViews(bool presenting);
    void _animateWallpaperPresentationForTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    void _animateWallpaperDismissal();
    void _finishDismissalWithCompletion(Completion completion);
    // A presentation, or a gesture's way back out, whose transaction was cut short (the car's home
    // key forcing the shell active) ends where it stands, so the dismissal that follows starts a
    // transition of its own.
    void _endTransitionCutShort();
    void _dismissAnimatedWithRequestCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request, Completion completion);
    // The direction comes back through the reference, so the caller has to supply a variable. It
    // is a bool here but a std::uint32_t in a status: converted, false equals kDirectionBehind (0)
    // and true equals kDirectionInFront (1).
    std::pair<std::size_t, std::size_t> _indicesToKeepStillWhenInsertingAtIndex(std::size_t index, bool animated, bool& direction);
    std::size_t _itemToKeepStillWhenRemovingIndex(std::size_t index, bool& direction);
    void _runPendingScrollingBlocks();
    bool _isRightToLeft() const;
    double _rootWidth();
    FNRect _rootBounds();
    double _horizontalScrollRange();

    std::shared_ptr<HTAppSwitcherSettings> settings_;
    // Card indices are positions in this list, so changing it shifts the meaning of the indices
    // held elsewhere, such as grabbedDraggingIndex_ and visibleItemRange_.
    Items displayItems_;
    HTSwitcherTransitionParameters transitionParameters_;
    // Read presenting_ and interactive_ together with this flag. All three start false, and a
    // false presenting_ alone cannot tell a dismissal from no transition at all.
    bool transitioning_ = false;
    bool presenting_ = false;
    bool interactive_ = false;
    bool finishingAfterBeingInteractive_ = false;
    bool didFinishDismissing_ = false;
    bool didSendViewPresentingDismissing_ = false;
    bool shouldHideTitlesAndIconsForInteraction_ = false;
    std::shared_ptr<HTWorkspaceTransitionRequest> transitionRequest_;
    std::shared_ptr<PWView> backgroundDarkeningView_;
    bool wallpaperConfigured_ = false;
    // Belongs to one presentation, so it has to be false again before the next. Left true, it
    // would report the scroll view as ready for layout while its offset still came from the time
    // before.
    bool configuredScrollviewForThisPresentation_ = false;
    bool invalidated_ = false;
    std::shared_ptr<HTDisplayItem> returnToDisplayItem_;
    std::shared_ptr<HTDisplayItem> returnToSideDisplayItem_;
    std::shared_ptr<HTDisplayItem> initialDisplayItem_;
    std::shared_ptr<HTLayoutState> initialLayoutState_;
    std::shared_ptr<HTAppView> hideSideAppView_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
    // A vector does not enforce one entry per item. An item entered twice and ended once would
    // leave the deck in its inserting or removing state.
    std::vector<std::pair<std::shared_ptr<HTDisplayItem>, HTDeckInsertionRemovalStatus>> statuses_;
    // This and the scale below have meaning only while statuses_ is non-empty. They act as lower
    // bounds: with a recorded scale of 0.75, a computed 0.7 becomes 0.75 and 0.8 stays. Recording
    // them again when a second card starts would capture a front card that has already moved.
    double topmostItemMinimumFrameXOrigin_ = 0;
    double topmostItemMinimumScale_ = 0;
    std::shared_ptr<HTAppSwitcherScrollView> scrollView_;
    std::shared_ptr<HTSwitcherAppSuggestionViewController> suggestionViewController_;
    std::shared_ptr<HTDeckSwitcherPageViewProvider> pageViewProvider_;
    // Keyed by the item's unique string.
    std::map<std::string, std::shared_ptr<HTDeckSwitcherItemContainer>> visibleItemContainers_;
    // Holds 32-bit numbers, while indices elsewhere are std::size_t. Where that is 64 bits wide,
    // kNotFound stored here would be cut to 4294967295 and no longer compare equal to kNotFound.
    std::pair<std::uint32_t, std::uint32_t> visibleItemRange_{0, 0};
    bool laidOutCards_ = false;
    // Tells the scrolling direction by comparison with the new offset, so it may be overwritten
    // only after the comparison; before it, the difference would be zero.
    FNPoint scrollViewLastContentOffset_;
    bool scrollViewLastScrolledForward_ = true;
    // A completion may start another scroll and so append to this vector, which can reallocate it
    // and invalidate a loop running over it.
    std::vector<ScrollingCompletion> blocksToPerformWhenScrollingEnds_;
    bool scrolling_ = false;
    std::size_t grabbedDraggingIndex_ = kNotFound;
    // The input and output corrections go with a change of the grabbed card's index during a drag,
    // for example from 3 to 2 when a card in front of it goes. Zero means no correction, so values
    // left from one drag would shift the next.
    double inputContentOffsetAdjustmentForIndexChange_ = 0;
    double outputContentOffsetAdjustmentForIndexChange_ = 0;
    // The drag's starting offset and, below, the finger's first location are a pair from the same
    // moment; renewing one without the other would make the grabbed card jump.
    FNPoint start_;
    FNPoint originalLocationInView_;
    // Several slides can run at once, so they are kept in a list, whereas transitionAnimation_ has
    // room for one animation. Members are destroyed in reverse order, so both are released before
    // the cards and the scroll view above them.
    std::vector<std::shared_ptr<_PWDynamicValueAnimation>> slideAnimations_;
    std::shared_ptr<_PWDynamicValueAnimation> transitionAnimation_;
    // Weak, so the deck does not keep its delegate alive; a strong pointer would form a cycle if
    // the delegate in turn owns the deck.
    std::weak_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate_;
};
