/*
 * Builds the greeting overlay, lays it out and switches it between logo and welcome text. The
 * factory runs the base setup and then adds the logo, title and button, which setViewState relies
 * on. State changes set the alphas, and through setStyle they renew the underlay and legibility
 * objects before the delegate hears of the new style. The setters for the text and the regulatory
 * page store their value and ask for layout, and layoutSubviews does the placing.
 */
#include "lockscreen/HTLockScreenStewardView.h"

#include "core/HTDeviceClass.h"
#include "core/HTUIVarnelLogoView.h"
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"
#include "foundation/FNBundle.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cmath>

namespace {

constexpr double kTitleSideMargin = 30;
constexpr double kPhoneTitleDrop = 16;
constexpr double kInfoButtonMargin = 15;
constexpr double kInfoButtonSide = 22;

// Snaps a length in points to whole pixels: at scale 2, 10.3 becomes round(20.6) / 2 = 10.5. A
// scale of zero or less rounds to whole points, which also avoids a division by zero.
double roundToScale(double value, double scale)
{
    return scale > 0 ? std::round(value * scale) / scale : std::round(value);
}

} // namespace

// Sets the starting style only. The factory makes the subviews, so an instance built directly has
// null label and logo pointers, which setViewState would dereference on its first change.
HTLockScreenStewardView::HTLockScreenStewardView(const FNRect& frame, bool useWhiteLogo)
    : HTLockOverlayView(frame, useWhiteLogo ? kLogoStyle : kWelcomeStyle), usesWhiteLogo_(useWhiteLogo)
{
}

std::shared_ptr<HTLockScreenStewardView> HTLockScreenStewardView::initWithFrameUseWhiteLogo(const FNRect& frame, bool useWhiteLogo)
{
    auto view = std::make_shared<HTLockScreenStewardView>(frame, useWhiteLogo);
    view->_setUpSubviews();
    view->_setUpStewardSubviews();
    return view;
}

void HTLockScreenStewardView::_setUpStewardSubviews()
{
    // setStyle returns early for an unchanged style, so the starting style has to be configured
    // here directly.
    configureOverlayPropertiesForStyle(unsigned(style()));
    logoView_ = std::make_shared<HTUIVarnelLogoView>(usesWhiteLogo_);
    logoView_->setFrame(bounds());
    addSubview(logoView_);
    titleLabel_ = std::make_shared<PWLabel>();
    titleLabel_->setTextColor(PWColor::blackColor());
    const double size = HTDeviceIsTablet() ? 90 : 72;
    titleLabel_->setFont(PWFont::thinSystemFontOfSize(size));
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    // A long greeting may shrink to half size: 45 points on tablets, 36 on phones.
    titleLabel_->setMinimumScaleFactor(0.5);
    titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
    // viewState_ starts as FakeLogo and setViewState ignores an unchanged state, so the matching
    // alpha has to be set here.
    titleLabel_->setAlpha(0);
    addSubview(titleLabel_);
    // The light information button: a circled "i" from the shell's images.
    auto button = std::make_shared<PWButton>(FNRect::make(0, 0, kInfoButtonSide, kInfoButtonSide));
    button->setImageForState(PWImage::imageNamedInBundle("StewardInfoButton", FNBundle::mainBundle()), PWControlStateNormal);
    setInfoButton(button);
}

void HTLockScreenStewardView::setViewState(int state)
{
    if (state == viewState_)
        return;
    viewState_ = state;
    if (state == FakeLogo) {
        titleLabel_->setAlpha(0);
        infoButton_->setAlpha(0);
        logoView_->setAlpha(1);
        // Only a view with the white logo changes style here; for the other one kWelcomeStyle is
        // kept and setStyle returns early.
        setStyle(usesWhiteLogo_ ? kLogoStyle : kWelcomeStyle);
        return;
    }
    infoButton_->setAlpha(1);
    // An open regulatory page keeps the title transparent even when the greeting cycle reaches
    // GreetingShown.
    titleLabel_->setAlpha(state == GreetingShown && !regulatoryInfoView_ ? 1 : 0);
    logoView_->setAlpha(0);
    setStyle(kWelcomeStyle);
}

void HTLockScreenStewardView::setStyle(unsigned style)
{
    if (int(style) == this->style())
        return;
    // The style and its properties change first, so a delegate that reads them back gets the new
    // ones.
    _setStyle(int(style));
    configureOverlayPropertiesForStyle(style);
    if (auto delegate = stewardDelegate())
        delegate->stewardViewDidChangeToStyle(*this, style);
}

