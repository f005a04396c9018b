#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWPopoverController.h"

#include <functional>
#include <memory>

class PWView;
class PWViewController;

// Where a controller (or an action sheet) presented as a popover stands: beside the source
// rectangle of the source view, its arrow pointing one of the permitted ways (down unless told).
// For a view controller it shows the presented controller in a popover panel; a touch outside
// the panel ends the presentation, as a dismissal by the presenter does. Without a source view
// nothing is a popover. Main thread.
class PWPopoverPresentationController : public FNObject {
public:
    std::shared_ptr<PWView> sourceView() const { return sourceView_.lock(); }
    // Held weakly.
    void setSourceView(const std::shared_ptr<PWView>& view) { sourceView_ = view; }
    const FNRect& sourceRect() const { return sourceRect_; }
    void setSourceRect(const FNRect& rect) { sourceRect_ = rect; }
    unsigned permittedArrowDirections() const { return permittedArrowDirections_; }
    void setPermittedArrowDirections(unsigned directions) { permittedArrowDirections_ = directions; }

    // The panel while the presentation shows.
    std::shared_ptr<PWView> popoverView() const;
    // Shows the controller's view in the panel; false (and nothing shown) without a source view
    // in a window. A touch outside runs the handler once the panel is gone.
    bool _presentAnimated(const std::shared_ptr<PWViewController>& presented, bool animated,
                          std::function<void()> dismissedFromOutside);
    void _dismissAnimated(bool animated);

private:
    class Closing;

    std::weak_ptr<PWView> sourceView_;
    FNRect sourceRect_;
    unsigned permittedArrowDirections_ = PWPopoverArrowDirectionDown;
    std::shared_ptr<PWPopoverController> popover_;
    std::shared_ptr<Closing> closing_;
};
