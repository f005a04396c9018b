#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNIndexPath.h"
#include "foundation/FNObject.h"
#include "homescreen/HTFolderControllerDelegate.h"
#include "homescreen/HTFolderView.h"
#include "iconmodel/HTFolder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

// Posted (no object) as the icons start flying back in.
inline constexpr const char* HTUnscatterAnimationWillBeginNotification = "HTUnscatterAnimationWillBeginNotification";

class HTFolderContext;
class HTFolderControllerAnimationContext;
class HTIcon;
class HTIconAnimationSettings;
class HTIconAnimator;
class HTIconListView;
class HTIconViewMap;
class FNTimer;
class PWTouch;
class _PWLegibilitySettings;

// Owns the view of one folder and what happens on its pages: the current page, editing, the drag
// of a grabbed icon across them (the timers that turn pages, notice a pause over a slot or let the
// icon leave the folder), the folder opened inside it, the unscatter animation, rotation. Open
// folders form a chain: each open folder's controller is the inner controller of the one below
// it and has it as delegate, so every request of the chain reaches the root's delegate. Main
// thread only.
class HTFolderController : public FNObject,
                           public HTFolderControllerDelegate,
                           public HTFolderObserver,
                           public HTFolderViewDelegate {
public:
    using Completion = std::function<void(bool)>;

    // A controller of the class made and set up: content view, folder, pages. Without a view map
    // the home screen's is used.
    template <typename T = HTFolderController>
    static std::shared_ptr<T> make(std::shared_ptr<HTFolder> folder, long orientation,
                                   std::shared_ptr<HTIconViewMap> viewMap = nullptr)
    {
        auto controller = std::shared_ptr<T>(new T());
        controller->_initWithFolderOrientationViewMap(std::move(folder), orientation, std::move(viewMap));
        return controller;
    }
    // The root folder's controller for a root folder, a folder's otherwise, in portrait with the
    // home screen's view map, animating in the context.
    static std::shared_ptr<HTFolderController> controllerForFolder(std::shared_ptr<HTFolder> folder,
                                                                   std::shared_ptr<HTFolderControllerAnimationContext> context);
    // Over a folder view made elsewhere, which keeps its own delegate (views of a test's own layout).
    static std::shared_ptr<HTFolderController>
    controllerWithContentViewForTesting(std::shared_ptr<HTFolder> folder, std::shared_ptr<HTFolderControllerAnimationContext> context,
                                        std::shared_ptr<HTFolderView> contentView);
    ~HTFolderController() override;

    // Class values.
    virtual HTIconListViewClass listViewClass() const;
    static std::uint32_t maxFolderDepth() { return 1; }
    // The home-screen wallpaper's zoom at a depth: 1 at the root, 0.2 more per level, never beyond
    // the deepest allowed level.
    static float wallpaperScaleForDepth(std::uint32_t depth);
    virtual std::uint32_t _depth() const;

    // The folder; setting another closes and stops observing the old one.
    const std::shared_ptr<HTFolder>& folder() const { return folder_; }
    virtual void setFolder(std::shared_ptr<HTFolder> folder);
    void _invalidate() { setFolder(nullptr); }
    const std::shared_ptr<HTFolderView>& contentView() const { return contentView_; }
    const std::shared_ptr<HTIconViewMap>& viewMap() const { return viewMap_; }
    long orientation() const { return orientation_; }
    std::shared_ptr<HTFolderControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTFolderControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<HTFolderController> outerFolderController() const { return outerFolderController_.lock(); }
    const std::shared_ptr<HTFolderControllerAnimationContext>& animationContext() const { return animationContext_; }
    void setAnimationContext(std::shared_ptr<HTFolderControllerAnimationContext> context)
    {
        animationContext_ = std::move(context);
    }
    void _resetIconLists();
    // Before the chain goes: its pages give their icon views back.
    virtual void prepareToTearDown();

    // Pages.
    long currentPageIndex() const;
    bool isScrolling() const;
    const std::vector<std::shared_ptr<HTIconListView>>& iconListViews() const;
    std::size_t iconListViewCount() const;
    std::shared_ptr<HTIconListView> iconListViewAtIndex(long index) const;
    std::shared_ptr<HTIconListView> iconListViewForTouch(const std::shared_ptr<PWTouch>& touch) const;
    bool doesPageContainIconListView(long index) const;
    // Whether a scroll was started.
    virtual bool setCurrentPageIndexAnimated(long index, bool animated);
    // None for a negative page (the search page).
    std::shared_ptr<HTIconListView> currentIconListView() const;
    std::shared_ptr<HTIconListView> iconListViewContainingIcon(const std::shared_ptr<HTIcon>& icon) const;
    virtual bool isDisplayingIcon(const std::shared_ptr<HTIcon>& icon) const;
    // Yes at once when the icon shows; otherwise whether the scroll to its page started.
    bool setCurrentPageIndexToListContainingIconAnimated(const std::shared_ptr<HTIcon>& icon, bool animated);
    bool _iconAppearsOnCurrentPage(const std::shared_ptr<HTIcon>& icon) const;
    virtual bool _listIndexIsVisible(long index) const { return index == currentPageIndex(); }
    void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force);
    std::shared_ptr<HTIconListView> addEmptyListView() { return _addEmptyListForce(true); }
    // None when the folder already has its most pages; unless forced, none when the last is empty.
    std::shared_ptr<HTIconListView> _addEmptyListForce(bool force);

    // The root folder's dock (the root folder controller answers these).
    virtual bool hasDock() const { return false; }
    virtual std::shared_ptr<HTIconListView> dockListView() const { return nullptr; }
    virtual void setDockOffscreenFraction(double) {}
    virtual void setDockVerticalStretch(double) {}
    // Where a dragged icon never turns pages, in the content view's space.
    virtual FNRect _autoscrollExclusionRegion() const { return {}; }
    virtual FNEdgeInsets statusBarInsetsForOrientation(long) const { return {}; }

    void willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings);
    void didAnimate();
    void fadeContentForMagnificationFraction(double fraction);
    void fadeContentForMinificationFraction(double fraction);
    void prepareForZoomAnimation();
    void cleanUpAfterZoomAnimation();
    virtual void prepareToOpen();
    virtual void prepareToClose() {}
    virtual void addAdditionalInnerFolderAnimations() {}
    void handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated, std::function<void()> completion);
    void noteUserIsInteractingWithIcons();

    // The chain.
    const std::shared_ptr<HTFolderController>& innerFolderController() const { return innerFolderController_; }
    virtual void setInnerFolderController(std::shared_ptr<HTFolderController> controller);
    // The innermost controller, or none without an inner one.
    std::shared_ptr<HTFolderController> deepestFolderController() const;
    std::shared_ptr<HTFolderController> folderControllerForFolder(const std::shared_ptr<HTFolder>& folder);
    // Opens the folder on the deepest open controller; no (with a log line, nothing changed) when
    // it cannot, and then the completion is not run.
    virtual bool pushFolderAnimatedCompletion(const std::shared_ptr<HTFolder>& folder, bool animated, Completion completion);
    // Closes the innermost folder; no without an inner controller (the completion is not run).
    virtual bool popFolderAnimatedCompletion(bool animated, Completion completion);
    // This folder's page, then for an open folder its icon's index and the open folder's path.
    FNIndexPathRef currentIndexPath() const;
    void popToIndexPath(const FNIndexPathRef& path);

    // Editing, open state and settings.
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    bool isEditing() const { return editing_; }
    void setEditingAnimated(bool editing, bool animated);
    bool isAnimating() const { return animating_; }
    bool isRotating() const { return rotating_; }
    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    const std::shared_ptr<HTIcon>& grabbedIcon() const { return grabbedIcon_; }
    long dropDestinationPageIndex() const { return dropDestinationPageIndex_; }
    const std::map<std::shared_ptr<HTFolder>, std::shared_ptr<HTFolderContext>>& editingContextsByFolder() const
    {
        return editingContextsByFolder_;
    }
    void prepareToLaunchTappedIconCompletionHandler(const std::shared_ptr<HTIcon>& icon, std::function<void()> handler);

    // Drag input, for the controller in which the icon is dragged.
    void noteGrabbedIconDidChange(const std::shared_ptr<HTIcon>& icon);
    void noteGrabbedIconLocationDidChangeWithTouch(const std::shared_ptr<HTIcon>& icon, const std::shared_ptr<PWTouch>& touch);
    bool _allowUserInteraction() const;
    void _cancelAllInteractionTimers();

    // Auto-scroll while an icon is dragged: a touch resting in the 22-point band at either side of
    // the current page turns the page after 0.7 s (1.4 s while several pages show), and again while
    // it stays; moving within the band never restarts the wait, leaving it or entering the
    // exclusion region stops it.
    static constexpr double kAutoScrollEdgeBand = 22;
    void _updateAutoScrollForTouch(const std::shared_ptr<PWTouch>& touch);
    void _cancelAutoScroll();
    void _doAutoScrollByPageCount(int count);
    bool isAutoScrollArmed() const { return autoScrollTimer_ != nullptr; }
    // A touch resting (moving 3 points or less) for 0.04 s over a page tells the delegate.
    void _updateDragPauseForTouch(const std::shared_ptr<PWTouch>& touch);
    void _cancelDragPauseTimer();
    bool isDragPauseArmed() const { return dragPauseTimer_ != nullptr; }
    FNPoint dragPausePoint() const { return dragPausePoint_; }
    // A touch outside the folder, after the icon has been inside, lets it leave after 0.25 s.
    void _updateCloseFolderForTouch(const std::shared_ptr<PWTouch>& touch);
    void _cancelCloseFolderTimer();
    bool isCloseFolderArmed() const { return closeFolderTimer_ != nullptr; }
    void _updateDropDestinationForTouch(const std::shared_ptr<PWTouch>& touch);

    // Rotation, forwarded down the chain.
    virtual void willRotateToInterfaceOrientationDuration(long orientation, double duration);
    virtual void willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration);
    virtual void didRotateFromInterfaceOrientation(long fromOrientation);

    // Icons fly back in (zoom down) after the delay; the completion runs only when animated.
    void unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay, Completion completion);
    const std::shared_ptr<HTIconAnimator>& iconAnimator() const { return iconAnimator_; }

    // HTFolderControllerDelegate: an inner controller's requests, passed on to this one's delegate.
    HTFolderControllerClass controllerClassForFolder(const std::shared_ptr<HTFolder>& folder) override;
    bool folderControllerDraggedIconDidPauseAtLocationInListView(const std::shared_ptr<HTFolderController>& controller,
                                                                 FNPoint location,
                                                                 const std::shared_ptr<HTIconListView>& listView) override;
    bool folderControllerDraggedIconDidMoveFromListViewToListView(const std::shared_ptr<HTFolderController>& controller,
                                                                  const std::shared_ptr<HTIconListView>& from,
                                                                  const std::shared_ptr<HTIconListView>& to) override;
    bool folderControllerDraggedIconMightDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                          const std::shared_ptr<HTIconListView>& listView) override;
    void folderControllerDraggedIconShouldDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                           const std::shared_ptr<HTIconListView>& listView) override;
    void folderControllerShouldClose(const std::shared_ptr<HTFolderController>& controller) override;
    void folderControllerShouldBeginEditing(const std::shared_ptr<HTFolderController>& controller) override;
    void folderControllerDidEndScrolling(const std::shared_ptr<HTFolderController>& controller) override;
    void folderControllerDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderController>& controller) override;

    // HTFolderObserver
    void folderDidAddList(const std::shared_ptr<HTFolder>& folder, const std::shared_ptr<HTIconListModel>& list) override;
    void folderDidRemoveListsAtIndexes(const std::shared_ptr<HTFolder>& folder,
                                       const std::vector<std::shared_ptr<HTIconListModel>>& lists,
                                       const std::set<std::size_t>& indexes) override;

    // HTFolderViewDelegate
    HTIconListViewClass iconListViewClassForFolderView(const std::shared_ptr<HTFolderView>& folderView) override;
    void folderViewCurrentPageIndexDidChange(const std::shared_ptr<HTFolderView>&, long) override {}
    void folderViewWillBeginScrolling(const std::shared_ptr<HTFolderView>&) override {}
    void folderViewDidEndScrolling(const std::shared_ptr<HTFolderView>& folderView) override;
    void folderViewShouldClose(const std::shared_ptr<HTFolderView>& folderView) override;
    void folderViewShouldBeginEditing(const std::shared_ptr<HTFolderView>& folderView) override;
    void folderViewDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderView>& folderView) override;

