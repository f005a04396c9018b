#pragma once

#include "foundation/FNGeometry.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/root/HTSearchGesture.h"

#include <cstdint>
#include <optional>
#include <string>

class HTDockIconListView;
class HTDockView;
class HTFParallaxSettings;
class HTSearchBlurEffectView;
class HTSearchViewController;
class _HTMinusPageStepper;
class HTSearchViewPresentationManager;
class PWLabel;

// The root folder's view: its pages over the page dots, and the dock on the screen edge the root
// folder controller chooses for the orientation (bottom, top, left or right), which zooms push off
// screen or stretch and rotations borrow.
class HTRootFolderView : public HTFolderView, public HTSearchGestureObserver {
public:
    static constexpr long kDockListIndex = 10000;
    // Room under the pages for the page dots.
    static constexpr double kPageControlBand = 16;

    HTRootFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                     const FNRect& frame, std::shared_ptr<HTDockIconListView> dockListView, bool forSnapshot = false);
    ~HTRootFolderView() override;

    // Search over the home screen, once the view is shared (a view made for a snapshot has none):
    // it observes the pull-down gesture, takes the shared search view controller with a
    // presentation manager, and holds the pull-down's hidden container when that gesture is on.
    void _setUpSearch();
    const std::shared_ptr<HTSearchViewController>& searchViewController() const { return searchViewController_; }
    const std::shared_ptr<HTSearchViewPresentationManager>& searchViewPresentationManager() const
    {
        return searchViewPresentationManager_;
    }
    const std::shared_ptr<PWView>& searchPulldownView() const { return searchPulldownView_; }
    // The search page left of the first page (right of it right to left), when search shows there.
    const std::shared_ptr<PWView>& searchPageView() const { return searchPageView_; }
    const std::shared_ptr<HTSearchBlurEffectView>& searchBlurEffectView() const { return searchBlurEffectView_; }
    double searchGestureProgress() const { return searchGestureProgress_; }
    double scrollToSearchProgress() const { return scrollToSearchProgress_; }
    double dockOffscreenProgress() const { return dockOffscreenProgress_; }
    // Places the search view in the pull-down or on the search page and lays out what moves with it.
    void layoutViewsForSearch();
    void searchGestureChangedPercentComplete(const std::shared_ptr<HTSearchGesture>& gesture, float percent) override;
    void searchGestureCompletedShowing(const std::shared_ptr<HTSearchGesture>& gesture, bool shown) override;
    void searchGestureResetAnimated(const std::shared_ptr<HTSearchGesture>& gesture, bool animated) override;
    void notifySearchViewControllerWillPresentFromBreadcrumb(bool presented, bool fromBreadcrumb);
    bool isLumenTransitioningFromBreadcrumb() const { return isLumenTransitioningFromBreadcrumb_; }
    void setIsLumenTransitioningFromBreadcrumb(bool flag) { isLumenTransitioningFromBreadcrumb_ = flag; }
    // Shifts the pages down by the reachability offset (and back), the search pull-down held off
    // meanwhile; while search shows from the top nothing moves.
    void handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                       const std::function<void()>& completion) override;
    double reachabilityYOffset() const override { return reachabilityYOffset_; }
    // Ignored while search is pulled down.
    void handleCancelReachabilityGesture() override;
    bool isLayingOutForReachability() const { return layingOutForReachability_; }
    void notifySearchViewControllerWillBeginDismissingAnimated(bool animated);
    void updateIconListIndexAndVisibility(bool force = false) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView) override;
    double _offsetForSearchPage();
    double _scrollOffsetForPageAtIndex(long index) override;
    // On or towards the search page, a point that reaches nothing inside the pages' scroll view
    // (under the dock's place, say) goes to the search page when something there takes it.
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;

    const std::shared_ptr<HTDockIconListView>& dockListView() const { return dockListView_; }
    const std::shared_ptr<HTDockView>& dockView() const { return dockView_; }

    // An edge bit: 1 top, 2 left, 4 bottom (at creation), 8 right; 0 and 15 lay out as the bottom.
    std::uint32_t dockEdge() const { return dockEdge_; }
    void setDockEdge(std::uint32_t edge);
    bool isDockViewBorrowed() const { return dockViewBorrowed_; }
    void setDockViewBorrowed(bool borrowed) { dockViewBorrowed_ = borrowed; }
    std::shared_ptr<HTDockView> borrowDockView();
    void returnDockView();
    // Gives the dock's list the view's orientation and lays its icons out now.
    void updateDockViewOrientation();
    // The icon parallax tunables, applied to the pages' scroll view and again on each change.
    const std::shared_ptr<HTFParallaxSettings>& parallaxSettings() const { return parallaxSettings_; }

    // A line of idle text under the status bar pushes the pages down by 20 points.
    double effectiveStatusBarHeight() const { return statusBarHeight() + (idleTextView_ ? 20 : 0); }
    // Text made only of white space counts as none; a change fades the line in or out over 0.3 s
    // and a faded-out line goes away.
    void setIdleText(std::optional<std::string> text);
    const std::shared_ptr<PWLabel>& idleTextView() const { return idleTextView_; }
    FNRect _scrollViewFrameForDockEdge(std::uint32_t edge) const;
    FNRect effectiveDockFrame() const;
    FNRect effectivePageControlFrame();
    // The application status bar keeps clear of a side dock: its inset on the dock's side.
    FNEdgeInsets statusBarInsetsForDockEdge(std::uint32_t edge) const
    {
        return _statusBarInsetsForDockEdgeDockOffscreenPercentage(edge, 0);
    }
    static FNEdgeInsets _statusBarInsetsForDockEdgeDockOffscreenPercentage(std::uint32_t edge, double percentage);
    const FNRect& scrollViewFrame() const { return scrollViewFrame_; }
    void layoutDockView();

    double dockOffscreenFraction() const { return dockOffscreenFraction_; }
    double dockVerticalStretch() const { return dockVerticalStretch_; }

    std::shared_ptr<HTIconListView> iconListViewAtIndex(long index) const override;
    // A point off every page but on the dock answers the dock.
    // (Hides the folder view's, which knows only the current page.)
    std::shared_ptr<HTIconListView> iconListViewAtPoint(FNPoint point) const override;
    void fadeContentForMagnificationFraction(double fraction) override;
    // The root folder is never minimized: asking is a programming error.
    void fadeContentForMinificationFraction(double fraction) override;
    void setDockOffscreenFraction(double fraction) override;
    void setDockVerticalStretch(double stretch) override;

    void prepareForZoomAnimation() override;
    void cleanUpAfterZoomAnimation() override;
    // Nor is search pulled down over the pages meanwhile.
    void _disableUserInteractionBeforeSignificantAnimation() override;
    void _enableUserInteractionAfterSignificantAnimation() override;

