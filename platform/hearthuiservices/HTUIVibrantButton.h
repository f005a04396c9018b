#pragma once

#include "hearthfoundation/_HTFVibrantSettings.h"
#include "toolkit/PWControl.h"

#include <memory>
#include <string>

class PWImage;
class PWImageView;
class PWLabel;

// A pill-shaped button over a wallpaper: a small glyph and a title on a translucent light
// backing that brightens while it is held. Where vibrancy is allowed and vibrant settings are
// given, the backing is the settings' tint over what lies behind (and over a background view
// when one is given), so the wallpaper's colour shows through it.
class HTUIVibrantButton : public PWControl, public _HTFVibrantView {
public:
    explicit HTUIVibrantButton(const FNRect& frame);
    // With its glyph and title views, which need it shared first.
    static std::shared_ptr<HTUIVibrantButton> withFrame(const FNRect& frame);

    std::string title() const;
    void setTitle(const std::string& title);
    void setGlyph(std::shared_ptr<PWImage> glyph);
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }

    bool isVibrancyAllowed() const { return vibrancyAllowed_; }
    // Turning vibrancy off brings the plain backing back.
    void setVibrancyAllowed(bool allowed);
    const std::shared_ptr<PWView>& tintView() const { return tintView_; }
    const std::shared_ptr<PWView>& backgroundView() const { return backgroundView_; }

    // _HTFVibrantView
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings() const override { return vibrantSettings_; }
    void setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings) override;
    void setBackgroundView(const std::shared_ptr<PWView>& view) override;

    // PWControl
    void setHighlighted(bool highlighted) override;
    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;

private:
    bool isVibrant() const { return vibrancyAllowed_ && vibrantSettings_; }
    void updateBacking();

    std::shared_ptr<PWImageView> glyphView_;
    std::shared_ptr<PWLabel> titleLabel_;
    std::shared_ptr<_HTFVibrantSettings> vibrantSettings_;
    std::shared_ptr<PWView> tintView_;
    std::shared_ptr<PWView> backgroundView_;
    bool vibrancyAllowed_ = true;
};
