/*
 * Shows a contact's monogram in a legibility view placed slightly above the centre of the overlay.
 * Setting a contact drives the work: a monogrammer is made for the current settings and diameter,
 * its bitmap becomes the legibility view's image, and a layout is requested. The overlay's style
 * decides the legibility settings, and through them whether the monogram is dark or light.
 */
#include "lockscreen/HTLockScreenUserPictureView.h"

#include "compositing/GXImage.h"
#include "contacts/CQMonogrammer.h"
#include "core/HTCommon.h"
#include "toolkit/PWImage.h"
#include "toolkit/_PWLegibilityLabel.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "toolkit/_PWLegibilityView.h"

#include <cmath>

namespace {

// How far above the middle the picture sits.
constexpr double kUserPictureRaise = 20;

} // namespace

HTLockScreenUserPictureView::HTLockScreenUserPictureView(const FNRect& frame, int style)
    : HTLockOverlayView(frame, style), strength_(_PWLegibilityStrengthAutomatic)
{
}

std::shared_ptr<HTLockScreenUserPictureView> HTLockScreenUserPictureView::withFrameStyle(const FNRect& frame, int style)
{
    // The legibility view is made after construction and is needed by both setContact and layout,
    // so create the view through this factory.
    auto view = std::make_shared<HTLockScreenUserPictureView>(frame, style);
    view->_setUpSubviews();
    view->monogramLegibilityView_ = std::make_shared<_PWLegibilityView>(view->_legibilitySettings(), view->strength_);
    view->addSubview(view->monogramLegibilityView_);
    return view;
}

std::shared_ptr<_PWLegibilitySettings> HTLockScreenUserPictureView::_legibilitySettings() const
{
    return _legibilitySettingsForStyle(style());
}

void HTLockScreenUserPictureView::setContact(std::optional<CTContact> contact)
{
    contact_ = std::move(contact);
    _regenerateImage();
}

std::shared_ptr<CQMonogrammer> HTLockScreenUserPictureView::_monogrammerForLegibilitySettingsDiameter(
    const std::shared_ptr<_PWLegibilitySettings>& settings, double diameter)
{
    // Missing settings fall to the light style, as does any style other than 1.
    const bool darkText = settings && settings->style() == 1;
    const int style = darkText ? CQMonogrammer::kDarkStyle : CQMonogrammer::kLightStyle;
    return std::make_shared<CQMonogrammer>(style, diameter, HTScreenScaleOrOne());
}

void HTLockScreenUserPictureView::_regenerateImage()
{
    if (!contact_)
        return;
    // A monogrammer is made for each drawing, so the style and diameter are those of this moment:
    // call setDiameter before setContact for it to count.
    auto monogrammer = _monogrammerForLegibilitySettingsDiameter(_legibilitySettings(), diameter_);
    auto monogram = monogrammer->monogramForContact(*contact_);
    // If no monogram comes back, a null image is set, so the previous contact's picture is not
    // passed on as this one's.
    monogramLegibilityView_->setImageShadowImage(monogram ? PWImage::imageWithBitmap(monogram) : nullptr, nullptr);
    setNeedsLayout();
}

void HTLockScreenUserPictureView::layoutSubviews()
{
    HTLockOverlayView::layoutSubviews();
    const FNSize size = monogramLegibilityView_->sizeThatFits(FNSize{0, 0});
    // Centred first, then raised: a 256 point picture in bounds of 1024 by 768 is centred at (384,
    // 256) and ends at (384, 236).
    FNRect frame = PWRectCenteredIntegralRect(FNRect{{0, 0}, size}, bounds());
    frame.origin.y -= kUserPictureRaise;
    monogramLegibilityView_->setFrame(frame);
}
