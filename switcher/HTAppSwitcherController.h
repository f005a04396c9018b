#pragma once

#include "foundation/FNGeometry.h"
#include "gestures/HTReachabilityManager.h"
#include "layout/HTAppView.h"
#include "switcher/HTAppSwitcherIconController.h"
#include "switcher/HTAppSwitcherPageViewController.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FNQueue;
class GWUIAnimationFactory;
class HTAppSwitcherContextHostWrapperView;
class HTAppSwitcherHomePageCellView;
class HTAppSwitcherService;
class HTAppSwitcherServiceCellView;
class HTAppSwitcherPageServiceRemoteViewController;
class HTAppSwitcherSettings;
class HTAppSwitcherSnapshotView;
class HTMainAppSwitcherPageView;
class HTWindowSelfHostWrapper;
class HTZoomableCrossfadeView;
class PWSwipeGestureRecognizer;
class PWTapGestureRecognizer;
class PWView;

// What the classic switcher tells its cards as it comes and goes.
inline constexpr const char* HTAppSwitcherDidAppearNotification = "HTAppSwitcherDidAppear";
inline constexpr const char* HTAppSwitcherWillAnimatePresentationNotification = "HTAppSwitcherWillAnimatePresentationNotification";
inline constexpr const char* HTAppSwitcherAnimatePresentationNotification = "HTAppSwitcherAnimatePresentationNotification";
inline constexpr const char* HTAppSwitcherDidAnimatePresentationNotification = "HTAppSwitcherDidAnimatePresentationNotification";
inline constexpr const char* HTAppSwitcherWillAnimateDismissalNotification = "HTAppSwitcherWillAnimateDismissalNotification";
inline constexpr const char* HTAppSwitcherAnimateDismissalNotification = "HTAppSwitcherAnimateDismissalNotification";
inline constexpr const char* HTAppSwitcherDidAnimateDismissalNotification = "HTAppSwitcherDidAnimateDismissalNotification";
inline constexpr const char* HTAppSwitcherDismissalDisplayItemUserInfoKey = "HTAppSwitcherDismissalDisplayItemUserInfoKey";

