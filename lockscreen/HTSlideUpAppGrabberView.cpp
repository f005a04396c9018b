#include "lockscreen/HTSlideUpAppGrabberView.h"

#include "core/HTCommon.h"
#include "compositing/LYLayer.h"
#include "applications/HTApplication.h"
#include "core/HTDeviceClass.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthuiservices/HTUILegibilityView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/icons/HTSaturatedIconView.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconModel.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/_PWLegibilityLabel.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"

namespace {

FNEdgeInsets grabberHitInsets(bool additionalTopPadding, bool invert)
{
    const bool tablet = HTDeviceIsTablet();
    const double inset = HTFLockScreenMetrics::slideUpGrabberInset();
    const double side = tablet ? -100 : -40;
    const double top = additionalTopPadding ? (tablet ? -80 : -40) : (tablet ? -50 : -20);
    return {top, invert ? -inset : side, -inset, invert ? side : -inset};
}

std::shared_ptr<PWColor> plateColor(const _HTFVibrantSettings& settings)
{
    const auto& tint = settings.tintColor();
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (settings.style() != 2 || !tint)
        return PWColor::colorWithWhiteAlpha(1, 0.1);
    if (!tint->getRedGreenBlueAlpha(&red, &green, &blue, &alpha)) {
        if (!tint->getWhiteAlpha(&red, &alpha))
            return PWColor::colorWithWhiteAlpha(1, 0.1);
        green = blue = red;
    }
    return PWColor::colorWithWhiteAlpha((red + green + blue) * 1.2 / 3, alpha);
}

} // namespace

HTSlideUpAppGrabberView::HTSlideUpAppGrabberView(bool additionalTopPadding, bool invertVerticalInsets)
    : additionalTopPadding_(additionalTopPadding), hitTestEdgeInsets_(grabberHitInsets(additionalTopPadding, invertVerticalInsets))
{
    setExclusiveTouch(true);
    setOpaque(false);
    setBackgroundColor(PWColor::clearColor());
}

HTSlideUpAppGrabberView::~HTSlideUpAppGrabberView()
{
    if (saturatedIconView_)
        saturatedIconView_->removeFromSuperview();
}

void HTSlideUpAppGrabberView::_removeSaturatedIconView()
{
    if (saturatedIconView_)
        saturatedIconView_->removeFromSuperview();
    saturatedIconView_ = nullptr;
}

void HTSlideUpAppGrabberView::setGrabberImage(const std::shared_ptr<PWImage>& image)
{
    _removeSaturatedIconView();
    grabberImage_ = image;
    if (legibilityView_)
        legibilityView_->setImage(image);
}

void HTSlideUpAppGrabberView::setAppStyleGrabberImage(const std::shared_ptr<PWImage>& image)
{
    grabberImage_ = image;
    _removeSaturatedIconView();
    saturatedIconView_ = std::make_shared<HTSaturatedIconView>(image);
    saturatedIconView_->sizeToFit();
    addSubview(saturatedIconView_);
    PWView::setBackgroundColor(PWColor::clearColor());
    if (legibilityView_) {
        legibilityView_->setImage(image);
        sendSubviewToBack(legibilityView_);
    }
}

void HTSlideUpAppGrabberView::setGrabberImageFromApp(const std::shared_ptr<HTApplication>& application, int iconFormat)
{
    std::shared_ptr<PWImage> image;
    auto controller = application ? HTIconController::sharedInstance() : nullptr;
    if (auto icon = controller ? controller->model()->applicationIconForBundleIdentifier(application->bundleIdentifier()) : nullptr)
        image = icon->generateIconImage(iconFormat);
    setAppStyleGrabberImage(image);
}

void HTSlideUpAppGrabberView::setVibrancyAllowed(bool allowed)
{
    if (allowed == vibrancyAllowed_)
        return;
    vibrancyAllowed_ = allowed;
    if (allowed && legibilityView_) {
        legibilityView_->removeFromSuperview();
        legibilityView_ = nullptr;
    }
}

std::shared_ptr<HTUILegibilityView> HTSlideUpAppGrabberView::_lazyLegibilityView()
{
    if (_shouldUseVibrancy())
        return nullptr;
    if (!legibilityView_) {
        legibilityView_ = std::make_shared<HTUILegibilityView>(_PWLegibilitySettings::sharedInstanceForStyle(1),
                                                               _PWLegibilityStrengthMedium, grabberImage_,
                                                               HTUILegibilityView::kTintPrimaryColor);
        legibilityView_->setFrame(bounds());
        addSubview(legibilityView_);
        if (saturatedIconView_)
            sendSubviewToBack(legibilityView_);
    }
    return legibilityView_;
}

void HTSlideUpAppGrabberView::setStrength(double strength)
{
    if (auto view = _lazyLegibilityView())
        view->setStrength(strength);
}

void HTSlideUpAppGrabberView::updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (auto view = _lazyLegibilityView())
        view->updateForChangedSettings(settings);
}

void HTSlideUpAppGrabberView::setBackgroundColor(const std::shared_ptr<PWColor>& color)
{
    PWView::setBackgroundColor(saturatedIconView_ ? PWColor::clearColor() : color);
}

void HTSlideUpAppGrabberView::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto delegate = delegate_.lock())
        delegate->responderTouchesBeganWithEvent(*this, touches, event);
    PWView::touchesBegan(touches, event);
}

void HTSlideUpAppGrabberView::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto delegate = delegate_.lock())
        delegate->responderTouchesEndedWithEvent(*this, touches, event);
    PWView::touchesEnded(touches, event);
}

void HTSlideUpAppGrabberView::touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    if (auto delegate = delegate_.lock())
        delegate->responderTouchesCancelledWithEvent(*this, touches, event);
    PWView::touchesCancelled(touches, event);
}

bool HTSlideUpAppGrabberView::_shouldUseVibrancy() const
{
    return HTGraphicsQuality() == 100 && vibrancyAllowed_;
}

FNSize HTSlideUpAppGrabberView::sizeThatFits(FNSize size) const
{
    if (grabberImage_)
        return grabberImage_->size();
    return saturatedIconView_ ? saturatedIconView_->sizeThatFits(size) : FNSize{};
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
    for (const std::shared_ptr<PWView>& view : {std::static_pointer_cast<PWView>(saturatedIconView_), tintView_, backgroundView_,
                                                std::static_pointer_cast<PWView>(legibilityView_)})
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
    if (saturatedIconView_) {
        // The icon view draws the image itself; under it a plate: faint white, or over a dark
        // background (light content) a grey as bright as the tint and as opaque.
        tintView_ = std::make_shared<PWView>(bounds());
        tintView_->setBackgroundColor(plateColor(*settings));
        addSubview(tintView_);
        bringSubviewToFront(saturatedIconView_);
        return;
    }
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
