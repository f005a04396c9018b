#include "homescreen/HTFloatyFolderView.h"

#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "homescreen/folders/HTFolderBackgroundView.h"

HTFloatyFolderView::HTFloatyFolderView(std::shared_ptr<HTFolder> folder, long orientation,
                                       std::shared_ptr<HTIconViewMap> viewMap, const FNRect& frame)
    : HTFolderView(std::move(folder), orientation, std::move(viewMap)), titleView_(std::make_shared<PWView>())
{
    setFrame(frame);
}

FNRect HTFloatyFolderView::_frameForScalingView() const
{
    const double side = kPanelSide;
    const FNSize size = bounds().size;
    return FNRect::make((size.width - side) / 2, (size.height - side) / 2, side, side);
}

void HTFloatyFolderView::_configureGestures()
{
    if (tapGesture_)
        return;
    auto self = std::static_pointer_cast<HTFloatyFolderView>(shared_from_this());
    tapGesture_ = std::make_shared<PWTapGestureRecognizer>();
    std::weak_ptr<HTFloatyFolderView> weakSelf = self;
    tapGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto strong = weakSelf.lock())
            strong->_handleOutsideTap();
    });
    tapGesture_->setDelegate(self);
    addGestureRecognizer(tapGesture_);
}

void HTFloatyFolderView::_handleOutsideTap()
{
    if (auto delegate = this->delegate())
        delegate->folderViewShouldClose(std::static_pointer_cast<HTFolderView>(shared_from_this()));
}

bool HTFloatyFolderView::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                             const std::shared_ptr<PWTouch>& touch)
{
    if (recognizer != tapGesture_ || !touch)
        return true;
    const FNPoint location = touch->locationInView(this);
    const FNRect panel = _frameForScalingView();
    if (panel.containsPoint(location))
        return false;
    if (isEditing() && location.y < panel.minY())
        return false;
    return !dynamic_cast<HTIconView*>(touch->view().get());
}

void HTFloatyFolderView::_layoutSubviews()
{
    _configureGestures();
    // The pages fill the panel over its plate; the dots sit under it.
    const auto& plate = backgroundView();
    if (plate->superview() != scalingView())
        scalingView()->insertSubviewAtIndex(plate, 0);
    plate->setFrame(FNRect::make(0, 0, kPanelSide, kPanelSide));
    const auto& scroll = scrollView();
    if (scroll->superview() != scalingView())
        scalingView()->addSubview(scroll);
    scroll->setFrame(FNRect::make(0, 0, kPanelSide, kPanelSide));
    const auto& dots = pageControl();
    if (dots->superview() != scalingView())
        scalingView()->addSubview(dots);
    dots->setFrame(FNRect::make(0, kPanelSide, kPanelSide, 16));
}

FNPoint HTFloatyFolderView::visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon)
{
    auto list = currentIconListView();
    if (!list)
        return {};
    return scalingView()->convertPointFromView(list->centerForIcon(icon), list.get());
}

void HTFloatyFolderView::fadeContentForMinificationFraction(double fraction)
{
    pageControl()->setAlpha(1 - fraction);
    titleView_->setAlpha(1 - fraction);
}

bool HTFloatyFolderView::locationCountsAsInsideFolder(FNPoint point) const
{
    const FNRect panel = scalingViewFrame();
    return FNRect::make(panel.minX() - 80, panel.minY(), panel.size.width + 160, panel.size.height).containsPoint(point);
}

const std::shared_ptr<HTFolderBackgroundView>& HTFloatyFolderView::backgroundView()
{
    if (!backgroundView_)
        backgroundView_ = HTFolderBackgroundView::withFrame(FNRect::make(0, 0, kPanelSide, kPanelSide));
    return backgroundView_;
}

void HTFloatyFolderView::setBackgroundAlpha(double alpha)
{
    backgroundView()->setAlpha(alpha);
}

void HTFloatyFolderView::fadeContentForMagnificationFraction(double fraction)
{
    HTFolderView::fadeContentForMagnificationFraction(fraction);
    backgroundView()->adjustCornerRadiusForMagnificationFraction(fraction);
}

void HTFloatyFolderView::willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings)
{
    HTFolderView::willAnimateWithSettings(settings);
    backgroundView()->willAnimate();
}

void HTFloatyFolderView::didAnimate()
{
    HTFolderView::didAnimate();
    backgroundView()->didAnimate();
}
