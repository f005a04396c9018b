#pragma once

#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class HTDisplayItem;
class HTOrientationTransformWrapperView;
class HTSideSwitcherViewController;
class PWColor;
class PWImageView;
class PWTapGestureRecognizer;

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

// One page of the side switcher: a white page (the application's content stands in its place)
// under the application's icon; a tap asks the switcher to choose it.
class HTSideSwitcherPageView : public PWView {
public:
    HTSideSwitcherPageView(const FNRect& frame, std::shared_ptr<HTDisplayItem> item, bool showsIconOverlay);

    const std::shared_ptr<HTDisplayItem>& displayItem() const { return displayItem_; }
    std::shared_ptr<HTSideSwitcherViewController> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTSideSwitcherViewController>& delegate) { delegate_ = delegate; }
    bool showsIconOverlay() const { return overlayView_ != nullptr; }
    // Connects the tap; a view cannot take recognizers or subviews before it is shared.
    void prepare();

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<HTDisplayItem> displayItem_;
    std::weak_ptr<HTSideSwitcherViewController> delegate_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<PWImageView> overlayView_;
    std::shared_ptr<PWTapGestureRecognizer> tap_;
};

// The chooser the side role can show instead of a side application: a list of pages, one per
// application that can run beside the primary one; tapping a page makes it the side application.
// One per process, for the main display.
class HTSideSwitcherViewController : public HTLayoutElementViewController {
public:
    static constexpr double kDistanceBetweenItems = 25;
    static constexpr double kFinalItemSizeFraction = 0.20833333;

    explicit HTSideSwitcherViewController(std::shared_ptr<SHSDisplay> display);
    static std::shared_ptr<HTSideSwitcherViewController> sharedInstance();

    // Grabber styles 0 and 1 are shown, 2 hidden.
    static std::shared_ptr<PWColor> grabberColorForGrabberStatePressed(int style, bool pressed);
    // 3 overlay, 1 multiply.
    static int overlayBlendModeForGrabberStatePressed(int style, bool pressed);
    // Full graphics quality affords the toolkit's blur; below it the cheap dark one stands in.
    static bool _supportsHighQualityBlurInOverlayMode();

    std::shared_ptr<HTSideSwitcherContainerView> sideSwitcherContainerView();
    const std::vector<std::shared_ptr<HTDisplayItem>>& displayItems() const { return displayItems_; }
    std::shared_ptr<HTSideSwitcherPageView> pageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item);
    bool viewCurrentlyAppeared() const { return viewCurrentlyAppeared_; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    FNSize _itemSize() const;
    FNSize _nativeItemSize();

    bool canSelectPageView(const HTSideSwitcherPageView& page, unsigned taps) const;
    void selectedPageView(const HTSideSwitcherPageView& page);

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
    void _configureBackgroundView();
    void _layoutPageViews();
    // The page's frame in the list, resting at its bottom where item 0 is.
    FNRect _frameForItemAtIndex(std::size_t index, double listHeight) const;
    void _allowChoosingAgain();

    std::shared_ptr<PWView> listView_;
    std::vector<std::shared_ptr<HTDisplayItem>> displayItems_;
    std::vector<std::shared_ptr<HTSideSwitcherPageView>> pageViews_;
    bool hasActivatedItemWhileVisible_ = false;
    bool viewCurrentlyAppeared_ = false;
    bool scrollEnabled_ = true;
};
