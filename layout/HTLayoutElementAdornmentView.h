#pragma once

#include "toolkit/PWView.h"

#include <memory>

class HTChevronView;
class HTLayoutElementPinResizeGrabberView;
class HTSceneDimmingView;

// What the split-screen layout draws over an element: the dimming (always the front-most
// subview), the side switcher's grabber at the top edge, and, on split-screen devices with
// pinning, the pin/resize grabber beside the divider, whose touch area is much larger than its
// drawing. Main thread only.
class HTLayoutElementAdornmentView : public PWView {
public:
    // Call through make: the subviews are added once the view is shared.
    static std::shared_ptr<HTLayoutElementAdornmentView> make(const FNRect& frame);
    using PWView::PWView;

    int dimmingLevel() const { return dimmingLevel_; }
    // The dimming view shows the level at the percent's opacity.
    void setDimmingLevelWithPercent(int level, double percent);
    void setDimmingLevel(int level) { setDimmingLevelWithPercent(level, level > 0 ? 1.0 : 0.0); }
    int sideSwitcherGrabberStyle() const { return sideSwitcherGrabberStyle_; }
    void setSideSwitcherGrabberStyle(int style);
    // Pressed draws the grabber lighter, as long as a finger holds or pulls it.
    bool isSideSwitcherGrabberPressed() const { return sideSwitcherGrabberPressed_; }
    void setSideSwitcherGrabberPressed(bool pressed);
    // A new grabber of the side switcher: a flat chevron in the colour of style 0 at rest, blended
    // onto what lies under it unless background contrast is enhanced or graphics are reduced.
    static std::shared_ptr<HTChevronView> makeSideSwitcherGrabberView();
    bool wantsPinResizeGrabber() const;
    void setWantsPinResizeGrabberWithPercent(bool wants, double percent);
    double pinResizeGrabberHorizontalOffset() const { return horizontalOffset_; }
    void setPinResizeGrabberHorizontalOffset(double offset);
    double pinResizeGrabberVerticalOffset() const { return verticalOffset_; }
    void setPinResizeGrabberVerticalOffset(double offset);
    FNRect pinResizeGrabberFrame() const;
    // The grabber's touch area: its frame grown by 30 points above and below, 15 on the left
    // and 22.5 on the right.
    FNRect pinResizeGrabberHitTestFrame() const;

    const std::shared_ptr<HTSceneDimmingView>& dimmingView() const { return dimmingView_; }
    // Nil where the device cannot pin side applications.
    const std::shared_ptr<HTLayoutElementPinResizeGrabberView>& pinResizeGrabberView() const { return pinResizeGrabberView_; }
    const std::shared_ptr<HTChevronView>& sideSwitcherGrabberView() const { return sideSwitcherGrabberView_; }

    // PWView
    void layoutSubviews() override;
    void didMoveToSuperview() override { _updateGrabberColorAndVisibility(); }
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;

private:
    bool _grabberTakesTouches() const;
    void _updateGrabberColorAndVisibility();

    std::shared_ptr<HTSceneDimmingView> dimmingView_;
    std::shared_ptr<HTLayoutElementPinResizeGrabberView> pinResizeGrabberView_;
    std::shared_ptr<HTChevronView> sideSwitcherGrabberView_;
    int dimmingLevel_ = 0;
    int sideSwitcherGrabberStyle_ = 2;
    bool sideSwitcherGrabberPressed_ = false;
    double horizontalOffset_ = 0;
    double verticalOffset_ = 0;
};
