#include "lockscreen/HTSlideUpAppGrabberView.h"

#include "core/HTCommon.h"
#include "compositing/LYLayer.h"
#include "core/HTDeviceClass.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"

namespace {

FNEdgeInsets grabberHitInsets(bool additionalTopPadding, bool invert)
{
    const bool tablet = HTDeviceIsTablet();
    const double inset = HTFLockScreenMetrics::slideUpGrabberInset();
    const double side = tablet ? -100 : -40;
    const double top = additionalTopPadding ? (tablet ? -80 : -40) : (tablet ? -50 : -20);
    return {top, invert ? -inset : side, -inset, invert ? side : -inset};
}

} // namespace

HTSlideUpAppGrabberView::HTSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets)
    : additionalTopPadding_(additionalTopPadding), hitTestEdgeInsets_(grabberHitInsets(additionalTopPadding, invertVerticalInsets))
{
    setOpaque(false);
    setBackgroundColor(PWColor::clearColor());
}

bool HTSlideUpAppGrabberView::_shouldUseVibrancy() const
{
    return HTGraphicsQuality() == 100 && vibrancyAllowed_;
}

FNSize HTSlideUpAppGrabberView::sizeThatFits(FNSize) const
{
    return grabberImage_ ? grabberImage_->size() : FNSize{};
}

bool HTSlideUpAppGrabberView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const
{
    const FNEdgeInsets& i = hitTestEdgeInsets_;
    if (i.top == 0 && i.left == 0 && i.bottom == 0 && i.right == 0)
        return PWView::pointInsideWithEvent(point, event);
    const FNRect b = bounds();
    const FNRect area = FNRect::make(b.origin.x + i.left, b.origin.y + i.top, b.size.width - i.left - i.right,
                                     b.size.height - i.top - i.bottom);
    return area.containsPoint(point);
}

void HTSlideUpAppGrabberView::layoutSubviews()
{
    PWView::layoutSubviews();
    for (const auto& view : {tintView_, backgroundView_})
        if (view)
            view->setFrame(bounds());
}

void HTSlideUpAppGrabberView::setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings)
{
    if (!_shouldUseVibrancy() || !settings || (vibrantSettings_ && vibrantSettings_->isEqual(settings.get())))
        return;
    vibrantSettings_ = settings;
    // The glyph's shape cuts the tint out, made once from the image then in place.
    if (!layer()->mask() && grabberImage_) {
        maskView_ = std::make_shared<PWView>(bounds());
        maskView_->layer()->setContents(grabberImage_->bitmap());
        layer()->setMask(maskView_->layer());
    }
    if (tintView_)
        tintView_->removeFromSuperview();
    tintView_ = settings->tintViewWithFrame(bounds());
    addSubview(tintView_);
}

void HTSlideUpAppGrabberView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    if (!_shouldUseVibrancy() || view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (!view)
        return;
    view->setFrame(bounds());
    addSubview(view);
    sendSubviewToBack(view);
}
