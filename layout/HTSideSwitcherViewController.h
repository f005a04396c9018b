#pragma once

#include "homescreen/HTIconViewMapDelegate.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTAppViewBackgroundView.h"
#include "layout/HTSideSwitcherScrollingItemViewController.h"
#include "switcher/HTAppSwitcherPageContentView.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "toolkit/PWGestureRecognizer.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HTAppView;
class HTDisplayItem;
class HTIcon;
class HTIconView;
class HTIconViewMap;
class HTOrientationTransformWrapperView;
class HTSideSwitcherViewController;
class PWColor;
class PWGestureRecognizer;
class PWLongPressGestureRecognizer;
class PWImageView;
class PWTapGestureRecognizer;
class SHUIApplicationSceneDeactivationAssertion;

// The side switcher's view: the list over a background that turns with the container.
class HTSideSwitcherContainerView : public HTLayoutElementContainerView {
public:
    explicit HTSideSwitcherContainerView(const FNRect& frame = {});

    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(const std::shared_ptr<PWView>& view);
    // The bounds at the origin, turned for a landscape orientation.
    FNRect contentRectForLayout() const;

    // PWView
    void layoutSubviews() override;
    // Undimmed, the dimming lets fingers through to the pages.
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;

private:
    const std::shared_ptr<HTOrientationTransformWrapperView>& _backgroundWrapperView();

    std::shared_ptr<HTOrientationTransformWrapperView> backgroundWrapperView_;
    std::shared_ptr<PWView> backgroundView_;
};

// The application's icon view laid over a page, centred on whole points; the view is the icon
// view map's, and goes back to it when the page leaves the screen.
class HTIconOverlayDarkeningView : public PWView {
public:
    static std::shared_ptr<HTIconOverlayDarkeningView> make(const FNRect& frame, std::shared_ptr<HTIcon> icon,
                                                           std::shared_ptr<HTIconViewMap> map);
    HTIconOverlayDarkeningView(const FNRect& frame, std::shared_ptr<HTIcon> icon, std::shared_ptr<HTIconViewMap> map);

    const std::shared_ptr<HTIcon>& icon() const { return icon_; }
    const std::shared_ptr<HTIconView>& iconView() const { return iconView_; }

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<HTIcon> icon_;
    std::shared_ptr<HTIconViewMap> iconViewMap_;
    std::shared_ptr<HTIconView> iconView_;
};

// The white page of the side switcher, and the white behind an application's page.
class HTSideSwitcherWhiteView : public PWView, public HTAppSwitcherPageContentView, public HTAppViewBackgroundViewProtocol {
public:
    HTSideSwitcherWhiteView(const FNRect& frame, std::shared_ptr<HTDisplayItem> item);
    explicit HTSideSwitcherWhiteView(const FNRect& frame) : HTSideSwitcherWhiteView(frame, nullptr) {}

    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }

    // HTAppSwitcherPageContentView
    void invalidate() override {}
    void setCornerRadius(double radius) override;
    double cornerRadius() const override;

private:
    std::shared_ptr<HTDisplayItem> displayItem_;
};

class HTSideSwitcherPageView;

// What the side switcher answers its pages beyond what any switcher answers its cards.
class HTSideSwitcherPageViewDelegate : public HTAppSwitcherPageViewDelegate {
public:
    virtual std::shared_ptr<HTIconViewMap> iconViewMapForSwitcherPageView(const HTSideSwitcherPageView& page) = 0;
    virtual FNAffineTransform overlayViewTransformForPageView(const HTSideSwitcherPageView& page) const = 0;
    virtual bool canSelectPageView(const HTSideSwitcherPageView& page, unsigned taps) const = 0;
    virtual void selectedPageView(const HTSideSwitcherPageView& page) = 0;
};

// One page of the side switcher: a switcher card whose content is a white page (the
// application's content stands in its place) under the application's icon view while the page is
// on screen; a finger on it presses it in, and a tap asks the switcher to choose it.
class HTSideSwitcherPageView : public HTAppSwitcherPageView, public PWGestureRecognizerDelegate {
public:
    HTSideSwitcherPageView(const FNRect& frame, std::shared_ptr<HTDisplayItem> item, bool shouldShowAppIconAsOverlay);

