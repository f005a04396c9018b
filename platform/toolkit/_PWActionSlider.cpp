#include "toolkit/_PWActionSlider.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWBezierPath.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouch.h"

#include <algorithm>

namespace {

constexpr double kKnobReturnDuration = 0.25;
constexpr double kTrackAnimationDuration = 0.3;
// A finger this far outside the knob still takes it.
constexpr double kKnobSlop = 10;

} // namespace

_PWActionSlider::_PWActionSlider(const FNRect& frame, std::shared_ptr<_PWVibrantSettings> settings)
    : PWView(frame), vibrantSettings_(std::move(settings))
{
    setOpaque(false);
    trackView_ = std::make_shared<PWView>();
    trackView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.22));
    trackView_->layer()->setCornerRadius(kTrackHeight / 2);
    trackLabel_ = std::make_shared<PWLabel>();
    trackLabel_->setFont(PWFont::systemFontOfSize(22));
    trackLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.9));
    trackLabel_->setTextAlignment(PWLabel::Alignment::Center);
    trackLabel_->setBackgroundColor(PWColor::clearColor());
    knobView_ = std::make_shared<PWImageView>();
}

std::shared_ptr<_PWActionSlider> _PWActionSlider::withFrameVibrantSettings(const FNRect& frame,
                                                                         std::shared_ptr<_PWVibrantSettings> settings)
{
    auto slider = std::make_shared<_PWActionSlider>(frame, std::move(settings));
    for (const auto& view : {slider->trackView_, std::static_pointer_cast<PWView>(slider->trackLabel_),
                             std::static_pointer_cast<PWView>(slider->knobView_)}) {
        // Fingers on the parts reach the slider itself.
        view->setUserInteractionEnabled(false);
        slider->addSubview(view);
    }
    return slider;
}

void _PWActionSlider::setKnobImage(std::shared_ptr<PWImage> image)
{
    knobImage_ = std::move(image);
    knobView_->setImage(knobImage_);
    layoutSubviews();
}

void _PWActionSlider::setKnobImageOffset(FNPoint offset)
{
    knobImageOffset_ = offset;
    layoutSubviews();
}

const std::optional<std::string>& _PWActionSlider::trackText() const
{
    return trackLabel_->text();
}

void _PWActionSlider::setTrackText(std::optional<std::string> text)
{
    trackLabel_->setText(std::move(text));
    layoutSubviews();
}

void _PWActionSlider::setStyle(long style)
{
    style_ = style;
    trackLabel_->setTextColor(style == 2 ? PWColor::colorWithWhiteAlpha(0.2, 1) : PWColor::colorWithWhiteAlpha(1, 0.9));
}

std::shared_ptr<PWColor> _PWActionSlider::trackBackgroundColor() const
{
    return trackView_->backgroundColor();
}

void _PWActionSlider::setTrackBackgroundColor(std::shared_ptr<PWColor> color)
{
    trackView_->setBackgroundColor(color);
}

FNSize _PWActionSlider::sizeThatFits(FNSize size) const
{
    return {size.width, kTrackHeight};
}

FNRect _PWActionSlider::trackFrame() const
{
    const FNRect box = bounds();
    const double knob = kTrackHeight - 2 * kKnobInset;
    const double full = std::max(knob + 2 * kKnobInset, std::min(box.size.width - 2 * kSideMargin, kMaximumTrackWidth));
    const double closed = knob + 2 * kKnobInset;
    const double x = box.origin.x + (box.size.width - full) / 2;
    return FNRect::make(x, box.origin.y + (box.size.height - kTrackHeight) / 2,
                        closed + (full - closed) * trackWidthProportion_, kTrackHeight);
}

double _PWActionSlider::knobTravel() const
{
    const double knob = kTrackHeight - 2 * kKnobInset;
    return std::max(0.0, trackFrame().size.width - 2 * kKnobInset - knob);
}

FNRect _PWActionSlider::knobFrame() const
{
    const FNRect track = trackFrame();
    const double knob = kTrackHeight - 2 * kKnobInset;
    return FNRect::make(track.origin.x + kKnobInset + slideValue_ * knobTravel(), track.origin.y + kKnobInset, knob,
                        knob);
}