protected:
    long _minusPageCount() const override;
    void _currentPageIndexDidChange() override;
    void _cleanUpAfterScrolling() override;
    // The first page, not the search page left of it, is where the pages start.
    void _addIconListView(const std::shared_ptr<HTIconListView>& listView) override;
    // Page dots drawn with the home screen's own images.
    std::shared_ptr<HTIconListPageControl> _newPageControl() const override;
    void _layoutSubviews() override;
    // The dock's icons jiggle with the pages'.
    void _updateEditingStateAnimated(bool animated) override;
    // The dock's list turns with the pages, unless a rotation has borrowed the dock.
    void _orientationDidChange(long oldOrientation) override;

private:
    void _setUpSearchPage();
    void _configureParallax();
    class ParallaxObserver;
    void _placePageControl();
    void _layoutSubviewsForPulldownSearch();
    void _layoutSubviewsForMinusPageSearch();
    void _animateViewsForScrollingToSearch();
    void _handleDoubleHeightStatusBarChange();
    void _updateSearchPresentation(double progress, bool animated);
    static double _dockListLength();

    static bool laysOutAsBottom(std::uint32_t edge) { return edge == 0 || edge == 4 || edge == 15; }

    std::shared_ptr<HTDockView> dockView_;
    std::shared_ptr<HTDockIconListView> dockListView_;
    std::shared_ptr<HTFParallaxSettings> parallaxSettings_;
    std::shared_ptr<ParallaxObserver> parallaxObserver_;
    std::shared_ptr<PWLabel> idleTextView_;
    std::shared_ptr<HTSearchViewController> searchViewController_;
    std::shared_ptr<HTSearchViewPresentationManager> searchViewPresentationManager_;
    std::shared_ptr<PWView> searchPulldownView_;
    std::shared_ptr<PWView> searchPageView_;
    std::shared_ptr<HTSearchBlurEffectView> searchBlurEffectView_;
    std::shared_ptr<_HTMinusPageStepper> minusPageAnimationStepper_;
    std::optional<double> offsetAtScrollBegin_;
    std::optional<long> indexAtScrollBegin_;
    double searchGestureProgress_ = 0;
    double scrollToSearchProgress_ = 0;
    double dockOffscreenProgress_ = 0;
    double reachabilityYOffset_ = 0;
    bool didLayOutForScrollToSearch_ = false;
    bool placedOnFirstPage_ = false;
    bool needsSearchLayout_ = false;
    bool wasSearchViewDismissedByExternalCall_ = false;
    bool hasLaidForDoubleHeightStatusBar_ = false;
    bool layingOutForReachability_ = false;
    bool isLumenTransitioningFromBreadcrumb_ = false;
    const bool forSnapshot_;
    // Whether the search page stands left of the first page, decided when the view is made: a
    // view let go after the shell has ended asks no settings back into being.
    const long minusPageCount_;
    bool observesSearchGesture_ = false;
    FNRect scrollViewFrame_;
    bool dockViewBorrowed_ = false;
    double dockOffscreenFraction_ = 0;
    double dockVerticalStretch_ = 0;
    std::uint32_t dockEdge_ = 4;
};
