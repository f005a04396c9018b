#pragma once

#include "foundation/FNDate.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>

class HTLockScreenTimerDialView;
class PWFont;
class PWLabel;
class _PWLegibilityLabel;
class _PWLegibilitySettings;

// A running countdown on the lock screen: the dial glyph and the time left beside it in the
// reading direction, drawn for legibility over the wallpaper. Its owner sets the end and asks it
// to update the text. Main thread.
class HTLockScreenTimerView : public PWView {
public:
    // Use withFrame: the dial and the label are added once the view is shared.
    using PWView::PWView;
    static std::shared_ptr<HTLockScreenTimerView> withFrame(const FNRect& frame);

    void setLegibilitySettingsTextStrengthDialStrength(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                       double textStrength, double dialStrength);
    void setEndDate(FNDate date) { endDate_ = date; }
    void updateTimerLabel();
    void setTimerHidden(bool hidden) { setAlpha(hidden ? 0 : 1); }
    double baselineOffsetFromBottom() const;
    const std::shared_ptr<HTLockScreenTimerDialView>& timerDial() const { return timerDial_; }
    const std::shared_ptr<_PWLegibilityLabel>& timerLabel() const { return timerLabel_; }

    static std::shared_ptr<PWFont> _timerFont();
    // Between the dial and the text: 12 points on a tablet, 9 otherwise.
    static double interItemSpacing();

    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize) const override;

private:
    std::optional<FNDate> endDate_;
    std::shared_ptr<HTLockScreenTimerDialView> timerDial_;
    std::shared_ptr<PWLabel> layoutLabel_;
    std::shared_ptr<_PWLegibilityLabel> timerLabel_;
};
