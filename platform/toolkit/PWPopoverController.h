#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

class PWPopoverController;
class PWView;
class PWViewController;

// Told when the user closes a popover by touching outside it (not when its owner dismisses it).
class PWPopoverControllerDelegate {
public:
    virtual ~PWPopoverControllerDelegate() = default;
    virtual void popoverControllerDidDismissPopover(PWPopoverController&) {}
};

// Arrow directions a popover may point in, as bits.
inline constexpr unsigned PWPopoverArrowDirectionUp = 1;
inline constexpr unsigned PWPopoverArrowDirectionDown = 2;

// A panel holding a controller's view beside a rectangle of a view, in that view's window, over
// everything else there. A touch outside the panel closes it and tells the delegate. Main thread.
class PWPopoverController : public FNObject {
public:
    static constexpr double kArrowLength = 13;
    static constexpr double kCornerRadius = 13;

    explicit PWPopoverController(std::shared_ptr<PWViewController> content);
    ~PWPopoverController() override;

    const std::shared_ptr<PWViewController>& contentViewController() const { return content_; }
    std::shared_ptr<PWPopoverControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWPopoverControllerDelegate>& delegate) { delegate_ = delegate; }
    // With the arrow down the panel stands above the rectangle, its arrow's tip at the rectangle's
    // top middle; otherwise below it. The panel's body takes the content's preferred size (320 by
    // 240 while it has none) and stays within the window; animated, it fades in.
    void presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const FNRect& rect, const std::shared_ptr<PWView>& view,
                                                                      unsigned directions, bool animated);
    // The popover is no longer visible at once and touches go through; animated, what shows fades
    // out before it leaves the window.
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return panel_ != nullptr; }
    // The panel on screen (the body holding the content, and the arrow), while visible.
    const std::shared_ptr<PWView>& popoverView() const { return panel_; }

private:
    void _dismissFromOutsideTouch();

    std::shared_ptr<PWViewController> content_;
    std::shared_ptr<PWView> catcher_;
    std::shared_ptr<PWView> panel_;
    std::weak_ptr<PWPopoverControllerDelegate> delegate_;
};
