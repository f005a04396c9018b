#pragma once

#include "toolkit/PWView.h"

#include <memory>

class _PWLegibilitySettings;

// The dial glyph beside a running countdown on the lock screen, in the colour of the legibility
// settings it was last given. Main thread.
class HTLockScreenTimerDialView : public PWView {
public:
    using PWView::PWView;

    double strength() const { return strength_; }
    void setStrength(double strength) { strength_ = strength; }
    void updateForChangedSettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    // PWView
    FNSize sizeThatFits(FNSize) const override { return {kSide, kSide}; }

private:
    static constexpr double kSide = 16;
    double strength_ = 0;
};
