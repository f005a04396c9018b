/*
 * Draws a countdown as a dial with a text label beside it. The visible label is never measured
 * itself: a plain label, which is not added as a subview, holds the same text and font and
 * supplies the size and baseline. New legibility settings replace both visible pieces, while a new
 * time only rewrites the text. Both paths end in a layout that centres the pieces vertically and
 * orders them by reading direction.
 */
#include "lockscreen/HTLockScreenTimerView.h"

#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "groundwork/GWDateFormatterCache.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthui/HTLockScreenTimerDialView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/_PWLegibilityLabel.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The rectangle moved to the vertical middle of the bounds, on the screen's pixel grid.
FNRect timerViewCenteredY(FNRect rect, const FNRect& bounds)
{
    const double scale = HTScreenScaleOrOne();
    // A rectangle 16 high in bounds 21 high starts at 2.5, which is kept at scale 2 and rounded to
    // 3 at scale 1.
    rect.origin.y = std::round((bounds.origin.y + (bounds.size.height - rect.size.height) / 2) * scale) / scale;
    return rect;
}

} // namespace

std::shared_ptr<HTLockScreenTimerView> HTLockScreenTimerView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<HTLockScreenTimerView>(frame);
    // Must exist before the settings are applied below, since that call sets its font and measures
    // the first text with it.
    view->layoutLabel_ = std::make_shared<PWLabel>(FNRect::make(0, 0, 0, 0));
    view->layoutLabel_->setFont(_timerFont());
    view->setLegibilitySettingsTextStrengthDialStrength(_PWLegibilitySettings::sharedInstanceForStyle(0),
                                                        _PWLegibilityStrengthAutomatic, _PWLegibilityStrengthAutomatic);
    return view;
}

std::shared_ptr<PWFont> HTLockScreenTimerView::_timerFont()
{
    return PWFont::systemFontOfSize(HTFLockScreenMetrics::dateLabelFontSize());
}

double HTLockScreenTimerView::interItemSpacing()
{
    return HTDeviceIsTablet() ? 12 : 9;
}

// Makes a new dial and a new label for the settings, taking the old ones out of the view first so
// that they don't stay on screen underneath. Anyone holding the result of timerDial() or
// timerLabel() from before is left with a detached view.
void HTLockScreenTimerView::setLegibilitySettingsTextStrengthDialStrength(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                                          double textStrength, double dialStrength)
{
    if (timerDial_)
        timerDial_->removeFromSuperview();
    timerDial_ = std::make_shared<HTLockScreenTimerDialView>(FNRect::make(0, 0, 0, 0));
    timerDial_->setStrength(dialStrength);
    timerDial_->updateForChangedSettings(settings);
    // Sized to fit from the origin, where the layout of a left-to-right line keeps it.
    timerDial_->setFrame(FNRect::make(0, 0, timerDial_->sizeThatFits({}).width, timerDial_->sizeThatFits({}).height));
    addSubview(timerDial_);
    if (timerLabel_)
        timerLabel_->removeFromSuperview();
    layoutLabel_->setFont(_timerFont());
    timerLabel_ = std::make_shared<_PWLegibilityLabel>(settings, textStrength, std::string(), _timerFont());
    addSubview(timerLabel_);
    // The new label starts with an empty string and no size; this fills it from the end date
    // already held.
    updateTimerLabel();
}

void HTLockScreenTimerView::updateTimerLabel()
{
    // Without an end date the text is that of a zero duration. Past the end the difference turns
    // negative and is passed to the formatter as it is.
    const double remaining = endDate_ ? endDate_->timeIntervalSinceDate(FNDate::now()) : 0;
    const std::string text = GWDateFormatterCache::sharedInstance()->formatAbbreviatedTimerDuration(remaining);
    layoutLabel_->setText(text);
    layoutLabel_->sizeToFit();
    timerLabel_->setFrame(layoutLabel_->frame());
    timerLabel_->setString(text);
    // The text's width can change with each update, for instance when a digit drops out, so the
    // label has to be placed again.
    setNeedsLayout();
}

double HTLockScreenTimerView::baselineOffsetFromBottom() const
{
    return layoutLabel_->_baselineOffsetFromBottom();
}

void HTLockScreenTimerView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect b = bounds();
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    FNRect dial = timerViewCenteredY(timerDial_->frame(), b);
    if (rightToLeft)
        dial.origin.x = b.origin.x + b.size.width - dial.size.width;
    timerDial_->setFrame(dial);
    FNRect label = timerViewCenteredY(timerLabel_->frame(), b);
    // With a 9 point gap, a dial 20 wide and a label 60 wide in bounds 89 wide, left to right puts
    // the dial at 0 and the label at 29. Right to left puts the dial at 69 and the label at 69 - 9
    // - 60 = 0.
    label.origin.x = rightToLeft ? dial.origin.x - interItemSpacing() - label.size.width : dial.size.width + interItemSpacing();
    timerLabel_->setFrame(label);
    layoutLabel_->setFrame(label);
}

// Ignores the size offered and adds up the current frames with the same gap as the layout. The
// label's frame follows its text, so update the text before asking.
FNSize HTLockScreenTimerView::sizeThatFits(FNSize) const
{
    const FNSize dial = timerDial_->frame().size;
    const FNSize label = timerLabel_->frame().size;
    return {dial.width + interItemSpacing() + label.width, std::max(dial.height, label.height)};
}
