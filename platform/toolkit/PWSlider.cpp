/*
 * Builds a slider from five subviews: two end images, a track, its filled part and a thumb. The
 * value is held within the range by clamped, and setters only mark the layout as stale;
 * layoutSubviews later derives the frames from the value. Dragging works on the distance moved
 * since the last touch position, so it needs touchesBegan to record a start. Create sliders
 * through make, which attaches the subviews.
 */
#include "toolkit/PWSlider.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWTouch.h"
#include "compositing/LYLayer.h"

#include <algorithm>
#include <cmath>

PWSlider::PWSlider(const FNRect& frame)
    : PWControl(frame), minimumImageView_(std::make_shared<PWImageView>()), maximumImageView_(std::make_shared<PWImageView>()),
      track_(std::make_shared<PWView>()), fill_(std::make_shared<PWView>()), thumb_(std::make_shared<PWView>())
{
    track_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.3));
    track_->layer()->setCornerRadius(kTrackHeight / 2);
    fill_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    fill_->layer()->setCornerRadius(kTrackHeight / 2);
    thumb_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    thumb_->layer()->setCornerRadius(kThumbDiameter / 2);
    // The parts ignore touches because the slider handles dragging itself, in its own coordinates.
    // The casts give the braced list a single element type.
    for (const auto& part : {std::static_pointer_cast<PWView>(minimumImageView_), std::static_pointer_cast<PWView>(maximumImageView_),
                             track_, fill_, thumb_})
        part->setUserInteractionEnabled(false);
}

std::shared_ptr<PWSlider> PWSlider::make(const FNRect& frame)
{
    auto slider = std::make_shared<PWSlider>(frame);
    // Attaching waits until a shared_ptr owns the slider, which is not yet so inside the
    // constructor.
    slider->_addParts();
    return slider;
}

void PWSlider::_addParts()
{
    for (const auto& part : {std::static_pointer_cast<PWView>(minimumImageView_), std::static_pointer_cast<PWView>(maximumImageView_),
                             track_, fill_, thumb_})
        addSubview(part);
    setNeedsLayout();
}

float PWSlider::clamped(float value) const
{
    // NaN compares false with everything, so std::clamp would let it through and it would end up
    // in the layout.
    if (std::isnan(value))
        return minimumValue_;
    // std::clamp is undefined when the lower bound exceeds the upper, hence the inner max.
    return std::clamp(value, minimumValue_, std::max(minimumValue_, maximumValue_));
}

void PWSlider::setValueAnimated(float value, bool)
{
    // Sends no event; only a drag does. The animation flag is ignored.
    value_ = clamped(value);
    setNeedsLayout();
}

void PWSlider::setMinimumValue(float value)
{
    minimumValue_ = std::isnan(value) ? 0 : value;
    // The limit just set wins and pushes the other along: with a range of 0 to 1, a minimum of 5
    // gives 5 to 5. The value is passed through setValue only after both limits agree.
    maximumValue_ = std::max(maximumValue_, minimumValue_);
    setValue(value_);
}

void PWSlider::setMaximumValue(float value)
{
    maximumValue_ = std::isnan(value) ? 1 : value;
    // Lowers the minimum if needed: with 0 to 1, a maximum of -2 gives -2 to -2. Raising the
    // maximum again does not bring the old minimum back.
    minimumValue_ = std::min(minimumValue_, maximumValue_);
    setValue(value_);
}

const std::shared_ptr<PWImage>& PWSlider::minimumValueImage() const { return minimumImageView_->image(); }

void PWSlider::setMinimumValueImage(const std::shared_ptr<PWImage>& image)
{
    minimumImageView_->setImage(image);
    // The image's width decides how much room the track gets, so the track and thumb must be
    // placed again too.
    setNeedsLayout();
}

const std::shared_ptr<PWImage>& PWSlider::maximumValueImage() const { return maximumImageView_->image(); }

