#include "hearthfoundation/HTFLockScreenDateView.h"

#include "foundation/FNDateFormatter.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDateGap = 2;

bool isTablet()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

std::shared_ptr<PWFont> timeFont() { return PWFont::lightSystemFontOfSize(isTablet() ? 96 : 76); }
std::shared_ptr<PWFont> dateFont() { return PWFont::systemFontOfSize(isTablet() ? 22 : 17); }

std::shared_ptr<PWLabel> centredLabel(const std::shared_ptr<PWFont>& font)
{
    auto label = std::make_shared<PWLabel>(FNRect::make(0, 0, 0, 0));
    label->setFont(font);
    label->setTextAlignment(PWLabel::Alignment::Center);
    label->setOpaque(false);
    return label;
}

} // namespace

HTFLockScreenDateView::HTFLockScreenDateView(const FNRect& frame) : PWView(frame)
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    timeLabel_ = centredLabel(timeFont());
    dateLabel_ = centredLabel(dateFont());
    legibilitySettings_ = _PWLegibilitySettings::sharedInstanceForStyle(1);
    updateColors();
    updateTexts();
}

std::shared_ptr<HTFLockScreenDateView> HTFLockScreenDateView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTFLockScreenDateView>(frame);
    view->addSubview(view->timeLabel_);
    view->addSubview(view->dateLabel_);
    return view;
}

double HTFLockScreenDateView::defaultHeight()
{
    return std::ceil(timeFont()->lineHeight() + kDateGap + dateFont()->lineHeight());
}

void HTFLockScreenDateView::setDate(FNDate date)
{
    date_ = date;
    updateTexts();
}

void HTFLockScreenDateView::updateFormat() { updateTexts(); }

void HTFLockScreenDateView::updateTexts()
{
    FNDateFormatter time;
    time.setLocalizedDateFormatFromTemplate("jmm");
    std::string text = time.stringFromDate(date_);
    // The clock shows the hours and minutes alone; the day period is the date line's business.
    for (const char* period : {" AM", " PM", "\u202fAM", "\u202fPM"})
        if (const auto at = text.find(period); at != std::string::npos)
            text.erase(at);
    timeLabel_->setText(text);
    FNDateFormatter date;
    date.setLocalizedDateFormatFromTemplate("EEEEMMMMd");
    dateLabel_->setText(customSubtitleText_ ? *customSubtitleText_ : date.stringFromDate(date_));
    setNeedsLayout();
}

void HTFLockScreenDateView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    legibilitySettings_ = settings;
    textColor_ = nullptr;
    updateColors();
}

void HTFLockScreenDateView::setTextColor(const std::shared_ptr<PWColor>& color)
{
    textColor_ = color;
    updateColors();
}

void HTFLockScreenDateView::updateColors()
{
    std::shared_ptr<PWColor> color = textColor_;
    if (!color && legibilitySettings_)
        color = legibilitySettings_->primaryColor();
    if (!color)
        color = PWColor::colorWithWhiteAlpha(1, 1);
    timeLabel_->setTextColor(color);
    dateLabel_->setTextColor(customSubtitleText_ && customSubtitleColor_ ? customSubtitleColor_ : color);
}

void HTFLockScreenDateView::setCustomSubtitleTextWithColor(const std::optional<std::string>& text,
                                                           const std::shared_ptr<PWColor>& color)
{
    customSubtitleText_ = text;
    customSubtitleColor_ = text ? color : nullptr;
    updateTexts();
    updateColors();
}

void HTFLockScreenDateView::setContentAlphaWithDateVisible(double alpha, bool dateVisible)
{
    contentAlpha_ = alpha;
    dateVisible_ = dateVisible;
    updateAlphas();
}

void HTFLockScreenDateView::setDateHidden(bool hidden)
{
    dateHidden_ = hidden;
    updateAlphas();
}

void HTFLockScreenDateView::setDateAlphaPercentage(double percentage)
{
    dateAlphaPercentage_ = std::clamp(percentage, 0.0, 1.0);
    updateAlphas();
}

void HTFLockScreenDateView::updateAlphas()
{
    const double alpha = contentAlpha_ * dateAlphaPercentage_;
    timeLabel_->setAlpha(alpha);
    dateLabel_->setAlpha(dateVisible_ && !dateHidden_ ? alpha : 0);
}

double HTFLockScreenDateView::timeBaselineOffsetFromOrigin() const
{
    return timeFont()->gxFont().ascender();
}

double HTFLockScreenDateView::dateBaselineOffsetFromOrigin() const
{
    return timeFont()->lineHeight() + kDateGap + dateFont()->gxFont().ascender();
}

void HTFLockScreenDateView::layoutSubviews()
{
    const double width = bounds().size.width;
    const double timeHeight = timeFont()->lineHeight();
    timeLabel_->setFrame(FNRect::make(0, 0, width, timeHeight));
    dateLabel_->setFrame(FNRect::make(0, timeHeight + kDateGap, width, dateFont()->lineHeight()));
}