// The classic switcher: a strip of large cards paging sideways above a strip of application icons
// that scrolls in step with it. It zooms out of the application it opens from, so that the card
// after it comes to rest in the middle, and zooms into the card chosen. Live applications are
// hosted in their cards, the others show snapshots made only for a window of cards around the
// visible ones.
class HTAppSwitcherController : public PWViewController,
                                public HTMainAppSwitcherContentViewControlling,
                                public HTAppSwitcherScrollingViewDelegate,
                                public HTAppSwitcherIconControllerDelegate,
                                public HTReachabilityObserver,
                                public HTAppViewHostRequester,
                                public PWGestureRecognizerDelegate {
public:
    enum Mode { Idle = 0, Presenting = 1, Presented = 2, Dismissing = 3 };
    static constexpr const char* kSnapshotQueueLabel = "HTAppSwitcherSnapshotView queue";
    static constexpr const char* kRequesterIdentifier = "LegacySwitcherRequester";
    static constexpr const char* kHomePageCellRequiringContentReason = "AppSwitcherHomePageCell";

    HTAppSwitcherController();
    ~HTAppSwitcherController() override;

    // Set once after an update from an old system: the next controller made downscales the full
    // snapshots of the listed applications.
    static void setPerformTamarindMigrationTasksWhenLoaded(bool flag);
    static bool performTamarindMigrationTasksWhenLoaded();
    // At the lowest graphics quality live cards are swapped for still pictures once shown.
    static bool shouldProvideSnapshotIfPossible();
    // ...and where nothing moves with the device either, the home card shows a picture of the
    // home screen once the switcher is up.
    static bool shouldProvideHomeSnapshotIfPossible();
    // A card's scale relative to the screen, fixed for the process: a half on tablets and the
    // larger phones, a little less on the small phones so their cards land on whole points.
    static double pageScale();
    static double snapshotScale() { return pageScale(); }
    // How many snapshots are kept around the first visible card: fewer where they are larger.
    static std::size_t _totalItemsForWhichToKeepAroundSnapshots();

    int mode() const { return mode_; }
    bool isVisible() const { return visible_; }
    bool isScrolling() const;
    const std::shared_ptr<HTAppSwitcherPageViewController>& pageController() const { return pageController_; }
    const std::shared_ptr<HTAppSwitcherIconController>& iconController() const { return iconController_; }
    const std::shared_ptr<PWView>& pageView() const { return pageView_; }
    const std::shared_ptr<PWView>& iconView() const { return iconView_; }
    int layoutInterfaceOrientation() const { return layoutOrientation_; }
    HTAppSwitcherIndexRange lastVisibleRange() const { return lastVisibleRange_; }
    // The caches the cards are filled from.
    const std::map<std::shared_ptr<HTDisplayItem>, std::shared_ptr<HTAppSwitcherSnapshotView>>& appSnapshots() const { return appSnapshots_; }
    const std::map<std::shared_ptr<HTDisplayItem>, std::shared_ptr<HTAppSwitcherContextHostWrapperView>>& hostedApps() const { return hostedApps_; }
    bool shouldHostAppDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    bool _isSnapshotDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    void _updateSnapshots() { _updateSnapshotsForce(false); }
    void _updateSnapshotsForce(bool force);
    // Lowered for one-handed use: the cards moved down, the band above them ends it.
    bool isLoweredForReachability() const { return presentingForReachabilityLayout_; }
    void handleCancelReachabilityGesture();
    void handleRevealNotificationCenterGesture();
    // The side application's live view, hidden here while the switcher is up so it shows nowhere.
    const std::shared_ptr<HTAppView>& hideSideAppView() const { return hideSideAppView_; }

    // HTAppViewHostRequester
    std::string appViewRequesterIdentifier(const HTAppView&) const override { return kRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 1; }

    // HTMainAppSwitcherContentViewControlling
    std::shared_ptr<PWViewController> contentViewController() override;
    void invalidate() override;
    void startInteractiveTransitionPresentingWithRequest(bool, bool, const std::shared_ptr<HTWorkspaceTransitionRequest>&) override {}
    void endInteractionWithCommitment(bool) override {}
    void setTransitionParameters(HTSwitcherTransitionParameters) override {}
    std::shared_ptr<HTDisplayItem> nextDisplayItem() override { return nullptr; }
    void endTransitionWithSuccessCompletion(bool success, FinishedCompletion completion) override;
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
    void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;
    std::shared_ptr<HTDisplayItem> _returnToSideDisplayItem() const override { return returnToSideDisplayItem_; }
    void _setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;
    std::shared_ptr<HTDisplayItem> _initialDisplayItem() const override { return initialDisplayItem_; }
    void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;
    std::shared_ptr<HTLayoutState> _initialLayoutState() const override { return initialLayoutState_; }
    void _setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state) override { initialLayoutState_ = state; }
    const Items& displayItems() const override { return displayItems_; }
    void setDisplayItems(const Items& items) override;
    std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate>& delegate) override { delegate_ = delegate; }
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override;
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion() const override { return bestAppSuggestion_; }
    void setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion) override { bestAppSuggestion_ = suggestion; }
    bool respondsToPageForDisplayItem() const override { return true; }
    std::shared_ptr<HTAppSwitcherPageView> pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;

    // HTAppSwitcherScrollingViewDelegate
    std::shared_ptr<HTMainAppSwitcherPageView> switcherScrollerViewForDisplayItem(HTAppSwitcherPageViewController&,
                                                                                const std::shared_ptr<HTDisplayItem>& item) override;
    bool switcherScrollerIsDisplayItemRemovable(HTAppSwitcherPageViewController&, const std::shared_ptr<HTDisplayItem>& item) override;
    bool switcherScrollerIsRelayoutBlocked(HTAppSwitcherPageViewController&) override { return mode_ == Dismissing; }
    FNSize switcherScrollerItemSizeForOrientation(HTAppSwitcherPageViewController&, int orientation) override;
    double switcherScrollerDistanceBetweenItemCentersForOrientation(HTAppSwitcherPageViewController&, int orientation) override;
    void switcherScrollerContentOffsetChanged(HTAppSwitcherPageViewController&, double normalizedOffset) override;
    void switcherScrollerItemTapped(HTAppSwitcherPageViewController&, const std::shared_ptr<HTDisplayItem>& item) override;
    void switcherScrollerBeganPanning(HTAppSwitcherPageViewController&) override;
    void switcherScrollerDisplayItemWantsToBeRemoved(HTAppSwitcherPageViewController&, const std::shared_ptr<HTDisplayItem>& item) override;
    bool switcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(HTAppSwitcherPageViewController&,
                                                                const std::shared_ptr<HTDisplayItem>& item) override;
    void switcherScrollerDidEndScrolling(HTAppSwitcherPageViewController&) override {}
    void switcherScrollerBeganMoving(HTAppSwitcherPageViewController&) override {}
    double reachabilityOffsetForSwitcherScroller(HTAppSwitcherPageViewController&) override;

    // HTAppSwitcherIconControllerDelegate
    void switcherIconScrollerContentOffsetChanged(HTAppSwitcherIconController&, double normalizedOffset) override;
    void switcherIconScrollerActivate(HTAppSwitcherIconController&, const std::shared_ptr<HTDisplayItem>& item) override;
    bool switcherIconScrollerShouldHideIconForDisplayItem(HTAppSwitcherIconController&, const std::shared_ptr<HTDisplayItem>& item) override;
    void switcherIconScrollerBeganPanning(HTAppSwitcherIconController&) override;
    std::size_t switcherIconScrollerSettledIndexForNormalizedOffsetAndXVelocity(HTAppSwitcherIconController&, double* normalizedOffset,
                                                                                double xVelocity) override;
    void switcherIconScrollerDidEndScrolling(HTAppSwitcherIconController&) override {}
    std::shared_ptr<HTWindow> switcherIconScrollerWindowForViewRecycling(HTAppSwitcherIconController&) override;

    // HTReachabilityObserver
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    std::string reachabilityObserverClassName() const override { return "HTAppSwitcherController"; }

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // PWViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotate() const override { return true; }
    // The cards take the whole screen, the status bar's strip included, and the bar goes.
    bool prefersStatusBarHidden() const override { return true; }
    bool wantsFullScreenLayout() const override { return true; }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;

    // The crossfade running under reduce motion, else none.
    const std::shared_ptr<HTZoomableCrossfadeView>& crossfadeView() const { return crossfadeView_; }
    const std::shared_ptr<FNQueue>& snapshotQueue() const { return snapshotQueue_; }

