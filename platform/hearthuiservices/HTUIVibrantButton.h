#pragma once

#include "toolkit/PWControl.h"

#include <memory>
#include <string>

class PWImage;
class PWImageView;
class PWLabel;

// A pill-shaped button over a wallpaper: a small glyph and a title on a translucent light
// backing that brightens while it is held.
class HTUIVibrantButton : public PWControl {
public:
    explicit HTUIVibrantButton(const FNRect& frame);
    // With its glyph and title views, which need it shared first.
    static std::shared_ptr<HTUIVibrantButton> withFrame(const FNRect& frame);

    std::string title() const;
    void setTitle(const std::string& title);
    void setGlyph(std::shared_ptr<PWImage> glyph);
    const std::shared_ptr<PWLabel>& titleLabel() const { return titleLabel_; }

    // PWControl
    void setHighlighted(bool highlighted) override;
    // PWView
    void layoutSubviews() override;
    FNSize sizeThatFits(FNSize size) const override;

private:
    std::shared_ptr<PWImageView> glyphView_;
    std::shared_ptr<PWLabel> titleLabel_;
};
