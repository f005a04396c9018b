#pragma once

#include "toolkit/PWView.h"

#include <memory>

class FNObject;
class PWColor;

// Passcode styles: 0 four digits, 1 six digits, 2 a longer number, 3 letters and digits.
inline constexpr int HTUIPasscodeStyleFourDigit = 0;
inline constexpr int HTUIPasscodeStyleSixDigit = 1;
inline constexpr int HTUIPasscodeStyleLongNumeric = 2;
inline constexpr int HTUIPasscodeStyleAlphanumeric = 3;

// A view in which the user enters the device's passcode: its style, and the background it lays
// over what lies under it (a colour, an alpha, and whoever tells it how legible that is).
class HTUIPasscodeLockView : public PWView {
public:
    explicit HTUIPasscodeLockView(int style) : style_(style) { setOpaque(false); }

    int style() const { return style_; }
    const std::shared_ptr<PWColor>& customBackgroundColor() const { return customBackgroundColor_; }
    void setCustomBackgroundColor(const std::shared_ptr<PWColor>& color)
    {
        customBackgroundColor_ = color;
        updateBackground();
    }
    double backgroundAlpha() const { return backgroundAlpha_; }
    void setBackgroundAlpha(double alpha)
    {
        backgroundAlpha_ = alpha;
        updateBackground();
    }
    const std::shared_ptr<FNObject>& backgroundLegibilitySettingsProvider() const { return legibilityProvider_; }
    void setBackgroundLegibilitySettingsProvider(const std::shared_ptr<FNObject>& provider) { legibilityProvider_ = provider; }

private:
    // The view's own background is the custom colour at the background alpha.
    void updateBackground();

    const int style_;
    std::shared_ptr<PWColor> customBackgroundColor_;
    double backgroundAlpha_ = 0;
    std::shared_ptr<FNObject> legibilityProvider_;
};