void HTLockScreenStewardView::configureOverlayPropertiesForStyle(unsigned style)
{
    underlayPropertiesFactory_ = HTLockOverlayStylePropertiesFactory::overlayPropertiesFactoryWithStyle(style);
    legibilitySettings_ = _PWLegibilitySettings::sharedInstanceForStyle(style == kWelcomeStyle ? 2 : 1);
}

// The argument is ignored: the answer is whatever the last configureOverlayPropertiesForStyle call
// chose.
std::shared_ptr<_PWLegibilitySettings> HTLockScreenStewardView::_legibilitySettingsForStyle(int) const
{
    return legibilitySettings_;
}

void HTLockScreenStewardView::setTitleString(const std::string& title)
{
    titleLabel_->setText(title);
    setNeedsLayout();
}

void HTLockScreenStewardView::setTitleLanguage(const std::string& language)
{
    titleLanguage_ = language;
    setNeedsLayout();
}

void HTLockScreenStewardView::setRegulatoryInfoView(const std::shared_ptr<PWView>& view)
{
    if (view == regulatoryInfoView_)
        return;
    if (regulatoryInfoView_ && !view)
        regulatoryInfoView_->removeFromSuperview();
    // Only stored here; the next layout pass adds the view to the hierarchy.
    regulatoryInfoView_ = view;
    _adjustTitleVisibilityForInfoViews();
    setNeedsLayout();
}

void HTLockScreenStewardView::_adjustTitleVisibilityForInfoViews()
{
    titleLabel_->setHidden(regulatoryInfoView_ != nullptr);
}

void HTLockScreenStewardView::setInfoButton(const std::shared_ptr<PWButton>& button)
{
    if (button == infoButton_)
        return;
    if (infoButton_)
        infoButton_->removeFromSuperview();
    infoButton_ = button;
    if (infoButton_) {
        // A button swapped in later takes the alpha that fits the current state, as setViewState
        // acts only on a change.
        infoButton_->setAlpha(viewState_ == FakeLogo ? 0 : 1);
        addSubview(infoButton_);
    }
    setNeedsLayout();
}

void HTLockScreenStewardView::setStewardDelegate(const std::shared_ptr<HTLockScreenStewardViewDelegate>& delegate)
{
    stewardDelegate_ = delegate;
    setDelegate(delegate);
}

void HTLockScreenStewardView::layoutSubviews()
{
    HTLockOverlayView::layoutSubviews();
    const FNRect box = bounds();
    const auto screen = PWScreen::mainScreen();
    const double scale = screen->scale();
    if (regulatoryInfoView_) {
        FNRect frame = regulatoryInfoView_->frame();
        // Rounds down to a whole pixel: on a 414 point screen at scale 3, a 301 point page gives
        // 56.5 * 3 = 169.5, then 169 / 3, about 56.33. The vertical position stays as the page set
        // it.
        frame.origin.x = std::floor((screen->bounds().size.width - frame.size.width) / 2 * scale) / scale;
        regulatoryInfoView_->setFrame(frame);
        if (!regulatoryInfoView_->superview())
            addSubview(regulatoryInfoView_);
    }
    logoView_->setFrame(box);
    const double width = box.size.width - 2 * kTitleSideMargin;
    const double height = titleLabel_->sizeThatFits(FNSize{width, box.size.height}).height;
    // The first baseline on the middle of the view (a little lower on phones).
    const auto font = titleLabel_->fontForDrawingInWidth(width);
    // Without a font the full label height stands in for the ascent, which puts the label's bottom
    // edge on the middle line.
    const double ascent = font ? font->gxFont().ascender() : height;
    const double middle = box.size.height / 2 + (HTDeviceIsTablet() ? 0 : kPhoneTitleDrop);
    // On a phone view 667 points high the baseline goes to 333.5 + 16 = 349.5; with an ascent of
    // 68.4 at scale 2 the label's top is 281.1, rounded to 281.
    titleLabel_->setFrame(FNRect::make(kTitleSideMargin, roundToScale(middle - ascent, scale), width, height));
    if (infoButton_) {
        const FNSize size = infoButton_->bounds().size;
        // In a 375 by 667 view the 22 point button lands at x 338, y 630.
        infoButton_->setFrame(FNRect::make(box.size.width - kInfoButtonMargin - size.width,
                                           box.size.height - kInfoButtonMargin - size.height, size.width, size.height));
    }
    if (regulatoryInfoView_)
        bringSubviewToFront(regulatoryInfoView_);
}