    std::shared_ptr<HTSideSwitcherPageViewDelegate> sideSwitcherDelegate() const;
    bool shouldShowAppIconAsOverlay() const { return shouldShowAppIconAsOverlay_; }
    void setShouldShowAppIconAsOverlay(bool shows) { shouldShowAppIconAsOverlay_ = shows; }
    // The icon overlay is in place.
    bool showsIconOverlay() const { return isShowingAppIconAsOverlay_; }
    // Connects the cover, the white page and the recognizers; a view cannot take recognizers or
    // subviews before it is shared.
    void prepare();
    // A white page, or the application's app view over a white placeholder.
    const std::shared_ptr<PWView>& contentView() const { return view(); }
    // Keeps the content's alpha.
    void setContentView(const std::shared_ptr<PWView>& view);
    std::shared_ptr<HTAppView> appView() const;
    std::shared_ptr<HTIconOverlayDarkeningView> overlayView() const;
    // The icon overlay's alpha, kept for an overlay put in place later.
    double overlayAlpha() const { return overlayAlpha_; }
    void setOverlayAlpha(double alpha);
    // A tap is being delivered: the page stays squished until the choice reaches the delegate.
    bool isActivating() const { return activating_; }
    // How long after the finger lifts the choice is delivered.
    static constexpr double kTapDeliveryDelay = 0.025;
    static constexpr double kSquishScale = 0.9;
    // How long a finger must rest before the page gives under it.
    static constexpr double kPressFeedbackDuration = 0.12;
    static constexpr double kDefaultCornerRadius = 14;
    const std::shared_ptr<PWLongPressGestureRecognizer>& longPressGestureRecognizer() const { return longPress_; }
    const std::shared_ptr<PWLongPressGestureRecognizer>& pressDownGestureRecognizer() const { return pressDown_; }

    // HTAppSwitcherPageView: the page takes the side switcher's icon view map with its delegate.
    void setDelegate(const std::shared_ptr<HTAppSwitcherPageViewDelegate>& delegate) override;
    // Lets the app view go, if any; the page shows white again.
    void invalidate() override;
    // The list puts the page in and takes it out: the icon overlay comes and goes with it.
    void prepareToBecomeVisibleIfNecessary() override;
    void respondToBecomingInvisibleIfNecessary() override;

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&,
                                                                             const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return true;
    }

    // PWView
    void layoutSubviews() override;

protected:
    FNAffineTransform _overlayTransform() const override;

private:
    std::shared_ptr<HTIconViewMap> iconViewMap_;
    double overlayAlpha_ = 1;
    bool shouldShowAppIconAsOverlay_ = false;
    bool isShowingAppIconAsOverlay_ = false;
    void _configureAppIconAsOverlayIfNecessary();
    void _removeAppIconAsOverlayIfNecessary();
    void _handleTapGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handleLongPressGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handlePressDownGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _squishAfterDelay(double delay);
    void _unsquishAfterDelay(double delay);
    void _animateTransformAfterDelay(const FNAffineTransform& transform, double delay);

    std::shared_ptr<PWTapGestureRecognizer> tap_;
    std::shared_ptr<PWTapGestureRecognizer> doubleTap_;
    std::shared_ptr<PWLongPressGestureRecognizer> longPress_;
    std::shared_ptr<PWLongPressGestureRecognizer> pressDown_;
    bool activating_ = false;
};