void PWSlider::setMaximumValueImage(const std::shared_ptr<PWImage>& image)
{
    maximumImageView_->setImage(image);
    setNeedsLayout();
}

FNRect PWSlider::trackRectForBounds(const FNRect& bounds) const
{
    double left = bounds.minX();
    double right = bounds.maxX();
    if (const auto& image = minimumValueImage())
        left += image->size().width + kImageGap;
    if (const auto& image = maximumValueImage())
        right -= image->size().width + kImageGap;
    // Images wider than the bounds leave a track of zero width, not a negative one.
    return FNRect::make(left, std::round(bounds.midY() - kTrackHeight / 2), std::max(0.0, right - left), kTrackHeight);
}

FNRect PWSlider::thumbRectForBoundsTrackRectValue(const FNRect&, const FNRect& track, float value) const
{
    const double span = maximumValue_ - minimumValue_;
    // An empty range puts the thumb at the start and avoids dividing by zero. With a range of 0 to
    // 10 and 100 points of travel, the value 2.5 gives 0.25 and a thumb 25 points in.
    const double fraction = span > 0 ? (clamped(value) - minimumValue_) / span : 0;
    // The thumb stays over the track at both ends.
    const double travel = std::max(0.0, track.size.width - kThumbDiameter);
    return FNRect::make(std::round(track.minX() + travel * fraction), std::round(track.midY() - kThumbDiameter / 2),
                        kThumbDiameter, kThumbDiameter);
}

void PWSlider::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const FNRect track = trackRectForBounds(bounds);
    const FNRect thumb = thumbRectForBoundsTrackRectValue(bounds, track, value_);
    track_->setFrame(track);
    // Ends under the middle of the thumb, so the thumb covers the fill's end; the thumb rectangle
    // must therefore be computed first.
    fill_->setFrame(FNRect::make(track.minX(), track.minY(), std::max(0.0, thumb.midX() - track.minX()), track.size.height));
    thumb_->setFrame(thumb);
    for (const auto& [view, atLeft] : {std::pair{minimumImageView_, true}, std::pair{maximumImageView_, false}}) {
        const auto& image = view->image();
        view->setHidden(!image);
        if (!image)
            continue;
        const FNSize size = image->size();
        const double x = atLeft ? bounds.minX() : bounds.maxX() - size.width;
        view->setFrame(FNRect::make(x, std::round(bounds.midY() - size.height / 2), size.width, size.height));
    }
}

FNSize PWSlider::sizeThatFits(FNSize size) const
{
    // Accepts the width offered and asks for the thumb's height; the end images do not count.
    return {size.width, kThumbDiameter};
}

void PWSlider::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    // Only the starting point is noted: touching down does not make the thumb jump to the finger.
    if (!touches.empty())
        lastX_ = touches.front()->locationInView(this).x;
    PWControl::touchesBegan(touches, event);
}

void PWSlider::touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    const bool wasTracking = isTracking();
    PWControl::touchesMoved(touches, event);
    if (!wasTracking || touches.empty())
        return;
    const double x = touches.front()->locationInView(this).x;
    const FNRect track = trackRectForBounds(bounds());
    // At least 1, so a track no wider than the thumb does not divide by zero.
    const double travel = std::max(1.0, track.size.width - kThumbDiameter);
    const float before = value_;
    // With 100 points of travel and a range of 0 to 1, moving 10 points right takes 0.5 to 0.6.
    const float moved = clamped(static_cast<float>(value_ + (x - lastX_) / travel * (maximumValue_ - minimumValue_)));
    // Updated even when the value is stuck at a limit, so after overshooting the end, the thumb
    // moves as soon as the finger turns back.
    lastX_ = x;
    if (moved == before)
        return;
    value_ = moved;
    setNeedsLayout();
    // Layout is brought up to date before the event, so handlers find the new value and matching
    // frames.
    layoutIfNeeded();
    sendActionsForControlEvents(PWControlEventValueChanged);
}
