#pragma once

#include "homescreen/HTFolderView.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/_PWSettings.h"

#include <utility>
#include <vector>

class HTFolderBackgroundView;
class HTIcon;
class HTFolderSettings;
class PWLongPressGestureRecognizer;
class PWPinchGestureRecognizer;
class PWTapGestureRecognizer;

// A panel of one page of the open folder: the folder's blurred plate behind it, its content
// clipped to the plate's rounded corners.
class HTFloatyFolderBackgroundClipView : public PWView {
public:
    // Use withFrame, which also adds the plate.
    explicit HTFloatyFolderBackgroundClipView(const FNRect& frame);
    static std::shared_ptr<HTFloatyFolderBackgroundClipView> withFrame(const FNRect& frame);
    const std::shared_ptr<HTFolderBackgroundView>& backgroundView() const { return backgroundView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<HTFolderBackgroundView> backgroundView_;
};

// The pages' scroll view of a floating folder: a finger anywhere on its panel pages it, the band
// of the page dots under the grid included.
class HTFloatyFolderScrollView : public HTIconScrollView {
public:
    using HTIconScrollView::HTIconScrollView;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;
};

// The view of an open folder floating over the home screen: its pages in a panel in the middle of
// the screen, with the folder's title above and its page control below.
class HTFloatyFolderView : public HTFolderView, public _PWSettingsKeyObserver {
public:
    HTFloatyFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                       const FNRect& frame);

    // The side of the panel of pages when the folder mask gives none.
    static constexpr double kPanelSide = 270;
    // The panel of pages: the folder mask's size.
    static FNSize panelSize();

    // The blurred plate behind the pages: the single page's panel's.
    const std::shared_ptr<HTFolderBackgroundView>& backgroundView();
    // The single page's panel, which clips the pages to the plate's corners; none while the
    // pages stand side by side.
    std::shared_ptr<HTFloatyFolderBackgroundClipView> scrollClipView() const
    {
        return displayingMultipleIconLists_ ? nullptr : scrollClipView_;
    }
    // The plate's alpha: the folder icon's background crossfades into it.
    void setBackgroundAlpha(double alpha);
    // The centre of the icon's image on the current page, in the scaling view's space.
    FNPoint visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon);

    void fadeContentForMinificationFraction(double fraction) override;
    void fadeContentForMagnificationFraction(double fraction) override;
    void willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings) override;
    void didAnimate() override;
    // The plate of every panel follows the folder's legibility (a dark grey under increase contrast
    // over a dark wallpaper).
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override;
    // The panel and a band of 80 points on each side of it: a dragged icon leaves the folder only
    // past that.
    bool locationCountsAsInsideFolder(FNPoint point) const override;
    // Closes the folder on a tap outside the panel.
    const std::shared_ptr<PWTapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    // Closes the folder, only while the folder tunable "pinchToClose" is on.
    const std::shared_ptr<PWPinchGestureRecognizer>& pinchGesture() const { return pinchGesture_; }
    // Starts editing on a press of the title.
    const std::shared_ptr<PWLongPressGestureRecognizer>& longPressGesture() const { return longPressGesture_; }
    // The title's top for the orientation, above the panel.
    double _titleVerticalOffsetForOrientation(long orientation) const;

    // Large phones in landscape show the pages side by side, each on a panel of its own, the
    // current page's inside the scaling view.
    bool isDisplayingMultipleIconLists() const override { return displayingMultipleIconLists_; }
    const std::vector<std::shared_ptr<HTFloatyFolderBackgroundClipView>>& pageBackgroundViews() const { return pageBackgroundViews_; }
    static constexpr long kNoScalingViewPage = 2147483647;
    long scalingViewPageIndex() const { return scalingViewPageIndex_; }
    bool isAnimatingRotation() const { return animatingRotation_; }
    std::shared_ptr<HTIconListView> iconListViewAtPoint(FNPoint point) const override;
    std::shared_ptr<PWView> borrowScalingView() override;
    void returnScalingView() override;
    void willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration) override;
    void didRotateFromInterfaceOrientation(long orientation) override;
    // Reachability slides the panel and the title down together (once, however often asked); the
    // pages do not scroll while they move.
    void handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                       const std::function<void()>& completion) override;
    double reachabilityYOffset() const override { return reachabilityYOffset_; }
    bool isLayingOutForReachability() const { return layingOutForReachability_; }

    // PWGestureRecognizerDelegate: the outside tap takes no finger on the panel, on an icon, or
    // (while editing) above the panel where the title is; the press takes only the title, outside
    // editing.
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    // _PWSettingsKeyObserver: "pinchToClose" adds or removes the pinch.
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

protected:
    bool _showsTitle() const override { return true; }
    std::shared_ptr<HTIconScrollView> _newScrollView() const override { return std::make_shared<HTFloatyFolderScrollView>(); }
    double _titleFontSize() const override;
    FNRect _frameForScalingView() const override;
    void _layoutSubviews() override;
    FNRect _iconListFrameForPageRectAtIndex(const FNRect& pageRect, long index) const override;
    void _updateIconListContainmentAtIndex(const std::shared_ptr<HTIconListView>& listView, long index) override;
    void _currentPageIndexDidChange() override;
    void _removeIconListView(const std::shared_ptr<HTIconListView>& listView) override;
    void _orientationDidChange(long oldOrientation) override;
    long _countOfAdditionalPagesToKeepVisibleInOneDirection() const override { return 2; }
    long _countOfAdditionalPagesToKeepAnimatingInOneDirection() const override { return displayingMultipleIconLists_ ? 1 : 0; }

private:
    FNRect _pageBackgroundFrameForPageRect(const FNRect& pageRect) const;
    void _layoutMultipleIconLists();
    const std::shared_ptr<HTFloatyFolderBackgroundClipView>& _pageBackgroundViewForIconListView(
        const std::shared_ptr<HTIconListView>& listView);
    void _updateScalingViewLocation();
    void _convertToMultipleIconListsAnimated(bool animated);
    void _convertToSingleIconListAnimated(bool animated);
    // Every page's panel but the current page's.
    void _fadeOtherPagePanelsToAlphaDuration(double alpha, double duration);
    void _configureGestures();
    void _handleOutsideTap();
    void _layoutTitle();

    std::shared_ptr<PWTapGestureRecognizer> tapGesture_;
    std::shared_ptr<PWLongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<PWPinchGestureRecognizer> pinchGesture_;
    std::shared_ptr<HTFolderSettings> folderSettings_;
    std::shared_ptr<HTFloatyFolderBackgroundClipView> scrollClipView_;
    FNPoint preReachabilityTitleOrigin_;
    FNPoint reachabilityTitleOrigin_;
    FNPoint preReachabilityScaleOrigin_;
    FNPoint reachabilityScaleOrigin_;
    double reachabilityYOffset_ = 0;
    bool layingOutForReachability_ = false;
    bool displayingMultipleIconLists_ = false;
    bool animatingRotation_ = false;
    long scalingViewPageIndex_ = kNoScalingViewPage;
    std::vector<std::shared_ptr<HTFloatyFolderBackgroundClipView>> pageBackgroundViews_;
    std::vector<std::pair<std::shared_ptr<HTIconListView>, std::shared_ptr<HTFloatyFolderBackgroundClipView>>>
        pageBackgroundViewsForIconListViews_;
};
