#include "toolkit/PWPopoverController.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Covers the window under the panel: the first touch outside the panel closes it.
class PWPopoverTouchCatcher : public PWView {
public:
    explicit PWPopoverTouchCatcher(std::function<void()> touched) : touched_(std::move(touched)) {}
    void touchesBegan(const Touches&, const std::shared_ptr<PWEvent>&) override
    {
        if (auto touched = std::exchange(touched_, nullptr))
            touched();
    }

private:
    std::function<void()> touched_;
};

} // namespace

PWPopoverController::PWPopoverController(std::shared_ptr<PWViewController> content) : content_(std::move(content)) {}

PWPopoverController::~PWPopoverController()
{
    dismissPopoverAnimated(false);
}

void PWPopoverController::presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const FNRect& rect,
                                                                                       const std::shared_ptr<PWView>& view,
                                                                                       unsigned directions, bool animated)
{
    auto window = view ? view->window() : nullptr;
    if (!window || panel_)
        return;
    const FNRect source = window->convertRectFromView(rect, view.get());
    const FNRect area = window->bounds();
    FNSize size = content_->preferredContentSize();
    if (size.width <= 0 || size.height <= 0)
        size = {320, 240};
    size.width = std::min(size.width, area.size.width);
    const bool down = (directions & PWPopoverArrowDirectionDown) != 0;
    double y = down ? source.minY() - kArrowLength - size.height : source.maxY() + kArrowLength;
    y = std::clamp(y, area.minY(), std::max(area.minY(), area.maxY() - size.height));
    const double x = std::clamp(source.midX() - size.width / 2, area.minX(), std::max(area.minX(), area.maxX() - size.width));

    std::weak_ptr<PWPopoverController> weakSelf = std::static_pointer_cast<PWPopoverController>(shared_from_this());
    catcher_ = std::make_shared<PWPopoverTouchCatcher>([weakSelf] {
        if (auto self = weakSelf.lock())
            self->_dismissFromOutsideTouch();
    });
    catcher_->setFrame(area);
    window->addSubview(catcher_);
    panel_ = std::make_shared<PWView>(FNRect::make(x, y, size.width, size.height));
    panel_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.97, 0.98));
    panel_->layer()->setCornerRadius(kCornerRadius);
    panel_->setClipsToBounds(true);
    auto contentView = content_->view();
    contentView->setFrame(panel_->bounds());
    panel_->addSubview(contentView);
    window->addSubview(panel_);
    if (animated) {
        panel_->setAlpha(0);
        PWView::animateWithDurationAnimations(0.2, [panel = panel_] { panel->setAlpha(1); });
    }
}

void PWPopoverController::dismissPopoverAnimated(bool)
{
    // Gone at once: the panel's owner may present the next one straight away.
    if (panel_)
        panel_->removeFromSuperview();
    if (catcher_)
        catcher_->removeFromSuperview();
    if (content_ && content_->isViewLoaded())
        content_->view()->removeFromSuperview();
    panel_ = nullptr;
    catcher_ = nullptr;
}

void PWPopoverController::_dismissFromOutsideTouch()
{
    auto keep = shared_from_this();
    dismissPopoverAnimated(true);
    if (auto delegate = this->delegate())
        delegate->popoverControllerDidDismissPopover(*this);
}
