#include "lockscreen/HTLockScreenDeviceInformationTextView.h"

#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthuiservices/HTUILegibilityLabel.h"
#include "toolkit/PWAttributedString.h"
#include "toolkit/PWFont.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cstddef>
#include <limits>

namespace {

std::shared_ptr<HTUILegibilityLabel> makeDeviceInformationLabel(const std::shared_ptr<_PWLegibilitySettings>& settings, double strength)
{
    auto label = std::make_shared<HTUILegibilityLabel>(settings, strength);
    label->setHidden(true);
    label->setNumberOfLines(1);
    label->setTextAlignment(PWLabel::Alignment::Center);
    label->setLineBreakMode(PWLineBreakByTruncatingTail);
    return label;
}

// The height the label needs for its one line across the width; nothing without text.
double fittingHeight(const HTUILegibilityLabel& label, double width, bool hasText)
{
    return hasText ? label.sizeThatFits({width, std::numeric_limits<double>::max()}).height : 0;
}

} // namespace

HTLockScreenDeviceInformationTextView::HTLockScreenDeviceInformationTextView(const FNRect& frame)
    : PWView(frame),
      legibilitySettings_(_PWLegibilitySettings::sharedInstanceForStyle(0)),
      strength_(_PWLegibilityStrengthAutomatic),
      containerView_(std::make_shared<PWView>(FNRect{}))
{
    supervisionLabel_ = makeDeviceInformationLabel(legibilitySettings_, strength_);
    deviceInformationLabel_ = makeDeviceInformationLabel(legibilitySettings_, strength_);
    // Only text: touches go to the buttons it lies over (the welcome screen's information button).
    setUserInteractionEnabled(false);
}

std::shared_ptr<HTLockScreenDeviceInformationTextView> HTLockScreenDeviceInformationTextView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTLockScreenDeviceInformationTextView>(frame);
    view->addSubview(view->containerView_);
    return view;
}

std::shared_ptr<PWFont> HTLockScreenDeviceInformationTextView::_labelFont()
{
    return PWFont::systemFontOfSize(HTFLockScreenMetrics::deviceInformationLabelFontSize());
}

void HTLockScreenDeviceInformationTextView::setSupervisionText(const std::optional<std::string>& text)
{
    if (text == supervisionText_)
        return;
    supervisionText_ = text;
    _updateSupervisionLabel();
}

void HTLockScreenDeviceInformationTextView::setDeviceInformationText(const std::vector<std::string>& texts)
{
    if (texts == deviceInformationText_)
        return;
    deviceInformationText_ = texts;
    _updateDeviceInformationLabel();
}

void HTLockScreenDeviceInformationTextView::setStrength(double strength)
{
    strength_ = strength;
    supervisionLabel_->setStrength(strength);
    deviceInformationLabel_->setStrength(strength);
}

void HTLockScreenDeviceInformationTextView::updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    legibilitySettings_ = settings;
    supervisionLabel_->updateForChangedSettings(settings);
    deviceInformationLabel_->updateForChangedSettings(settings);
}

// Centred, cut at the tail, with the lines as far apart as the lock screen's leading says.
void HTLockScreenDeviceInformationTextView::_setLabelText(const std::shared_ptr<HTUILegibilityLabel>& label, const std::string& text)
{
    if (text.empty()) {
        label->removeFromSuperview();
        label->setText(std::nullopt);
    } else {
        auto font = _labelFont();
        PWTextAttributes attributes;
        attributes.font = font;
        PWParagraphStyle style;
        style.lineSpacing = HTFLockScreenMetrics::deviceInformationLabelFontLeading() - font->lineHeight();
        style.alignment = PWTextAlignmentCenter;
        style.lineBreakMode = PWLineBreakByTruncatingTail;
        attributes.paragraphStyle = style;
        label->setFont(font);
        label->setAttributedText(PWAttributedString(text, attributes));
        if (label->superview() != containerView_)
            containerView_->addSubview(label);
    }
    label->setNumberOfLines(1);
    setNeedsLayout();
}

void HTLockScreenDeviceInformationTextView::_updateSupervisionLabel()
{
    _setLabelText(supervisionLabel_, supervisionText_.value_or(""));
}

void HTLockScreenDeviceInformationTextView::_updateDeviceInformationLabel()
{
    std::string joined;
    for (std::size_t index = 0; index < deviceInformationText_.size(); ++index) {
        if (index > 0)
            joined += ' ';
        joined += deviceInformationText_[index];
    }
    _setLabelText(deviceInformationLabel_, joined);
}

// The supervision line on top when it fits; the information line below it, a paragraph's
// spacing on from the first line's baseline, when what is left still holds it.
void HTLockScreenDeviceInformationTextView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect bounds = this->bounds();
    const double lineHeight = _labelFont()->lineHeight();
    const double supervisionHeight = fittingHeight(*supervisionLabel_, bounds.size.width, !supervisionText_.value_or("").empty());
    const double informationHeight = fittingHeight(*deviceInformationLabel_, bounds.size.width, deviceInformationLabel_->text().has_value());
    containerView_->setFrame(bounds);
    supervisionLabel_->setFrame(FNRect::make(bounds.origin.x, bounds.origin.y, bounds.size.width, supervisionHeight));
    double used = 0;
    double left = bounds.size.height;
    if (bounds.size.height >= supervisionHeight) {
        supervisionLabel_->setHidden(false);
        used = supervisionHeight + HTFLockScreenMetrics::deviceInformationParagraphSpacing() - lineHeight;
        left = bounds.size.height - used;
    } else {
        supervisionLabel_->setHidden(true);
    }
    deviceInformationLabel_->setFrame(FNRect::make(bounds.origin.x, bounds.origin.y + used, bounds.size.width, informationHeight));
    deviceInformationLabel_->setHidden(left < informationHeight);
}