std::shared_ptr<PWBezierPath> _PWActionSlider::knobMaskPath() const
{
    return PWBezierPath::bezierPathWithOvalInRect(knobFrame());
}

void _PWActionSlider::layoutSubviews()
{
    const FNRect track = trackFrame();
    trackView_->setFrame(track);
    const FNRect knob = knobFrame();
    FNSize imageSize = knobImage_ ? knobImage_->size() : knob.size;
    knobView_->setFrame(FNRect::make(knob.origin.x + (knob.size.width - imageSize.width) / 2 + knobImageOffset_.x,
                                     knob.origin.y + (knob.size.height - imageSize.height) / 2 + knobImageOffset_.y,
                                     imageSize.width, imageSize.height));
    // The text fills the track right of the knob at rest and fades as the knob covers it.
    const double textLeft = track.origin.x + kKnobInset + knob.size.width;
    const double textWidth = std::max(0.0, track.origin.x + track.size.width - textLeft - kKnobInset);
    const FNSize fitted = trackLabel_->sizeThatFits({textWidth, kTrackHeight});
    trackLabel_->setFrame(FNRect::make(textLeft, track.origin.y + (kTrackHeight - fitted.height) / 2, textWidth,
                                       fitted.height));
    trackLabel_->setAlpha(std::clamp(1 - 2 * slideValue_, 0.0, 1.0) * trackWidthProportion_);
}

void _PWActionSlider::setTrackWidthProportionAnimated(double proportion, bool animated)
{
    std::weak_ptr<_PWActionSlider> weakSelf = self();
    auto change = [weakSelf, proportion] {
        if (auto slider = weakSelf.lock()) {
            slider->trackWidthProportion_ = proportion;
            slider->layoutSubviews();
        }
    };
    if (animated)
        PWView::animateWithDurationAnimations(kTrackAnimationDuration, change);
    else
        PWView::performWithoutAnimation(change);
}

void _PWActionSlider::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (tracking_ || touches.empty()) {
        PWView::touchesBegan(touches, event);
        return;
    }
    const FNPoint at = touches.front()->locationInView(this);
    const FNRect knob = knobFrame();
    if (at.x < knob.origin.x - kKnobSlop || at.x > knob.origin.x + knob.size.width + kKnobSlop ||
        at.y < knob.origin.y - kKnobSlop || at.y > knob.origin.y + knob.size.height + kKnobSlop) {
        PWView::touchesBegan(touches, event);
        return;
    }
    tracking_ = true;
    grabOffset_ = at.x - knob.origin.x;
    if (auto delegate = delegate_.lock())
        delegate->actionSliderDidBeginSlide(self());
}

void _PWActionSlider::touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (!tracking_ || touches.empty()) {
        PWView::touchesMoved(touches, event);
        return;
    }
    const double travel = knobTravel();
    const double left = trackFrame().origin.x + kKnobInset;
    const double x = touches.front()->locationInView(this).x - grabOffset_;
    slideValue_ = travel > 0 ? std::clamp((x - left) / travel, 0.0, 1.0) : 0;
    PWView::performWithoutAnimation([this] { layoutSubviews(); });
    if (auto delegate = delegate_.lock())
        delegate->actionSliderDidUpdateSlideWithValue(self(), slideValue_);
}

void _PWActionSlider::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (!tracking_) {
        PWView::touchesEnded(touches, event);
        return;
    }
    endSlide(slideValue_ < 1);
}

void _PWActionSlider::touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (!tracking_) {
        PWView::touchesCancelled(touches, event);
        return;
    }
    endSlide(true);
}

void _PWActionSlider::endSlide(bool cancelled)
{
    tracking_ = false;
    auto delegate = delegate_.lock();
    if (!cancelled) {
        if (delegate)
            delegate->actionSliderDidCompleteSlide(self());
        return;
    }
    std::weak_ptr<_PWActionSlider> weakSelf = self();
    PWView::animateWithDurationAnimations(kKnobReturnDuration, [weakSelf] {
        if (auto slider = weakSelf.lock()) {
            slider->slideValue_ = 0;
            slider->layoutSubviews();
        }
    });
    if (delegate)
        delegate->actionSliderDidCancelSlide(self());
}