private:
    std::shared_ptr<HTAppSwitcherController> self();
    std::size_t _indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const;
    std::size_t _homeIndex() const;
    static int _windowInterfaceOrientation();
    FNRect _nominalPageFrameForOrientation(int orientation);
    void _layoutSubviewsInOrientation(int orientation);
    void _layoutInOrientation(int orientation);
    void _updateForAnimationFrameWithAnchor(double t, const std::shared_ptr<HTDisplayItem>& anchor);
    std::shared_ptr<GWUIAnimationFactory> _transitionAnimationFactory() const;
    static std::shared_ptr<GWUIAnimationFactory> _animationFactoryForIconAlphaTransition();
    void _finishPresentation(Completion completion);
    // The side application's live view, hosted here hidden from the end of the presentation.
    void _hostSideAppHidden();
    void _unhostSideApp();
    void _zoomInToDisplayItem(const std::shared_ptr<HTDisplayItem>& item, Completion completion);
    // With reduce motion on: the switcher's view fades in over a picture of the screen; `changes`
    // run once the picture is up, `done` when the fade has ended and the view is back in its place.
    void _crossfadeFromScreenWithFactory(const std::shared_ptr<GWUIAnimationFactory>& factory, const std::function<void()>& changes,
                                         std::function<void()> done);
    void _setInteractionEnabled(bool enabled);
    void _invalidate(bool animated);
    void _beginWallpaperForPresentation();
    void _endWallpaper();
    void _dropItemCaches(const std::shared_ptr<HTDisplayItem>& item);
    // Both strips make the same edit; the caller hears once both have, and whether both finished.
    static std::function<void(bool)> _joinStripCompletions(int strips, std::function<void(bool finished)> done);
    bool _indexIsInVisibleRange(std::size_t index) const;
    void _setSnapshotQueueSuspended(bool suspended);

    // Reachability.
    void _setUpReachability();
    bool _shouldRespondToReachability() const;
    void _performReachabilityTransactionForActivateImmediately(bool activate, bool immediately);
    void _restoreFromReachability();
    void _animateReachabilityActivatedWithHandler(std::function<void()> handler);
    void _animateReachabilityDeactivatedWithHandler(std::function<void()> handler);
    void _detachReachabilityRecognizers();

    // Page contents.
    std::shared_ptr<HTMainAppSwitcherPageView> _generateCellViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTAppSwitcherContextHostWrapperView> _contextHostViewForDisplayItemWithSideItem(const std::shared_ptr<HTDisplayItem>& item,
                                                                                                  const std::shared_ptr<HTDisplayItem>& side);
    std::shared_ptr<HTAppSwitcherSnapshotView> _snapshotViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    std::shared_ptr<HTAppSwitcherHomePageCellView> _homePageCell();
    // A service's card: its remote content once its view service has answered.
    std::shared_ptr<HTAppSwitcherServiceCellView> _viewForService(const std::shared_ptr<HTAppSwitcherService>& service);
    // Gives the home screen back to its own window.
    void _dropHomePageCell();

    std::weak_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate_;
    Items displayItems_;
    std::shared_ptr<HTAppSwitcherPageViewController> pageController_;
    std::shared_ptr<HTAppSwitcherIconController> iconController_;
    std::shared_ptr<PWView> pageView_;
    std::shared_ptr<PWView> iconView_;
    std::map<std::shared_ptr<HTDisplayItem>, std::shared_ptr<HTAppSwitcherSnapshotView>> appSnapshots_;
    std::map<std::shared_ptr<HTDisplayItem>, std::shared_ptr<HTAppSwitcherContextHostWrapperView>> hostedApps_;
    std::shared_ptr<HTAppSwitcherHomePageCellView> homePageCell_;
    std::map<std::string, std::shared_ptr<HTAppSwitcherPageServiceRemoteViewController>> switcherServiceViewControllers_;
    // The home window, shown in the home card: it leaves its own place meanwhile.
    std::shared_ptr<HTWindowSelfHostWrapper> homeScreenHost_;
    bool homeWindowWasHidden_ = false;
    bool requiringHomeContent_ = false;
    std::shared_ptr<HTDisplayItem> returnToDisplayItem_;
    std::shared_ptr<HTDisplayItem> initialDisplayItem_;
    std::shared_ptr<HTDisplayItem> returnToSideDisplayItem_;
    std::shared_ptr<HTLayoutState> initialLayoutState_;
    std::shared_ptr<HTAppView> hideSideAppView_;
    HTAppSwitcherIndexRange lastVisibleRange_{0, 0};
    int startingOrientation_ = 1;
    int layoutOrientation_ = 0;
    bool interactionEnabled_ = true;
    bool visible_ = false;
    int mode_ = Idle;
    std::shared_ptr<HTAppSwitcherSettings> settings_;
    std::shared_ptr<FNQueue> snapshotQueue_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
    std::shared_ptr<PWTapGestureRecognizer> cancelReachabilityGestureRecognizer_;
    std::shared_ptr<PWSwipeGestureRecognizer> revealNotificationCenterGestureRecognizer_;
    FNPoint preReachabilityContentViewOrigin_;
    bool presentingForReachabilityLayout_ = false;
    std::shared_ptr<HTZoomableCrossfadeView> crossfadeView_;
    bool snapshotQueueSuspended_ = false;
    bool wallpaperConfigured_ = false;
    bool invalidated_ = false;
};
