#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <optional>

// Shows another view's tree, as it stands at each drawing, in its own bounds: a window drawn
// where something else hosts it, live, even while the window itself is hidden. It holds the
// source weakly and draws nothing once the source is gone, or where it lies inside its source.
class PWPortalView : public PWView {
public:
    PWPortalView(const FNRect& frame, const std::shared_ptr<PWView>& sourceView) : PWView(frame), sourceView_(sourceView) {}

    std::shared_ptr<PWView> sourceView() const { return sourceView_.lock(); }
    void setSourceView(const std::shared_ptr<PWView>& sourceView) { sourceView_ = sourceView; }
    // The opacity the source is drawn with here in place of its own (a window that hides in its
    // own place but shows where it is hosted); none draws it as it is.
    std::optional<double> sourceOpacity() const { return sourceOpacity_; }
    void setSourceOpacity(std::optional<double> opacity) { sourceOpacity_ = opacity; }

private:
    std::weak_ptr<PWView> sourceView_;
    std::optional<double> sourceOpacity_;
};