protected:
    HTFolderController() = default;
    virtual void _initWithFolderOrientationViewMap(std::shared_ptr<HTFolder> folder, long orientation,
                                                   std::shared_ptr<HTIconViewMap> viewMap);
    // The content view of the class: a floating folder view here.
    virtual std::shared_ptr<HTFolderView> _newContentView(const std::shared_ptr<HTFolder>& folder,
                                                          const std::shared_ptr<HTIconViewMap>& viewMap);
    void _updateAssociatedControllerStateAnimated(bool animated);
    std::shared_ptr<HTFolderController> self();

private:
    void _setInnerFolderOpenAnimatedCompletion(bool open, bool animated, Completion completion);
    void _animateFloatyFolderOpenSettingsCompletion(bool open, const std::shared_ptr<HTIconAnimationSettings>& settings,
                                                    std::function<void()> completion);
    void _saveEditingContextForInnerFolderController(const std::shared_ptr<HTFolderController>& old);
    std::shared_ptr<HTFolderContext> _createContext() const;
    void _restoreFromContext(const std::shared_ptr<HTFolderContext>& context);
    void _compactFolder();
    bool _canDropIconInListView(const std::shared_ptr<HTIconListView>& listView) const;
    void _resetDragPauseTimerForPointInIconListView(FNPoint point, const std::shared_ptr<HTIconListView>& listView);
    void _dragPauseTimerFired(FNPoint point, const std::weak_ptr<HTIconListView>& listView);
    void _setCloseFolderTimerIfNecessary();
    void _closeFolderTimerFired();
    void _clearIconAnimator();
    std::shared_ptr<HTIconAnimator> _newAnimatorForZoomUp(bool zoomUp);
    void _relayoutIfAnswered(bool answer, double duration);

    std::shared_ptr<HTFolder> folder_;
    std::shared_ptr<HTFolderView> contentView_;
    std::shared_ptr<HTIconViewMap> viewMap_;
    long orientation_ = 1;
    std::shared_ptr<HTFolderController> innerFolderController_;
    bool open_ = false;
    bool editing_ = false;
    bool animating_ = false;
    bool rotating_ = false;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTFolderControllerAnimationContext> animationContext_;
    std::shared_ptr<HTIcon> grabbedIcon_;
    long dropDestinationPageIndex_ = 0;
    std::function<void()> postScrollingAction_;
    std::map<std::shared_ptr<HTFolder>, std::shared_ptr<HTFolderContext>> editingContextsByFolder_;
    std::shared_ptr<HTIconAnimator> iconAnimator_;
    std::shared_ptr<FNTimer> autoScrollTimer_;
    std::shared_ptr<FNTimer> dragPauseTimer_;
    std::shared_ptr<FNTimer> closeFolderTimer_;
    FNPoint dragPausePoint_{};
    bool didAutoScroll_ = false;
    bool grabbedIconHasEverEnteredFolderView_ = false;
    bool ownsContentView_ = false;
    std::weak_ptr<HTFolderController> outerFolderController_;
    std::weak_ptr<HTFolderControllerDelegate> delegate_;
};

template <typename T> HTFolderControllerClass HTFolderControllerClass::of()
{
    return {[](std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap) {
        return std::static_pointer_cast<HTFolderController>(
            HTFolderController::make<T>(std::move(folder), orientation, std::move(viewMap)));
    }};
}
