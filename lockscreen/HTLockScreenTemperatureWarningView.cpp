/*
 * Builds and lays out the overlay for a device that is too hot: two labels and an icon on top of
 * what the base overlay draws. The factory sets up the base's subviews, fonts and icon once, and
 * each layout pass then places the three pieces. Heights come from small static functions that
 * read the device class and status bar orientation when called, so a layout after a rotation picks
 * up the new values without any stored state.
 */
#include "lockscreen/HTLockScreenTemperatureWarningView.h"

#include "core/HTDeviceClass.h"
#include "foundation/FNBundle.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

// Values 1 and 2 are the two upright orientations. Any other value, 0 included, counts as
// landscape.
bool temperatureWarningInPortrait()
{
    const int orientation = PWApplication::sharedApplication()->statusBarOrientation();
    return orientation == 1 || orientation == 2;
}

// A tablet's value in portrait or landscape, else the phone's.
double temperatureWarningMetric(double tabletPortrait, double tabletLandscape, double phone)
{
    if (!HTDeviceIsTablet())
        return phone;
    return temperatureWarningInPortrait() ? tabletPortrait : tabletLandscape;
}

} // namespace

std::shared_ptr<HTLockScreenTemperatureWarningView> HTLockScreenTemperatureWarningView::withFrame(const FNRect& frame)
{
    // The order matters: the view is shared first, and the base's subviews are set up before the
    // labels are asked to take their fonts.
    auto view = std::make_shared<HTLockScreenTemperatureWarningView>(frame, kTemperatureWarningStyle);
    view->_setUpSubviews();
    view->titleLabel()->setFont(_titleFont());
    view->subtitleLabel()->setFont(_subtitleFont());
    view->warningIconView_ = std::make_shared<PWImageView>(PWImage::imageNamedInBundle("Temperature", FNBundle::mainBundle()));
    view->addSubview(view->warningIconView_);
    return view;
}

std::shared_ptr<PWFont> HTLockScreenTemperatureWarningView::_titleFont()
{
    return PWFont::thinSystemFontOfSize(HTDeviceIsTablet() ? 48 : 36);
}

std::shared_ptr<PWFont> HTLockScreenTemperatureWarningView::_subtitleFont()
{
    // The body text size on a phone.
    return PWFont::systemFontOfSize(HTDeviceIsTablet() ? 24 : 17);
}

double HTLockScreenTemperatureWarningView::_titleBaseline() { return temperatureWarningMetric(256, 241, 114); }

double HTLockScreenTemperatureWarningView::_subtitleBaseline() { return temperatureWarningMetric(560, 446, 320); }

double HTLockScreenTemperatureWarningView::_iconYPosition() { return temperatureWarningMetric(410, 296, 220.5); }

void HTLockScreenTemperatureWarningView::layoutSubviews()
{
    HTLockOverlayView::layoutSubviews();
    const FNRect bounds = this->bounds();
    const double scale = PWScreen::mainScreen()->scale();
    const auto place = [&](PWLabel& label, double baseline, const std::shared_ptr<PWFont>& font) {
        // Fitted first, because the centring below depends on the width of the current text.
        label.sizeToFit();
        FNRect frame = label.frame();
        // Rounded in pixels, not points: a label 201 wide in bounds 320 wide has 59.5 to its left,
        // which stays 59.5 at scale 2 but becomes 60 at scale 1.
        frame.origin.x = bounds.origin.x + std::round((bounds.size.width - frame.size.width) * 0.5 * scale) / scale;
        frame.origin.y = ht_yPositionForLabelWithContainerBounds(label, bounds, baseline, font);
        label.setFrame(frame);
    };
    place(*titleLabel(), _titleBaseline(), _titleFont());
    place(*subtitleLabel(), _subtitleBaseline(), _subtitleFont());
    // The icon is null until the factory assigns it, so a layout before that places the labels
    // alone. Its x is cut down to a whole point, 59.5 to 59, while its y is used as given.
    if (warningIconView_) {
        FNRect frame = warningIconView_->frame();
        frame.origin.x = std::floor((bounds.size.width - frame.size.width) * 0.5);
        frame.origin.y = _iconYPosition();
        warningIconView_->setFrame(frame);
    }
}
