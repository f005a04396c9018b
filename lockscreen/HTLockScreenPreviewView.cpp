#include "lockscreen/HTLockScreenPreviewView.h"

#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "hearthfoundation/HTFLockScreenDateView.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "toolkit/_PWLegibilityLabel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr double kSlideToUnlockAlpha = 0.55;
constexpr std::int64_t kPreviewStatusBarStyle = 306;

double roundedToScale(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::round(value * scale) / scale;
}

std::shared_ptr<PWColor> primaryColor(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (settings && settings->primaryColor())
        return settings->primaryColor();
    return PWColor::colorWithWhiteAlpha(1, 1);
}

std::shared_ptr<PWLabel> captionLabel(const std::string& text)
{
    auto label = std::make_shared<PWLabel>(FNRect::make(0, 0, 0, 0));
    label->setText(text);
    label->setFont(PWFont::systemFontOfSize(HTFLockScreenMetrics::slideToUnlockFontSize()));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setTextAlignment(PWLabel::Alignment::Center);
    label->setOpaque(false);
    return label;
}

} // namespace

HTLockScreenPreviewView::HTLockScreenPreviewView(const FNRect& frame, std::shared_ptr<_PWLegibilitySettings> settings)
    : PWView(frame), legibilitySettings_(std::move(settings))
{
}

std::shared_ptr<HTLockScreenPreviewView> HTLockScreenPreviewView::preview()
{
    auto controller = HTWallpaperController::sharedInstanceIfExists();
    return withFrameLegibilitySettings(HTMainScreenBoundsForInterfaceOrientation(1),
                                       controller ? controller->legibilitySettingsForVariant(0) : nullptr);
}

std::shared_ptr<HTLockScreenPreviewView>
HTLockScreenPreviewView::withFrameLegibilitySettings(const FNRect& frame, const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    auto view = std::make_shared<HTLockScreenPreviewView>(
        frame, settings ? settings : _PWLegibilitySettings::sharedInstanceForStyle(1));
    view->setUp();
    return view;
}

std::shared_ptr<HTLegibilitySettings> HTLockScreenPreviewView::_legibilityPrototypeSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings();
}

void HTLockScreenPreviewView::setUp()
{
    const long style = legibilitySettings_->style();
    auto strengths = _legibilityPrototypeSettings();

    wallpaperView_ = std::make_shared<PWImageView>(bounds());
    wallpaperView_->setContentMode(PWViewContentMode::ScaleAspectFill);
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    wallpaperView_->setImage(wallpaper ? wallpaper->wallpaperThumbnailImageForVariant(0) : nullptr);
    addSubview(wallpaperView_);

    dateView_ = HTFLockScreenDateView::withFrame(FNRect::make(0, 0, 0, 0));
    dateView_->setDate(FNDate{kSampleDate});
    dateView_->setTimeLegibilityStrength(strengths->timeStrengthForStyle(style));
    dateView_->setDateLegibilityStrength(strengths->dateStrengthForStyle(style));
    dateView_->setLegibilitySettings(legibilitySettings_);
    addSubview(dateView_);

    const std::string caption = FNBundle::mainBundle()->localizedStringForKeyValueTable("AWAY_LOCK_LABEL", std::nullopt, "Hearth");
    // Behind the caption, its legibility shadow alone.
    slideToUnlockLegibilityLabel_ = std::make_shared<_PWLegibilityLabel>(
        legibilitySettings_, strengths->slideToUnlockStrengthForStyle(style), caption,
        PWFont::systemFontOfSize(HTFLockScreenMetrics::slideToUnlockFontSize()));
    slideToUnlockLegibilityLabel_->setAdjustsFontSizeToFitWidth(true);
    slideToUnlockLegibilityLabel_->setTextAlignment(PWLabel::Alignment::Center);
    slideToUnlockLegibilityLabel_->setHidesImage(true);
    addSubview(slideToUnlockLegibilityLabel_);
    slideToUnlockView_ = captionLabel(caption);
    slideToUnlockView_->setTextColor(primaryColor(legibilitySettings_));
    slideToUnlockView_->setAlpha(kSlideToUnlockAlpha);
    addSubview(slideToUnlockView_);

    cameraView_ = std::make_shared<PWImageView>(FNRect::make(0, 0, 0, 0));
    if (auto image = PWImage::imageNamedInBundle("camera-lockscreen", FNBundle::mainBundle())) {
        cameraView_->setImage(image);
        cameraView_->sizeToFit();
    }
    addSubview(cameraView_);

    statusBar_ = std::make_shared<HTFakeStatusBarView>(FNRect::make(0, 0, bounds().size.width, PWStatusBar::kHeight));
    statusBar_->setOrientation(1);
    statusBar_->setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(kPreviewStatusBarStyle, false, style,
                                                                         primaryColor(legibilitySettings_)));
    statusBar_->setSnapshotOverridesWithTimeEnabled(false);
    addSubview(statusBar_);
    setNeedsLayout();
}

void HTLockScreenPreviewView::layoutSubviews()
{
    const FNRect b = bounds();
    wallpaperView_->setFrame(b);
    statusBar_->setFrame(FNRect::make(0, 0, b.size.width, PWStatusBar::kHeight));

    dateView_->layoutIfNeeded();
    dateView_->setFrame(FNRect::make(0, HTFLockScreenMetrics::dateViewBaselineY() - dateView_->timeBaselineOffsetFromOrigin(),
                                     b.size.width, HTFLockScreenDateView::defaultHeight()));

    const FNEdgeInsets insets = HTFLockScreenMetrics::slideToUnlockInsets();
    const double available = b.size.width - insets.left - insets.right;
    FNSize size = slideToUnlockView_->sizeThatFits({available, DBL_MAX});
    size.width = std::min(size.width, available);
    slideToUnlockView_->setFrame(FNRect::make(0, 0, size.width, size.height));
    const double y = b.size.height - size.height - insets.bottom + slideToUnlockView_->_baselineOffsetFromBottom();
    const FNRect caption = FNRect::make(roundedToScale(b.origin.x + (b.size.width - size.width) / 2), roundedToScale(y),
                                        size.width, size.height);
    slideToUnlockView_->setFrame(caption);
    slideToUnlockLegibilityLabel_->setFrame(caption);

    const double inset = HTFLockScreenMetrics::slideUpGrabberInset();
    const FNSize camera = cameraView_->frame().size;
    const double x = PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? inset : b.size.width - camera.width - inset;
    cameraView_->setFrame(FNRect::make(x, b.size.height - camera.height - inset, camera.width, camera.height));
}
