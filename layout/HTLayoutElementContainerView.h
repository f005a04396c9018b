#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTLayoutElementAdornmentView;
class HTLayoutElementContainerView;
class HTLayoutState;
class HTOrientationTransformWrapperView;

// What a container view asks of the controller of its element.
class HTLayoutElementContainerViewDelegate {
public:
    virtual ~HTLayoutElementContainerViewDelegate() = default;
    // The dimmed element was tapped or swiped.
    virtual void handleReturnActionForLayoutElementContainingView(HTLayoutElementContainerView& view) = 0;
    // The point is in the container's space.
    virtual bool shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
        FNPoint location, HTLayoutElementContainerView& view) = 0;
    virtual std::shared_ptr<HTLayoutState> layoutStateForLayoutElementContainingView(HTLayoutElementContainerView& view) = 0;
};

// The view of one layout element: its content, turned into the element's interface orientation
// inside the portrait-fixed layout, with the dimming level and pin/resize grabber wish the layout
// gives it. Drawing the dimming and the grabbers is left to the adornment views that show them.
class HTLayoutElementContainerView : public PWView {
public:
    explicit HTLayoutElementContainerView(const FNRect& frame = {});

    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    // Puts the view into the orientation wrapper, laid out for the container's orientation.
    void setContentView(const std::shared_ptr<PWView>& view);
    int orientation() const { return orientation_; }
    void setOrientation(int orientation);
    std::shared_ptr<HTLayoutElementContainerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLayoutElementContainerViewDelegate>& delegate) { delegate_ = delegate; }

    // 0 none, 1 and 2 dimmed.
    int dimmingLevel() const { return dimmingLevel_; }
    void setDimmingLevel(int level);
    void setDimmingLevelWithPercent(int level, double percent);
    // 0 and 1 draw the side switcher's grabber in the colours of those grabber states; 2 hides it.
    int sideSwitcherGrabberStyle() const { return sideSwitcherGrabberStyle_; }
    void setSideSwitcherGrabberStyle(int style);
    bool wantsPinResizeGrabber() const { return wantsPinResizeGrabber_; }
    // Granted only when the delegate's layout has a primary element that can share the display
    // and follow live resizing.
    void setWantsPinResizeGrabber(bool wants) { setWantsPinResizeGrabberWithPercent(wants, 1.0); }
    // The percent says how far the grabber has come in (a pull brings it in with the view).
    void setWantsPinResizeGrabberWithPercent(bool wants, double percent);

    // Moves the pin/resize grabber along the divider's axis while the divider is dragged.
    void setPinResizeGrabberHorizontalOffset(double offset);
    // Bracket a drag of the divider; the grabber is vibrant while it lasts.
    void willBeginResize();
    void didEndResize();
    bool isResizing() const { return resizing_; }
    void setResizing(bool resizing) { resizing_ = resizing; }

    // Brackets a layout transition of the element.
    void willBeginTransition();
    void didEndTransition();
    bool isTransitioning() const { return transitioning_; }

    // Vibrant over an overlaid side application or while the divider is dragged, solid beside a
    // pinned one; only a main display's layout says which.
    void updateVibrancyForPinResizeGrabberView();

    // The content's alpha; nothing in the base.
    virtual void setLayoutElementViewAlpha(double alpha) { (void)alpha; }
    // When its controller is recycled: hidden, undimmed, without content.
    virtual void prepareForReuse();

    // Made on first use: a view cannot take subviews before it is shared. The adornment view
    // lies over the content inside the wrapper.
    const std::shared_ptr<HTOrientationTransformWrapperView>& _contentWrapperView();
    const std::shared_ptr<HTLayoutElementAdornmentView>& adornmentView();

    // PWView
    void layoutSubviews() override;
    // The content view's frame size, else the own bounds' size.
    FNSize sizeThatFits(FNSize size) const override;

private:
    std::shared_ptr<HTOrientationTransformWrapperView> contentWrapperView_;
    std::shared_ptr<PWView> contentView_;
    std::shared_ptr<HTLayoutElementAdornmentView> adornmentView_;
    int orientation_ = 1;
    int dimmingLevel_ = 0;
    int sideSwitcherGrabberStyle_ = 2;
    bool wantsPinResizeGrabber_ = false;
    bool transitioning_ = false;
    bool resizing_ = false;
    std::weak_ptr<HTLayoutElementContainerViewDelegate> delegate_;
};
