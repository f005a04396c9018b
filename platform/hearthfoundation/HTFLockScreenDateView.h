#pragma once

#include "foundation/FNDate.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class PWColor;
class PWLabel;
class _PWLegibilitySettings;

// The lock screen's clock: the time in large light type with the date line under it, centred, in
// the colours of its legibility settings (or a plain text colour). The shell's live lock screen,
// its wake fade and its static preview each show one.
class HTFLockScreenDateView : public PWView {
public:
    // Use withFrame: the labels join the view once it is shared.
    explicit HTFLockScreenDateView(const FNRect& frame);
    static std::shared_ptr<HTFLockScreenDateView> withFrame(const FNRect& frame);

    // The height a date view takes on this device.
    static double defaultHeight();

    FNDate date() const { return date_; }
    void setDate(FNDate date);
    // Takes the locale's and the time zone's formats again.
    void updateFormat();

    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    // Replaces the legibility settings' colours until new settings come.
    void setTextColor(const std::shared_ptr<PWColor>& color);
    const std::shared_ptr<PWColor>& textColor() const { return textColor_; }
    double timeLegibilityStrength() const { return timeStrength_; }
    void setTimeLegibilityStrength(double strength) { timeStrength_ = strength; }
    double dateLegibilityStrength() const { return dateStrength_; }
    void setDateLegibilityStrength(double strength) { dateStrength_ = strength; }

    // The alpha of the time, and of the date line unless it is hidden.
    void setContentAlphaWithDateVisible(double alpha, bool dateVisible);
    double contentAlpha() const { return contentAlpha_; }
    // A fade of time and date together (the control centre's reveal), over the content alpha.
    void setDateAlphaPercentage(double percentage);
    double dateAlphaPercentage() const { return dateAlphaPercentage_; }
    bool isDateHidden() const { return dateHidden_; }
    void setDateHidden(bool hidden);
    // A line of the owner's in place of the date line (nothing gives the date back), in its colour
    // (nothing: the text colour).
    void setCustomSubtitleTextWithColor(const std::optional<std::string>& text, const std::shared_ptr<PWColor>& color);
    const std::optional<std::string>& customSubtitleText() const { return customSubtitleText_; }

    // From the view's top to the baselines of the time and of the date line.
    double timeBaselineOffsetFromOrigin() const;
    double dateBaselineOffsetFromOrigin() const;

    const std::shared_ptr<PWLabel>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<PWLabel>& dateLabel() const { return dateLabel_; }

    // PWView
    void layoutSubviews() override;

private:
    void updateTexts();
    void updateColors();
    void updateAlphas();

    std::shared_ptr<PWLabel> timeLabel_;
    std::shared_ptr<PWLabel> dateLabel_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<PWColor> textColor_;
    FNDate date_{0};
    double timeStrength_ = 0;
    double dateStrength_ = 0;
    std::optional<std::string> customSubtitleText_;
    std::shared_ptr<PWColor> customSubtitleColor_;
    double contentAlpha_ = 1;
    double dateAlphaPercentage_ = 1;
    bool dateVisible_ = true;
    bool dateHidden_ = false;
};