// The chooser the side role can show instead of a side application: a list of pages, one per
// application that can run beside the primary one; tapping a page makes it the side application.
// One per process, for the main display.
class HTSideSwitcherViewController : public HTLayoutElementViewController,
                                     public HTSideSwitcherPageViewDelegate,
                                     public HTSideSwitcherScrollingItemViewDelegate,
                                     public HTIconViewMapDelegate,
                                     public HTIconViewDelegate,
                                     public HTAppViewHostRequester {
public:
    static constexpr double kDistanceBetweenItems = 25;
    static constexpr double kFinalItemSizeFraction = 0.20833333;

    explicit HTSideSwitcherViewController(std::shared_ptr<SHSDisplay> display);
    ~HTSideSwitcherViewController() override;
    static std::shared_ptr<HTSideSwitcherViewController> sharedInstance();

    // Grabber styles 0 and 1 are shown, 2 hidden.
    static std::shared_ptr<PWColor> grabberColorForGrabberStatePressed(int style, bool pressed);
    // 3 overlay, 1 multiply.
    static int overlayBlendModeForGrabberStatePressed(int style, bool pressed);
    // Full graphics quality affords the toolkit's blur; below it the cheap dark one stands in.
    static bool _supportsHighQualityBlurInOverlayMode();

    std::shared_ptr<HTSideSwitcherContainerView> sideSwitcherContainerView();
    const std::vector<std::shared_ptr<HTDisplayItem>>& displayItems() const { return displayItems_; }
    // The page made for the item, if any.
    std::shared_ptr<HTSideSwitcherPageView> pageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    bool viewCurrentlyAppeared() const { return viewCurrentlyAppeared_; }
    bool isScrollEnabled() const;
    const std::shared_ptr<HTSideSwitcherScrollingItemViewController>& itemViewController() const { return itemViewController_; }
    FNSize _itemSize() const;
    FNSize _nativeItemSize();
    const std::shared_ptr<SHUIApplicationSceneDeactivationAssertion>& resignActiveAssertion() const { return resignActiveAssertion_; }

    // HTSideSwitcherPageViewDelegate
    bool canSelectPageView(const HTSideSwitcherPageView& page, unsigned taps) const override;
    // The icon views of the pages' overlays, for the icon controller's model on the display's screen.
    std::shared_ptr<HTIconViewMap> iconViewMapForSwitcherPageView(const HTSideSwitcherPageView& page) override;
    // Scales the overlay with the page, so the icon keeps its size against the page.
    FNAffineTransform overlayViewTransformForPageView(const HTSideSwitcherPageView& page) const override;
    void selectedPageView(const HTSideSwitcherPageView& page) override;
    // HTAppSwitcherPageViewDelegate: a page's content fills it, unscaled.
    int resizingPolicyForPageView(HTAppSwitcherPageView&) override { return HTAppSwitcherPageResizeToBounds; }
    FNAffineTransform contentViewTransformForPageView(HTAppSwitcherPageView&) override { return FNAffineTransform::identity(); }

    // The transition the pulls and the layout's animations drive: presenting, the item's
    // application shrinks into its page as the progress goes from 0 to 1.
    void startTransitionWithDisplayItemPresentingFromDisplayMode(const std::shared_ptr<HTDisplayItem>& item, bool presenting,
                                                                 int displayMode);
    float transitionProgress() const { return transitionProgress_; }
    void setTransitionProgress(float progress);
    void prepareToEndTransitionAnimated(bool animated);
    void endTransitionWithSuccess(bool success);
    unsigned transitionState() const { return transitionState_; }
    void setTransitionState(unsigned state);
    bool transitionPresenting() const { return transitionPresenting_; }
    float heightFromTopForFinalItemSize();
    int displayModeForTransitioningDisplayItem() const;

    // HTSideSwitcherScrollingItemViewDelegate
    std::shared_ptr<HTSideSwitcherPageView> sideSwitcherScrollerViewForDisplayItem(Scroller& scroller,
                                                                                 const std::shared_ptr<HTDisplayItem>& item) override;
    void sideSwitcherScrollerPurgeView(Scroller& scroller, const std::shared_ptr<HTSideSwitcherPageView>& page) override;
    FNSize sideSwitcherScrollerItemSize(Scroller&) override { return _itemSize(); }
    float sideSwitcherScrollerDistanceBetweenItems(Scroller&) override { return static_cast<float>(kDistanceBetweenItems); }
    bool sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(Scroller& scroller,
                                                                     const std::shared_ptr<HTDisplayItem>& item) override;
    bool sideSwitcherScrollerIsPinned(Scroller&) override { return _sideSwitcherIsPinned(); }

    // HTIconViewMapDelegate: plain icon views at the home-screen location, at most 5 spare ones,
    // waiting in the display's scene window.
    HTViewClass iconViewClassForIconLocation(HTIconViewMap& map, const std::shared_ptr<HTIcon>& icon, int location) override;
    int viewMapLocationForIcon(HTIconViewMap&, const std::shared_ptr<HTIcon>&) override { return 1; }
    unsigned viewMapMaxRecycledViewsOfClass(HTReusableViewMap&, std::type_index) override { return 5; }
    std::shared_ptr<HTWindow> windowForRecycledViewsInViewMap(HTReusableViewMap& map) override;
    // HTIconViewDelegate: the page takes the taps, not its icon; labels as wide as a page.
    bool iconShouldAllowTap(HTIconView&) override { return false; }
    std::optional<double> iconLabelWidth() const override { return _itemSize().width; }

    // HTAppViewHostRequester: below the layout's own views.
    std::string appViewRequesterIdentifier(const HTAppView&) const override;
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 1; }

    // HTLayoutElementViewController
    bool supportsReuse() const override { return false; }
    void willBeginTransitionToVisible(bool visible) override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::vector<std::shared_ptr<HTDisplayItem>> _initialDisplayItemsList() const;

private:
    bool _sideSwitcherIsPinned() const;
    // 0 or 1 shown in the status bar's style of the item's application, 2 hidden.
    int _sideSwitcherGrabberStyleForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const;
    void _configureBackgroundView();
    void _allowChoosingAgain();
    void _startUpdatingWallpaperForTransition();
    void _updateWallpaperForTransition();
    void _endWallpaperForTransitionWithSuccess(bool success);
    void forgetPages();
    // The layout keeps its own view of the application being shrunk into or grown out of its
    // page, hidden but asking to host at a higher priority: the page's view, which is what shows,
    // hosts ahead of it until the switcher is put away (nullptr gives the hosting back).
    void _hostInFront(const std::shared_ptr<HTAppView>& view);

    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<HTIconViewMap> iconViewMap_;
    std::shared_ptr<HTSideSwitcherScrollingItemViewController> itemViewController_;
    HTWallpaperStyleTransitionState wallpaperBlurTransitionState_;
    std::map<std::string, std::shared_ptr<HTSideSwitcherPageView>> switcherPageViews_;
    std::vector<std::shared_ptr<HTDisplayItem>> displayItems_;
    std::set<std::string> hostedApplicationDisplayItems_;
    std::shared_ptr<HTDisplayItem> transitioningDisplayItem_;
    float transitionProgress_ = 0;
    bool transitionPresenting_ = false;
    unsigned transitionState_ = HTSideSwitcherTransitionStateIdle;
    bool hasActivatedItemWhileVisible_ = false;
    bool viewCurrentlyAppeared_ = false;
    std::weak_ptr<HTAppView> frontHostedAppView_;
};
