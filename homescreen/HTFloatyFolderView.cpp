#include "homescreen/HTFloatyFolderView.h"

#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/HTIconView.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPinchGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "homescreen/folders/HTFolderBackgroundView.h"

namespace {

// Pressing the title this long starts editing.
constexpr double kTitlePressDuration = 0.75;

} // namespace

HTFloatyFolderView::HTFloatyFolderView(std::shared_ptr<HTFolder> folder, long orientation,
                                       std::shared_ptr<HTIconViewMap> viewMap, const FNRect& frame)
    : HTFolderView(std::move(folder), orientation, std::move(viewMap))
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
    auto self = std::static_pointer_cast<HTFloatyFolderView>(shared_from_this());
    std::weak_ptr<HTFloatyFolderView> weakSelf = self;
    if (!folderSettings_) {
        auto root = HTPrototypeController::sharedInstance()->rootSettings();
        folderSettings_ = root ? root->folderSettings() : nullptr;
        if (folderSettings_)
            folderSettings_->addKeyObserver(self);
    }
    const bool pinches = folderSettings_ && folderSettings_->pinchToClose();
    if (pinches && !pinchGesture_) {
        pinchGesture_ = std::make_shared<PWPinchGestureRecognizer>();
        pinchGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
            if (auto strong = weakSelf.lock())
                if (auto delegate = strong->delegate())
                    delegate->folderViewShouldClose(strong);
        });
        pinchGesture_->setDelegate(self);
        addGestureRecognizer(pinchGesture_);
    } else if (!pinches && pinchGesture_) {
        removeGestureRecognizer(pinchGesture_);
        pinchGesture_->setDelegate(nullptr);
        pinchGesture_.reset();
    }
    if (tapGesture_)
        return;
    tapGesture_ = std::make_shared<PWTapGestureRecognizer>();
    tapGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto strong = weakSelf.lock())
            strong->_handleOutsideTap();
    });
    tapGesture_->setDelegate(self);
    addGestureRecognizer(tapGesture_);
    longPressGesture_ = std::make_shared<PWLongPressGestureRecognizer>();
    longPressGesture_->setMinimumPressDuration(kTitlePressDuration);
    longPressGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto strong = weakSelf.lock())
            if (auto delegate = strong->delegate())
                delegate->folderViewShouldBeginEditing(strong);
    });
    longPressGesture_->setDelegate(self);
    addGestureRecognizer(longPressGesture_);
}

void HTFloatyFolderView::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    if (key == "pinchToClose")
        _configureGestures();
}

void HTFloatyFolderView::_handleOutsideTap()
{
    if (auto delegate = this->delegate())
        delegate->folderViewShouldClose(std::static_pointer_cast<HTFolderView>(shared_from_this()));
}

bool HTFloatyFolderView::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                             const std::shared_ptr<PWTouch>& touch)
{
    if (!touch)
        return true;
    if (recognizer == longPressGesture_)
        return !isEditing() && touch->view() && touch->view() == titleTextField();
    if (recognizer != tapGesture_)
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
    if (!tapGesture_)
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
    _layoutTitle();
}

namespace {

struct HTFloatyFolderTitleMetrics {
    double fontSize;
    double portraitOffset;
    double landscapeOffset;
};

// The title's size and top per kind of device; the first kind that fits applies.
HTFloatyFolderTitleMetrics floatyFolderTitleMetrics(long orientation)
{
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    const bool landscape = !HTIconListOrientationIsPortrait(orientation);
    if (facts.isTabletClass())
        return {48, 95.5, 30};
    if (facts.isPhoneClass() && facts.referenceHeight > 667)
        return {landscape ? 24.0 : 36.0, 89, 20};
    if (facts.isPhoneClass() && facts.referenceHeight > 568)
        return {36, 91.5, 91.5};
    if (facts.isPhoneClass() && facts.referenceHeight > 480)
        return {32, 46, 46};
    return {32, 42, 42};
}

} // namespace

double HTFloatyFolderView::_titleFontSize() const
{
    return floatyFolderTitleMetrics(orientation()).fontSize;
}

double HTFloatyFolderView::_titleVerticalOffsetForOrientation(long orientation) const
{
    const HTFloatyFolderTitleMetrics metrics = floatyFolderTitleMetrics(orientation);
    return HTIconListOrientationIsPortrait(orientation) ? metrics.portraitOffset : metrics.landscapeOffset;
}

void HTFloatyFolderView::_layoutTitle()
{
    const auto& title = titleTextField();
    if (!title)
        return;
    if (title->superview().get() != this)
        addSubview(title);
    title->setFontSize(_titleFontSize());
    const FNRect panel = _frameForScalingView();
    const bool tablet = HTIconListDeviceFacts::current().isTabletClass();
    const double inset = tablet ? 15 : 7;
    const FNSize fitted = title->sizeThatFits({panel.size.width, 0});
    title->setFrame(FNRect::make(panel.minX() + inset, _titleVerticalOffsetForOrientation(orientation()),
                                 panel.size.width - 2 * inset, fitted.height));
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
    if (const auto& title = titleTextField())
        title->setAlpha(1 - fraction);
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
    if (const auto& title = titleTextField())
        title->setAlpha(1 - fraction);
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
