#include "toolkit/PWPopoverController.h"

#include "compositing/GXPath.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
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

// The panel's colour, its body and arrow alike.
constexpr GXColor kPanelColor{0.97, 0.97, 0.97, 0.98};
// The arrow is twice as wide at its base as it is long.
constexpr double kArrowBase = 2 * PWPopoverController::kArrowLength;
constexpr double kFadeDuration = 0.2;

// The arrow: a triangle standing on the body's edge, its tip toward the rectangle.
std::shared_ptr<PWView> makeArrow(const FNRect& frame, bool pointsDown)
{
    auto arrow = std::make_shared<PWView>(frame);
    arrow->setUserInteractionEnabled(false);
    GXPath path;
    const double w = frame.size.width, h = frame.size.height;
    path.moveTo({0, pointsDown ? 0 : h});
    path.lineTo({w / 2, pointsDown ? h : 0});
    path.lineTo({w, pointsDown ? 0 : h});
    path.close();
    auto screen = PWScreen::mainScreen();
    arrow->layer()->setContentsScale(screen ? screen->scale() : 1);
    arrow->layer()->setPath(std::make_shared<const GXPath>(path));
    arrow->layer()->setFillColor(kPanelColor);
    return arrow;
}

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
    // The panel holds the rounded body with the content and, on the rectangle's side, the arrow,
    // its tip over the rectangle's middle as far as the body's corners allow.
    panel_ = std::make_shared<PWView>(FNRect::make(x, down ? y : y - kArrowLength, size.width, size.height + kArrowLength));
    auto body = std::make_shared<PWView>(FNRect::make(0, down ? 0 : kArrowLength, size.width, size.height));
    body->setBackgroundColor(PWColor::colorWithWhiteAlpha(kPanelColor.red, kPanelColor.alpha));
    body->layer()->setCornerRadius(kCornerRadius);
    body->setClipsToBounds(true);
    const double inset = kCornerRadius + kArrowBase / 2;
    const double tip = size.width < 2 * inset ? size.width / 2 : std::clamp(source.midX() - x, inset, size.width - inset);
    panel_->addSubview(makeArrow(FNRect::make(tip - kArrowBase / 2, down ? size.height : 0, kArrowBase, kArrowLength), down));
    auto contentView = content_->view();
    contentView->setFrame(body->bounds());
    body->addSubview(contentView);
    panel_->addSubview(body);
    window->addSubview(panel_);
    if (animated) {
        panel_->setAlpha(0);
        PWView::animateWithDurationAnimations(kFadeDuration, [panel = panel_] { panel->setAlpha(1); });
    }
}

void PWPopoverController::dismissPopoverAnimated(bool animated)
{
    // Touches go through at once, and the owner may present the next one straight away.
    if (auto catcher = std::exchange(catcher_, nullptr))
        catcher->removeFromSuperview();
    auto panel = std::exchange(panel_, nullptr);
    if (!panel)
        return;
    // The content leaves with its panel, unless it has been shown in a later one meanwhile.
    std::shared_ptr<PWView> content = content_ && content_->isViewLoaded() ? content_->view() : nullptr;
    const auto takeDown = [panel, content] {
        if (content && content->superview() && content->superview()->superview() == panel)
            content->removeFromSuperview();
        panel->removeFromSuperview();
    };
    if (!animated) {
        takeDown();
        return;
    }
    panel->setUserInteractionEnabled(false);
    PWView::animateWithDurationAnimationsCompletion(kFadeDuration, [panel] { panel->setAlpha(0); }, [takeDown](bool) { takeDown(); });
}

void PWPopoverController::_dismissFromOutsideTouch()
{
    auto keep = shared_from_this();
    dismissPopoverAnimated(true);
    if (auto delegate = this->delegate())
        delegate->popoverControllerDidDismissPopover(*this);
}
