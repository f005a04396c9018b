#include "layout/HTPIPTouchIgnoringViewController.h"

#include "hearthuiservices/HTInteractionPassThroughView.h"

namespace {

// The hosted containers fill the root view edge to edge.
class FillingPassThroughView : public HTInteractionPassThroughView {
public:
    void layoutSubviews() override
    {
        for (const auto& subview : subviews())
            subview->setFrame(bounds());
    }
};

} // namespace

void HTPIPTouchIgnoringViewController::loadView()
{
    auto view = std::make_shared<FillingPassThroughView>();
    view->setOpaque(false);
    setView(view);
}
